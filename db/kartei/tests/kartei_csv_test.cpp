#include "db/kartei/csv.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "db/booking_schema.h"
#include "db/kartei/database.h"
#include "db/kartei/selection.h"
#include "testing/collecting_sink.h"

namespace kartei {
namespace {

// The booking table as the program creates it.
Database MakeBookingDatabase() {
  Database db;
  std::string error;
  for (int32_t i = 0; i < bw::kBookingFieldCount; ++i) {
    const FieldDescriptor descriptor = bw::MakeFieldDescriptor(i);
    Field field{descriptor.name, descriptor.title,
                descriptor.type == KARTEI_FIELD_DATE     ? FieldType::Date
                : descriptor.type == KARTEI_FIELD_NUMBER ? FieldType::Number
                                                      : FieldType::Text,
                descriptor.decimals};
    EXPECT_TRUE(db.AddField(field, i, error)) << error;
  }
  return db;
}

std::vector<ImportColumn> AllColumns(const Database& db) {
  std::vector<ImportColumn> columns;
  for (size_t i = 0; i < db.fields().size(); ++i) columns.push_back({db.fields()[i].name, static_cast<int>(i)});
  return columns;
}

const std::string kHeader =
    "Datum;Belegnummer;Belegnummer2;Betrag;Soll-Konto;Haben-Konto;DATEV-Schlüssel;Buchungstext;Währung;"
    "Kostenstelle1;Kostenstelle2\r\n";

TEST(KarteiCsv, ValuesAreQuotedOnlyWhenTheyNeedIt) {
  const struct {
    const char* value;
    const char* written;
  } cases[] = {
      {"", ""},
      {"Miete", "Miete"},
      {"Währung ÄÖÜß", "Währung ÄÖÜß"},
      {"a;b", "\"a;b\""},
      {"sagt \"ja\"", "\"sagt \"\"ja\"\"\""},
      {"\"", "\"\"\"\""},
      {"zwei\r\nZeilen", "\"zwei\r\nZeilen\""},
      {"nur\nLF", "\"nur\nLF\""},
      {"nur\rCR", "\"nur\rCR\""},
      {" vorn", "\" vorn\""},
      {"hinten ", "\"hinten \""},
      {"\ttab", "\"\ttab\""},
      {"in der Mitte", "in der Mitte"},
      {"a,b", "a,b"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(CsvValue(c.value), c.written);
  }
}

TEST(KarteiCsv, ExportWritesHeaderAndRecordsAsAddedWithCrLf) {
  Database db = MakeBookingDatabase();
  const RecordId later = db.AddRecord();
  db.SetValue(0, later, "3.03.2006");
  db.SetValue(3, later, "1234.50");
  db.SetValue(7, later, "Miete; März");
  const RecordId earlier = db.AddRecord();
  db.SetValue(0, earlier, "1.1.2006");
  db.listOrder = ListOrder::Journal;  // the export ignores the list order
  EXPECT_EQ(WriteCsv(db), kHeader + "3.03.2006;;;1234.50;;;;\"Miete; März\";;;\r\n" + "1.1.2006;;;;;;;;;;\r\n");
  (void)earlier;
}

// The export knows the size of a file without quotes; quotes add to it as they come. A table
// where every value needs them must come out the same as value by value.
TEST(KarteiCsv, ExportWhereEveryValueNeedsQuotes) {
  Database db = MakeBookingDatabase();
  std::string expected = kHeader;
  for (int i = 0; i < 3000; ++i) {
    const RecordId id = db.AddRecord();
    for (int f = 0; f < bw::kBookingFieldCount; ++f) {
      const std::string value = f == 0 ? "" : std::string(static_cast<size_t>(f), '"') + ";" + std::to_string(i) + " ";
      db.SetValue(f, id, value);
      if (f > 0) expected += ';';
      expected += CsvValue(value);
    }
    expected += "\r\n";
  }
  EXPECT_EQ(WriteCsv(db), expected);
}

// The export hands the file over in pieces as it is made: records of every length, some far
// longer than a piece, plain or quoted, come out the same as value by value, and so do the
// empty values that follow them.
TEST(KarteiCsv, ExportOfRecordsLongerThanAPieceIsTheSameAsValueByValue) {
  Database db = MakeBookingDatabase();
  std::string expected = kHeader;
  bw::testing::CollectingSink sink;
  for (int i = 0; i < 400; ++i) {
    const RecordId id = db.AddRecord();
    for (int f = 0; f < bw::kBookingFieldCount; ++f) {
      std::string value;
      if (i % 97 == 5 && f == 7) value = std::string(300000 + static_cast<size_t>(i), 'x');  // longer than a piece
      if (i % 97 == 6 && f == 2) value = "\"" + std::string(200000, 'y') + ";";           // and quoted
      if (i % 3 == 0 && f == 1) value = "R-" + std::to_string(i);
      db.SetValue(f, id, value);
      if (f > 0) expected += ';';
      expected += CsvValue(value);
    }
    expected += "\r\n";
  }
  kartei::WriteCsv(db, sink);
  EXPECT_EQ(sink.received, expected);
  EXPECT_GT(sink.pieces, 3);
  EXPECT_EQ(WriteCsv(db), expected);
}

TEST(KarteiCsv, AwkwardValuesSurviveTheRoundTrip) {
  Database db = MakeBookingDatabase();
  const std::vector<std::vector<std::string>> records = {
      {"3.3.2006", "R17", "", "1234.50", "1200", "8400", "9", "Miete", "EUR", "", ""},
      {"31.12.2006", "\"quoted\"", "a;b;c", "0.05", "0", "-1", "", " blanks at both ends ", "Währung",
       "Schlüssel ÄÖÜäöüß€", "line\r\nbreak"},
      {"", "", "", "", "", "", "", "", "", "", "x"},
      {"29.2.2004", ";", "\"", "-3.50", "12345678", "99", "1", "LF\nonly", "CR\ronly", "\t", "trailing;"},
  };
  for (const auto& values : records) {
    const RecordId id = db.AddRecord();
    for (size_t f = 0; f < values.size(); ++f) db.SetValue(static_cast<int>(f), id, values[f]);
  }
  const std::string file = WriteCsv(db);
  std::vector<std::vector<std::string>> read;
  std::string error;
  ASSERT_TRUE(ReadCsv(file, db, AllColumns(db), read, error)) << error;
  EXPECT_EQ(read, records);
}

TEST(KarteiCsv, ColumnsMatchByNameInAnyOrderMissingOnesStayEmpty) {
  const Database db = MakeBookingDatabase();
  const std::string file =
      "Buchungstext;Datum;Betrag\r\n"
      "Miete;3.3.2006;1.234,50\r\n"
      "\r\n"
      "Porto;4.3.2006;\r\n"
      ";;\r\n"
      "Bank;5.3.2006;7\n";
  std::vector<std::vector<std::string>> read;
  std::string error;
  ASSERT_TRUE(ReadCsv(file, db, AllColumns(db), read, error)) << error;
  ASSERT_EQ(read.size(), 3u);  // empty lines and rows of empty values carry no booking
  EXPECT_EQ(read[0], (std::vector<std::string>{"3.3.2006", "", "", "1234.50", "", "", "", "Miete", "", "", ""}));
  EXPECT_EQ(read[1], (std::vector<std::string>{"4.3.2006", "", "", "", "", "", "", "Porto", "", "", ""}));
  EXPECT_EQ(read[2], (std::vector<std::string>{"5.3.2006", "", "", "7.00", "", "", "", "Bank", "", "", ""}));
}

// The reader hands over the date of each record as the journal reads it, so that the journal
// needs not read the dates again: the same dates, and the same journal as without them.
TEST(KarteiCsv, TheDatesTheReaderHandsOverAreTheJournals) {
  Database db = MakeBookingDatabase();
  const std::string file =
      "Datum;Buchungstext\r\n"
      " 3.3.2006;a\r\n"
      "\"01.02.2006\";b\r\n"
      ";c\r\n"
      "29.2.2004 ;d\r\n"
      "1.1.2006;e\r\n"
      "31.12.1999;f\r\n";
  RecordTable records;
  std::vector<uint64_t> dates;
  std::string error;
  ASSERT_TRUE(ReadCsv(std::string(file), db, AllColumns(db), records, error, &dates)) << error;
  ASSERT_EQ(dates.size(), records.size());
  for (size_t i = 0; i < records.size(); ++i) {
    EXPECT_EQ(dates[i], RecordDateKey(records.Get(i, 0))) << records.Get(i, 0);
  }
  EXPECT_EQ(dates[2], kNoDate);

  const RecordId first = db.ReplaceRecords(std::move(records), std::move(dates));
  ASSERT_NE(db.KnownJournalDates(), nullptr);
  const std::vector<RecordId> journal = db.Records(ListOrder::Journal);
  EXPECT_EQ(journal, (std::vector<RecordId>{first + 5, first + 3, first + 4, first + 1, first, first + 2}));
  db.SetValue(0, first + 2, "1.1.1990");  // a date set: the journal reads the dates again
  EXPECT_EQ(db.KnownJournalDates(), nullptr);
  EXPECT_EQ(db.Records(ListOrder::Journal),
            (std::vector<RecordId>{first + 2, first + 5, first + 3, first + 4, first + 1, first}));
}

// A large file without quotes is read in two parts at once. Read so or in one, every file must
// give the same records, or be refused for the same fault named at the same line: files of
// every kind of row, with faults in the first part, the second or both.
TEST(KarteiCsv, ReadInTwoPartsOrInOneTheSame) {
  const Database db = MakeBookingDatabase();
  struct Outcome {
    bool read = false;
    std::string error;
    std::vector<std::vector<std::string>> values;
    std::vector<uint64_t> dates;
  };
  auto read = [&db](const std::string& file, std::size_t partsFrom) {
    const std::size_t saved = detail::readInTwoPartsFrom;
    detail::readInTwoPartsFrom = partsFrom;
    Outcome outcome;
    RecordTable records;
    outcome.read = ReadCsv(std::string(file), db, AllColumns(db), records, outcome.error, &outcome.dates);
    detail::readInTwoPartsFrom = saved;
    for (size_t r = 0; r < records.size(); ++r) {
      outcome.values.emplace_back();
      for (size_t f = 0; f < records.fieldCount(); ++f) outcome.values.back().emplace_back(records.Get(r, f));
    }
    return outcome;
  };
  uint64_t state = 2006;
  auto below = [&state](uint64_t limit) {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return (state >> 33) % limit;
  };
  const std::vector<std::string> rows = {
      "3.3.2006;R-1;;1234.50;1200;8400;9;Miete;EUR;;",  // plain
      "",                                                  // an empty line
      ";;;;;;;;;;",                                        // a row of empty values
      " 4.4.2006 ;;;7;1;2;;Porto;;;",                      // an amount that grows
      "3.3.2006;R-2;X;1;1200;8400;9;Text;EUR;K;L",          // and has no room to grow
      "5.5.2006;;;1.234,5;1;2;;" + std::string(300, 'T') + ";EUR;K;",  // a record too wide for a byte
      "6.6.2006;;;-0,10;1;2;;B\xFCro \xE4;;;",                   // Windows-1252 letters
      "6.6.2006;;;-0,10;1;2;;B\xC3\xBCro;;;",                      // UTF-8 ones
      "31.2.2006;;;1.00;1;2;;;;;",                                 // no calendar day
      "7.7.2006;;;1.00;1;2",                                       // too few values
      "8.8.2006;;;1.00;1;2;;;;;;;",                                // too many
      "9.9.2006;;;1.234;1;2;;;;;",                                 // an ambiguous amount
      std::string("10.10.2006;;;1.00;1;2;;a") + '\0' + "b;;;",   // a NUL byte
  };
  const std::string header =
      "Datum;Belegnummer;Belegnummer2;Betrag;Soll-Konto;Haben-Konto;DATEV-Schl\xFCssel;Buchungstext;W\xE4hrung;"
      "Kostenstelle1;Kostenstelle2";
  const std::string headerInUtf8 =
      "Datum;Belegnummer;Belegnummer2;Betrag;Soll-Konto;Haben-Konto;DATEV-Schl\xC3\xBCssel;Buchungstext;"
      "W\xC3\xA4hrung;Kostenstelle1;Kostenstelle2";
  for (int file = 0; file < 300; ++file) {
    const bool faulty = file % 3 != 0;
    const char* lineEnd = file % 4 == 0 ? "\n" : "\r\n";
    // Marked as UTF-8 every fifth file: a Windows-1252 letter is then a fault of its own kind.
    std::string text = file % 5 == 0 ? "\xEF\xBB\xBF" + headerInUtf8 + lineEnd : header + lineEnd;
    const int count = 2 + static_cast<int>(below(60));
    for (int row = 0; row < count; ++row) {
      const size_t kind = faulty ? below(rows.size()) : below(8);
      text += rows[kind];
      if (row + 1 < count || below(2) == 0) text += lineEnd;
    }
    SCOPED_TRACE(file);
    const Outcome inOne = read(text, std::numeric_limits<std::size_t>::max());
    const Outcome inParts = read(text, 0);
    EXPECT_EQ(inParts.read, inOne.read);
    EXPECT_EQ(inParts.error, inOne.error);
    EXPECT_EQ(inParts.values, inOne.values);
    if (inOne.read) {
      EXPECT_EQ(inParts.dates, inOne.dates);
    }
  }
}

// The values are written over the file's own bytes as they are read; values that grow (an
// amount completed with its decimals) and values that shrink (quotes, blanks, rows without a
// value) must never reach what is not read yet, whatever room the rows before have left.
TEST(KarteiCsv, ValuesThatGrowOrShrinkLeaveTheRestOfTheFileIntact) {
  const Database db = MakeBookingDatabase();
  const struct {
    const char* row;
    const char* betrag;
    const char* buchungstext;
  } kinds[] = {
      // Mostly two bytes more than the row, so that the room left runs out again and again.
      {"7;\n", "7.00", ""},
      {"7;\n", "7.00", ""},
      {"7;\n", "7.00", ""},
      {" 7.00;\n", "7.00", ""},           // two less
      {"1;\"a\"\"b\"\n", "1.00", "a\"b"},  // three more, then three less
      {";\n", nullptr, nullptr},          // no booking, two bytes less
  };
  std::string file = "Betrag;Buchungstext\n";
  std::vector<std::vector<std::string>> expected;
  uint32_t state = 1;
  for (int i = 0; i < 3000; ++i) {
    state = state * 1103515245u + 12345u;
    const auto& kind = kinds[(state >> 16) % std::size(kinds)];
    file += kind.row;
    if (kind.betrag != nullptr) expected.push_back({"", "", "", kind.betrag, "", "", "", kind.buchungstext, "", "", ""});
  }
  std::vector<std::vector<std::string>> read;
  std::string error;
  ASSERT_TRUE(ReadCsv(file, db, AllColumns(db), read, error)) << error;
  EXPECT_EQ(read, expected);
}

TEST(KarteiCsv, Utf8WithByteOrderMarkIsReadAsWindows1252) {
  const Database db = MakeBookingDatabase();
  const std::string file =
      "\xEF\xBB\xBF"
      "W\xC3\xA4hrung;Buchungstext;DATEV-Schl\xC3\xBCssel\r\n"
      "\xE2\x82\xAC;Gr\xC3\xBC\xC3\x9F" "e \xE2\x80\x9E" "a\xE2\x80\x9C;9\r\n";
  std::vector<std::vector<std::string>> read;
  std::string error;
  ASSERT_TRUE(ReadCsv(file, db, AllColumns(db), read, error)) << error;
  ASSERT_EQ(read.size(), 1u);
  EXPECT_EQ(read[0][bw::kFieldWaehrung], "\x80");
  EXPECT_EQ(read[0][bw::kFieldBuchungstext], "Gr\xFC\xDF" "e \x84" "a\x93");
  EXPECT_EQ(read[0][bw::kFieldDatevSchluessel], "9");
}

// Without a mark, a file that is valid UTF-8 and holds bytes above 127 is UTF-8 (as spreadsheet
// programs guess); a file with any byte sequence UTF-8 does not allow is Windows-1252.
TEST(KarteiCsv, WithoutByteOrderMarkTheBytesDecideTheEncoding) {
  struct Case {
    const char* name;
    std::string file;
    std::string text;  // the Buchungstext read, Windows-1252
  };
  const Case cases[] = {
      {"Utf8Umlauts", "Buchungstext\r\nB\xC3\xBCro M\xC3\xBCller Stra\xC3\x9F" "e\r\n", "B\xFCro M\xFCller Stra\xDF" "e"},
      {"Utf8HeaderAndValue", "Datum;W\xC3\xA4hrung;Buchungstext\r\n1.1.2006;\xE2\x82\xAC;\xC3\x84\r\n", "\xC4"},
      {"OneStrayByte", "Buchungstext\r\n\xC3\xA4\x80\r\n", "\xC3\xA4\x80"},
      {"Windows1252Umlauts", "Buchungstext\r\nB\xFCro M\xFCller Stra\xDF" "e\r\n", "B\xFCro M\xFCller Stra\xDF" "e"},
      {"CutSequenceAtTheEnd", "Buchungstext\r\nA\xC3", "A\xC3"},
      {"PlainAscii", "Buchungstext\r\nBuero\r\n", "Buero"},
  };
  const Database db = MakeBookingDatabase();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::vector<std::string>> read;
    std::string error;
    ASSERT_TRUE(ReadCsv(c.file, db, AllColumns(db), read, error)) << error;
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0][bw::kFieldBuchungstext], c.text);
  }
}

