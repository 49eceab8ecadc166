/*
 * Tests the bw text helpers: Trim with the default set and the blank-and-tab set, Substitute's
 * single-pass placeholders, WriteOutUmlauts on Windows-1252 bytes, and case changes that touch
 * only ASCII letters.
 */
#include "util/text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Text, TrimTakesTheGivenCharactersFromBothEnds) {
  EXPECT_EQ(bw::Trim("  \t Wert \r\n"), "Wert");
  // With only blanks and tabs in the set, the trailing newline stops the trim, so the tab and
  // blank before it stay.
  EXPECT_EQ(bw::Trim(" \tWert\t \n", bw::kBlanksAndTabs), "Wert\t \n");
  EXPECT_EQ(bw::Trim("a b", bw::kBlanksAndTabs), "a b");
  EXPECT_EQ(bw::Trim(" \t ", bw::kBlanksAndTabs), "");
  EXPECT_EQ(bw::Trim(""), "");
}

TEST(Text, SubstituteReplacesEveryPlaceholderOnce) {
  EXPECT_EQ(bw::Substitute("Geben Sie bitte eine ganze Zahl zwischen %1 und %2 ein.", {"1", "9999999"}),
            "Geben Sie bitte eine ganze Zahl zwischen 1 und 9999999 ein.");
  // In "%%2" the first percent sign is kept and the second starts a placeholder; "%3" has no
  // argument, so it stays as it is.
  EXPECT_EQ(bw::Substitute("%1%%2%3", {"a", "b"}), "a%b%3");
  EXPECT_EQ(bw::Substitute("%1 und %1", {"x"}), "x und x");
  // A replacement is not searched again.
  EXPECT_EQ(bw::Substitute("%1 %2", {"%2", "b"}), "%2 b");
  EXPECT_EQ(bw::Substitute("100%", {"x"}), "100%");
  EXPECT_EQ(bw::Substitute("%1", {}), "%1");
}

TEST(Text, WriteOutUmlautsReplacesEachGermanLetterAndKeepsTheRest) {
  // The literals are split after hex escapes because "\xDCbel" would read b and e as further hex
  // digits.
  EXPECT_EQ(bw::WriteOutUmlauts("B\xFCro f\xFCr \xC4rger, \xD6l und \xDC" "bel: Stra\xDF" "e \xE4\xF6"),
            "Buero fuer Aerger, Oel und Uebel: Strasse aeoe");
  // Other accented letters and every other byte stay as they are.
  EXPECT_EQ(bw::WriteOutUmlauts("Caf\xE9 \x80 \x1C"), "Caf\xE9 \x80 \x1C");
  EXPECT_EQ(bw::WriteOutUmlauts(""), "");
}

TEST(Text, AsciiCaseChangesOnlyPlainLetters) {
  // The umlauts' bytes lie outside a-z and A-Z, so neither function changes them.
  EXPECT_EQ(bw::AsciiUpperCase("usd mü" "ller az@[`{"), "USD Mü" "LLER AZ@[`{");
  EXPECT_EQ(bw::AsciiLowerCase("X.CSV Ü" "BEL AZ@[`{"), "x.csv Ü" "bel az@[`{");
}

}  // namespace
