// The conversions at the largest size the KNE format allows: a data file of 99,999 blocks
// holding 399,994 bookings. Each benchmark reports the process's peak memory so far.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "cli/cli.h"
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

kne::KneHeader Header() {
  kne::KneHeader header;
  header.beratername = "Berater";
  header.dfvKennzeichen = "XY";
  header.periodStart = CalendarDate{2006, 1, 1};
  header.periodEnd = CalendarDate{2006, 12, 31};
  return header;
}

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
  kne::DataFileBuilder builder(Header());
  for (int i = 0; i < kLargestBookingCount; ++i) {
    std::string unit = kne::BuildBookingRecord(Booking(i));
    if (i + 1 == kLargestBookingCount) unit += kne::BuildControlSumAndEndMark(int64_t{10000} * kLargestBookingCount);
    builder.AppendUnit(unit);
  }
  std::string data = builder.Finish();
  if (builder.BlockCount() != kne::kMaxBlocks) throw std::logic_error("the largest data file has the wrong size");
  return data;
}

const std::string& LargestDataFile() {
  static const std::string data = BuildLargestDataFile();
  return data;
}

// A scratch folder for the whole run, removed at the end.
struct Scratch {
  fs::path folder = fs::temp_directory_path() / ("bw_bench_" + std::to_string(::getpid()));
  Scratch() { fs::create_directories(folder); }
  ~Scratch() {
    std::error_code ignored;
    fs::remove_all(folder, ignored);
  }
  std::string File(const std::string& name) const { return (folder / name).string(); }
};

Scratch& scratch() {
  static Scratch instance;
  return instance;
}

void WriteFile(const std::string& path, const std::string& bytes) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void ReportMemory(benchmark::State& state) {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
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
  bool ChooseFolder(std::string& folder, const std::string&) override {
    folder = folder_;
    return true;
  }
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
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kne::kMaxBlocks * kne::kBlockSize));
  state.counters["bookings"] = kLargestBookingCount;
  ReportMemory(state);
}
BENCHMARK(BM_WriteLargestDataFile)->Unit(benchmark::kMillisecond);

void BM_DecodeLargestDataFile(benchmark::State& state) {
  const std::string& data = LargestDataFile();
  ConfirmingUser user(scratch().folder.string());
  for (auto _ : state) {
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
  EmptyWorkingDatabase();
  bw::DecodeBookingData(Program(), reinterpret_cast<const unsigned char*>(data.data()), data.size(),
                        bw::kFirstBookingOffset, 2006, user);
  for (auto _ : state) {
    Program().evaluationPeriod = bw::EvaluationPeriod{};
    bw::ConversionContext context{user, profile, Program(), '.', 2006};
    if (bw::RunDatevExport(context) != bw::RunOutcome::Written) state.SkipWithError("the export wrote nothing");
  }
  if (fs::file_size(fs::path(folder) / "ED00001") != data.size()) state.SkipWithError("the data file differs in size");
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(data.size()));
  ReportMemory(state);
}
BENCHMARK(BM_ExportRunLargest)->Unit(benchmark::kMillisecond);

void RunCommandLine(benchmark::State& state, const std::vector<std::string>& args) {
  for (auto _ : state) {
    state.PauseTiming();
    EmptyWorkingDatabase();
    state.ResumeTiming();
    std::ostringstream out, err;
    if (bw::cli::Run(Program(), args, out, err) != bw::cli::kExitWritten) {
      state.SkipWithError(("the command line failed: " + err.str()).c_str());
      break;
    }
  }
  ReportMemory(state);
}

void BM_CommandLineDatevToDatev(benchmark::State& state) {
  const std::string& data = LargestDataFile();
  WriteFile(scratch().File("in/ED00001"), data);
  WriteFile(scratch().File("in/EV01"), kne::BuildControlFile(Header(), kne::kMaxBlocks));
  fs::create_directories(scratch().folder / "out");
  RunCommandLine(state, {"datev:" + scratch().File("in/EV01"), "datev:" + scratch().File("out"), "--profil",
                         scratch().File("cli.ini")});
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(2 * data.size()));
}
BENCHMARK(BM_CommandLineDatevToDatev)->Unit(benchmark::kMillisecond);

void BM_CommandLineDatabaseToDatabase(benchmark::State& state) {
  std::string table =
      "Datum;Belegnummer;Belegnummer2;Betrag;Soll-Konto;Haben-Konto;DATEV-Schlüssel;Buchungstext;Währung;"
      "Kostenstelle1;Kostenstelle2\r\n";
  for (int i = 0; i < kLargestBookingCount; ++i) {
    table += std::to_string(1 + i % 28) + ".03.2006;R-" + std::to_string(i) + ";;100.00;1200;8400;9;Büromaterial;EUR;;\r\n";
  }
  WriteFile(scratch().File("in/buchungen.csv"), table);
  RunCommandLine(state, {"db:" + scratch().File("in/buchungen.csv"), "db:" + scratch().File("out/buchungen.csv"),
                         "--profil", scratch().File("cli.ini")});
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(2 * table.size()));
  state.counters["bookings"] = kLargestBookingCount;
}
BENCHMARK(BM_CommandLineDatabaseToDatabase)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
