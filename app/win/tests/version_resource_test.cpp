// BUCHWANDLER.EXE names the project's one version number in its version resource, as the
// installer and "buchwandler --version" do.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bw_version.h"

namespace {

// The program beside the test programs' folder (tests/ lies in the build folder).
std::string ProgramFile() {
  // The first erase drops the test program's file name, leaving its folder; the substr keeps
  // everything up to and including the backslash before that folder. So "C:\b\tests\t.exe" gives
  // "C:\b\BUCHWANDLER.EXE".
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string folder(path);
  folder.erase(folder.find_last_of('\\'));
  return folder.substr(0, folder.find_last_of('\\') + 1) + "BUCHWANDLER.EXE";
}

std::string Dotted(DWORD high, DWORD low) {
  return std::to_string(HIWORD(high)) + "." + std::to_string(LOWORD(high)) + "." + std::to_string(HIWORD(low)) + "." +
         std::to_string(LOWORD(low));
}

TEST(VersionResource, TheProgramCarriesTheProjectsVersion) {
  const std::string program = ProgramFile();
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeA(program.c_str(), &ignored);
  ASSERT_GT(size, 0u) << program;
  std::vector<char> data(size);
  ASSERT_TRUE(GetFileVersionInfoA(program.c_str(), 0, size, data.data()));

  // The resource holds four numbers, so the project's version is compared with ".0" appended as
  // the fourth.
  const std::string expected = std::string(BW_VERSION) + ".0";
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueA(data.data(), "\\", reinterpret_cast<void**>(&fixed), &length));
  EXPECT_EQ(Dotted(fixed->dwFileVersionMS, fixed->dwFileVersionLS), expected);
  EXPECT_EQ(Dotted(fixed->dwProductVersionMS, fixed->dwProductVersionLS), expected);
  for (const char* key : {"FileVersion", "ProductVersion"}) {
    char* text = nullptr;
    // The hex key selects one string table by language and code page; a resource whose strings sit
    // under another key fails here.
    const std::string query = std::string("\\StringFileInfo\\040704E4\\") + key;
    ASSERT_TRUE(VerQueryValueA(data.data(), query.c_str(), reinterpret_cast<void**>(&text), &length)) << key;
    EXPECT_EQ(std::string(text), expected) << key;
  }
}

}  // namespace
