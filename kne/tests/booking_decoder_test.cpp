/*
 * Tests the booking decoder on data-file images built byte by byte: a header area the decoder must
 * skip, then records made of a sign byte, an amount's digits, one-letter labels with digit runs,
 * byte labels with texts ended by 0x1C, and a closing 'y', usually followed by a control sum.
 * DecoderTest decodes either through DecodeBookingData, which returns whether a booking was added
 * and shows kNoBookings when none was, or through DecodeBookings, which only counts. FakeKartei
 * records every added record and every call. The cases fix the field mapping, the amount and date
 * texts, filling bytes, block crossings, text conversion, the end of the version record and where
 * decoding stops.
 */
#include "kne/booking_decoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "db/booking_schema.h"
#include "testing/fake_kartei.h"
#include "testing/scripted_user.h"

namespace bw {
namespace {

using testing::FakeKartei;
using testing::ScriptedUser;
using Fields = FakeKartei::Fields;

// The message DecodeBookingData shows through the user when a call adds no booking; each test
// expecting false sets it up before decoding.
constexpr const char* kNoBookings = "Es wurden keine Buchungen gefunden.";

// A data file image of exactly the bytes given, so that any read past the end is caught by
// the sanitizers: 93 bytes of header and version records the decoder must not look at,
// then the records.
std::vector<unsigned char> DataFile(const std::string& records) {
  std::vector<unsigned char> bytes(kFirstBookingOffset, 'H');
  bytes.insert(bytes.end(), records.begin(), records.end());
  return bytes;
}

// The booking of the layout's example: 1234.50, key 9, accounts 1200/8400, R17, 3 March, "Miete".
std::string ExampleRecord(char sign = '+') {
  // Traced: '+' sign, "123450" cents, 'l9' key, 'a8400' contra account, 0xBD "R17" 0x1C document
  // number, 'd0303' day and month, 'e1200' account, 0x1E "Miete" 0x1C text, 0xB3 "EUR" 0x1C
  // currency, and 'y' ending the record.
  return std::string(1, sign) + "123450l9a8400\xBDR17\x1C" "d0303e1200\x1EMiete\x1C\xB3" "EUR\x1Cy";
}

class DecoderTest : public ::testing::Test {
protected:
  // Clears importedRecords so each assertion sees only this call's ids; it always starts at
  // kFirstBookingOffset with one calendar year, so no version record is searched for.
  bool Decode(const std::vector<unsigned char>& bytes, int year = 2006) {
    state.importedRecords.clear();
    return DecodeBookingData(state, bytes.data(), bytes.size(), kFirstBookingOffset, year, user);
  }
  // As the import reads a data file: from the end of its version record, with its years.
  std::size_t DecodeFile(const std::vector<unsigned char>& bytes, const BookingYears& years) {
    state.importedRecords.clear();
    // Unlike Decode, the start comes from FirstBookingOffset, so the version record's real length
    // decides where records begin; the years may span a business year, and the result is a count
    // with no message shown.
    return DecodeBookings(state, bytes.data(), bytes.size(), FirstBookingOffset(bytes.data(), bytes.size()), years);
  }
  // Reports a failed expectation but still returns empty Fields when the count is not one, so the
  // caller's comparison fails instead of reading an empty vector.
  Fields Only() {
    EXPECT_EQ(fake.records.size(), 1u);
    return fake.records.empty() ? Fields{} : fake.records.front().fields;
  }

