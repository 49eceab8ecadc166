#pragma once
// The program's settings file (BUCHWANDLER.INI): sections of keys, integers as decimal text.
// The Windows program reaches it through the system's profile functions; the command line
// and the tests through IniFileProfile (core/ini_profile.h), which writes the same format.
#include <cstdint>
#include <string>

namespace bw {

class Profile {
public:
  virtual ~Profile() = default;
  // Every read passes the value currently held as its default, so a missing key changes nothing.
  virtual int32_t GetInt(const std::string& section, const std::string& key, int32_t defaultValue) = 0;
  virtual std::string GetString(const std::string& section, const std::string& key,
                                const std::string& defaultValue) = 0;
  virtual void WriteInt(const std::string& section, const std::string& key, int32_t value) = 0;
  virtual void WriteString(const std::string& section, const std::string& key, const std::string& value) = 0;
};

// Reads nothing and keeps nothing: every read gives its default. For checks that must not
// touch the settings file, and runs whose settings do not matter.
class ScratchProfile : public Profile {
public:
  int32_t GetInt(const std::string&, const std::string&, int32_t value) override { return value; }
  std::string GetString(const std::string&, const std::string&, const std::string& value) override { return value; }
  void WriteInt(const std::string&, const std::string&, int32_t) override {}
  void WriteString(const std::string&, const std::string&, const std::string&) override {}
};

}  // namespace bw
