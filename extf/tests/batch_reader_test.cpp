/*
 * Checks ReadBatch, which turns the bytes of a DATEV batch file into bookings in the field order
 * the rest of the program stores. Tests build files from a header line, the column line from
 * ColumnLine() and rows of 38 columns. They then compare the bookings, the format version read, or
 * the refusal sentence, which names the line and usually the column. The cases cover Windows-1252
 * and UTF-8 with or without a byte order mark, both line ends, quoting styles, the year a TTMM day
 * belongs to and the currency default.
 */
#include "extf/batch_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "extf/batch_layout.h"
#include "util/cp1252.h"

namespace extf {
namespace {

using bw::BookingFields;

// A header line as DATEV's own example of version 13 writes it; version, format version and
// period can be changed.
std::string HeaderLine(const std::string& version = "700", const std::string& format = "13",
                       const std::string& vom = "20240101", const std::string& bis = "20240831",
                       const std::string& currency = "\"EUR\"") {
  // Columns 2, 5, 15 and 16 hold the header version, the format version and the period start and
  // end as JJJJMMTT, the column numbers the refusals use. Column 3 is the format category 21 and
  // column 4 its name. The currency in column 22 is the default for rows whose own currency is
  // empty.
  return "\"EXTF\";" + version + ";21;\"Buchungsstapel\";" + format + ";20240130140440439;;\"RE\";\"\";\"\";29098;55003;"
         "20240101;4;" + vom + ";" + bis + ";\"Buchungsstapel\";\"WD\";1;0;0;" + currency + ";;\"\";;;\"03\";;;\"\";\"\"";
}

// A row of the first 38 columns: amount, S/H, currency, accounts, key, date, documents, text,
// cost centres; the rest of the columns may be left out, as writers do.
std::string Row(const std::string& amount, const std::string& direction, const std::string& konto,
                const std::string& gegenkonto, const std::string& date, const std::string& text = "\"Text\"",
                const std::string& currency = "\"\"", const std::string& key = "\"\"",
                const std::string& beleg1 = "\"\"", const std::string& kost1 = "\"\"") {
  // Column order: 1 amount, 2 S/H, 3 currency, 7 account, 8 contra account, 9 key, 10 TTMM day, 11
  // first document number, 14 text. Columns 4 to 6, 12 and 13 stay empty.
  std::string row = amount + ";" + direction + ";" + currency + ";;;\"\";" + konto + ";" + gegenkonto + ";" + key +
                    ";" + date + ";" + beleg1 + ";\"\";;" + text;
  // The 22 separators open the empty columns 15 to 36, so kost1 lands in column 37 and the closing
  // empty value in column 38.
  for (int column = 15; column <= 36; ++column) row += ";";
  return row + ";" + kost1 + ";\"\"";
}

// The column line is written in UTF-8 for a file in UTF-8.
std::string Batch(const std::vector<std::string>& rows, const std::string& header = HeaderLine(),
                  const std::string& end = "\r\n", bool utf8 = false) {
  const std::string headings(ColumnLine());
  // Only the column line is converted for UTF-8; header and rows are passed in already encoded.
  // Every line, including the last, gets the line end.
  std::string file = header + end + (utf8 ? Cp1252ToUtf8(headings) : headings) + end;
  for (const std::string& row : rows) file += row + end;
  return file;
}

// Fails the test on any refusal but still returns whatever bookings were read. The streamed
// refusal is evaluated only when one exists.
std::vector<BookingFields> Read(const std::string& bytes) {
  BatchContents contents;
  const auto refusal = ReadBatch(bytes, contents);
  EXPECT_FALSE(refusal.has_value()) << *refusal;
  return contents.bookings;
}

TEST(BatchReader, RowsBecomeBookingsAsTheKneImportStoresThem) {
  // With S the account is the debit (Soll) account and the contra account the credit one. With H
  // they swap, so 8400/30200 becomes Soll 30200 and Haben 8400.
  const std::vector<BookingFields> bookings = Read(Batch({
      Row("100,18", "\"S\"", "48400", "8401", "3101", "\"Test Anzahlung\"", "\"\"", "\"\"", "\"\"", "\"50\""),
      Row("4979,65", "\"H\"", "8400", "30200", "0902", "\"\"", "\"\"", "\"\"", "\"201802010\""),
      Row("64083", "\"S\"", "4400", "85", "3101", "\"Normalabschreibung Geb\xE4ude\""),
      Row("124,00", "\"H\"", "8120", "20050", "2702", "\"Umsatz Schweiz\"", "\"CHF\""),
      Row("26,87", "\"H\"", "1000", "4930", "0102", "\"Schreibwaren\"", "\"\"", "\"9\""),
  }));
  // Amounts turn from a decimal comma to a point with two decimals, so 64083 becomes 64083.00.
  // TTMM days get the year of the header period, and an empty currency becomes EUR from the
  // header. The key, first document number, text and first cost centre land in their fields.
  const std::vector<BookingFields> expected = {
      {"31.01.2024", "", "", "100.18", "48400", "8401", "", "Test Anzahlung", "EUR", "50", ""},
      {"09.02.2024", "201802010", "", "4979.65", "30200", "8400", "", "", "EUR", "", ""},
      {"31.01.2024", "", "", "64083.00", "4400", "85", "", "Normalabschreibung Geb\xE4ude", "EUR", "", ""},
      {"27.02.2024", "", "", "124.00", "20050", "8120", "", "Umsatz Schweiz", "CHF", "", ""},
      {"01.02.2024", "", "", "26.87", "4930", "1000", "9", "Schreibwaren", "EUR", "", ""},
  };
  EXPECT_EQ(bookings, expected);
}

TEST(BatchReader, EveryFormatVersionFrom7To13AndBothHeaderVersionsAreRead) {
  const std::string row = Row("1,5", "\"S\"", "1200", "8400", "1503");
  for (const char* version : {"510", "700"}) {
    for (int format = 7; format <= 13; ++format) {
      SCOPED_TRACE(std::string(version) + " " + std::to_string(format));
      BatchContents contents;
      // ReadBatch returns an empty optional on success, so ASSERT_FALSE on it checks that nothing
      // was refused.
      ASSERT_FALSE(ReadBatch(Batch({row}, HeaderLine(version, std::to_string(format))), contents));
      EXPECT_EQ(contents.formatVersion, format);
      ASSERT_EQ(contents.bookings.size(), 1u);
      // "1,5" is padded to 1.50, and 1503 is 15 March of the 2024 period.
      EXPECT_EQ(contents.bookings[0][bw::kFieldBetrag], "1.50");
      EXPECT_EQ(contents.bookings[0][bw::kFieldDatum], "15.03.2024");
    }
  }
}

TEST(BatchReader, EncodingsLineEndsAndQuotingOfOtherWritersReadTheSame) {
  // One booking that exercises non-ASCII bytes, doubled quotes and a semicolon inside a quoted
  // text, plus a key, a document number and a cost centre.
  const BookingFields expected = {"03.03.2024", "R\xFC-1", "", "1234.50", "1200", "8400", "40",
                                  "B\xFCro \"M\xFCller\"; Stra\xDF" "e \x80", "EUR", "K\xF6ln", ""};
  const std::string cp1252 = Row("1234,50", "\"S\"", "1200", "8400", "0303",
                                 "\"B\xFCro \"\"M\xFCller\"\"; Stra\xDF" "e \x80\"", "\"\"", "\"40\"", "\"R\xFC-1\"",
                                 "\"K\xF6ln\"");
  // The same row in UTF-8; with utf8 set, Batch also converts its column line.
  const std::string utf8 = Row("1234,50", "\"S\"", "1200", "8400", "0303",
                               "\"B\xC3\xBCro \"\"M\xC3\xBCller\"\"; Stra\xC3\x9F" "e \xE2\x82\xAC\"", "\"\"",
                               "\"40\"", "\"R\xC3\xBC-1\"", "\"K\xC3\xB6ln\"");
  // Everything quoted, numbers too, as one writer does; the day without its leading zero.
  const std::string allQuoted = Row("\"1234,50\"", "\"S\"", "\"1200\"", "\"8400\"", "\"303\"",
                                    "\"B\xFCro \"\"M\xFCller\"\"; Stra\xDF" "e \x80\"", "\"\"", "\"40\"",
                                    "\"R\xFC-1\"", "\"K\xF6ln\"");
  // Each variant must yield exactly the expected booking. The byte order mark is skipped and LF
  // counts like CRLF. A missing final line end loses nothing. A quoted number and the three-digit
  // day 303 read like unquoted ones. Blank lines or a line of bare separators at the end add no
  // booking.
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"windows_1252_crlf", Batch({cp1252})},
      {"windows_1252_lf", Batch({cp1252}, HeaderLine(), "\n")},
      {"utf8_with_mark", "\xEF\xBB\xBF" + Batch({utf8}, HeaderLine(), "\r\n", true)},
      {"utf8_without_mark", Batch({utf8}, HeaderLine(), "\n", true)},
      {"no_line_end_after_the_last_row", Batch({cp1252}).substr(0, Batch({cp1252}).size() - 2)},
      {"everything_quoted", Batch({allQuoted})},
      {"empty_lines_at_the_end", Batch({cp1252, "", ";;;;", ""})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Read(c.bytes), std::vector<BookingFields>{expected});
  }
}

