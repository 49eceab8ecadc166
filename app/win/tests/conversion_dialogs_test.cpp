// Whole runs through the program's real windows: the control-file dialog, the export sheet and
// the folder browser, driven from a helper thread as a user would work them.
#include <windows.h>
#include <shlobj.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/conversion.h"
#include "app/win/win_user_interface.h"
#include "db/database_library.h"
#include "kne/datev_export_run.h"
#include "kne/kne_format.h"
#include "pages/evaluation_period.h"
#include "res/resource.h"
#include "testing/memory_profile.h"
#include "testing/real_kartei.h"
#include "testing/win/sheet_driver.h"

namespace {

using bwtest::DialogScript;
using bwtest::ScriptFailure;
using ::testing::IsEmpty;

// Control id of the open-file dialog's name field: ChooseControlFile both recognises that dialog
// by it and types the path into it.
constexpr int kFileNameField = 0x47C;

// The next window of the run: the one wanted, or a message box that says why not.
HWND WaitForWindow(const std::function<bool(HWND)>& wanted, const std::string& what) {
  // Accepts either the wanted window or one that holds item 0xFFFF. The second kind becomes a
  // ScriptFailure carrying that item's text, so a script stops at once with the program's message
  // instead of waiting for a window that will not come.
  HWND window = bwtest::WaitForDialog([&](HWND w) { return wanted(w) || GetDlgItem(w, 0xFFFF) != nullptr; });
  // A null result means the wait gave up without any matching window.
  if (window == nullptr) throw ScriptFailure{what + " not shown"};
  if (!wanted(window)) throw ScriptFailure{"message instead of " + what + ": " + bwtest::ItemText(window, 0xFFFF)};
  return window;
}

// FindWindowEx searches direct children only, so the tree is found only when it is an immediate
// child of the browser window.
HWND FolderTree(HWND window) { return FindWindowExA(window, nullptr, "SysTreeView32", nullptr); }

// Picks folder in the browser: the run's start selection normally is it already; Wine's tree
// may lose that selection when it refreshes, so it is asked again until the tree shows it.
HWND WaitForBrowser() {
  // Any window that holds a folder tree counts as the browser.
  return WaitForWindow([](HWND w) { return FolderTree(w) != nullptr; }, "folder browser");
}

void ChooseInBrowser(const std::string& folder) {
  HWND browser = WaitForBrowser();
  // Compares by the last path part, since the tree shows item names: for C:\t\conv_out it waits
  // for conv_out. A path without a backslash gives npos+1, which is 0, so the whole string is
  // used.
  const std::string name = folder.substr(folder.find_last_of('\\') + 1);
  const bool selected = bwtest::WaitFor([&] {
    // Checked once before asking, so a selection that is already right is not disturbed by another
    // BFFM_SETSELECTIONA.
    if (bwtest::TreeSelectionText(FolderTree(browser)) == name) return true;
    // With wParam TRUE the lParam is read as a path string rather than an item id list.
    SendMessageA(browser, BFFM_SETSELECTIONA, TRUE, reinterpret_cast<LPARAM>(folder.c_str()));
    return bwtest::TreeSelectionText(FolderTree(browser)) == name;
  });
  if (!selected) throw ScriptFailure{"the browser never selected " + folder};
  bwtest::Press(browser, IDOK);
  // Waiting for the close keeps the script's next step from finding this same browser again.
  bwtest::WaitUntilClosed(browser);
}

void ChooseControlFile(const std::string& path) {
  HWND dialog = WaitForWindow([](HWND w) { return GetDlgItem(w, kFileNameField) != nullptr; }, "open-file dialog");
  // The full path is typed, so the dialog opens that file whatever folder it started in.
  bwtest::SetItemText(dialog, kFileNameField, path);
  bwtest::Press(dialog, IDOK);
  bwtest::WaitUntilClosed(dialog);
}

HWND WaitForSheet(const std::string& caption = bwtest::kSheetCaption) {
  // The predicate runs only during this call, so capturing caption by reference is enough.
  return WaitForWindow([&](HWND w) { return bwtest::WindowText(w) == caption; }, "export sheet");
}

// The sheet's fields live on its pages, not on the sheet window, so item lookups go through the
// page that PSM_GETCURRENTPAGEHWND returns.
HWND CurrentPage(HWND sheet) { return reinterpret_cast<HWND>(SendMessageA(sheet, PSM_GETCURRENTPAGEHWND, 0, 0)); }

// Types an advisor number on the settings page and closes the sheet with button.
void CloseSheetWithAdvisor(const std::string& advisor, int button) {
  HWND sheet = WaitForSheet();
  bwtest::SetItemText(CurrentPage(sheet), IDC_BERATERNUMMER, advisor);
  bwtest::Press(sheet, button);
  bwtest::WaitUntilClosed(sheet);
}

// StoreFixtureSettings mirrors every value here. The period, the advisor number and the client
// number also make up the batch file name that the round-trip test expects.
kne::KneHeader FixtureHeader() {
  kne::KneHeader header;
  header.datentraegernummer = 3;
  header.beraternummer = 12345;
  header.beratername = "Berater";
  header.mandantennummer = 678;
  header.abrechnungsnummer = 5;
  header.dfvKennzeichen = "XY";
  header.periodStart = {2006, 1, 1};
  header.periodEnd = {2006, 12, 31};
  return header;
}

// Only amount, date and text vary. Accounts 1200 and 8400, posting key and document number are the
// same in every booking, so Swapped alone decides how a refund's accounts differ.
kne::KneBooking Booking(int64_t cents, int day, int month, const std::string& text) {
  kne::KneBooking booking;
  booking.cents = cents;
  booking.postingKey = "9";
  booking.contraAccount = 8400;
  booking.documentNumber = "R-17/06";
  booking.day = day;
  booking.month = month;
  booking.account = 1200;
  booking.bookingText = text;
  return booking;
}

struct KneFiles {
  std::string control;
  std::string data;
};

// Builds a matching pair of files from one header: each booking becomes a unit, the running total
// is summed on the way, and the control file records how many blocks the builder used. For 10000,
// 5000 and -1250 cents the control sum is 13750; for the swapped form it is 16250.
KneFiles BuildFiles(const std::vector<kne::KneBooking>& bookings) {
  const kne::KneHeader header = FixtureHeader();
  kne::DataFileBuilder builder(header);
  int64_t total = 0;
  for (size_t i = 0; i < bookings.size(); ++i) {
    total += bookings[i].cents;
    std::string unit = kne::BuildBookingRecord(bookings[i]);
    // Only the last unit carries the control sum and end mark, computed over every booking
    // including itself.
    if (i + 1 == bookings.size()) unit += kne::BuildControlSumAndEndMark(total);
    builder.AppendUnit(unit);
  }
  KneFiles files;
  files.data = builder.Finish();
  // BlockCount is read after Finish, once the data file is complete.
  files.control = kne::BuildControlFile(header, builder.BlockCount());
  return files;
}

// Works on a copy, so the caller's booking stays as it was: -1250 on 1200 against 8400 becomes
// 1250 on 8400 against 1200.
kne::KneBooking Swapped(kne::KneBooking booking) {
  booking.cents = -booking.cents;
  std::swap(booking.account, booking.contraAccount);
  return booking;
}

class ConversionDialogsTest : public bw::testing::RealKarteiTest {
protected:
  // Section "DATEV" as the fixture's header carries it, so the sheet can simply be confirmed.
  void StoreFixtureSettings() {
    profile.Set("DATEV", "BERATERNUMMER", "12345");
    profile.Set("DATEV", "BERATERNAME", "Berater");
    profile.Set("DATEV", "MANDANTENNUMMER", "678");
    profile.Set("DATEV", "NAMENSKÜRZEL", "XY");
    profile.Set("DATEV", "DATENTRÄGERNUMMER", "3");
    profile.Set("DATEV", "ABRECHNUNGSNUMMER", "5");
  }

