// The library's own file dialogs and message box, driven from a helper thread as a user would.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "db/booking_schema.h"
#include "db/database_library.h"
#include "testing/working_database.h"

namespace bw {
namespace {

constexpr int kFileNameField = 0x47C;  // the name field of the common file dialogs
constexpr int kFileTypeList = 0x470;
constexpr DWORD kPatienceMs = 30000;

struct Search {
  std::string caption;
  HWND found = nullptr;
};

BOOL CALLBACK FindDialog(HWND window, LPARAM parameter) {
  auto& search = *reinterpret_cast<Search*>(parameter);
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  char className[64] = "";
  char caption[256] = "";
  GetClassNameA(window, className, sizeof className);
  GetWindowTextA(window, caption, sizeof caption);
  if (process == GetCurrentProcessId() && IsWindowVisible(window) && std::string(className) == "#32770" &&
      search.caption == caption) {
    search.found = window;
    return FALSE;
  }
  return TRUE;
}

// Waits for this process's visible dialog with the caption; null after the patience is spent
// or once the call that should show it has returned.
HWND WaitForDialog(const std::string& caption, const std::atomic<bool>& returned) {
  const ULONGLONG deadline = GetTickCount64() + kPatienceMs;
  while (GetTickCount64() < deadline && !returned) {
    Search search{caption};
    EnumWindows(&FindDialog, reinterpret_cast<LPARAM>(&search));
    if (search.found != nullptr) return search.found;
    Sleep(20);
  }
  return nullptr;
}

std::string ItemText(HWND dialog, int id) {
  char text[2048] = "";
  GetDlgItemTextA(dialog, id, text, sizeof text);
  return text;
}

// What the helper thread saw and did, for the test thread to check after the call returned.
struct Driver {
  std::vector<std::string> steps;
  std::string firstFileType;
  std::string message;
  std::atomic<bool> returned{false};  // the library call under test has come back
  std::thread thread;

  // Answers the file dialog with a name (or cancels it when name is empty), then, if a box
  // caption is given, reads the library's message box and confirms it.
  void Start(const std::string& dialogCaption, const std::string& name, const std::string& boxCaption = {}) {
    thread = std::thread([this, dialogCaption, name, boxCaption] {
      HWND dialog = WaitForDialog(dialogCaption, returned);
      if (dialog == nullptr) {
        steps.push_back("no dialog " + dialogCaption);
        return;
      }
      steps.push_back("dialog " + dialogCaption);
      char type[256] = "";
      HWND types = GetDlgItem(dialog, kFileTypeList);
      if (types != nullptr && SendMessageA(types, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(type)) != CB_ERR) {
        firstFileType = type;
      }
      if (name.empty()) {
        PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
      } else {
        SendDlgItemMessageA(dialog, kFileNameField, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(name.c_str()));
        PostMessageA(dialog, WM_COMMAND, IDOK, 0);
      }
      if (boxCaption.empty()) return;
      HWND box = WaitForDialog(boxCaption, returned);
      if (box == nullptr) {
        steps.push_back("no box " + boxCaption);
        return;
      }
      steps.push_back("box " + boxCaption);
      message = ItemText(box, 0xFFFF);
      PostMessageA(box, WM_COMMAND, IDOK, 0);
    });
  }
  void Join() {
    returned = true;
    if (thread.joinable()) thread.join();
  }
  ~Driver() { Join(); }
};

class OwnDialogs : public testing::WorkingDatabaseTest {
protected:
  void SetUp() override {
    WorkingDatabaseTest::SetUp();
    library.SetPathMapper(nullptr, nullptr);  // no host names the files
    library.SetApplicationName("BUCHWANDLER");
  }
  int32_t ImportOwn() {
    ChildList list(library);
    return library.Import(db, 0, 0, 0, 0, 0, 36, &list.count, &list.list, kBookingFieldCount, kBookingFieldNames,
                          kBookingFieldNames, 0);
  }
  int32_t ExportOwn() { return library.Export(db, 0, 0, 0, 0, 4096, 0, 0, 0, 0, 0, 0); }
};

TEST_F(OwnDialogs, ExportAsksWithTheSaveDialog) {
  AddBooking({"3.3.2006", "R17", "", "1234.50"});
  Driver driver;
  driver.Start("Datenbank exportieren", PathOf("export.csv"));
  EXPECT_EQ(ExportOwn(), 1) << LastError();
  driver.Join();
  EXPECT_EQ(driver.steps, std::vector<std::string>{"dialog Datenbank exportieren"});
  EXPECT_EQ(driver.firstFileType, "CSV-Dateien (*.csv)");
  EXPECT_EQ(ReadFile("export.csv"), testing::kBookingHeader + "3.3.2006;R17;;1234.50;;;;;;;\r\n");
}

TEST_F(OwnDialogs, ImportAsksWithTheOpenDialog) {
  AddBooking({"1.1.2006"});
  WriteFile("import.csv", "Datum;Buchungstext\r\n2.2.2006;Porto\r\n");
  Driver driver;
  driver.Start("Datenbank importieren", PathOf("import.csv"));
  EXPECT_EQ(ImportOwn(), 1) << LastError();
  driver.Join();
  EXPECT_EQ(driver.steps, std::vector<std::string>{"dialog Datenbank importieren"});
  EXPECT_EQ(driver.firstFileType, "CSV-Dateien (*.csv)");
  const auto all = AllBookings();
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0][kFieldDatum], "2.2.2006");
  EXPECT_EQ(all[0][kFieldBuchungstext], "Porto");
}

TEST_F(OwnDialogs, RefusedImportIsShownInAMessageBox) {
  AddBooking({"1.1.2006"});
  const auto before = AllBookings();
  WriteFile("falsch.csv", "Datum;Betrag\r\n2.2.2006;zwei\r\n");
  Driver driver;
  driver.Start("Datenbank importieren", PathOf("falsch.csv"), "BUCHWANDLER");
  EXPECT_EQ(ImportOwn(), 0);
  driver.Join();
  EXPECT_EQ(driver.steps, (std::vector<std::string>{"dialog Datenbank importieren", "box BUCHWANDLER"}));
  EXPECT_EQ(driver.message, LastError());
  EXPECT_NE(driver.message.find("Zeile 2, Spalte 2"), std::string::npos) << driver.message;
  EXPECT_EQ(AllBookings(), before);
}

TEST_F(OwnDialogs, CancelledDialogChangesNothingAndShowsNothing) {
  AddBooking({"1.1.2006"});
  const auto before = AllBookings();
  Driver driver;
  driver.Start("Datenbank importieren", "");
  EXPECT_EQ(ImportOwn(), 0);
  driver.Join();
  EXPECT_EQ(driver.steps, std::vector<std::string>{"dialog Datenbank importieren"});
  EXPECT_NE(LastError().find("abgebrochen"), std::string::npos) << LastError();
  EXPECT_EQ(AllBookings(), before);
}

}  // namespace
}  // namespace bw
