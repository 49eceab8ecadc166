#pragma once
// Exceptions never cross into Windows: every callback the system makes into the framework
// (window and dialog procedures, hooks, timers) runs inside GuardCallback. An exception that
// reaches it is shown in the standard message box and the message counts as not handled.
#include <utility>

namespace fw {

// Shows the exception being handled right now (call only inside a catch block).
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
