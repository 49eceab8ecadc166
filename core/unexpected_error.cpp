#include "core/unexpected_error.h"

#include <exception>
#include <new>

#include "core/messages.h"

namespace bw {

std::string UnexpectedErrorText() noexcept {
  try {
    std::string reason = "unbekannte Ursache";
    try {
      throw;
    } catch (const std::bad_alloc&) {
      reason = "Es steht nicht genügend Arbeitsspeicher zur Verfügung.";
    } catch (const std::exception& error) {
      if (error.what() != nullptr && *error.what() != '\0') reason = error.what();
    } catch (...) {
    }
    return kUnexpectedError + reason;
  } catch (...) {
    // Not even the text can be made (no memory left): an empty text costs nothing.
    return {};
  }
}

}  // namespace bw
