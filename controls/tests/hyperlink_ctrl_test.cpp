/*
 * Tests the link control by driving it with sent messages, injected input and real painting, and
 * by watching what it opens, drags and notifies. The fixture swaps the opener and the drag loop
 * for recorders, so no browser starts and no modal loop runs. It attaches the link to a
 * placeholder button inside a recording parent and restores the previous hooks on teardown.
 * Parameterised suites cover the tooltip text and the paint colour of each state. Standalone tests
 * cover the drag block, the web-address format and the browser lookup, and PrivateClassesRoot lets
 * a test choose what the registry holds for web addresses.
 */
#include "controls/hyperlink_ctrl.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "framework/window.h"
#include "testing/win/link_test_host.h"

using linktest::At;
using linktest::CenterOf;
using linktest::ClientPixels;
using linktest::NotifyRecorder;
using linktest::Pump;
using linktest::PumpUntil;

namespace {

// Also the placeholder's menu id, which the notification must echo as both idFrom and wParam.
constexpr int kLinkId = 1000;
// The common notification codes as the signed values the records carry.
constexpr int kDblClk = static_cast<int>(NM_DBLCLK);
constexpr int kRClick = static_cast<int>(NM_RCLICK);
constexpr int kRDblClk = static_cast<int>(NM_RDBLCLK);
constexpr int kSetFocus = static_cast<int>(NM_SETFOCUS);
constexpr int kKillFocus = static_cast<int>(NM_KILLFOCUS);
// The text and the address differ, so a test can tell which of the two was opened.
constexpr char kText[] = "buchwandler.de";
constexpr char kUrl[] = "https://buchwandler.de/";

// One call of the replaced opener.
struct Opened {
  std::string browser;
  std::string target;
};

// One run of the replaced drag loop.
struct Drag {
  DWORD allowed;
  bool right;
  HRESULT offered;    // QueryGetData for the web-address format
  std::string block;  // the block handed out under that format, whole
};

// Stores the QueryGetData result in offered and returns the whole block, trailing zeros included,
// because the length comes from GlobalSize and not from the first zero. When GetData fails the
// result is empty.
std::string ReadBlock(IDataObject* data, HRESULT& offered) {
  FORMATETC format{static_cast<CLIPFORMAT>(CHyperLinkCtrl::UrlClipboardFormat()), nullptr, DVASPECT_CONTENT, -1,
                   TYMED_HGLOBAL};
  offered = data->QueryGetData(&format);
  STGMEDIUM medium{};
  if (data->GetData(&format, &medium) != S_OK) return {};
  std::string bytes(static_cast<const char*>(GlobalLock(medium.hGlobal)), GlobalSize(medium.hGlobal));
  GlobalUnlock(medium.hGlobal);
  ReleaseStgMedium(&medium);
  return bytes;
}

// A plain push button carrying the link's id. The default GUI font set here is the one the
// text-rectangle test measures with.
HWND MakePlaceholder(HWND parent, int width = 240, int height = 24) {
  HWND button = CreateWindowExA(0, "BUTTON", "placeholder", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 10, 10, width,
                                height, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kLinkId)),
                                GetModuleHandleA(nullptr), nullptr);
  SendMessageA(button, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
  return button;
}

// A link attached to a placeholder button of a recording parent, as the main dialog does it,
// with the opener and the drag loop watched.
class HyperLinkTest : public ::testing::Test {
protected:
  // Hooks are replaced before the link is attached, so nothing a test does can reach a real
  // browser or a modal drag.
  void SetUp() override {
    // Far from every test window, so no real pointer motion reaches a link by chance.
    SetCursorPos(1000, 740);
    previousOpener_ = CHyperLinkCtrl::SetOpener(
        [this](const std::string& browser, const std::string& target) { opened.push_back({browser, target}); });
    // Returns dropEffect, so each test picks the effect the link then reports at the end of the
    // drag.
    previousLoop_ = CHyperLinkCtrl::SetDragLoop([this](IDataObject* data, DWORD allowed, bool right) {
      Drag drag{allowed, right, S_OK, {}};
      drag.block = ReadBlock(data, drag.offered);
      drags.push_back(drag);
      return dropEffect;
    });
    // Attaches to an existing window instead of creating one, as with a dialog's control.
    ASSERT_TRUE(link.SubclassWindow(MakePlaceholder(parent.Handle())));
    link.SetLinkText(kText);
    link.SetLinkUrl(kUrl);
    // The pending paint must run first: TextRect is only known once the link has painted.
    Pump();
    ASSERT_GT(link.TextRect().right, 0) << "the link has painted";
  }
  void TearDown() override {
    // Pointer events of this test must not reach the windows of the next one.
    SetCursorPos(1000, 740);
    // Waits up to two seconds for the link to drop its tracking now that the pointer is far away.
    // ReleaseCapture covers a test that left the capture set.
    PumpUntil([this] { return (link.State() & CHyperLinkCtrl::kTracked) == 0; }, std::chrono::seconds(2));
    ReleaseCapture();
    CHyperLinkCtrl::SetOpener(std::move(previousOpener_));
    CHyperLinkCtrl::SetDragLoop(std::move(previousLoop_));
  }

