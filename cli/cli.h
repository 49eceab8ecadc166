#pragma once
// The command line: one conversion from SOURCE to TARGET, run in-process by the same runs
// the Windows dialog calls. Texts the system writes are Windows-1252; the terminal's own
// encoding (platform::TerminalToSystem and SystemToTerminal) is used for what the user types
// and reads, file names stay as the user typed them.
#include <iosfwd>
#include <string>
#include <vector>

namespace bw::cli {

enum ExitStatus : int {
  kExitWritten = 0,      // the output side wrote its file or files
  kExitStopped = 1,      // a run stopped with a message and wrote nothing
  kExitWrongCommand = 2  // the command line itself is wrong
};

// args without the program name. Messages go to err, the help text to out.
int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// The settings file used without --profil: BUCHWANDLER.INI in the user's configuration folder.
std::string DefaultProfilePath();

}  // namespace bw::cli
