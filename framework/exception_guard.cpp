#include "framework/exception_guard.h"

#include <exception>
#include <string>

#include "framework/message_box.h"

namespace fw {

void ReportCurrentException() noexcept {
  try {
    std::string text = "Unerwarteter Fehler.";
    try {
      throw;
    } catch (const std::exception& e) {
      if (e.what() != nullptr && *e.what() != '\0') text = e.what();
    } catch (...) {
    }
    StandardMessageBox(text, MB_OK | MB_ICONERROR);
  } catch (...) {
    // Nothing more can be said without risking a second failure.
  }
}

}  // namespace fw