  // Sent synchronously, so every effect is visible as soon as the call returns.
  LRESULT Send(UINT msg, WPARAM wp = 0, LPARAM lp = 0) { return SendMessageA(link.Handle(), msg, wp, lp); }
  POINT OnText() const { return CenterOf(link.TextRect()); }
  // Inside the client area, right of the text.
  POINT BesideText() const {
    RECT client;
    GetClientRect(link.Handle(), &client);
    // Four pixels in from the right edge at mid height; a later test checks that this lies outside
    // the text.
    return POINT{client.right - 4, client.bottom / 2};
  }
  // Press and release at one point with no move in between, which the link treats as opening.
  void Click(POINT p) {
    Send(WM_LBUTTONDOWN, MK_LBUTTON, At(p));
    Send(WM_LBUTTONUP, 0, At(p));
  }

  // Declared before parent and link, so it is destroyed after both.
  fw::PreTranslateScope scope_;
  NotifyRecorder parent{60, 60, 420, 120};
  CHyperLinkCtrl link;
  std::vector<Opened> opened;
  std::vector<Drag> drags;
  DWORD dropEffect = DROPEFFECT_LINK;

private:
  CHyperLinkCtrl::Opener previousOpener_;
  CHyperLinkCtrl::DragLoop previousLoop_;
};

// Colours come from the system, except the fixed visited colour. The setters accept null and leave
// empty strings, so Target is empty too.
TEST(HyperLinkConstruction, ColoursFlagsAndTexts) {
  CHyperLinkCtrl link;
  EXPECT_EQ(link.BackgroundColor(), GetSysColor(COLOR_BTNFACE));
  EXPECT_EQ(link.LinkColor(), GetSysColor(COLOR_HIGHLIGHT));
  EXPECT_EQ(link.DisabledColor(), GetSysColor(COLOR_GRAYTEXT));
  EXPECT_EQ(link.VisitedColor(), RGB(128, 0, 128));
  EXPECT_EQ(link.HoverColor(), GetSysColor(COLOR_HOTLIGHT));
  EXPECT_EQ(link.State(), 0x11u);  // hover highlighting (bit 0) and tooltip active (bit 4)
  EXPECT_EQ(link.LinkText(), "");
  EXPECT_EQ(link.LinkUrl(), "");
  EXPECT_EQ(link.ToolTipText(), "");
  link.SetLinkText(nullptr);
  link.SetLinkUrl(nullptr);
  link.SetToolTipText(nullptr);
  EXPECT_EQ(link.Target(), "");
}

// One click opens once, passes the looked-up browser path, marks the link visited, asks the parent
// once, sends no double-click, and leaves neither capture nor press flags behind.
TEST_F(HyperLinkTest, ClickOpensOnceWithTheBrowserPathAndTheAddress) {
  Click(OnText());
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].target, kUrl);
  EXPECT_EQ(opened[0].browser, CHyperLinkCtrl::FindBrowserCommand());
  EXPECT_TRUE(link.State() & CHyperLinkCtrl::kVisited);
  EXPECT_EQ(parent.Count(HLN_OPENING), 1);
  EXPECT_EQ(parent.Count(kDblClk), 0);
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_FALSE(link.State() & (CHyperLinkCtrl::kButtonDown | CHyperLinkCtrl::kPressOnText));
}

// With the address emptied, Target falls back to the displayed text.
TEST_F(HyperLinkTest, EmptyAddressOpensTheDisplayedText) {
  link.SetLinkUrl("");
  Click(OnText());
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].target, kText);
}

// Only the first release opens. The double-click message sends NM_DBLCLK, and the release after it
// opens nothing more.
TEST_F(HyperLinkTest, DoubleClickOpensOnceAndSendsDblClk) {
  const POINT p = OnText();
  Send(WM_LBUTTONDOWN, MK_LBUTTON, At(p));
  Send(WM_LBUTTONUP, 0, At(p));
  Send(WM_LBUTTONDBLCLK, MK_LBUTTON, At(p));
  Send(WM_LBUTTONUP, 0, At(p));
  EXPECT_EQ(opened.size(), 1u);
  EXPECT_EQ(parent.Count(kDblClk), 1);
  EXPECT_EQ(parent.Count(HLN_OPENING), 1);
}

// A release at (-20, -20) lies outside the client area: the capture taken on the press ends, but
// nothing opens.
TEST_F(HyperLinkTest, ReleaseOutsideTheClientAreaOpensNothing) {
  Send(WM_LBUTTONDOWN, MK_LBUTTON, At(OnText()));
  EXPECT_EQ(GetCapture(), link.Handle());
  Send(WM_LBUTTONUP, 0, MAKELPARAM(-20, -20));
  EXPECT_TRUE(opened.empty());
  EXPECT_EQ(GetCapture(), nullptr);
}

// For each button, the first release reports a click and the double-click message reports a double
// click. The release after it is swallowed, so no second click follows. Codes are filtered because
// enter or hover notifications may come in between. Neither button opens the link.
TEST_F(HyperLinkTest, OtherButtonsReportAClickThenADoubleClickAndSwallowTheLastRelease) {
  const struct {
    const char* name;
    UINT down, up, doubleClick;
    WPARAM held;
    int click, doubleClickCode;
  } buttons[] = {
      {"right", WM_RBUTTONDOWN, WM_RBUTTONUP, WM_RBUTTONDBLCLK, MK_RBUTTON, kRClick, kRDblClk},
      {"middle", WM_MBUTTONDOWN, WM_MBUTTONUP, WM_MBUTTONDBLCLK, MK_MBUTTON, HLN_MCLICK, HLN_MDBLCLK},
  };
  const POINT p = OnText();
  for (const auto& b : buttons) {
    SCOPED_TRACE(b.name);
    parent.Clear();
    Send(b.down, b.held, At(p));
    EXPECT_EQ(GetCapture(), link.Handle());
    Send(b.up, 0, At(p));
    Send(b.doubleClick, b.held, At(p));
    Send(b.up, 0, At(p));
    std::vector<int> clicks;
    for (int code : parent.Codes())
      if (code == b.click || code == b.doubleClickCode) clicks.push_back(code);
    EXPECT_EQ(clicks, (std::vector<int>{b.click, b.doubleClickCode}));
    EXPECT_FALSE(link.State() & (CHyperLinkCtrl::kSuppressRelease | CHyperLinkCtrl::kButtonDown));
    EXPECT_NE(GetCapture(), link.Handle());
  }
  EXPECT_TRUE(opened.empty());
}

