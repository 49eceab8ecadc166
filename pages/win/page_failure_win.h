#pragma once
// How a property page of the export sheet refuses to be left: the message in the standard box
// (owned by the sheet), then the keyboard focus on the field with its whole text selected.
#include <windows.h>

#include <string>

#include "pages/page_failure.h"

namespace bw {

// MB_ icon flags for a message icon (none for MessageIcon::None).
UINT MessageIconStyle(MessageIcon icon);

// Shows the failure and focuses its control (if it names one). Always false, the answer that
// keeps the page.
bool RefusePageLeave(HWND page, const PageFailure& failure);

// The whole text of a window.
std::string WindowTextOf(HWND window);
std::string ItemTextOf(HWND dialog, int id);

}  // namespace bw
