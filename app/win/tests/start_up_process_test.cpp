// BUCHWANDLER.EXE itself, started in a folder of its own: without banner1.txt it names the
// missing file and ends; without kartei.dll it reports the database and still shows the dialog.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "res/resource.h"
#include "testing/temp_dir.h"

namespace {

constexpr DWORD kTimeoutMs = 30000;

std::string Text(HWND window) {
  char text[1024] = {};
  GetWindowTextA(window, text, sizeof text);
  return text;
}

struct Found {
  std::function<bool(HWND, DWORD)> match;
  HWND window = nullptr;
};

BOOL CALLBACK MatchWindow(HWND window, LPARAM lp) {
  auto* found = reinterpret_cast<Found*>(lp);
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  if (IsWindowVisible(window) && found->match(window, process)) {
    found->window = window;
    return FALSE;
  }
  return TRUE;
}

// A visible top-level window for which match (window, its process) holds; null when none
// came in time.
HWND WaitForWindowWhere(const std::function<bool(HWND, DWORD)>& match) {
  DWORD start = GetTickCount();
  while (GetTickCount() - start < kTimeoutMs) {
    Found found{match};
    EnumWindows(MatchWindow, reinterpret_cast<LPARAM>(&found));
    if (found.window != nullptr) return found.window;
    Sleep(20);
  }
  return nullptr;
}

// A visible top-level window of the process for which match holds.
HWND WaitForWindow(DWORD process, const std::function<bool(HWND)>& match) {
  return WaitForWindowWhere([&](HWND window, DWORD owner) { return owner == process && match(window); });
}

bool IsMessageBox(HWND window) { return GetDlgItem(window, 0xFFFF) != nullptr; }

std::string MessageText(HWND box) {
  char text[1024] = {};
  GetDlgItemTextA(box, 0xFFFF, text, sizeof text);
  return text;
}

int WindowWidth(HWND window) {
  RECT rect{};
  GetWindowRect(window, &rect);
  return rect.right - rect.left;
}

INT_PTR CALLBACK PlainDialogProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

// The width of the main dialog's template made into a window here, with the same resources.
int TemplateWidth() {
  HWND plain = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(102), nullptr, PlainDialogProc, 0);
  if (plain == nullptr) return -1;
  int width = WindowWidth(plain);
  DestroyWindow(plain);
  return width;
}

std::filesystem::path BuildFolder() {
  char program[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, program, MAX_PATH);
  return std::filesystem::path(program).parent_path().parent_path();  // tests/ lies in the build folder
}

// A program folder with the program and the files named.
class ProgramFolder {
public:
  explicit ProgramFolder(const std::vector<std::string>& files) {
    std::filesystem::copy_file(BuildFolder() / "BUCHWANDLER.EXE", dir_.Path() / "BUCHWANDLER.EXE");
    for (const std::string& file : files) std::filesystem::copy_file(BuildFolder() / file, dir_.Path() / file);
  }
  ~ProgramFolder() {
    if (process_.hProcess != nullptr) {
      if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) TerminateProcess(process_.hProcess, 99);
      WaitForSingleObject(process_.hProcess, kTimeoutMs);
      CloseHandle(process_.hProcess);
      CloseHandle(process_.hThread);
    }
  }
  bool Start() {
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    std::string program = dir_.File("BUCHWANDLER.EXE");
    std::string commandLine = "\"" + program + "\"";
    return CreateProcessA(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                          dir_.Folder().c_str(), &startup, &process_) != 0;
  }
  DWORD Id() const { return process_.dwProcessId; }
  // The exit code once the program ended; -1 when it is still running after the time limit.
  long ExitCode() {
    if (WaitForSingleObject(process_.hProcess, kTimeoutMs) != WAIT_OBJECT_0) return -1;
    DWORD code = 0;
    GetExitCodeProcess(process_.hProcess, &code);
    return static_cast<long>(code);
  }
  std::string File(const std::string& name) const { return dir_.File(name); }

private:
  bw::testing::TempDir dir_;
  PROCESS_INFORMATION process_{};
};