struct RefusalCase {
  const char* name;
  std::string file;
  const char* where;  // "Zeile L, Spalte C"
  const char* why;    // a part of the reason
};

class KarteiCsvRefusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(KarteiCsvRefusal, NamesLineAndColumnAndReadsNothing) {
  const Database db = MakeBookingDatabase();
  std::vector<std::vector<std::string>> read = {{"unchanged"}};
  std::string error;
  EXPECT_FALSE(ReadCsv(GetParam().file, db, AllColumns(db), read, error));
  EXPECT_EQ(read, (std::vector<std::vector<std::string>>{{"unchanged"}}));
  EXPECT_EQ(error.rfind(GetParam().where, 0), 0u) << error;
  EXPECT_NE(error.find(GetParam().why), std::string::npos) << error;
}

const RefusalCase kRefusals[] = {
    {"UnknownColumn", "Datum;Konto;Betrag\r\n1.1.2006;1;2\r\n", "Zeile 1, Spalte 2", "„Konto“ ist unbekannt"},
    {"ColumnNamesAreExact", "Datum;betrag\r\n", "Zeile 1, Spalte 2", "„betrag“ ist unbekannt"},
    {"EmptyColumnName", "Datum;;Betrag\r\n", "Zeile 1, Spalte 2", "„“ ist unbekannt"},
    {"DuplicateColumn", "Datum;Betrag;Datum\r\n", "Zeile 1, Spalte 3", "schon in Spalte 1"},
    // The header is UTF-8, a value is not: the whole file is read as Windows-1252.
    {"Utf8HeaderInWindows1252File", "Datum;W\xC3\xA4hrung\r\n1.1.2006;\xFC\r\n", "Zeile 1, Spalte 2",
     "UTF-8 ohne Byte-Order-Mark"},
    // Valid UTF-8 without a mark, but with a character Windows-1252 has no byte for.
    {"Utf8WithoutMarkBeyondWindows1252", "Buchungstext\r\n\xE2\x86\x92\r\n", "Zeile 2, Spalte 1",
     "in UTF-8 geschrieben"},
    {"EmptyFile", "", "Zeile 1", "Spaltennamen"},
    {"EmptyHeader", "\r\n1.1.2006\r\n", "Zeile 1", "Spaltennamen"},
    {"MoreValuesThanHeader", "Datum;Betrag\r\n1.1.2006;5\r\n2.1.2006;5;x\r\n", "Zeile 3, Spalte 3",
     "3 Werte, die Kopfzeile aber nur 2"},
    {"FewerValuesThanHeader", "Datum;Betrag;Soll-Konto\r\n1.1.2006;5;1200\r\n2.1.2006;5\r\n", "Zeile 3, Spalte 3",
     "nur 2 Werte, die Kopfzeile aber 3"},
    {"OneValueOfSeveral", "Datum;Betrag\r\n1.1.2006\r\n", "Zeile 2, Spalte 2", "nur 1 Wert, die Kopfzeile aber 2"},
    {"UnterminatedQuote", "Datum;Buchungstext\r\n1.1.2006;ok\r\n2.1.2006;\"offen\r\n3.1.2006;x\r\n",
     "Zeile 3, Spalte 2", "nicht geschlossen"},
    {"TextAfterClosingQuote", "Buchungstext;Datum\r\n\"a\"b;1.1.2006\r\n", "Zeile 2, Spalte 1",
     "schließenden Anführungszeichen"},
    {"AmountNotANumber", "Datum;Betrag\r\n1.1.2006;12,5\r\n2.1.2006;zwölf\r\n", "Zeile 3, Spalte 2 („Betrag“)",
     "„zwölf“ ist kein Betrag"},
    {"AmountWithBadGrouping", "Betrag\r\n1.23,50\r\n", "Zeile 2, Spalte 1", "kein Betrag"},
    {"AmountAmbiguousDot", "Betrag\r\n1.234\r\n", "Zeile 2, Spalte 1", "mehrdeutig"},
    {"AmountTooManyDecimals", "Betrag\r\n1,234\r\n", "Zeile 2, Spalte 1", "Nachkommastellen"},
    {"AmountTwoCommas", "Betrag\r\n1,2,3\r\n", "Zeile 2, Spalte 1", "kein Betrag"},
    {"AccountWithDecimals", "Soll-Konto;Haben-Konto\r\n1200;8400,00\r\n", "Zeile 2, Spalte 2 („Haben-Konto“)",
     "keine ganze Zahl"},
    {"PostingKeyNotANumber", "DATEV-Schlüssel\r\nneun\r\n", "Zeile 2, Spalte 1", "keine ganze Zahl"},
    {"DateNotARealDay", "Datum\r\n31.4.2006\r\n", "Zeile 2, Spalte 1 („Datum“)", "kein gültiges Datum"},
    {"DateTwoDigitYear", "Datum\r\n1.4.06\r\n", "Zeile 2, Spalte 1", "kein gültiges Datum"},
    {"DateOtherSeparator", "Datum\r\n1/4/2006\r\n", "Zeile 2, Spalte 1", "kein gültiges Datum"},
    {"DateMissingParts", "Datum\r\n12..2006\r\n", "Zeile 2, Spalte 1", "kein gültiges Datum"},
    {"LineCountsLineBreaksInQuotes", "Buchungstext;Betrag\r\n\"zwei\r\nZeilen\";1\r\n\"x\";x\r\n",
     "Zeile 4, Spalte 2", "kein Betrag"},
    {"Utf8NotWindows1252", "\xEF\xBB\xBF" "Datum;Buchungstext\r\n1.1.2006;\xE2\x86\x92\r\n", "Zeile 2, Spalte 2",
     "Windows-1252"},
    {"Utf8Broken", "\xEF\xBB\xBF" "Buchungstext\r\n\xC3\r\n", "Zeile 2, Spalte 1", "kein UTF-8"},
};

