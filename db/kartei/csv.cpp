#include "db/kartei/csv.h"

#include <algorithm>
#include <cstdint>

#include "db/kartei/database.h"
#include "db/kartei/selection.h"
#include "util/cp1252.h"
#include "util/text.h"

namespace kartei {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimBlanks(std::string_view text) { return bw::Trim(text, bw::kBlanksAndTabs); }

bool AllDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (!IsDigit(c)) return false;
  }
  return true;
}

// "1.234.567": a first group of one to three digits, then groups of three after dots.
bool IsGroupedInteger(std::string_view text) {
  const size_t firstDot = text.find('.');
  if (firstDot == std::string_view::npos || firstDot == 0 || firstDot > 3) return false;
  if (!AllDigits(text.substr(0, firstDot))) return false;
  for (size_t i = firstDot; i < text.size(); i += 4) {
    if (text[i] != '.' || i + 4 > text.size() || !AllDigits(text.substr(i + 1, 3))) return false;
  }
  return true;
}

std::string WithoutDots(std::string_view text) {
  std::string digits;
  for (char c : text) {
    if (c != '.') digits += c;
  }
  return digits;
}

const char kUtf8Bom[] = "\xEF\xBB\xBF";
const char kNotAnAmount[] = "Erwartet wird eine Zahl wie 1.234,50.";

struct Cell {
  std::string text;
  int line = 0;
};

struct Row {
  int line = 0;
  std::vector<Cell> cells;
};

std::string Shown(std::string_view value) {
  std::string shown(value.substr(0, 40));
  if (value.size() > 40) shown += "…";
  return shown;
}

std::string Where(int line, size_t column) {
  return "Zeile " + std::to_string(line) + ", Spalte " + std::to_string(column);
}

// Cuts the text into rows of cells. Line ends (CR LF, LF or CR) end a row outside quotes and
// are kept as they are inside them.
bool SplitRows(std::string_view text, std::vector<Row>& rows, std::string& error) {
  const size_t n = text.size();
  size_t i = 0;
  int line = 1;
  auto isLineEnd = [&](size_t at) { return text[at] == '\r' || text[at] == '\n'; };
  while (i < n) {
    Row row;
    row.line = line;
    while (true) {
      Cell cell;
      cell.line = line;
      const size_t column = row.cells.size() + 1;
      if (i < n && text[i] == '"') {
        ++i;
        while (true) {
          if (i >= n) {
            error = Where(cell.line, column) + ": Das Anführungszeichen am Anfang des Wertes wird nicht geschlossen.";
            return false;
          }
          const char c = text[i];
          if (c == '"') {
            if (i + 1 < n && text[i + 1] == '"') {
              cell.text += '"';
              i += 2;
              continue;
            }
            ++i;
            break;
          }
          if (c == '\n' || (c == '\r' && !(i + 1 < n && text[i + 1] == '\n'))) ++line;
          cell.text += c;
          ++i;
        }
        if (i < n && text[i] != ';' && !isLineEnd(i)) {
          error = Where(cell.line, column) +
                  ": Nach dem schließenden Anführungszeichen folgt weder „;“ noch das Zeilenende.";
          return false;
        }
      } else {
        while (i < n && text[i] != ';' && !isLineEnd(i)) cell.text += text[i++];
      }
      row.cells.push_back(std::move(cell));
      if (i < n && text[i] == ';') {
        ++i;
        continue;
      }
      break;
    }
    if (i < n && text[i] == '\r') {
      ++i;
      if (i < n && text[i] == '\n') ++i;
      ++line;
    } else if (i < n && text[i] == '\n') {
      ++i;
      ++line;
    }
    rows.push_back(std::move(row));
  }
  return true;
}

bool IsEmptyRow(const Row& row) {
  for (const Cell& cell : row.cells) {
    if (!cell.text.empty()) return false;
  }
  return true;
}

