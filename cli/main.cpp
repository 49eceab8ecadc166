/*
 * Runs one command from the program arguments, flushes both streams and returns the command's exit
 * status.
 */
#include <iostream>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "core/platform.h"

int main(int argc, char** argv) {
  bw::platform::PrepareTerminal();
  std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  bw::ProcessState state;
  const int status = bw::cli::Run(state, args, std::cout, std::cerr);
  std::cout.flush();
  std::cerr.flush();
  return status;
}
