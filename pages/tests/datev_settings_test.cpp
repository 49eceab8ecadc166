/*
 * Tests the KNE settings page's logic. Each number field's reading and range is checked,
 * parameterized by control index and text. Further tests cover the length limits of the untrimmed
 * name and mark texts, and the exchange stopping at the first wrong field while keeping the fields
 * before it. They also cover injected message texts, the texts shown for given settings, and the
 * shared profile section read and written in one fixed key order.
 */
#include "pages/datev_settings.h"

#include <gtest/gtest.h>

#include "recording_profile.h"

namespace {

using bw::DatevSettings;
using bw::DatevSettingsFromTexts;
using bw::MessageIcon;
using bw::PageFailure;

// The parse message, shown with no icon for any text that is not a plain unsigned number.
const char* const kParse = "Geben Sie bitte eine positive ganze Zahl ein.";

// Valid texts in control order: advisor number, advisor name, client number, mark, carrier number,
// accounting number.
std::array<std::string, 6> ValidTexts() { return {"4711", "Berater", "123", "XY", "7", "42"}; }

struct NumberCase {
  const char* name;
  std::size_t field;  // index in control order
  std::string text;
  // Either the value taken or the failure shown.
  uint32_t value;
  const char* message;
  MessageIcon icon;
};

class NumberFieldTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(NumberFieldTest, ReadsOrRefuses) {
  const NumberCase& c = GetParam();
  auto texts = ValidTexts();
  texts[c.field] = c.text;
  DatevSettings settings;
  auto failure = DatevSettingsFromTexts(texts, settings);
  // Maps a control index to the number member it fills. The two text fields have null here, so
  // number cases may name only controls 0, 2, 4 and 5.
  const uint32_t DatevSettings::*members[6] = {&DatevSettings::beraternummer, nullptr,
                                               &DatevSettings::mandantennummer, nullptr,
                                               &DatevSettings::datentraegernummer, &DatevSettings::abrechnungsnummer};
  // A null message means the text is accepted and the member must hold value. Otherwise the
  // failure must carry the case's message and icon and name this control.
  if (c.message == nullptr) {
    ASSERT_FALSE(failure) << failure->message;
    EXPECT_EQ(settings.*members[c.field], c.value);
  } else {
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->message, c.message);
    EXPECT_EQ(failure->icon, c.icon);
    EXPECT_EQ(failure->field, static_cast<int>(c.field));
  }
}

// "42" plus 29 blanks puts the x at index 31, the 32nd character, just past the 31-character read
// limit. With one blank fewer it falls inside the limit and is refused.
const std::string k29Blanks(29, ' ');

