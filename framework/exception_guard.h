#pragma once
// Exceptions never cross into Windows: every callback the system makes into the framework
// (window and dialog procedures, hooks, timers) runs inside GuardCallback. An exception that
// reaches it counts the message as not handled and is reported in the standard message box
// ("Unerwarteter Fehler: " and its reason). The box comes after the failing handler has
// returned, from the thread's message loop, and once per failure: further exceptions while its
// box is pending or up (a handler failing on every message it gets) add no box of their own.
#include <utility>

namespace fw {

// Reports the exception being handled right now (call only inside a catch block).
void ReportCurrentException() noexcept;

// Runs f; true when it returned normally, false when it threw (after reporting it).
template <class F>
bool GuardCallback(F&& f) noexcept {
  try {
    std::forward<F>(f)();
    return true;
  } catch (...) {
    ReportCurrentException();
    return false;
  }
}

}  // namespace fw
