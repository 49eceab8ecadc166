/*
 * Checks FindBrowserCommand against a table of registry-style commands, each run as its own named
 * test. A separate test checks the cut to kMaxBrowserPath for long paths.
 */
#include "util/browser_command.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Case {
  const char* name;
  std::string command;
  std::string path;
};

class BrowserCommandTest : public testing::TestWithParam<Case> {};

TEST_P(BrowserCommandTest, CutsTheProgramPath) {
  // Streams the command into the failure message, since the case name alone does not show the
  // input.
  EXPECT_EQ(bw::FindBrowserCommand(GetParam().command), GetParam().path) << GetParam().command;
}

// Each case pairs a command with the path expected from it; an empty path means none was found.
const Case kCases[] = {
    {"QuotedPathWithBlanksAndArguments", R"("C:\Program Files\Mozilla Firefox\firefox.exe" -osint -url "%1")",
     R"("C:\Program Files\Mozilla Firefox\firefox.exe")"},
    {"QuotedPathWithoutBlanksLosesItsQuotes", R"("C:\windows\system32\winebrowser.exe" "%1")",
     R"(C:\windows\system32\winebrowser.exe)"},
    {"ShortNamesWithoutQuotes", R"(C:\PROGRA~1\MOZILL~1\FIREFOX.EXE -url "%1")", R"(C:\PROGRA~1\MOZILL~1\FIREFOX.EXE)"},
    {"UnquotedPathWithBlanksEndsAfterItsLastBackslash", R"(C:\Program Files\Browser\browser.exe -nohome %1)",
     R"("C:\Program Files\Browser\browser.exe")"},
    {"UnquotedBackslashInArgumentsTakesThemIn", R"(C:\PROGRA~1\Browser\browser.exe -profile C:\Temp\p %1)",
     R"("C:\PROGRA~1\Browser\browser.exe -profile C:\Temp\p")"},
    {"QuotedPathStopsAtItsClosingQuote", R"("C:\Program Files\B\b.exe" -profile "C:\Temp\p" "%1")",
     R"("C:\Program Files\B\b.exe")"},
    {"QuotedPathWithBlankInTheFileName", R"("C:\Program Files\My Browser.exe" %1)",
     R"("C:\Program Files\My Browser.exe")"},
    {"NoBackslashQuoteOrBlank", "browser.exe", ""},
    {"ProgramNameAndArgument", "winebrowser %1", "winebrowser"},
    {"RootedWithoutDrive", R"(\bin\b.exe %1)", R"(\bin\b.exe)"},
    {"LeadingBlankIsSkipped", R"( C:\x\b.exe)", R"(C:\x\b.exe)"},
    {"UnclosedQuoteKeepsTheBlanksAfterThePath", R"("C:\a\b.exe   %1)", R"("C:\a\b.exe   ")"},
    {"OnlyQuotesBackslashesAndBlanks", "\" \\ \"", ""},
    {"Empty", "", ""},
    {"QuoteWithNothingBehindIt", "\"", ""},
};

// Names each instance after its case, so the names must stay unique and usable as test
// identifiers.
INSTANTIATE_TEST_SUITE_P(Commands, BrowserCommandTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(BrowserCommand, LongPathIsCutTo260Characters) {
  // The drive and backslash add three characters to 300, making the folder 303 long, so the cut at
  // 260 falls inside it.
  const std::string folder = "C:\\" + std::string(300, 'x');
  const std::string path = bw::FindBrowserCommand(folder + "\\b.exe %1");
  EXPECT_EQ(path, folder.substr(0, bw::kMaxBrowserPath));

  // A quoted long path with blanks is cut first and quoted afterwards.
  const std::string spaced = "C:\\Program Files\\" + std::string(300, 'y') + ".exe";
  // The blank in the path means the result is quoted, which adds two characters to the 260 kept.
  const std::string quoted = bw::FindBrowserCommand("\"" + spaced + "\" %1");
  EXPECT_EQ(quoted, "\"" + spaced.substr(0, bw::kMaxBrowserPath) + "\"");
}

}  // namespace
