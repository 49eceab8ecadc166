#pragma once
// The command line: one conversion from SOURCE to TARGET, run in-process by the same runs
// the Windows dialog calls. Texts the system writes are Windows-1252; the terminal's own
// encoding is used for what the user types and reads.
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

// Between the terminal's encoding and the system's Windows-1252 texts. On Windows the
// program's narrow texts already are the system's; elsewhere the terminal speaks UTF-8.
// TerminalToSystem gives false for a text Windows-1252 cannot hold.
// Makes the terminal show the system's texts as written (the Windows console's code page).
void PrepareTerminal();
bool TerminalToSystem(const std::string& text, std::string& system);
std::string SystemToTerminal(const std::string& text);

}  // namespace bw::cli
