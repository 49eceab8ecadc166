/*
 * Reads a DATEV-Format booking batch from raw bytes into BatchContents, or returns the first
 * reason it cannot, as a German sentence. ReadBatch skips a UTF-8 byte-order mark. LineReader then
 * cuts the text into Lines of Cells, honouring quotes. For a UTF-8 file each Line is converted to
 * Windows-1252. A Line is then wrapped in a Row, which trims values and builds refusals naming
 * line, column and column heading. The first line goes to ReadHeader, which checks it and records
 * period and currency. The second line is passed over as headings unless it looks like a booking,
 * and every later non-blank line goes through ReadRow into a BookingFields.
 */
#include "extf/batch_reader.h"

#include "extf/batch_layout.h"
#include "extf/batch_mapping.h"
#include "util/cp1252.h"
#include "util/text.h"

namespace extf {

namespace {

// quoted records that the cell began with a quote, so Row::Value can hand back its text with
// surrounding blanks kept.
struct Cell {
  std::string text;
  bool quoted = false;
};

struct Line {
  int number = 0;  // of the file's line on which the row starts
  std::vector<Cell> cells;
};

// Cuts the text into rows of cells at ";" and at line ends (CR LF, LF or a lone CR) outside
// quotes; inside quotes "" is one quote and a line end is part of the text.
class LineReader {
public:
  // Only a view is held: the text must outlive the reader.
  explicit LineReader(std::string_view text) : text_(text) {}

  // False at the end of the text; a refusal is left in refusal.
  bool Next(Line& line, std::optional<std::string>& refusal) {
    // The end check is made only at the start of a row, so a text ending in a line end yields no
    // extra empty row.
    if (at_ >= text_.size()) return false;
    line.number = lineNumber_;
    line.cells.clear();
    for (;;) {
      Cell cell;
      // 1-based number of the cell being read, used only in refusals.
      const std::size_t column = line.cells.size() + 1;
      if (at_ < text_.size() && text_[at_] == '"') {
        cell.quoted = true;
        // Remembered so that an unclosed quote is reported on the line where it opened, not on the
        // last line of the text.
        const int openedOn = lineNumber_;
        ++at_;
        for (;;) {
          if (at_ >= text_.size()) {
            refusal = Where(openedOn, column) + "Das Anführungszeichen am Anfang des Wertes wird nicht geschlossen.";
            // Returns true with refusal set, so a caller must test refusal as well as the result,
            // as ReadBatch's next lambda does.
            return true;
          }
          const char c = text_[at_];
          if (c == '"') {
            // A doubled quote inside a quoted value is one literal quote, e.g. "a""b" reads as
            // a"b.
            if (at_ + 1 < text_.size() && text_[at_ + 1] == '"') {
              cell.text += '"';
              at_ += 2;
              continue;
            }
            ++at_;
            break;
          }
          // A line end inside quotes is counted once: LF counts, and CR counts only when no LF
          // follows, so CR LF adds one. This keeps later line numbers true to the file.
          if (c == '\n' || (c == '\r' && !(at_ + 1 < text_.size() && text_[at_ + 1] == '\n'))) ++lineNumber_;
          cell.text += c;
          ++at_;
        }
        // After the closing quote only ";", a line end or the end of the text may follow; "ab"c is
        // refused.
        if (at_ < text_.size() && text_[at_] != ';' && !IsLineEnd(text_[at_])) {
          refusal = Where(lineNumber_, column) +
                    "Nach dem schließenden Anführungszeichen folgt weder „;“ noch das Zeilenende.";
          return true;
        }
      } else {
        // A bare cell runs to the next ";" or line end; a quote inside it stays as text, e.g.
        // ab"c.
        const std::size_t begin = at_;
        while (at_ < text_.size() && text_[at_] != ';' && !IsLineEnd(text_[at_])) ++at_;
        cell.text.assign(text_.substr(begin, at_ - begin));
      }
      line.cells.push_back(std::move(cell));
      // A ";" always opens another cell, so "a;" gives two cells, the second empty.
      if (at_ < text_.size() && text_[at_] == ';') {
        ++at_;
        continue;
      }
      break;
    }
    // Consumes CR LF, a lone LF or a lone CR as one line end.
    if (at_ < text_.size() && text_[at_] == '\r') ++at_;
    if (at_ < text_.size() && text_[at_] == '\n') ++at_;
    // Counts this row's own line end; line ends inside quotes were counted while reading.
    ++lineNumber_;
    return true;
  }

