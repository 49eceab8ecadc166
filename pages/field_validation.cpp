/*
 * Checks one edit field's text for every page. A number is read from at most the first 31
 * characters and must lie within its bounds. A text must not exceed its length. Each refusal
 * carries the message, its icon and the field to focus.
 */
#include "pages/field_validation.h"

#include <string_view>

#include "util/number_parse.h"
#include "util/text.h"

namespace bw {

namespace {

// The longest text the page's exchange reads from a number edit.
constexpr std::size_t kNumberTextLimit = 31;

}  // namespace

std::optional<PageFailure> ReadNumberField(const std::string& text, uint32_t low, uint32_t high,
                                           const ValidationTexts& messages, int field, uint32_t& value) {
  uint32_t read = 0;
  // Anything ReadUnsigned refuses in the first 31 characters gets the parse message with no icon;
  // the range and length messages below warn instead.
  if (!ReadUnsigned(std::string_view(text).substr(0, kNumberTextLimit), read)) {
    return PageFailure{messages.parseUnsigned, MessageIcon::None, field};
  }
  // Both bounds are inclusive, so for 1..999 the text "999" passes and "1000" gets the range
  // message with 1 and 999 filled in.
  if (read < low || read > high) {
    return PageFailure{Substitute(messages.rangeUnsigned, {std::to_string(low), std::to_string(high)}),
                       MessageIcon::Warning, field};
  }
  // value is written only on success, so a refused field leaves the caller's value as it was.
  value = read;
  return std::nullopt;
}

std::optional<PageFailure> CheckTextLength(const std::string& text, std::size_t maxChars,
                                           const ValidationTexts& messages, int field) {
  if (text.size() <= maxChars) return std::nullopt;
  return PageFailure{Substitute(messages.maxChars, {std::to_string(maxChars)}), MessageIcon::Warning, field};
}

}  // namespace bw
