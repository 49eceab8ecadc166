/*
 * Reads the export sheet's four validation texts from the string table of the running program's
 * own module.
 */
#include "pages/win/validation_texts_win.h"

#include <windows.h>

#include "res/resource.h"

namespace bw {

namespace {

void Load(int id, std::string& text) {
  char buffer[512] = {};
  const int length = LoadStringA(GetModuleHandleA(nullptr), id, buffer, sizeof buffer);
  // LoadStringA returns 0 for a missing resource, so text keeps the value it already had; a longer
  // resource text is cut to 511 characters by the buffer.
  if (length > 0) text.assign(buffer, static_cast<std::size_t>(length));
}

}  // namespace

ValidationTexts LoadValidationTexts() {
  ValidationTexts texts;
  Load(IDS_VALIDATE_PARSE_UNSIGNED, texts.parseUnsigned);
  Load(IDS_VALIDATE_RANGE_UNSIGNED, texts.rangeUnsigned);
  Load(IDS_VALIDATE_MAX_CHARS, texts.maxChars);
  Load(IDS_VALIDATE_PARSE_INTEGER, texts.parseInteger);
  return texts;
}

}  // namespace bw
