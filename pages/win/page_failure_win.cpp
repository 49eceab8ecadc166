/*
 * Turns a page's refusal into what the user sees: the failure's message in the standard box, with
 * the icon flag mapped from its MessageIcon, then the keyboard focus on the named control with its
 * whole text selected. The text helpers ask for a window's length first and size the buffer to it,
 * so no text is cut.
 */
#include "pages/win/page_failure_win.h"

#include <vector>

#include "framework/message_box.h"

namespace bw {

UINT MessageIconStyle(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::None: return 0;
    case MessageIcon::Warning: return MB_ICONEXCLAMATION;
    case MessageIcon::Error: return MB_ICONSTOP;
    case MessageIcon::Information: return MB_ICONINFORMATION;
  }
  // Reached only for a value outside the listed enumerators, which then gets no icon.
  return 0;
}

bool RefusePageLeave(HWND page, const PageFailure& failure, int controlId) {
  fw::StandardMessageBox(failure.message, MB_OK | MessageIconStyle(failure.icon));
  HWND control = controlId != 0 ? GetDlgItem(page, controlId) : nullptr;
  if (control != nullptr) {
    SetFocus(control);
    // A start of 0 and an end of -1 select the whole text, so the user can type over the wrong
    // value at once.
    SendMessageA(control, EM_SETSEL, 0, -1);
  }
  return false;
}

std::string WindowTextOf(HWND window) {
  if (window == nullptr) return {};
  const int length = GetWindowTextLengthA(window);
  std::vector<char> text(static_cast<size_t>(length) + 1, '\0');
  const int copied = GetWindowTextA(window, text.data(), length + 1);
  return std::string(text.data(), copied > 0 ? static_cast<size_t>(copied) : 0);
}

std::string ItemTextOf(HWND dialog, int id) { return WindowTextOf(GetDlgItem(dialog, id)); }

}  // namespace bw
