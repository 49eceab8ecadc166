/*
 * Implements a link control on top of fw::Window. It paints its text in a color chosen by enabled,
 * visited and hover state, opens its target through the registered http command, and can be
 * dragged out as a UniformResourceLocator block. WindowProc hands mouse and key messages to
 * handlers that keep bits in state_ (button down, press on text, right press, tracked, suppress
 * release, visited). Most steps report to the parent as WM_NOTIFY records whose value the parent
 * may change. Opening and the drag loop go through replaceable process-wide callbacks, falling
 * back to ShellExecute and the OLE drag loop.
 */
#include "controls/hyperlink_ctrl.h"

#include <shellapi.h>
#include <windowsx.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "controls/drag_source.h"
#include "util/browser_command.h"

namespace {

// Registered when the program starts, shared by every link.
const UINT urlClipboardFormat = RegisterClipboardFormatA("UniformResourceLocator");
// The system's hand cursor, shared and never released; null where the system has none.
HCURSOR linkCursor = nullptr;

constexpr UINT_PTR kToolId = 1;

// Function-local statics, so the replaceable opener and drag loop exist before first use; an empty
// function selects the built-in behavior.
CHyperLinkCtrl::Opener& CurrentOpener() {
  static CHyperLinkCtrl::Opener opener;
  return opener;
}

CHyperLinkCtrl::DragLoop& CurrentDragLoop() {
  static CHyperLinkCtrl::DragLoop loop;
  return loop;
}

void ShellOpen(const std::string& browserPath, const std::string& target) {
  // The result is deliberately not examined: a link that cannot be opened stays silent.
  ShellExecuteA(nullptr, nullptr, browserPath.c_str(), target.c_str(), nullptr, SW_SHOWNORMAL);
}

bool KeyDown(int key) { return (GetAsyncKeyState(key) & 0x8000) != 0; }

POINT PointOf(LPARAM lp) { return POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)}; }

TTTOOLINFOA ToolInfo(HWND link) {
  TTTOOLINFOA info{};
  // The version-5 size: older common controls refuse the larger record.
  info.cbSize = TTTOOLINFOA_V2_SIZE;
  info.hwnd = link;
  info.uId = kToolId;
  return info;
}

}  // namespace

CHyperLinkCtrl::CHyperLinkCtrl()
    : backgroundColor_(GetSysColor(COLOR_BTNFACE)),
      linkColor_(GetSysColor(COLOR_HIGHLIGHT)),
      disabledColor_(GetSysColor(COLOR_GRAYTEXT)),
      visitedColor_(RGB(128, 0, 128)),
      hoverColor_(GetSysColor(COLOR_HOTLIGHT)) {}

// The fonts are created on demand in Paint and owned by the link. The tooltip is destroyed here
// only if it still exists, because PostNcDestroy clears it when the window goes.
CHyperLinkCtrl::~CHyperLinkCtrl() {
  if (plainFont_ != nullptr) DeleteObject(plainFont_);
  if (underlinedFont_ != nullptr) DeleteObject(underlinedFont_);
  if (toolTip_ != nullptr && IsWindow(toolTip_)) DestroyWindow(toolTip_);
}

bool CHyperLinkCtrl::Create(DWORD exStyle, const char* className, const char* text, DWORD style, int x, int y,
                            int width, int height, HWND parent, int controlId) {
  // Attaching the new window runs PreSubclassWindow, and with it InitLink.
  return fw::Window::Create(exStyle, className, text, style, x, y, width, height, parent, controlId);
}

void CHyperLinkCtrl::PostNcDestroy() {
  // The tooltip went with its owner.
  toolTip_ = nullptr;
  fw::Window::PostNcDestroy();
}

void CHyperLinkCtrl::PreSubclassWindow() {
  fw::Window::PreSubclassWindow();
  InitLink();
}

