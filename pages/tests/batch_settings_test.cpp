/*
 * Tests the batch-header page's logic. It reads six texts into BatchSettings and refuses the first
 * wrong field in page order with its message, icon and field, taking nothing. It loads and stores
 * the profile section it shares with the KNE page. A batch sheet shows and takes this page rather
 * than the KNE one.
 */
#include "pages/batch_settings.h"

#include <gtest/gtest.h>

#include <vector>

#include "pages/export_sheet.h"
#include "recording_profile.h"

namespace {

using bw::BatchSettings;
using bw::BatchSettingsFromTexts;
using bw::MessageIcon;

using Texts = std::array<std::string, bw::kBatchSettingsFieldCount>;

// One valid text per field in page order; each case below replaces one of them, so a refusal can
// only come from that field.
Texts ValidTexts() { return {"1001", "42", "01.07.", "6", "mu", "1"}; }

TEST(BatchSettingsFromTexts, TakesEveryFieldWhenAllAreValid) {
  BatchSettings settings;
  ASSERT_FALSE(BatchSettingsFromTexts(ValidTexts(), settings));
  EXPECT_EQ(settings.beraternummer, 1001u);
  EXPECT_EQ(settings.mandantennummer, 42u);
  EXPECT_EQ(settings.wjBeginn, (bw::BusinessYearStart{1, 7}));
  EXPECT_EQ(settings.sachkontenlaenge, 6u);
  EXPECT_EQ(settings.diktatkuerzel, "mu");
  EXPECT_TRUE(settings.festschreibung);
}

struct FieldCase {
  const char* name;
  int field;
  std::string text;
  const char* message;  // nullptr: accepted
};

// The year start must be a day of every year written as day and month with dots: no year, nothing
// empty, no 29 February, no 31 April, no month 13. Surrounding blanks and one-digit parts are
// accepted.
TEST(BatchSettingsFromTexts, RefusesTheFirstWrongFieldWithItsMessageAndTakesNothing) {
  const char* const kWj =
      "Geben Sie bitte den Beginn des Wirtschaftsjahres als Tag und Monat ein, zum Beispiel 01.01. oder 01.07.";
  const std::vector<FieldCase> cases = {
      {"advisor_1000", bw::kBatchBeraternummerField, "1000", "Geben Sie bitte eine ganze Zahl zwischen 1001 und 9999999 ein."},
      {"advisor_largest", bw::kBatchBeraternummerField, "9999999", nullptr},
      {"advisor_text", bw::kBatchBeraternummerField, "12a", "Geben Sie bitte eine positive ganze Zahl ein."},
      {"client_0", bw::kBatchMandantennummerField, "0", "Geben Sie bitte eine ganze Zahl zwischen 1 und 99999 ein."},
      {"year_start_without_dots", bw::kBatchWjBeginnField, "0107", kWj},
      {"year_start_short", bw::kBatchWjBeginnField, " 1.7 ", nullptr},
      {"year_start_29_february", bw::kBatchWjBeginnField, "29.02.", kWj},
      {"year_start_31_april", bw::kBatchWjBeginnField, "31.04.", kWj},
      {"year_start_with_year", bw::kBatchWjBeginnField, "01.07.2024", kWj},
      {"year_start_month_13", bw::kBatchWjBeginnField, "1.13.", kWj},
      {"year_start_empty", bw::kBatchWjBeginnField, "", kWj},
      {"length_3", bw::kBatchSachkontenlaengeField, "3", "Geben Sie bitte eine ganze Zahl zwischen 4 und 8 ein."},
      {"length_8", bw::kBatchSachkontenlaengeField, "8", nullptr},
      {"mark_empty", bw::kBatchDiktatkuerzelField, "", nullptr},
      {"mark_three_letters", bw::kBatchDiktatkuerzelField, "ABC", "Geben Sie bitte nicht mehr als 2 Zeichen ein."},
      {"mark_digit", bw::kBatchDiktatkuerzelField, "M1",
       "Geben Sie bitte als Diktatk\xFCrzel h\xF6" "chstens zwei Buchstaben (A bis Z) ein."},
      {"mark_umlaut", bw::kBatchDiktatkuerzelField, "\xC4" "B",
       "Geben Sie bitte als Diktatk\xFCrzel h\xF6" "chstens zwei Buchstaben (A bis Z) ein."},
  };
  for (const FieldCase& c : cases) {
    SCOPED_TRACE(c.name);
    Texts texts = ValidTexts();
    // c.field indexes the texts array directly, so the field enumerators must equal the page's
    // control order.
    texts[static_cast<std::size_t>(c.field)] = c.text;
    BatchSettings settings;
    const auto failure = BatchSettingsFromTexts(texts, settings);
    if (!c.message) {
      EXPECT_FALSE(failure) << failure->message;
      continue;
    }
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->message, c.message);
    // The framework shows its parse message without an icon, as on the DATEV page.
    const bool parse = std::string(c.message) == bw::ValidationTexts{}.parseUnsigned;
    EXPECT_EQ(failure->icon, parse ? MessageIcon::None : MessageIcon::Warning);
    EXPECT_EQ(failure->field, c.field);
    // The default advisor number is 1, and a valid "1001" sits in the texts. Finding 1 after any
    // refusal shows that no field was taken, not even the valid ones before the wrong one.
    EXPECT_EQ(settings.beraternummer, 1u) << "nothing taken";
  }
  // Several wrong fields: the first in the page's order is named.
  Texts texts = ValidTexts();
  // Sachkontenlaenge 9 lies outside 4..8 and the client text "x" is no number. The client field is
  // named because it comes earlier in page order, although its text was set later here.
  texts[bw::kBatchSachkontenlaengeField] = "9";
  texts[bw::kBatchMandantennummerField] = "x";
  BatchSettings settings;
  EXPECT_EQ(BatchSettingsFromTexts(texts, settings)->field, bw::kBatchMandantennummerField);
}

