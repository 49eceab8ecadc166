/*
 * Splits a text into tokens at a separator and fills m_tokens once, in the constructor. It can
 * optionally trim the caller's string and each token, and collapse runs of separators beforehand.
 */
#include "util/string_tokenizer.h"

#include "util/text.h"

namespace {

// Tokens lose only blanks: a tab inside a date part is kept so that the date check refuses it.
void TrimBlanks(std::string& token) { token = std::string(bw::Trim(token, " ")); }

void TrimWhiteSpace(std::string& text) { text = std::string(bw::Trim(text)); }

std::string Collapse(const std::string& text, char separator) {
  std::string result;
  if (text.empty()) return result;
  result.reserve(text.size());
  // previous starts as the first character, so separators at the very start are dropped as well:
  // ",,a,,b" becomes "a,b".
  char previous = text.front();
  for (const char c : text) {
    if (c == separator && previous == separator) continue;
    result.push_back(c);
    previous = c;
  }
  return result;
}

}  // namespace

c_StringTokenizer::c_StringTokenizer(std::string& text, char separator, bool trim, bool collapse) {
  if (trim) TrimWhiteSpace(text);
  const std::string work = collapse ? Collapse(text, separator) : text;

  std::string token;
  bool lastWasSeparator = false;
  for (const char c : work) {
    if (c != separator) {
      token.push_back(c);
      lastWasSeparator = false;
      continue;
    }
    if (trim) TrimBlanks(token);
    m_tokens.push_back(std::move(token));
    // A moved-from string has unspecified contents, so it is cleared before the next token
    // collects characters.
    token.clear();
    lastWasSeparator = true;
  }
  if (trim) TrimBlanks(token);
  // "a," yields "a" and an empty token, while an empty text yields no tokens at all.
  if (!token.empty() || lastWasSeparator) m_tokens.push_back(std::move(token));
}

c_StringTokenizer::~c_StringTokenizer() = default;