// Answering 0 cancels both the mouse and the keyboard opening, so nothing opens and kVisited stays
// clear. Focus is needed for Enter to act at all.
TEST_F(HyperLinkTest, OpeningAnsweredWithZeroLeavesItUnvisited) {
  parent.answers[HLN_OPENING] = 0;
  Click(OnText());
  SetFocus(link.Handle());
  Send(WM_KEYDOWN, VK_RETURN);
  EXPECT_EQ(parent.Count(HLN_OPENING), 2);
  EXPECT_TRUE(opened.empty());
  EXPECT_FALSE(link.State() & CHyperLinkCtrl::kVisited);
}

// A press beside the text does not set kPressOnText, so a 60-pixel move starts no drag. The
// release, still inside the client area, opens as usual.
TEST_F(HyperLinkTest, PressBesideTheTextOpensButNeverDrags) {
  const POINT p = BesideText();
  ASSERT_FALSE(PtInRect(&link.TextRect(), p));
  Send(WM_LBUTTONDOWN, MK_LBUTTON, At(p));
  EXPECT_FALSE(link.State() & CHyperLinkCtrl::kPressOnText);
  Send(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(p.x - 60, p.y));
  Send(WM_LBUTTONUP, 0, MAKELPARAM(p.x - 60, p.y));
  EXPECT_EQ(opened.size(), 1u);
  EXPECT_TRUE(drags.empty());
  EXPECT_EQ(parent.Count(HLN_BEGINDRAG), 0);
}

// One pixel short of the drag distance on each axis: no drag, the press stays on the text, and the
// release opens.
TEST_F(HyperLinkTest, MoveWithinTheDragDistanceDoesNotDrag) {
  const POINT p = OnText();
  Send(WM_LBUTTONDOWN, MK_LBUTTON, At(p));
  const int dx = GetSystemMetrics(SM_CXDRAG) - 1;
  const int dy = GetSystemMetrics(SM_CYDRAG) - 1;
  Send(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(p.x + dx, p.y - dy));
  EXPECT_TRUE(drags.empty());
  EXPECT_TRUE(link.State() & CHyperLinkCtrl::kPressOnText);
  Send(WM_LBUTTONUP, 0, At(p));
  EXPECT_EQ(opened.size(), 1u);
}

// A move of exactly SM_CXDRAG already starts the drag. Only linking and scrolling are allowed, and
// the block offered is the full 4097 bytes: the address, then zeros.
TEST_F(HyperLinkTest, LeftDragOffersTheAddressAndEndsThePress) {
  const POINT p = OnText();
  Send(WM_LBUTTONDOWN, MK_LBUTTON, At(p));
  Send(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(p.x + GetSystemMetrics(SM_CXDRAG), p.y));
  ASSERT_EQ(drags.size(), 1u);
  EXPECT_EQ(drags[0].allowed, static_cast<DWORD>(DROPEFFECT_LINK | DROPEFFECT_SCROLL));
  EXPECT_FALSE(drags[0].right);
  EXPECT_EQ(drags[0].offered, S_OK);
  ASSERT_EQ(drags[0].block.size(), CHyperLinkCtrl::kDragBlockSize);
  // sizeof kUrl counts the closing zero, so this checks the address and its terminator together.
  EXPECT_EQ(drags[0].block.substr(0, sizeof kUrl), std::string(kUrl, sizeof kUrl));
  // From the terminator's index to the end of the block every byte is zero.
  EXPECT_EQ(drags[0].block.find_first_not_of('\0', sizeof kUrl - 1), std::string::npos);
  EXPECT_EQ(parent.Count(HLN_BEGINDRAG), 1);
  ASSERT_EQ(parent.Count(HLN_ENDDRAG), 1);
  EXPECT_EQ(parent.notifications.back().code, HLN_ENDDRAG);
  EXPECT_EQ(parent.notifications.back().value, static_cast<int32_t>(DROPEFFECT_LINK));
  EXPECT_EQ(GetCapture(), nullptr);
  // The drag ended the press, so the release that follows finds no button down and opens nothing.
  EXPECT_FALSE(link.State() &
               (CHyperLinkCtrl::kButtonDown | CHyperLinkCtrl::kPressOnText | CHyperLinkCtrl::kTracked));
  // The release that ends the drag opens nothing.
  Send(WM_LBUTTONUP, 0, At(p));
  EXPECT_TRUE(opened.empty());
}

