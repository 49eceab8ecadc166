/*
 * Turns checked header values and booking rows into the text of a batch file. Quoted and Digits
 * format single values. BuildHeaderLine fills the 31 header fields in order, and BuildRowLine
 * places a row's values by column number, quoting the columns IsTextColumn names; both join with
 * ";" and leave no trailing separator. BuildBatch strings the header line, the fixed column line
 * and the rows together, and BatchFileName derives the file name from the header's numbers and
 * period.
 */
#include "extf/batch_layout.h"

#include <algorithm>
#include <cstdio>

namespace extf {

namespace {

// As DATEV's own batches of version 13 write it, spelling and all.
constexpr std::string_view kColumnLine =
    "Umsatz (ohne Soll/Haben-Kz);Soll/Haben-Kennzeichen;WKZ Umsatz;Kurs;Basis-Umsatz;WKZ Basis-Umsatz;"
    "Konto;Gegenkonto (ohne BU-Schlüssel);BU-Schlüssel;Belegdatum;Belegfeld 1;Belegfeld 2;Skonto;"
    "Buchungstext;Postensperre;Diverse Adressnummer;Geschäftspartnerbank;Sachverhalt;Zinssperre;"
    "Beleglink;Beleginfo - Art 1;Beleginfo - Inhalt 1;Beleginfo - Art 2;Beleginfo - Inhalt 2;"
    "Beleginfo - Art 3;Beleginfo - Inhalt 3;Beleginfo - Art 4;Beleginfo - Inhalt 4;Beleginfo - Art 5;"
    "Beleginfo - Inhalt 5;Beleginfo - Art 6;Beleginfo - Inhalt 6;Beleginfo - Art 7;Beleginfo - Inhalt 7;"
    "Beleginfo - Art 8;Beleginfo - Inhalt 8;KOST1 - Kostenstelle;KOST2 - Kostenstelle;Kost-Menge;"
    "EU-Land u. UStID (Bestimmung);EU-Steuersatz (Bestimmung);Abw. Versteuerungsart;Sachverhalt L+L;"
    "Funktionsergänzung L+L;BU 49 Hauptfunktionstyp;BU 49 Hauptfunktionsnummer;BU 49 Funktionsergänzung;"
    "Zusatzinformation - Art 1;Zusatzinformation- Inhalt 1;Zusatzinformation - Art 2;"
    "Zusatzinformation- Inhalt 2;Zusatzinformation - Art 3;Zusatzinformation- Inhalt 3;"
    "Zusatzinformation - Art 4;Zusatzinformation- Inhalt 4;Zusatzinformation - Art 5;"
    "Zusatzinformation- Inhalt 5;Zusatzinformation - Art 6;Zusatzinformation- Inhalt 6;"
    "Zusatzinformation - Art 7;Zusatzinformation- Inhalt 7;Zusatzinformation - Art 8;"
    "Zusatzinformation- Inhalt 8;Zusatzinformation - Art 9;Zusatzinformation- Inhalt 9;"
    "Zusatzinformation - Art 10;Zusatzinformation- Inhalt 10;Zusatzinformation - Art 11;"
    "Zusatzinformation- Inhalt 11;Zusatzinformation - Art 12;Zusatzinformation- Inhalt 12;"
    "Zusatzinformation - Art 13;Zusatzinformation- Inhalt 13;Zusatzinformation - Art 14;"
    "Zusatzinformation- Inhalt 14;Zusatzinformation - Art 15;Zusatzinformation- Inhalt 15;"
    "Zusatzinformation - Art 16;Zusatzinformation- Inhalt 16;Zusatzinformation - Art 17;"
    "Zusatzinformation- Inhalt 17;Zusatzinformation - Art 18;Zusatzinformation- Inhalt 18;"
    "Zusatzinformation - Art 19;Zusatzinformation- Inhalt 19;Zusatzinformation - Art 20;"
    "Zusatzinformation- Inhalt 20;Stück;Gewicht;Zahlweise;Forderungsart;Veranlagungsjahr;"
    "Zugeordnete Fälligkeit;Skontotyp;Auftragsnummer;Buchungstyp;USt-Schlüssel (Anzahlungen);"
    "EU-Land (Anzahlungen);Sachverhalt L+L (Anzahlungen);EU-Steuersatz (Anzahlungen);"
    "Erlöskonto (Anzahlungen);Herkunft-Kz;Buchungs GUID;KOST-Datum;SEPA-Mandatsreferenz;Skontosperre;"
    "Gesellschaftername;Beteiligtennummer;Identifikationsnummer;Zeichnernummer;Postensperre bis;"
    "Bezeichnung SoBil-Sachverhalt;Kennzeichen SoBil-Buchung;Festschreibung;Leistungsdatum;"
    "Datum Zuord. Steuerperiode;Fälligkeit;Generalumkehr (GU);Steuersatz;Land;Abrechnungsreferenz;"
    "BVV-Position;EU-Land u. UStID (Ursprung);EU-Steuersatz (Ursprung);Abw. Skontokonto";

// The text columns of version 13; every other column holds a number, an amount, a date or an
// account and is written bare.
constexpr std::size_t kTextColumns[] = {2, 3, 6, 9, 11, 12, 14, 16, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 40, 42, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63, 64, 65, 66, 67, 68, 69, 70, 71, 72, 73, 74, 75, 76, 77, 78, 79, 80, 81, 82, 83, 84, 85, 86, 87, 91, 95, 96, 98, 102, 103, 105, 107, 109, 110, 112, 118, 120, 121, 123};

// Written after every line, the last row included, so the file ends with CR LF.
constexpr const char* kLineEnd = "\r\n";

// A quote inside is doubled: a"b becomes "a""b"; empty text still gives a pair of quotes.
std::string Quoted(std::string_view text) {
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

// The width is a minimum: Digits(5, 2) is "05", Digits(12345, 4) stays "12345", and width 0 pads
// nothing.
std::string Digits(uint64_t value, int width = 0) {
  char text[32];
  std::snprintf(text, sizeof text, "%0*llu", width, static_cast<unsigned long long>(value));
  return text;
}

}  // namespace

std::string_view ColumnLine() { return kColumnLine; }

// A linear search of the table, repeated for each of the 125 columns of every row.
bool IsTextColumn(std::size_t column) {
  return std::find(std::begin(kTextColumns), std::end(kTextColumns), column) != std::end(kTextColumns);
}

// 123450 gives "1234,50" and 5 gives "0,05": only the cents are padded to two digits.
std::string AmountText(uint64_t cents) { return Digits(cents / 100) + "," + Digits(cents % 100, 2); }

// 1 March 2006 gives "20060301"; month and day are padded to two digits, the year to four.
std::string HeaderDate(const CalendarDate& date) {
  return Digits(static_cast<uint64_t>(date.year), 4) + Digits(static_cast<uint64_t>(date.month), 2) +
         Digits(static_cast<uint64_t>(date.day), 2);
}

std::string BuildHeaderLine(const BatchHeader& h) {
  // Fields 1 to 31; the empty ones are reserved or filled by DATEV on import, and "RE" is the
  // origin mark DATEV's own example gives a program that hands over bookings.
  const std::string fields[31] = {
      Quoted("EXTF"), std::to_string(kHeaderVersion), std::to_string(kFormatCategory), Quoted("Buchungsstapel"),
      std::to_string(kFormatVersion), h.createdAt, "", Quoted("RE"), Quoted("BUCHWANDLER"), Quoted(""),
      std::to_string(h.beraternummer), std::to_string(h.mandantennummer), HeaderDate(h.wjBeginn),
      std::to_string(h.sachkontenlaenge), HeaderDate(h.datumVom), HeaderDate(h.datumBis), Quoted(h.bezeichnung),
      Quoted(h.diktatkuerzel), "1", "0", h.festschreibung ? "1" : "0", Quoted("EUR"), "", Quoted(""), "", "",
      Quoted(""), "", "", Quoted(""), Quoted("")};
  // Empty text fields are written as two quotes and empty other fields as nothing, so each field
  // keeps its kind even when empty.
  std::string line;
  for (std::size_t i = 0; i < 31; ++i) {
    if (i > 0) line += ';';
    line += fields[i];
  }
  return line;
}

std::string BuildRowLine(const BatchRow& row) {
  // Indexed by column number, 1 to kColumnCount, so slot 0 is unused; columns not set stay empty
  // and, if they are text columns, are written as two quotes.
  std::string values[kColumnCount + 1];
  values[1] = AmountText(row.cents);
  values[2] = std::string(1, row.sollHaben);
  values[7] = std::to_string(row.konto);
  values[8] = std::to_string(row.gegenkonto);
  values[9] = row.buSchluessel;
  // Belegdatum as DDMM without the year: day 5, month 3 gives "0503".
  values[10] = Digits(static_cast<uint64_t>(row.day), 2) + Digits(static_cast<uint64_t>(row.month), 2);
  values[11] = row.belegfeld1;
  values[12] = row.belegfeld2;
  values[14] = row.buchungstext;
  values[37] = row.kost1;
  values[38] = row.kost2;
  std::string line;
  // Only a capacity hint; longer lines still grow.
  line.reserve(400);
  for (std::size_t column = 1; column <= kColumnCount; ++column) {
    if (column > 1) line += ';';
    line += IsTextColumn(column) ? Quoted(values[column]) : values[column];
  }
  return line;
}

std::string BuildBatch(const BatchHeader& header, const std::vector<BatchRow>& rows) {
  // Header first, then the column line, then the rows in the order given.
  std::string file = BuildHeaderLine(header) + kLineEnd;
  file += kColumnLine;
  file += kLineEnd;
  for (const BatchRow& row : rows) {
    file += BuildRowLine(row);
    file += kLineEnd;
  }
  return file;
}

// Berater 1001, Mandant 2 and the period 1.1.2006 to 31.3.2006 give
// "EXTF_Buchungsstapel_1001_2_20060101-20060331.csv".
std::string BatchFileName(const BatchHeader& header) {
  return "EXTF_Buchungsstapel_" + std::to_string(header.beraternummer) + "_" + std::to_string(header.mandantennummer) +
         "_" + HeaderDate(header.datumVom) + "-" + HeaderDate(header.datumBis) + ".csv";
}

}  // namespace extf
