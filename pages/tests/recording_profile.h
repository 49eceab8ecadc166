/*
 * A Profile for tests, with two sides. Set and Find read and seed the values map directly and
 * leave the log untouched. The four overrides append a log line before they touch the map, so the
 * log shows the page's own reads and writes in order. Writes filters that log down to the set
 * entries.
 */
#pragma once
// A settings store for tests that keeps values in memory and records every access in order,
// as "get SECTION/KEY" or "set SECTION/KEY=VALUE".
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/profile.h"

namespace bw::testing {

class RecordingProfile : public Profile {
public:
  // Keyed by section and key together; a missing pair is what makes the getters fall back to their
  // default.
  std::map<std::pair<std::string, std::string>, std::string> values;
  std::vector<std::string> log;

  void Set(const std::string& section, const std::string& key, const std::string& value) {
    values[{section, key}] = value;
  }
  const std::string* Find(const std::string& section, const std::string& key) const {
    auto it = values.find({section, key});
    return it == values.end() ? nullptr : &it->second;
  }
  std::vector<std::string> Writes() const {
    std::vector<std::string> writes;
    for (const auto& entry : log) {
      // rfind with position 0 only tests for the "set " prefix.
      if (entry.rfind("set ", 0) == 0) writes.push_back(entry);
    }
    return writes;
  }

  int32_t GetInt(const std::string& section, const std::string& key, int32_t defaultValue) override {
    log.push_back("get " + section + "/" + key);
    const std::string* value = Find(section, key);
    // The get is logged even when the key is missing. A stored value is read with std::stol and
    // narrowed, so "42" gives 42.
    return value ? static_cast<int32_t>(std::stol(*value)) : defaultValue;
  }
  std::string GetString(const std::string& section, const std::string& key,
                        const std::string& defaultValue) override {
    log.push_back("get " + section + "/" + key);
    const std::string* value = Find(section, key);
    return value ? *value : defaultValue;
  }
  void WriteInt(const std::string& section, const std::string& key, int32_t value) override {
    // An integer write goes through WriteString, so it logs one "set" line with its decimal text,
    // such as "=42".
    WriteString(section, key, std::to_string(value));
  }
  void WriteString(const std::string& section, const std::string& key, const std::string& value) override {
    log.push_back("set " + section + "/" + key + "=" + value);
    values[{section, key}] = value;
  }
};

}  // namespace bw::testing
