#pragma once
// A child-window control that shows one line of text as a web link: a click or Enter opens it
// in the browser, the pointer is a hand over it, the text changes colour on hover and once the
// link was opened, a tooltip names it, and it can be dragged out as a web address. Every mouse
// and focus event of interest is reported to the parent as WM_NOTIFY (NMHYPERLINK) that the
// parent may answer through the record's value.
#include <windows.h>
#include <commctrl.h>

#include <cstdint>
#include <functional>
#include <string>

#include "framework/window.h"

// The notification record. On the 32-bit program these are seven 32-bit words.
struct NMHYPERLINK {
  NMHDR hdr;
  int32_t value;      // set by the link, may be changed by the parent, read back after sending
  uint32_t keyState;  // kKey* bits of the modifier keys down at the moment of sending
  POINT point;        // screen position of the last message the thread took from its queue
};
static_assert(sizeof(void*) != 4 || sizeof(NMHYPERLINK) == 7 * 4, "parents read the record as seven words");

// Notification codes of the link beyond the common NM_* ones it also sends (NM_DBLCLK,
// NM_RCLICK, NM_RDBLCLK, NM_SETFOCUS, NM_KILLFOCUS).
inline constexpr int HLN_MDBLCLK = -81;
inline constexpr int HLN_MCLICK = -82;
inline constexpr int HLN_ENDRDRAG = -83;
inline constexpr int HLN_BEGINRDRAG = -84;  // answer 0 to cancel the drag
inline constexpr int HLN_ENDDRAG = -85;
inline constexpr int HLN_BEGINDRAG = -86;  // answer 0 to cancel the drag
inline constexpr int HLN_MOUSELEAVE = -87;
inline constexpr int HLN_MOUSEHOVER = -88;
inline constexpr int HLN_MOUSEENTER = -89;
inline constexpr int HLN_OPENING = -90;  // answer 0 to cancel the opening

class CHyperLinkCtrl : public fw::Window {
public:
  // keyState bits.
  static constexpr uint32_t kKeyRightCtrl = 0x001;
  static constexpr uint32_t kKeyLeftCtrl = 0x002;
  static constexpr uint32_t kKeyRightShift = 0x004;
  static constexpr uint32_t kKeyLeftShift = 0x008;
  static constexpr uint32_t kKeyRightAlt = 0x010;
  static constexpr uint32_t kKeyLeftAlt = 0x020;
  static constexpr uint32_t kKeyCtrl = 0x040;
  static constexpr uint32_t kKeyShift = 0x080;
  static constexpr uint32_t kKeyAlt = 0x100;

  // State flags.
  static constexpr uint32_t kHoverHighlighting = 1u << 0;
  static constexpr uint32_t kVisited = 1u << 2;
  static constexpr uint32_t kToolTipActive = 1u << 4;
  static constexpr uint32_t kRightPress = 1u << 24;
  static constexpr uint32_t kSuppressRelease = 1u << 25;
  static constexpr uint32_t kTracked = 1u << 29;
  static constexpr uint32_t kPressOnText = 1u << 30;
  static constexpr uint32_t kButtonDown = 1u << 31;

  // Drag data: at most this many bytes of the target, always followed by a 0 byte.
  static constexpr size_t kDragTextLimit = 4096;
  static constexpr size_t kDragBlockSize = kDragTextLimit + 1;

  // Starts the browser: the program path (possibly empty) and the link target as its parameters.
  using Opener = std::function<void(const std::string& browserPath, const std::string& target)>;
  // Runs the modal drag loop over data with the allowed effects, until the button that started
  // it (right or left) is released or the drag is cancelled; gives the drop effect, 0 when
  // nothing was dropped.
  using DragLoop = std::function<DWORD(IDataObject* data, DWORD allowedEffects, bool rightButton)>;

  CHyperLinkCtrl();
  ~CHyperLinkCtrl() override;

  // Creates the window (any class; the control paints and handles input itself).
  bool Create(DWORD exStyle, const char* className, const char* text, DWORD style, int x, int y, int width,
              int height, HWND parent, int controlId);

  void SetLinkText(const char* text);
  void SetLinkUrl(const char* url);
  void SetToolTipText(const char* text);
  const std::string& LinkText() const { return text_; }
  const std::string& LinkUrl() const { return url_; }
  const std::string& ToolTipText() const { return toolTipText_; }

  // The web address, or the displayed text when there is none.
  const std::string& Target() const { return url_.empty() ? text_ : url_; }

  void OpenLink();
  int32_t NotifyParent(int code, int32_t value);
  static uint32_t GetModifierKeys();

  // The browser's program path from the command registered for web addresses; read on every call.
  static std::string FindBrowserCommand();

  uint32_t State() const { return state_; }
  const RECT& TextRect() const { return textRect_; }
  HWND ToolTip() const { return toolTip_; }
  COLORREF BackgroundColor() const { return backgroundColor_; }
  COLORREF LinkColor() const { return linkColor_; }
  COLORREF DisabledColor() const { return disabledColor_; }
  COLORREF VisitedColor() const { return visitedColor_; }
  COLORREF HoverColor() const { return hoverColor_; }

  // The clipboard format of dragged links ("UniformResourceLocator").
  static UINT UrlClipboardFormat();
  // A zero-filled shareable block of kDragBlockSize bytes holding the first kDragTextLimit bytes
  // of target; null when it cannot be allocated.
  static HGLOBAL PrepareDragBlock(const std::string& target);

  // Replaceable so tests can watch what is opened and dragged; each returns the previous one.
  // An empty function restores the platform's behaviour.
  static Opener SetOpener(Opener opener);
  static DragLoop SetDragLoop(DragLoop loop);

  bool PreTranslateMessage(MSG& msg) override;

protected:
  void PreSubclassWindow() override;
  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;
  void PostNcDestroy() override;

private:
  void InitLink();
  bool Enabled() const;
  bool HasFlag(uint32_t flag) const { return (state_ & flag) != 0; }
  void RepaintNow(bool erase);
  void Paint();
  void StartTracking();
  void CancelTracking();
  void DragTest(POINT point);
  void RunDrag();

  LRESULT OnMouseMove(POINT point);
  void OnMouseLeave();
  void OnButtonDown(POINT point, bool right);
  void OnLButtonUp(POINT point);
  void OnRButtonUp();
  void OnRButtonDblClk();
  void OnMButtonUp();
  void OnMButtonDblClk();
  void OnKeyDown(WPARAM key);
  void OnKillFocus();
  LRESULT OnSetCursor(LPARAM lp);
  void OnEnable(bool enabled);

  HWND toolTip_ = nullptr;
  COLORREF backgroundColor_;
  COLORREF linkColor_;
  COLORREF disabledColor_;
  COLORREF visitedColor_;
  COLORREF hoverColor_;
  std::string url_;
  std::string text_;
  std::string toolTipText_;
  POINT pressPoint_{0, 0};
  uint32_t state_ = kHoverHighlighting | kToolTipActive;
  RECT textRect_{0, 0, 0, 0};
  HFONT plainFont_ = nullptr;
  HFONT underlinedFont_ = nullptr;
};