  // Prefix such as "Zeile 3, Spalte 2: ", for refusals made before a Row exists.
  static std::string Where(int line, std::size_t column) {
    return "Zeile " + std::to_string(line) + ", Spalte " + std::to_string(column) + ": ";
  }

private:
  static bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

  std::string_view text_;
  std::size_t at_ = 0;
  int lineNumber_ = 1;
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool AllDigits(std::string_view text) {
  if (text.empty()) return false;
  for (const char c : text)
    if (!IsDigit(c)) return false;
  return true;
}

// No overflow check: callers here pass at most four digits, already known to be digits.
int SmallNumber(std::string_view digits) {
  int value = 0;
  for (const char c : digits) value = value * 10 + (c - '0');
  return value;
}

// Puts the value in German quotes, cut to 40 bytes with an ellipsis so a long cell does not flood
// the message.
std::string Shown(const std::string& value) {
  std::string shown = value.substr(0, 40);
  if (value.size() > 40) shown += "…";
  return "„" + shown + "“";
}

// The headings of format version 13 name the columns in messages; older versions have the
// same columns at the same places.
const std::vector<std::string>& ColumnNames() {
  // Built once, on the first call, by splitting ColumnLine at every ";"; index i holds the name of
  // column i + 1.
  static const std::vector<std::string> names = [] {
    std::vector<std::string> list;
    const std::string_view line = ColumnLine();
    std::size_t begin = 0;
    for (;;) {
      const std::size_t end = line.find(';', begin);
      // With end at npos, substr takes the rest of the line as the last name.
      list.emplace_back(line.substr(begin, end == std::string_view::npos ? end : end - begin));
      if (end == std::string_view::npos) return list;
      begin = end + 1;
    }
  }();
  return names;
}

// Names only the header fields ReadHeader checks; for any other field the empty name makes Refusal
// leave the name out.
std::string HeaderFieldName(std::size_t field) {
  switch (field) {
    case 1: return "Kennzeichen";
    case 2: return "Versionsnummer";
    case 3: return "Formatkategorie";
    case 4: return "Formatname";
    case 5: return "Formatversion";
    case 15: return "Datum vom";
    case 16: return "Datum bis";
    case 22: return "WKZ";
    default: return {};
  }
}

// Lets a refusal say which other kind of file it got; an unknown category gives nullptr, and the
// raw value is shown instead.
const char* CategoryName(int category) {
  switch (category) {
    case 16: return "Debitoren/Kreditoren";
    case 20: return "Kontenbeschriftungen";
    case 46: return "Zahlungsbedingungen";
    case 48: return "Diverse Adressen";
    case 65: return "Wiederkehrende Buchungen";
    default: return nullptr;
  }
}

// One row of the file, its cells converted to Windows-1252 and named for messages.
class Row {
public:
  // Holds a reference to the Line, so a Row must be used before ReadBatch's next lambda overwrites
  // that Line.
  Row(const Line& line, bool header) : line_(line), header_(header) {}

  // The cell's text (empty past the row's end), blanks and tabs around it removed unless it is
  // a quoted text.
  std::string Value(std::size_t column, bool keepAsWritten = false) const {
    // Columns are 1-based; a column past the row's end reads as empty, so short rows simply lack
    // their optional fields.
    if (column > line_.cells.size()) return {};
    const Cell& cell = line_.cells[column - 1];
    // Only quoted text keeps its blanks; bare text is always trimmed.
    if (keepAsWritten && cell.quoted) return cell.text;
    return std::string(bw::Trim(cell.text, bw::kBlanksAndTabs));
  }

  std::string Refusal(std::size_t column, const std::string& why) const {
    // The header row takes names from HeaderFieldName, other rows from the heading list by
    // position; a column past that list gets no name.
    const std::string name =
        header_ ? HeaderFieldName(column) : (column <= ColumnNames().size() ? ColumnNames()[column - 1] : "");
    return "Zeile " + std::to_string(line_.number) + ", Spalte " + std::to_string(column) +
           (name.empty() ? std::string() : " („" + name + "“)") + ": " + why;
  }

