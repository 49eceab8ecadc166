/*
 * Tests the period page's logic against a recording profile. Set-active loads keys of section
 * DATESELECTION_xyz, suffixed with the selection id, into the period, the filter text and the
 * controls. Kill-active builds the \eval expression for each kind, stores eight keys in order and
 * turns a date range into local midnights. It refuses years and dates the database library cannot
 * read, storing nothing then. The export sheet must run both pages on the period and profile it
 * was given.
 */
#include "pages/evaluation_period.h"

#include <cstdlib>
#include <ctime>

#include <gtest/gtest.h>

#include "core/platform.h"
#include "pages/export_sheet.h"
#include "recording_profile.h"

namespace {

using bw::EvaluationPeriod;
using bw::PeriodControls;
using bw::PeriodPageState;
using bw::testing::RecordingProfile;

const char* const kSection = "DATESELECTION_xyz";

// Selection id 7000 makes every key read or written end in 7000.
PeriodPageState Page() {
  PeriodPageState page;
  page.selectionId = 7000;
  return page;
}

// The local calendar day a calendar time falls on, and whether it is exactly its midnight.
std::string LocalDay(int32_t calendarTime) {
  std::tm local{};
  EXPECT_TRUE(bw::platform::ToLocalTime(calendarTime, local));
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%d.%d.%d %02d:%02d:%02d", local.tm_mday, local.tm_mon + 1,
                local.tm_year + 1900, local.tm_hour, local.tm_min, local.tm_sec);
  return buffer;
}