  // Keeps only profile writes whose key starts with DATEV/; rfind at position 0 is a starts-with
  // test.
  std::vector<std::string> DatevWrites() const {
    std::vector<std::string> writes;
    for (const std::string& write : profile.writes)
      if (write.rfind("DATEV/", 0) == 0) writes.push_back(write);
    return writes;
  }

  bw::testing::MemoryProfile profile;
  bw::WinUserInterface ui{nullptr};
  // Members are built in declaration order, so profile and ui exist before the context that is
  // given them; state comes from the base fixture.
  bw::ConversionContext context{ui, profile, state, '.', 2006};
};

TEST_F(ConversionDialogsTest, ADatevToDatevConversionThroughTheRealDialogsWritesTheSameFiles) {
  // Three bookings of 2006 as a DATEV system would hand them over. The working database keeps
  // amounts without sign, a negative booking with its two accounts exchanged, so that one
  // comes back as the same booking written the other way round.
  const kne::KneBooking refund = Booking(-1250, 15, 11, "Gutschrift");
  // The expected files differ only in the refund, whose sign and accounts are turned round; the
  // 10000 and 5000 bookings pass unchanged.
  const KneFiles fixture = BuildFiles({Booking(10000, 3, 3, "Bueromaterial"), Booking(5000, 3, 3, "Bueromaterial"), refund});
  const KneFiles expected = BuildFiles({Booking(10000, 3, 3, "Bueromaterial"), Booking(5000, 3, 3, "Bueromaterial"),
                                        Swapped(refund)});
  // Separate scratch folders keep input and output apart, so a written file can never be the
  // fixture read back.
  bwtest::ScratchFolder source("conv_in");
  bwtest::ScratchFolder target("conv_out");
  ASSERT_TRUE(bwtest::WriteWholeFile(source / "EV01", fixture.control));
  ASSERT_TRUE(bwtest::WriteWholeFile(source / "ED00001", fixture.data));
  StoreFixtureSettings();
  // Preset so the browser starts on the target, letting ChooseInBrowser usually confirm without
  // selecting anything.
  profile.Set("MAIN", "OUT_DATEV_PATH", target.path());

  std::string sheetSettings[6];
  // The script runs beside RunConversion, which blocks in each modal window. Its steps must follow
  // the program's order: control file, then sheet, then target folder.
  DialogScript script([&] {
    ChooseControlFile(source / "EV01");
    HWND sheet = WaitForSheet();
    HWND page = CurrentPage(sheet);
    int i = 0;
    // Field order matches the ElementsAre check below.
    for (int id : {IDC_BERATERNUMMER, IDC_BERATERNAME, IDC_MANDANTENNUMMER, IDC_DFV_KENNZEICHEN,
                   IDC_DATENTRAEGERNUMMER, IDC_ABRECHNUNGSNUMMER})
      sheetSettings[i++] = bwtest::ItemText(page, id);
    bwtest::Press(sheet, IDOK);
    bwtest::WaitUntilClosed(sheet);
    ChooseInBrowser(target.path());
  });
  // Indices 0 and 1 are the DATEV file entries of the main dialog's input and output lists, in the
  // order MainDialogTest expects them.
  const bw::RunOutcome outcome = bw::RunConversion(context, 0, 1).outcome;
  // Checked before the outcome, so a script failure reports its own message rather than only a
  // wrong outcome.
  ASSERT_TRUE(script.Finished()) << script.failure();
  EXPECT_EQ(outcome, bw::RunOutcome::Written);
  EXPECT_THAT(sheetSettings, ::testing::ElementsAre("12345", "Berater", "678", "XY", "3", "5"));

  EXPECT_EQ(bwtest::ReadWholeFile(target / "ED00001"), expected.data);
  EXPECT_EQ(bwtest::ReadWholeFile(target / "EV01"), expected.control);
  // Both paths are expected back in the profile: the input as the control file itself, the output
  // as the folder.
  ASSERT_NE(profile.Find("MAIN", "IN_DATEV_PATH"), nullptr);
  EXPECT_EQ(*profile.Find("MAIN", "IN_DATEV_PATH"), source / "EV01");
  ASSERT_NE(profile.Find("MAIN", "OUT_DATEV_PATH"), nullptr);
  EXPECT_EQ(*profile.Find("MAIN", "OUT_DATEV_PATH"), target.path());
}

TEST_F(ConversionDialogsTest, ACancelledSheetStoresNoSettingsAndAsksForNoFolder) {
  DialogScript script([&] { CloseSheetWithAdvisor("777", IDCANCEL); });
  // Cancelling the sheet returns before any folder browser opens, so the script's single step is
  // all that happens.
  EXPECT_EQ(bw::RunDatevExport(context), bw::RunOutcome::Cancelled);
  ASSERT_TRUE(script.Finished()) << script.failure();
  EXPECT_THAT(DatevWrites(), IsEmpty());
  // Not even MAIN entries are written: the typed 777 is dropped together with the sheet.
  EXPECT_THAT(profile.writes, IsEmpty());
  EXPECT_EQ(profile.Find("MAIN", "OUT_DATEV_PATH"), nullptr);
}

TEST_F(ConversionDialogsTest, OkStoresTheSettingsEvenWhenTheFolderBrowserIsThenCancelled) {
  bwtest::ScratchFolder target("conv_out");
  profile.Set("MAIN", "OUT_DATEV_PATH", target.path());
  std::string title;
  DialogScript script([&] {
    // OK on the sheet commits the settings before the browser opens.
    CloseSheetWithAdvisor("777", IDOK);
    HWND browser = WaitForBrowser();
    // The title is picked out as the child text that starts with Bitte.
    for (const std::string& text : bwtest::ChildTexts(browser))
      if (text.rfind("Bitte", 0) == 0) title = text;
    bwtest::Press(browser, IDCANCEL);
  });
  EXPECT_EQ(bw::RunDatevExport(context), bw::RunOutcome::Cancelled);
  ASSERT_TRUE(script.Finished()) << script.failure();
  EXPECT_EQ(title, "Bitte wählen Sie das Zielverzeichnis aus...");
  // The profile held no DATEV section, so apart from the typed 777 these are the values the sheet
  // showed and kept unchanged.
  EXPECT_THAT(DatevWrites(), ::testing::ElementsAre("DATEV/ABRECHNUNGSNUMMER=1", "DATEV/BERATERNAME=Berater",
                                                    "DATEV/BERATERNUMMER=777", "DATEV/DATENTRÄGERNUMMER=1",
                                                    "DATEV/MANDANTENNUMMER=1", "DATEV/NAMENSKÜRZEL=XY"));
  // The folder was not confirmed: neither stored nor written into.
  EXPECT_EQ(*profile.Find("MAIN", "OUT_DATEV_PATH"), target.path());
  EXPECT_FALSE(bwtest::FileExistsAt(target / "EV01"));
  EXPECT_FALSE(bwtest::FileExistsAt(target / "ED00001"));
}

// A KNE delivery into a batch in the DATEV-Format and that batch back into KNE files, each
// through the real dialogs: every booking arrives, and the KNE files written at the end are
// those a KNE-to-KNE conversion writes.
TEST_F(ConversionDialogsTest, KneFilesThroughABatchAndBackThroughTheRealDialogs) {
  const kne::KneBooking refund = Booking(-1250, 15, 11, "Gutschrift");
  const KneFiles fixture = BuildFiles({Booking(10000, 3, 3, "Bueromaterial"), refund});
  const KneFiles expected = BuildFiles({Booking(10000, 3, 3, "Bueromaterial"), Swapped(refund)});
  bwtest::ScratchFolder source("conv_in");
  bwtest::ScratchFolder batchFolder("conv_batch");
  bwtest::ScratchFolder target("conv_out");
  ASSERT_TRUE(bwtest::WriteWholeFile(source / "EV01", fixture.control));
  ASSERT_TRUE(bwtest::WriteWholeFile(source / "ED00001", fixture.data));
  StoreFixtureSettings();
  profile.Set("MAIN", "OUT_EXTF_PATH", batchFolder.path());
  // Named from the fixture: advisor 12345, client 678 and the period 20060101 to 20061231.
  const std::string batch = batchFolder / "EXTF_Buchungsstapel_12345_678_20060101-20061231.csv";

  std::string firstPage;
  DialogScript toBatch([&] {
    ChooseControlFile(source / "EV01");
    HWND sheet = WaitForSheet(bwtest::kBatchSheetCaption);
    // Only the advisor field is read; the batch sheet has its own control ids.
    firstPage = bwtest::ItemText(CurrentPage(sheet), IDC_BATCH_BERATERNUMMER);
    bwtest::Press(sheet, IDOK);
    bwtest::WaitUntilClosed(sheet);
    ChooseInBrowser(batchFolder.path());
  });
  // Index 2 of the output list is the DATEV-Format (CSV) entry.
  EXPECT_EQ(bw::RunConversion(context, 0, 2).outcome, bw::RunOutcome::Written);
  ASSERT_TRUE(toBatch.Finished()) << toBatch.failure();
  EXPECT_EQ(firstPage, "12345");
  ASSERT_TRUE(bwtest::FileExistsAt(batch));
  EXPECT_EQ(*profile.Find("MAIN", "OUT_EXTF_PATH"), batchFolder.path());

  // Set only now, so the second browser starts on the KNE target.
  profile.Set("MAIN", "OUT_DATEV_PATH", target.path());
  DialogScript toKne([&] {
    ChooseControlFile(batch);  // the batch dialog has the same file-name field
    HWND sheet = WaitForSheet();
    bwtest::Press(sheet, IDOK);
    bwtest::WaitUntilClosed(sheet);
    ChooseInBrowser(target.path());
  });
  // Now the CSV entry, index 2 of the input list, is the input and the DATEV file is the output.
  EXPECT_EQ(bw::RunConversion(context, 2, 1).outcome, bw::RunOutcome::Written);
  ASSERT_TRUE(toKne.Finished()) << toKne.failure();
  // Compared with the swapped expectation, the same files the direct DATEV-to-DATEV test expects.
  EXPECT_EQ(bwtest::ReadWholeFile(target / "ED00001"), expected.data);
  EXPECT_EQ(bwtest::ReadWholeFile(target / "EV01"), expected.control);
  // The batch file itself is remembered as the input path.
  EXPECT_EQ(*profile.Find("MAIN", "IN_EXTF_PATH"), batch);
}

}  // namespace