  ProcessState state;
  // FakeKartei is built on state, so it is declared after state: members are initialised in
  // declaration order.
  FakeKartei fake{state};
  ScriptedUser user;
};

TEST_F(DecoderTest, ExampleRecordFillsAllElevenFields) {
  EXPECT_TRUE(Decode(DataFile(ExampleRecord() + "x123450yz")));
  // The year 2006 is Decode's default; with '+' the 'e' account 1200 fills the Soll field and the
  // 'a' contra account 8400 the Haben field.
  const Fields expected{"03.03.2006", "R17", "", "1234.50", "1200", "8400", "9", "Miete", "EUR", "", ""};
  EXPECT_EQ(Only(), expected);
  ASSERT_EQ(state.importedRecords.size(), 1u);
  // The id FakeKartei gave the added record is the one listed in importedRecords.
  EXPECT_EQ(state.importedRecords[0], fake.records[0].id);
  // AddRecord once, then the eleven fields in index order.
  ASSERT_EQ(fake.calls.size(), 12u);
  EXPECT_EQ(fake.calls[0], "AddRecord");
  EXPECT_EQ(fake.CallCount("SetData"), 11);
  EXPECT_EQ(fake.foreignHandleCalls, 0);
}

TEST_F(DecoderTest, SignDecidesWhichAccountIsDebit) {
  struct Case {
    char sign;
    const char* soll;
    const char* haben;
  };
  // '+' puts the 'e' account into Soll and 'a' into Haben; '-' and any other sign byte, here '*',
  // swap them. The amount is written without a sign in every case.
  for (const Case& c : {Case{'+', "1200", "8400"}, Case{'-', "8400", "1200"}, Case{'*', "8400", "1200"}}) {
    SCOPED_TRACE(std::string("sign ") + c.sign);
    fake.records.clear();
    EXPECT_TRUE(Decode(DataFile(ExampleRecord(c.sign))));
    const Fields fields = Only();
    EXPECT_EQ(fields[kFieldSollKonto], c.soll);
    EXPECT_EQ(fields[kFieldHabenKonto], c.haben);
    EXPECT_EQ(fields[kFieldBetrag], "1234.50") << "the amount is kept without sign";
  }
}

TEST_F(DecoderTest, EachRecordKeepsItsOwnSign) {
  // Traced: the second record's '-' puts a (3) into Soll and e (4) into Haben; the third returns
  // to '+', so e (6) is Soll and a (5) Haben, and no sign carries over to the next record.
  EXPECT_TRUE(Decode(DataFile("+100a2e1y-200a3e4y+300a5e6yx200y")));
  ASSERT_EQ(fake.records.size(), 3u);
  EXPECT_EQ(fake.records[0].fields[kFieldSollKonto], "1");
  EXPECT_EQ(fake.records[0].fields[kFieldHabenKonto], "2");
  EXPECT_EQ(fake.records[1].fields[kFieldSollKonto], "3");
  EXPECT_EQ(fake.records[1].fields[kFieldHabenKonto], "4");
  EXPECT_EQ(fake.records[2].fields[kFieldSollKonto], "6");
  EXPECT_EQ(fake.records[2].fields[kFieldHabenKonto], "5");
  EXPECT_EQ(state.importedRecords.size(), 3u);
}

struct TextCase {
  const char* name;
  std::string digits;
  std::string expected;
};

TEST_F(DecoderTest, AmountDigitsInCents) {
  // The digits are cents: "5" gives "0.05", an empty run "0.00", leading zeros vanish, and twelve
  // nines give ten whole digits, more than the writer's kMaxAmountCents, since the decoder sets no
  // such limit.
  const std::vector<TextCase> cases = {
      {"five", "5", "0.05"},           {"nineteen99", "1999", "19.99"}, {"none", "", "0.00"},
      {"zero", "0", "0.00"},           {"leading_zeros", "007", "0.07"}, {"example", "123450", "1234.50"},
      {"large", "999999999999", "9999999999.99"},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.name);
    fake.records.clear();
    EXPECT_TRUE(Decode(DataFile("+" + c.digits + "e1y")));
    EXPECT_EQ(Only()[kFieldBetrag], c.expected);
  }
}

// The amount is "%.02f" of the digits read as a number times 0.01; short runs of digits are
// written without the double, and must come out the same.
TEST_F(DecoderTest, AmountsOfEveryLengthAsTheDoubleWritesThem) {
  // The reference text: the digits parsed as a double, times 0.01, printed fixed with two
  // decimals, so any rounding a long run suffers in the double shows in the expected text.
  auto viaDouble = [](const std::string& digits) {
    char text[400];
    const double value = std::strtod(digits.c_str(), nullptr) * 0.01;
    return std::string(text, std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 2).ptr);
  };
  // Hand-picked runs sit around 15 to 17 digits, where a double stops holding every integer and a
  // half cent may round either way; the 21-digit run checks leading zeros in a long run.
  std::vector<std::string> runs = {"1", "10", "99", "100", "101", "000000000000000000001", "999999999999995",
                                   "999999999999999", "1000000000000000", "9999999999999995", "12345678901234567"};
  uint64_t state = 7;
  for (int i = 0; i < 400; ++i) {
    // A linear congruential step from a fixed seed, so the 800 extra runs are the same on every
    // run; the two remainders give runs of up to 15 and up to 17 digits.
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    runs.push_back(std::to_string(state % 1000000000000000ULL));      // up to 15 digits
    runs.push_back(std::to_string(state % 100000000000000000ULL));    // up to 17 digits
  }
  for (const std::string& digits : runs) {
    SCOPED_TRACE(digits);
    fake.records.clear();
    EXPECT_TRUE(Decode(DataFile("+" + digits + "e1y")));
    EXPECT_EQ(Only()[kFieldBetrag], viaDouble(digits));
  }
}

