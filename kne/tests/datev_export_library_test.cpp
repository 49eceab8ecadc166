// The export run on the real database library: its selection, its journal order and a
// round trip through the import run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "db/booking_schema.h"
#include "kne/datev_export_run.h"
#include "kne/datev_import_run.h"
#include "testing/memory_profile.h"
#include "testing/real_kartei.h"
#include "testing/scripted_user.h"
#include "testing/temp_dir.h"

namespace bw {
namespace {

using testing::ExportSheetAnswer;
using testing::MemoryProfile;
using testing::ScriptedUser;
using testing::TempDir;

using Values = std::vector<std::string>;  // the eleven fields of a booking

// The export on the real library, each test on an emptied working database.
class ExportWithLibrary : public testing::RealKarteiTest {
protected:
  void Add(const Values& values) {
    const DatabaseLibrary& library = state.databaseLibrary;
    const KARTEI_RECORD record = library.AddRecord(state.workingDatabase, KARTEI_ROOT_CATEGORY, 0, 0, 0, -1, 1, 0);
    for (std::size_t field = 0; field < values.size(); ++field) {
      library.SetData(state.workingDatabase, static_cast<int32_t>(field), values[field].c_str(), record, 0, 0, 0);
    }
  }

  RunOutcome Export(ExportSheetAnswer answer = {}, const char* message = nullptr) {
    user.ExpectExportSheet(std::move(answer)).ExpectFolder(dir.Folder());
    if (message) user.ExpectMessage(message);
    ConversionContext context{user, profile, state, '.', 2006};
    return RunDatevExport(context);
  }

  TempDir dir;
  MemoryProfile profile;
  ScriptedUser user;
};

// One block: the header and version records of the file as written, then these units, then 0x00.
std::string Block(const std::string& units, const std::string& written) {
  std::string block = written.substr(0, 93) + units;
  block.resize(256, '\0');
  return block;
}

ExportSheetAnswer Month(int index, const char* year) {
  ExportSheetAnswer answer;
  answer.showPeriodPage = true;
  answer.editPeriod = [index, year](PeriodControls& c) {
    c.radio = 0;
    c.monthIndex = index;
    c.yearEdit = year;
  };
  return answer;
}

TEST_F(ExportWithLibrary, TheMonthsBookingsInJournalOrder) {
  Add({"15.03.2006", "B", "", "2.00", "1200", "8400", "", "zweite", "EUR", "", ""});
  Add({"10.04.2006", "C", "", "3.00", "1200", "8400", "", "April", "EUR", "", ""});
  Add({"2.3.2006", "A", "", "1.00", "1200", "8400", "", "erste", "EUR", "", ""});
  Add({"31.03.2005", "D", "", "4.00", "1200", "8400", "", "Vorjahr", "EUR", "", ""});
  ASSERT_EQ(Export(Month(2, "2006")), RunOutcome::Written);
  const std::string data = dir.Read("ED00001");
  EXPECT_EQ(data.substr(26, 14), "06010106310306");
  EXPECT_EQ(data, Block("+100a8400\xBD" "A\x1C" "d0203e1200\x1E" "erste\x1C\xB3" "EUR\x1Cy"
                         "+200a8400\xBD" "B\x1C" "d1503e1200\x1E" "zweite\x1C\xB3" "EUR\x1Cy"
                         "x300yz",
                         data));
}

TEST_F(ExportWithLibrary, TheDateRangeAsTypedSelectsItsDays) {
  Add({"31.01.2006", "", "", "1.00", "1", "2", "", "", "", "", ""});
  Add({"01.02.2006", "", "", "2.00", "1", "2", "", "", "", "", ""});
  Add({"15.03.2006", "", "", "3.00", "1", "2", "", "", "", "", ""});
  Add({"16.03.2006", "", "", "4.00", "1", "2", "", "", "", "", ""});
  ExportSheetAnswer answer;
  answer.showPeriodPage = true;
  answer.editPeriod = [](PeriodControls& c) {
    c.radio = 3;
    c.fromEdit = " 1.2.2006";
    c.toEdit = "15.3.2006 ";
  };
  ASSERT_EQ(Export(answer), RunOutcome::Written);
  const std::string data = dir.Read("ED00001");
  EXPECT_EQ(data.substr(26, 14), "06010206150306");
  EXPECT_EQ(data, Block("+200a2d0102e1\xB3" "EUR\x1Cy" "+300a2d1503e1\xB3" "EUR\x1Cy" "x500yz", data));
}

// Bookings without a calendar day stand anywhere in the table; the journal lists them last, and
// the first of them is named by its place there, whatever the period.
TEST_F(ExportWithLibrary, TheFirstBookingWithoutACalendarDayIsNamedByItsPlaceInTheJournal) {
  Add({"15.03.2006", "", "", "1.00", "1", "2", "", "", "", "", ""});
  Add({"31.02.2006", "B-1", "", "2.00", "1", "2", "", "", "", "", ""});
  Add({"01.01.2006", "", "", "3.00", "1", "2", "", "", "", "", ""});
  Add({"", "B-2", "", "4.00", "1", "2", "", "", "", "", ""});
  Add({"02.01.2006", "", "", "5.00", "1", "2", "", "", "", "", ""});
  EXPECT_EQ(Export(Month(0, "2006"),
                   "Die Buchung Nr. 4 (Datum „31.02.2006“, Beleg „B-1“) kann nicht exportiert werden: Das Datum ist "
                   "kein gültiges Datum der Form Tag.Monat.Jahr."),
            RunOutcome::Failed);
  EXPECT_TRUE(dir.List().empty());
}

TEST_F(ExportWithLibrary, AnEmptyDatabaseHasNoBookingsToExport) {
  EXPECT_EQ(Export({}, "In dem augewählten Bereich existieren keine Buchungen."), RunOutcome::Failed);
  EXPECT_EQ(state.evaluationPeriod.yearText, "");  // nothing to take the year from
  EXPECT_TRUE(dir.List().empty());
}

TEST_F(ExportWithLibrary, ExportedFilesImportAsTheSameBookings) {
  Add({"03.03.2006", "R-17/06", "X", "100.00", "1200", "8400", "9", "Büromaterial", "EUR", "K1", "K2"});
  Add({"17.11.2006", "0", "", "-12.50", "1000", "4400", "", "Gutschrift Nr. 5", "USD", "", ""});
  Add({"31.12.2006", "", "", "0.00", "1", "2", "", "", "", "", ""});
  ASSERT_EQ(Export(), RunOutcome::Written);
  ASSERT_EQ(dir.Read("EV01").substr(154, 18), "060000010106311206");

  user.ExpectControlFile(dir.File("EV01"));
  ConversionContext context{user, profile, state, '.', 2006};
  ASSERT_EQ(RunDatevImport(context), ImportOutcome::Read);
  // The texts come back cleaned, each currency as written (none as EUR), a negative amount with its accounts
  // exchanged; what the files do not carry (second document number, cost centres) is empty.
  EXPECT_EQ(AllBookings(), (std::vector<Values>{
                       {"03.03.2006", "R-17/06", "", "100.00", "1200", "8400", "9", "Bueromaterial", "EUR", "", ""},
                       {"17.11.2006", "", "", "12.50", "4400", "1000", "", "Gutschrift Nr 5", "USD", "", ""},
                       {"31.12.2006", "", "", "0.00", "1", "2", "", "", "EUR", "", ""},
                   }));
}

}  // namespace
}  // namespace bw