// Checks one value against the kind of its field and gives the form to store.
bool CheckValue(const Field& field, std::string& value, std::string& why) {
  if (value.empty()) return true;
  switch (field.type) {
    case FieldType::Text:
      return true;
    case FieldType::Date:
      if (IsRealDate(value)) {
        value = std::string(TrimBlanks(value));
        return true;
      }
      why = "„" + Shown(value) + "“ ist kein gültiges Datum der Form Tag.Monat.Jahr (zum Beispiel 3.3.2006).";
      return false;
    case FieldType::Number:
      if (field.decimals <= 0) {
        if (IsWholeNumber(value)) {
          value = std::string(TrimBlanks(value));
          return true;
        }
        why = "„" + Shown(value) + "“ ist keine ganze Zahl.";
        return false;
      }
      if (auto amount = NormalizeAmount(value, field.decimals, why)) {
        value = *amount;
        return true;
      }
      why = "„" + Shown(value) + "“ ist kein Betrag: " + why;
      return false;
  }
  return true;
}

}  // namespace

std::string CsvValue(std::string_view value) {
  const bool quote = value.find_first_of(";\"\r\n") != std::string_view::npos ||
                     (!value.empty() && (IsBlank(value.front()) || IsBlank(value.back())));
  if (!quote) return std::string(value);
  std::string quoted = "\"";
  for (char c : value) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  quoted += '"';
  return quoted;
}

std::string WriteCsv(const Database& db) {
  std::string text;
  const size_t fieldCount = db.fields().size();
  for (size_t i = 0; i < fieldCount; ++i) {
    if (i > 0) text += ';';
    text += CsvValue(db.fields()[i].name);
  }
  text += "\r\n";
  for (RecordId id : db.Records(ListOrder::Insertion)) {
    for (size_t i = 0; i < fieldCount; ++i) {
      if (i > 0) text += ';';
      text += CsvValue(*db.Value(static_cast<int>(i), id));
    }
    text += "\r\n";
  }
  return text;
}

std::optional<std::string> NormalizeAmount(std::string_view text, int decimals, std::string& reason) {
  text = TrimBlanks(text);
  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  std::string whole;
  std::string fraction;
  const size_t comma = text.find(',');
  if (comma != std::string_view::npos) {
    // German: decimal comma, dots only as thousands grouping.
    const std::string_view integer = text.substr(0, comma);
    fraction = std::string(text.substr(comma + 1));
    if (!(AllDigits(integer) || IsGroupedInteger(integer)) || !AllDigits(fraction)) {
      reason = kNotAnAmount;
      return std::nullopt;
    }
    whole = WithoutDots(integer);
  } else {
    const size_t dots = static_cast<size_t>(std::count(text.begin(), text.end(), '.'));
    if (dots == 0 && AllDigits(text)) {
      whole = std::string(text);
    } else if (dots >= 2 && IsGroupedInteger(text)) {
      whole = WithoutDots(text);
    } else if (dots == 1) {
      const size_t dot = text.find('.');
      whole = std::string(text.substr(0, dot));
      fraction = std::string(text.substr(dot + 1));
      if (!AllDigits(whole) || !AllDigits(fraction)) {
        reason = kNotAnAmount;
        return std::nullopt;
      }
      if (fraction.size() == 3) {
        // 1.234 may be a thousand with grouping or a decimal point: refuse rather than guess.
        reason = "Der Punkt ist mehrdeutig; bitte mit Dezimalkomma schreiben (1234,00 oder 1,234).";
        return std::nullopt;
      }
    } else {
      reason = kNotAnAmount;
      return std::nullopt;
    }
  }
  const size_t places = static_cast<size_t>(decimals);
  if (fraction.size() > places) {
    if (fraction.find_first_not_of('0', places) != std::string::npos) {
      reason = "Mehr als " + std::to_string(decimals) + " Nachkommastellen.";
      return std::nullopt;
    }
    fraction.resize(places);
  }
  fraction.resize(places, '0');
  const size_t firstSignificant = whole.find_first_not_of('0');
  whole = firstSignificant == std::string::npos ? "0" : whole.substr(firstSignificant);
  std::string result = whole;
  if (places > 0) result += "." + fraction;
  const bool zero = whole == "0" && fraction.find_first_not_of('0') == std::string::npos;
  return negative && !zero ? "-" + result : result;
}

bool IsWholeNumber(std::string_view text) {
  text = TrimBlanks(text);
  if (!text.empty() && text.front() == '-') text.remove_prefix(1);
  return AllDigits(text);
}

