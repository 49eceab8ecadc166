/*
 * Checks that LoadValidationTexts takes all four texts from the string resources, and that the
 * range and length texts still carry the placeholders that Substitute fills in order.
 */
#include "pages/win/validation_texts_win.h"

#include <gtest/gtest.h>

#include "util/text.h"

namespace {

TEST(ValidationTexts, ComeFromTheResourcesWithTheirNumbers) {
  const bw::ValidationTexts texts = bw::LoadValidationTexts();
  EXPECT_EQ(bw::Substitute(texts.rangeUnsigned, {"1", "9999999"}),
            "Geben Sie bitte eine ganze Zahl zwischen 1 und 9999999 ein.");
  EXPECT_EQ(bw::Substitute(texts.maxChars, {"9"}), "Geben Sie bitte nicht mehr als 9 Zeichen ein.");
  EXPECT_EQ(texts.parseUnsigned, "Geben Sie bitte eine positive ganze Zahl ein.");
  EXPECT_EQ(texts.parseInteger, "Geben Sie bitte eine ganze Zahl ein.");
}

}  // namespace