// Starts the program, expects its first window to be a message box with caption and text,
// and answers it with OK.
void StartAndAnswerMessage(ProgramFolder& folder, const std::string& caption, const std::string& text) {
  ASSERT_TRUE(folder.Start());
  HWND box = WaitForWindow(folder.Id(), IsMessageBox);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(Text(box), caption);
  EXPECT_EQ(MessageText(box), text);
  PostMessageA(box, WM_COMMAND, IDOK, 0);
}

TEST(StartUp, WithoutTheRequiredFileTheProgramNamesItAndEnds) {
  ProgramFolder folder({"kartei.dll"});
  StartAndAnswerMessage(folder, "Fehler",
                        "Die Datei\n\n'" + folder.File("banner1.txt") + "'\n\nkonnte nicht gefunden werden!");
  EXPECT_EQ(folder.ExitCode(), 0);
}

TEST(StartUp, WithoutTheLibraryTheDatabaseIsReportedAndTheDialogStillShows) {
  ProgramFolder folder({"banner1.txt"});
  StartAndAnswerMessage(folder, "BUCHWANDLER", "Die Datenbank kann nicht initialisert werden!");
  HWND dialog = WaitForWindow(folder.Id(), [](HWND w) { return !IsMessageBox(w) && Text(w) == "BUCHWANDLER"; });
  ASSERT_NE(dialog, nullptr);
  // The template's layout: the panel still shows and the dialog kept its width.
  EXPECT_TRUE(IsWindowVisible(GetDlgItem(dialog, IDC_SIDE_PANEL)));
  EXPECT_EQ(WindowWidth(dialog), TemplateWidth());
  PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
  EXPECT_EQ(folder.ExitCode(), 0);
}

// A key of the program's settings file, put back as it was when the test ends.
class SavedSetting {
public:
  SavedSetting(const char* section, const char* key, const char* value) : section_(section), key_(key) {
    char old[256] = {};
    had_ = GetPrivateProfileStringA(section, key, "\x01", old, sizeof old, kFile) != 1 || old[0] != '\x01';
    old_ = old;
    WritePrivateProfileStringA(section, key, value, kFile);
  }
  ~SavedSetting() { WritePrivateProfileStringA(section_, key_, had_ ? old_.c_str() : nullptr, kFile); }

private:
  static constexpr char kFile[] = "BUCHWANDLER.INI";
  const char* section_;
  const char* key_;
  bool had_ = false;
  std::string old_;
};

TEST(StartUp, WithEverythingInPlaceTheDialogShowsAndBeendenEndsTheProgram) {
  // The program keeps its settings in BUCHWANDLER.INI, named after its file.
  SavedSetting input("MAIN", "IN", "1");
  SavedSetting output("MAIN", "OUT", "1");
  ProgramFolder folder({"banner1.txt", "kartei.dll"});
  ASSERT_TRUE(folder.Start());
  HWND dialog = WaitForWindow(folder.Id(), [](HWND w) { return Text(w) == "BUCHWANDLER"; });
  ASSERT_NE(dialog, nullptr);
  EXPECT_FALSE(IsMessageBox(dialog));
  EXPECT_EQ(SendDlgItemMessageA(dialog, IDC_INPUT_LIST, CB_GETCURSEL, 0, 0), 1);
  EXPECT_EQ(SendDlgItemMessageA(dialog, IDC_OUTPUT_LIST, CB_GETCURSEL, 0, 0), 1);
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, IDC_SIDE_PANEL)));
  EXPECT_EQ(WindowWidth(dialog), TemplateWidth() + 83);
  PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDCANCEL)));
  EXPECT_EQ(folder.ExitCode(), 0);
}

}  // namespace

// ---- the running program as the user meets it ----

// A key pressed and released on the keyboard, as the system delivers it to the active window.
void PressKey(WORD key) {
  INPUT input[2] = {};
  input[0].type = input[1].type = INPUT_KEYBOARD;
  input[0].ki.wVk = input[1].ki.wVk = key;
  input[1].ki.dwFlags = KEYEVENTF_KEYUP;
  SendInput(2, input, sizeof(INPUT));
}

