// The three conversions of the command line, each in a process of its own as a user starts
// it, so that its peak memory is its own. Every iteration first copies the input files with
// the system's copy command, started the same way, and then runs the conversion: the ratio
// of the two, measured side by side, is what to compare between machines and runs, not the
// seconds.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/bench_input.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The sizes the runs are measured at: a tenth of the largest file, and the largest.
constexpr int kTenth = 38000;
constexpr int kLargest = 380000;

// A scratch folder for the whole run, removed at the end; BW_BENCH_FOLDER names one to keep
// instead, with the input files in it, for running and profiling a conversion by hand.
class Scratch {
public:
  Scratch() {
    const char* kept = std::getenv("BW_BENCH_FOLDER");
    keep_ = kept != nullptr && *kept != '\0';
    folder_ = keep_ ? fs::path(kept) : fs::temp_directory_path() / ("bw_cli_bench_" + std::to_string(::getpid()));
    fs::create_directories(folder_);
  }
  ~Scratch() {
    std::error_code ignored;
    if (!keep_) fs::remove_all(folder_, ignored);
  }
  const fs::path& folder() const { return folder_; }

private:
  fs::path folder_;
  bool keep_ = false;
};

fs::path ScratchFolder() {
  static const Scratch scratch;
  return scratch.folder();
}

void WriteFile(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

// The inputs of one size, made once: a booking table and a KNE pair in folders of their own.
struct Inputs {
  fs::path table;
  fs::path kneFolder;
  std::size_t tableBytes = 0;
  std::size_t kneBytes = 0;
};

const Inputs& InputsFor(int bookings) {
  static std::map<int, Inputs> made;
  auto found = made.find(bookings);
  if (found != made.end()) return found->second;
  Inputs inputs;
  const fs::path folder = ScratchFolder() / ("in" + std::to_string(bookings));
  inputs.table = folder / "buchungen.csv";
  const std::string table = bench::BookingTable(bookings);
  WriteFile(inputs.table, table);
  inputs.tableBytes = table.size();
  inputs.kneFolder = folder / "kne";
  const bench::KneFiles kne = bench::KneFilePair(bookings);
  WriteFile(inputs.kneFolder / "ED00001", kne.data);
  WriteFile(inputs.kneFolder / "EV01", kne.control);
  inputs.kneBytes = kne.data.size() + kne.control.size();
  return made.emplace(bookings, inputs).first->second;
}

struct ProcessRun {
  int status = -1;
  double wallSeconds = 0;
  double cpuSeconds = 0;
  double peakMegabytes = 0;
};

// Starts the program with these arguments, its messages going to a file, and waits for it.
// The system counts the memory a child held before it executed the program as the program's
// own: so fork (which starts from this process's current memory, not its peak, as a child
// sharing it until exec would) after giving freed memory back.
ProcessRun RunProgram(const std::string& program, const std::vector<std::string>& args, const fs::path& messages) {
  std::vector<std::string> all = {program};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& arg : all) argv.push_back(arg.data());
  argv.push_back(nullptr);
  const int quiet = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  const int errors = ::open(messages.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (quiet < 0 || errors < 0) throw std::runtime_error("cannot open the message files");
  ::malloc_trim(0);
  ProcessRun run;
  const Clock::time_point start = Clock::now();
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(quiet, 1);
    ::dup2(errors, 2);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(quiet);
  ::close(errors);
  if (child < 0) throw std::runtime_error("cannot start " + all[0]);
  rusage usage{};
  while (::wait4(child, &run.status, 0, &usage) < 0 && errno == EINTR) {
  }
  run.wallSeconds = std::chrono::duration<double>(Clock::now() - start).count();
  auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
  run.cpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
  run.peakMegabytes = static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
  return run;
}

// The command line built beside the benchmark; BW_BENCH_PROGRAM names another build of it, so
// that two builds can be compared on the same inputs.
std::string ProgramUnderTest() {
  const char* other = std::getenv("BW_BENCH_PROGRAM");
  return other != nullptr && *other != '\0' ? other : BW_CLI_PROGRAM;
}

// A plain copy of the files by the system's copy command, started the same way.
ProcessRun PlainCopy(const std::vector<fs::path>& files, const fs::path& messages) {
  const fs::path folder = ScratchFolder() / "copy";
  fs::create_directories(folder);
  std::vector<std::string> args;
  for (const fs::path& file : files) args.push_back(file.string());
  args.push_back(folder.string());
  return RunProgram("/bin/cp", args, messages);
}

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n == 0 ? 0.0 : n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// One conversion: the copy of its input, then the run, side by side in every iteration. The
// ratios are the medians over the iterations; the wall ratio is the goal, the CPU ratio says
// the same where other processes share the machine and stretch the wall times.
void MeasureRun(benchmark::State& state, const std::vector<fs::path>& inputFiles,
                const std::vector<std::string>& args, const std::vector<fs::path>& outputFiles) {
  const fs::path messages = ScratchFolder() / "messages.txt";
  std::vector<double> wallRatios, cpuRatios, cpuTimes, wallTimes;
  double peak = 0;
  std::size_t inputBytes = 0, outputBytes = 0;
  for (const fs::path& file : inputFiles) inputBytes += fs::file_size(file);
  for (auto _ : state) {
    const ProcessRun copy = PlainCopy(inputFiles, messages);
    const ProcessRun run = RunProgram(ProgramUnderTest(), args, messages);
    if (!WIFEXITED(copy.status) || WEXITSTATUS(copy.status) != 0 || !WIFEXITED(run.status) ||
        WEXITSTATUS(run.status) != 0) {
      state.SkipWithError(("the copy or the conversion failed: " + ReadText(messages)).c_str());
      return;
    }
    state.SetIterationTime(run.wallSeconds);
    wallRatios.push_back(run.wallSeconds / copy.wallSeconds);
    cpuRatios.push_back(run.cpuSeconds / std::max(copy.cpuSeconds, 1e-3));
    cpuTimes.push_back(run.cpuSeconds);
    wallTimes.push_back(run.wallSeconds);
    peak = std::max(peak, run.peakMegabytes);
  }
  for (const fs::path& file : outputFiles) outputBytes += fs::file_size(file);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(inputBytes));
  state.counters["bookings"] = static_cast<double>(state.range(0));
  // The mean (Time) takes in every iteration another process on the machine stretched; the
  // median is what a run takes.
  state.counters["wall_s"] = Median(wallTimes);
  state.counters["cpu_s"] = Median(cpuTimes);
  state.counters["peak_MB"] = peak;
  // The memory the goal allows for: the larger of the input and the output.
  state.counters["peak_x_size"] = peak * 1024 * 1024 / static_cast<double>(std::max(inputBytes, outputBytes));
  state.counters["x_copy"] = Median(wallRatios);
  state.counters["x_copy_cpu"] = Median(cpuRatios);
}

