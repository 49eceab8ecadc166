/*
 * Checks the edit-control number helpers against a hidden edit window of the test's own. The
 * decimal symbol must follow the regional setting, and numbers are written with it and in full.
 * Text read back is rounded to the given decimals, where a comma or a dot alone both act as the
 * decimal point.
 */
#include "pages/win/number_text_win.h"

#include <gtest/gtest.h>

#include <string>

#include "pages/number_text.h"

namespace {

// A hidden edit control of its own: the functions only set and read window text.
class EditWindow : public ::testing::Test {
protected:
  void SetUp() override {
    // WS_POPUP without WS_VISIBLE keeps the edit hidden with no owner, and ES_AUTOHSCROLL lets it
    // hold text wider than its 200 pixels.
    edit_ = CreateWindowExA(0, "EDIT", "", WS_POPUP | ES_AUTOHSCROLL, 0, 0, 200, 24, nullptr, nullptr,
                            GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(edit_, nullptr);
  }
  void TearDown() override {
    if (edit_ != nullptr) DestroyWindow(edit_);
  }

  std::string Text() const {
    char buffer[512] = {};
    GetWindowTextA(edit_, buffer, sizeof buffer);
    return buffer;
  }

  HWND edit_ = nullptr;
};

TEST(DecimalSymbol, FirstCharacterOfTheRegionalSetting) {
  char value[8] = {};
  GetProfileStringA("intl", "sDecimal", ",", value, sizeof value);
  // Repeats the read that DecimalSymbol makes, with the same fallback to ',' for an empty value;
  // the second call must return the kept symbol.
  EXPECT_EQ(DecimalSymbol(), value[0] != '\0' ? value[0] : ',');
  EXPECT_EQ(DecimalSymbol(), DecimalSymbol());
}

TEST_F(EditWindow, SetWindowNumberUsesTheDecimalSymbol) {
  SetWindowNumber(edit_, 2006.0, 0);
  EXPECT_EQ(Text(), "2006");
  SetWindowNumber(edit_, 1234.5, 2);
  EXPECT_EQ(Text(), std::string("1234") + DecimalSymbol() + "50");
  SetWindowNumber(edit_, -2.5, 0);
  // -2.5 with no decimals shows as "-3", so halves round away from zero.
  EXPECT_EQ(Text(), "-3");
}

TEST_F(EditWindow, SetWindowNumberWritesLongTextsWhole) {
  // 1e300 with no decimals is 301 characters of digits, and reading them back must give 1e300
  // exactly.
  SetWindowNumber(edit_, 1e300, 0);
  EXPECT_EQ(GetWindowTextLengthA(edit_), 301);
  EXPECT_EQ(GetWindowNumber(edit_, 0), 1e300);
}

TEST_F(EditWindow, GetWindowNumberReadsAndRounds) {
  const struct {
    const char* text;
    int decimals;
    double value;
  } cases[] = {
      {"2006", 0, 2006.0},  {"   2006", 0, 2006.0}, {"2006abc", 0, 2006.0}, {"2006,7", 0, 2007.0},
      {"2006.7", 0, 2007.0}, {"2,5", 0, 3.0},        {"", 0, 0.0},           {"abc", 0, 0.0},
      {"12,345", 2, 12.35}, {"1,234.5", 2, 1.23},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    SetWindowTextA(edit_, c.text);
    EXPECT_EQ(GetWindowNumber(edit_, c.decimals), c.value);
  }
}

TEST_F(EditWindow, GetWindowNumberReadsPastOneHundredTwentySevenCharacters) {
  // 200 digits go past 127 characters, so the number read must match ParseNumberText on the full
  // text.
  const std::string digits(200, '1');
  SetWindowTextA(edit_, digits.c_str());
  EXPECT_EQ(GetWindowNumber(edit_, 0), ParseNumberText(digits, 0));
  EXPECT_GT(GetWindowNumber(edit_, 0), 1e199);
}

TEST_F(EditWindow, ShownNumberReadsBack) {
  for (const double value : {0.0, 2006.0, 1999.5, -12.345, 1234.5}) {
    SCOPED_TRACE(value);
    SetWindowNumber(edit_, value, 2);
    // The expected value comes from formatting with the third argument false and parsing that
    // text. The window's text, written with the regional symbol, must read back to the same
    // number, for example -12.345 at two decimals.
    EXPECT_EQ(GetWindowNumber(edit_, 2), ParseNumberText(FormatNumberText(value, 2, false), 2));
  }
}

}  // namespace
