/*
 * Tests for the KNE writer, which turns a header and bookings into a 256-byte control file and a
 * data file made of 256-byte blocks. The header is checked for ranges and then written twice, as
 * the fixed-width control file and as the 93-byte head of the data file. Each booking becomes a
 * labelled record in which text fields are cleaned and cut. The last record carries the control
 * sum and the end mark. DataFileBuilder packs these units into blocks, either whole or streamed to
 * a sink. Its final block count is what BuildControlFile writes at offset 179.
 */
#include "kne/kne_format.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/collecting_sink.h"

namespace {

using kne::KneBooking;
using kne::KneHeader;
using kne::KneLayoutError;

// Header of the examples: period 1 January 2006 to 31 March 2006.
KneHeader ExampleHeader() {
  // The values are picked so that every field shows its padding: a short data carrier number, a
  // name longer than its field and a one-letter DFV mark.
  KneHeader header;
  header.datentraegernummer = 7;
  header.beraternummer = 1234567;
  header.beratername = "Steuerberater";  // 13 characters, cut to 9
  header.mandantennummer = 42;
  header.abrechnungsnummer = 3;
  header.dfvKennzeichen = "X";
  // The period gives the year "06" at offset 154 of the control file, and the dates "010106" and
  // "310306" written as DDMMYY.
  header.periodStart = {2006, 1, 1};
  header.periodEnd = {2006, 3, 31};
  return header;
}

// Builds expected bytes from their numeric values, so label and control bytes such as 0xB5 or 0x1C
// can be named without escape sequences running into the digits or letters that follow.
std::string Bytes(std::initializer_list<int> bytes) {
  std::string text;
  for (const int b : bytes) text.push_back(static_cast<char>(b));
  return text;
}

// The expected string spells out the control file piece by piece: data carrier number
// left-justified in 3 bytes, advisor number and name, a 95-space gap, then the "V" section with
// client, accounting number, period year, dates and the block count. The pieces add up to exactly
// 256 bytes.
TEST(KneControlFile, ByteExactLayout) {
  const std::string file = kne::BuildControlFile(ExampleHeader(), 1);
  const std::string expected = std::string("7  ") + "   " + "1234567" + "Steuerber" + " " + "00001" + "00001" +
                               std::string(95, ' ') + "V" + "00001" + "11" + "X " + "1234567" + "00042" +
                               "0003" + "06" + "0000" + "010106" + "310306" + "001" + "    " + "00001" + "001" +
                               " " + "1" + "1,4,4,-TVK    " + std::string(53, ' ');
  ASSERT_EQ(file.size(), 256u);
  EXPECT_EQ(file, expected);
  // Offset 154 holds the two-digit year of the period start, and 160 and 166 hold the start and
  // end dates.
  EXPECT_EQ(file.substr(154, 2), "06");
  EXPECT_EQ(file.substr(160, 6), "010106");
  EXPECT_EQ(file.substr(166, 6), "310306");
  // Offset 179 is the five-digit block count passed as the second argument, 1 here.
  EXPECT_EQ(file.substr(179, 5), "00001");
}

// Pushes every numeric field to its widest value and a start date after the end date. The builder
// accepts this, because it checks the years and dates one by one and does not compare them.
TEST(KneControlFile, FieldsAtTheirOffsets) {
  KneHeader header = ExampleHeader();
  header.datentraegernummer = 0;
  header.beraternummer = 9999999;
  header.beratername = "Müller";
  header.mandantennummer = 99999;
  header.abrechnungsnummer = 9999;
  header.dfvKennzeichen = "ABC";
  header.periodStart = {2099, 12, 31};
  // The year 2000 of the end date appears as "090200" at offset 166. The start year 2099 gives
  // "99" at 154 and "311299" at 160.
  header.periodEnd = {2000, 2, 9};
  const std::string file = kne::BuildControlFile(header, 99999);
  ASSERT_EQ(file.size(), 256u);
  const struct {
    std::size_t offset;
    std::string text;
  } fields[] = {{0, "0  "},       {3, "   "},        {6, "9999999"},         {13, "Müller   "},
                {22, " "},        {23, "0000100001"}, {33, std::string(95, ' ')}, {128, "V00001"},
                {134, "11"},      {136, "AB"},       {138, "9999999"},       {145, "99999"},
                {150, "9999"},    {154, "99"},       {156, "0000"},          {160, "311299"},
                {166, "090200"},  {172, "001"},      {175, "    "},          {179, "99999"},
                {184, "001 1"},   {189, "1,4,4,-TVK    "}, {203, std::string(53, ' ')}};
  // SCOPED_TRACE tags each failure with the field's offset, so a mismatch says which field moved.
  for (const auto& f : fields) {
    SCOPED_TRACE(f.offset);
    EXPECT_EQ(file.substr(f.offset, f.text.size()), f.text);
  }
}

// The 93-byte data header starts with 0x1D 0x18 and "1", then carries the same values as the
// control file in a different order. It has 36 spaces, a "y" at index 79, and a 0xB5-labelled
// "1,4,4,-TVK" field that ends with 0x1C and "y". The first unit of the data file starts at byte
// 93.
TEST(KneDataHeader, ByteExactLayout) {
  const std::string header = kne::BuildDataHeader(ExampleHeader());
  const std::string expected = Bytes({0x1D, 0x18}) + "1" + "7  " + "11" + "X " + "1234567" + "00042" + "0003" +
                               "06" + "010106" + "310306" + "001" + std::string(4 + 16 + 16, ' ') + "y" +
                               Bytes({0xB5}) + "1,4,4,-TVK" + Bytes({0x1C}) + "y";
  ASSERT_EQ(header.size(), 93u);
  EXPECT_EQ(header, expected);
  EXPECT_EQ(header.substr(26, 2), "06");
  EXPECT_EQ(header.substr(28, 6), "010106");
  EXPECT_EQ(header.substr(34, 6), "310306");
  EXPECT_EQ(header[79], 'y');
}

// The data carrier number is padded on the right with spaces to 3 bytes, at offset 0 of the
// control file and at offset 3 of the data header. For example, 42 becomes "42 ".
TEST(KneHeaderValues, DataCarrierLeftJustified) {
  const struct {
    uint32_t number;
    const char* text;
  } cases[] = {{0, "0  "}, {7, "7  "}, {42, "42 "}, {999, "999"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number);
    KneHeader header = ExampleHeader();
    header.datentraegernummer = c.number;
    EXPECT_EQ(kne::BuildControlFile(header, 1).substr(0, 3), c.text);
    EXPECT_EQ(kne::BuildDataHeader(header).substr(3, 3), c.text);
  }
}

// The advisor name is cut or padded to 9 bytes and the DFV mark to 2. An empty value becomes only
// spaces, and the file sizes stay 256 and 93.
TEST(KneHeaderValues, TextsCutAndPadded) {
  const struct {
    std::string name, nameField, dfv, dfvField;
  } cases[] = {{"ABCDEFGHIJKL", "ABCDEFGHI", "X", "X "},
               {"", "         ", "", "  "},
               {"Kurz", "Kurz     ", "XYZ", "XY"},
               {"ABCDEFGHI", "ABCDEFGHI", "AB", "AB"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    KneHeader header = ExampleHeader();
    header.beratername = c.name;
    header.dfvKennzeichen = c.dfv;
    const std::string control = kne::BuildControlFile(header, 1);
    ASSERT_EQ(control.size(), 256u);
    EXPECT_EQ(control.substr(13, 9), c.nameField);
    EXPECT_EQ(control.substr(136, 2), c.dfvField);
    const std::string data = kne::BuildDataHeader(header);
    ASSERT_EQ(data.size(), 93u);
    EXPECT_EQ(data.substr(8, 2), c.dfvField);
  }
}

// One refusal case: a name used for the test name, a change that breaks the otherwise valid
// example header, and a piece of text the error message must contain.
struct RefusedHeader {
  const char* name;
  void (*change)(KneHeader&);
  const char* wordInMessage;
};

class KneHeaderRefusal : public ::testing::TestWithParam<RefusedHeader> {};

// Every bad header has to be refused by both builders, by ValidateHeader and by the
// DataFileBuilder constructor, each throwing KneLayoutError.
TEST_P(KneHeaderRefusal, RefusesValuesTheFieldsCannotCarry) {
  KneHeader header = ExampleHeader();
  GetParam().change(header);
  // The unary plus turns the two captureless lambdas into plain function pointers. This gives the
  // initializer list a single element type.
  for (const auto& build : {+[](const KneHeader& h) { return kne::BuildControlFile(h, 1); },
                            +[](const KneHeader& h) { return kne::BuildDataHeader(h); }}) {
    try {
      build(header);
      // This line is reached only when the build returned normally. An exception of another type
      // escapes and fails the test.
      ADD_FAILURE() << "not refused";
    } catch (const KneLayoutError& error) {
      EXPECT_NE(std::string(error.what()).find(GetParam().wordInMessage), std::string::npos) << error.what();
    }
  }
  EXPECT_THROW(kne::ValidateHeader(header), KneLayoutError);
  EXPECT_THROW(kne::DataFileBuilder builder(header), KneLayoutError);
}

// The accepted ranges are: data carrier 0 to 999, advisor 1 to 9999999, client 1 to 99999,
// accounting 1 to 9999, and period years 2000 to 2099 with a real month and day. The messages are
// German and quote the value. A date in a message is written as day.month.year without
// zero-padding, as "1.1.2100" shows.
INSTANTIATE_TEST_SUITE_P(
    Ranges, KneHeaderRefusal,
    ::testing::Values(
        RefusedHeader{"DataCarrier1000", [](KneHeader& h) { h.datentraegernummer = 1000; },
                      "Die Datenträgernummer 1000 liegt außerhalb des erlaubten Bereichs von 0 bis 999."},
        RefusedHeader{"Advisor0", [](KneHeader& h) { h.beraternummer = 0; }, "Beraternummer 0"},
        RefusedHeader{"Advisor10000000", [](KneHeader& h) { h.beraternummer = 10000000; }, "1 bis 9999999"},
        RefusedHeader{"Client0", [](KneHeader& h) { h.mandantennummer = 0; }, "Mandantennummer 0"},
        RefusedHeader{"Client100000", [](KneHeader& h) { h.mandantennummer = 100000; }, "1 bis 99999."},
        RefusedHeader{"Accounting0", [](KneHeader& h) { h.abrechnungsnummer = 0; }, "Abrechnungsnummer 0"},
        RefusedHeader{"Accounting10000", [](KneHeader& h) { h.abrechnungsnummer = 10000; },
                      "Die Abrechnungsnummer 10000 liegt außerhalb des erlaubten Bereichs von 1 bis 9999."},
        RefusedHeader{"StartYear1999", [](KneHeader& h) { h.periodStart = {1999, 12, 31}; },
                      "Der Beginn des Auswertungszeitraums (31.12.1999) liegt außerhalb der Jahre 2000 bis 2099"},
        RefusedHeader{"EndYear2100", [](KneHeader& h) { h.periodEnd = {2100, 1, 1}; },
                      "Das Ende des Auswertungszeitraums (1.1.2100)"},
        RefusedHeader{"StartYear0", [](KneHeader& h) { h.periodStart = {0, 1, 1}; }, "2000 bis 2099"},
        RefusedHeader{"EndUnset", [](KneHeader& h) { h.periodEnd = {2006, -1, -1}; }, "kein gültiges Datum"},
        RefusedHeader{"StartMonth13", [](KneHeader& h) { h.periodStart = {2006, 13, 1}; }, "kein gültiges Datum"},
        RefusedHeader{"StartDay32", [](KneHeader& h) { h.periodStart = {2006, 1, 32}; }, "kein gültiges Datum"}),
    [](const ::testing::TestParamInfo<RefusedHeader>& info) { return std::string(info.param.name); });

// The lowest and highest allowed values pass. Substring 138..153 shows that advisor, client and
// accounting numbers are zero-padded: "0000001", "00001", "0001".
TEST(KneHeaderValues, RangeLimitsAreAccepted) {
  KneHeader header = ExampleHeader();
  header.datentraegernummer = 999;
  header.beraternummer = 1;
  header.mandantennummer = 1;
  header.abrechnungsnummer = 1;
  header.periodStart = {2000, 1, 1};
  header.periodEnd = {2099, 12, 31};
  EXPECT_NO_THROW(kne::ValidateHeader(header));
  const std::string control = kne::BuildControlFile(header, 1);
  EXPECT_EQ(control.substr(138, 16), "0000001000010001");
  EXPECT_EQ(control.substr(154, 2), "00");
}

// The block count has to fit the five-digit field at offset 179, so it must lie between 1 and
// 99999.
TEST(KneControlFile, RefusesBlockCountsTheFieldCannotCarry) {
  EXPECT_THROW(kne::BuildControlFile(ExampleHeader(), 0), KneLayoutError);
  EXPECT_THROW(kne::BuildControlFile(ExampleHeader(), 100000), KneLayoutError);
  EXPECT_EQ(kne::BuildControlFile(ExampleHeader(), 12345).substr(179, 5), "12345");
}

// 1234.50 as cents, posted on the 3rd of March. The currency is left unset, and the record then
// writes "EUR".
KneBooking ExampleBooking() {
  KneBooking booking;
  booking.cents = 123450;
  booking.postingKey = "9";
  booking.contraAccount = 8400;
  booking.documentNumber = "R17";
  booking.day = 3;
  booking.month = 3;
  booking.account = 1200;
  booking.bookingText = "Miete";
  return booking;
}

// The record layout is: sign and cents, "l" and posting key, "a" and contra account, 0xBD with the
// document number ending in 0x1C, "d" with DDMM, "e" with the account, 0x1E with the text ending
// in 0x1C, 0xB3 with the currency ending in 0x1C, and finally "y".
TEST(KneBookingRecord, ExampleRecord) {
  const std::string expected = "+123450l9a8400" + Bytes({0xBD}) + "R17" + Bytes({0x1C}) + "d0303e1200" +
                               Bytes({0x1E}) + "Miete" + Bytes({0x1C, 0xB3}) + "EUR" + Bytes({0x1C}) + "y";
  EXPECT_EQ(kne::BuildBookingRecord(ExampleBooking()), expected);
}

// The widest values each field holds are written as they are, the currency with its own code.
TEST(KneBookingRecord, WidestValuesAndForeignCurrencyAreWritten) {
  // These are the limits: 10 digits of cents, 9-digit accounts and a two-digit key. The currency
  // code is copied as given.
  KneBooking booking = ExampleBooking();
  booking.cents = -9999999999;
  booking.postingKey = "99";
  booking.account = 999999999;
  booking.contraAccount = 999999999;
  booking.currency = "USD";
  EXPECT_EQ(kne::BuildBookingRecord(booking), "-9999999999l99a999999999" + Bytes({0xBD}) + "R17" + Bytes({0x1C}) +
                                                  "d0303e999999999" + Bytes({0x1E}) + "Miete" +
                                                  Bytes({0x1C, 0xB3}) + "USD" + Bytes({0x1C}) + "y");
}

// An empty posting key drops "l" and its value. A document number that is empty or exactly "0"
// drops the whole 0xBD field, while "00" is kept. An empty text drops the 0x1E field. The amount,
// accounts, date and currency stay in every case.
TEST(KneBookingRecord, OptionalFieldsLeftOut) {
  const struct {
    const char* name;
    std::string postingKey, documentNumber, bookingText;
    std::string expected;
  } cases[] = {
      {"AllPresent", "9", "R17", "Miete",
       "+123450l9a8400\xBDR17\x1C" "d0303e1200\x1EMiete\x1C\xB3" "EUR\x1Cy"},
      {"NoPostingKey", "", "R17", "Miete",
       "+123450a8400\xBDR17\x1C" "d0303e1200\x1EMiete\x1C\xB3" "EUR\x1Cy"},
      {"DocumentNumberZero", "9", "0", "Miete", "+123450l9a8400d0303e1200\x1EMiete\x1C\xB3" "EUR\x1Cy"},
      {"DocumentNumberDoubleZeroKept", "9", "00", "Miete",
       "+123450l9a8400\xBD" "00\x1C" "d0303e1200\x1EMiete\x1C\xB3" "EUR\x1Cy"},
      {"NoDocumentNumber", "9", "", "Miete", "+123450l9a8400d0303e1200\x1EMiete\x1C\xB3" "EUR\x1Cy"},
      {"NoText", "9", "R17", "", "+123450l9a8400\xBDR17\x1C" "d0303e1200\xB3" "EUR\x1Cy"},
      {"OnlyRequired", "", "", "", "+123450a8400d0303e1200\xB3" "EUR\x1Cy"},
      {"TwoDigitKey", "40", "", "", "+123450l40a8400d0303e1200\xB3" "EUR\x1Cy"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    KneBooking booking = ExampleBooking();
    booking.postingKey = c.postingKey;
    booking.documentNumber = c.documentNumber;
    booking.bookingText = c.bookingText;
    EXPECT_EQ(kne::BuildBookingRecord(booking), c.expected);
  }
}

// Zero and positive amounts get "+" and negative ones "-", followed by the absolute cents with no
// padding or decimal point. The posting key is cleared so that "a" follows the digits directly.
TEST(KneBookingRecord, AmountSignAndCents) {
  const struct {
    int64_t cents;
    const char* start;
  } cases[] = {{-1250, "-1250a"}, {0, "+0a"}, {1999, "+1999a"}, {5, "+5a"}, {-1, "-1a"},
               {9999999999, "+9999999999a"}, {-9999999999, "-9999999999a"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cents);
    KneBooking booking = ExampleBooking();
    booking.cents = c.cents;
    booking.postingKey.clear();
    EXPECT_EQ(kne::BuildBookingRecord(booking).substr(0, std::string(c.start).size()), c.start);
  }
}

// Halves round away from zero: 0.125 gives 13 and -0.125 gives -13. The value -0.0 gives 0. 1e16
// still fits, as 10^18 cents.
TEST(KneBookingRecord, AmountToCents) {
  const struct {
    double amount;
    int64_t cents;
  } cases[] = {{-12.50, -1250}, {0.0, 0},       {-0.0, 0},     {19.99, 1999},  {1234.50, 123450},
               {0.005, 1},      {-0.005, -1},   {0.125, 13},   {-0.125, -13},  {0.004, 0},
               {100.0, 10000},  {50.0, 5000},   {-25.0, -2500}, {1e16, 1000000000000000000LL}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.amount);
    EXPECT_EQ(kne::AmountToCents(c.amount), c.cents);
  }
}

// 1e17 would be 10^19 cents, which is beyond the int64 range. These values, the infinities and NaN
// are refused rather than converted.
TEST(KneBookingRecord, AmountsBeyondCentsRefused) {
  for (const double amount : {1e17, -1e17, 1e300, std::numeric_limits<double>::infinity(),
                              -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()}) {
    SCOPED_TRACE(amount);
    EXPECT_THROW(kne::AmountToCents(amount), KneLayoutError);
  }
}

// Day and month are each zero-padded to two digits, day first: the 3rd of March becomes "0303".
TEST(KneBookingRecord, DateDayAndMonthTwoDigits) {
  const struct {
    int day, month;
    const char* field;
  } cases[] = {{3, 3, "d0303e"}, {31, 12, "d3112e"}, {1, 1, "d0101e"}, {15, 11, "d1511e"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    KneBooking booking = ExampleBooking();
    booking.day = c.day;
    booking.month = c.month;
    EXPECT_NE(kne::BuildBookingRecord(booking).find(c.field), std::string::npos);
  }
}

// The document number is cut to 12 bytes and the text to 30. The search for 31 x's proves nothing
// longer got through.
TEST(KneBookingRecord, TextsCutDefensively) {
  KneBooking booking = ExampleBooking();
  booking.documentNumber = "ABCDEFGHIJKLMNOP";
  booking.bookingText = std::string(40, 'x');
  const std::string record = kne::BuildBookingRecord(booking);
  EXPECT_NE(record.find("\xBD" "ABCDEFGHIJKL\x1C"), std::string::npos);
  EXPECT_NE(record.find("\x1E" + std::string(30, 'x') + "\x1C"), std::string::npos);
  EXPECT_EQ(record.find(std::string(31, 'x')), std::string::npos);
}

// The explicit length 7 keeps the embedded NUL in the string. Bytes below 0x20, 0x7F and the label
// bytes 0xB3, 0xB5 and 0xBD are removed from both texts. What is left is "R17" and "Miete", the
// same record as the plain example.
TEST(KneBookingRecord, ControlAndLabelBytesNeverInsideATextField) {
  KneBooking booking = ExampleBooking();
  booking.documentNumber = std::string("R\x1C\x00" "1\xBD\x1E" "7", 7);
  booking.bookingText = "Mi\x1C" "e\xB3t\xB5" "e\r\n\t\x7F\x18\x1D";
  const std::string record = kne::BuildBookingRecord(booking);
  EXPECT_EQ(record, "+123450l9a8400\xBDR17\x1C" "d0303e1200\x1EMiete\x1C\xB3" "EUR\x1Cy");
}

// Filtering comes before cutting: the three 0x1C bytes are removed first, then the 13 letters are
// cut to 12.
TEST(KneBookingRecord, DroppedBytesDoNotCountTowardsTheLength) {
  KneBooking booking = ExampleBooking();
  booking.documentNumber = "\x1C\x1C\x1C" "ABCDEFGHIJKLM";
  const std::string record = kne::BuildBookingRecord(booking);
  EXPECT_NE(record.find("\xBD" "ABCDEFGHIJKL\x1C"), std::string::npos);
}

// The empty and "0" rules apply after filtering. So "\x1C0" also drops the document field, and a
// text of only control bytes drops the text field.
TEST(KneBookingRecord, DocumentNumberOfOnlyControlBytesLeftOut) {
  KneBooking booking = ExampleBooking();
  booking.documentNumber = "\x1C\x1E";
  booking.bookingText = "\r\n";
  EXPECT_EQ(kne::BuildBookingRecord(booking), "+123450l9a8400d0303e1200\xB3" "EUR\x1Cy");
  booking.documentNumber = "\x1C" "0";
  EXPECT_EQ(kne::BuildBookingRecord(booking), "+123450l9a8400d0303e1200\xB3" "EUR\x1Cy");
}

// The UTF-8 literal comes out as single bytes, ü as 0xFC and € as 0x80, as in Windows-1252. These
// high bytes are kept, unlike the label bytes.
TEST(KneBookingRecord, HighLettersKeptInTexts) {
  KneBooking booking = ExampleBooking();
  booking.bookingText = "Büro€";
  EXPECT_NE(kne::BuildBookingRecord(booking).find("\x1E" "B\xFCro\x80\x1C"), std::string::npos);
}

// Each change must throw KneLayoutError with the given words. The posting key must be one or two
// digits, accounts must lie between 0 and 999999999, and cents must be at most 9999999999 in
// magnitude. The currency must be three capital letters, the day 1 to 31 and the month 1 to 12.
// Amounts in messages use German grouping, as in "100.000.000,00". INT64_MIN has its own message.
TEST(KneBookingRecord, RefusesWhatWouldBreakTheRecord) {
  const struct {
    const char* name;
    void (*change)(KneBooking&);
    const char* wordInMessage;
  } cases[] = {
      {"LetterInPostingKey", [](KneBooking& b) { b.postingKey = "4a"; }, "„4a“"},
      {"BlankInPostingKey", [](KneBooking& b) { b.postingKey = " 9"; }, "einer oder zwei Ziffern"},
      {"ThreeDigitPostingKey", [](KneBooking& b) { b.postingKey = "100"; }, "„100“ kann nicht"},
      {"NegativeContraAccount", [](KneBooking& b) { b.contraAccount = -8400; }, "Gegenkonto -8400"},
      {"NegativeAccount", [](KneBooking& b) { b.account = -1; }, "Konto -1"},
      {"TenDigitAccount", [](KneBooking& b) { b.account = 1000000000; }, "Konten bis 999999999"},
      {"TenDigitContraAccount", [](KneBooking& b) { b.contraAccount = 1000000000; }, "Das Gegenkonto hat mehr"},
      {"ElevenDigitAmount", [](KneBooking& b) { b.cents = 10000000000; }, "Der Betrag 100.000.000,00 kann"},
      {"ElevenDigitNegativeAmount", [](KneBooking& b) { b.cents = -10000000000; }, "bis 99.999.999,99 auf"},
      {"HugeAmount", [](KneBooking& b) { b.cents = INT64_MIN; }, "Der Betrag kann nicht"},
      {"CurrencyOfTwoLetters", [](KneBooking& b) { b.currency = "EU"; }, "„EU“"},
      {"CurrencyInSmallLetters", [](KneBooking& b) { b.currency = "usd"; }, "drei Buchstaben"},
      {"CurrencySign", [](KneBooking& b) { b.currency = "\x80"; }, "drei Buchstaben"},
      {"EmptyCurrency", [](KneBooking& b) { b.currency.clear(); }, "„“"},
      {"DayZero", [](KneBooking& b) { b.day = 0; }, "Tag 0"},
      {"Day32", [](KneBooking& b) { b.day = 32; }, "Tag 32"},
      {"Month13", [](KneBooking& b) { b.month = 13; }, "Monat 13"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    KneBooking booking = ExampleBooking();
    c.change(booking);
    try {
      kne::BuildBookingRecord(booking);
      ADD_FAILURE() << "not refused";
    } catch (const KneLayoutError& error) {
      EXPECT_NE(std::string(error.what()).find(c.wordInMessage), std::string::npos) << error.what();
    }
  }
}

// The total is written as "x" for zero or positive and "w" for negative, then its absolute value,
// then "y" and the end mark "z". INT64_MIN comes out as 9223372036854775808, one more than
// INT64_MAX.
TEST(KneControlSum, SignTotalAndEndMark) {
  const struct {
    int64_t total;
    const char* text;
  } cases[] = {{1000 - 2500, "w1500yz"}, {0, "x0yz"},      {15000, "x15000yz"},
               {-1, "w1yz"},              {INT64_MIN, "w9223372036854775808yz"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.total);
    EXPECT_EQ(kne::BuildControlSumAndEndMark(c.total), c.text);
  }
}

// A unit of exactly length bytes that starts like a booking record.
std::string UnitOfLength(std::size_t length) {
  // The prefix is cut for lengths below 12. For example, UnitOfLength(1) is just "y".
  std::string unit = "+0a0d0101e0";
  unit.resize(length - 1, '0');
  return unit + "y";
}

// With one booking and its control sum as a single unit, the file is the header, then the unit,
// then 0x00 bytes up to 256.
TEST(KneDataFile, SingleBookingIsOneBlock) {
  kne::DataFileBuilder builder(ExampleHeader());
  const std::string unit = kne::BuildBookingRecord(ExampleBooking()) + kne::BuildControlSumAndEndMark(123450);
  builder.AppendUnit(unit);
  const std::string file = builder.Finish();
  ASSERT_EQ(file.size(), 256u);
  EXPECT_EQ(builder.BlockCount(), 1u);
  EXPECT_EQ(file.substr(0, 93), kne::BuildDataHeader(ExampleHeader()));
  EXPECT_EQ(file.substr(93, unit.size()), unit);
  EXPECT_EQ(file.substr(93 + unit.size()), std::string(256 - 93 - unit.size(), '\0'));
}

// 93 + 157 = 250. A unit may end exactly at byte 250, which leaves the six 0x00 bytes that end
// every block.
TEST(KneDataFile, UnitReachingExactly250StaysInItsBlock) {
  kne::DataFileBuilder builder(ExampleHeader());
  builder.AppendUnit(UnitOfLength(250 - 93));
  EXPECT_EQ(builder.UsedInBlock(), 250u);
  const std::string file = builder.Finish();
  ASSERT_EQ(file.size(), 256u);
  EXPECT_EQ(file.substr(93, 157), UnitOfLength(157));
  EXPECT_EQ(file.substr(250), std::string(6, '\0'));
}

// After the first unit 193 bytes are used. 193 + 58 = 251 would pass 250, so the second unit moves
// to byte 256. The 63 bytes left over are filled with 0x00, and UsedInBlock counts from the new
// block.
TEST(KneDataFile, UnitReaching251StartsTheNextBlock) {
  kne::DataFileBuilder builder(ExampleHeader());
  builder.AppendUnit(UnitOfLength(100));  // used 193
  builder.AppendUnit(UnitOfLength(58));   // would be 251
  EXPECT_EQ(builder.UsedInBlock(), 58u);
  const std::string file = builder.Finish();
  ASSERT_EQ(file.size(), 512u);
  EXPECT_EQ(builder.BlockCount(), 2u);
  EXPECT_EQ(file.substr(193, 63), std::string(63, '\0'));
  EXPECT_EQ(file.substr(256, 58), UnitOfLength(58));
  EXPECT_EQ(file.substr(314), std::string(512 - 314, '\0'));
}

// 93 + 250 passes 250, so the first block holds only the header. Each 250-byte unit then fills a
// block of its own, which makes three blocks.
TEST(KneDataFile, UnitOf250BytesFillsAFreshBlock) {
  kne::DataFileBuilder builder(ExampleHeader());
  builder.AppendUnit(UnitOfLength(250));
  builder.AppendUnit(UnitOfLength(250));
  const std::string file = builder.Finish();
  ASSERT_EQ(file.size(), 3u * 256u);
  EXPECT_EQ(file.substr(93, 163), std::string(163, '\0'));
  EXPECT_EQ(file.substr(256, 250), UnitOfLength(250));
  EXPECT_EQ(file.substr(506, 6), std::string(6, '\0'));
  EXPECT_EQ(file.substr(512, 250), UnitOfLength(250));
  EXPECT_EQ(builder.BlockCount(), 3u);
}

// A unit longer than 250 bytes cannot fit into any block. Refusing it leaves the builder where it
// was, and Finish still gives just the header block.
TEST(KneDataFile, UnitLongerThan250Refused) {
  kne::DataFileBuilder builder(ExampleHeader());
  EXPECT_THROW(builder.AppendUnit(UnitOfLength(251)), KneLayoutError);
  // The refused unit left nothing behind.
  EXPECT_EQ(builder.UsedInBlock(), 93u);
  EXPECT_EQ(builder.Finish().size(), 256u);
}

TEST(KneDataFile, BlockRuleOverManyBookings) {
  // Every unit lies wholly inside one block, each block ends with at least six 0x00 bytes,
  // and units follow each other with only 0x00 filling between them.
  kne::DataFileBuilder builder(ExampleHeader());
  std::vector<std::string> units;
  for (int i = 0; i < 300; ++i) {
    KneBooking booking = ExampleBooking();
    // The amounts run from -9000 upward in steps of 137, and text lengths cycle from 0 to 30, so
    // unit sizes vary from block to block.
    booking.cents = i * 137 - 9000;
    booking.bookingText = std::string(static_cast<std::size_t>(i % 31), 'T');
    booking.documentNumber = std::to_string(i);
    units.push_back(kne::BuildBookingRecord(booking));
  }
  // The control sum and end mark join the last booking as one unit, so they stay in the same block
  // as that booking.
  units.back() += kne::BuildControlSumAndEndMark(-1);
  for (const std::string& unit : units) builder.AppendUnit(unit);
  const std::string file = builder.Finish();
  ASSERT_EQ(file.size() % 256, 0u);
  EXPECT_EQ(builder.BlockCount(), file.size() / 256);
  std::size_t position = 93;
  for (const std::string& unit : units) {
    std::size_t found = file.find(unit, position);
    ASSERT_NE(found, std::string::npos);
    // Only 0x00 bytes lie between the end of the previous unit and the start of this one.
    EXPECT_EQ(file.find_first_not_of('\0', position), found);
    // The first and last byte of the unit fall in the same 256-byte block, and the unit ends by
    // offset 250 of it.
    EXPECT_EQ(found / 256, (found + unit.size() - 1) / 256);
    EXPECT_LE(found % 256 + unit.size(), 250u);
    position = found + unit.size();
  }
  EXPECT_EQ(file.find_first_not_of('\0', position), std::string::npos);
  for (std::size_t block = 0; block < file.size(); block += 256) {
    EXPECT_EQ(file.substr(block + 250, 6), std::string(6, '\0'));
  }
}

TEST(KneDataFile, RefusesThe100000thBlock) {
  kne::DataFileBuilder builder(ExampleHeader());
  // Each unit of 250 bytes takes a block of its own after the first.
  for (uint32_t i = 1; i < kne::kMaxBlocks; ++i) builder.AppendUnit(UnitOfLength(250));
  EXPECT_EQ(builder.BlockCount(), kne::kMaxBlocks);
  // The last block has room for no more than what is left of it.
  builder.AppendUnit("");
  // A single byte no longer fits after the full last unit, and it would need block kMaxBlocks + 1.
  EXPECT_THROW(builder.AppendUnit(UnitOfLength(1)), KneLayoutError);
  const std::string file = builder.Finish();
  EXPECT_EQ(file.size(), kne::kMaxBlocks * 256);
  // The final count fills the five-digit field as 99999.
  EXPECT_EQ(kne::BuildControlFile(ExampleHeader(), builder.BlockCount()).substr(179, 5), "99999");
}

// Handed to a sink as it grows, the file is the same as the one kept whole, whatever its size;
// the limit of blocks counts what the sink already has.
TEST(KneDataFile, StreamedToASinkTheSameBytesAsKeptWhole) {
  // Unit lengths 10 + (i*37) % 241 range from 10 to 250. This makes the streamed and the whole
  // builder cross block borders at the same points.
  for (const std::size_t units : {std::size_t{0}, std::size_t{1}, std::size_t{300}, std::size_t{5000}}) {
    SCOPED_TRACE(units);
    kne::DataFileBuilder whole(ExampleHeader());
    bw::testing::CollectingSink sink;
    kne::DataFileBuilder streamed(ExampleHeader(), sink);
    for (std::size_t i = 0; i < units; ++i) {
      const std::string unit = UnitOfLength(10 + (i * 37) % 241);
      whole.AppendUnit(unit);
      streamed.AppendUnit(unit);
    }
    const std::string file = whole.Finish();
    // A streamed builder is ended with Close, and its bytes are all in the sink.
    streamed.Close();
    EXPECT_EQ(sink.received, file);
    EXPECT_EQ(streamed.BlockCount(), whole.BlockCount());
    if (units == 5000) {
      // 5000 units reach the sink in more than one piece, so the builder hands over bytes before
      // Close.
      EXPECT_GT(sink.pieces, 1);
    }
    // After streaming, the builder holds no file to hand out, and Take throws std::logic_error.
    EXPECT_THROW(streamed.Take(), std::logic_error);
  }
  bw::testing::CollectingSink sink;
  kne::DataFileBuilder streamed(ExampleHeader(), sink);
  // The block limit also holds while streaming, where earlier blocks are already in the sink.
  for (uint32_t i = 1; i < kne::kMaxBlocks; ++i) streamed.AppendUnit(UnitOfLength(250));
  streamed.AppendUnit("");
  EXPECT_THROW(streamed.AppendUnit(UnitOfLength(1)), KneLayoutError);
  streamed.Close();
  EXPECT_EQ(sink.received.size(), kne::kMaxBlocks * 256);
  EXPECT_EQ(streamed.BlockCount(), kne::kMaxBlocks);
}

// A second Finish gives back the same bytes. Appending after Finish throws std::logic_error.
TEST(KneDataFile, FinishIsFinal) {
  kne::DataFileBuilder builder(ExampleHeader());
  builder.AppendUnit(UnitOfLength(20));
  const std::string first = builder.Finish();
  EXPECT_EQ(builder.Finish(), first);
  EXPECT_THROW(builder.AppendUnit(UnitOfLength(5)), std::logic_error);
}

TEST(KneDataFile, TwoBookingExampleByteExact) {
  // 100.00 and 50.00 on 1200 against 8400, text "Bueromaterial", document "R-17/06", 3 March, key 9.
  KneBooking booking = ExampleBooking();
  booking.documentNumber = "R-17/06";
  booking.bookingText = "Bueromaterial";
  kne::DataFileBuilder builder(ExampleHeader());
  // 100.00 and 50.00 become 10000 and 5000 cents. Their sum of 15000 is the control sum in the
  // last unit.
  booking.cents = kne::AmountToCents(100.00);
  const std::string first = kne::BuildBookingRecord(booking);
  booking.cents = kne::AmountToCents(50.00);
  const std::string second = kne::BuildBookingRecord(booking);
  builder.AppendUnit(first);
  builder.AppendUnit(second + kne::BuildControlSumAndEndMark(10000 + 5000));
  const std::string file = builder.Finish();

  const std::string tail = "l9a8400\xBDR-17/06\x1C" "d0303e1200\x1E" "Bueromaterial\x1C\xB3" "EUR\x1Cy";
  EXPECT_EQ(first, "+10000" + tail);
  // 6 bytes of "+10000" plus 47 bytes of tail make 53.
  EXPECT_EQ(first.size(), 53u);
  // 53 + 52 + 8 = 113 bytes, starting at 93. It ends at 206, within the limit of 250, so the file
  // is a single block and the control file writes "00001".
  const std::string body = "+10000" + tail + "+5000" + tail + "x15000y" + "z";
  ASSERT_EQ(file.size(), 256u);
  EXPECT_EQ(file.substr(0, 93), kne::BuildDataHeader(ExampleHeader()));
  EXPECT_EQ(file.substr(93, body.size()), body);
  EXPECT_EQ(file.substr(93 + body.size()), std::string(256 - 93 - body.size(), '\0'));
  EXPECT_EQ(kne::BuildControlFile(ExampleHeader(), builder.BlockCount()).substr(179, 5), "00001");
}

}  // namespace
