#pragma once
// The values of a DATEV-Format batch header and the logic of the sheet page that edits them,
// "DATEV-Format": advisor and client number and the dictation mark (the same values as on the
// DATEV settings page), the start of the business year, the length of the G/L accounts and
// whether the batch is locked after the import.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "core/profile.h"
#include "pages/page_failure.h"
#include "pages/validation_texts.h"

namespace bw {

// The first day of the business year: a day and month that every year has.
struct BusinessYearStart {
  int day = 1;
  int month = 1;
  friend bool operator==(const BusinessYearStart&, const BusinessYearStart&) = default;
};

struct BatchSettings {
  uint32_t beraternummer = 1;          // 1001 to 9999999 in a batch; shared with DatevSettings
  uint32_t mandantennummer = 1;        // 1 to 99999; shared
  std::string diktatkuerzel = "XY";    // at most two letters; the DFV mark of DatevSettings
  BusinessYearStart wjBeginn;          // 01.01. unless the business year starts later
  uint32_t sachkontenlaenge = 4;       // 4 to 8 digits of a G/L account
  bool festschreibung = false;         // the batch is locked after DATEV imported it
};

// The page's controls in exchange order: first what the tax advisor gives, then the mark and
// the check box, whose text is "1" when it is checked and "0" when not.
enum BatchSettingsField : int {
  kBatchBeraternummerField,
  kBatchMandantennummerField,
  kBatchWjBeginnField,
  kBatchSachkontenlaengeField,
  kBatchDiktatkuerzelField,
  kBatchFestschreibungField,
};
inline constexpr std::size_t kBatchSettingsFieldCount = 6;
// Input limits of the edits (0: none); the check box has none.
inline constexpr std::array<int, kBatchSettingsFieldCount> kBatchSettingsInputLimits = {0, 0, 6, 0, 2, 0};

// Section "DATEV": the shared keys "BERATERNUMMER", "MANDANTENNUMMER" and "NAMENSKÜRZEL", and
// "WJ_BEGINN" (text "TT.MM."), "SACHKONTENLÄNGE", "FESTSCHREIBUNG" (0 or 1). Each read defaults to
// the value held; a stored business-year start that is no day of every year keeps the held one.
void LoadBatchSettings(Profile& profile, BatchSettings& settings);
void StoreBatchSettings(Profile& profile, const BatchSettings& settings);

// "01.07." for the first of July.
std::string BusinessYearStartText(const BusinessYearStart& start);
// "1.7.", "01.07." or "1.7" (blanks around allowed): a day and month that every year has, so not
// 29 February; nullopt otherwise.
std::optional<BusinessYearStart> ParseBusinessYearStart(const std::string& text);

std::array<std::string, kBatchSettingsFieldCount> BatchSettingsToTexts(const BatchSettings& settings);
// Reads and validates the texts in field order; the first that fails stops the exchange with
// its message. Settings are taken only when every field is valid.
std::optional<PageFailure> BatchSettingsFromTexts(const std::array<std::string, kBatchSettingsFieldCount>& texts,
                                                  BatchSettings& settings, const ValidationTexts& messages = {});

}  // namespace bw
