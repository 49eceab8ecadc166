// The pieces of the conversions in-process, at the largest size the KNE format allows: a data
// file of 99,999 blocks holding 399,994 bookings. Each benchmark reports the process's peak
// memory so far; command_line_bench.cpp measures whole runs, each in a process of its own.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/bench_input.h"
#include "core/ini_profile.h"
#include "db/booking_schema.h"
#include "db/database_library.h"
#include "kne/booking_decoder.h"
#include "kne/datev_export_run.h"
#include "kne/kne_format.h"
#include "pages/export_sheet.h"

namespace {

namespace fs = std::filesystem;

// Bookings of 53 bytes: two fit beside the headers in the first block, four in every other.
constexpr int kLargestBookingCount = 2 + 4 * 99998;

// Builds booking i with fixed amount and accounts but a date that spreads over the year: the day
// cycles 1 to 28 and the month steps every 34,000 bookings, so i = 68,000 gives day 17 of month 3,
// and the last i = 399,993 falls in month 12.
kne::KneBooking Booking(int i) {
  kne::KneBooking booking;
  booking.cents = 10000;
  booking.postingKey = "9";
  booking.contraAccount = 8400;
  booking.documentNumber = "R-17/06";
  booking.day = 1 + i % 28;
  booking.month = 1 + i / 34000 % 12;
  booking.account = 1200;
  booking.bookingText = "Bueromaterial";
  return booking;
}

std::string BuildLargestDataFile() {
  kne::DataFileBuilder builder(bench::BenchHeader());
  for (int i = 0; i < kLargestBookingCount; ++i) {
    std::string unit = kne::BuildBookingRecord(Booking(i));
    // The control sum and end mark ride on the last booking's unit only; the sum is 10,000 cents ×
    // 399,994 = 3,999,940,000, which overflows 32 bits, hence the int64_t.
    if (i + 1 == kLargestBookingCount) unit += kne::BuildControlSumAndEndMark(int64_t{10000} * kLargestBookingCount);
    builder.AppendUnit(unit);
  }
  std::string data = builder.Finish();
  // Guards the booking count: if the record layout ever changed, the file would no longer fill
  // exactly the format's maximum of blocks and every benchmark would measure the wrong size.
  if (builder.BlockCount() != kne::kMaxBlocks) throw std::logic_error("the largest data file has the wrong size");
  return data;
}

const std::string& LargestDataFile() {
  // Built once on first use and shared by the decode and export benchmarks, so neither one's
  // timing includes building the file.
  static const std::string data = BuildLargestDataFile();
  return data;
}

// A scratch folder for the whole run, removed at the end.
struct Scratch {
  // The process id keeps two benchmark processes running at once from sharing or deleting each
  // other's folder.
  fs::path folder = fs::temp_directory_path() / ("bw_bench_" + std::to_string(::getpid()));
  Scratch() { fs::create_directories(folder); }
  ~Scratch() {
    // The error_code overload keeps a failed removal from throwing out of the destructor at
    // program exit.
    std::error_code ignored;
    fs::remove_all(folder, ignored);
  }
  std::string File(const std::string& name) const { return (folder / name).string(); }
};

Scratch& scratch() {
  static Scratch instance;
  return instance;
}

void ReportMemory(benchmark::State& state) {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  // Treats ru_maxrss as kilobytes; since it is the peak of the whole process, a benchmark also
  // sees the memory of any that ran before it.
  state.counters["peak_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// The benchmark's program state, with the library bound as the program binds it.
bw::ProcessState& Program() {
  static bw::ProcessState program;
  return program;
}

// The working database, created once; emptied for each iteration.
void EmptyWorkingDatabase() {
  bw::ProcessState& program = Program();
  if (!program.workingDatabase) program.workingDatabase = bw::StartWorkingDatabase(program.databaseLibrary);
  if (!program.databaseLibrary.loaded() || !program.workingDatabase) {
    throw std::runtime_error("the database library beside the benchmark is missing");
  }
  // Clearing both the database data and importedRecords gives each decode the same empty start, so
  // the count check after decoding can demand exactly every booking.
  program.databaseLibrary.EmptyData(program.workingDatabase, 1);
  program.importedRecords.clear();
}

// Confirms the sheet on its first page and answers the folder picker.
class ConfirmingUser : public bw::ExportSheetUser {
public:
  explicit ConfirmingUser(std::string folder) : folder_(std::move(folder)) {}
  void ShowMessage(const bw::Message& message, bw::MessageIcon, const std::string&) override {
    std::fprintf(stderr, "%s\n", message.Shown().c_str());
    ++messages;
  }
  bool ChooseControlFile(std::string& path) override {
    path = folder_ + "/EV01";
    return true;
  }
  bool ChooseBatchFile(std::string&) override { return false; }
  bool ChooseFolder(std::string& folder, const std::string&) override {
    folder = folder_;
    return true;
  }
  // Accepts the first page with the texts it shows unchanged; the export goes on only when
  // SettingsKillActive returns no failure.
  bool RunExportSheet(bw::ExportSheet& sheet) override { return !sheet.SettingsKillActive(sheet.SettingsSetActive()); }
  int messages = 0;

private:
  std::string folder_;
};

void BM_WriteLargestDataFile(benchmark::State& state) {
  for (auto _ : state) {
    std::string data = BuildLargestDataFile();
    benchmark::DoNotOptimize(data.data());
  }
  // Counts the full maximum-size file per iteration, matching what BuildLargestDataFile produces.
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kne::kMaxBlocks * kne::kBlockSize));
  state.counters["bookings"] = kLargestBookingCount;
  ReportMemory(state);
}
BENCHMARK(BM_WriteLargestDataFile)->Unit(benchmark::kMillisecond);

void BM_DecodeLargestDataFile(benchmark::State& state) {
  const std::string& data = LargestDataFile();
  ConfirmingUser user(scratch().folder.string());
  for (auto _ : state) {
    // Emptying the database is kept out of the measured time; only the decode is timed.
    state.PauseTiming();
    EmptyWorkingDatabase();
    state.ResumeTiming();
    bool decoded = bw::DecodeBookingData(Program(), reinterpret_cast<const unsigned char*>(data.data()), data.size(),
                                         bw::kFirstBookingOffset, 2006, user);
    if (!decoded || Program().importedRecords.size() != kLargestBookingCount) {
      state.SkipWithError("decoding lost bookings");
    }
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(data.size()));
  ReportMemory(state);
}
BENCHMARK(BM_DecodeLargestDataFile)->Unit(benchmark::kMillisecond);

void BM_ExportRunLargest(benchmark::State& state) {
  const std::string& data = LargestDataFile();
  const std::string folder = scratch().File("export");
  fs::create_directories(folder);
  ConfirmingUser user(folder);
  bw::IniFileProfile profile(scratch().File("export.ini"));
  // Decodes once before the loop, so each timed iteration only exports the same imported records.
  EmptyWorkingDatabase();
  bw::DecodeBookingData(Program(), reinterpret_cast<const unsigned char*>(data.data()), data.size(),
                        bw::kFirstBookingOffset, 2006, user);
  for (auto _ : state) {
    // Resets the period each iteration so every export starts as a fresh run rather than reusing
    // the period the previous one left.
    Program().evaluationPeriod = bw::EvaluationPeriod{};
    bw::ConversionContext context{user, profile, Program(), '.', 2006};
    if (bw::RunDatevExport(context) != bw::RunOutcome::Written) state.SkipWithError("the export wrote nothing");
  }
  // Checked after the loop: the written data file must have the same byte count as the file that
  // was decoded.
  if (fs::file_size(fs::path(folder) / "ED00001") != data.size()) state.SkipWithError("the data file differs in size");
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(data.size()));
  ReportMemory(state);
}
BENCHMARK(BM_ExportRunLargest)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
