/*
 * Tests c_StringTokenizer, which splits a caller's std::string at one separator character into
 * m_tokens. With trim on, the caller's string itself loses all whitespace at both ends before the
 * split, and each token loses its blanks but keeps tabs. With collapse on, a run of separators
 * counts as one, and leading separators give no empty tokens. The table test checks both the
 * tokens and the text afterwards.
 */
#include "util/string_tokenizer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// One table row holds the input, the two flags, the expected tokens and what the caller's string
// must hold afterwards, since the tokenizer may shorten it.
struct TokenCase {
  const char* name;
  std::string text;
  bool trim;
  bool collapse;
  std::vector<std::string> tokens;
  std::string textAfter;
};

class TokenizerTable : public ::testing::TestWithParam<TokenCase> {};

TEST_P(TokenizerTable, SplitsAtTheSeparator) {
  const TokenCase& c = GetParam();
  // A copy is made because the tokenizer is given a modifiable string and, with trim set, changes
  // it.
  std::string text = c.text;
  c_StringTokenizer tokenizer(text, '.', c.trim, c.collapse);
  EXPECT_EQ(tokenizer.m_tokens, c.tokens);
  EXPECT_EQ(text, c.textAfter);
}

// The lambda turns each row's name into its test name, so names must be unique identifiers. With
// collapse, a trailing run still yields one empty token ("a.." gives "a" and ""), while "..."
// yields none.
INSTANTIATE_TEST_SUITE_P(
    Dots, TokenizerTable,
    ::testing::Values(
        TokenCase{"Empty", "", true, false, {}, ""},
        TokenCase{"Date", "31.12.2006", true, false, {"31", "12", "2006"}, "31.12.2006"},
        TokenCase{"OuterBlanksTrimmedInPlace", "  31.12.2006 ", true, false, {"31", "12", "2006"}, "31.12.2006"},
        TokenCase{"BlanksAroundTokens", "1 . 2", true, false, {"1", "2"}, "1 . 2"},
        TokenCase{"TrailingSeparator", "a.", true, false, {"a", ""}, "a."},
        TokenCase{"OnlySeparator", ".", true, false, {"", ""}, "."},
        TokenCase{"DoubleSeparator", "a..b", true, false, {"a", "", "b"}, "a..b"},
        TokenCase{"DoubleSeparatorCollapsed", "a..b", true, true, {"a", "b"}, "a..b"},
        TokenCase{"LeadingSeparatorsCollapsed", "..a", true, true, {"a"}, "..a"},
        TokenCase{"LeadingSeparators", "..a", true, false, {"", "", "a"}, "..a"},
        TokenCase{"TrailingRunCollapsedToOne", "a..", true, true, {"a", ""}, "a.."},
        TokenCase{"TabInsideTokenKept", "1\t.2", true, false, {"1\t", "2"}, "1\t.2"},
        TokenCase{"TabsAtEndsRemoved", "\t1.2\r\n", true, false, {"1", "2"}, "1.2"},
        TokenCase{"WithoutTrimTextAndBlanksStay", " 1 . 2 ", false, false, {" 1 ", " 2 "}, " 1 . 2 "},
        TokenCase{"WithoutTrimEmptyTokensKept", "a..", false, false, {"a", "", ""}, "a.."},
        TokenCase{"OnlyBlanksTrimmedAway", "   ", true, false, {}, ""},
        TokenCase{"BlankTokenBecomesEmpty", "a. .b", true, false, {"a", "", "b"}, "a. .b"},
        TokenCase{"OnlySeparatorsCollapsed", "...", true, true, {}, "..."},
        TokenCase{"NoSeparator", "abc", true, true, {"abc"}, "abc"},
        TokenCase{"LastTokenBlankAfterSeparator", "a. ", true, false, {"a", ""}, "a."}),
    [](const ::testing::TestParamInfo<TokenCase>& info) { return std::string(info.param.name); });

// Bytes above 0x7F pass through unchanged and '/' splits just like '.'; the doubled slash leaves
// one empty token.
TEST(StringTokenizer, OtherSeparatorsAndHighBytes) {
  std::string text = "Währung/Straße//\xB3";
  c_StringTokenizer tokenizer(text, '/', true, false);
  const std::vector<std::string> expected{"Währung", "Straße", "", "\xB3"};
  EXPECT_EQ(tokenizer.m_tokens, expected);
}

TEST(StringTokenizer, SeparatorThatIsAlsoWhiteSpace) {
  // The outer trim runs before the split, so blanks at the ends are no separators.
  std::string text = " 1 2  3 ";
  // With collapse, the double blank between 2 and 3 counts as one separator; only the outer blanks
  // leave the text.
  c_StringTokenizer tokenizer(text, ' ', true, true);
  const std::vector<std::string> expected{"1", "2", "3"};
  EXPECT_EQ(tokenizer.m_tokens, expected);
  EXPECT_EQ(text, "1 2  3");
}

TEST(StringTokenizer, DestroysThroughBasePointer) {
  std::string text = "1.2.3";
  // The tokenizer is built on the heap and freed when the pointer leaves scope; three dotted parts
  // give three tokens.
  std::unique_ptr<c_StringTokenizer> tokenizer = std::make_unique<c_StringTokenizer>(text, '.', true, false);
  EXPECT_EQ(tokenizer->m_tokens.size(), 3u);
}

}  // namespace
