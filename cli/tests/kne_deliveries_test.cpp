// KNE deliveries and DATEV-Format batches written by DATEV's own programs and by other
// accounting programs, read with the built command line (natively, and as buchwandler-cli.exe
// on Windows) as a bookkeeper reads them, and KNE deliveries carried through a batch. The files
// are kept beside the repository; without them the tests are skipped.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "testing/booking_tables.h"
#include "testing/program_run.h"
#include "testing/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using bw::testing::BookingRow;

const char* const kFields[] = {"Datum",           "Belegnummer",  "Belegnummer2", "Betrag",
                               "Soll-Konto",      "Haben-Konto",  "DATEV-Schlüssel", "Buchungstext",
                               "Währung",         "Kostenstelle1", "Kostenstelle2"};

// Day, month and year as numbers: "1.1.2007" and "01.01.2007" are the same day.
std::vector<int> Day(const std::string& text) {
  std::vector<int> parts;
  std::size_t begin = 0;
  for (;;) {
    const std::size_t dot = text.find('.', begin);
    const std::string part = text.substr(begin, dot == std::string::npos ? std::string::npos : dot - begin);
    parts.push_back(!part.empty() && std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; })
                        ? std::stoi(part)
                        : -1);
    if (dot == std::string::npos) return parts;
    begin = dot + 1;
  }
}

// The file of a fixture folder that a run reads: EV01, or the one batch whose name begins
// with "EXTF_"; empty when there is none.
std::string Source(const fs::path& folder, const std::string& marker) {
  if (marker == "EV01") return fs::exists(folder / "EV01") ? (folder / "EV01").string() : std::string();
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().filename().string().rfind(marker, 0) == 0) return entry.path().string();
  }
  return {};
}

// The fixture folders below root that hold expected.json and the file named by marker
// ("EV01", or "EXTF_" for a batch whose name begins with it).
std::vector<fs::path> Deliveries(const fs::path& root, const std::string& marker) {
  std::vector<fs::path> folders;
  for (const auto& entry : fs::directory_iterator(root)) {
    if (entry.is_directory() && fs::exists(entry.path() / "expected.json") && !Source(entry.path(), marker).empty()) {
      folders.push_back(entry.path());
    }
  }
  std::sort(folders.begin(), folders.end());
  return folders;
}

// Compares the booking table a run wrote with the delivery's expected.json: dates as day,
// month and year, every other field as text.
void ExpectTable(const fs::path& delivery, const std::string& table, const std::string& printed) {
  const auto expected = bw::testing::ReadExpectedBookings(delivery / "expected.json");
  ASSERT_TRUE(expected.has_value()) << "expected.json unreadable";
  const std::vector<BookingRow> read = bw::testing::ReadBookingTable(table);
  ASSERT_EQ(read.size(), expected->size()) << printed;
  for (std::size_t i = 0; i < read.size(); ++i) {
    for (const char* field : kFields) {
      const std::string want = expected->at(i).count(field) ? expected->at(i).at(field) : std::string();
      const std::string got = read[i].count(field) ? read[i].at(field) : std::string();
      if (std::string(field) == "Datum") {
        EXPECT_EQ(Day(got), Day(want)) << "booking " << i + 1 << ": " << got << " for " << want;
      } else {
        EXPECT_EQ(got, want) << "booking " << i + 1 << ", " << field;
      }
    }
  }
}