TEST_F(DecoderTest, AmountBeyondAnyNumberEndsDecoding) {
  user.ExpectMessage(kNoBookings);
  // Four hundred nines are beyond the largest double: the first record ends decoding, the valid
  // record after it is never reached, nothing is added and kNoBookings is shown.
  EXPECT_FALSE(Decode(DataFile("+" + std::string(400, '9') + "e1y+100e1y")));
  EXPECT_TRUE(fake.records.empty());
  user.VerifyDone();
  // 300 digits still make a number: 1e298 written out with two decimals.
  EXPECT_TRUE(Decode(DataFile("+" + std::string(300, '9') + "e1y")));
  const std::string amount = Only()[kFieldBetrag];
  // 299 whole digits, the decimal point and two decimals.
  EXPECT_EQ(amount.size(), 299u + 3u);
  EXPECT_EQ(amount.substr(0, 2), "10");
  EXPECT_EQ(amount.substr(amount.size() - 3), ".00");
}

TEST_F(DecoderTest, DateDigitsGetDotsAndTheBookingYear) {
  // Traced from the cases: with four or more digits the first two are the day and the next two the
  // month, and any further digits stand before the year; with three the day has one digit; with
  // one or two all are the day and the month stays empty.
  const std::vector<TextCase> cases = {
      {"one_digit_day", "303", "3.03.2006"}, {"four_digits", "0101", "01.01.2006"},
      {"two_digits", "12", "12..2006"},      {"none", "", "..2006"},
      {"one_digit", "7", "7..2006"},         {"five_digits", "31122", "31.12.22006"},
      {"six_digits", "311299", "31.12.992006"},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.name);
    fake.records.clear();
    EXPECT_TRUE(Decode(DataFile("+1d" + c.digits + "y")));
    EXPECT_EQ(Only()[kFieldDatum], c.expected);
  }
  fake.records.clear();
  // The year passed to Decode is appended as given.
  EXPECT_TRUE(Decode(DataFile("+1d0303y"), 2099));
  EXPECT_EQ(Only()[kFieldDatum], "03.03.2099");
  fake.records.clear();
  EXPECT_TRUE(Decode(DataFile("+1e5y")));
  EXPECT_EQ(Only()[kFieldDatum], "") << "a record without d keeps an empty date";
}

TEST_F(DecoderTest, PostingKeyOnlyWithExactlyOneDigit) {
  // A key is stored only when the run after 'l' is exactly one digit; "40" and "123" are read
  // whole but leave the field empty, and 0x00 bytes inside a run do not split it, so "4", filling,
  // "0" counts as two digits.
  const std::vector<TextCase> cases = {
      {"one", "9", "9"}, {"zero", "0", "0"}, {"two", "40", ""}, {"none", "", ""}, {"three", "123", ""},
      // Filling is no separator: a run split by it is still one run.
      {"two_split_by_filling", std::string("4\0\0" "0", 4), ""}, {"one_after_filling", std::string("\0\0" "9", 3), "9"},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.name);
    fake.records.clear();
    EXPECT_TRUE(Decode(DataFile("+1l" + c.digits + "e5y")));
    const Fields fields = Only();
    EXPECT_EQ(fields[kFieldDatevSchluessel], c.expected);
    EXPECT_EQ(fields[kFieldSollKonto], "5") << "the run after l is read whole";
  }
}

// The labels of text runs and the fields they fill.
struct TextLabel {
  unsigned char label;
  int field;
};
// The six text labels and their fields; 0xBD and 0xBE fill the two document-number fields.
const TextLabel kTextLabels[] = {
    {0xBD, kFieldBelegnummer},   {0xBE, kFieldBelegnummer2},   {0x1E, kFieldBuchungstext},
    {0xB3, kFieldWaehrung},      {0xBB, kFieldKostenstelle1},  {0xBC, kFieldKostenstelle2},
};

TEST_F(DecoderTest, TextLabelsFillTheirFields) {
  for (const TextLabel& c : kTextLabels) {
    SCOPED_TRACE(::testing::Message() << "label 0x" << std::hex << int(c.label));
    fake.records.clear();
    // Text runs keep every byte but 0x1C, digits, letters and label bytes included.
    const std::string text = "A 1+y\xE4\xBD";
    // The text holds '+', 'y', digits and the 0xBD label byte, and only the 0x1C after it ends the
    // text, so the record goes on with 'e5'.
    EXPECT_TRUE(Decode(DataFile("+1" + std::string(1, char(c.label)) + text + "\x1C" "e5y")));
    const Fields fields = Only();
    // Apart from the labelled field, only the amount (1 cent, "0.01") and Soll ('e5' under '+')
    // are filled; every other field stays empty.
    for (int field = 0; field < kBookingFieldCount; ++field) {
      if (field == c.field) {
        EXPECT_EQ(fields[field], text);
      } else if (field == kFieldBetrag) {
        EXPECT_EQ(fields[field], "0.01");
      } else if (field == kFieldSollKonto) {
        EXPECT_EQ(fields[field], "5");
      } else {
        EXPECT_EQ(fields[field], "") << "field " << field;
      }
    }
  }
}

