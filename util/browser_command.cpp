#include "util/browser_command.h"

namespace bw {

namespace {

constexpr std::size_t npos = std::string_view::npos;

bool IsSpecial(char c) { return c == '"' || c == '\\' || c == ' '; }

}  // namespace

std::string FindBrowserCommand(std::string_view c) {
  if (c.empty()) return {};
  const std::size_t q = c.find('"');
  const std::size_t b = c.find('\\');
  const std::size_t s = c.find(' ');
  std::size_t o = npos;
  for (std::size_t i = 0; i < c.size(); ++i) {
    if (!IsSpecial(c[i])) {
      o = i;
      break;
    }
  }

  // Where the path probably begins: an opening quote that nothing precedes, else a backslash
  // (a drive-less or relative path) that no blank or quote precedes, else the first blank.
  // npos compares above every position, so "x before q" reads as x < q.
  std::size_t a = npos;
  if (q != npos && b > q && s > q) {
    a = q;
  } else if (b != npos && s > b && q > b) {
    a = b;
  } else if (s != npos) {
    a = s;
  } else {
    a = q;
  }
  if (a == npos || o == npos) return {};

  std::size_t t = a < o ? a : o;
  std::size_t e;
  if (c[t] == '"') {
    // A quoted path is complete at its closing quote. Searching backslashes past it would pull
    // arguments such as a profile folder into the program name.
    e = c.find('"', t + 1);
    if (e == npos) {
      const std::size_t lastBackslash = c.rfind('\\');
      const std::size_t k = (lastBackslash != npos && lastBackslash >= t) ? lastBackslash : t;
      e = c.find_first_of(" \"", k);
      if (e == npos) e = c.size();
      while (e < c.size() && c[e] == ' ') ++e;
    }
  } else {
    const std::size_t lastBackslash = c.rfind('\\');
    const std::size_t k = (lastBackslash != npos && lastBackslash >= t) ? lastBackslash : t;
    e = c.find_first_of(" \"", k);
    if (e == npos) e = c.size();
  }
  if (c[t] == '"' || c[t] == ' ') ++t;

  std::string path;
  if (e > t) path.assign(c.substr(t, e - t));
  if (path.size() > kMaxBrowserPath) path.resize(kMaxBrowserPath);
  if (path.find(' ') != std::string::npos) return '"' + path + '"';
  return path;
}

}  // namespace bw