// Load reads advisor, mark, year start and length from the shared keys. MANDANTENNUMMER is absent,
// so the client keeps 1, and festschreibung stays false.
TEST(BatchSettingsProfile, SharesAdvisorClientAndMarkWithTheDatevValuesAndStoresItsOwn) {
  bw::testing::RecordingProfile profile;
  profile.Set("DATEV", "BERATERNUMMER", "4711");
  profile.Set("DATEV", "NAMENSK\xDCRZEL", "AB");
  profile.Set("DATEV", "WJ_BEGINN", "1.4.");
  profile.Set("DATEV", "SACHKONTENL\xC4NGE", "5");
  BatchSettings settings;
  bw::LoadBatchSettings(profile, settings);
  EXPECT_EQ(settings.beraternummer, 4711u);
  EXPECT_EQ(settings.mandantennummer, 1u);
  EXPECT_EQ(settings.diktatkuerzel, "AB");
  EXPECT_EQ(settings.wjBeginn, (bw::BusinessYearStart{1, 4}));
  EXPECT_EQ(settings.sachkontenlaenge, 5u);
  EXPECT_FALSE(settings.festschreibung);

  profile.log.clear();
  settings.festschreibung = true;
  // Store writes all six keys in this fixed order. The year start is written with two-digit day
  // and month ("01.04.") whatever form was read ("1.4.").
  bw::StoreBatchSettings(profile, settings);
  EXPECT_EQ(profile.Writes(),
            (std::vector<std::string>{"set DATEV/BERATERNUMMER=4711", "set DATEV/MANDANTENNUMMER=1",
                                      "set DATEV/NAMENSK\xDCRZEL=AB", "set DATEV/WJ_BEGINN=01.04.",
                                      "set DATEV/SACHKONTENL\xC4NGE=5", "set DATEV/FESTSCHREIBUNG=1"}));

  // A start the settings file holds that is no day of every year keeps the one held.
  profile.Set("DATEV", "WJ_BEGINN", "29.02.");
  // A stored "29.02." is refused on load just as on the page, so the start read before, 1 April,
  // stays.
  bw::LoadBatchSettings(profile, settings);
  EXPECT_EQ(settings.wjBeginn, (bw::BusinessYearStart{1, 4}));
}

// A batch sheet shows the batch defaults and writes only into batch. The KNE member keeps advisor
// 1, and the period is untouched because only the first page ran.
TEST(BatchSettingsSheet, TheBatchSheetShowsAndTakesTheBatchPage) {
  bw::testing::RecordingProfile profile;
  bw::EvaluationPeriod period;
  bw::ExportSheet sheet(profile, period, '.', 2024, bw::ExportFormat::Batch);
  EXPECT_EQ(sheet.caption, "Einstellungen zum Export im DATEV-Format");
  EXPECT_EQ(sheet.SettingsSetActive(), (Texts{"1", "1", "01.01.", "4", "XY", "0"}));
  ASSERT_FALSE(sheet.SettingsKillActive(ValidTexts()));
  EXPECT_EQ(sheet.batch.beraternummer, 1001u);
  EXPECT_EQ(sheet.settings.beraternummer, 1u) << "the KNE page's values stay";
  EXPECT_FALSE(period.chosenOnPage);
}

}  // namespace