TEST_F(DecoderTest, DroppedLabelsAreReadOverAndStoreNothing) {
  // Each of these is read over: 'h', 'j', 'm', 'n' take a digit run and 'k' none; 0xB4, 0xB7, 0xBA
  // and 0xB8 take a text up to its 0x1C, and 0xB8 takes one byte more after it.
  const std::vector<TextCase> cases = {
      {"h", "h123", ""},
      {"j", "j4", ""},
      {"k", "k", ""},
      {"m", "m0099", ""},
      {"n", "n1", ""},
      {"b4_text", "\xB4text\x1C", ""},
      {"b7_text", "\xB7" "123\x1C", ""},
      {"ba_text", "\xBA\x1C", ""},
      {"b8_text_and_one_byte", "\xB8x\x1Cq", ""},  // the byte after the text (q) is not a label
      {"filling_inside", std::string("\0\0", 2), ""},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.name);
    fake.records.clear();
    EXPECT_TRUE(Decode(DataFile("+1e5" + c.digits + "a6y")));
    // 'a6' after the dropped part still fills Haben, so reading resumes right after it and no
    // dropped value reaches a field.
    const Fields expected{"", "", "", "0.01", "5", "6", "", "", "", "", ""};
    EXPECT_EQ(Only(), expected);
  }
}

TEST_F(DecoderTest, RepeatedLabelOverwritesAndDroppedValueDoesNot) {
  // Traced: 'e7' replaces 'e5' in Soll; 'l9' sets the key and 'l40', being two digits, is read
  // over without clearing the 9; the second 0xBD text "B" replaces "A".
  EXPECT_TRUE(Decode(DataFile("+1e5e7l9l40\xBD" "A\x1C\xBD" "B\x1Cy")));
  const Fields fields = Only();
  EXPECT_EQ(fields[kFieldSollKonto], "7");
  EXPECT_EQ(fields[kFieldDatevSchluessel], "9");
  EXPECT_EQ(fields[kFieldBelegnummer], "B");
}

TEST_F(DecoderTest, UnknownLabelEndsDecodingAndKeepsEarlierBookings) {
  // 'q' is no known label: decoding stops in the second record, which is not added, and the third
  // is never reached; the first booking stays, so the call returns true although no control sum
  // was reached.
  EXPECT_TRUE(Decode(DataFile("+100e1y+200e2q3y+300e3y")));
  ASSERT_EQ(fake.records.size(), 1u);
  EXPECT_EQ(fake.records[0].fields[kFieldBetrag], "1.00");
  EXPECT_EQ(state.importedRecords.size(), 1u);
}

TEST_F(DecoderTest, UnknownLabelInFirstRecordAddsNothing) {
  user.ExpectMessage(kNoBookings);
  // With the unknown label in the first record nothing is added, the call returns false and
  // kNoBookings is shown.
  EXPECT_FALSE(Decode(DataFile("+100q" + ExampleRecord())));
  EXPECT_TRUE(fake.records.empty());
  EXPECT_TRUE(state.importedRecords.empty());
}

TEST_F(DecoderTest, FillingBetweenRecordsIsSkipped) {
  // The first record and zero bytes fill the 256-byte block that began with the header, so the
  // second record starts the next block.
  std::string records = "+100e1y";
  records += std::string(256 - kFirstBookingOffset - records.size(), '\0');
  records += "+200e2yx300yz";
  // 13 is the length of "+200e2yx300yz", so the image ends exactly at 512 bytes.
  records += std::string(256 - 13, '\0');
  const auto bytes = DataFile(records);
  ASSERT_EQ(bytes.size(), 512u);
  EXPECT_TRUE(Decode(bytes));
  ASSERT_EQ(fake.records.size(), 2u);
  EXPECT_EQ(fake.records[1].fields[kFieldBetrag], "2.00");
  EXPECT_EQ(fake.records[1].fields[kFieldSollKonto], "2");
}

TEST_F(DecoderTest, ControlSumEndsDecoding) {
  for (char mark : {'x', 'w'}) {
    SCOPED_TRACE(std::string("control sum ") + mark);
    fake.records.clear();
    // Whatever follows the control sum, even a valid booking, is never looked at.
    EXPECT_TRUE(Decode(DataFile("+100e1y" + std::string(1, mark) + "100y+200e2y")));
    EXPECT_EQ(fake.records.size(), 1u);
  }
}