void CHyperLinkCtrl::InitLink() {
  linkCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(32649));  // IDC_HAND
  // A repeated attach keeps the tooltip already made.
  if (toolTip_ != nullptr) return;
  toolTip_ = CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP, CW_USEDEFAULT,
                             CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, Handle(), nullptr,
                             GetModuleHandleA(nullptr), nullptr);
  if (toolTip_ == nullptr) return;
  // The tool text is fixed now; texts set later reach the tooltip only through SetToolTipText.
  std::string tip = !toolTipText_.empty() ? toolTipText_ : !url_.empty() ? url_ : text_;
  TTTOOLINFOA info = ToolInfo(Handle());
  GetClientRect(Handle(), &info.rect);
  info.lpszText = tip.data();
  SendMessageA(toolTip_, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&info));
  SendMessageA(toolTip_, TTM_ACTIVATE, TRUE, 0);
}

void CHyperLinkCtrl::SetLinkText(const char* text) {
  text_ = text != nullptr ? text : "";
  if (Handle() != nullptr) RepaintNow(true);
}

void CHyperLinkCtrl::SetLinkUrl(const char* url) {
  url_ = url != nullptr ? url : "";
  if (Handle() != nullptr) RepaintNow(true);
}

void CHyperLinkCtrl::SetToolTipText(const char* text) {
  toolTipText_ = text != nullptr ? text : "";
  if (Handle() != nullptr && toolTip_ != nullptr) {
    TTTOOLINFOA info = ToolInfo(Handle());
    info.lpszText = toolTipText_.data();
    SendMessageA(toolTip_, TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&info));
  }
}

bool CHyperLinkCtrl::Enabled() const { return (GetWindowLongA(Handle(), GWL_STYLE) & WS_DISABLED) == 0; }

void CHyperLinkCtrl::RepaintNow(bool erase) {
  InvalidateRect(Handle(), nullptr, erase ? TRUE : FALSE);
  UpdateWindow(Handle());
}

// Both the side-specific and the generic flags are set: holding left Ctrl yields kKeyLeftCtrl |
// kKeyCtrl.
uint32_t CHyperLinkCtrl::GetModifierKeys() {
  uint32_t keys = 0;
  if (KeyDown(VK_RCONTROL)) keys |= kKeyRightCtrl;
  if (KeyDown(VK_LCONTROL)) keys |= kKeyLeftCtrl;
  if (KeyDown(VK_RSHIFT)) keys |= kKeyRightShift;
  if (KeyDown(VK_LSHIFT)) keys |= kKeyLeftShift;
  if (KeyDown(VK_RMENU)) keys |= kKeyRightAlt;
  if (KeyDown(VK_LMENU)) keys |= kKeyLeftAlt;
  if (KeyDown(VK_CONTROL)) keys |= kKeyCtrl;
  if (KeyDown(VK_SHIFT)) keys |= kKeyShift;
  if (KeyDown(VK_MENU)) keys |= kKeyAlt;
  return keys;
}

// Sends the notification synchronously and returns the record's value after the parent handled it.
// A parent that leaves it alone returns the value passed in, so callers pass 1 for "go on" and a
// parent writes 0 to veto; with no parent the result is 0. The point is the screen position from
// GetMessagePos.
int32_t CHyperLinkCtrl::NotifyParent(int code, int32_t value) {
  HWND parent = GetParent(Handle());
  if (parent == nullptr) return 0;
  NMHYPERLINK record{};
  record.hdr.hwndFrom = Handle();
  record.hdr.idFrom = static_cast<UINT_PTR>(ControlId());
  record.hdr.code = static_cast<UINT>(code);
  record.value = value;
  record.keyState = GetModifierKeys();
  const DWORD position = GetMessagePos();
  record.point = POINT{GET_X_LPARAM(position), GET_Y_LPARAM(position)};
  SendMessageA(parent, WM_NOTIFY, static_cast<WPARAM>(ControlId()), reinterpret_cast<LPARAM>(&record));
  return record.value;
}

// ---- opening -------------------------------------------------------------------------------

