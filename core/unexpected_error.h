#pragma once
// What the user is told about an exception nobody expected: "Unerwarteter Fehler: " and the
// reason the exception gives. Every boundary of a run, of the command line and of the window
// procedures ends such an exception with this message.
#include <string>

namespace bw {

// The message for the exception being handled; call only inside a catch block.
std::string UnexpectedErrorText() noexcept;

}  // namespace bw