// Bounds are advisor 1..9999999, client 1..99999, carrier 1..999 and accounting 1..9999. A number
// too large for its field, even one beyond 32 bits, gets the range message with a warning. A sign,
// inner blanks, letters or nothing at all get the parse message without an icon. Surrounding
// blanks or tabs, "+42" and leading zeros are read, while "+0" is refused.
INSTANTIATE_TEST_SUITE_P(
    Fields, NumberFieldTest,
    ::testing::Values(
        NumberCase{"AdvisorZero", 0, "0", 0, "Geben Sie bitte eine ganze Zahl zwischen 1 und 9999999 ein.",
                   MessageIcon::Warning},
        NumberCase{"AdvisorTooLarge", 0, "10000000", 0,
                   "Geben Sie bitte eine ganze Zahl zwischen 1 und 9999999 ein.", MessageIcon::Warning},
        NumberCase{"AdvisorLargest", 0, "9999999", 9999999, nullptr, MessageIcon::None},
        NumberCase{"AdvisorHuge", 0, "99999999999999999999", 0,
                   "Geben Sie bitte eine ganze Zahl zwischen 1 und 9999999 ein.", MessageIcon::Warning},
        NumberCase{"Negative", 2, "-5", 0, kParse, MessageIcon::None},
        NumberCase{"NegativeAfterBlanks", 4, "  -5", 0, kParse, MessageIcon::None},
        NumberCase{"Empty", 5, "", 0, kParse, MessageIcon::None},
        NumberCase{"OnlyBlanks", 0, "   ", 0, kParse, MessageIcon::None},
        NumberCase{"DigitsThenLetter", 2, "12a", 0, kParse, MessageIcon::None},
        NumberCase{"TwoNumbers", 2, "4 2", 0, kParse, MessageIcon::None},
        NumberCase{"Letters", 0, "abc", 0, kParse, MessageIcon::None},
        NumberCase{"PlusAlone", 0, "+", 0, kParse, MessageIcon::None},
        NumberCase{"PlusZeroIsNotRead", 0, "+0", 0, kParse, MessageIcon::None},
        NumberCase{"BlankAfterPlus", 0, "+ 5", 0, kParse, MessageIcon::None},
        NumberCase{"BlanksAround", 2, "  42  ", 42, nullptr, MessageIcon::None},
        NumberCase{"TabsAround", 2, "\t42\t", 42, nullptr, MessageIcon::None},
        NumberCase{"Plus", 2, "+42", 42, nullptr, MessageIcon::None},
        NumberCase{"LeadingZeros", 2, "00042", 42, nullptr, MessageIcon::None},
        NumberCase{"ClientTooLarge", 2, "100000", 0, "Geben Sie bitte eine ganze Zahl zwischen 1 und 99999 ein.",
                   MessageIcon::Warning},
        NumberCase{"CarrierTooLarge", 4, "1000", 0, "Geben Sie bitte eine ganze Zahl zwischen 1 und 999 ein.",
                   MessageIcon::Warning},
        NumberCase{"CarrierLargest", 4, "999", 999, nullptr, MessageIcon::None},
        NumberCase{"CarrierZero", 4, "0", 0, "Geben Sie bitte eine ganze Zahl zwischen 1 und 999 ein.",
                   MessageIcon::Warning},
        NumberCase{"AccountingFiveDigits", 5, "10000", 0,
                   "Geben Sie bitte eine ganze Zahl zwischen 1 und 9999 ein.", MessageIcon::Warning},
        NumberCase{"AccountingLargest", 5, "9999", 9999, nullptr, MessageIcon::None},
        // Only the first 31 characters of an edit are read.
        NumberCase{"JunkPastTheReadLimit", 0, "42" + k29Blanks + "x", 42, nullptr, MessageIcon::None},
        NumberCase{"JunkWithinTheReadLimit", 0, "42" + k29Blanks.substr(1) + "x", 0, kParse, MessageIcon::None}),
    [](const ::testing::TestParamInfo<NumberCase>& info) { return std::string(info.param.name); });

// Texts are taken exactly as typed, blanks included, and only their length is checked: the name
// allows up to 9 characters, the mark up to 2. Too long a text is a warning on its own field.
TEST(DatevSettingsFromTexts, TextFieldsAreTakenUntrimmedUpToTheirLimit) {
  struct Case {
    std::string name, mark;
    const char* message;
    int field;
  };
  const Case cases[] = {
      {"123456789", "AB", nullptr, 0},
      {"", "", nullptr, 0},
      {" Müller  ", "X", nullptr, 0},
      {"1234567890", "AB", "Geben Sie bitte nicht mehr als 9 Zeichen ein.", bw::kBeraternameField},
      {"Berater", "XYZ", "Geben Sie bitte nicht mehr als 2 Zeichen ein.", bw::kDfvKennzeichenField},
      {"Berater", "X ", nullptr, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("name '" + c.name + "', mark '" + c.mark + "'");
    auto texts = ValidTexts();
    texts[1] = c.name;
    texts[3] = c.mark;
    DatevSettings settings;
    auto failure = DatevSettingsFromTexts(texts, settings);
    if (!c.message) {
      ASSERT_FALSE(failure);
      EXPECT_EQ(settings.beratername, c.name);
      EXPECT_EQ(settings.dfvKennzeichen, c.mark);
    } else {
      ASSERT_TRUE(failure);
      EXPECT_EQ(failure->message, c.message);
      EXPECT_EQ(failure->icon, MessageIcon::Warning);
      EXPECT_EQ(failure->field, c.field);
    }
  }
}

// The exchange takes fields one by one. Advisor number and name are taken before the client text
// "x" fails. The mark "ABC" and carrier "0", which would also fail, are never reached, so the mark
// stays XY and the carrier keeps the 5 set here.
TEST(DatevSettingsFromTexts, TheFirstWrongFieldStopsTheExchange) {
  DatevSettings settings;
  settings.datentraegernummer = 5;
  auto failure = DatevSettingsFromTexts({"4711", "Schmidt", "x", "ABC", "0", "42"}, settings);
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->field, bw::kMandantennummerField);
  EXPECT_EQ(failure->message, kParse);
  // The fields before it were taken, the ones after it not.
  EXPECT_EQ(settings.beraternummer, 4711u);
  EXPECT_EQ(settings.beratername, "Schmidt");
  EXPECT_EQ(settings.mandantennummer, 1u);
  EXPECT_EQ(settings.dfvKennzeichen, "XY");
  EXPECT_EQ(settings.datentraegernummer, 5u);
}