TEST(BatchReader, YearOfADayIsTheOneInsideThePeriod) {
  // The period runs from October 2024 to March 2025, so each TTMM day gets the one year that puts
  // it inside: 1510 becomes 2024 and 3103 becomes 2025. An unquoted S is read like a quoted one.
  const std::string header = HeaderLine("700", "13", "20241001", "20250331");
  const std::vector<BookingFields> bookings =
      Read(Batch({Row("1,00", "S", "1", "2", "1510"), Row("1,00", "S", "1", "2", "3103")}, header));
  ASSERT_EQ(bookings.size(), 2u);
  EXPECT_EQ(bookings[0][bw::kFieldDatum], "15.10.2024");
  EXPECT_EQ(bookings[1][bw::kFieldDatum], "31.03.2025");
}

TEST(BatchReader, EmptyCurrencyTakesTheHeadersAndAnEmptyHeaderMeansEuro) {
  // An empty row currency takes the header's currency; when that is empty too, EUR is used.
  EXPECT_EQ(Read(Batch({Row("1,00", "S", "1", "2", "0101")}, HeaderLine("700", "13", "20240101", "20241231",
                                                                        "\"CHF\"")))[0][bw::kFieldWaehrung],
            "CHF");
  EXPECT_EQ(Read(Batch({Row("1,00", "S", "1", "2", "0101")}, HeaderLine("700", "13", "20240101", "20241231",
                                                                        "\"\"")))[0][bw::kFieldWaehrung],
            "EUR");
}

