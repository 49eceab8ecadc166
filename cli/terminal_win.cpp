#include <cstdlib>

#include "cli/cli.h"

namespace bw::cli {

bool TerminalToSystem(const std::string& text, std::string& system) {
  system = text;
  return true;
}

std::string SystemToTerminal(const std::string& text) { return text; }

std::string DefaultProfilePath() {
  const char* appData = std::getenv("APPDATA");
  std::string folder = appData && *appData ? appData : ".";
  return folder + "\\buchwandler\\BUCHWANDLER.INI";
}

}  // namespace bw::cli