std::string CHyperLinkCtrl::FindBrowserCommand() {
  std::string command;
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_CLASSES_ROOT, "http\\shell\\open\\command", 0, KEY_READ, &key) == ERROR_SUCCESS) {
    DWORD size = 0;
    // The first query only asks for the size of the default value. The buffer has one extra zero
    // byte, so a stored string without a terminator still ends, and strnlen cuts at the first
    // terminator.
    if (RegQueryValueExA(key, nullptr, nullptr, nullptr, nullptr, &size) == ERROR_SUCCESS && size > 0) {
      std::vector<char> buffer(size + 1, '\0');
      DWORD read = size;
      if (RegQueryValueExA(key, nullptr, nullptr, nullptr, reinterpret_cast<BYTE*>(buffer.data()), &read) ==
          ERROR_SUCCESS) {
        command.assign(buffer.data(), strnlen(buffer.data(), buffer.size()));
      }
    }
    RegCloseKey(key);
  }
  return bw::FindBrowserCommand(command);
}

void CHyperLinkCtrl::OpenLink() {
  // A parent that sets value to 0 in HLN_OPENING stops the open, and the link is not marked
  // visited.
  if (NotifyParent(HLN_OPENING, 1) == 0) return;
  state_ |= kVisited;
  const std::string target = Target();
  const std::string browser = FindBrowserCommand();
  if (CurrentOpener())
    CurrentOpener()(browser, target);
  else
    ShellOpen(browser, target);
}

// Both setters return the previous callback so a caller can put it back; an empty function
// restores the built-in behavior.
CHyperLinkCtrl::Opener CHyperLinkCtrl::SetOpener(Opener opener) { return std::exchange(CurrentOpener(), std::move(opener)); }

CHyperLinkCtrl::DragLoop CHyperLinkCtrl::SetDragLoop(DragLoop loop) {
  return std::exchange(CurrentDragLoop(), std::move(loop));
}

// ---- dragging ------------------------------------------------------------------------------

UINT CHyperLinkCtrl::UrlClipboardFormat() { return urlClipboardFormat; }

// The block has the fixed size kDragBlockSize and starts zeroed. At most kDragTextLimit bytes of
// the target are copied and a terminator is written at that index, so a longer target is cut to
// the limit. On failure the result is null and nothing stays allocated.
HGLOBAL CHyperLinkCtrl::PrepareDragBlock(const std::string& target) {
  HGLOBAL block = GlobalAlloc(GMEM_DDESHARE | GMEM_ZEROINIT, kDragBlockSize);
  if (block == nullptr) return nullptr;
  auto* bytes = static_cast<char*>(GlobalLock(block));
  if (bytes == nullptr) {
    GlobalFree(block);
    return nullptr;
  }
  std::memcpy(bytes, target.data(), std::min(target.size(), kDragTextLimit));
  bytes[kDragTextLimit] = '\0';
  GlobalUnlock(block);
  return block;
}

// Movement inside the system drag rectangle in both directions is not yet a drag; for example,
// with SM_CXDRAG and SM_CYDRAG at 4, a move of 3 right and 3 down returns here.
void CHyperLinkCtrl::DragTest(POINT point) {
  if (std::abs(point.x - pressPoint_.x) < GetSystemMetrics(SM_CXDRAG) &&
      std::abs(point.y - pressPoint_.y) < GetSystemMetrics(SM_CYDRAG))
    return;
  const bool right = HasFlag(kRightPress);
  if (NotifyParent(right ? HLN_BEGINRDRAG : HLN_BEGINDRAG, 1) == 0) {
    // The press stays pending: a release inside the link still opens it.
    state_ &= ~(kPressOnText | kRightPress);
    return;
  }
  RunDrag();
}