// A right drag also allows copy and move, but offers no data under the web-address format. The end
// notification carries the effect the loop returned, here DROPEFFECT_COPY.
TEST_F(HyperLinkTest, RightDragOffersNoDataAndReportsTheEffect) {
  dropEffect = DROPEFFECT_COPY;
  const POINT p = OnText();
  Send(WM_RBUTTONDOWN, MK_RBUTTON, At(p));
  EXPECT_TRUE(link.State() & CHyperLinkCtrl::kRightPress);
  Send(WM_MOUSEMOVE, MK_RBUTTON, MAKELPARAM(p.x, p.y + GetSystemMetrics(SM_CYDRAG)));
  ASSERT_EQ(drags.size(), 1u);
  EXPECT_EQ(drags[0].allowed,
            static_cast<DWORD>(DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK | DROPEFFECT_SCROLL));
  EXPECT_TRUE(drags[0].right);
  EXPECT_NE(drags[0].offered, S_OK);
  EXPECT_EQ(parent.Count(HLN_BEGINRDRAG), 1);
  ASSERT_EQ(parent.Count(HLN_ENDRDRAG), 1);
  EXPECT_EQ(parent.notifications.back().value, static_cast<int32_t>(DROPEFFECT_COPY));
  EXPECT_FALSE(link.State() & CHyperLinkCtrl::kRightPress);
}

// When the parent answers 0 to the begin notification, no drag runs and kPressOnText is cleared so
// the press tries no more drags. kButtonDown stays set, so the release still opens.
TEST_F(HyperLinkTest, RefusedDragLeavesThePressPending) {
  parent.answers[HLN_BEGINDRAG] = 0;
  const POINT p = OnText();
  Send(WM_LBUTTONDOWN, MK_LBUTTON, At(p));
  Send(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(p.x + 40, p.y));
  EXPECT_TRUE(drags.empty());
  EXPECT_EQ(parent.Count(HLN_ENDDRAG), 0);
  EXPECT_FALSE(link.State() & CHyperLinkCtrl::kPressOnText);
  EXPECT_TRUE(link.State() & CHyperLinkCtrl::kButtonDown);
  Send(WM_LBUTTONUP, 0, At(p));
  EXPECT_EQ(opened.size(), 1u);
}

// Enter acts only while the link has the focus; Space does nothing.
TEST_F(HyperLinkTest, EnterOpensOnlyWithTheFocus) {
  SetFocus(parent.Handle());
  Send(WM_KEYDOWN, VK_RETURN);
  EXPECT_TRUE(opened.empty());
  SetFocus(link.Handle());
  Send(WM_KEYDOWN, VK_SPACE);
  EXPECT_TRUE(opened.empty());
  Send(WM_KEYDOWN, VK_RETURN);
  EXPECT_EQ(opened.size(), 1u);
}

// While disabled, every mouse message leaves the state unchanged and takes no capture. Enter with
// the focus yields only focus notifications. Once re-enabled, clicks open again.
TEST_F(HyperLinkTest, DisabledLinkIgnoresClicksKeysAndMoves) {
  EnableWindow(link.Handle(), FALSE);
  EXPECT_TRUE(GetWindowLongA(link.Handle(), GWL_STYLE) & WS_DISABLED);
  parent.Clear();
  const uint32_t before = link.State();
  const LPARAM p = At(OnText());
  const struct {
    const char* name;
    UINT msg;
    WPARAM wp;
  } messages[] = {
      {"WM_LBUTTONDOWN", WM_LBUTTONDOWN, MK_LBUTTON}, {"WM_LBUTTONUP", WM_LBUTTONUP, 0},
      {"WM_LBUTTONDBLCLK", WM_LBUTTONDBLCLK, 0},      {"WM_RBUTTONDOWN", WM_RBUTTONDOWN, MK_RBUTTON},
      {"WM_RBUTTONUP", WM_RBUTTONUP, 0},              {"WM_RBUTTONDBLCLK", WM_RBUTTONDBLCLK, 0},
      {"WM_MBUTTONUP", WM_MBUTTONUP, 0},              {"WM_MBUTTONDBLCLK", WM_MBUTTONDBLCLK, 0},
      {"WM_MOUSEMOVE", WM_MOUSEMOVE, MK_LBUTTON},
  };
  for (const auto& m : messages) {
    SCOPED_TRACE(m.name);
    Send(m.msg, m.wp, p);
    EXPECT_EQ(link.State(), before);
    EXPECT_NE(GetCapture(), link.Handle());
  }
  SetFocus(link.Handle());
  Send(WM_KEYDOWN, VK_RETURN);
  for (int code : parent.Codes()) EXPECT_TRUE(code == kSetFocus || code == kKillFocus) << code;
  EXPECT_TRUE(opened.empty());

  EnableWindow(link.Handle(), TRUE);
  EXPECT_FALSE(GetWindowLongA(link.Handle(), GWL_STYLE) & WS_DISABLED);
  Click(OnText());
  EXPECT_EQ(opened.size(), 1u);
}

// The cursor is moved and a posted message is pumped so that GetMessagePos reports a known
// position. The record must carry that position rather than the zero lParam of the sent message.
// The signed casts keep negative screen coordinates.
TEST_F(HyperLinkTest, NotificationCarriesTheLinkAndTheLastQueuedPosition) {
  RECT window;
  GetWindowRect(link.Handle(), &window);
  SetCursorPos(window.left + 3, window.top + 5);
  PostMessageA(parent.Handle(), WM_NULL, 0, 0);
  Pump();
  const DWORD position = GetMessagePos();
  Send(WM_RBUTTONUP);
  ASSERT_EQ(parent.Count(kRClick), 1);
  const auto& n = parent.notifications.back();
  EXPECT_EQ(n.from, link.Handle());
  EXPECT_EQ(n.id, static_cast<UINT_PTR>(kLinkId));
  EXPECT_EQ(n.wParam, static_cast<WPARAM>(kLinkId));
  EXPECT_EQ(n.value, 0);
  EXPECT_EQ(n.point.x, static_cast<SHORT>(LOWORD(position)));
  EXPECT_EQ(n.point.y, static_cast<SHORT>(HIWORD(position)));
}

