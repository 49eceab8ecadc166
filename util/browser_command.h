#pragma once
// Cuts the browser's program path out of the command that the system registers for web
// addresses ("http\shell\open\command"). Pure text work, so it runs and is tested anywhere;
// the registry read lives with the link control.
#include <string>
#include <string_view>

namespace bw {

// Longest program path handed on (the platform's MAX_PATH).
inline constexpr std::size_t kMaxBrowserPath = 260;

// The program path of command, enclosed in double quotes when it contains a blank; empty when
// none can be found. A path that begins with a double quote ends at its closing quote, so
// arguments never leak into it; an unquoted path ends at the first blank or double quote after
// the last backslash of the command.
std::string FindBrowserCommand(std::string_view command);

}  // namespace bw