void CHyperLinkCtrl::RunDrag() {
  const bool right = HasFlag(kRightPress);
  IDataObject* data = nullptr;
  // A right-button drag offers a data object with no block, so it carries no data, yet the effect
  // still reaches the parent in HLN_ENDRDRAG.
  if (right) {
    data = controls::CreateBlockDataObject(urlClipboardFormat, nullptr);
    const DWORD allowed = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK | DROPEFFECT_SCROLL;
    const DWORD effect =
        CurrentDragLoop() ? CurrentDragLoop()(data, allowed, true) : controls::RunDragLoop(data, allowed, true);
    NotifyParent(HLN_ENDRDRAG, static_cast<int32_t>(effect));
  } else {
    HGLOBAL block = PrepareDragBlock(Target());
    if (block == nullptr) {
      MessageBeep(MB_ICONWARNING);
    } else {
      // The capture taken in OnButtonDown is given up before the loop starts.
      ReleaseCapture();
      data = controls::CreateBlockDataObject(urlClipboardFormat, block);
      const DWORD allowed = DROPEFFECT_LINK | DROPEFFECT_SCROLL;
      const DWORD effect =
          CurrentDragLoop() ? CurrentDragLoop()(data, allowed, false) : controls::RunDragLoop(data, allowed, false);
      NotifyParent(HLN_ENDDRAG, static_cast<int32_t>(effect));
    }
  }
  // The press ends here whatever the drag did, so a later button-up finds kButtonDown clear and
  // does not open the link.
  state_ &= ~(kButtonDown | kPressOnText | kTracked | kRightPress);
  // Drops the creation reference; the data object frees its block when the last reference goes.
  if (data != nullptr) data->Release();
}

// ---- painting ------------------------------------------------------------------------------

void CHyperLinkCtrl::Paint() {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(Handle(), &ps);
  const int saved = SaveDC(dc);
  const int ex = GetSystemMetrics(SM_CXEDGE);
  const int ey = GetSystemMetrics(SM_CYEDGE);

  // On the first paint, one plain and one underlined copy of the window's font are built; both are
  // kept until destruction.
  if (plainFont_ == nullptr || underlinedFont_ == nullptr) {
    auto font = reinterpret_cast<HFONT>(SendMessageA(Handle(), WM_GETFONT, 0, 0));
    // A window without a font of its own paints with the dialog font rather than garbage.
    if (font == nullptr) font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    LOGFONTA description{};
    GetObjectA(font, sizeof description, &description);
    if (plainFont_ == nullptr) plainFont_ = CreateFontIndirectA(&description);
    description.lfUnderline = TRUE;
    if (underlinedFont_ == nullptr) underlinedFont_ = CreateFontIndirectA(&description);
  }

  RECT client;
  GetClientRect(Handle(), &client);

  // Disabled wins over visited, and visited over the normal link color.
  COLORREF color = !Enabled() ? disabledColor_ : HasFlag(kVisited) ? visitedColor_ : linkColor_;
  HFONT font = underlinedFont_;
  // With hover highlighting on and the pointer tracked, a pointer inside the client area gets the
  // hover color and keeps the underline; outside it the text is drawn plain.
  if (HasFlag(kHoverHighlighting) && HasFlag(kTracked)) {
    const DWORD position = GetMessagePos();
    POINT pointer{GET_X_LPARAM(position), GET_Y_LPARAM(position)};
    ScreenToClient(Handle(), &pointer);
    if (PtInRect(&client, pointer)) {
      color = hoverColor_;
    } else {
      font = plainFont_;
    }
  }
  SelectObject(dc, font);
  SetTextColor(dc, color);

  SIZE extent{0, 0};
  GetTextExtentPoint32A(dc, text_.data(), static_cast<int>(text_.size()), &extent);
  // textRect_ is both the area OnButtonDown tests presses against and the focus frame; it is
  // recomputed from the text extent on every paint.
  textRect_ = RECT{ex, ey, extent.cx + 2 * ey, extent.cy + 2 * ex};
  InflateRect(&textRect_, ex / 2, ey / 2);

  SetBkColor(dc, backgroundColor_);
  // ETO_OPAQUE fills the whole client rectangle with the background color, which is why
  // WM_ERASEBKGND can skip erasing.
  ExtTextOutA(dc, ex, ey, ETO_OPAQUE, &client, text_.data(), static_cast<UINT>(text_.size()), nullptr);

  if (GetFocus() == Handle()) DrawFocusRect(dc, &textRect_);

  RestoreDC(dc, saved);
  EndPaint(Handle(), &ps);
}

// ---- input ---------------------------------------------------------------------------------

void CHyperLinkCtrl::StartTracking() {
  // Asks for one WM_MOUSEHOVER and one WM_MOUSELEAVE. The leave ends tracking and clears kTracked,
  // so the next move in OnMouseMove arms it again.
  TRACKMOUSEEVENT track{sizeof track, TME_HOVER | TME_LEAVE, Handle(), HOVER_DEFAULT};
  _TrackMouseEvent(&track);
}

