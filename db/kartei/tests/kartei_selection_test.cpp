/*
 * Tests the in-memory card database. ParseSelection turns a selection expression into a filter,
 * Matches applies that filter to one record, and Records lists record ids in insertion or journal
 * order. The parameterised suite fills sixteen records with real, unreal and unreadable dates,
 * then compares the dates of the matched records, taken in insertion order, with each case's list.
 * Further tests cover refused expressions, journal ordering, adding fields and never reusing
 * record ids.
 */
#include "db/kartei/selection.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "db/kartei/database.h"

namespace kartei {
namespace {

// A database with the date field first, a number and a text, as the bookings have them.
Database MakeDatabase() {
  Database db;
  std::string error;
  EXPECT_TRUE(db.AddField(Field{"Datum", "Datum", FieldType::Date, 2}, 0, error));
  EXPECT_TRUE(db.AddField(Field{"Betrag", "Betrag", FieldType::Number, 2}, 1, error));
  EXPECT_TRUE(db.AddField(Field{"Buchungstext", "Buchungstext", FieldType::Text, 2}, 2, error));
  return db;
}

// Sets the date in field 0 and a derived text in field 2, leaving field 1 empty. The date may be
// blank or unreadable, so undated records are built the same way.
RecordId AddDated(Database& db, const std::string& date) {
  const RecordId id = db.AddRecord();
  db.SetValue(0, id, date);
  db.SetValue(2, id, "Satz " + date);
  return id;
}

// name becomes the suffix of the generated test name, so it must be unique and a valid identifier.
struct SelectionCase {
  const char* name;
  const char* expression;
  std::vector<std::string> selected;  // record dates in insertion order
};

class KarteiSelection : public ::testing::TestWithParam<SelectionCase> {};

TEST_P(KarteiSelection, SelectsExactlyTheRecordsOfThePeriod) {
  Database db = MakeDatabase();
  // Besides real days there are a blank, unreadable texts, 31.4.2006 and 29.2.2006 (2006 is no
  // leap year). Only the cases that select everything take these records, since no date comparison
  // holds for them.
  const std::vector<std::string> dates = {"28.2.2006", "1.3.2006",  "31.3.2006", "1.4.2006",  "30.4.2006",
                                          "1.5.2006",  "31.12.2005", "1.1.2006", "31.12.2006", "1.1.2007",
                                          "30.6.2006", "",           "12..2006", "31.4.2006", "abc",
                                          "29.2.2006"};
  for (const std::string& date : dates) AddDated(db, date);
  std::string error;
  const auto selection = ParseSelection(GetParam().expression, db, error);
  ASSERT_TRUE(selection.has_value()) << error;
  std::vector<std::string> selected;
  for (RecordId id : db.Records(ListOrder::Insertion)) {
    // Dereferenced without a check because AddDated set field 0 of every record.
    if (Matches(*selection, db, id)) selected.push_back(*db.Value(0, id));
  }
  EXPECT_EQ(selected, GetParam().selected);
}

// A bound such as 31.4.2006 or 31.6.2006 is accepted although it is no real day. The record dated
// 31.4.2006 still stays out, because a record's own date must be a real day. The closing semicolon
// is optional, other separators and leading zeros read the same, and year 0 lies before every
// stored date.
const SelectionCase kSelectionCases[] = {
    {"EmptySelectsAll", "",
     {"28.2.2006", "1.3.2006", "31.3.2006", "1.4.2006", "30.4.2006", "1.5.2006", "31.12.2005", "1.1.2006",
      "31.12.2006", "1.1.2007", "30.6.2006", "", "12..2006", "31.4.2006", "abc", "29.2.2006"}},
    {"SemicolonAloneSelectsAll", ";",
     {"28.2.2006", "1.3.2006", "31.3.2006", "1.4.2006", "30.4.2006", "1.5.2006", "31.12.2005", "1.1.2006",
      "31.12.2006", "1.1.2007", "30.6.2006", "", "12..2006", "31.4.2006", "abc", "29.2.2006"}},
    {"March", "\\eval{Datum|>=|1.3.2006} and \\eval{Datum|<=|31.3.2006};", {"1.3.2006", "31.3.2006"}},
    {"AprilEndsOnDay31", "\\eval{Datum|>=|1.4.2006} and \\eval{Datum|<=|31.4.2006};", {"1.4.2006", "30.4.2006"}},
    {"FebruaryEndsOnDay31", "\\eval{Datum|>=|1.2.2006} and \\eval{Datum|<=|31.2.2006}", {"28.2.2006"}},
    {"SecondQuarter", "\\eval{Datum|>=|1.4.2006} and \\eval{Datum|<=|31.6.2006};",
     {"1.4.2006", "30.4.2006", "1.5.2006", "30.6.2006"}},
    {"Year", "\\eval{Datum|>=|1.1.2006} and \\eval{Datum|<=|31.12.2006};",
     {"28.2.2006", "1.3.2006", "31.3.2006", "1.4.2006", "30.4.2006", "1.5.2006", "1.1.2006", "31.12.2006",
      "30.6.2006"}},
    {"TypedRangeWithSlashes", "\\eval{Datum|>=|1/3/2006} and \\eval{Datum|<=|1/4/2006};",
     {"1.3.2006", "31.3.2006", "1.4.2006"}},
    {"TypedRangeWithLeadingZeros", "\\eval{Datum|>=|01.03.2006} and \\eval{Datum|<=|01.04.2006}",
     {"1.3.2006", "31.3.2006", "1.4.2006"}},
    {"OneTermOnly", "\\eval{Datum|>=|1.1.2007}", {"1.1.2007"}},
    {"YearZeroSelectsNothing", "\\eval{Datum|>=|1.1.0} and \\eval{Datum|<=|31.12.0};", {}},
    {"BlanksAround", "  \\eval{Datum|<=|31.12.2005} ; ", {"31.12.2005"}},
};

INSTANTIATE_TEST_SUITE_P(Periods, KarteiSelection, ::testing::ValuesIn(kSelectionCases),
                         [](const ::testing::TestParamInfo<SelectionCase>& info) { return info.param.name; });

TEST(KarteiSelectionSyntax, MalformedExpressionsAreRefused) {
  const Database db = MakeDatabase();
  // Each text breaks one rule: the exact spelling and case of \eval and of the field name, only >=
  // or <=, a lowercase and with blanks on both sides, at most one closing semicolon, a date field,
  // and a date made of three digit groups.
  const char* const malformed[] = {
      "Datum >= 1.1.2006",
      "\\eval{Datum|>=|1.1.2006",
      "\\eval{Datum|>=|1.1.2006} and",
      "\\eval{Datum|>=|1.1.2006} and ",
      "\\eval{Datum|>=|1.1.2006} or \\eval{Datum|<=|31.12.2006}",
      "\\eval{Datum|>=|1.1.2006}and\\eval{Datum|<=|31.12.2006}",
      "\\eval{Datum|>=|1.1.2006} AND \\eval{Datum|<=|31.12.2006}",
      "\\eval{Datum|>=|1.1.2006}; \\eval{Datum|<=|31.12.2006}",
      "\\eval{Datum|>=|1.1.2006};;",
      "\\eval{Datum|=|1.1.2006}",
      "\\eval{Datum|>|1.1.2006}",
      "\\eval{Datum||1.1.2006}",
      "\\eval{Datum|>=|1.1}",
      "\\eval{Datum|>=|}",
      "\\eval{Datum|>=|Januar}",
      "\\eval{Datum|>=|1.1.2006|x}",
      "\\eval{Datum>=1.1.2006}",
      "\\eval{Datum|>=|1.{1.2006}",
      "\\eval{Datum}",
      "\\eval{Datumm|>=|1.1.2006}",
      "\\eval{datum|>=|1.1.2006}",
      "\\eval{Betrag|>=|1.1.2006}",        // not a date field
      "\\eval{Buchungstext|>=|1.1.2006}",
      "\\Eval{Datum|>=|1.1.2006}",
      "eval{Datum|>=|1.1.2006}",
      "\\eval{Datum|>=|1.1.2006} and \\eval{Datum|<=|31.12.2006} x",
  };
  for (const char* expression : malformed) {
    SCOPED_TRACE(expression);
    std::string error;
    EXPECT_FALSE(ParseSelection(expression, db, error).has_value());
    // A refusal must also leave its reason in error, not only return an empty result.
    EXPECT_NE(error.find("ist ungültig"), std::string::npos) << error;
  }
}

TEST(KarteiJournal, OrdersByCalendarDateThenAsAddedUndatedLast) {
  Database db = MakeDatabase();
  const RecordId undated1 = AddDated(db, "");
  const RecordId oct = AddDated(db, "1.10.2006");
  const RecordId sepA = AddDated(db, "30.9.2006");
  const RecordId bad = AddDated(db, "12..2006");
  const RecordId jan = AddDated(db, "01.01.2006");
  const RecordId sepB = AddDated(db, "30.09.2006");
  const RecordId dec2005 = AddDated(db, "31.12.2005");
  const RecordId feb31 = AddDated(db, "31.2.2006");  // no real day: undated
  const RecordId sepC = AddDated(db, "30.9.2006");
  // Records are sorted by calendar day, not by text, so 30.9.2006 and 30.09.2006 tie and keep the
  // order sepA, sepB, sepC. Records with a blank, unreadable or unreal date (31.2.2006) follow in
  // insertion order.
  EXPECT_EQ(db.Records(ListOrder::Journal),
            (std::vector<RecordId>{dec2005, jan, sepA, sepB, sepC, oct, undated1, bad, feb31}));
  EXPECT_EQ(db.Records(ListOrder::Insertion),
            (std::vector<RecordId>{undated1, oct, sepA, bad, jan, sepB, dec2005, feb31, sepC}));
}

TEST(KarteiJournal, WithoutDateFieldKeepsInsertionOrder) {
  Database db;
  std::string error;
  ASSERT_TRUE(db.AddField(Field{"Text", "", FieldType::Text, 0}, 0, error));
  const RecordId a = db.AddRecord();
  const RecordId b = db.AddRecord();
  db.SetValue(0, a, "2.1.2006");
  db.SetValue(0, b, "1.1.2006");
  // With no date field the journal cannot sort, so b stays after a although its text names the
  // earlier day.
  EXPECT_EQ(db.Records(ListOrder::Journal), (std::vector<RecordId>{a, b}));
}

TEST(KarteiDatabase, FieldsAreAddedInOrderWithNewNames) {
  Database db;
  std::string error;
  // Fields can only be appended: index 1 is refused while there are none, and the error names the
  // position.
  EXPECT_FALSE(db.AddField(Field{"Datum", "", FieldType::Date, 2}, 1, error));
  EXPECT_NE(error.find("Feld 1"), std::string::npos);
  EXPECT_TRUE(db.AddField(Field{"Datum", "", FieldType::Date, 2}, 0, error));
  // Names must be unique whatever the type, and an empty name is refused. As the final count of
  // two shows, neither refusal adds a field.
  EXPECT_FALSE(db.AddField(Field{"Datum", "", FieldType::Text, 2}, 1, error));
  EXPECT_FALSE(db.AddField(Field{"", "", FieldType::Text, 2}, 1, error));
  const RecordId id = db.AddRecord();
  // A field added after a record exists gives that record an empty value, not a missing one.
  EXPECT_TRUE(db.AddField(Field{"Text", "", FieldType::Text, 2}, 1, error));
  ASSERT_NE(db.Value(1, id), nullptr);
  EXPECT_EQ(*db.Value(1, id), "");
  EXPECT_EQ(db.fields().size(), 2u);
}

TEST(KarteiDatabase, IdentifiersAreNeverReused) {
  Database db = MakeDatabase();
  const RecordId first = db.AddRecord();
  db.RemoveAllRecords();
  EXPECT_FALSE(db.HasRecord(first));
  EXPECT_EQ(db.Value(0, first), nullptr);
  EXPECT_FALSE(db.SetValue(0, first, "1.1.2006"));
  const RecordId second = db.AddRecord();
  EXPECT_NE(second, first);
  // The current records are dropped and each row becomes a new record with a larger id. A short
  // row leaves its other fields empty, and indexes outside 0..2 yield null.
  const std::vector<RecordId> replaced = db.ReplaceRecords({{"1.1.2006"}, {"2.1.2006", "3.50", "x"}});
  ASSERT_EQ(replaced.size(), 2u);
  EXPECT_FALSE(db.HasRecord(second));
  EXPECT_GT(replaced[0], second);
  EXPECT_EQ(*db.Value(2, replaced[0]), "");
  EXPECT_EQ(*db.Value(1, replaced[1]), "3.50");
  EXPECT_EQ(db.Value(3, replaced[1]), nullptr);
  EXPECT_EQ(db.Value(-1, replaced[1]), nullptr);
}

}  // namespace
}  // namespace kartei