#ifndef _WIN32
// Sets TZ for one scope, then restores the old value or removes TZ if none was set. tzset after
// each change makes the C library reread the zone for later local-time conversions. It uses POSIX
// calls, so it is built only where _WIN32 is undefined.
class ScopedTimeZone {
public:
  explicit ScopedTimeZone(const char* zone) {
    // The old value is copied into saved_ before setenv, since setenv may replace the string the
    // returned pointer refers to.
    if (const char* old = std::getenv("TZ")) saved_ = old;
    had_ = std::getenv("TZ") != nullptr;
    setenv("TZ", zone, 1);
    tzset();
  }
  ~ScopedTimeZone() {
    if (had_) {
      setenv("TZ", saved_.c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

private:
  std::string saved_;
  bool had_ = false;
};
#endif

// With no keys stored, the year kind is shown with the passed current year, the lists on item 0
// and empty dates. All eight keys are still read, in this order.
TEST(PeriodPageSetActive, EmptyProfileShowsTheYearKindAndTheCurrentYear) {
  RecordingProfile profile;
  EvaluationPeriod period;
  PeriodPageState page = Page();
  page.filterText = "left over";
  PeriodControls controls = bw::PeriodPageSetActive(page, period, profile, 2006);
  EXPECT_EQ(profile.log,
            (std::vector<std::string>{"get DATESELECTION_xyz/SEL7000", "get DATESELECTION_xyz/SUBSEL7000",
                                      "get DATESELECTION_xyz/YEAR7000", "get DATESELECTION_xyz/FROM7000",
                                      "get DATESELECTION_xyz/TO7000", "get DATESELECTION_xyz/DATEFROM7000",
                                      "get DATESELECTION_xyz/DATETO7000", "get DATESELECTION_xyz/FILTER7000"}));
  EXPECT_EQ(controls.radio, 2);
  EXPECT_EQ(controls.yearEdit, "2006");
  EXPECT_EQ(period.yearText, "");  // stays empty until the page is left
  EXPECT_EQ(controls.monthIndex, 0);
  EXPECT_EQ(controls.quarterIndex, 0);
  EXPECT_EQ(controls.fromEdit, "");
  EXPECT_EQ(controls.toEdit, "");
  EXPECT_EQ(page.filterText, "");  // the filter's default is the empty text, not the value held
}

// A current year of 0 makes the page take the year from the local clock, the same conversion used
// here for the expected value.
TEST(PeriodPageSetActive, WithoutAGivenYearTheClockDecides) {
  RecordingProfile profile;
  EvaluationPeriod period;
  PeriodPageState page = Page();
  std::tm local{};
  ASSERT_TRUE(bw::platform::ToLocalTime(std::time(nullptr), local));
  EXPECT_EQ(bw::PeriodPageSetActive(page, period, profile, 0).yearEdit, std::to_string(local.tm_year + 1900));
}

// SEL picks the radio: 0 to 3 as stored, and any other value (7, -1) shows Monat with both lists
// on item 0. SUBSEL selects the month item for kind 0 and the quarter item for kind 1, the other
// list staying on 0. An index past its list (12 months, 4 quarters) gives -1, no selection.
TEST(PeriodPageSetActive, StoredKindDecidesRadioAndListItems) {
  struct Case {
    const char* sel;
    const char* subsel;
    int radio, month, quarter;
  };
  const Case cases[] = {
      {"0", "2", 0, 2, 0},  {"1", "3", 1, 0, 3},  {"2", "2", 2, 0, 0},   {"3", "2", 3, 0, 0},
      {"7", "2", 0, 0, 0},  {"-1", "5", 0, 0, 0}, {"0", "12", 0, -1, 0}, {"1", "4", 1, 0, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("SEL ") + c.sel + ", SUBSEL " + c.subsel);
    RecordingProfile profile;
    profile.Set(kSection, "SEL7000", c.sel);
    profile.Set(kSection, "SUBSEL7000", c.subsel);
    profile.Set(kSection, "YEAR7000", "2005");
    profile.Set(kSection, "FROM7000", "1.2.2005");
    profile.Set(kSection, "TO7000", "3.4.2005");
    profile.Set(kSection, "FILTER7000", "\\eval{x}");
    EvaluationPeriod period;
    PeriodPageState page = Page();
    PeriodControls controls = bw::PeriodPageSetActive(page, period, profile, 2006);
    EXPECT_EQ(controls.radio, c.radio);
    EXPECT_EQ(controls.monthIndex, c.month);
    EXPECT_EQ(controls.quarterIndex, c.quarter);
    EXPECT_EQ(controls.yearEdit, "2005");
    EXPECT_EQ(controls.fromEdit, "1.2.2005");
    EXPECT_EQ(controls.toEdit, "3.4.2005");
    EXPECT_EQ(page.filterText, "\\eval{x}");
  }
}

// Only SEL is stored. Selection becomes 1 while subSelection 3, yearText 2004 and dateFrom 99 are
// kept, and the controls are drawn from those kept values.
TEST(PeriodPageSetActive, MissingKeysKeepTheValuesHeld) {
  RecordingProfile profile;
  profile.Set(kSection, "SEL7000", "1");
  EvaluationPeriod period;
  period.selection = 0;
  period.subSelection = 3;
  period.yearText = "2004";
  period.dateFrom = 99;
  PeriodPageState page = Page();
  PeriodControls controls = bw::PeriodPageSetActive(page, period, profile, 2006);
  EXPECT_EQ(period.selection, 1);
  EXPECT_EQ(period.subSelection, 3);
  EXPECT_EQ(period.yearText, "2004");
  EXPECT_EQ(period.dateFrom, 99);
  EXPECT_EQ(controls.quarterIndex, 3);
  EXPECT_EQ(controls.yearEdit, "2004");
}

// One accepted kill-active: the controls given, then the filter text, selection, subSelection and
// yearText expected afterwards.
struct KillCase {
  const char* name;
  PeriodControls controls;
  const char* filter;
  int32_t selection;
  int32_t subSelection;
  const char* yearText;
};

class PeriodKillActiveTest : public ::testing::TestWithParam<KillCase> {};

TEST_P(PeriodKillActiveTest, BuildsTheExpressionAndStoresEverything) {
  const KillCase& c = GetParam();
  RecordingProfile profile;
  EvaluationPeriod period;
  period.subSelection = 5;  // kinds without a list keep it
  // Non-zero starting dates, so the stored DATEFROM and DATETO are whatever the page left in
  // period, not defaults.
  period.dateFrom = 11;
  period.dateTo = 12;
  PeriodPageState page = Page();
  auto failure = bw::PeriodPageKillActive(page, period, profile, c.controls, '.');
  ASSERT_FALSE(failure) << failure->message;
  EXPECT_EQ(page.filterText, c.filter);
  EXPECT_EQ(period.selection, c.selection);
  EXPECT_EQ(period.subSelection, c.subSelection);
  EXPECT_EQ(period.yearText, c.yearText);
  const std::string sel = std::to_string(c.selection), sub = std::to_string(c.subSelection);
  // The expected date keys are taken from period itself, so only key order and the values copied
  // from the controls are fixed here.
  const std::string from = std::to_string(period.dateFrom), to = std::to_string(period.dateTo);
  // Kill-active writes all eight keys in the same order set-active reads them.
  EXPECT_EQ(profile.log, (std::vector<std::string>{
                             "set DATESELECTION_xyz/SEL7000=" + sel, "set DATESELECTION_xyz/SUBSEL7000=" + sub,
                             std::string("set DATESELECTION_xyz/YEAR7000=") + c.yearText,
                             "set DATESELECTION_xyz/FROM7000=" + period.fromText,
                             "set DATESELECTION_xyz/TO7000=" + period.toText,
                             "set DATESELECTION_xyz/DATEFROM7000=" + from, "set DATESELECTION_xyz/DATETO7000=" + to,
                             std::string("set DATESELECTION_xyz/FILTER7000=") + c.filter}));
}

// Builds page controls; month and quarter default to item 0 and the date edits to empty.
PeriodControls Controls(const char* year, int radio, int month = 0, int quarter = 0, const char* from = "",
                        const char* to = "") {
  PeriodControls c;
  c.yearEdit = year;
  c.radio = radio;
  c.monthIndex = month;
  c.quarterIndex = quarter;
  c.fromEdit = from;
  c.toEdit = to;
  return c;
}

// The last day is always 31, whatever the month: February gives 31.2.2006 and the second quarter
// 31.6.2006. The year is read with a comma as decimal point and rounded (2006,7 gives 2007). An
// empty or non-numeric year gives 0, and yearText keeps the edit as typed, blanks included. Date
// texts are trimmed but otherwise passed into the expression, so "1..2.2006" stays.
INSTANTIATE_TEST_SUITE_P(
    Kinds, PeriodKillActiveTest,
    ::testing::Values(
        KillCase{"Year", Controls("2006", 2), "\\eval{Datum|>=|1.1.2006} and \\eval{Datum|<=|31.12.2006};", 2, 5,
                 "2006"},
        KillCase{"MonthMarch", Controls("2006", 0, 2), "\\eval{Datum|>=|1.3.2006} and \\eval{Datum|<=|31.3.2006};",
                 0, 2, "2006"},
        KillCase{"MonthFebruaryEndsOnThe31st", Controls("2006", 0, 1),
                 "\\eval{Datum|>=|1.2.2006} and \\eval{Datum|<=|31.2.2006};", 0, 1, "2006"},
        KillCase{"SecondQuarter", Controls("2006", 1, 0, 1),
                 "\\eval{Datum|>=|1.4.2006} and \\eval{Datum|<=|31.6.2006};", 1, 1, "2006"},
        KillCase{"FourthQuarter", Controls("2006", 1, 0, 3),
                 "\\eval{Datum|>=|1.10.2006} and \\eval{Datum|<=|31.12.2006};", 1, 3, "2006"},
        KillCase{"YearWithCommaRounds", Controls("2006,7", 2),
                 "\\eval{Datum|>=|1.1.2007} and \\eval{Datum|<=|31.12.2007};", 2, 5, "2006,7"},
        KillCase{"YearEmpty", Controls("", 2), "\\eval{Datum|>=|1.1.0} and \\eval{Datum|<=|31.12.0};", 2, 5, ""},
        KillCase{"YearNotANumber", Controls("abc", 0, 0),
                 "\\eval{Datum|>=|1.1.0} and \\eval{Datum|<=|31.1.0};", 0, 0, "abc"},
        KillCase{"YearTextKeptAsTyped", Controls(" 2006 ", 2),
                 "\\eval{Datum|>=|1.1.2006} and \\eval{Datum|<=|31.12.2006};", 2, 5, " 2006 "},
        KillCase{"DateRange", Controls("2006", 3, 0, 0, "1.2.2006", "15.3.2006"),
                 "\\eval{Datum|>=|1.2.2006} and \\eval{Datum|<=|15.3.2006};", 3, 5, "2006"},
        KillCase{"DateRangeTrimmed", Controls("2006", 3, 0, 0, "  1.2.2006 \t", " 15.3.2006"),
                 "\\eval{Datum|>=|1.2.2006} and \\eval{Datum|<=|15.3.2006};", 3, 5, "2006"},
        KillCase{"DateRangeWithDoubledSeparator", Controls("2006", 3, 0, 0, "1..2.2006", "15.3.2006"),
                 "\\eval{Datum|>=|1..2.2006} and \\eval{Datum|<=|15.3.2006};", 3, 5, "2006"}),
    [](const ::testing::TestParamInfo<KillCase>& info) { return std::string(info.param.name); });

TEST(PeriodPageKillActive, DateRangeGivesLocalMidnights) {
#ifndef _WIN32
  // A zone with summer time, so a wrong daylight-saving guess shows as 23:00 or 01:00.
  ScopedTimeZone zone("Europe/Berlin");
#endif
  struct Case {
    const char* from;
    const char* to;
    const char* fromDay;  // local day of dateFrom; null: -1
    const char* toDay;
  };
  const Case cases[] = {
      {"1.2.2006", "15.3.2006", "1.2.2006 00:00:00", "15.3.2006 00:00:00"},
      {"1..2.2006", "1.7.2006", "1.2.2006 00:00:00", "1.7.2006 00:00:00"},  // summer time
      {"29.2.2004", "31.12.2004", "29.2.2004 00:00:00", "31.12.2004 00:00:00"},
      {"1.1.1960", "1.1.2039", nullptr, nullptr},
      {"31.12.1968", "1.1.2037", nullptr, "1.1.2037 00:00:00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.from) + " - " + c.to);
    RecordingProfile profile;
    EvaluationPeriod period;
    PeriodPageState page = Page();
    ASSERT_FALSE(bw::PeriodPageKillActive(page, period, profile, Controls("2006", 3, 0, 0, c.from, c.to), '.'));
    if (c.fromDay) {
      EXPECT_EQ(LocalDay(period.dateFrom), c.fromDay);
    } else {
      EXPECT_EQ(period.dateFrom, -1);
    }
    if (c.toDay) {
      EXPECT_EQ(LocalDay(period.dateTo), c.toDay);
    } else {
      EXPECT_EQ(period.dateTo, -1);
    }
  }
}

// A year the library cannot read in a date value (ten digits or more) would fail the query
// without a word; the page says so for every kind that takes its year.
TEST(PeriodPageKillActive, YearTheLibraryCannotReadKeepsThePage) {
  // Kinds 0 to 2 take the year. Ten or more digits, with either sign, are refused on the year
  // field, and the filter text and profile stay untouched. Nine digits are accepted and written
  // into the expression as they are.
  for (const int radio : {0, 1, 2}) {
    for (const char* year : {"1000000000", "99999999999999", "-1000000000"}) {
      SCOPED_TRACE(std::to_string(radio) + " " + year);
      RecordingProfile profile;
      EvaluationPeriod period;
      PeriodPageState page = Page();
      page.filterText = "before";
      auto failure = bw::PeriodPageKillActive(page, period, profile, Controls(year, radio), '.');
      ASSERT_TRUE(failure);
      EXPECT_EQ(failure->message, "Ungültiges Jahr!");
      EXPECT_EQ(failure->field, bw::kPeriodYearField);
      EXPECT_TRUE(profile.log.empty());
      EXPECT_EQ(page.filterText, "before");
    }
  }
  RecordingProfile profile;
  EvaluationPeriod period;
  PeriodPageState page = Page();
  EXPECT_FALSE(bw::PeriodPageKillActive(page, period, profile, Controls("999999999", 2), '.'));
  EXPECT_EQ(page.filterText, "\\eval{Datum|>=|1.1.999999999} and \\eval{Datum|<=|31.12.999999999};");
}

// Dates are split at the separator passed in, here '/'. A from date written with dots is then
// refused even though "1.2.2006" is valid with '.'.
TEST(PeriodPageKillActive, UsesTheRegionalDateSeparator) {
  RecordingProfile profile;
  EvaluationPeriod period;
  PeriodPageState page = Page();
  ASSERT_FALSE(bw::PeriodPageKillActive(page, period, profile, Controls("2006", 3, 0, 0, "1/2/2006", "3/4/2006"), '/'));
  EXPECT_EQ(page.filterText, "\\eval{Datum|>=|1/2/2006} and \\eval{Datum|<=|3/4/2006};");
  EXPECT_EQ(LocalDay(period.dateFrom), "1.2.2006 00:00:00");
  auto failure = bw::PeriodPageKillActive(page, period, profile, Controls("2006", 3, 0, 0, "1.2.2006", "3/4/2006"), '/');
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->message, "Ungültiges Jahr von...!");
}

// What the database library would not read as a calendar day is refused: the header would
// otherwise name a rolled-over day while the selection compares with the typed one, and a text
// the library cannot read at all would fail the query without a word.
TEST(PeriodPageKillActive, DatesThatAreNoCalendarDaysKeepThePageAndStoreNothing) {
  struct Case {
    const char* from;
    const char* to;
    const char* message;
    int field;
    const char* fromText;  // what the period holds afterwards
    const char* toText;
    bool dateFromSet;
  };
  // The from date is checked first, so its field is named even when the to date is wrong too.
  // Refused are missing years, days absent from the month, day 0, month 13, letters, signs,
  // leading or trailing separators, an 11-digit year and all zeros. fromText and toText hold each
  // edit trimmed once it was read, and untrimmed if it was not reached (" x ").
  const Case cases[] = {
      {"1.2", "15.3.2006", "Ungültiges Jahr von...!", bw::kPeriodFromField, "1.2", "15.3.2006", false},
      {"", "15.3.2006", "Ungültiges Jahr von...!", bw::kPeriodFromField, "", "15.3.2006", false},
      {" 1.2 ", " x ", "Ungültiges Jahr von...!", bw::kPeriodFromField, "1.2", " x ", false},
      {" 1.2.2006 ", "", "Ungültiges Jahr bis...!", bw::kPeriodToField, "1.2.2006", "", true},
      {"1.2.2006", " 15.3 ", "Ungültiges Jahr bis...!", bw::kPeriodToField, "1.2.2006", "15.3", true},
      {"1.2.2006", "...", "Ungültiges Jahr bis...!", bw::kPeriodToField, "1.2.2006", "...", true},
      {"31.4.2006", "1.5.2006", "Ungültiges Jahr von...!", bw::kPeriodFromField, "31.4.2006", "1.5.2006", false},
      {"29.2.2006", "1.5.2006", "Ungültiges Jahr von...!", bw::kPeriodFromField, "29.2.2006", "1.5.2006", false},
      {"31.2.2006", "31.3.2006", "Ungültiges Jahr von...!", bw::kPeriodFromField, "31.2.2006", "31.3.2006", false},
      {"0.1.2006", "1.5.2006", "Ungültiges Jahr von...!", bw::kPeriodFromField, "0.1.2006", "1.5.2006", false},
      {"1.13.2006", "1.5.2006", "Ungültiges Jahr von...!", bw::kPeriodFromField, "1.13.2006", "1.5.2006", false},
      {"a.b.2006", "1.5.2006", "Ungültiges Jahr von...!", bw::kPeriodFromField, "a.b.2006", "1.5.2006", false},
      {"-5.1.2006", "1.5.2006", "Ungültiges Jahr von...!", bw::kPeriodFromField, "-5.1.2006", "1.5.2006", false},
      {"..1.2.2006", "1.5.2006", "Ungültiges Jahr von...!", bw::kPeriodFromField, "..1.2.2006", "1.5.2006", false},
      {"1.Feb.2006", "1.5.2006", "Ungültiges Jahr von...!", bw::kPeriodFromField, "1.Feb.2006", "1.5.2006", false},
      {"1.1.99999999999", "1.5.2006", "Ungültiges Jahr von...!", bw::kPeriodFromField, "1.1.99999999999",
       "1.5.2006", false},
      {"1.2.2006", "1.2.2006.", "Ungültiges Jahr bis...!", bw::kPeriodToField, "1.2.2006", "1.2.2006.", true},
      {"1.2.2006", "1.2.2006x", "Ungültiges Jahr bis...!", bw::kPeriodToField, "1.2.2006", "1.2.2006x", true},
      {"1.2.2006", "00.00.0000", "Ungültiges Jahr bis...!", bw::kPeriodToField, "1.2.2006", "00.00.0000", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("'") + c.from + "' - '" + c.to + "'");
    RecordingProfile profile;
    EvaluationPeriod period;
    period.selection = 1;
    period.dateFrom = 77;
    period.dateTo = 78;
    PeriodPageState page = Page();
    page.filterText = "before";
    auto failure = bw::PeriodPageKillActive(page, period, profile, Controls("2006", 3, 0, 0, c.from, c.to), '.');
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->message, c.message);
    // Date refusals carry no icon, like the framework's parse message.
    EXPECT_EQ(failure->icon, bw::MessageIcon::None);
    EXPECT_EQ(failure->field, c.field);
    EXPECT_TRUE(profile.log.empty());
    EXPECT_EQ(page.filterText, "before");
    EXPECT_EQ(period.selection, 1);
    EXPECT_EQ(period.fromText, c.fromText);
    EXPECT_EQ(period.toText, c.toText);
    // dateFrom is set as soon as the from date passes, so it differs from 77 exactly in the cases
    // where the to date is refused; dateTo is never set on a refusal.
    EXPECT_EQ(period.dateFrom != 77, c.dateFromSet);
    EXPECT_EQ(period.dateTo, 78);
  }
}

// An accepted month choice stores kind 0 and item 2 right away, when the page is left.
TEST(PeriodPage, LeavingAndComingBackShowsTheLastAcceptedState) {
  RecordingProfile profile;
  EvaluationPeriod period;
  PeriodPageState page = Page();
  PeriodControls shown = bw::PeriodPageSetActive(page, period, profile, 2006);
  shown.radio = 0;
  shown.monthIndex = 2;
  shown.yearEdit = "2006";
  ASSERT_FALSE(bw::PeriodPageKillActive(page, period, profile, shown, '.'));
  EXPECT_EQ(*profile.Find(kSection, "SEL7000"), "0");
  EXPECT_EQ(*profile.Find(kSection, "SUBSEL7000"), "2");

  // Choosing "Jahr" keeps the month index, but the next visit shows the lists on their first items.
  shown.radio = 2;
  ASSERT_FALSE(bw::PeriodPageKillActive(page, period, profile, shown, '.'));
  EvaluationPeriod fresh;
  PeriodPageState again = Page();
  // A fresh period and page stand for the next showing. The stored year 2006 wins over the current
  // year 2010 passed in, and the stored filter is reloaded.
  PeriodControls back = bw::PeriodPageSetActive(again, fresh, profile, 2010);
  EXPECT_EQ(back.radio, 2);
  EXPECT_EQ(back.monthIndex, 0);
  EXPECT_EQ(fresh.subSelection, 2);
  EXPECT_EQ(back.yearEdit, "2006");
  EXPECT_EQ(again.filterText, "\\eval{Datum|>=|1.1.2006} and \\eval{Datum|<=|31.12.2006};");

  // An unknown stored kind shows "Monat" and is stored as month when the page is left.
  profile.Set(kSection, "SEL7000", "7");
  PeriodControls odd = bw::PeriodPageSetActive(again, fresh, profile, 2010);
  EXPECT_EQ(odd.radio, 0);
  // The unknown kind, shown as Monat on item 0, is stored back as kind 0 with item 0.
  ASSERT_FALSE(bw::PeriodPageKillActive(again, fresh, profile, odd, '.'));
  EXPECT_EQ(*profile.Find(kSection, "SEL7000"), "0");
  EXPECT_EQ(*profile.Find(kSection, "SUBSEL7000"), "0");
}

// The sheet works on the caller's objects: Period() returns the very period passed in, and the
// period page's results land there. The settings page's kill-active writes nothing to the profile,
// and an advisor number of 0 is refused on its field.
TEST(ExportSheet, RunsBothPagesOnTheGivenPeriodAndProfile) {
  RecordingProfile profile;
  EvaluationPeriod period;
  bw::ExportSheet sheet(profile, period, '.', 2006);
  // The default selection id is -1, so it is set to 7000 to give the keys the suffix used above.
  sheet.periodPage.selectionId = 7000;
  EXPECT_EQ(sheet.caption, "Einstellungen zum DATEV-Export");
  EXPECT_EQ(sheet.SettingsSetActive(), (std::array<std::string, 6>{"1", "Berater", "1", "XY", "1", "1"}));
  auto failure = sheet.SettingsKillActive({"0", "", "1", "", "1", "1"});
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->field, bw::kBeraternummerField);
  ASSERT_FALSE(sheet.SettingsKillActive({"4711", "Meier", "2", "AB", "3", "4"}));
  EXPECT_EQ(sheet.settings.beratername, "Meier");
  EXPECT_TRUE(profile.log.empty());  // the settings page stores nothing itself

  PeriodControls controls = sheet.PeriodSetActive();
  EXPECT_EQ(controls.yearEdit, "2006");
  // Quarter 0 of 2006 gives 1 January to 31 March.
  controls.radio = 1;
  controls.quarterIndex = 0;
  ASSERT_FALSE(sheet.PeriodKillActive(controls));
  EXPECT_EQ(&sheet.Period(), &period);
  EXPECT_EQ(period.selection, 1);
  EXPECT_EQ(sheet.periodPage.filterText, "\\eval{Datum|>=|1.1.2006} and \\eval{Datum|<=|31.3.2006};");
}

}  // namespace
