#pragma once
// The settings file through the system's private profile functions. A bare file name (no
// folder) puts the file into the Windows directory, as the system does for such names.
#include <string>

#include "core/profile.h"

namespace fw {

class WinProfile : public bw::Profile {
public:
  explicit WinProfile(std::string fileName) : fileName_(std::move(fileName)) {}

  int32_t GetInt(const std::string& section, const std::string& key, int32_t defaultValue) override;
  std::string GetString(const std::string& section, const std::string& key, const std::string& defaultValue) override;
  void WriteInt(const std::string& section, const std::string& key, int32_t value) override;
  void WriteString(const std::string& section, const std::string& key, const std::string& value) override;

private:
  std::string fileName_;
};

}  // namespace fw
