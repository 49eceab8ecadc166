#pragma once
// Starts a built program as a user starts it and collects what it printed.
#include <string>
#include <vector>

namespace bw::testing {

struct ProgramOutcome {
  int status = -1;  // the exit status; -1 when the program could not be started or did not exit
  std::string out;  // standard output, as bytes
  std::string err;  // standard error, as bytes
};

// Runs program with args, each handed over as one argument, and waits for it. Both outputs
// go through files in scratchFolder, which must exist.
ProgramOutcome RunProgram(const std::string& program, const std::vector<std::string>& args,
                          const std::string& scratchFolder);

}  // namespace bw::testing