TEST_F(DecoderTest, TextWithoutEndOfTextRunsToTheEndAndIsNotAdded) {
  user.ExpectMessage(kNoBookings);
  // The text opened by 0x1E never meets a 0x1C, so the record is never completed and not added.
  EXPECT_FALSE(Decode(DataFile("+100e1\x1Emissing end y")));
  EXPECT_TRUE(fake.records.empty());
}

TEST_F(DecoderTest, OnlyFillingAfterTheHeaderAddsNothing) {
  user.ExpectMessage(kNoBookings);
  // Only zero bytes after the header: no record begins, AddRecord is never called and the call
  // returns false.
  EXPECT_FALSE(Decode(DataFile(std::string(256 - kFirstBookingOffset, '\0'))));
  EXPECT_TRUE(fake.records.empty());
  EXPECT_TRUE(state.importedRecords.empty());
  EXPECT_EQ(fake.CallCount("AddRecord"), 0);
}

// The first record is treated like every later one: filling before it is skipped and a
// control sum in its place ends the decoding.
TEST_F(DecoderTest, FirstBookingInTheSecondBlockIsRead) {
  // Zero bytes fill the whole first block after the header, so the first record starts at byte
  // 256.
  std::string records(256 - kFirstBookingOffset, '\0');
  records += ExampleRecord() + "x123450yz";
  EXPECT_TRUE(Decode(DataFile(records)));
  EXPECT_EQ(Only()[kFieldBetrag], "1234.50");
}

TEST_F(DecoderTest, ControlSumInPlaceOfTheFirstBookingAddsNothing) {
  user.ExpectMessage(kNoBookings);
  // A control sum where the first record would stand ends decoding with nothing added.
  EXPECT_FALSE(Decode(DataFile("x0yz")));
  EXPECT_TRUE(fake.records.empty());
}

TEST_F(DecoderTest, CutAnywhereInsideARecordAddsNothingAndReadsNoFurther) {
  const std::string record = ExampleRecord();
  // Every prefix of the example record, from empty to one byte short, adds nothing and shows
  // kNoBookings.
  for (std::size_t cut = 0; cut < record.size(); ++cut) {
    SCOPED_TRACE(::testing::Message() << "record cut after " << cut << " bytes");
    fake.records.clear();
    user.ExpectMessage(kNoBookings);
    // An exact-size buffer: a read past its end is a sanitizer error.
    EXPECT_FALSE(Decode(DataFile(record.substr(0, cut))));
    EXPECT_TRUE(fake.records.empty());
    user.VerifyDone();
  }
  // The whole record is added even with no control sum after it.
  fake.records.clear();
  EXPECT_TRUE(Decode(DataFile(record)));
  EXPECT_EQ(fake.records.size(), 1u);
}

TEST_F(DecoderTest, StartAtOrPastTheEndReadsNothing) {
  const std::vector<unsigned char> bytes = DataFile(ExampleRecord());
  // A start at or past the end reads nothing, without touching the data, and the call returns
  // false.
  for (std::size_t start : {bytes.size(), bytes.size() + 1, bytes.size() + 1000}) {
    SCOPED_TRACE(start);
    state.importedRecords.clear();
    user.ExpectMessage(kNoBookings);
    EXPECT_FALSE(DecodeBookingData(state, bytes.data(), bytes.size(), start, 2006, user));
    user.VerifyDone();
  }
  user.ExpectMessage(kNoBookings);
  // No data at all, a null pointer with size 0, is read as empty.
  EXPECT_FALSE(DecodeBookingData(state, nullptr, 0, kFirstBookingOffset, 2006, user));
  EXPECT_TRUE(fake.records.empty());
}

TEST_F(DecoderTest, ResultCountsOnlyThisCall) {
  // An id left from before does not count for this call: the result depends only on bookings it
  // adds, and the earlier entry is kept as it was.
  state.importedRecords = {17};
  user.ExpectMessage(kNoBookings);
  const auto bytes = DataFile("x0y");
  EXPECT_FALSE(DecodeBookingData(state, bytes.data(), bytes.size(), kFirstBookingOffset, 2006, user));
  EXPECT_EQ(state.importedRecords, std::vector<KARTEI_RECORD>{17});
}

// Every label the decoder keeps, in one record.
const std::string kFullRecord =
    "+123450l9a8400\xBDR17\x1C\xBE" "B2\x1C" "d0303e1200\x1EMiete\x1C\xB3" "EUR\x1C\xBBK1\x1C\xBCK2\x1Cy";
