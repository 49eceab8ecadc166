// The built program itself, started as the user starts it.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "testing/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using bw::testing::TempDir;

// Puts text in single quotes for the shell and turns each embedded quote into '\'' (close, escaped
// quote, reopen), so it's becomes 'it'\''s'.
std::string Quote(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// What the terminal shows: UTF-8 (the sources' narrow literals are Windows-1252).
std::string Utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

// Reads the whole file as raw bytes. A file that cannot be opened gives an empty string, because
// the iterators start at end of stream.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// status stays -1 unless the shell ended normally with an exit code.
struct Outcome {
  int status = -1;
  std::string out, err;
};

// Starts the built program through the shell, one process per call, inside a temporary folder.
// stdout and stderr are captured through files.
class ProgramTest : public ::testing::Test {
protected:
  // Runs program with args in the test folder; environment is a prefix such as "HOME=/x".
  Outcome Start(const std::vector<std::string>& args, const std::string& environment = "",
                const std::string& program = BW_CLI_PROGRAM) {
    // With an empty environment, env passes the current one unchanged. The cd makes relative paths
    // in the arguments resolve inside the test folder.
    std::string command = "cd " + Quote(dir.Folder()) + " && env " + environment + " " + Quote(program);
    for (const std::string& arg : args) command += " " + Quote(arg);
    // The program writes to files and not to a terminal, so it runs with redirected output.
    command += " >" + Quote(dir.File("stdout.txt")) + " 2>" + Quote(dir.File("stderr.txt"));
    // std::system returns a wait status, decoded with WIFEXITED and WEXITSTATUS. A run ended by a
    // signal keeps status -1.
    const int raw = std::system(command.c_str());
    Outcome outcome;
    outcome.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    outcome.out = ReadFile(dir.File("stdout.txt"));
    outcome.err = ReadFile(dir.File("stderr.txt"));
    // Removing the capture files keeps the test folder's contents from one Start to the next,
    // apart from what the program wrote.
    fs::remove(dir.File("stdout.txt"));
    fs::remove(dir.File("stderr.txt"));
    return outcome;
  }
  void CopySamples() {
    // Copies the samples as samples/ so that commands can use relative paths. out/ is created
    // because a datev: target folder has to exist beforehand.
    fs::copy(fs::path(BW_SAMPLES_FOLDER), dir.Path() / "samples", fs::copy_options::recursive);
    fs::create_directories(dir.Path() / "out");
  }

  TempDir dir;
};

TEST_F(ProgramTest, HelpAndWrongCommandLine) {
  Outcome help = Start({"--help"});
  EXPECT_EQ(help.status, 0);
  // rfind at position 0 checks that the help begins with the usage line.
  EXPECT_EQ(help.out.rfind("Aufruf: buchwandler QUELLE ZIEL [Optionen]\n", 0), 0u);
  // The u8 literal is compared as UTF-8 bytes, while the program's own texts are Windows-1252. The
  // match shows that the help was converted for the terminal.
  EXPECT_NE(help.out.find(Utf8(u8"Rückgabewert")), std::string::npos) << "UTF-8 on the terminal";

  // No arguments at all is a wrong command line: exit 2 and a single line on stderr.
  Outcome wrong = Start({});
  EXPECT_EQ(wrong.status, 2);
  EXPECT_EQ(wrong.err, "Es fehlen QUELLE und ZIEL (Hilfe mit --help).\n");
}

TEST_F(ProgramTest, ConvertsBothWaysWithRelativePaths) {
  CopySamples();
  // Both sides are relative paths, resolved against the folder the program was started in.
  Outcome toDatev = Start({"db:samples/buchungen.csv", "datev:out", "--profil", "p.ini", "--jahr", "2006",
                           "--beraternummer", "1234567", "--beratername", "Muster", "--mandantennummer", "42",
                           "--dfv-kennzeichen", "MU", "--abrechnungsnummer", "7"});
  EXPECT_EQ(toDatev.status, 0) << toDatev.err;
  EXPECT_EQ(toDatev.err,
            "5 Buchungen nach out geschrieben (EV01 und ED00001), Auswertungszeitraum 01.01.2006 bis 31.12.2006.\n");
  // The exported files must equal the sample KNE files byte for byte.
  EXPECT_EQ(ReadFile(dir.Path() / "out" / "EV01"), ReadFile(dir.Path() / "samples" / "kne" / "EV01"));
  EXPECT_EQ(ReadFile(dir.Path() / "out" / "ED00001"), ReadFile(dir.Path() / "samples" / "kne" / "ED00001"));

  // The just-written EV01 is read back into a table. Reading needs no --jahr.
  Outcome toTable = Start({"datev:out/EV01", "db:back.csv", "--profil", "p.ini"});
  EXPECT_EQ(toTable.status, 0) << toTable.err;
  const std::string csv = ReadFile(dir.Path() / "back.csv");
  // Table rows end in CRLF. The row is searched for and not compared whole.
  EXPECT_NE(csv.find("03.03.2006;R17;;1234.50;1200;8400;9;Miete;EUR;;\r\n"), std::string::npos) << csv;
}

TEST_F(ProgramTest, StoppedRunSaysWhyAndExitsWithOne) {
  CopySamples();
  // A datev: source that does not exist stops the run with 1 before any target is created.
  Outcome outcome = Start({"datev:nirgends", "db:x.csv", "--profil", "p.ini"});
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.err, Utf8(u8"Die Verwaltungsdatei konnte nicht geöffnet werden.\n"));
  EXPECT_FALSE(fs::exists(dir.Path() / "x.csv"));
}