// Each case holds a real modifier down until GetModifierKeys sees it, then checks that keyState
// has both the side bit and the generic bit. The case waits for a clean state before the next one.
// Right Ctrl needs the extended-key flag to count as the right key.
TEST_F(HyperLinkTest, KeyStateNamesTheModifiersDown) {
  const struct {
    const char* name;
    BYTE key;
    uint32_t bits;
  } keys[] = {
      {"left shift", VK_LSHIFT, CHyperLinkCtrl::kKeyLeftShift | CHyperLinkCtrl::kKeyShift},
      {"right control", VK_RCONTROL, CHyperLinkCtrl::kKeyRightCtrl | CHyperLinkCtrl::kKeyCtrl},
      {"left alt", VK_LMENU, CHyperLinkCtrl::kKeyLeftAlt | CHyperLinkCtrl::kKeyAlt},
  };
  for (const auto& k : keys) {
    SCOPED_TRACE(k.name);
    INPUT press{};
    press.type = INPUT_KEYBOARD;
    press.ki.wVk = k.key;
    if (k.key == VK_RCONTROL) press.ki.dwFlags = KEYEVENTF_EXTENDEDKEY;
    INPUT release = press;
    release.ki.dwFlags |= KEYEVENTF_KEYUP;
    SendInput(1, &press, sizeof press);
    PumpUntil([] { return CHyperLinkCtrl::GetModifierKeys() != 0; });
    parent.Clear();
    Send(WM_RBUTTONUP);
    SendInput(1, &release, sizeof release);
    PumpUntil([] { return CHyperLinkCtrl::GetModifierKeys() == 0; });
    ASSERT_EQ(parent.Count(kRClick), 1);
    EXPECT_EQ(parent.notifications.back().keyState, k.bits);
  }
}

// Gaining and losing the focus each give one notification, in that order.
TEST_F(HyperLinkTest, FocusIsReported) {
  SetFocus(parent.Handle());
  parent.Clear();
  SetFocus(link.Handle());
  SetFocus(parent.Handle());
  EXPECT_EQ(parent.Codes(), (std::vector<int>{kSetFocus, kKillFocus}));
}

// A press followed by a move makes the link tracked. Losing the focus then clears tracking, the
// button and the press flags, and releases the capture.
TEST_F(HyperLinkTest, LosingTheFocusWhileTrackedEndsThePress) {
  const POINT p = OnText();
  Send(WM_LBUTTONDOWN, MK_LBUTTON, At(p));
  Send(WM_MOUSEMOVE, MK_LBUTTON, At(p));
  ASSERT_TRUE(link.State() & CHyperLinkCtrl::kTracked);
  EXPECT_EQ(parent.Count(HLN_MOUSEENTER), 1);
  SetFocus(parent.Handle());
  EXPECT_FALSE(link.State() &
               (CHyperLinkCtrl::kTracked | CHyperLinkCtrl::kButtonDown | CHyperLinkCtrl::kPressOnText));
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_EQ(parent.Count(kKillFocus), 1);
}

// A second move while tracked reports no new enter. The leave notification clears kTracked, so the
// next move counts as a fresh enter.
TEST_F(HyperLinkTest, EnterAndLeaveAreReportedOnce) {
  const POINT p = OnText();
  Send(WM_MOUSEMOVE, 0, At(p));
  Send(WM_MOUSEMOVE, 0, MAKELPARAM(p.x + 1, p.y));
  EXPECT_EQ(parent.Count(HLN_MOUSEENTER), 1);
  Send(WM_MOUSEHOVER, 0, At(p));
  EXPECT_EQ(parent.Count(HLN_MOUSEHOVER), 1);
  Send(WM_MOUSELEAVE);
  EXPECT_EQ(parent.Count(HLN_MOUSELEAVE), 1);
  EXPECT_FALSE(link.State() & CHyperLinkCtrl::kTracked);
  Send(WM_MOUSEMOVE, 0, At(p));
  EXPECT_EQ(parent.Count(HLN_MOUSEENTER), 2);
}

TEST_F(HyperLinkTest, HandCursorOnlyOverTheClientArea) {
  SetCursor(LoadCursorA(nullptr, MAKEINTRESOURCEA(32512)));  // IDC_ARROW
  // Outside the client area the message returns FALSE and the cursor stays as it was.
  EXPECT_EQ(Send(WM_SETCURSOR, reinterpret_cast<WPARAM>(link.Handle()), MAKELPARAM(HTBORDER, WM_MOUSEMOVE)), FALSE);
  EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, MAKEINTRESOURCEA(32512)));
  // Over the client area the link sets its own cursor and returns TRUE.
  EXPECT_EQ(Send(WM_SETCURSOR, reinterpret_cast<WPARAM>(link.Handle()), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)), TRUE);
  EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, MAKEINTRESOURCEA(32649)));
}

TEST_F(HyperLinkTest, EraseBackgroundErasesNothing) {
  HDC dc = GetDC(link.Handle());
  // FALSE means the background was not erased here; the painting tests check that the paint itself
  // fills it.
  EXPECT_EQ(Send(WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc)), FALSE);
  ReleaseDC(link.Handle(), dc);
}

// ---- tooltip ------------------------------------------------------------------------------

