#include "framework/exception_guard.h"

#include <windows.h>

#include <string>

#include "core/unexpected_error.h"
#include "framework/message_box.h"

namespace fw {

namespace {

// The failure whose box is pending or up; empty when there is none.
thread_local std::string reported;
thread_local bool reporting = false;

void CALLBACK ShowReportedFailure(HWND, UINT, UINT_PTR timer, DWORD) {
  KillTimer(nullptr, timer);
  try {
    StandardMessageBox(reported, MB_OK | MB_ICONERROR);
  } catch (...) {
    // Nothing more can be said without risking a second failure.
  }
  reported.clear();
  reporting = false;
}

}  // namespace

void ReportCurrentException() noexcept {
  if (reporting) return;
  reported = bw::UnexpectedErrorText();
  // A thread timer reaches whichever message loop runs next, a modal one included.
  reporting = SetTimer(nullptr, 0, 0, &ShowReportedFailure) != 0;
}

}  // namespace fw