INSTANTIATE_TEST_SUITE_P(Files, KarteiCsvRefusal, ::testing::ValuesIn(kRefusals),
                         [](const ::testing::TestParamInfo<RefusalCase>& info) { return info.param.name; });

// The database keeps texts up to their first NUL; a value with a NUL byte would lose the rest.
TEST(KarteiCsv, ANulByteInAValueIsRefused) {
  using namespace std::string_literals;
  const Database db = MakeBookingDatabase();
  const struct {
    std::string file;
    const char* where;
  } cases[] = {
      {"Buchungstext;Datum\r\nok;1.1.2006\r\nab\0cd;2.1.2006\r\n"s, "Zeile 3, Spalte 1"},
      {"Datum;Buchungstext\r\n1.1.2006;\"a;\0\"\r\n"s, "Zeile 2, Spalte 2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    std::vector<std::vector<std::string>> read;
    std::string error;
    EXPECT_FALSE(ReadCsv(c.file, db, AllColumns(db), read, error));
    EXPECT_EQ(error.rfind(c.where, 0), 0u) << error;
    EXPECT_NE(error.find("Nullzeichen"), std::string::npos) << error;
  }
}

TEST(KarteiCsv, AmountsAreStoredInTheSchemasForm) {
  const struct {
    const char* text;
    const char* stored;  // nullptr: refused
  } cases[] = {
      {"1234,50", "1234.50"},   {"1.234,50", "1234.50"},   {"1.234.567,5", "1234567.50"}, {"-3,5", "-3.50"},
      {"+7", "7.00"},           {"0", "0.00"},             {"007,10", "7.10"},           {"-0,00", "0.00"},
      {" 12,30 ", "12.30"},     {"1234.50", "1234.50"},    {"1234.5", "1234.50"},         {"0.05", "0.05"},
      {"1.234.567", "1234567.00"}, {"12,500", "12.50"},    {"1,", nullptr},              {",5", nullptr},
      {"1.234", nullptr},       {"12.345,6.7", nullptr},   {"1 234,50", nullptr},        {"EUR 5", nullptr},
      {"--5", nullptr},         {"5-", nullptr},           {"1e3", nullptr},             {"12,345", nullptr},
      {"1234.567", nullptr},    {"12.34.56", nullptr},     {"-", nullptr},               {".", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::string reason;
    const auto stored = NormalizeAmount(c.text, 2, reason);
    ASSERT_EQ(stored.has_value(), c.stored != nullptr) << (stored ? *stored : reason);
    if (stored) EXPECT_EQ(*stored, c.stored);
    else EXPECT_FALSE(reason.empty());
  }
}

TEST(KarteiCsv, AmountsWithADecimalPointComeOutInTheStoredForm) {
  const struct {
    const char* text;
    int decimals;
    const char* stored;  // nullptr: refused
  } cases[] = {
      {"1234.50", 2, "1234.50"}, {"-3.50", 2, "-3.50"},   {"0.05", 2, "0.05"},     {"-0.05", 2, "-0.05"},
      {"-0.00", 2, "0.00"},      {"00.50", 2, "0.50"},    {"-007.10", 2, "-7.10"}, {"12.3", 2, "12.30"},
      {"12.300", 2, nullptr},    {".50", 2, nullptr},     {"-.50", 2, nullptr},    {"5.", 2, nullptr},
      {"1.234", 3, nullptr},     {"1.2345", 4, "1.2345"}, {"-0.0", 1, "0.0"},      {"7.5", 1, "7.5"},
      {"7.50", 1, "7.5"},        {"--1.00", 2, nullptr},  {"1.00 ", 2, "1.00"},    {"+1.00", 2, "1.00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " / " + std::to_string(c.decimals));
    std::string reason;
    const auto stored = NormalizeAmount(c.text, c.decimals, reason);
    ASSERT_EQ(stored.has_value(), c.stored != nullptr) << (stored ? *stored : reason);
    if (stored) {
      EXPECT_EQ(*stored, c.stored);
    }
  }
}

TEST(KarteiCsv, WholeNumbersAndDates) {
  EXPECT_TRUE(IsWholeNumber("1200"));
  EXPECT_TRUE(IsWholeNumber(" 0 "));
  EXPECT_TRUE(IsWholeNumber("-1"));
  EXPECT_FALSE(IsWholeNumber("1.200"));
  EXPECT_FALSE(IsWholeNumber("12a"));
  EXPECT_FALSE(IsWholeNumber("-"));
  EXPECT_FALSE(IsWholeNumber(""));
  EXPECT_TRUE(IsRealDate("3.3.2006"));
  EXPECT_TRUE(IsRealDate("03.03.2006"));
  EXPECT_TRUE(IsRealDate(" 29.2.2004 "));
  EXPECT_FALSE(IsRealDate("29.2.2006"));
  EXPECT_FALSE(IsRealDate("0.1.2006"));
  EXPECT_FALSE(IsRealDate("1.13.2006"));
  EXPECT_FALSE(IsRealDate("001.1.2006"));
  EXPECT_FALSE(IsRealDate("1.1.2006.1"));
  EXPECT_FALSE(IsRealDate("1.1.20061"));
  EXPECT_FALSE(IsRealDate("1.1."));
}

}  // namespace
}  // namespace kartei
