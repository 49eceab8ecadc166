/*
 * Checks the step that turns one stored booking into a row of a DATEV batch, and the two helpers
 * it relies on: date parsing and the batch period. Each mapping case copies one valid booking and
 * one frame and changes a field or the frame. It then either expects a refusal that contains a
 * given fragment or checks the filled row. ParseBookingDate is tested on its own.
 * ComputeBatchPeriod is driven by period choices as the period page stores them, with business
 * years that start in January, April or July.
 */
#include "extf/batch_mapping.h"

#include <gtest/gtest.h>

#include <ctime>
#include <functional>
#include <string>
#include <vector>

namespace extf {
namespace {

using bw::BookingFields;

// The base booking in field order: date, two document numbers, amount with a decimal point, debit
// and credit account, key, text, currency and two cost centres. It maps without refusal, as the
// first case shows.
BookingFields Booking() {
  return {"15.03.2024", "RE-17", "B2", "1234.50", "1200", "8400", "9", "Miete M\xE4rz", "EUR", "K1", "K2"};
}

// Sachkontenlänge 4 and a batch period covering all of 2024. The longer_accounts case raises the
// first value, and date_after_period moves the end.
const BatchFrame kFrame{4, {2024, 1, 1}, {2024, 12, 31}};

struct MappingCase {
  const char* name;
  // Edits the fresh copies of the booking and the frame before mapping.
  std::function<void(BookingFields&, BatchFrame&)> change;
  // Either the refusal (a part of it) or a check of the row.
  const char* refusal;
  // Used only when refusal is null; cases that expect a refusal leave it null.
  std::function<void(const BatchRow&)> check;
};

// Each case works on its own copies, so no change leaks into the next case. The date is parsed
// before mapping and must succeed, so a case that moves the date must keep a real calendar day;
// only the period check may then refuse it.
void Map(const MappingCase& c) {
  BookingFields booking = Booking();
  BatchFrame frame = kFrame;
  c.change(booking, frame);
  const auto date = ParseBookingDate(booking[bw::kFieldDatum]);
  ASSERT_TRUE(date.has_value());
  BatchRow row;
  // Returns the refusal text, or nothing on success; on success the row holds the values that
  // check inspects.
  const auto refusal = MapBooking(booking, *date, frame, row);
  if (c.refusal) {
    ASSERT_TRUE(refusal.has_value()) << "no refusal";
    // Matching a fragment keeps the cases independent of the wording around it.
    EXPECT_NE(refusal->find(c.refusal), std::string::npos) << *refusal;
  } else {
    // gtest evaluates the streamed text only when the assertion fails, that is when a refusal
    // exists, so the dereference never meets an empty optional.
    ASSERT_FALSE(refusal.has_value()) << *refusal;
    c.check(row);
  }
}

// Takes the field index as int and casts it for the array subscript.
void Set(BookingFields& b, int field, const char* value) { b[static_cast<std::size_t>(field)] = value; }

TEST(BatchMapping, BookingsBecomeRowsOrAreRefusedWithTheReason) {
  using F = BookingFields;
  const std::vector<MappingCase> cases = {
      {"positive_debits_konto", [](F&, BatchFrame&) {}, nullptr,
       [](const BatchRow& r) {
         // 1234.50 becomes 123450 cents. A positive amount is a debit (S) of the Soll account,
         // with the Haben account as the contra account.
         EXPECT_EQ(r.cents, 123450u);
         EXPECT_EQ(r.sollHaben, 'S');
         EXPECT_EQ(r.konto, 1200u);
         EXPECT_EQ(r.gegenkonto, 8400u);
         EXPECT_EQ(r.buSchluessel, "9");
         EXPECT_EQ(r.day, 15);
         EXPECT_EQ(r.month, 3);
         EXPECT_EQ(r.belegfeld1, "RE-17");
         EXPECT_EQ(r.belegfeld2, "B2");
         EXPECT_EQ(r.buchungstext, "Miete M\xE4rz");
         EXPECT_EQ(r.kost1, "K1");
         EXPECT_EQ(r.kost2, "K2");
       }},
      {"negative_credits_konto_accounts_stay", [](F& b, BatchFrame&) { Set(b, bw::kFieldBetrag, "-12.5"); }, nullptr,
       [](const BatchRow& r) {
         // -12.5 becomes 1250 cents on the credit side (H), while konto and gegenkonto stay where
         // the positive case puts them.
         EXPECT_EQ(r.cents, 1250u);
         EXPECT_EQ(r.sollHaben, 'H');
         EXPECT_EQ(r.konto, 1200u);
         EXPECT_EQ(r.gegenkonto, 8400u);
       }},
      {"whole_amount", [](F& b, BatchFrame&) { Set(b, bw::kFieldBetrag, "+17"); }, nullptr,
       [](const BatchRow& r) { EXPECT_EQ(r.cents, 1700u); }},
      {"third_decimal_rounds_half_up", [](F& b, BatchFrame&) { Set(b, bw::kFieldBetrag, "-0.005"); }, nullptr,
       [](const BatchRow& r) {
         // -0.005 is half a cent and rounds up to 1 cent. In the rounds_to_zero case, -0.004
         // rounds to 0 and is refused like 0.00.
         EXPECT_EQ(r.cents, 1u);
         EXPECT_EQ(r.sollHaben, 'H');
       }},
      {"largest_amount", [](F& b, BatchFrame&) { Set(b, bw::kFieldBetrag, "9999999999.99"); }, nullptr,
       [](const BatchRow& r) { EXPECT_EQ(r.cents, 999999999999u); }},
      {"zero", [](F& b, BatchFrame&) { Set(b, bw::kFieldBetrag, "0.00"); }, "0,00", nullptr},
      {"rounds_to_zero", [](F& b, BatchFrame&) { Set(b, bw::kFieldBetrag, "-0.004"); }, "0,00", nullptr},
      {"empty_amount", [](F& b, BatchFrame&) { Set(b, bw::kFieldBetrag, ""); }, "keine Zahl", nullptr},
      {"german_amount", [](F& b, BatchFrame&) { Set(b, bw::kFieldBetrag, "1.234,50"); }, "keine Zahl", nullptr},
      {"amount_with_text", [](F& b, BatchFrame&) { Set(b, bw::kFieldBetrag, "12abc"); }, "keine Zahl", nullptr},
      {"too_large", [](F& b, BatchFrame&) { Set(b, bw::kFieldBetrag, "10000000000.00"); }, "9.999.999.999,99",
       nullptr},
      {"beyond_64_bits", [](F& b, BatchFrame&) { Set(b, bw::kFieldBetrag, "99999999999999999999"); }, "keine Zahl",
       nullptr},
      {"no_currency", [](F& b, BatchFrame&) { Set(b, bw::kFieldWaehrung, ""); }, nullptr,
       [](const BatchRow& r) { EXPECT_EQ(r.cents, 123450u); }},
      {"foreign_currency", [](F& b, BatchFrame&) { Set(b, bw::kFieldWaehrung, "USD"); }, "\x84USD\x93", nullptr},
      {"lower_case_euro", [](F& b, BatchFrame&) { Set(b, bw::kFieldWaehrung, "eur"); }, "\x84" "eur\x93", nullptr},
      {"account_0", [](F& b, BatchFrame&) { Set(b, bw::kFieldSollKonto, "0"); }, "Soll-Konto ist 0", nullptr},
      {"account_empty", [](F& b, BatchFrame&) { Set(b, bw::kFieldHabenKonto, ""); }, "Haben-Konto \x84\x93 ist keine",
       nullptr},
      {"account_negative", [](F& b, BatchFrame&) { Set(b, bw::kFieldSollKonto, "-1200"); }, "keine Kontonummer",
       nullptr},
      {"personal_account_one_digit_longer", [](F& b, BatchFrame&) { Set(b, bw::kFieldHabenKonto, "10001"); },
       nullptr, [](const BatchRow& r) { EXPECT_EQ(r.gegenkonto, 10001u); }},
      {"account_too_long", [](F& b, BatchFrame&) { Set(b, bw::kFieldHabenKonto, "100001"); },
       "Haben-Konto 100001 hat 6 Stellen; bei der Sachkontenl\xE4nge 4 hat ein Konto h\xF6" "chstens 5 Stellen.",
       nullptr},
      {"longer_accounts_with_longer_length",
       [](F& b, BatchFrame& f) {
         // With Sachkontenlänge 4 an account has at most five digits (10001 passes, 100001 is
         // refused); with 8, a nine-digit account passes. Leading zeros do not count, so 0001200
         // maps to 1200. A key keeps at most four digits and loses its leading zero.
         Set(b, bw::kFieldSollKonto, "123456789");
         f.sachkontenlaenge = 8;
       },
       nullptr, [](const BatchRow& r) { EXPECT_EQ(r.konto, 123456789u); }},
      {"leading_zeros_carry_nothing", [](F& b, BatchFrame&) { Set(b, bw::kFieldSollKonto, "0001200"); }, nullptr,
       [](const BatchRow& r) { EXPECT_EQ(r.konto, 1200u); }},
      {"key_of_four_digits", [](F& b, BatchFrame&) { Set(b, bw::kFieldDatevSchluessel, "6501"); }, nullptr,
       [](const BatchRow& r) { EXPECT_EQ(r.buSchluessel, "6501"); }},
      {"key_with_leading_zero", [](F& b, BatchFrame&) { Set(b, bw::kFieldDatevSchluessel, "09"); }, nullptr,
       [](const BatchRow& r) { EXPECT_EQ(r.buSchluessel, "9"); }},
      {"no_key", [](F& b, BatchFrame&) { Set(b, bw::kFieldDatevSchluessel, ""); }, nullptr,
       [](const BatchRow& r) { EXPECT_EQ(r.buSchluessel, ""); }},
      {"key_of_five_digits", [](F& b, BatchFrame&) { Set(b, bw::kFieldDatevSchluessel, "12345"); },
       "h\xF6" "chstens vier Ziffern", nullptr},
      {"key_negative", [](F& b, BatchFrame&) { Set(b, bw::kFieldDatevSchluessel, "-9"); }, "BU-Schl\xFCssel",
       nullptr},
      {"date_before_period", [](F& b, BatchFrame&) { Set(b, bw::kFieldDatum, "31.12.2023"); },
       "nicht im Zeitraum des Buchungsstapels vom 01.01.2024 bis zum 31.12.2024", nullptr},
      {"date_after_period", [](F&, BatchFrame& f) { f.datumBis = {2024, 3, 14}; },
       "bis zum 14.03.2024", nullptr},
      {"document_numbers_cleaned_and_cut",
       [](F& b, BatchFrame&) {
         // Spaces, dots and underscores vanish, non-ASCII letters are spelled out in ASCII
         // letters, and the signs $&%*+-/ stay. The result is cut to 36 characters:
         // "RechnungNr4711fuerMaerz2024$&%*+-/" is 34 characters long, so only "un" of the next
         // word fits.
         Set(b, bw::kFieldBelegnummer, "Rechnung Nr. 4711 f\xFCr M\xE4rz_2024 $&%*+-/ und noch viel mehr Text");
         // The second document number is cut to 12 characters, so "ZweiteNummer" keeps none of the
         // digits 12345.
         Set(b, bw::kFieldBelegnummer2, "Zweite Nummer 12345");
       },
       nullptr,
       [](const BatchRow& r) {
         EXPECT_EQ(r.belegfeld1, "RechnungNr4711fuerMaerz2024$&%*+-/un");
         EXPECT_EQ(r.belegfeld2, "ZweiteNummer");
       }},
      {"text_keeps_umlauts_drops_controls_and_is_cut",
       [](F& b, BatchFrame&) {
         // Tab, CR, LF and the bytes \x81 and \x7F are dropped, while the other non-ASCII bytes
         // stay. The kept text has 14 bytes before the digits, so 46 of the 49 digits fit into 60.
         Set(b, bw::kFieldBuchungstext,
             "B\xFCro\t\"Gr\xFC\xDF" "e\"\r\n\x81\x7F \x80 1234567890123456789012345678901234567890123456789");
       },
       nullptr,
       [](const BatchRow& r) {
         EXPECT_EQ(r.buchungstext, "B\xFCro\"Gr\xFC\xDF" "e\" \x80 1234567890123456789012345678901234567890123456");
         EXPECT_EQ(r.buchungstext.size(), 60u);
       }},
      {"cost_centres_cleaned",
       [](F& b, BatchFrame&) {
         // Outer spaces are trimmed, the inner space and the underscore stay, '/' and '.' are
         // dropped, and the non-ASCII letter is spelled out. A cost centre keeps at most 36
         // characters, and 37 are refused rather than cut.
         Set(b, bw::kFieldKostenstelle1, "  B\xFCro 1/a_b.  ");
         Set(b, bw::kFieldKostenstelle2, std::string(36, 'x').c_str());
       },
       nullptr,
       [](const BatchRow& r) {
         EXPECT_EQ(r.kost1, "Buero 1a_b");
         EXPECT_EQ(r.kost2, std::string(36, 'x'));
       }},
      {"cost_centre_too_long", [](F& b, BatchFrame&) { Set(b, bw::kFieldKostenstelle2, std::string(37, 'x').c_str()); },
       "Kostenstelle2", nullptr},
  };
  // SCOPED_TRACE adds the case name to every failure reported in this iteration.
  for (const MappingCase& c : cases) {
    SCOPED_TRACE(c.name);
    Map(c);
  }
}

TEST(BatchMapping, BookingDatesMustBeCalendarDaysWithFourDigitYears) {
  // A day may have one digit, surrounding spaces are trimmed, and 29 February passes only in a
  // leap year. Two- or six-digit years, other separators, trailing text and empty parts are
  // rejected.
  EXPECT_EQ(ParseBookingDate("3.03.2006"), (CalendarDate{2006, 3, 3}));
  EXPECT_EQ(ParseBookingDate(" 29.02.2024 "), (CalendarDate{2024, 2, 29}));
  for (const char* text : {"29.02.2023", "31.04.2006", "00.05.2006", "1.13.2006", "1.1.06", "..2006", "12..2006",
                           "31.12.992006", "1.1.2006x", "", "1-1-2006"}) {
    EXPECT_FALSE(ParseBookingDate(text).has_value()) << text;
  }
}

// Local midnight of a day, as the period page stores a date range.
int32_t Midnight(int year, int month, int day) {
  std::tm local{};
  local.tm_year = year - 1900;
  local.tm_mon = month - 1;
  local.tm_mday = day;
  // -1 lets mktime decide whether summer time applies, so the result is local midnight in either
  // season.
  local.tm_isdst = -1;
  // Narrowed to 32 bits, as Chosen takes the range bounds.
  return static_cast<int32_t>(std::mktime(&local));
}

// vom, bis and businessYear are compared only when refusal is null; the refusal cases leave them
// empty.
struct PeriodCase {
  const char* name;
  bw::EvaluationPeriod period;
  bw::BusinessYearStart wjBeginn;
  CalendarDate vom, bis, businessYear;
  const char* refusal;
};

// As the cases bear out, selection picks a month (0), quarter (1), year (2) or date range (3). sub
// is the month or quarter index counted from 0, and from/to carry the bounds of a range.
bw::EvaluationPeriod Chosen(int selection, int sub, const char* year, int32_t from = 0, int32_t to = 0) {
  bw::EvaluationPeriod period;
  period.selection = selection;
  period.subSelection = sub;
  period.yearText = year;
  period.dateFrom = from;
  period.dateTo = to;
  return period;
}

TEST(BatchMapping, PeriodIsTheChosenOneInsideOneBusinessYear) {
  // wjBeginn holds the day and month on which the business year starts. Month and quarter indices
  // count calendar months even when the business year starts in July: quarter index 2 is July to
  // September, and month index 1 is February 2024, whose business year began on 1 July 2023. A
  // period must end on or after its start, stay inside one business year, not cross the turn of a
  // year, and lie in 2000 to 2099.
  const std::vector<PeriodCase> cases = {
      {"month_is_the_month_itself", Chosen(0, 2, "2024"), {1, 1}, {2024, 3, 1}, {2024, 3, 31}, {2024, 1, 1}, nullptr},
      {"quarter", Chosen(1, 1, "2024"), {1, 1}, {2024, 4, 1}, {2024, 6, 30}, {2024, 1, 1}, nullptr},
      {"year", Chosen(2, 0, "2024"), {1, 1}, {2024, 1, 1}, {2024, 12, 31}, {2024, 1, 1}, nullptr},
      {"range", Chosen(3, 0, "", Midnight(2024, 2, 15), Midnight(2024, 5, 2)), {1, 1}, {2024, 2, 15}, {2024, 5, 2},
       {2024, 1, 1}, nullptr},
      {"business_year_from_july_third_quarter", Chosen(1, 2, "2024"), {1, 7}, {2024, 7, 1}, {2024, 9, 30},
       {2024, 7, 1}, nullptr},
      {"business_year_from_july_february", Chosen(0, 1, "2024"), {1, 7}, {2024, 2, 1}, {2024, 2, 29},
       {2023, 7, 1}, nullptr},
      {"business_year_from_july_whole_year", Chosen(2, 0, "2024"), {1, 7}, {}, {}, {},
       "reicht \xFC" "ber das Ende des Wirtschaftsjahres am 30.06.2024"},
      {"business_year_ends_inside_a_range", Chosen(3, 0, "", Midnight(2024, 3, 1), Midnight(2024, 4, 15)), {1, 4},
       {}, {}, {}, "Ende des Wirtschaftsjahres am 31.03.2024"},
      {"range_ending_before_it_begins", Chosen(3, 0, "", Midnight(2024, 5, 2), Midnight(2024, 2, 15)), {1, 1}, {},
       {}, {}, "endet am 15.02.2024 vor seinem Beginn am 02.05.2024"},
      {"range_across_the_turn_of_a_year", Chosen(3, 0, "", Midnight(2023, 12, 1), Midnight(2024, 1, 31)), {1, 1},
       {}, {}, {}, "Jahreswechsel"},
      {"year_outside_2000_to_2099", Chosen(2, 0, "1999"), {1, 1}, {}, {}, {}, "Jahr 1999"},
  };
  for (const PeriodCase& c : cases) {
    SCOPED_TRACE(c.name);
    CalendarDate vom, bis, businessYear;
    std::string refusal;
    // Returns false with a refusal text, or true with the period and the first day of its business
    // year in the out parameters.
    const bool ok = ComputeBatchPeriod(c.period, c.wjBeginn, vom, bis, businessYear, refusal);
    if (c.refusal) {
      EXPECT_FALSE(ok);
      EXPECT_NE(refusal.find(c.refusal), std::string::npos) << refusal;
    } else {
      ASSERT_TRUE(ok) << refusal;
      EXPECT_EQ(vom, c.vom);
      EXPECT_EQ(bis, c.bis);
      EXPECT_EQ(businessYear, c.businessYear);
    }
  }
}

}  // namespace
}  // namespace extf
