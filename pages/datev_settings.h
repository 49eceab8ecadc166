#pragma once
// The six DATEV identification values of an export and the settings page's logic:
// the data exchange to and from its six edits, with the framework's validation messages.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "core/profile.h"
#include "pages/page_failure.h"
#include "pages/validation_texts.h"

namespace bw {

struct DatevSettings {
  uint32_t beraternummer = 1;        // 1 to 9999999
  std::string beratername = "Berater";  // at most 9 characters
  uint32_t mandantennummer = 1;      // 1 to 99999
  std::string dfvKennzeichen = "XY"; // at most 2 characters
  uint32_t datentraegernummer = 1;   // 1 to 999
  uint32_t abrechnungsnummer = 1;    // 1 to 9999 (the file field holds four digits)
};

// The six edits of the settings page, in exchange order.
enum DatevSettingsField : int {
  kBeraternummerField,
  kBeraternameField,
  kMandantennummerField,
  kDfvKennzeichenField,
  kDatentraegernummerField,
  kAbrechnungsnummerField,
};

// Section "DATEV", keys in the order the run reads and writes them; each read defaults to
// the value held.
void LoadDatevSettings(Profile& profile, DatevSettings& settings);
void StoreDatevSettings(Profile& profile, const DatevSettings& settings);

// The edit texts, in field order (integers as unsigned decimal text).
std::array<std::string, 6> DatevSettingsToTexts(const DatevSettings& settings);
// Input limits of the six edits (0: none).
inline constexpr std::array<int, 6> kDatevSettingsInputLimits = {0, 9, 0, 2, 0, 0};
// Reads and validates the texts in order; each field is taken before the next is read and
// the first that fails stops the exchange with its message.
std::optional<PageFailure> DatevSettingsFromTexts(const std::array<std::string, 6>& texts,
                                                  DatevSettings& settings,
                                                  const ValidationTexts& messages = {});

}  // namespace bw
