/*
 * Tests the INI profile over real files in a TempDir: reading values with defaults, writing them
 * back, and the exact bytes a write leaves on disk. Each IniFileProfile is bound to one file path.
 * Reading a missing file gives the caller's default and creates nothing. A write rewrites the
 * whole file in CRLF lines, creating missing folders, and LastWriteSucceeded reports how the
 * latest write went. Section and key names match without regard to case, values are trimmed and
 * unquoted on reading, and a write whose value already stands leaves the file untouched.
 */
#include "core/ini_profile.h"

#include <gtest/gtest.h>

#include "testing/temp_dir.h"

namespace {

using bw::IniFileProfile;
using bw::testing::TempDir;

TEST(IniFileProfile, MissingFileGivesTheDefaults) {
  TempDir dir;
  IniFileProfile profile(dir.File("BUCHWANDLER.INI"));
  EXPECT_EQ(profile.GetInt("DATEV", "BERATERNUMMER", 17), 17);
  EXPECT_EQ(profile.GetString("DATEV", "BERATERNAME", "Berater"), "Berater");
  EXPECT_FALSE(dir.Exists("BUCHWANDLER.INI"));  // reading creates nothing
}

TEST(IniFileProfile, FirstWriteCreatesFolderAndFileInTheSystemFormat) {
  TempDir dir;
  IniFileProfile profile(dir.File("conf/buchwandler/BUCHWANDLER.INI"));
  // Both missing folder levels are created by this first write.
  profile.WriteInt("DATEV", "BERATERNUMMER", 4711);
  profile.WriteString("DATEV", "BERATERNAME", "Müller");
  profile.WriteString("MAIN", "OUT_DATEV_PATH", "C:\\Export");
  EXPECT_TRUE(profile.LastWriteSucceeded());
  // Sections are separated by one blank line, every line ends in CRLF, and the name is stored with
  // its umlaut as a single byte.
  EXPECT_EQ(dir.Read("conf/buchwandler/BUCHWANDLER.INI"),
            "[DATEV]\r\nBERATERNUMMER=4711\r\nBERATERNAME=M\xFCller\r\n\r\n[MAIN]\r\nOUT_DATEV_PATH=C:\\Export\r\n");
  // Nothing but the file itself remains: the temporary file was renamed into place.
  EXPECT_EQ(dir.List("conf/buchwandler"), std::vector<std::string>{"BUCHWANDLER.INI"});
}

TEST(IniFileProfile, RewritingKeepsForeignLinesAndReplacesOnlyTheKey) {
  TempDir dir;
  dir.Write("p.ini",
            "; settings\r\n[MAIN]\r\nIN=1\r\nOUT=0\r\n\r\n[DATEV]\r\n  beraternummer = 12 \r\nX=y\r\n\r\n[OTHER]\r\nA=b\r\n");
  IniFileProfile profile(dir.File("p.ini"));
  profile.WriteInt("datev", "BERATERNUMMER", 99);     // replaced in place, stored spelling kept
  profile.WriteInt("DATEV", "MANDANTENNUMMER", 5);    // new key: after the section's last entry
  profile.WriteString("Main", "OUT", "1");
  // Foreign lines, the comment and the other sections stay byte for byte. The replaced line loses
  // the blanks around its name and value, and the new key goes before the blank line that ends
  // DATEV.
  EXPECT_EQ(dir.Read("p.ini"),
            "; settings\r\n[MAIN]\r\nIN=1\r\nOUT=1\r\n\r\n[DATEV]\r\nberaternummer=99\r\nX=y\r\nMANDANTENNUMMER=5\r\n"
            "\r\n[OTHER]\r\nA=b\r\n");
}

TEST(IniFileProfile, NamesMatchWithoutRegardToCaseInWindows1252) {
  TempDir dir;
  dir.Write("p.ini", "[dateV]\r\nDATENTRÄGERNUMMER=7\r\nnamenskürzel=AB\r\n");
  IniFileProfile profile(dir.File("p.ini"));
  // Matching also folds umlauts: the stored Ä matches the requested ä.
  EXPECT_EQ(profile.GetInt("DATEV", "datenträgernummer", 1), 7);
  EXPECT_EQ(profile.GetString("DATEV", "NAMENSKÜRZEL", "XY"), "AB");
  EXPECT_EQ(profile.GetString("DATEV", "NAMENSKURZEL", "XY"), "XY");  // Ü is not U
  // Names match whole: the request DATE does not match the section dateV.
  EXPECT_EQ(profile.GetString("DATE", "NAMENSKÜRZEL", "XY"), "XY");
}

TEST(IniFileProfile, IntegersAreReadLikeTheProfileFunctions) {
  struct Case {
    const char* stored;
    int32_t expected;
  };
  // Blanks around the number are skipped, and reading stops at the first non-digit: "12abc" gives
  // 12 and "0x10" gives 0. A sign must touch the digits, so "- 5" gives 0. An empty value gives
  // the default 1234, "4294967295" wraps to -1, and the quotes around "5" are dropped before
  // parsing.
  const Case cases[] = {
      {"42", 42},       {"  42  ", 42},  {"+7", 7},         {"-1", -1},        {"12abc", 12},
      {"abc", 0},       {"0x10", 0},     {"", 1234},        {"4294967295", -1}, {"2147483647", 2147483647},
      {"-2147483648", INT32_MIN},        {"- 5", 0},        {"\"5\"", 5},
  };
  TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("stored: '") + c.stored + "'");
    dir.Write("p.ini", std::string("[S]\r\nK=") + c.stored + "\r\n");
    IniFileProfile profile(dir.File("p.ini"));
    EXPECT_EQ(profile.GetInt("S", "K", 1234), c.expected);
  }
}