const std::vector<std::string> kDatevValues = {"--beraternummer",     "1234567", "--beratername",      "Muster",
                                               "--mandantennummer",   "42",      "--dfv-kennzeichen",  "MU",
                                               "--datentraegernummer", "1",      "--abrechnungsnummer", "7"};

std::vector<std::string> With(std::vector<std::string> args, const std::vector<std::string>& more) {
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

void BM_TableToDatev(benchmark::State& state) {
  const Inputs& in = InputsFor(static_cast<int>(state.range(0)));
  const fs::path out = ScratchFolder() / "out-datev";
  fs::create_directories(out);
  MeasureRun(state, {in.table},
             With({"db:" + in.table.string(), "datev:" + out.string(), "--jahr", "2006", "--profil",
                   (ScratchFolder() / "bench.ini").string()},
                  kDatevValues),
             {out / "ED00001", out / "EV01"});
}

void BM_DatevToTable(benchmark::State& state) {
  const Inputs& in = InputsFor(static_cast<int>(state.range(0)));
  const fs::path out = ScratchFolder() / "out-table" / "buchungen.csv";
  fs::create_directories(out.parent_path());
  MeasureRun(state, {in.kneFolder / "ED00001", in.kneFolder / "EV01"},
             {"datev:" + in.kneFolder.string(), "db:" + out.string(), "--profil",
              (ScratchFolder() / "bench.ini").string()},
             {out});
}

void BM_TableToTable(benchmark::State& state) {
  const Inputs& in = InputsFor(static_cast<int>(state.range(0)));
  const fs::path out = ScratchFolder() / "out-copy" / "buchungen.csv";
  fs::create_directories(out.parent_path());
  MeasureRun(state, {in.table},
             {"db:" + in.table.string(), "db:" + out.string(), "--profil", (ScratchFolder() / "bench.ini").string()},
             {out});
}

void CommandLineSizes(benchmark::internal::Benchmark* b) {
  b->ArgName("bookings")->Arg(kTenth)->Arg(kLargest)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(7);
}

BENCHMARK(BM_TableToDatev)->Apply(CommandLineSizes);
BENCHMARK(BM_DatevToTable)->Apply(CommandLineSizes);
BENCHMARK(BM_TableToTable)->Apply(CommandLineSizes);

}  // namespace
