/*
 * Converts the batch-header settings between the "DATEV" profile section, the page's six edit
 * texts and BatchSettings. The business-year start is kept as "TT.MM." text in both the profile
 * and the edit: BusinessYearStartText writes it and ParseBusinessYearStart reads it back.
 * BatchSettingsFromTexts checks the fields into a copy and hands it over only when every check
 * passes.
 */
#include "pages/batch_settings.h"

#include <cstdio>

#include "pages/field_validation.h"
#include "util/calendar.h"
#include "util/text.h"

namespace bw {

namespace {

// The DATEV settings page uses the same section, so BERATERNUMMER, MANDANTENNUMMER and
// NAMENSKÜRZEL are shared entries that either page can overwrite.
constexpr const char* kSection = "DATEV";

// Only ASCII letters pass, so each byte of a multibyte character such as an umlaut is refused.
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// One or two digits; false for anything else.
bool ReadSmallNumber(std::string_view text, int& value) {
  // Empty text and text of three or more characters fail. For example, "07" gives 0 and then 0 *
  // 10 + 7 = 7. A failing digit leaves a partial value, which the caller discards with its
  // nullopt.
  if (text.empty() || text.size() > 2) return false;
  value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  return true;
}

}  // namespace

std::string BusinessYearStartText(const BusinessYearStart& start) {
  char text[16];
  // The % 100 keeps each number to two digits, so day 1 and month 7 give "01.07.", the six
  // characters the edit accepts.
  std::snprintf(text, sizeof text, "%02d.%02d.", start.day % 100, start.month % 100);
  return text;
}

std::optional<BusinessYearStart> ParseBusinessYearStart(const std::string& text) {
  // The day is what stands before the first dot and the month what follows it. "1.7." gives "1"
  // and "7", while "01.07.2024" fails because "07.2024" is too long.
  std::string_view rest = Trim(text, kBlanksAndTabs);
  const std::size_t dot = rest.find('.');
  if (dot == std::string_view::npos) return std::nullopt;
  std::string_view monthText = rest.substr(dot + 1);
  // Only one trailing dot is dropped, so in "1.7.." the month text "7." is refused.
  if (!monthText.empty() && monthText.back() == '.') monthText.remove_suffix(1);
  BusinessYearStart start;
  if (!ReadSmallNumber(rest.substr(0, dot), start.day) || !ReadSmallNumber(monthText, start.month)) {
    return std::nullopt;
  }
  // A year that is no leap year has every day that every year has.
  if (start.month < 1 || start.month > 12 || start.day < 1 || start.day > DaysInMonth(2001, start.month)) {
    return std::nullopt;
  }
  return start;
}

void LoadBatchSettings(Profile& profile, BatchSettings& s) {
  // The profile holds signed 32-bit integers, so the held value goes in as the default and the
  // stored one comes back cast to unsigned.
  auto readUnsigned = [&](const char* key, uint32_t& value) {
    value = static_cast<uint32_t>(profile.GetInt(kSection, key, static_cast<int32_t>(value)));
  };
  readUnsigned("BERATERNUMMER", s.beraternummer);
  readUnsigned("MANDANTENNUMMER", s.mandantennummer);
  s.diktatkuerzel = profile.GetString(kSection, "NAMENSKÜRZEL", s.diktatkuerzel);
  // A missing key re-parses the held start's own text. A stored text that fails to parse leaves
  // wjBeginn unchanged.
  if (auto start = ParseBusinessYearStart(profile.GetString(kSection, "WJ_BEGINN", BusinessYearStartText(s.wjBeginn)))) {
    s.wjBeginn = *start;
  }
  readUnsigned("SACHKONTENLÄNGE", s.sachkontenlaenge);
  // Any nonzero stored integer counts as locked.
  s.festschreibung = profile.GetInt(kSection, "FESTSCHREIBUNG", s.festschreibung ? 1 : 0) != 0;
}

// Writes the shared keys too, replacing whatever the DATEV settings page stored there.
void StoreBatchSettings(Profile& profile, const BatchSettings& s) {
  profile.WriteInt(kSection, "BERATERNUMMER", static_cast<int32_t>(s.beraternummer));
  profile.WriteInt(kSection, "MANDANTENNUMMER", static_cast<int32_t>(s.mandantennummer));
  profile.WriteString(kSection, "NAMENSKÜRZEL", s.diktatkuerzel);
  profile.WriteString(kSection, "WJ_BEGINN", BusinessYearStartText(s.wjBeginn));
  profile.WriteInt(kSection, "SACHKONTENLÄNGE", static_cast<int32_t>(s.sachkontenlaenge));
  profile.WriteInt(kSection, "FESTSCHREIBUNG", s.festschreibung ? 1 : 0);
}

// The array follows BatchSettingsField order, so the mark sits at index 4, after the account
// length, not where the struct declares it.
std::array<std::string, kBatchSettingsFieldCount> BatchSettingsToTexts(const BatchSettings& s) {
  return {std::to_string(s.beraternummer), std::to_string(s.mandantennummer), BusinessYearStartText(s.wjBeginn),
          std::to_string(s.sachkontenlaenge), s.diktatkuerzel, s.festschreibung ? "1" : "0"};
}

std::optional<PageFailure> BatchSettingsFromTexts(const std::array<std::string, kBatchSettingsFieldCount>& texts,
                                                  BatchSettings& settings, const ValidationTexts& messages) {
  // Fields are read into this copy, so a failure at any field leaves settings untouched.
  BatchSettings read = settings;
  // A batch names the advisor by a number DATEV gives from 1001 on.
  if (auto failure = ReadNumberField(texts[kBatchBeraternummerField], 1001, 9999999, messages,
                                     kBatchBeraternummerField, read.beraternummer)) {
    return failure;
  }
  if (auto failure = ReadNumberField(texts[kBatchMandantennummerField], 1, 99999, messages,
                                     kBatchMandantennummerField, read.mandantennummer)) {
    return failure;
  }
  // Day and month are two numbers in one edit, so this field has its own message instead of
  // ReadNumberField's.
  const auto start = ParseBusinessYearStart(texts[kBatchWjBeginnField]);
  if (!start) {
    return PageFailure{"Geben Sie bitte den Beginn des Wirtschaftsjahres als Tag und Monat ein, zum Beispiel "
                       "01.01. oder 01.07.",
                       MessageIcon::Warning, kBatchWjBeginnField};
  }
  read.wjBeginn = *start;
  if (auto failure = ReadNumberField(texts[kBatchSachkontenlaengeField], 4, 8, messages,
                                     kBatchSachkontenlaengeField, read.sachkontenlaenge)) {
    return failure;
  }
  const std::string& mark = texts[kBatchDiktatkuerzelField];
  if (auto failure = CheckTextLength(mark, 2, messages, kBatchDiktatkuerzelField)) return failure;
  // An empty mark passes this loop, since it has no character to refuse.
  for (const char c : mark) {
    if (!IsLetter(c)) {
      return PageFailure{"Geben Sie bitte als Diktatkürzel höchstens zwei Buchstaben (A bis Z) ein.",
                         MessageIcon::Warning, kBatchDiktatkuerzelField};
    }
  }
  read.diktatkuerzel = mark;
  // Any text other than exactly "1" counts as unchecked.
  read.festschreibung = texts[kBatchFestschreibungField] == "1";
  settings = read;
  return std::nullopt;
}

}  // namespace bw
