#pragma once
// The framework's checks of one edit field, shared by every page: a number within its range, a
// text within its length. Each gives the refusal that keeps the page, naming the field.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "pages/page_failure.h"
#include "pages/validation_texts.h"

namespace bw {

// Reads an unsigned number as the exchange reads an edit (its first 31 characters) into value
// when it lies within low..high; otherwise the parse or range message for field.
std::optional<PageFailure> ReadNumberField(const std::string& text, uint32_t low, uint32_t high,
                                           const ValidationTexts& messages, int field, uint32_t& value);

// The length message for field when text is longer than maxChars.
std::optional<PageFailure> CheckTextLength(const std::string& text, std::size_t maxChars,
                                           const ValidationTexts& messages, int field);

}  // namespace bw