// B2 from 0xBE fills the third field; K1 and K2 from 0xBB and 0xBC the last two.
const Fields kFullFields{"03.03.2006", "R17", "B2", "1234.50", "1200", "8400", "9", "Miete", "EUR", "K1", "K2"};

// Writers that fill each block to its end let a record run on in the next block, wherever
// the boundary falls: inside the amount, a label's digits, a text, right after a label.
TEST_F(DecoderTest, FillingAnywhereInsideARecordIsPassedOver) {
  // at runs up to the record's size, so the filling also lands just before the control sum; 1 and
  // 6 zero bytes are tried at every position.
  for (std::size_t at = 0; at <= kFullRecord.size(); ++at) {
    for (std::size_t filling : {1u, 6u}) {
      SCOPED_TRACE(::testing::Message() << filling << " bytes of filling after byte " << at);
      std::string records = kFullRecord;
      records.insert(at, std::string(filling, '\0'));
      fake.records.clear();
      EXPECT_TRUE(Decode(DataFile(records + "x123450yz")));
      EXPECT_EQ(Only(), kFullFields);
    }
  }
}

// A data file as such writers make it: records of many lengths, each block filled with 1 to
// 6 bytes of 0x00 at its end and the stream going on in the next block.
std::vector<unsigned char> BlocksFilledAtTheirEnds(const std::string& stream) {
  std::vector<unsigned char> bytes(kFirstBookingOffset, 'H');
  std::size_t used = 0;
  for (std::size_t block = 0; used < stream.size(); ++block) {
    // The bytes left in the current block less 1 to 6 bytes of filling chosen by block % 6; the
    // first block, with 93 header bytes, takes 256 - 93 - 1 = 162 bytes of the stream.
    const std::size_t room = 256 - bytes.size() % 256 - (1 + block % 6);
    const std::size_t take = std::min(room, stream.size() - used);
    bytes.insert(bytes.end(), stream.begin() + used, stream.begin() + used + take);
    used += take;
    // take never reaches the block's last byte, so rounding up always pads to the end of the
    // current block and never a whole extra block.
    bytes.resize((bytes.size() / 256 + 1) * 256, 0x00);
  }
  return bytes;
}

TEST_F(DecoderTest, RecordsCrossingBlockEndsAreAllRead) {
  constexpr int kCount = 500;
  std::string stream;
  std::vector<Fields> expected;
  for (int i = 0; i < kCount; ++i) {
    // Every third record is negative, every fourth has a key, texts run from 5 to 30 bytes and the
    // dates vary, so records of many lengths fall across block ends.
    const bool positive = i % 3 != 0;
    const std::string cents = std::to_string(i * 10007 + 1);
    const std::string text = std::string("Text ") + std::string(i % 26, static_cast<char>('a' + i % 26));
    const std::string day = std::to_string(10 + i % 19);
    const std::string month = (i % 12 < 9 ? "0" : "") + std::to_string(i % 12 + 1);
    stream += std::string(1, positive ? '+' : '-') + cents + (i % 4 == 0 ? "l" + std::to_string(i % 10) : "") +
              "a" + std::to_string(8400 + i) + "\xBDR" + std::to_string(i) + "\x1C" "d" + day + month + "e" +
              std::to_string(1000 + i) + "\x1E" + text + "\x1C\xB3" "EUR\x1Cy";
    char amount[32];
    // The expected amount: the cents as whole part and two decimal digits.
    std::snprintf(amount, sizeof amount, "%d.%02d", (i * 10007 + 1) / 100, (i * 10007 + 1) % 100);
    const std::string account = std::to_string(1000 + i);
    const std::string contra = std::to_string(8400 + i);
    // A positive record puts the 'e' account into Soll, a negative one the 'a' contra account.
    expected.push_back({day + "." + month + ".2006", "R" + std::to_string(i), "", amount,
                        positive ? account : contra, positive ? contra : account,
                        i % 4 == 0 ? std::to_string(i % 10) : "", text, "EUR", "", ""});
  }
  const auto bytes = BlocksFilledAtTheirEnds(stream + "x0yz");
  // More than 100 blocks, so every amount of filling from 1 to 6 bytes comes up many times.
  ASSERT_GT(bytes.size() / 256, 100u);
  EXPECT_TRUE(Decode(bytes));
  ASSERT_EQ(fake.records.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(fake.records[i].fields, expected[i]) << "booking " << i;
  }
}