TEST(IniFileProfile, StringsLoseSurroundingBlanksAndOnePairOfQuotes) {
  struct Case {
    const char* stored;
    const char* expected;
  };
  // Blanks and tabs around the value are removed, then one pair of matching quotes, double or
  // single. A mismatched pair such as "x' stays, an equals sign inside the value stays, and high
  // bytes pass unchanged.
  const Case cases[] = {
      {"Berater", "Berater"},   {"  Berater \t", "Berater"}, {"\"a b \"", "a b "}, {"'x'", "x"},
      {"\"x'", "\"x'"},         {"", ""},                    {"a=b", "a=b"},       {"\xE4\xF6\xFC\xDF", "\xE4\xF6\xFC\xDF"},
      {"\\eval{Datum|>=|1.1.2006};", "\\eval{Datum|>=|1.1.2006};"},
  };
  TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("stored: '") + c.stored + "'");
    dir.Write("p.ini", std::string("[S]\nK=") + c.stored + "\n");  // LF-only lines are read too
    IniFileProfile profile(dir.File("p.ini"));
    EXPECT_EQ(profile.GetString("S", "K", "default"), c.expected);
  }
}

TEST(IniFileProfile, WrittenValuesReadBack) {
  TempDir dir;
  IniFileProfile profile(dir.File("p.ini"));
  // Includes both ends of the int32 range, so writing must not lose the sign or the extreme
  // values.
  const int32_t ints[] = {0, 1, -1, 2147483647, INT32_MIN, 1136070000};
  for (int32_t value : ints) {
    SCOPED_TRACE(value);
    profile.WriteInt("DATESELECTION_xyz", "DATEFROM7000", value);
    EXPECT_EQ(profile.GetInt("DATESELECTION_xyz", "DATEFROM7000", 99), value);
  }
  profile.WriteString("DATESELECTION_xyz", "FILTER7000", "\\eval{Datum|>=|1.3.2006} and \\eval{Datum|<=|31.3.2006};");
  EXPECT_EQ(profile.GetString("DATESELECTION_xyz", "FILTER7000", ""),
            "\\eval{Datum|>=|1.3.2006} and \\eval{Datum|<=|31.3.2006};");
  // A first key equal to a later one: the first counts, the write goes to it.
  dir.Write("q.ini", "[S]\r\nK=1\r\nK=2\r\n");
  IniFileProfile second(dir.File("q.ini"));
  EXPECT_EQ(second.GetInt("S", "K", 0), 1);
  second.WriteInt("S", "K", 3);
  // Only the first K is rewritten; the second stays as it was.
  EXPECT_EQ(dir.Read("q.ini"), "[S]\r\nK=3\r\nK=2\r\n");
}

TEST(IniFileProfile, LineEndsInAValueCannotSplitIt) {
  TempDir dir;
  IniFileProfile profile(dir.File("p.ini"));
  profile.WriteString("S", "K", "a\r\n[EVIL]\nX=1");
  // Each CR and each LF becomes one space, so "\r\n" leaves two spaces and no line starting with
  // [EVIL] is formed.
  EXPECT_EQ(dir.Read("p.ini"), "[S]\r\nK=a  [EVIL] X=1\r\n");
  // Reading back confirms that no section EVIL was created.
  EXPECT_EQ(profile.GetString("EVIL", "X", "none"), "none");
}

// A run writes most settings as they already stand; only a change rewrites the file (which
// would bring every line end into the system format).
TEST(IniFileProfile, AValueWrittenAsItStandsLeavesTheFileAlone) {
  TempDir dir;
  dir.Write("p.ini", "[S]\nK=1\nT=Text\n");
  IniFileProfile profile(dir.File("p.ini"));
  profile.WriteInt("S", "K", 1);
  profile.WriteString("s", "t", "Text");
  EXPECT_TRUE(profile.LastWriteSucceeded());
  // The LF-only file is untouched because both values already stood, even though the names were
  // written in a different case.
  EXPECT_EQ(dir.Read("p.ini"), "[S]\nK=1\nT=Text\n");
  profile.WriteInt("S", "K", 2);
  // A real change rewrites the whole file, turning every LF into CRLF.
  EXPECT_EQ(dir.Read("p.ini"), "[S]\r\nK=2\r\nT=Text\r\n");
}

TEST(IniFileProfile, AWriteThatCannotReachTheFileChangesNothing) {
  TempDir dir;
  dir.Write("blocker", "a file where a folder should be");
  // The folder part of the path is a plain file, so neither the folder nor the INI file can be
  // created.
  IniFileProfile profile(dir.File("blocker/p.ini"));
  profile.WriteInt("S", "K", 1);
  EXPECT_FALSE(profile.LastWriteSucceeded());
  EXPECT_EQ(dir.Read("blocker"), "a file where a folder should be");
  // The failed write leaves no temporary file beside the blocker.
  EXPECT_EQ(dir.List(), std::vector<std::string>{"blocker"});
}

}  // namespace