TEST_F(ProgramTest, WithoutTheLibraryNothingRuns) {
  CopySamples();
  // A copy of the program alone in a folder of its own must stop with 1 at database initialisation
  // and write nothing.
  const fs::path alone = dir.Path() / "alone" / "buchwandler";
  fs::create_directories(alone.parent_path());
  fs::copy_file(BW_CLI_PROGRAM, alone);
  Outcome outcome = Start({"db:samples/buchungen.csv", "db:x.csv", "--profil", "p.ini"}, "", alone.string());
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.err, "Die Datenbank kann nicht initialisert werden!\n");
  EXPECT_FALSE(fs::exists(dir.Path() / "x.csv"));
}

TEST_F(ProgramTest, SettingsFileDefaultsToTheUsersConfigurationFolder) {
  CopySamples();
  struct Case {
    const char* name;
    std::string environment;
    fs::path expected;
  };
  // The cases are: an absolute XDG_CONFIG_HOME is used; env -u removes the variable so
  // HOME/.config is used; a relative XDG_CONFIG_HOME is ignored in favour of HOME.
  const std::vector<Case> cases = {
      {"xdg", "XDG_CONFIG_HOME=" + dir.File("xdg") + " HOME=" + dir.File("home"),
       dir.Path() / "xdg" / "buchwandler" / "BUCHWANDLER.INI"},
      {"home", "-u XDG_CONFIG_HOME HOME=" + dir.File("home"),
       dir.Path() / "home" / ".config" / "buchwandler" / "BUCHWANDLER.INI"},
      {"relative_xdg_is_ignored", "XDG_CONFIG_HOME=relativ HOME=" + dir.File("home2"),
       dir.Path() / "home2" / ".config" / "buchwandler" / "BUCHWANDLER.INI"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without --profil, the run writes its settings to the default path computed from the
    // environment given.
    Outcome outcome = Start({"db:samples/buchungen.csv", "datev:out", "--jahr", "2006"}, c.environment);
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    const std::string profile = ReadFile(c.expected);
    // The file must contain the section and the output folder chosen by this run, which shows it
    // was written at the expected place.
    EXPECT_NE(profile.find("[DATEV]"), std::string::npos) << c.expected;
    EXPECT_NE(profile.find("OUT_DATEV_PATH=out"), std::string::npos);
  }
}

}  // namespace
#endif