void CHyperLinkCtrl::CancelTracking() {
  TRACKMOUSEEVENT track{sizeof track, TME_CANCEL | TME_HOVER | TME_LEAVE, Handle(), HOVER_DEFAULT};
  _TrackMouseEvent(&track);
}

LRESULT CHyperLinkCtrl::OnMouseMove(POINT point) {
  if (!Enabled()) return 0;
  if (!HasFlag(kTracked)) {
    StartTracking();
    state_ |= kTracked;
    NotifyParent(HLN_MOUSEENTER, 0);
  }
  if (HasFlag(kTracked)) RepaintNow(false);
  if (HasFlag(kPressOnText)) DragTest(point);
  return 0;
}

void CHyperLinkCtrl::OnMouseLeave() {
  CancelTracking();
  state_ &= ~kTracked;
  NotifyParent(HLN_MOUSELEAVE, 0);
  RepaintNow(true);
}

// A press outside the text clears kPressOnText, so it can still open on release but cannot start a
// drag; capture is taken either way so the release reaches the link.
void CHyperLinkCtrl::OnButtonDown(POINT point, bool right) {
  if (!Enabled()) return;
  if (PtInRect(&textRect_, point)) {
    pressPoint_ = point;
    state_ |= kPressOnText;
    if (right) state_ |= kRightPress;
  } else {
    state_ &= ~kPressOnText;
    if (right) state_ &= ~kRightPress;
  }
  state_ |= kButtonDown;
  SetFocus(Handle());
  SetCapture(Handle());
}

void CHyperLinkCtrl::OnLButtonUp(POINT point) {
  if (!Enabled()) return;
  RECT client;
  GetClientRect(Handle(), &client);
  // Opens only when the press came to this link and the pointer is still inside the client area,
  // so sliding off before release cancels the click.
  if (HasFlag(kButtonDown) && PtInRect(&client, point)) OpenLink();
  state_ &= ~(kButtonDown | kPressOnText | kTracked);
  ReleaseCapture();
}

void CHyperLinkCtrl::OnRButtonUp() {
  if (!Enabled()) return;
  // The release after a double click is swallowed once, so a double click does not also report a
  // single click.
  if (HasFlag(kSuppressRelease))
    state_ &= ~kSuppressRelease;
  else
    NotifyParent(NM_RCLICK, 0);
  state_ &= ~(kButtonDown | kPressOnText | kRightPress);
  ReleaseCapture();
}

void CHyperLinkCtrl::OnRButtonDblClk() {
  if (!Enabled()) return;
  NotifyParent(NM_RDBLCLK, 0);
  state_ |= kSuppressRelease;
  ReleaseCapture();
}

void CHyperLinkCtrl::OnMButtonUp() {
  if (!Enabled()) return;
  if (HasFlag(kSuppressRelease))
    state_ &= ~kSuppressRelease;
  else
    NotifyParent(HLN_MCLICK, 0);
  ReleaseCapture();
}

void CHyperLinkCtrl::OnMButtonDblClk() {
  if (!Enabled()) return;
  NotifyParent(HLN_MDBLCLK, 0);
  state_ |= kSuppressRelease;
}

void CHyperLinkCtrl::OnKeyDown(WPARAM key) {
  if (!Enabled()) return;
  if (GetFocus() == Handle() && key == VK_RETURN) OpenLink();
}

void CHyperLinkCtrl::OnKillFocus() {
  if (HasFlag(kTracked)) {
    ReleaseCapture();
    CancelTracking();
    state_ &= ~(kButtonDown | kPressOnText | kTracked);
    RepaintNow(true);
  } else {
    // The focus frame is painted with the text: without a repaint it would stay behind.
    InvalidateRect(Handle(), nullptr, FALSE);
  }
  NotifyParent(NM_KILLFOCUS, 0);
}

