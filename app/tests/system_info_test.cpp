/*
 * Checks that SystemInfo reports the folder holding the test program itself, ending in a path
 * separator, and a one-character date separator. On Windows that separator is the first character
 * of the regional settings' value; elsewhere it is ".". GetProgramFolder must match SystemInfo's
 * folder, and TakeDateSeparator is run against a table of inputs that includes empty and null.
 */
#include "app/system_info.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/paths.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

TEST(SystemInfo, ProgramFolderHoldsTheRunningProgram) {
  const SystemInfo info;
  const std::string folder = info.programFolder;
  ASSERT_FALSE(folder.empty());
  EXPECT_TRUE(folder.back() == '\\' || folder.back() == '/') << folder;
  EXPECT_TRUE(FileExists(folder.c_str())) << folder;
#ifdef _WIN32
  EXPECT_TRUE(FileExists((folder + "app_tests.exe").c_str())) << folder;
#else
  EXPECT_TRUE(FileExists((folder + "app_tests").c_str())) << folder;
#endif
}

TEST(SystemInfo, GetProgramFolderFillsAndReturnsTheBuffer) {
  char buffer[260];
  // Filling the buffer with 'X' means the length check below only passes when the function wrote a
  // terminator inside the buffer.
  std::memset(buffer, 'X', sizeof buffer);
  EXPECT_EQ(GetProgramFolder(buffer), buffer);
  EXPECT_LT(std::strlen(buffer), sizeof buffer);
  EXPECT_STREQ(buffer, SystemInfo().programFolder);
}

TEST(SystemInfo, DateSeparatorIsOneCharacterFromTheRegionalSettings) {
  const SystemInfo info;
  EXPECT_EQ(info.dateSeparator[1], '\0');
#ifdef _WIN32
  char value[16] = {};
  GetProfileStringA("intl", "sDate", ".", value, sizeof value);
  EXPECT_EQ(info.dateSeparator[0], value[0]);
#else
  EXPECT_STREQ(info.dateSeparator, ".");
#endif
}

TEST(SystemInfo, TakeDateSeparatorKeepsTheFirstCharacterOnly) {
  const struct {
    const char* value;
    const char* separator;
  } cases[] = {{".", "."}, {"/", "/"}, {"-/", "-"}, {"", ""}, {nullptr, ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value ? c.value : "null");
    char separator[2] = {'X', 'X'};
    TakeDateSeparator(c.value, separator);
    EXPECT_STREQ(separator, c.separator);
  }
}

}  // namespace
