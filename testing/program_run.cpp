/*
 * Runs a program to its end and returns its exit status together with everything it wrote to
 * standard output and standard error. Each stream goes to a file in the scratch folder, which is
 * read and then deleted. On Windows the command line is built for the C runtime's argument
 * splitting and the files are passed as inherited handles; elsewhere a shell command redirects
 * them.
 */
#include "testing/program_run.h"

#include <filesystem>

#include "core/files.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/wait.h>

#include <cstdlib>
#endif

namespace bw::testing {

namespace {

namespace fs = std::filesystem;

// The whole file, which is removed; an empty text when it cannot be read.
std::string TakeFile(const fs::path& path) {
  std::string bytes;
  // ReadFileBytes reports failure with a true result, which leaves empty text; removal takes an
  // error_code so that a missing file does not throw.
  if (ReadFileBytes(path.string(), bytes)) bytes.clear();
  std::error_code error;
  fs::remove(path, error);
  return bytes;
}

#ifdef _WIN32
// One argument as the C runtime of the started program splits its command line again.
std::string QuoteArgument(const std::string& arg) {
  std::string quoted = "\"";
  std::size_t backslashes = 0;
  for (char c : arg) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    quoted.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
    backslashes = 0;
    quoted += c;
  }
  quoted.append(backslashes * 2, '\\');
  return quoted + "\"";
}

HANDLE CreateOutputFile(const fs::path& path) {
  // The handles must be inheritable for the child to write to them; CREATE_ALWAYS empties any
  // earlier output.
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  return CreateFileA(path.string().c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS,
                     FILE_ATTRIBUTE_NORMAL, nullptr);
}

int Start(const std::string& program, const std::vector<std::string>& args, const fs::path& out,
          const fs::path& err) {
  std::string commandLine = QuoteArgument(program);
  for (const std::string& arg : args) commandLine += " " + QuoteArgument(arg);
  HANDLE outFile = CreateOutputFile(out);
  HANDLE errFile = CreateOutputFile(err);
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = outFile;
  startup.hStdError = errFile;
  PROCESS_INFORMATION process{};
  int status = -1;
  // Without both files, or when the process cannot start, the status stays -1; a failed
  // GetExitCodeProcess also leaves -1.
  if (outFile != INVALID_HANDLE_VALUE && errFile != INVALID_HANDLE_VALUE &&
      CreateProcessA(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                     &process)) {
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    if (GetExitCodeProcess(process.hProcess, &code)) status = static_cast<int>(code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  }
  if (outFile != INVALID_HANDLE_VALUE) CloseHandle(outFile);
  if (errFile != INVALID_HANDLE_VALUE) CloseHandle(errFile);
  return status;
}
#else
// Wraps the text in single quotes and writes each single quote as '\'' so the shell passes it
// through unchanged; for example it's becomes 'it'\''s'.
std::string QuoteArgument(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

int Start(const std::string& program, const std::vector<std::string>& args, const fs::path& out,
          const fs::path& err) {
  std::string command = QuoteArgument(program);
  for (const std::string& arg : args) command += " " + QuoteArgument(arg);
  // Standard input comes from /dev/null, so the program never waits for input.
  command += " </dev/null >" + QuoteArgument(out.string()) + " 2>" + QuoteArgument(err.string());
  const int raw = std::system(command.c_str());
  // Gives -1 when system fails or the program did not exit normally, for example on a signal.
  return raw != -1 && WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}
#endif

}  // namespace

ProgramOutcome RunProgram(const std::string& program, const std::vector<std::string>& args,
                          const std::string& scratchFolder) {
  // The file names are fixed, so two runs at once in one scratch folder would share these files.
  const fs::path out = fs::path(scratchFolder) / "program-stdout.txt";
  const fs::path err = fs::path(scratchFolder) / "program-stderr.txt";
  ProgramOutcome outcome;
  outcome.status = Start(program, args, out, err);
  outcome.out = TakeFile(out);
  outcome.err = TakeFile(err);
  return outcome;
}

}  // namespace bw::testing