LRESULT CHyperLinkCtrl::OnSetCursor(LPARAM lp) {
  // The link sets its own cursor only over the client area and only when a hand cursor is
  // available; otherwise it returns FALSE and sets no cursor.
  if (LOWORD(lp) == HTCLIENT && linkCursor != nullptr) {
    SetCursor(linkCursor);
    return TRUE;
  }
  return FALSE;
}

void CHyperLinkCtrl::OnEnable(bool enabled) {
  // The style bit is mirrored by hand so that Enabled, which reads WS_DISABLED, agrees with the
  // new state during the repaint.
  LONG style = GetWindowLongA(Handle(), GWL_STYLE);
  style = enabled ? (style & ~WS_DISABLED) : (style | WS_DISABLED);
  SetWindowLongA(Handle(), GWL_STYLE, style);
  RepaintNow(true);
}

bool CHyperLinkCtrl::PreTranslateMessage(MSG& msg) {
  if (toolTip_ != nullptr && Handle() != nullptr && Enabled()) {
    // Activation follows kToolTipActive on every message, and each message is relayed so the
    // tooltip sees mouse activity over the link.
    SendMessageA(toolTip_, TTM_ACTIVATE, HasFlag(kToolTipActive) ? TRUE : FALSE, 0);
    SendMessageA(toolTip_, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&msg));
  }
  return fw::Window::PreTranslateMessage(msg);
}

LRESULT CHyperLinkCtrl::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_PAINT:
      Paint();
      return 0;
    case WM_ERASEBKGND:
      return FALSE;
    case WM_MOUSEMOVE:
      return OnMouseMove(PointOf(lp));
    case WM_MOUSELEAVE:
      OnMouseLeave();
      return 0;
    case WM_MOUSEHOVER:
      NotifyParent(HLN_MOUSEHOVER, 0);
      return 0;
    case WM_LBUTTONDOWN:
      OnButtonDown(PointOf(lp), false);
      return 0;
    case WM_LBUTTONUP:
      OnLButtonUp(PointOf(lp));
      return 0;
    case WM_LBUTTONDBLCLK:
      if (Enabled()) NotifyParent(NM_DBLCLK, 0);
      return 0;
    case WM_RBUTTONDOWN:
      OnButtonDown(PointOf(lp), true);
      return 0;
    case WM_RBUTTONUP:
      OnRButtonUp();
      return 0;
    case WM_RBUTTONDBLCLK:
      OnRButtonDblClk();
      return 0;
    // The middle button only takes focus and capture here; the click is reported on release.
    case WM_MBUTTONDOWN:
      SetFocus(Handle());
      SetCapture(Handle());
      return 0;
    case WM_MBUTTONUP:
      OnMButtonUp();
      return 0;
    case WM_MBUTTONDBLCLK:
      OnMButtonDblClk();
      return 0;
    case WM_KEYDOWN:
      OnKeyDown(wp);
      return 0;
    case WM_SETFOCUS: {
      LRESULT result = DefaultProc(msg, wp, lp);
      // A button placeholder draws its own focus look here; the link's paint replaces it.
      InvalidateRect(Handle(), nullptr, FALSE);
      NotifyParent(NM_SETFOCUS, 0);
      return result;
    }
    case WM_KILLFOCUS:
      OnKillFocus();
      return 0;
    case WM_SETCURSOR:
      return OnSetCursor(lp);
    case WM_ENABLE:
      OnEnable(wp != 0);
      return 0;
    case WM_GETDLGCODE: {
      // Not a push button for the dialog manager (which would make the link the default
      // button and turn Enter into a click command), and Enter comes to the link itself.
      LRESULT code = DefaultProc(msg, wp, lp) & ~(DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON | DLGC_BUTTON);
      auto* queued = reinterpret_cast<const MSG*>(lp);
      // lp may be null. When it points to a queued Enter key-down, DLGC_WANTMESSAGE makes the
      // dialog manager pass that key to the link, where OnKeyDown opens it.
      if (queued != nullptr && queued->message == WM_KEYDOWN && queued->wParam == VK_RETURN) code |= DLGC_WANTMESSAGE;
      return code;
    }
    default:
      return DefaultProc(msg, wp, lp);
  }
}