// Every fixture below root read with the command line from source:FILE into a table.
void ExpectEveryFixtureRead(const fs::path& root, const std::string& marker, const std::string& side) {
  const std::vector<fs::path> deliveries = Deliveries(root, marker);
  ASSERT_FALSE(deliveries.empty()) << root.string();
  for (const fs::path& delivery : deliveries) {
    SCOPED_TRACE(delivery.filename().string());
    bw::testing::TempDir dir;
    const std::string table = dir.File("buchungen.csv");
    const bw::testing::ProgramOutcome outcome = bw::testing::RunProgram(
        BW_CLI_PROGRAM, {side + Source(delivery, marker), "db:" + table, "--profil", dir.File("p.ini")},
        dir.Folder());
    const auto expected = bw::testing::ReadExpectedBookings(delivery / "expected.json");
    ASSERT_TRUE(expected.has_value()) << "expected.json unreadable";
    if (expected->empty()) {
      // A delivery without bookings (master data alone) replaces no table by an empty one.
      EXPECT_EQ(outcome.status, 1) << outcome.err;
      EXPECT_FALSE(fs::exists(table));
      continue;
    }
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    ExpectTable(delivery, table, outcome.err);
  }
}

bool Present(const fs::path& root) {
  std::error_code error;
  return fs::is_directory(root, error);
}

TEST(KneDeliveriesTest, EveryDeliveryReadsAsItsExpectedTable) {
  const fs::path root(BW_KNE_DELIVERIES);
  if (!Present(root)) {
    GTEST_SKIP() << "no KNE deliveries of other programs at " << root.string()
                 << " (they are kept beside the repository, in ../shared/fixtures/kne)";
  }
  ExpectEveryFixtureRead(root, "EV01", "datev:");
}

TEST(BatchSamplesTest, EveryPublishedBatchReadsAsItsExpectedTable) {
  const fs::path root(BW_EXTF_SAMPLES);
  if (!Present(root)) {
    GTEST_SKIP() << "no DATEV-Format batches at " << root.string()
                 << " (they are kept beside the repository, in ../shared/fixtures/extf)";
  }
  ExpectEveryFixtureRead(root, "EXTF_", "extf:");
}

// A KNE archive carried into a batch in one step and read back: every booking the KNE reader
// found arrives, or the export is refused, naming the booking, and writes nothing.
TEST(KneDeliveriesTest, DeliveriesCarriedThroughABatchKeepEveryBookingOrAreRefused) {
  const fs::path root(BW_KNE_DELIVERIES);
  if (!Present(root)) GTEST_SKIP() << "no KNE deliveries at " << root.string();
  const struct {
    const char* delivery;
    std::vector<std::string> options;
    const char* refusal;  // an ASCII part of the message of a refused export; nullptr: carried
  } cases[] = {
      {"mms_kassenbuch_transactions", {}, nullptr},
      {"tz_easybuch", {}, nullptr},
      // Nine-digit accounts fit the longest G/L length; a booking in US dollars fits no batch.
      {"datev_self", {}, "Soll-Konto 100010000 hat 9 Stellen"},
      {"datev_self", {"--sachkontenlaenge", "8"}, "USD"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.delivery);
    const fs::path delivery = root / c.delivery;
    if (!fs::exists(delivery / "EV01")) continue;
    bw::testing::TempDir dir;
    const std::string batch = dir.File("EXTF_Stapel.csv");
    std::vector<std::string> args = {"datev:" + (delivery / "EV01").string(), "extf:" + batch, "--profil",
                                     dir.File("p.ini"), "--beraternummer", "1001", "--mandantennummer", "1"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const bw::testing::ProgramOutcome written = bw::testing::RunProgram(BW_CLI_PROGRAM, args, dir.Folder());
    if (c.refusal) {
      EXPECT_EQ(written.status, 1) << written.err;
      EXPECT_NE(written.err.find(c.refusal), std::string::npos) << written.err;
      EXPECT_FALSE(fs::exists(batch));
      continue;
    }
    ASSERT_EQ(written.status, 0) << written.err;
    const std::string table = dir.File("buchungen.csv");
    const bw::testing::ProgramOutcome read = bw::testing::RunProgram(
        BW_CLI_PROGRAM, {"extf:" + batch, "db:" + table, "--profil", dir.File("p.ini")}, dir.Folder());
    ASSERT_EQ(read.status, 0) << read.err;
    ExpectTable(delivery, table, read.err);
  }
}

}  // namespace
