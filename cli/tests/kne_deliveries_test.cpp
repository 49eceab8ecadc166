// KNE deliveries written by DATEV's own programs and by other accounting programs, read with
// the built command line (natively, and as buchwandler-cli.exe on Windows) as a bookkeeper
// reads them. The deliveries are kept beside the repository; without them the test is skipped.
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

std::vector<fs::path> Deliveries(const fs::path& root) {
  std::vector<fs::path> folders;
  for (const auto& entry : fs::directory_iterator(root)) {
    if (entry.is_directory() && fs::exists(entry.path() / "expected.json") && fs::exists(entry.path() / "EV01")) {
      folders.push_back(entry.path());
    }
  }
  std::sort(folders.begin(), folders.end());
  return folders;
}

TEST(KneDeliveriesTest, EveryDeliveryReadsAsItsExpectedTable) {
  const fs::path root(BW_KNE_DELIVERIES);
  std::error_code error;
  if (!fs::is_directory(root, error)) {
    GTEST_SKIP() << "no KNE deliveries of other programs at " << root.string()
                 << " (they are kept beside the repository, in ../shared/fixtures/kne)";
  }
  const std::vector<fs::path> deliveries = Deliveries(root);
  ASSERT_FALSE(deliveries.empty()) << root.string();
  for (const fs::path& delivery : deliveries) {
    SCOPED_TRACE(delivery.filename().string());
    const auto expected = bw::testing::ReadExpectedBookings(delivery / "expected.json");
    ASSERT_TRUE(expected.has_value()) << "expected.json unreadable";
    bw::testing::TempDir dir;
    const std::string table = dir.File("buchungen.csv");
    const bw::testing::ProgramOutcome outcome = bw::testing::RunProgram(
        BW_CLI_PROGRAM, {"datev:" + (delivery / "EV01").string(), "db:" + table, "--profil", dir.File("p.ini")},
        dir.Folder());
    if (expected->empty()) {
      // A delivery without bookings (master data alone) replaces no table by an empty one.
      EXPECT_EQ(outcome.status, 1) << outcome.err;
      EXPECT_FALSE(fs::exists(table));
      continue;
    }
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    const std::vector<BookingRow> read = bw::testing::ReadBookingTable(table);
    ASSERT_EQ(read.size(), expected->size()) << outcome.err;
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
}

}  // namespace
