#pragma once
// How a property page of the export sheet refuses to be left: the message in the standard box
// (owned by the sheet), then the keyboard focus on the field with its whole text selected.
#include <windows.h>

#include <cstddef>
#include <string>

#include "pages/page_failure.h"

namespace bw {

// MB_ icon flags for a message icon (none for MessageIcon::None).
UINT MessageIconStyle(MessageIcon icon);

// Shows the failure and focuses the control of its field, controlOfField[field] (when it names
// one). Always false, the answer that keeps the page.
template <std::size_t N>
bool RefusePageLeave(HWND page, const PageFailure& failure, const int (&controlOfField)[N]);
bool RefusePageLeave(HWND page, const PageFailure& failure, int control);

// The whole text of a window.
std::string WindowTextOf(HWND window);
std::string ItemTextOf(HWND dialog, int id);

template <std::size_t N>
bool RefusePageLeave(HWND page, const PageFailure& failure, const int (&controlOfField)[N]) {
  const bool named = failure.field >= 0 && static_cast<std::size_t>(failure.field) < N;
  return RefusePageLeave(page, failure, named ? controlOfField[failure.field] : 0);
}

}  // namespace bw