  int Number() const { return line_.number; }
  // True for a row whose cells are all blank, including a blank line, which holds one empty cell;
  // ReadBatch skips such rows.
  bool Empty() const {
    for (const Cell& cell : line_.cells)
      if (!bw::Trim(cell.text).empty()) return false;
    return true;
  }

private:
  const Line& line_;
  bool header_;
};

// YYYYMMDD of a calendar day.
std::optional<CalendarDate> ParseHeaderDate(const std::string& text) {
  // "20241301" is refused for its month, "2024011" for its length.
  if (text.size() != 8 || !AllDigits(text)) return std::nullopt;
  const CalendarDate date{SmallNumber(text.substr(0, 4)), SmallNumber(text.substr(4, 2)),
                          SmallNumber(text.substr(6, 2))};
  if (date.month < 1 || date.month > 12 || date.day < 1 || date.day > DaysInMonth(date.year, date.month)) {
    return std::nullopt;
  }
  return date;
}

// Only the shape is checked, three ASCII capitals, not a list of real codes.
bool IsCurrencyCode(const std::string& text) {
  if (text.size() != 3) return false;
  for (const char c : text)
    if (c < 'A' || c > 'Z') return false;
  return true;
}

// An amount of column 1: up to ten digits, then a comma and one or two decimals or nothing;
// in the working database's form, "1234.50".
std::optional<std::string> Amount(const std::string& text) {
  // "1234,5" gives "1234.50", "0012" gives "12.00", "000" gives "0.00". A sign, an empty text,
  // ",50" and "12," are refused, since the whole part needs digits and a comma needs one or two
  // decimals.
  const std::size_t comma = text.find(',');
  const std::string whole = text.substr(0, comma);
  std::string fraction = comma == std::string::npos ? std::string() : text.substr(comma + 1);
  if (!AllDigits(whole) || whole.size() > 10) return std::nullopt;
  if (comma != std::string::npos && (!AllDigits(fraction) || fraction.size() > 2)) return std::nullopt;
  fraction.resize(2, '0');
  const std::size_t first = whole.find_first_not_of('0');
  return (first == std::string::npos ? std::string("0") : whole.substr(first)) + "." + fraction;
}

struct Header {
  CalendarDate vom;
  CalendarDate bis;
  std::string currency;
};

// Checks fields 1, 2, 3, 4, 5, 15, 16 and 22 in that order and returns at the first failure;
// contents and header are written only when all pass.
std::optional<std::string> ReadHeader(const Row& row, BatchContents& contents, Header& header) {
  const std::string mark = row.Value(1);
  if (mark != "EXTF" && mark != "DTVF") {
    return row.Refusal(1, "Die Datei ist kein Buchungsstapel im DATEV-Format: Ihre erste Zeile beginnt nicht mit "
                          "„EXTF“, sondern mit " + Shown(mark) + ".");
  }
  const std::string version = row.Value(2);
  if (version != "510" && version != "700") {
    return row.Refusal(2, "Die Versionsnummer des Kopfes " + Shown(version) +
                              " ist unbekannt; gelesen werden die Versionen 510 und 700.");
  }
  const std::string category = row.Value(3);
  if (category != "21") {
    // A name is looked up only for one or two digits, e.g. "16" gives "Debitoren/Kreditoren".
    const char* name = AllDigits(category) && category.size() <= 2 ? CategoryName(SmallNumber(category)) : nullptr;
    return row.Refusal(3, "Die Datei ist kein Buchungsstapel (Formatkategorie 21), sondern " +
                              (name ? "eine Datei der Kategorie " + category + " (" + name + ")"
                                    : "hat die Formatkategorie " + Shown(category)) +
                              ".");
  }
  const std::string name = row.Value(4);
  if (name != "Buchungsstapel") {
    return row.Refusal(4, "Der Formatname " + Shown(name) + " passt nicht zur Formatkategorie 21, die „Buchungsstapel“ "
                          "heißt.");
  }
  const std::string format = row.Value(5);
  // The length is checked before SmallNumber; "07" passes as version 7.
  if (!AllDigits(format) || format.size() > 2 || SmallNumber(format) < 7 || SmallNumber(format) > 13) {
    return row.Refusal(5, "Die Formatversion " + Shown(format) + " wird nicht gelesen; gelesen werden die Versionen 7 "
                          "bis 13.");
  }
  const auto vom = ParseHeaderDate(row.Value(15));
  if (!vom) return row.Refusal(15, Shown(row.Value(15)) + " ist kein Datum der Form JJJJMMTT.");
  const auto bis = ParseHeaderDate(row.Value(16));
  if (!bis) return row.Refusal(16, Shown(row.Value(16)) + " ist kein Datum der Form JJJJMMTT.");
  if (*bis < *vom) return row.Refusal(16, "Der Zeitraum des Stapels endet vor seinem Beginn.");
  // Within less than a year every day and month names one date; a longer period would leave
  // the year of a booking open.
  if (!(*bis < NormalizeDate(vom->year + 1, vom->month, vom->day))) {
    return row.Refusal(16, "Der Zeitraum des Stapels ist länger als ein Jahr; Tag und Monat einer Buchung nennen "
                           "dann kein eindeutiges Datum.");
  }
  std::string currency = row.Value(22);
  // An empty WKZ means EUR; a row without its own currency inherits this value.
  if (currency.empty()) currency = "EUR";
  if (!IsCurrencyCode(currency)) {
    return row.Refusal(22, Shown(currency) + " ist kein Währungskennzeichen aus drei Großbuchstaben.");
  }
  contents.headerVersion = SmallNumber(version);
  contents.formatVersion = SmallNumber(format);
  contents.datumVom = *vom;
  contents.datumBis = *bis;
  header = Header{*vom, *bis, currency};
  return std::nullopt;
}

// An account of column 7 or 8: one to nine digits, not 0; without leading zeros.
std::optional<std::string> Account(const std::string& text) {
  if (!AllDigits(text) || text.size() > 9) return std::nullopt;
  const std::size_t first = text.find_first_not_of('0');
  if (first == std::string::npos) return std::nullopt;
  return text.substr(first);
}

// Checks columns 1, 2, 3, 7, 8, 9 and 10 in that order, returning at the first failure; booking is
// overwritten only after all pass.
std::optional<std::string> ReadRow(const Row& row, const Header& header, bw::BookingFields& booking) {
  const std::string umsatz = row.Value(1);
  const auto amount = Amount(umsatz);
  if (!amount) {
    return row.Refusal(1, Shown(umsatz) + " ist kein Betrag ohne Vorzeichen mit Dezimalkomma (zum Beispiel 1234,50).");
  }
  const std::string direction = row.Value(2);
  if (direction != "S" && direction != "H") return row.Refusal(2, Shown(direction) + " ist weder „S“ noch „H“.");
  std::string currency = row.Value(3);
  if (currency.empty()) currency = header.currency;
  if (!IsCurrencyCode(currency)) {
    return row.Refusal(3, Shown(currency) + " ist kein Währungskennzeichen aus drei Großbuchstaben.");
  }
  const auto konto = Account(row.Value(7));
  if (!konto) return row.Refusal(7, Shown(row.Value(7)) + " ist keine Kontonummer aus ein bis neun Ziffern.");
  const auto gegenkonto = Account(row.Value(8));
  if (!gegenkonto) return row.Refusal(8, Shown(row.Value(8)) + " ist keine Kontonummer aus ein bis neun Ziffern.");
  const std::string key = row.Value(9);
  // The BU key may be empty; otherwise it must be one to four digits.
  if (!key.empty() && (!AllDigits(key) || key.size() > 4)) {
    return row.Refusal(9, Shown(key) + " ist kein BU-Schlüssel aus höchstens vier Ziffern.");
  }

  const std::string belegdatum = row.Value(10);
  if (!AllDigits(belegdatum) || belegdatum.size() < 3 || belegdatum.size() > 4) {
    return row.Refusal(10, Shown(belegdatum) + " ist kein Tag und Monat der Form TTMM.");
  }
  // Writers that treat the field as a number leave out the leading zero of the day.
  const std::size_t dayDigits = belegdatum.size() - 2;
  // "303" and "0303" both give day 3, month 3; a four-digit text always splits two and two.
  const int day = SmallNumber(std::string_view(belegdatum).substr(0, dayDigits));
  const int month = SmallNumber(std::string_view(belegdatum).substr(dayDigits));
  std::optional<CalendarDate> date;
  // Tries the year of Datum vom, then that of Datum bis, and takes the first date inside the
  // period. For 2023-07-01 to 2024-06-30, "1502" gives 2024-02-15 because 2023-02-15 lies before
  // the start. Because the period is shorter than a year, at most one year can fit.
  for (const int year : {header.vom.year, header.bis.year}) {
    const CalendarDate candidate{year, month, day};
    if (month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(year, month) && !(candidate < header.vom) &&
        !(header.bis < candidate)) {
      date = candidate;
      break;
    }
  }
  if (!date) {
    return row.Refusal(10, Shown(belegdatum) + " ist kein Tag im Zeitraum des Stapels vom " + PaddedDateText(header.vom) +
                               " bis zum " + PaddedDateText(header.bis) + ".");
  }

  // Reset so every field not set below stays empty.
  booking = bw::BookingFields{};
  booking[bw::kFieldDatum] = PaddedDateText(*date);
  // Document numbers, text and cost centres keep the blanks of a quoted value; the checked fields
  // above were trimmed.
  booking[bw::kFieldBelegnummer] = row.Value(11, true);
  booking[bw::kFieldBelegnummer2] = row.Value(12, true);
  booking[bw::kFieldBetrag] = *amount;
  // An "H" row credits Konto: stored, as a negative KNE booking is, with the accounts exchanged.
  const bool debit = direction == "S";
  // E.g. 100,00 H with Konto 1200 and Gegenkonto 8400 is stored as Soll 8400, Haben 1200.
  booking[bw::kFieldSollKonto] = debit ? *konto : *gegenkonto;
  booking[bw::kFieldHabenKonto] = debit ? *gegenkonto : *konto;
  booking[bw::kFieldDatevSchluessel] = key;
  booking[bw::kFieldBuchungstext] = row.Value(14, true);
  booking[bw::kFieldWaehrung] = currency;
  booking[bw::kFieldKostenstelle1] = row.Value(37, true);
  booking[bw::kFieldKostenstelle2] = row.Value(38, true);
  return std::nullopt;
}

// The row's cells in Windows-1252; a refusal for a cell that is no UTF-8 of the code page.
std::optional<std::string> ToCp1252(Line& line) {
  for (std::size_t c = 0; c < line.cells.size(); ++c) {
    auto converted = Utf8ToCp1252(line.cells[c].text);
    if (!converted) {
      return "Zeile " + std::to_string(line.number) + ", Spalte " + std::to_string(c + 1) +
             ": Der Wert enthält ein Zeichen, das es in Windows-1252 nicht gibt.";
    }
    line.cells[c].text = std::move(*converted);
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> ReadBatch(std::string_view bytes, BatchContents& contents) {
  // Reset so that no bookings of an earlier call survive a refusal; header values are already set
  // when only a row is refused.
  contents = BatchContents{};
  // Anything not detected as Windows-1252 is read as UTF-8 and converted cell by cell.
  const bool utf8 = DetectTextFileEncoding(bytes) != TextFileEncoding::Cp1252;
  // The byte-order mark is cut off first, so it does not end up in the "EXTF" cell.
  LineReader reader(bytes.substr(Utf8BomLength(bytes)));
  std::optional<std::string> refusal;
  Line line;
  // Returns false both at the end of the text and on any refusal; callers tell the two apart by
  // refusal.
  auto next = [&]() -> bool {
    if (!reader.Next(line, refusal) || refusal) return false;
    if (utf8) refusal = ToCp1252(line);
    return !refusal;
  };

  if (!next()) {
    return refusal ? *refusal : "Zeile 1: Die Datei ist leer; ein Buchungsstapel beginnt mit der Kopfzeile „EXTF“.";
  }
  Header header;
  if (auto problem = ReadHeader(Row(line, true), contents, header)) return problem;

  // The second line holds the column headings; a booking there means they are missing.
  if (next()) {
    const Row headings(line, false);
    // Column 1 holding an amount and column 2 "S" or "H" is taken as a booking, not a heading.
    if (Amount(headings.Value(1)) && (headings.Value(2) == "S" || headings.Value(2) == "H")) {
      return "Zeile 2: Hier steht eine Buchung; die zweite Zeile eines Buchungsstapels nennt die Spalten.";
    }
  }
  std::vector<bw::BookingFields> bookings;
  // The refusal test also catches a refusal raised while reading the headings line.
  while (!refusal && next()) {
    const Row row(line, false);
    if (row.Empty()) continue;
    bw::BookingFields booking;
    if (auto problem = ReadRow(row, header, booking)) return problem;
    bookings.push_back(std::move(booking));
  }
  // A refusal from splitting or conversion ends the read without bookings in contents.
  if (refusal) return refusal;
  contents.bookings = std::move(bookings);
  return std::nullopt;
}

}  // namespace extf
