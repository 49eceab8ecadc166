#include "db/kartei/selection.h"

#include <cstdint>

#include "db/kartei/database.h"
#include "util/calendar.h"
#include "util/text.h"

namespace kartei {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// Blanks, tabs and line ends around an expression or a date do not count.
std::string_view Trim(std::string_view text) { return bw::Trim(text, " \t\r\n"); }

// The digit groups of text in order; nullopt when a group is too long to be a date part.
std::optional<std::vector<long>> DigitGroups(std::string_view text) {
  std::vector<long> groups;
  size_t i = 0;
  while (i < text.size()) {
    if (!IsDigit(text[i])) {
      ++i;
      continue;
    }
    long value = 0;
    size_t length = 0;
    while (i < text.size() && IsDigit(text[i])) {
      if (++length > 9) return std::nullopt;
      value = value * 10 + (text[i++] - '0');
    }
    groups.push_back(value);
  }
  return groups;
}

}  // namespace

std::optional<DateKey> ParseBoundDate(std::string_view text) {
  text = Trim(text);
  if (text.empty() || !IsDigit(text.front()) || !IsDigit(text.back())) return std::nullopt;
  const auto groups = DigitGroups(text);
  if (!groups || groups->size() != 3) return std::nullopt;
  return DateKey{(*groups)[2], (*groups)[1], (*groups)[0]};
}

std::optional<DateKey> ParseRecordDate(std::string_view text) {
  const auto key = ParseBoundDate(text);
  if (!key || key->month < 1 || key->month > 12 || key->day < 1 || key->day > DaysInMonth(static_cast<int>(key->year), static_cast<int>(key->month))) {
    return std::nullopt;
  }
  return key;
}

std::optional<Selection> ParseSelection(std::string_view text, const Database& db, std::string& error) {
  static constexpr std::string_view kOpen = "\\eval{";
  static constexpr std::string_view kAnd = " and ";
  const std::string whole(text);
  text = Trim(text);
  if (!text.empty() && text.back() == ';') text = Trim(text.substr(0, text.size() - 1));
  Selection selection;
  if (text.empty()) return selection;
  auto fail = [&](const std::string& why) {
    error = "Die Auswahl „" + whole + "“ ist ungültig: " + why;
    return std::nullopt;
  };
  while (true) {
    if (text.substr(0, kOpen.size()) != kOpen) return fail("Erwartet wird „\\eval{“.");
    text.remove_prefix(kOpen.size());
    const size_t close = text.find('}');
    if (close == std::string_view::npos) return fail("Es fehlt die schließende Klammer „}“.");
    const std::string_view body = text.substr(0, close);
    text.remove_prefix(close + 1);
    const size_t bar1 = body.find('|');
    const size_t bar2 = bar1 == std::string_view::npos ? bar1 : body.find('|', bar1 + 1);
    if (bar2 == std::string_view::npos || body.find('|', bar2 + 1) != std::string_view::npos ||
        body.find('{') != std::string_view::npos) {
      return fail("Ein Vergleich hat die Form \\eval{Feld|Operator|Datum}.");
    }
    const std::string_view fieldName = body.substr(0, bar1);
    const std::string_view op = body.substr(bar1 + 1, bar2 - bar1 - 1);
    const std::string_view value = body.substr(bar2 + 1);
    Term term;
    term.field = db.FieldIndex(fieldName);
    if (term.field < 0) return fail("Das Feld „" + std::string(fieldName) + "“ gibt es nicht.");
    if (db.fields()[static_cast<size_t>(term.field)].type != FieldType::Date) {
      return fail("Das Feld „" + std::string(fieldName) + "“ ist kein Datumsfeld.");
    }
    if (op == ">=") {
      term.comparison = Comparison::AtLeast;
    } else if (op == "<=") {
      term.comparison = Comparison::AtMost;
    } else {
      return fail("Der Operator „" + std::string(op) + "“ ist unbekannt (erlaubt: >= und <=).");
    }
    const auto bound = ParseBoundDate(value);
    if (!bound) return fail("„" + std::string(value) + "“ ist kein Datum aus Tag, Monat und Jahr.");
    term.bound = *bound;
    selection.terms.push_back(term);
    if (text.empty()) return selection;
    if (text.substr(0, kAnd.size()) != kAnd) return fail("Vergleiche werden mit „ and “ verbunden.");
    text.remove_prefix(kAnd.size());
  }
}

bool Matches(const Selection& selection, const Database& db, int32_t record) {
  for (const Term& term : selection.terms) {
    const std::string* value = db.Value(term.field, record);
    if (value == nullptr) return false;
    const auto date = ParseRecordDate(*value);
    if (!date) return false;
    if (term.comparison == Comparison::AtLeast ? *date < term.bound : *date > term.bound) return false;
  }
  return true;
}

}  // namespace kartei
