/*
 * Records a dialog's style and position before its initialisation. Afterwards it centres the
 * dialog over its owner, but only if the dialog is neither visible nor a child and has not moved.
 * CenterWindow computes the centred corner and clamps it to the screen's work area.
 */
#include "framework/dialog_placement.h"

namespace fw {

DialogPlacement::DialogPlacement(HWND dialog) : dialog_(dialog), style_(GetWindowLongA(dialog, GWL_STYLE)) {
  GetWindowRect(dialog, &before_);
}

void DialogPlacement::Apply() const {
  // Style is checked both before and after the initialisation: a dialog that is visible or a child
  // at either point keeps its place.
  if (style_ & (WS_VISIBLE | WS_CHILD)) return;
  const LONG style = GetWindowLongA(dialog_, GWL_STYLE);
  if (style & (WS_VISIBLE | WS_CHILD)) return;
  RECT now{};
  GetWindowRect(dialog_, &now);
  // A changed top-left corner means the initialisation placed the dialog itself.
  if (now.left != before_.left || now.top != before_.top) return;
  CenterWindow(dialog_, GetWindow(dialog_, GW_OWNER));
}

void CenterWindow(HWND window, HWND over) {
  RECT work{};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  RECT area = work;
  if (over != nullptr && IsWindowVisible(over) && !IsIconic(over)) GetWindowRect(over, &area);
  RECT rect{};
  GetWindowRect(window, &rect);
  const int width = rect.right - rect.left, height = rect.bottom - rect.top;
  // Example: work area 0..1920 by 0..1040 with no usable owner and a dialog of 400 by 300 gives x
  // = (1920-400)/2 = 760 and y = (1040-300)/2 = 370.
  int x = area.left + (area.right - area.left - width) / 2;
  int y = area.top + (area.bottom - area.top - height) / 2;
  // Never past the work area's right or bottom edge, then never past its left or top edge.
  if (x + width > work.right) x = work.right - width;
  if (y + height > work.bottom) y = work.bottom - height;
  // These checks come after the right and bottom clamps, so a dialog larger than the work area
  // starts at its left or top edge.
  if (x < work.left) x = work.left;
  if (y < work.top) y = work.top;
  SetWindowPos(window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace fw