// The range message's %1 and %2 are replaced by the field's bounds, here 1 and 9999999 for an
// advisor number of 0.
TEST(DatevSettingsFromTexts, UsesTheMessagesItIsGiven) {
  bw::ValidationTexts texts;
  texts.rangeUnsigned = "between %1 and %2";
  DatevSettings settings;
  auto failure = DatevSettingsFromTexts({"0", "", "1", "", "1", "1"}, settings, texts);
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->message, "between 1 and 9999999");
}

// Numbers show as unsigned decimals up to 4294967295. A carrier number beyond the page's 999, or a
// name beyond 9 characters, is shown as held, neither cut nor refused.
TEST(DatevSettingsToTexts, ShowsNumbersAsUnsignedDecimalAndTextsInFull) {
  DatevSettings settings;
  EXPECT_EQ(bw::DatevSettingsToTexts(settings), (std::array<std::string, 6>{"1", "Berater", "1", "XY", "1", "1"}));
  settings.beraternummer = 4294967295u;
  settings.beratername = "Zwölf Zeichen";  // longer than the page allows: shown in full
  settings.datentraegernummer = 1500;
  EXPECT_EQ(bw::DatevSettingsToTexts(settings),
            (std::array<std::string, 6>{"4294967295", "Zwölf Zeichen", "1", "XY", "1500", "1"}));
}

// Keys are read and written in one fixed order, the same for load and store, which the log checks
// entry by entry.
TEST(DatevSettingsProfile, ReadsAndWritesSectionDatevInTableOrder) {
  bw::testing::RecordingProfile profile;
  profile.Set("DATEV", "BERATERNUMMER", "4711");
  profile.Set("DATEV", "NAMENSKÜRZEL", "AB");
  // A stored "-1" is accepted and wraps to the largest unsigned value instead of being refused.
  profile.Set("DATEV", "DATENTRÄGERNUMMER", "-1");
  DatevSettings settings;
  bw::LoadDatevSettings(profile, settings);
  EXPECT_EQ(profile.log, (std::vector<std::string>{"get DATEV/ABRECHNUNGSNUMMER", "get DATEV/BERATERNAME",
                                                   "get DATEV/BERATERNUMMER", "get DATEV/DATENTRÄGERNUMMER",
                                                   "get DATEV/MANDANTENNUMMER", "get DATEV/NAMENSKÜRZEL"}));
  EXPECT_EQ(settings.beraternummer, 4711u);
  EXPECT_EQ(settings.dfvKennzeichen, "AB");
  EXPECT_EQ(settings.datentraegernummer, 4294967295u);  // the profile's integers are unsigned here
  EXPECT_EQ(settings.beratername, "Berater");           // missing keys keep the value held
  EXPECT_EQ(settings.abrechnungsnummer, 1u);

  profile.log.clear();
  settings.datentraegernummer = 3;
  // Store writes every key, including those missing when loaded, such as BERATERNAME with its
  // default.
  bw::StoreDatevSettings(profile, settings);
  EXPECT_EQ(profile.log,
            (std::vector<std::string>{"set DATEV/ABRECHNUNGSNUMMER=1", "set DATEV/BERATERNAME=Berater",
                                      "set DATEV/BERATERNUMMER=4711", "set DATEV/DATENTRÄGERNUMMER=3",
                                      "set DATEV/MANDANTENNUMMER=1", "set DATEV/NAMENSKÜRZEL=AB"}));
}

}  // namespace
