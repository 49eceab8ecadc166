// The settings file through the system's profile functions, and the resource readers.
#include <gtest/gtest.h>

#include <string>

#include "framework/combo_items.h"
#include "framework/template_caption.h"
#include "framework/win_profile.h"

namespace {

// A bare name, so the file is placed in the Windows folder, as stated for WinProfile.
constexpr char kFile[] = "BWFRAMEWORKTEST.INI";

class WinProfileTest : public ::testing::Test {
protected:
  // A null key deletes the whole PROBE section, so each test starts and ends without it.
  void SetUp() override { WritePrivateProfileStringA("PROBE", nullptr, nullptr, kFile); }
  void TearDown() override { WritePrivateProfileStringA("PROBE", nullptr, nullptr, kFile); }
  fw::WinProfile profile{kFile};
};

TEST_F(WinProfileTest, IntegersRoundTripAsDecimalText) {
  // Covers zero, both signs and the int32 extremes. The minimum is written as -2147483647 - 1
  // because 2147483648 is not an int32 literal.
  for (int32_t value : {0, 1, 7000, -1, -2147483647 - 1, 2147483647}) {
    SCOPED_TRACE(value);
    profile.WriteInt("PROBE", "ZAHL", value);
    EXPECT_EQ(profile.GetInt("PROBE", "ZAHL", 12345), value);
    char raw[32] = {};
    // Reads the raw text to check that the stored form is plain decimal.
    GetPrivateProfileStringA("PROBE", "ZAHL", "", raw, sizeof raw, kFile);
    EXPECT_EQ(std::string(raw), std::to_string(value));
  }
}

TEST_F(WinProfileTest, MissingKeysGiveTheDefault) {
  EXPECT_EQ(profile.GetInt("PROBE", "FEHLT", 42), 42);
  EXPECT_EQ(profile.GetString("PROBE", "FEHLT", "vorher"), "vorher");
}

TEST_F(WinProfileTest, StringsKeepTheirBytesAndLength) {
  const std::string values[] = {"Berater", "", "\\eval{Datum|>=|1.1.2006} and \\eval{Datum|<=|31.12.2006};",
                                "Datentr\xE4gernummer", std::string(300, 'x') + "Ende"};
  for (const std::string& value : values) {
    SCOPED_TRACE(value);
    profile.WriteString("PROBE", "TEXT", value);
    EXPECT_EQ(profile.GetString("PROBE", "TEXT", "vorher"), value);
  }
}

TEST(TemplateCaption, MalformedTemplatesGiveNoCaption) {
  const unsigned char tooShort[] = {1, 0, 0xFF, 0xFF, 0, 0};
  EXPECT_EQ(fw::CaptionOfDialogTemplate(tooShort, sizeof tooShort), "");
  EXPECT_EQ(fw::CaptionOfDialogTemplate(nullptr, 100), "");
  // A plain template: 18 bytes of header, no menu, no class, caption "Ab" without its end.
  unsigned char unterminated[26] = {};
  unterminated[22] = 'A';
  unterminated[24] = 'b';
  // The data ends before the terminating zero, so WideText runs out of data and the result is
  // empty.
  EXPECT_EQ(fw::CaptionOfDialogTemplate(unterminated, sizeof unterminated), "");
  // Two more zero bytes terminate the caption, which then converts to two bytes.
  unsigned char plain[28] = {};
  plain[22] = 'A';
  plain[24] = 0xFC;  // ü
  EXPECT_EQ(fw::CaptionOfDialogTemplate(plain, sizeof plain), "A\xFC");
}

TEST(ComboItems, ItemsAreReadUpToTheEndMarkOrBrokenData) {
  // Reading stops at the end mark; the bytes after it are not taken as an item.
  const char data[] = "\xEE\x03" "DATEV-Datei\0" "\xEF\x03" "M\xE4rz\0" "\0\0" "\x01\x00" "nach dem Ende";
  auto items = fw::ParseComboItems(data, sizeof data - 1);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0], std::make_pair(1006, std::string("DATEV-Datei")));
  EXPECT_EQ(items[1], std::make_pair(1007, std::string("M\xE4rz")));
  const char cut[] = "\xEE\x03" "ohne Ende";
  // An item without its terminator, and input of a single byte, both yield no items.
  EXPECT_TRUE(fw::ParseComboItems(cut, sizeof cut - 1).empty());
  EXPECT_TRUE(fw::ParseComboItems(data, 1).empty());
}

}  // namespace
