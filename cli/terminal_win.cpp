#include <windows.h>

#include <cstdlib>

#include "cli/cli.h"

namespace bw::cli {

// The console starts in the OEM code page, which shows the umlauts of Windows-1252 texts as
// other characters; redirected output is not affected.
void PrepareTerminal() {
  SetConsoleOutputCP(1252);
  SetConsoleCP(1252);
}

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
