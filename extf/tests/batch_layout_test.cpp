/*
 * Tests the batch layout builders: the header line, the heading line, a row line, amount text, the
 * whole file and its name. Header supplies one fixed batch header reused by several tests. Fields
 * splits a built line at every ";" so single fields can be checked; it ignores quotes, which works
 * because no test value contains a ";".
 */
#include "extf/batch_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace extf {
namespace {

// A trailing ";" yields a final empty field, so field counts include empty trailing columns.
std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t begin = 0;
  for (;;) {
    const std::size_t end = line.find(';', begin);
    fields.push_back(line.substr(begin, end == std::string::npos ? end : end - begin));
    if (end == std::string::npos) return fields;
    begin = end + 1;
  }
}

BatchHeader Header() {
  BatchHeader header;
  header.createdAt = "20240130140440439";
  header.beraternummer = 29098;
  header.mandantennummer = 55003;
  header.wjBeginn = {2024, 1, 1};
  header.sachkontenlaenge = 4;
  header.datumVom = {2024, 1, 1};
  header.datumBis = {2024, 8, 31};
  header.bezeichnung = "Buchungen 01.01.-31.08.2024";
  header.diktatkuerzel = "WD";
  return header;
}

TEST(BatchLayout, HeaderLineIsTheFormatsWithTheBatchsValues) {
  EXPECT_EQ(BuildHeaderLine(Header()),
            "\"EXTF\";700;21;\"Buchungsstapel\";13;20240130140440439;;\"RE\";\"BUCHWANDLER\";\"\";29098;55003;"
            "20240101;4;20240101;20240831;\"Buchungen 01.01.-31.08.2024\";\"WD\";1;0;0;\"EUR\";;\"\";;;\"\";;;"
            "\"\";\"\"");
  // Changes three settings and checks that only their fields move: field 13 takes the
  // business-year start, 14 the account length, 21 the Festschreibung flag (0-based indexes 12,
  // 13, 20).
  BatchHeader locked = Header();
  locked.festschreibung = true;
  locked.sachkontenlaenge = 8;
  locked.wjBeginn = {2023, 7, 1};
  const std::vector<std::string> fields = Fields(BuildHeaderLine(locked));
  // The header line always has 31 fields, whatever the values.
  ASSERT_EQ(fields.size(), 31u);
  EXPECT_EQ(fields[12], "20230701");
  EXPECT_EQ(fields[13], "8");
  EXPECT_EQ(fields[20], "1");
}

TEST(BatchLayout, ColumnLineNamesTheColumnsOfVersion13) {
  const std::vector<std::string> names = Fields(std::string(ColumnLine()));
  ASSERT_EQ(names.size(), kColumnCount);
  EXPECT_EQ(names[0], "Umsatz (ohne Soll/Haben-Kz)");
  EXPECT_EQ(names[7], "Gegenkonto (ohne BU-Schl\xFCssel)");
  EXPECT_EQ(names[36], "KOST1 - Kostenstelle");
  EXPECT_EQ(names[48], "Zusatzinformation- Inhalt 1");
  EXPECT_EQ(names[113], "Festschreibung");
  EXPECT_EQ(names[124], "Abw. Skontokonto");
}

TEST(BatchLayout, RowPlacesItsValuesQuotesTextColumnsAndLeavesTheRestEmpty) {
  BatchRow row;
  row.cents = 123450;
  row.sollHaben = 'H';
  row.konto = 1200;
  row.gegenkonto = 10001;
  row.buSchluessel = "9";
  row.day = 3;
  row.month = 3;
  row.belegfeld1 = "RE-2024/17";
  row.belegfeld2 = "160324";
  // The embedded quotes must come out doubled inside the quoted column 14.
  row.buchungstext = "Miete \"M\xE4rz\"";
  row.kost1 = "K 1";
  row.kost2 = "";
  const std::vector<std::string> fields = Fields(BuildRowLine(row));
  ASSERT_EQ(fields.size(), kColumnCount);
  // Text columns are quoted even when empty, as columns 3, 38 and 118 show, while empty numeric
  // columns stay bare; day and month form four digits, "0303".
  const std::vector<std::pair<std::size_t, std::string>> expected = {
      {1, "1234,50"}, {2, "\"H\""},          {3, "\"\""},          {4, ""},
      {7, "1200"},    {8, "10001"},          {9, "\"9\""},         {10, "0303"},
      {11, "\"RE-2024/17\""}, {12, "\"160324\""}, {13, ""},       {14, "\"Miete \"\"M\xE4rz\"\"\""},
      {37, "\"K 1\""}, {38, "\"\""},         {39, ""},             {114, ""},
      {118, "\"\""},  {125, ""},
  };
  for (const auto& [column, text] : expected) EXPECT_EQ(fields[column - 1], text) << "column " << column;
  // Every column's quoting must agree with IsTextColumn, so the two lists cannot drift apart.
  for (std::size_t column = 1; column <= kColumnCount; ++column) {
    const bool quoted = fields[column - 1].size() >= 2 && fields[column - 1].front() == '"';
    EXPECT_EQ(quoted, IsTextColumn(column)) << "column " << column;
  }
}

TEST(BatchLayout, AmountsHaveTwoDecimalsAndNoGrouping) {
  EXPECT_EQ(AmountText(1), "0,01");
  EXPECT_EQ(AmountText(100), "1,00");
  EXPECT_EQ(AmountText(6408300), "64083,00");
  // The largest amount MapBooking allows still prints with ten digits before the comma.
  EXPECT_EQ(AmountText(999999999999), "9999999999,99");
}

TEST(BatchLayout, WholeFileEndsEveryLineWithCrLf) {
  BatchRow row;
  row.cents = 100;
  row.konto = 1;
  row.gegenkonto = 2;
  const std::string file = BuildBatch(Header(), {row, row});
  const std::string expected = BuildHeaderLine(Header()) + "\r\n" + std::string(ColumnLine()) + "\r\n" +
                               BuildRowLine(row) + "\r\n" + BuildRowLine(row) + "\r\n";
  EXPECT_EQ(file, expected);
  // Every LF must follow a CR; four lines give four LFs, so the last line is terminated too.
  std::size_t lineFeeds = 0;
  for (std::size_t i = 0; i < file.size(); ++i) {
    if (file[i] != '\n') continue;
    ++lineFeeds;
    EXPECT_TRUE(i > 0 && file[i - 1] == '\r') << "at " << i;
  }
  EXPECT_EQ(lineFeeds, 4u);
}

TEST(BatchLayout, FileNameNamesAdvisorClientAndPeriod) {
  // Advisor, client and the batch period in YYYYMMDD form make up the name.
  EXPECT_EQ(BatchFileName(Header()), "EXTF_Buchungsstapel_29098_55003_20240101-20240831.csv");
}

}  // namespace
}  // namespace extf
