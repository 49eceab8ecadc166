#pragma once
// The four validation texts of the export sheet's pages as the program's string resources hold
// them.
#include "pages/validation_texts.h"

namespace bw {

// Each text from its string resource; the built-in text where the resource is missing.
ValidationTexts LoadValidationTexts();

}  // namespace bw