std::string ToolText(const CHyperLinkCtrl& link) {
  // Reads the text of tool 1 registered on the link's window into a zeroed buffer of 1024 bytes.
  char buffer[1024] = {};
  TTTOOLINFOA info{};
  info.cbSize = TTTOOLINFOA_V2_SIZE;
  info.hwnd = link.Handle();
  info.uId = 1;
  info.lpszText = buffer;
  SendMessageA(link.ToolTip(), TTM_GETTEXTA, sizeof buffer, reinterpret_cast<LPARAM>(&info));
  return buffer;
}

// The three texts are set before the window exists; expected is the tooltip text that should
// result.
struct ToolCase {
  const char* name;
  const char* tip;
  const char* url;
  const char* text;
  const char* expected;
};

class ToolTextTest : public ::testing::TestWithParam<ToolCase> {};

// The tooltip text is fixed when the window is created: the tooltip text if set, else the address,
// else the displayed text. Later text or address changes keep it, but SetToolTipText replaces it.
TEST_P(ToolTextTest, IsFixedWhenTheLinkIsAttached) {
  const ToolCase& c = GetParam();
  NotifyRecorder parent(60, 60, 300, 60);
  CHyperLinkCtrl link;
  link.SetToolTipText(c.tip);
  link.SetLinkUrl(c.url);
  link.SetLinkText(c.text);
  ASSERT_TRUE(link.Create(0, "BUTTON", "", WS_CHILD | WS_VISIBLE, 0, 0, 200, 20, parent.Handle(), kLinkId));
  ASSERT_NE(link.ToolTip(), nullptr);
  EXPECT_EQ(ToolText(link), c.expected);
  link.SetLinkText("later text");
  link.SetLinkUrl("https://later.example/");
  EXPECT_EQ(ToolText(link), c.expected);
  link.SetToolTipText("Neuer Hinweis");
  EXPECT_EQ(ToolText(link), "Neuer Hinweis");
}

const ToolCase kToolCases[] = {
    {"TooltipTextFirst", "Tipp", "https://a.example/", "a.example", "Tipp"},
    {"ThenTheAddress", "", "https://a.example/", "a.example", "https://a.example/"},
    {"ThenTheDisplayedText", "", "", "a.example", "a.example"},
    {"NothingSet", "", "", "", ""},
};

INSTANTIATE_TEST_SUITE_P(Texts, ToolTextTest, ::testing::ValuesIn(kToolCases),
                         [](const ::testing::TestParamInfo<ToolCase>& info) { return std::string(info.param.name); });

// The fixture set its texts only after subclassing, so the text fixed at attachment is empty.
TEST_F(HyperLinkTest, SubclassedAfterItsTextsWereSetShowsAnEmptyTipUntilItIsSet) {
  EXPECT_EQ(ToolText(link), "");
  link.SetToolTipText("BUCHWANDLER");
  EXPECT_EQ(ToolText(link), "BUCHWANDLER");
}

struct RelayCount {
  int relayed = 0;
  std::vector<WPARAM> activations;
};

// A subclass of the tooltip that counts relayed events and records each activation's wParam, then
// passes every message on.
LRESULT CALLBACK CountRelays(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR data) {
  auto* count = reinterpret_cast<RelayCount*>(data);
  if (msg == TTM_RELAYEVENT) ++count->relayed;
  if (msg == TTM_ACTIVATE) count->activations.push_back(wp);
  return DefSubclassProc(hwnd, msg, wp, lp);
}

// Pumping one posted message for the link gives one relay and one activation with TRUE. While
// disabled, the link gives neither.
TEST_F(HyperLinkTest, QueuedMessagesReachTheTooltipOnlyWhileEnabled) {
  RelayCount count;
  ASSERT_TRUE(SetWindowSubclass(link.ToolTip(), CountRelays, 1, reinterpret_cast<DWORD_PTR>(&count)));
  PostMessageA(link.Handle(), WM_NULL, 0, 0);
  Pump();
  EXPECT_EQ(count.relayed, 1);
  EXPECT_EQ(count.activations, std::vector<WPARAM>{TRUE});

  EnableWindow(link.Handle(), FALSE);
  count = {};
  PostMessageA(link.Handle(), WM_NULL, 0, 0);
  Pump();
  EXPECT_EQ(count.relayed, 0);
  EXPECT_TRUE(count.activations.empty());
  RemoveWindowSubclass(link.ToolTip(), CountRelays, 1);
}

// ---- painting -----------------------------------------------------------------------------

struct PaintCase {
  // The prepare function puts the link into a state, and expected names the getter of the colour
  // that state should paint in.
  const char* name;
  void (*prepare)(CHyperLinkCtrl& link, HWND parent);
  COLORREF (CHyperLinkCtrl::*expected)() const;
};

class LinkPaintTest : public HyperLinkTest, public ::testing::WithParamInterface<PaintCase> {};

TEST_P(LinkPaintTest, TextIsDrawnInItsColourOnTheBackground) {
  GetParam().prepare(link, parent.Handle());
  // Invalidated and updated at once, so the pixels read below come from a paint in the prepared
  // state.
  InvalidateRect(link.Handle(), nullptr, FALSE);
  UpdateWindow(link.Handle());
  const ClientPixels pixels(link.Handle());
  const COLORREF expected = (link.*GetParam().expected)();
  const RECT text = link.TextRect();
  // The underline alone is a run of pixels as wide as the text, in exactly the text colour.
  EXPECT_GE(pixels.Count(expected, text), (text.right - text.left) / 2);
  for (COLORREF other : {link.LinkColor(), link.VisitedColor(), link.DisabledColor(), link.HoverColor()}) {
    // A colour equal to the expected one is skipped, since system colours may coincide.
    if (other != expected) {
      EXPECT_EQ(pixels.Count(other, text), 0) << std::hex << other;
    }
  }
  EXPECT_EQ(pixels.At(pixels.Width() - 2, pixels.Height() - 2), link.BackgroundColor());
}

