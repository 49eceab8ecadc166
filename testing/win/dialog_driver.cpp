/*
 * Drives the program's own dialogs from a second thread in UI tests. It finds visible top-level
 * windows of this process with the standard dialog class, polling every 15 ms until one matches or
 * the time runs out. Helpers read and set control texts and send or post the notifications a
 * user's action would cause. DialogScript runs a script body on its own thread and, if the body
 * does not finish, cancels every open dialog so the blocked thread can return. ScratchFolder
 * provides a folder and restores the current directory when it goes.
 */
#include "testing/win/dialog_driver.h"

#include "core/files.h"
#include "core/platform.h"

#include <commctrl.h>

#include <utility>

namespace bwtest {

namespace {

constexpr DWORD kPollMs = 15;

// #32770 is the predefined dialog box class, which message boxes also use.
bool IsOwnVisibleDialog(HWND window) {
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  return process == GetCurrentProcessId() && IsWindowVisible(window) && ClassName(window) == "#32770";
}

// match is borrowed from the caller. found stays null until a window passes both tests.
struct Search {
  const std::function<bool(HWND)>* match;
  HWND found;
};

BOOL CALLBACK VisitTopLevel(HWND window, LPARAM data) {
  auto* search = reinterpret_cast<Search*>(data);
  if (IsOwnVisibleDialog(window) && (*search->match)(window)) {
    search->found = window;
    // FALSE stops EnumWindows at the first match.
    return FALSE;
  }
  return TRUE;
}

BOOL CALLBACK CollectChild(HWND window, LPARAM data) {
  reinterpret_cast<std::vector<std::string>*>(data)->push_back(WindowText(window));
  return TRUE;
}

bool NoDialogOpen() {
  static const std::function<bool(HWND)> any = [](HWND) { return true; };
  Search search{&any, nullptr};
  EnumWindows(VisitTopLevel, reinterpret_cast<LPARAM>(&search));
  return search.found == nullptr;
}

BOOL CALLBACK CancelDialog(HWND window, LPARAM) {
  if (IsOwnVisibleDialog(window)) PostMessageA(window, WM_COMMAND, IDCANCEL, 0);
  return TRUE;
}

}  // namespace

// The 1024-byte buffer cuts longer texts to 1023 characters.
std::string WindowText(HWND window) {
  char text[1024] = "";
  // WM_GETTEXT rather than GetWindowText: the latter does not ask windows of other threads.
  SendMessageA(window, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
  return text;
}

std::string ItemText(HWND dialog, int id) {
  HWND item = GetDlgItem(dialog, id);
  return item ? WindowText(item) : std::string();
}

std::string ClassName(HWND window) {
  char name[256] = "";
  GetClassNameA(window, name, sizeof name);
  return name;
}

std::vector<std::string> ChildTexts(HWND window) {
  std::vector<std::string> texts;
  EnumChildWindows(window, CollectChild, reinterpret_cast<LPARAM>(&texts));
  return texts;
}

bool WaitFor(const std::function<bool()>& check, DWORD timeoutMs) {
  // The check runs at least once even with a zero timeout, and the deadline is tested only after
  // each check.
  const ULONGLONG end = GetTickCount64() + timeoutMs;
  for (;;) {
    if (check()) return true;
    if (GetTickCount64() >= end) return false;
    Sleep(kPollMs);
  }
}

HWND WaitForDialog(const std::function<bool(HWND)>& match, DWORD timeoutMs) {
  Search search{&match, nullptr};
  // The result of WaitFor is not needed: found is reset before each pass, so a timeout leaves it
  // null.
  WaitFor(
      [&] {
        search.found = nullptr;
        EnumWindows(VisitTopLevel, reinterpret_cast<LPARAM>(&search));
        return search.found != nullptr;
      },
      timeoutMs);
  return search.found;
}

HWND WaitForDialogCaption(const std::string& caption, DWORD timeoutMs) {
  return WaitForDialog([&](HWND window) { return WindowText(window) == caption; }, timeoutMs);
}

HWND WaitForMessageBox(DWORD timeoutMs) {
  return WaitForDialog([](HWND window) { return GetDlgItem(window, 0xFFFF) != nullptr; }, timeoutMs);
}

bool WaitUntilClosed(HWND window, DWORD timeoutMs) {
  // A window counts as closed once it is destroyed or merely hidden.
  return WaitFor([&] { return !IsWindow(window) || !IsWindowVisible(window); }, timeoutMs);
}

HWND FocusOf(HWND window) {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  // The focus is read from the window's own GUI thread, which works for a dialog run by another
  // thread, where GetFocus would not.
  if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info)) return nullptr;
  return info.hwndFocus;
}

std::pair<int, int> EditSelection(HWND edit) {
  DWORD start = 0, end = 0;
  SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  return {static_cast<int>(start), static_cast<int>(end)};
}

