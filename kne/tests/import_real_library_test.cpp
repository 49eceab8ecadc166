// The DATEV import into the real database library: what the decoder stores is what the
// library gives back, field by field.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "db/booking_schema.h"
#include "kne/datev_import_run.h"
#include "testing/kne_files.h"
#include "testing/memory_profile.h"
#include "testing/real_kartei.h"
#include "testing/scripted_user.h"
#include "testing/temp_dir.h"

namespace bw {
namespace {

namespace fs = std::filesystem;
using Row = std::vector<std::string>;

class RealImportTest : public testing::RealKarteiTest {
protected:
  bool Import(const std::string& records) {
    dir.Write("EV01", testing::KneControlFile());
    dir.Write("ED00001", testing::KneDataFile(records));
    user.ExpectControlFile(dir.File("EV01"));
    ConversionContext context{user, profile, state};
    return RunDatevImport(context) == ImportOutcome::Read;
  }

  testing::TempDir dir;
  testing::MemoryProfile profile;
  testing::ScriptedUser user;
};

TEST_F(RealImportTest, SampleBookingsReadBackAsStored) {
  for (const char* name : {"EV01", "ED00001"}) {
    fs::copy_file(fs::path(BW_SAMPLES_FOLDER) / "kne" / name, dir.Path() / name);
  }
  user.ExpectControlFile(dir.File("EV01"));
  ConversionContext context{user, profile, state};
  ASSERT_EQ(RunDatevImport(context), ImportOutcome::Read);
  std::vector<Row> expected = {
      {"02.01.2006", "R-1/06", "", "1190.00", "1200", "8400", "3", "Beratung Januar", "EUR", "", ""},
      {"15.01.2006", "B17", "", "45.80", "1000", "4930", "", "Bueromaterial", "EUR", "", ""},
      {"03.03.2006", "R17", "", "1234.50", "1200", "8400", "9", "Miete", "EUR", "", ""},
      {"31.03.2006", "", "", "19.99", "6800", "1200", "", "Porto Maerz", "EUR", "", ""},
      {"30.06.2006", "K-55", "", "800.00", "4210", "1200", "", "Miete fuer Juni 2006 Buero", "EUR", "", ""},
  };
  std::vector<Row> rows = AllBookings();
  // The list follows whatever order an export set before.
  std::sort(rows.begin(), rows.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(rows, expected);
  EXPECT_EQ(state.importedRecords.size(), 5u);
}

TEST_F(RealImportTest, FieldsTheExportNeverWritesAreKept) {
  ASSERT_TRUE(Import("+5\xBE" "B2\x1C\xBB" "K1\x1C\xBC" "K2\x1C" "d303e1a2yx5yz"));
  const std::vector<Row> expected = {{"3.03.2006", "", "B2", "0.05", "1", "2", "", "", "", "K1", "K2"}};
  EXPECT_EQ(AllBookings(), expected);
}

TEST_F(RealImportTest, ImportEmptiesTheDatabaseFirst) {
  ASSERT_TRUE(Import("+100e1a2d0101yx100yz"));
  ASSERT_TRUE(Import("+200e3a4d0202y+300e5a6d0303yx500yz"));
  std::vector<Row> rows = AllBookings();
  std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a[kFieldBetrag] < b[kFieldBetrag]; });
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0][kFieldBetrag], "2.00");
  EXPECT_EQ(rows[1][kFieldBetrag], "3.00");
}

// The library keeps a date text as the decoder completed it, even one that names no day;
// the export refuses such a booking by name.
TEST_F(RealImportTest, DatesAreKeptAsTheDecoderWroteThem) {
  ASSERT_TRUE(Import("+1d12e1y+1de1y+1d311299e1yx3yz"));
  std::vector<std::string> dates;
  for (const Row& row : AllBookings()) dates.push_back(row[kFieldDatum]);
  std::sort(dates.begin(), dates.end());  // the list follows whatever order an export set
  EXPECT_EQ(dates, (std::vector<std::string>{"..2006", "12..2006", "31.12.992006"}));
}

}  // namespace
}  // namespace bw
