#pragma once
// A settings file in memory, with a log of every write in order.
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/profile.h"

namespace bw::testing {

class MemoryProfile : public Profile {
public:
  int32_t GetInt(const std::string& section, const std::string& key, int32_t defaultValue) override;
  std::string GetString(const std::string& section, const std::string& key, const std::string& defaultValue) override;
  void WriteInt(const std::string& section, const std::string& key, int32_t value) override;
  void WriteString(const std::string& section, const std::string& key, const std::string& value) override;

  // The stored text of a key; nullptr when absent.
  const std::string* Find(const std::string& section, const std::string& key) const;
  void Set(const std::string& section, const std::string& key, const std::string& value);

  // "SECTION/KEY=value" for every write, in order.
  std::vector<std::string> writes;
  // When set, every write throws it as a std::runtime_error, as nothing the program expects.
  std::optional<std::string> writeFailure;

private:
  std::map<std::pair<std::string, std::string>, std::string> values_;
};

}  // namespace bw::testing