std::string TreeSelectionText(HWND tree) {
  auto item = reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_GETNEXTITEM, TVGN_CARET, 0));
  if (item == nullptr) return {};
  char text[MAX_PATH] = "";
  TVITEMA query{};
  query.mask = TVIF_TEXT;
  query.hItem = item;
  query.pszText = text;
  query.cchTextMax = sizeof text;
  SendMessageA(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&query));
  return text;
}

void SetItemText(HWND dialog, int id, const std::string& text) {
  SendMessageA(GetDlgItem(dialog, id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

void Press(HWND dialog, int id) {
  // Posted rather than sent, so the test thread does not block while the dialog handles the click,
  // for example by opening a nested message box.
  PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

void SelectComboItem(HWND dialog, int id, int index) {
  HWND combo = GetDlgItem(dialog, id);
  SendMessageA(combo, CB_SETCURSEL, index, 0);
  // CB_SETCURSEL sends no notification, so the selection-change notice is sent to the dialog by
  // hand.
  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
}

void ClickRadio(HWND dialog, int id) {
  // BM_CLICK goes through the button's own mouse handling, which for an automatic radio
  // button clears the rest of its group.
  SendMessageA(GetDlgItem(dialog, id), BM_CLICK, 0, 0);
}

void CancelAllDialogs() { EnumWindows(CancelDialog, 0); }

std::string CurrentDirectory() {
  char folder[MAX_PATH] = "";
  GetCurrentDirectoryA(MAX_PATH, folder);
  return folder;
}

namespace {

// Recurses into sub-folders, clears the attributes of each file before deleting it, then removes
// the folder itself. Failures are ignored.
void RemoveTree(const std::string& folder) {
  WIN32_FIND_DATAA entry;
  HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &entry);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      const std::string name = entry.cFileName;
      if (name == "." || name == "..") continue;
      const std::string full = folder + "\\" + name;
      if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        RemoveTree(full);
      } else {
        SetFileAttributesA(full.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileA(full.c_str());
      }
    } while (FindNextFileA(search, &entry));
    FindClose(search);
  }
  RemoveDirectoryA(folder.c_str());
}

}  // namespace

ScratchFolder::ScratchFolder(const std::string& tag, const std::string& under)
    : savedDirectory_(CurrentDirectory()) {
  static int counter = 0;
  // A name that already exists moves on to the next counter value. The process id keeps the names
  // of concurrent test programs apart.
  for (;;) {
    path_ = under + "\\bw_" + tag + "_" + std::to_string(GetCurrentProcessId()) + "_" + std::to_string(++counter);
    if (CreateDirectoryA(path_.c_str(), nullptr)) break;
    if (GetLastError() != ERROR_ALREADY_EXISTS) break;
  }
}

ScratchFolder::~ScratchFolder() {
  // The saved directory is restored first, because Windows cannot remove a folder that is a
  // process's current directory.
  SetCurrentDirectoryA(savedDirectory_.c_str());
  RemoveTree(path_);
}

std::string ReadWholeFile(const std::string& path) {
  std::string bytes;
  return bw::ReadFileBytes(path, bytes) ? std::string() : bytes;
}

bool WriteWholeFile(const std::string& path, const std::string& bytes) { return !bw::ReplaceFiles({{path, bytes}}); }

bool FileExistsAt(const std::string& path) { return bw::platform::PathExists(path); }

HWND Require(HWND window, const std::string& what) {
  if (window == nullptr) throw ScriptFailure{what};
  return window;
}

DialogScript::DialogScript(std::function<void()> body) : body_(std::move(body)) {
  // The thread starts at once with this object as its argument, so the object must outlive it,
  // which the destructor ensures by waiting.
  thread_ = CreateThread(nullptr, 0, Run, this, 0, nullptr);
}

DialogScript::~DialogScript() { Finished(); }

// Blocks until the script thread ends, then tells whether the body ran to its end. Later calls
// just return the same result.
bool DialogScript::Finished() {
  if (thread_ != nullptr) {
    WaitForSingleObject(thread_, INFINITE);
    CloseHandle(thread_);
    thread_ = nullptr;
  }
  return completed_;
}

DWORD WINAPI DialogScript::Run(void* self) {
  auto* script = static_cast<DialogScript*>(self);
  try {
    script->body_();
    script->completed_ = true;
  } catch (const ScriptFailure& failure) {
    script->failure_ = failure.what;
  } catch (...) {
    script->failure_ = "the script threw";
  }
  if (!script->completed_) {
    // Keep cancelling until the blocked thread has nothing open any more: a cancelled
    // message box may uncover the sheet it came from.
    for (int round = 0; round < 20 && !NoDialogOpen(); ++round) {
      CancelAllDialogs();
      WaitFor(NoDialogOpen, 500);
    }
  }
  return 0;
}

}  // namespace bwtest
