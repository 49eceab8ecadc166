/*
 * Converts between the UTF-8 terminal and Windows-1252 system texts, and finds the default
 * settings file below XDG_CONFIG_HOME or HOME/.config.
 */
#include <cstdlib>

#include "cli/cli.h"
#include "util/cp1252.h"

namespace bw::cli {

void PrepareTerminal() {}

// On a failed conversion system is left as it was, and false is returned.
bool TerminalToSystem(const std::string& text, std::string& system) {
  std::optional<std::string> converted = Utf8ToCp1252(text);
  if (!converted) return false;
  system = std::move(*converted);
  return true;
}

std::string SystemToTerminal(const std::string& text) { return Cp1252ToUtf8(text); }

std::string DefaultProfilePath() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  std::string folder;
  // XDG_CONFIG_HOME counts only when it starts with '/'. Otherwise HOME is used, or the current
  // folder when HOME is unset or empty.
  if (config && *config == '/') {
    folder = config;
  } else {
    const char* home = std::getenv("HOME");
    folder = std::string(home && *home ? home : ".") + "/.config";
  }
  return folder + "/buchwandler/BUCHWANDLER.INI";
}

}  // namespace bw::cli
