#pragma once
// The command line: one conversion from SOURCE to TARGET, run in-process by the same runs
// the Windows dialog calls. Texts the system writes are Windows-1252; the terminal's own
// encoding (platform::TerminalToSystem and SystemToTerminal) is used for what the user types
// and reads, file names stay as the user typed them.
#include <iosfwd>
#include <string>
#include <vector>

#include "kne/conversion_context.h"

namespace bw::cli {

enum ExitStatus : int {
  kExitWritten = 0,      // the output side wrote its file or files
  kExitStopped = 1,      // a run stopped with a message (or failed unexpectedly) and wrote nothing
  kExitWrongCommand = 2  // the command line itself is wrong
};

// args without the program name. Messages go to err, the help text to out. state is the
// program's: each command binds the library and creates the working database only when state
// has none yet, and forgets every other choice of an earlier command.
int Run(ProcessState& state, const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// The settings file used without --profil: BUCHWANDLER.INI in the user's configuration folder.
std::string DefaultProfilePath();

}  // namespace bw::cli
