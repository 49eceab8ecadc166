// SelectRecords reads each date once and compares packed dates; Matches compares the parts as
// they are. Both must choose the same records for every bound, real day or not.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "db/kartei/database.h"
#include "db/kartei/selection.h"

namespace kartei {
namespace {

// A database with a text field 0 and a date field 1, whose dates include real days, empty and
// malformed texts, days that do not exist, out-of-range parts, a huge year, year 0 and a repeated
// day.
Database DatedRecords() {
  Database db;
  std::string error;
  EXPECT_TRUE(db.AddField(Field{"Text", "", FieldType::Text, 0}, 0, error));
  EXPECT_TRUE(db.AddField(Field{"Datum", "", FieldType::Date, 2}, 1, error));
  const char* dates[] = {"31.12.1999", "1.1.2000",   "31.1.2000", "29.2.2000",  "1.3.2000", "30.4.2000",
                         "31.12.2000", "1.1.2001",   "28.2.2001", "15.6.2001",  "",         "31.4.2000",
                         "12..2000",   " 2.2.2000 ", "abc",       "1.13.2000",  "0.1.2000", "31.12.999999999",
                         "1.1.0",      "29.2.2001",  "1.1.2000",  "31.12.2001"};
  for (const char* date : dates) {
    const RecordId id = db.AddRecord();
    // Only the date field is set; the text field stays empty.
    db.SetValue(1, id, date);
  }
  return db;
}

TEST(KarteiSelectRecords, ChoosesAsMatchesDoesForEveryBound) {
  const Database db = DatedRecords();
  // 5 years, 6 months and 7 days make 210 bounds, zero and overflowing parts included, so 44100
  // low and high pairs are checked.
  std::vector<DateKey> bounds;
  for (long year : {0L, 1999L, 2000L, 2001L, 999999999L}) {
    for (long month : {0L, 1L, 2L, 12L, 13L, 99L}) {
      for (long day : {0L, 1L, 28L, 29L, 31L, 32L, 99L}) bounds.push_back(DateKey{year, month, day});
    }
  }
  const std::vector<RecordId> journal = db.Records(ListOrder::Journal);
  for (const DateKey& low : bounds) {
    for (const DateKey& high : bounds) {
      Selection selection;
      selection.terms = {Term{1, Comparison::AtLeast, low}, Term{1, Comparison::AtMost, high}};
      std::vector<RecordId> expected;
      for (RecordId id : journal) {
        // Matches, record by record in journal order, gives the list SelectRecords must equal.
        if (Matches(selection, db, id)) expected.push_back(id);
      }
      ASSERT_EQ(SelectRecords(db, selection, ListOrder::Journal), expected)
          << low.day << "." << low.month << "." << low.year << " bis " << high.day << "." << high.month << "."
          << high.year;
    }
  }
}

TEST(KarteiSelectRecords, ATermOnItsOwnAndTermsThatNarrowEachOther) {
  const Database db = DatedRecords();
  // A lone lower bound on day 31 of February, a lone upper bound on day 0, and four terms where
  // the tighter bound on each side decides.
  const std::vector<Selection> selections = {
      {{Term{1, Comparison::AtLeast, DateKey{2000, 2, 31}}}},
      {{Term{1, Comparison::AtMost, DateKey{2000, 2, 0}}}},
      {{Term{1, Comparison::AtLeast, DateKey{2000, 1, 1}}, Term{1, Comparison::AtLeast, DateKey{2000, 3, 1}},
        Term{1, Comparison::AtMost, DateKey{2001, 1, 1}}, Term{1, Comparison::AtMost, DateKey{2000, 12, 31}}}},
  };
  for (const ListOrder order : {ListOrder::Insertion, ListOrder::Journal}) {
    for (const Selection& selection : selections) {
      std::vector<RecordId> expected;
      for (RecordId id : db.Records(order)) {
        if (Matches(selection, db, id)) expected.push_back(id);
      }
      // Each selection must choose something, so the comparison is not between two empty lists.
      EXPECT_FALSE(expected.empty());
      EXPECT_EQ(SelectRecords(db, selection, order), expected);
    }
  }
}

// Dates a few years apart are counted into place; dates centuries apart are sorted. Both keep
// records of the same day as added and the undated ones last.
TEST(KarteiSelectRecords, JournalOfNearAndOfFarApartDates) {
  // "1.1.2007" keeps all dates a few years apart; "1.1.3000" spreads them over centuries.
  for (const char* far : {"1.1.2007", "1.1.3000"}) {
    SCOPED_TRACE(far);
    Database db;
    std::string error;
    ASSERT_TRUE(db.AddField(Field{"Datum", "", FieldType::Date, 2}, 0, error));
    auto add = [&db](const char* date) {
      const RecordId id = db.AddRecord();
      db.SetValue(0, id, date);
      return id;
    };
    const RecordId farA = add(far);
    const RecordId undatedA = add("");
    const RecordId mayA = add("5.5.2006");
    const RecordId farB = add(far);
    // 31.2.2006 is no real day, so this record counts as undated and follows undatedA.
    const RecordId undatedB = add("31.2.2006");
    const RecordId mayB = add("5.5.2006");
    const RecordId april = add("30.4.2006");
    EXPECT_EQ(SelectRecords(db, Selection{}, ListOrder::Journal),
              (std::vector<RecordId>{april, mayA, mayB, farA, farB, undatedA, undatedB}));
  }
}

// The journal is worked out once and kept: every change that can move a record in it must
// show in the next list.
TEST(KarteiSelectRecords, JournalFollowsEveryChange) {
  Database db;
  std::string error;
  ASSERT_TRUE(db.AddField(Field{"Datum", "", FieldType::Date, 2}, 0, error));
  ASSERT_TRUE(db.AddField(Field{"Text", "", FieldType::Text, 0}, 1, error));
  auto add = [&db](const char* date) {
    const RecordId id = db.AddRecord();
    db.SetValue(0, id, date);
    return id;
  };
  const RecordId march = add("1.3.2006");
  const RecordId january = add("1.1.2006");
  const Selection firstQuarter{{Term{0, Comparison::AtLeast, DateKey{2006, 1, 1}},
                                Term{0, Comparison::AtMost, DateKey{2006, 3, 31}}}};
  EXPECT_EQ(db.Records(ListOrder::Journal), (std::vector<RecordId>{january, march}));
  // FirstOfJournal gives the record that heads the journal.
  EXPECT_EQ(db.FirstOfJournal(), january);

  db.SetValue(0, march, "1.2.2005");  // a date set moves its record
  EXPECT_EQ(db.Records(ListOrder::Journal), (std::vector<RecordId>{march, january}));
  EXPECT_EQ(SelectRecords(db, firstQuarter, ListOrder::Journal), (std::vector<RecordId>{january}));
  EXPECT_EQ(db.FirstOfJournal(), march);
  // Changing the text field leaves the journal as it was.
  db.SetValue(1, march, "Text");  // another field does not
  EXPECT_EQ(db.Records(ListOrder::Journal), (std::vector<RecordId>{march, january}));

  const RecordId undated = db.AddRecord();  // a new record, still undated, comes last
  EXPECT_EQ(db.Records(ListOrder::Journal), (std::vector<RecordId>{march, january, undated}));
  db.SetValue(0, undated, "15.2.2006");
  EXPECT_EQ(SelectRecords(db, firstQuarter, ListOrder::Journal), (std::vector<RecordId>{january, undated}));

  // ReplaceRecords takes rows of values in field order and returns the new ids in row order; the
  // journal then sorts them by date.
  const std::vector<RecordId> replaced = db.ReplaceRecords({{"3.3.2006"}, {"2.2.2006"}});
  EXPECT_EQ(db.Records(ListOrder::Journal), (std::vector<RecordId>{replaced[1], replaced[0]}));
  db.RemoveAllRecords();
  EXPECT_TRUE(db.Records(ListOrder::Journal).empty());
  EXPECT_EQ(SelectRecords(db, firstQuarter, ListOrder::Journal), std::vector<RecordId>{});
  // With no records there is no first one.
  EXPECT_EQ(db.FirstOfJournal(), std::nullopt);
}

// Terms on a date field other than the journal's: the journal's undated records are chosen
// when the other field's date is in range, and a term on each field narrows both.
TEST(KarteiSelectRecords, TermsOnASecondDateField) {
  Database db;
  std::string error;
  ASSERT_TRUE(db.AddField(Field{"Datum", "", FieldType::Date, 2}, 0, error));
  ASSERT_TRUE(db.AddField(Field{"Valuta", "", FieldType::Date, 2}, 1, error));
  // Valuta in June holds for ids 0, 1 and 4; id 1 has no Datum and id 3 no Valuta.
  const std::vector<RecordId> ids = db.ReplaceRecords(
      {{"5.1.2006", "1.6.2006"}, {"", "2.6.2006"}, {"3.1.2006", "1.7.2006"}, {"4.1.2006", ""}, {"1.1.2006", "3.6.2006"}});
  const Selection june{{Term{1, Comparison::AtLeast, DateKey{2006, 6, 1}},
                        Term{1, Comparison::AtMost, DateKey{2006, 6, 30}}}};
  Selection juneFromTheFourth = june;
  juneFromTheFourth.terms.push_back(Term{0, Comparison::AtLeast, DateKey{2006, 1, 4}});
  for (const Selection& selection : {june, juneFromTheFourth}) {
    for (const ListOrder order : {ListOrder::Insertion, ListOrder::Journal}) {
      std::vector<RecordId> expected;
      for (RecordId id : db.Records(order)) {
        if (Matches(selection, db, id)) expected.push_back(id);
      }
      EXPECT_EQ(SelectRecords(db, selection, order), expected);
    }
  }
  // In journal order by Datum: ids[4] on 1.1, ids[0] on 5.1, then the undated ids[1] last.
  EXPECT_EQ(SelectRecords(db, june, ListOrder::Journal), (std::vector<RecordId>{ids[4], ids[0], ids[1]}));
  // The term on Datum drops ids[4] (1.1) and also the undated ids[1], so only ids[0] (5.1)
  // remains.
  EXPECT_EQ(SelectRecords(db, juneFromTheFourth, ListOrder::Journal), (std::vector<RecordId>{ids[0]}));
}

}  // namespace
}  // namespace kartei