// DATEV's own programs write the letters of German texts in DATEV's character set.
TEST_F(DecoderTest, DatevLettersInTextFieldsArriveInWindows1252) {
  // The first record's text must arrive as the bytes in windows; the second's, same, must arrive
  // unchanged.
  const std::string datev = "Erl\x94se \x81\x84\x8E\x94\x99\x9A\xE1\x15\xFE" " A1";
  const std::string windows = "Erl\xF6se \xFC\xE4\xC4\xF6\xD6\xDC\xDF\xA7\x80" " A1";
  // Bytes both character sets agree on, Windows-1252 letters among them, stay as they are.
  const std::string same = "\xE4\xF6\xFC\xDF\x80\xC4 Miete-7 %";
  for (const TextLabel& c : kTextLabels) {
    SCOPED_TRACE(::testing::Message() << "label 0x" << std::hex << int(c.label));
    const std::string label(1, static_cast<char>(c.label));
    fake.records.clear();
    EXPECT_TRUE(Decode(DataFile("+1" + label + datev + "\x1Cy+2" + label + same + "\x1Cy")));
    ASSERT_EQ(fake.records.size(), 2u);
    EXPECT_EQ(fake.records[0].fields[c.field], windows);
    EXPECT_EQ(fake.records[1].fields[c.field], same);
  }
}

// 80 bytes of data header, then a version record with this text.
std::vector<unsigned char> WithVersion(const std::string& version, const std::string& records) {
  // With a 10-character version the record ends at 80 + 1 + 10 + 1 + 1 = 93 bytes,
  // kHeaderAndVersionSize.
  std::vector<unsigned char> bytes(80, 'H');
  const std::string rest = "\xB5" + version + "\x1Cy" + records;
  bytes.insert(bytes.end(), rest.begin(), rest.end());
  return bytes;
}

TEST_F(DecoderTest, FirstBookingStartsAfterTheVersionRecord) {
  struct Case {
    const char* name;
    std::vector<unsigned char> bytes;
    std::size_t offset;
  };
  std::vector<unsigned char> noEndOfText(80, 'H');
  noEndOfText.push_back(0xB5);
  for (char c : std::string("1,4,4,-TVK+100e1y")) noEndOfText.push_back(static_cast<unsigned char>(c));
  std::vector<unsigned char> noY = WithVersion("1,4,4,-TVK", "+1e1y");
  // The 'y' after the 0x1C becomes '+', so the first booking starts at byte 92, right after the
  // 0x1C.
  noY[92] = '+';
  std::vector<unsigned char> onlyLabel = WithVersion("", "");
  // Cut to 81 bytes: the header area and the 0xB5 label alone.
  onlyLabel.resize(81);
  // From the cases: with 0xB5 at byte 80 the first booking starts after the 0x1C and its 'y',
  // wherever they fall, and zero bytes inside the text count toward its length; 0xB5 elsewhere, or
  // no version record, gives 93; without a 0x1C the offset is the data's end, 81 when the data
  // ends at the label, and 93 even when the data is shorter than that.
  const std::vector<Case> cases = {
      {"own_files", WithVersion("1,4,4,-TVK", ExampleRecord()), 93},
      {"six_character_product", WithVersion("1,4,4,KAREWE", ExampleRecord()), 95},
      {"short_product", WithVersion("1,8,8,SELF", ExampleRecord()), 93},
      {"no_version_text", WithVersion("", ExampleRecord()), 83},
      {"filling_inside", WithVersion(std::string("1,4,\0\0" "4,-TVK", 12), ExampleRecord()), 95},
      {"no_version_record", DataFile(ExampleRecord()), 93},
      {"version_label_elsewhere", DataFile("\xB5" "1,4,4,KAREWE\x1Cy"), 93},
      {"end_of_text_without_y", noY, 92},
      {"no_end_of_text", noEndOfText, noEndOfText.size()},
      {"data_ends_at_the_label", onlyLabel, 81},
      {"shorter_than_a_header", std::vector<unsigned char>(40, 'H'), 93},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FirstBookingOffset(c.bytes.data(), c.bytes.size()), c.offset);
  }
}

// A version text longer than the program's own used to be read as an empty booking.
TEST_F(DecoderTest, LongerVersionRecordAddsNoPhantomBooking) {
  // DecodeFile starts at byte 95, after the 12-character version record, and counts exactly the
  // one full record.
  EXPECT_EQ(DecodeFile(WithVersion("1,4,4,KAREWE", kFullRecord + "x123450yz"), BookingYears::Single(2006)), 1u);
  EXPECT_EQ(Only(), kFullFields);
}

