/*
 * Moves the six DATEV identification values between the "DATEV" profile section, the settings
 * page's six edit texts and DatevSettings. DatevSettingsFromTexts walks a local table of member
 * pointers in DatevSettingsField order. Each row either checks a text's length or a number's
 * range. Each passing field is written into settings at once, so a failure leaves the earlier
 * fields already changed.
 */
#include "pages/datev_settings.h"

#include "pages/field_validation.h"

namespace bw {

namespace {

constexpr const char* kSection = "DATEV";

// The unsigned member to fill and the low and high bounds that are handed to ReadNumberField.
struct NumberField {
  uint32_t DatevSettings::*member;
  uint32_t low;
  uint32_t high;
};

}  // namespace

void LoadDatevSettings(Profile& profile, DatevSettings& s) {
  auto readUnsigned = [&](const char* key, uint32_t& value) {
    value = static_cast<uint32_t>(profile.GetInt(kSection, key, static_cast<int32_t>(value)));
  };
  readUnsigned("ABRECHNUNGSNUMMER", s.abrechnungsnummer);
  s.beratername = profile.GetString(kSection, "BERATERNAME", s.beratername);
  readUnsigned("BERATERNUMMER", s.beraternummer);
  readUnsigned("DATENTRÄGERNUMMER", s.datentraegernummer);
  readUnsigned("MANDANTENNUMMER", s.mandantennummer);
  // BatchSettings reads this same key into diktatkuerzel.
  s.dfvKennzeichen = profile.GetString(kSection, "NAMENSKÜRZEL", s.dfvKennzeichen);
}

void StoreDatevSettings(Profile& profile, const DatevSettings& s) {
  profile.WriteInt(kSection, "ABRECHNUNGSNUMMER", static_cast<int32_t>(s.abrechnungsnummer));
  profile.WriteString(kSection, "BERATERNAME", s.beratername);
  profile.WriteInt(kSection, "BERATERNUMMER", static_cast<int32_t>(s.beraternummer));
  profile.WriteInt(kSection, "DATENTRÄGERNUMMER", static_cast<int32_t>(s.datentraegernummer));
  profile.WriteInt(kSection, "MANDANTENNUMMER", static_cast<int32_t>(s.mandantennummer));
  profile.WriteString(kSection, "NAMENSKÜRZEL", s.dfvKennzeichen);
}

// The order must match the fields table and the enum, not the load order, which begins with
// abrechnungsnummer.
std::array<std::string, 6> DatevSettingsToTexts(const DatevSettings& s) {
  return {std::to_string(s.beraternummer), s.beratername,
          std::to_string(s.mandantennummer), s.dfvKennzeichen,
          std::to_string(s.datentraegernummer), std::to_string(s.abrechnungsnummer)};
}

std::optional<PageFailure> DatevSettingsFromTexts(const std::array<std::string, 6>& texts, DatevSettings& settings,
                                                  const ValidationTexts& messages) {
  // Table order of the page; a null member is a text field with its length limit.
  struct Field {
    NumberField number;
    std::string DatevSettings::*text;
    std::size_t maxChars;
  };
  // The low bound of Beraternummer here is 1, while the batch page asks for at least 1001, so a
  // value such as 500 passes here but is refused there. maxChars is ignored on number rows.
  const Field fields[6] = {
      {{&DatevSettings::beraternummer, 1, 9999999}, nullptr, 0},
      {{nullptr, 0, 0}, &DatevSettings::beratername, 9},
      {{&DatevSettings::mandantennummer, 1, 99999}, nullptr, 0},
      {{nullptr, 0, 0}, &DatevSettings::dfvKennzeichen, 2},
      {{&DatevSettings::datentraegernummer, 1, 999}, nullptr, 0},
      // The file field holds four digits, so the page stops at 9999.
      {{&DatevSettings::abrechnungsnummer, 1, 9999}, nullptr, 0},
  };
  for (std::size_t i = 0; i < 6; ++i) {
    const Field& field = fields[i];
    // The index equals the enum value only because the table follows the enum order.
    const int place = static_cast<int>(i);  // the DatevSettingsField
    if (field.text) {
      if (auto failure = CheckTextLength(texts[i], field.maxChars, messages, place)) return failure;
      // Written at once: with a bad Mandantennummer, the new Beratername is already in settings
      // when the failure returns.
      settings.*field.text = texts[i];
      continue;
    }
    // The exchange reads only the first characters of an edit.
    if (auto failure = ReadNumberField(texts[i], field.number.low, field.number.high, messages, place,
                                       settings.*field.number.member)) {
      return failure;
    }
  }
  return std::nullopt;
}

}  // namespace bw
