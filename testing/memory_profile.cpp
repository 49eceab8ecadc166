/*
 * Keeps settings in a map keyed by section and key. Every write through the Profile interface is
 * logged as "SECTION/KEY=value" and may be made to throw; Set fills values for a test without
 * logging.
 */
#include "testing/memory_profile.h"

#include <stdexcept>

#include "util/number_parse.h"

namespace bw::testing {

int32_t MemoryProfile::GetInt(const std::string& section, const std::string& key, int32_t defaultValue) {
  const std::string* value = Find(section, key);
  // Reads the stored text as LeadingInteger does and narrows the result to 32 bits; an absent key
  // gives the default.
  return value ? static_cast<int32_t>(LeadingInteger(*value)) : defaultValue;
}

std::string MemoryProfile::GetString(const std::string& section, const std::string& key,
                                     const std::string& defaultValue) {
  const std::string* value = Find(section, key);
  return value ? *value : defaultValue;
}

void MemoryProfile::WriteInt(const std::string& section, const std::string& key, int32_t value) {
  // Goes through WriteString, so integer writes are logged and can fail in the same way.
  WriteString(section, key, std::to_string(value));
}

void MemoryProfile::WriteString(const std::string& section, const std::string& key, const std::string& value) {
  // Throws before logging or storing, so a failed write leaves both writes and the values
  // unchanged.
  if (writeFailure) throw std::runtime_error(*writeFailure);
  writes.push_back(section + "/" + key + "=" + value);
  values_[{section, key}] = value;
}

const std::string* MemoryProfile::Find(const std::string& section, const std::string& key) const {
  auto found = values_.find({section, key});
  return found == values_.end() ? nullptr : &found->second;
}

// Skips the log and writeFailure, so a test can prepare values before the code under test runs.
void MemoryProfile::Set(const std::string& section, const std::string& key, const std::string& value) {
  values_[{section, key}] = value;
}

}  // namespace bw::testing