TEST_F(DecoderTest, BusinessYearGivesTheMonthsBeforeItsStartTheEndYear) {
  // Months from the start month 7 on take 2006, months before it take 2007.
  const BookingYears julyToJune{2006, 7, 2007};
  const std::vector<TextCase> cases = {
      {"first_month", "0107", "01.07.2006"},    {"december", "3112", "31.12.2006"},
      {"january", "1501", "15.01.2007"},        {"last_month", "3006", "30.06.2007"},
      {"one_digit_day", "301", "3.01.2007"},    {"one_digit_day_august", "308", "3.08.2006"},
      {"no_month", "12", "12..2006"},           {"no_digits", "", "..2006"},
      {"one_month_digit", "150", "1.50.2006"},  {"five_digits", "15012", "15.01.22007"},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DecodeFile(DataFile("+1d" + c.digits + "y"), julyToJune), 1u);
    EXPECT_EQ(Only()[kFieldDatum], c.expected);
    fake.records.clear();
  }
  // A period within one calendar year keeps every booking in it.
  EXPECT_EQ(DecodeFile(DataFile("+1d1501y+1d1507y"), BookingYears{2006, 7, 2006}), 2u);
  ASSERT_EQ(fake.records.size(), 2u);
  EXPECT_EQ(fake.records[0].fields[kFieldDatum], "15.01.2006");
  EXPECT_EQ(fake.records[1].fields[kFieldDatum], "15.07.2006");
}

TEST_F(DecoderTest, DecodeBookingsCountsAndShowsNothing) {
  // DecodeBookings shows no message even when it adds no booking; the count is all it returns.
  EXPECT_EQ(DecodeFile(DataFile("x0yz"), BookingYears::Single(2006)), 0u);
  EXPECT_TRUE(user.shownMessages.empty());
  EXPECT_EQ(DecodeFile(DataFile("+1e1y+2e2y-3e3yx0yz"), BookingYears::Single(2006)), 3u);
  EXPECT_EQ(state.importedRecords.size(), 3u);
  EXPECT_TRUE(user.shownMessages.empty());
}

// Where decoding ended tells a file read to its control sum from one read only in part.
TEST_F(DecoderTest, DecodeEndSaysWhetherTheControlSumWasReached) {
  struct Case {
    const char* name;
    std::string records;
    std::size_t bookings;
    bool atControlSum;
    std::size_t bookingsEnd;  // offsets within the records
    std::size_t stoppedAt;
  };
  const std::size_t example = ExampleRecord().size();
  // Traced: in filling_then_sum the last booking ends at 5 and reading stops at the control sum's
  // 'w' after two zero bytes, at 7; an unknown label stops at the 'q'; an amount beyond any number
  // stops at the start of its record, 5.
  const std::vector<Case> cases = {
      {"whole", "+1e1y+2e2yx3yz", 2, true, 10, 10},
      {"no_booking", "x0yz", 0, true, 0, 0},
      {"filling_then_sum", std::string("+1e1y\0\0w1y", 10), 1, true, 5, 7},
      {"cut_between_records", "+1e1y+2e2y", 2, false, 10, 10},
      {"cut_inside_a_record", ExampleRecord() + "+2e2", 1, false, example, example + 4},
      {"only_filling", std::string(10, '\0'), 0, false, 0, 10},
      {"unknown_label", "+1e1y+2q2yx3yz", 1, false, 5, 7},
      {"unknown_label_as_last_byte", "+1e1y+2q", 1, false, 5, 7},
      {"amount_beyond_any_number", "+1e1y+" + std::string(400, '9') + "e1yx0yz", 1, false, 5, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto bytes = DataFile(c.records);
    state.importedRecords.clear();
    DecodeEnd end;
    EXPECT_EQ(DecodeBookings(state, bytes.data(), bytes.size(), kFirstBookingOffset, BookingYears::Single(2006), &end),
              c.bookings);
    EXPECT_EQ(end.atControlSum, c.atControlSum);
    EXPECT_EQ(end.bookingsEnd, kFirstBookingOffset + c.bookingsEnd);
    EXPECT_EQ(end.stoppedAt, kFirstBookingOffset + c.stoppedAt);
  }
}

TEST(DecoderUnboundTest, UnboundLibraryStillDecodesAndCountsMinusOne) {
  ProcessState state;
  ASSERT_EQ(state.databaseLibrary.loaded(), 0);
  ScriptedUser user;
  const auto bytes = DataFile("+100e1y-200e2yx100y");
  // With no database library loaded, both records are still read and the call returns true.
  EXPECT_TRUE(DecodeBookingData(state, bytes.data(), bytes.size(), kFirstBookingOffset, 2006, user));
  // Each booking's entry in importedRecords is -1 when no library is loaded.
  EXPECT_EQ(state.importedRecords, (std::vector<KARTEI_RECORD>{-1, -1}));
}

}  // namespace
}  // namespace bw