struct Refused {
  const char* name;
  std::string bytes;
  std::string refusal;  // the whole sentence
};

TEST(BatchReader, FilesThatAreNoBatchAndRowsThatCannotBeReadAreRefusedNamingLineAndColumn) {
  const std::string good = Row("1,00", "\"S\"", "1200", "8400", "0101");
  // Replaces the value of a 1-based header field. For field 2, begin skips past the first ';', and
  // the text up to the next ';' (700) is replaced.
  auto withHeaderField = [](std::size_t field, const std::string& value) {
    std::string header = HeaderLine();
    std::size_t begin = 0;
    for (std::size_t i = 1; i < field; ++i) begin = header.find(';', begin) + 1;
    const std::size_t end = header.find(';', begin);
    return header.replace(begin, end - begin, value);
  };
  const std::vector<Refused> cases = {
      {"empty_file", "", "Zeile 1: Die Datei ist leer; ein Buchungsstapel beginnt mit der Kopfzeile \x84" "EXTF\x93."},
      {"booking_table", "Datum;Belegnummer;Betrag\r\n01.01.2024;1;2,00\r\n",
       "Zeile 1, Spalte 1 (\x84Kennzeichen\x93): Die Datei ist kein Buchungsstapel im DATEV-Format: Ihre erste "
       "Zeile beginnt nicht mit \x84" "EXTF\x93, sondern mit \x84" "Datum\x93."},
      {"header_version", Batch({good}, withHeaderField(2, "300")),
       "Zeile 1, Spalte 2 (\x84Versionsnummer\x93): Die Versionsnummer des Kopfes \x84" "300\x93 ist unbekannt; "
       "gelesen werden die Versionen 510 und 700."},
      {"debtors_and_creditors", Batch({good}, withHeaderField(3, "16")),
       "Zeile 1, Spalte 3 (\x84" "Formatkategorie\x93): Die Datei ist kein Buchungsstapel (Formatkategorie 21), "
       "sondern eine Datei der Kategorie 16 (Debitoren/Kreditoren)."},
      {"format_name", Batch({good}, withHeaderField(4, "\"Debitoren/Kreditoren\"")),
       "Zeile 1, Spalte 4 (\x84" "Formatname\x93): Der Formatname \x84" "Debitoren/Kreditoren\x93 passt nicht zur "
       "Formatkategorie 21, die \x84" "Buchungsstapel\x93 hei\xDFt."},
      {"format_version_6", Batch({good}, HeaderLine("700", "6")),
       "Zeile 1, Spalte 5 (\x84" "Formatversion\x93): Die Formatversion \x84" "6\x93 wird nicht gelesen; gelesen "
       "werden die Versionen 7 bis 13."},
      {"period_start", Batch({good}, HeaderLine("700", "13", "20240132")),
       "Zeile 1, Spalte 15 (\x84" "Datum vom\x93): \x84" "20240132\x93 ist kein Datum der Form JJJJMMTT."},
      {"period_longer_than_a_year", Batch({good}, HeaderLine("700", "13", "20240101", "20250101")),
       "Zeile 1, Spalte 16 (\x84" "Datum bis\x93): Der Zeitraum des Stapels ist l\xE4nger als ein Jahr; Tag und "
       "Monat einer Buchung nennen dann kein eindeutiges Datum."},
      {"headings_missing", HeaderLine() + "\r\n" + good + "\r\n",
       "Zeile 2: Hier steht eine Buchung; die zweite Zeile eines Buchungsstapels nennt die Spalten."},
      {"comma_separated", Batch({"1,00,S,EUR,,,,1200,8400"}),
       "Zeile 3, Spalte 1 (\x84Umsatz (ohne Soll/Haben-Kz)\x93): \x84" "1,00,S,EUR,,,,1200,8400\x93 ist kein "
       "Betrag ohne Vorzeichen mit Dezimalkomma (zum Beispiel 1234,50)."},
      {"negative_amount", Batch({good, Row("-1,00", "S", "1", "2", "0101")}),
       "Zeile 4, Spalte 1 (\x84Umsatz (ohne Soll/Haben-Kz)\x93): \x84-1,00\x93 ist kein Betrag ohne Vorzeichen mit "
       "Dezimalkomma (zum Beispiel 1234,50)."},
      {"decimal_point", Batch({Row("1.00", "S", "1", "2", "0101")}), "Zeile 3, Spalte 1 "},
      {"three_decimals", Batch({Row("1,005", "S", "1", "2", "0101")}), "Zeile 3, Spalte 1 "},
      {"eleven_digits", Batch({Row("10000000000,00", "S", "1", "2", "0101")}), "Zeile 3, Spalte 1 "},
      {"direction", Batch({Row("1,00", "\"X\"", "1", "2", "0101")}),
       "Zeile 3, Spalte 2 (\x84Soll/Haben-Kennzeichen\x93): \x84X\x93 ist weder \x84S\x93 noch \x84H\x93."},
      {"currency", Batch({Row("1,00", "S", "1", "2", "0101", "\"\"", "\"Euro\"")}),
       "Zeile 3, Spalte 3 (\x84WKZ Umsatz\x93): \x84" "Euro\x93 ist kein W\xE4hrungskennzeichen aus drei "
       "Gro\xDF" "buchstaben."},
      {"account_0", Batch({Row("1,00", "S", "0", "2", "0101")}),
       "Zeile 3, Spalte 7 (\x84Konto\x93): \x84" "0\x93 ist keine Kontonummer aus ein bis neun Ziffern."},
      {"contra_account_ten_digits", Batch({Row("1,00", "S", "1", "1234567890", "0101")}),
       "Zeile 3, Spalte 8 (\x84Gegenkonto (ohne BU-Schl\xFCssel)\x93): \x84" "1234567890\x93 ist keine "
       "Kontonummer aus ein bis neun Ziffern."},
      {"key", Batch({Row("1,00", "S", "1", "2", "0101", "\"\"", "\"\"", "\"12345\"")}),
       "Zeile 3, Spalte 9 (\x84" "BU-Schl\xFCssel\x93): \x84" "12345\x93 ist kein BU-Schl\xFCssel aus h\xF6" "chstens "
       "vier Ziffern."},
      {"full_date", Batch({Row("1,00", "S", "1", "2", "01012024")}),
       "Zeile 3, Spalte 10 (\x84" "Belegdatum\x93): \x84" "01012024\x93 ist kein Tag und Monat der Form TTMM."},
      {"no_such_day", Batch({Row("1,00", "S", "1", "2", "3002")}),
       "Zeile 3, Spalte 10 (\x84" "Belegdatum\x93): \x84" "3002\x93 ist kein Tag im Zeitraum des Stapels vom "
       "01.01.2024 bis zum 31.08.2024."},
      {"day_after_the_period", Batch({Row("1,00", "S", "1", "2", "0109")}), "Zeile 3, Spalte 10 "},
      {"open_quote", Batch({Row("1,00", "S", "1", "2", "0101", "\"Text")}),
       "Zeile 3, Spalte 14: Das Anf\xFChrungszeichen am Anfang des Wertes wird nicht geschlossen."},
      {"text_after_quote", Batch({Row("1,00", "S", "1", "2", "0101", "\"Text\"x")}),
       "Zeile 3, Spalte 14: Nach dem schlie\xDF" "enden Anf\xFChrungszeichen folgt weder \x84;\x93 noch das "
       "Zeilenende."},
      {"utf8_character_outside_1252",
       "\xEF\xBB\xBF" + Batch({Row("1,00", "S", "1", "2", "0101", "\"\xE2\x86\x92\"")}, HeaderLine(), "\r\n", true),
       "Zeile 3, Spalte 14: Der Wert enth\xE4lt ein Zeichen, das es in Windows-1252 nicht gibt."},
      {"utf8_mark_before_bytes_that_are_no_utf8",
       "\xEF\xBB\xBF" + Batch({Row("1,00", "S", "1", "2", "0101", "\"B\xFCro\"")}, HeaderLine(), "\r\n", true),
       "Zeile 3, Spalte 14: Der Wert enth\xE4lt ein Zeichen, das es in Windows-1252 nicht gibt."},
  };
  for (const Refused& c : cases) {
    SCOPED_TRACE(c.name);
    BatchContents contents;
    const auto refusal = ReadBatch(c.bytes, contents);
    ASSERT_TRUE(refusal.has_value());
    // rfind(text, 0) can only match at position 0, so a refusal ending in a space is checked as a
    // prefix; any other must match exactly.
    if (c.refusal.back() == ' ') {
      EXPECT_EQ(refusal->rfind(c.refusal, 0), 0u) << *refusal;
    } else {
      EXPECT_EQ(*refusal, c.refusal);
    }
    // A refused file hands back no bookings, not even those of earlier good rows.
    EXPECT_TRUE(contents.bookings.empty());
  }
}

TEST(BatchReader, LineNumbersCountLineBreaksInsideQuotedTexts) {
  const std::string broken = Row("1,00", "S", "1", "2", "0101", "\"zwei\r\nZeilen\"");
  BatchContents contents;
  const auto refusal = ReadBatch(Batch({broken, Row("1,00", "S", "0", "2", "0101")}), contents);
  ASSERT_TRUE(refusal.has_value());
  EXPECT_EQ(refusal->rfind("Zeile 5, Spalte 7 ", 0), 0u) << *refusal;
}

}  // namespace
}  // namespace extf