const PaintCase kPaintCases[] = {
    {"Link", [](CHyperLinkCtrl&, HWND) {}, &CHyperLinkCtrl::LinkColor},
    {"Visited",
     [](CHyperLinkCtrl& link, HWND) {
       // Goes through the fixture's opener, so no browser starts.
       link.OpenLink();
     },
     &CHyperLinkCtrl::VisitedColor},
    {"Disabled", [](CHyperLinkCtrl& link, HWND) { EnableWindow(link.Handle(), FALSE); }, &CHyperLinkCtrl::DisabledColor},
    {"DisabledWinsOverVisited",
     [](CHyperLinkCtrl& link, HWND) {
       link.OpenLink();
       EnableWindow(link.Handle(), FALSE);
     },
     &CHyperLinkCtrl::DisabledColor},
    {"Hover",
     [](CHyperLinkCtrl& link, HWND) {
       // The pointer really rests on the link, so the platform reports no leaving and the
       // position of the last queued message lies inside.
       RECT window;
       GetWindowRect(link.Handle(), &window);
       SetCursorPos(window.left + 5, window.top + 5);
       PostMessageA(link.Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
       PumpUntil([&] { return (link.State() & CHyperLinkCtrl::kTracked) != 0; });
     },
     &CHyperLinkCtrl::HoverColor},
};

INSTANTIATE_TEST_SUITE_P(States, LinkPaintTest, ::testing::ValuesIn(kPaintCases),
                         [](const ::testing::TestParamInfo<PaintCase>& info) { return std::string(info.param.name); });

// Expected edges come from the text extent in the underlined default GUI font plus edge metrics.
// For example, with both edges 2 and an extent of 80 by 13, the rectangle is left 1, top 1, right
// 80+4+1=85, bottom 13+4+1=18.
TEST_F(HyperLinkTest, TextRectangleFollowsTheTextExtent) {
  HDC dc = GetDC(link.Handle());
  LOGFONTA description{};
  GetObjectA(GetStockObject(DEFAULT_GUI_FONT), sizeof description, &description);
  description.lfUnderline = TRUE;
  HFONT font = CreateFontIndirectA(&description);
  HGDIOBJ old = SelectObject(dc, font);
  SIZE extent;
  // sizeof kText - 1 leaves out the closing zero.
  GetTextExtentPoint32A(dc, kText, sizeof kText - 1, &extent);
  SelectObject(dc, old);
  DeleteObject(font);
  ReleaseDC(link.Handle(), dc);
  const int ex = GetSystemMetrics(SM_CXEDGE);
  const int ey = GetSystemMetrics(SM_CYEDGE);
  const RECT r = link.TextRect();
  EXPECT_EQ(r.left, ex - ex / 2);
  EXPECT_EQ(r.top, ey - ey / 2);
  EXPECT_EQ(r.right, extent.cx + 2 * ey + ex / 2);
  EXPECT_EQ(r.bottom, extent.cy + 2 * ex + ey / 2);
}

// Without a parent NotifyParent returns 0, even for a value of 1. As an answer to HLN_OPENING this
// cancels, so the click opens nothing and kVisited stays clear.
TEST(HyperLinkWithoutParent, SendsNothingAndNeverOpens) {
  std::vector<Opened> opened;
  auto previous = CHyperLinkCtrl::SetOpener(
      [&](const std::string& browser, const std::string& target) { opened.push_back({browser, target}); });
  CHyperLinkCtrl link;
  link.SetLinkUrl(kUrl);
  ASSERT_TRUE(link.Create(0, "BUTTON", "", WS_POPUP | WS_VISIBLE, 30, 30, 200, 20, nullptr, 0));
  EXPECT_EQ(link.NotifyParent(HLN_OPENING, 1), 0);
  SendMessageA(link.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
  SendMessageA(link.Handle(), WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
  EXPECT_TRUE(opened.empty());
  EXPECT_FALSE(link.State() & CHyperLinkCtrl::kVisited);
  DestroyWindow(link.Handle());
  CHyperLinkCtrl::SetOpener(std::move(previous));
}

// ---- drag data and browser lookup ---------------------------------------------------------

TEST(DragBlock, HoldsAtMost4096BytesAndAClosingZero) {
  // Targets below, at and above the 4096-byte limit. The 5000-byte one changes letters at 4000, so
  // the 96 kept bytes of the second run show where the cut falls.
  const struct {
    const char* name;
    std::string target;
  } cases[] = {
      {"short", "https://www.elster.de"},
      {"exactly the limit", std::string(4096, 'a')},
      {"5000 bytes", std::string(4000, 'b') + std::string(1000, 'c')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    HGLOBAL block = CHyperLinkCtrl::PrepareDragBlock(c.target);
    ASSERT_NE(block, nullptr);
    ASSERT_GE(GlobalSize(block), CHyperLinkCtrl::kDragBlockSize);
    // Only the first kDragBlockSize bytes are compared, since GlobalSize may report more than was
    // asked for.
    const std::string bytes(static_cast<const char*>(GlobalLock(block)), CHyperLinkCtrl::kDragBlockSize);
    GlobalUnlock(block);
    GlobalFree(block);
    // 21 bytes keep 21, 4096 keep 4096, and 5000 keep 4096; every byte after kept must be zero.
    const size_t kept = std::min<size_t>(c.target.size(), 4096);
    EXPECT_EQ(bytes.substr(0, kept), c.target.substr(0, kept));
    EXPECT_EQ(bytes.find_first_not_of('\0', kept), std::string::npos);
  }
}

TEST(UrlFormat, IsTheRegisteredWebAddressFormat) {
  EXPECT_NE(CHyperLinkCtrl::UrlClipboardFormat(), 0u);
  // Registering the same name again must give the same format id.
  EXPECT_EQ(CHyperLinkCtrl::UrlClipboardFormat(), RegisterClipboardFormatA("UniformResourceLocator"));
}

TEST(BrowserLookup, CutsTheRegisteredCommandOfThisSystem) {
  // Wine registers "C:\windows\system32\winebrowser.exe" "%1": quoted, no blank, no arguments kept.
  const std::string path = CHyperLinkCtrl::FindBrowserCommand();
  ASSERT_FALSE(path.empty());
  EXPECT_EQ(path.find('"'), std::string::npos) << path;
  EXPECT_EQ(path.find("%1"), std::string::npos) << path;
  EXPECT_EQ(path.substr(path.size() - 4), ".exe") << path;
}

}  // namespace

// Points HKEY_CLASSES_ROOT of this process at an empty private key for the life of the object,
// so a test decides what the system has registered for web addresses.
class PrivateClassesRoot {
public:
  // Creates a volatile key under the current user, which the registry does not store past a
  // restart, and maps HKEY_CLASSES_ROOT onto it for this process only. Overridden lets a test stop
  // when the mapping failed.
  PrivateClassesRoot() {
    RegCreateKeyExA(HKEY_CURRENT_USER, kPath, 0, nullptr, REG_OPTION_VOLATILE, KEY_ALL_ACCESS, nullptr, &root_,
                    nullptr);
    overridden_ = RegOverridePredefKey(HKEY_CLASSES_ROOT, root_) == ERROR_SUCCESS;
  }
  ~PrivateClassesRoot() {
    // The mapping is undone before the key is closed and its tree deleted, so lookups never land
    // in a deleted key.
    RegOverridePredefKey(HKEY_CLASSES_ROOT, nullptr);
    RegCloseKey(root_);
    RegDeleteTreeA(HKEY_CURRENT_USER, kPath);
  }
  bool Overridden() const { return overridden_; }
  // Writes the default value of the web-address open command; the size counts the closing zero.
  void RegisterCommand(const std::string& command) {
    HKEY key = nullptr;
    RegCreateKeyExA(root_, "http\\shell\\open\\command", 0, nullptr, REG_OPTION_VOLATILE, KEY_ALL_ACCESS, nullptr,
                    &key, nullptr);
    RegSetValueExA(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(command.c_str()),
                   static_cast<DWORD>(command.size() + 1));
    RegCloseKey(key);
  }

private:
  static constexpr char kPath[] = "Software\\BUCHWANDLER link test classes";
  HKEY root_ = nullptr;
  bool overridden_ = false;
};

// With nothing registered the lookup is empty, yet the opener is still called with an empty
// program and the link is marked visited.
TEST_F(HyperLinkTest, WithoutARegisteredBrowserTheShellGetsAnEmptyProgramAndTheLinkIsVisited) {
  PrivateClassesRoot classes;
  ASSERT_TRUE(classes.Overridden());
  EXPECT_EQ(CHyperLinkCtrl::FindBrowserCommand(), "");
  Click(OnText());
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].browser, "");
  EXPECT_EQ(opened[0].target, kUrl);
  EXPECT_TRUE(link.State() & CHyperLinkCtrl::kVisited);
}

// A quoted program path keeps its quotes and loses the arguments after it. An unquoted one is cut
// at its first blank, and an empty command gives an empty path.
TEST(BrowserLookup, ReadsTheCommandAnewOnEveryCall) {
  PrivateClassesRoot classes;
  ASSERT_TRUE(classes.Overridden());
  classes.RegisterCommand(R"("C:\Program Files\Web Browser\browser.exe" -osint -url "%1")");
  EXPECT_EQ(CHyperLinkCtrl::FindBrowserCommand(), R"("C:\Program Files\Web Browser\browser.exe")");
  classes.RegisterCommand(R"(C:\PROGRA~1\BROWSER\B.EXE %1)");
  EXPECT_EQ(CHyperLinkCtrl::FindBrowserCommand(), R"(C:\PROGRA~1\BROWSER\B.EXE)");
  classes.RegisterCommand("");
  EXPECT_EQ(CHyperLinkCtrl::FindBrowserCommand(), "");
}

// A link with neither text nor address paints every pixel of its client area in the background
// colour.
TEST_F(HyperLinkTest, LinkWithoutTextsPaintsOnlyBackground) {
  CHyperLinkCtrl blank;
  ASSERT_TRUE(blank.Create(0, "BUTTON", "", WS_CHILD | WS_VISIBLE, 10, 50, 200, 24, parent.Handle(), 1001));
  SendMessageA(blank.Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
  InvalidateRect(blank.Handle(), nullptr, FALSE);
  UpdateWindow(blank.Handle());
  const ClientPixels pixels(blank.Handle());
  const RECT all{0, 0, pixels.Width(), pixels.Height()};
  EXPECT_EQ(pixels.Count(blank.BackgroundColor(), all), pixels.Width() * pixels.Height());
  DestroyWindow(blank.Handle());
}