// The program started in a folder of its own, its main dialog the active window, as after a
// start from the desktop: keys pressed now go to it.
class RunningProgram : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(folder.Start());
    dialog = WaitForWindow(folder.Id(), [](HWND w) { return Text(w) == "BUCHWANDLER"; });
    ASSERT_NE(dialog, nullptr);
    SetForegroundWindow(dialog);
    DWORD start = GetTickCount();
    while (GetForegroundWindow() != dialog && GetTickCount() - start < kTimeoutMs) Sleep(20);
    ASSERT_EQ(GetForegroundWindow(), dialog);
  }
  // Waits until the keyboard focus of the program is on its control id: every key pressed
  // before has been handled by then.
  bool WaitForFocusOn(int id) {
    DWORD start = GetTickCount();
    while (GetTickCount() - start < kTimeoutMs) {
      GUITHREADINFO info{};
      info.cbSize = sizeof info;
      if (GetGUIThreadInfo(GetWindowThreadProcessId(dialog, nullptr), &info) && info.hwndFocus != nullptr &&
          info.hwndFocus == GetDlgItem(dialog, id))
        return true;
      Sleep(20);
    }
    return false;
  }

  ProgramFolder folder{{"banner1.txt", "kartei.dll", "anleitung.txt"}};
  HWND dialog = nullptr;
};

TEST_F(RunningProgram, EnterRightAfterTheStartEndsTheProgram) {
  PressKey(VK_RETURN);
  EXPECT_EQ(folder.ExitCode(), 0);
}

TEST_F(RunningProgram, EnterInTheInputListDoesNothingAndEscEnds) {
  PressKey(VK_TAB);  // from "Beenden" to the input list
  ASSERT_TRUE(WaitForFocusOn(1006));
  PressKey(VK_RETURN);
  PressKey(VK_TAB);  // on to the output list, once the Enter was handled
  ASSERT_TRUE(WaitForFocusOn(1007));
  EXPECT_TRUE(IsWindowVisible(dialog));
  PressKey(VK_ESCAPE);
  EXPECT_EQ(folder.ExitCode(), 0);
}

// A visible top-level window of another process of the class named, for which match holds.
HWND WaitForOtherWindow(const char* className, const std::function<bool(HWND)>& match) {
  return WaitForWindowWhere([&](HWND window, DWORD process) {
    char name[64] = {};
    GetClassNameA(window, name, sizeof name);
    return process != GetCurrentProcessId() && lstrcmpiA(name, className) == 0 && match(window);
  });
}

TEST_F(RunningProgram, AnleitungOpensTheManualWithTheProgramForTextFiles) {
  PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(1024, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, 1024)));
  // The system's program for text files (Notepad) shows the manual from the program folder.
  std::string shown;
  HWND editor = WaitForOtherWindow("Notepad", [&](HWND window) {
    // Another process's control answers WM_GETTEXT only when asked directly.
    char text[256] = {};
    SendMessageTimeoutA(FindWindowExA(window, nullptr, "Edit", nullptr), WM_GETTEXT, sizeof text,
                        reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 2000, nullptr);
    shown = text;
    return shown.rfind("BUCHWANDLER", 0) == 0;
  });
  ASSERT_NE(editor, nullptr) << "no editor showed the manual";
  EXPECT_NE(Text(editor).find("anleitung"), std::string::npos) << Text(editor);
  std::ifstream manual(folder.File("anleitung.txt"), std::ios::binary);
  std::string firstLine;
  std::getline(manual, firstLine);
  EXPECT_EQ(shown.substr(0, shown.find('\r')), firstLine.substr(0, firstLine.find('\r')));
  DWORD editorProcess = 0;
  GetWindowThreadProcessId(editor, &editorProcess);
  HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, editorProcess);
  if (process != nullptr) {
    TerminateProcess(process, 0);
    WaitForSingleObject(process, kTimeoutMs);
    CloseHandle(process);
  }
  PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
  EXPECT_EQ(folder.ExitCode(), 0);
}