bool IsRealDate(std::string_view text) {
  text = TrimBlanks(text);
  const size_t dot1 = text.find('.');
  const size_t dot2 = dot1 == std::string_view::npos ? dot1 : text.find('.', dot1 + 1);
  if (dot2 == std::string_view::npos) return false;
  const std::string_view day = text.substr(0, dot1);
  const std::string_view month = text.substr(dot1 + 1, dot2 - dot1 - 1);
  const std::string_view year = text.substr(dot2 + 1);
  if (!AllDigits(day) || day.size() > 2 || !AllDigits(month) || month.size() > 2 || !AllDigits(year) ||
      year.size() != 4) {
    return false;
  }
  return ParseRecordDate(text).has_value();
}

bool ReadCsv(std::string_view bytes, const Database& db, const std::vector<ImportColumn>& columns,
             std::vector<std::vector<std::string>>& records, std::string& error) {
  const bool utf8 = bytes.substr(0, 3) == kUtf8Bom;
  if (utf8) bytes.remove_prefix(3);
  std::vector<Row> rows;
  if (!SplitRows(bytes, rows, error)) return false;
  if (rows.empty() || IsEmptyRow(rows.front())) {
    error = "Zeile 1: Die erste Zeile muss die Spaltennamen enthalten.";
    return false;
  }
  if (utf8) {
    for (Row& row : rows) {
      for (size_t c = 0; c < row.cells.size(); ++c) {
        auto converted = Utf8ToCp1252(row.cells[c].text);
        if (!converted) {
          error = Where(row.cells[c].line, c + 1) +
                  ": Die Datei ist als UTF-8 gekennzeichnet, aber dieser Wert ist kein UTF-8 oder enthält "
                  "ein Zeichen, das es in Windows-1252 nicht gibt.";
          return false;
        }
        row.cells[c].text = std::move(*converted);
      }
    }
  }

  const Row& header = rows.front();
  std::vector<int> fieldOfColumn;
  for (size_t c = 0; c < header.cells.size(); ++c) {
    const std::string& name = header.cells[c].text;
    int field = -1;
    for (const ImportColumn& column : columns) {
      if (column.name == name) {
        field = column.field;
        break;
      }
    }
    if (field < 0) {
      error = Where(header.line, c + 1) + ": Die Spalte „" + Shown(name) + "“ ist unbekannt.";
      // A header like "WÃ¤hrung" is UTF-8 read as Windows-1252: say so, it is easy to fix.
      const auto asUtf8 = utf8 ? std::nullopt : Utf8ToCp1252(name);
      if (asUtf8 && *asUtf8 != name) {
        error += " Die Datei scheint UTF-8 ohne Byte-Order-Mark zu sein; bitte als Windows-1252 oder als UTF-8 "
                 "mit Byte-Order-Mark speichern.";
      }
      return false;
    }
    for (size_t earlier = 0; earlier < c; ++earlier) {
      if (fieldOfColumn[earlier] == field) {
        error = Where(header.line, c + 1) + ": Die Spalte „" + Shown(name) + "“ steht schon in Spalte " +
                std::to_string(earlier + 1) + ".";
        return false;
      }
    }
    fieldOfColumn.push_back(field);
  }

  std::vector<std::vector<std::string>> result;
  const std::vector<Field>& fields = db.fields();
  for (size_t r = 1; r < rows.size(); ++r) {
    Row& row = rows[r];
    if (IsEmptyRow(row)) continue;
    if (row.cells.size() > fieldOfColumn.size()) {
      error = Where(row.line, fieldOfColumn.size() + 1) + ": Die Zeile hat " + std::to_string(row.cells.size()) +
              " Werte, die Kopfzeile aber nur " + std::to_string(fieldOfColumn.size()) + " Spalten.";
      return false;
    }
    std::vector<std::string> values(fields.size());
    for (size_t c = 0; c < row.cells.size(); ++c) {
      const Field& field = fields[static_cast<size_t>(fieldOfColumn[c])];
      std::string why;
      if (!CheckValue(field, row.cells[c].text, why)) {
        error = Where(row.cells[c].line, c + 1) + " („" + field.name + "“): " + why;
        return false;
      }
      values[static_cast<size_t>(fieldOfColumn[c])] = std::move(row.cells[c].text);
    }
    result.push_back(std::move(values));
  }
  records = std::move(result);
  return true;
}

}  // namespace kartei
