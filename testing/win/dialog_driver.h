#pragma once
// Drives the real modal dialogs of this process from a helper thread while the test thread
// is blocked inside the modal call, the way a user would: find the window, type, press.
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace bwtest {

// How long a script waits for a window before it gives up and cancels what is open.
inline constexpr DWORD kDialogTimeoutMs = 20000;

std::string WindowText(HWND window);
std::string ItemText(HWND dialog, int id);
std::string ClassName(HWND window);
// Texts of all descendants of window, in Z order.
std::vector<std::string> ChildTexts(HWND window);

// A visible top-level dialog (class #32770) of this process for which match is true; waits
// until one appears or the time runs out (then null).
HWND WaitForDialog(const std::function<bool(HWND)>& match, DWORD timeoutMs = kDialogTimeoutMs);
HWND WaitForDialogCaption(const std::string& caption, DWORD timeoutMs = kDialogTimeoutMs);
// A message box (a dialog with a 0xFFFF static) other than except.
HWND WaitForMessageBox(DWORD timeoutMs = kDialogTimeoutMs);
// Waits until window is gone or hidden.
bool WaitUntilClosed(HWND window, DWORD timeoutMs = kDialogTimeoutMs);
// Waits until check holds, polling on this thread.
bool WaitFor(const std::function<bool()>& check, DWORD timeoutMs = kDialogTimeoutMs);

// The window with the keyboard focus in the thread that owns window.
HWND FocusOf(HWND window);
// Selection of an edit: start and end.
std::pair<int, int> EditSelection(HWND edit);

// Text of the selected item of a tree view, empty when none is selected.
std::string TreeSelectionText(HWND tree);

void SetItemText(HWND dialog, int id, const std::string& text);
// Presses a button as a click would arrive (BM_CLICK is sent across threads).
void Press(HWND dialog, int id);
// Selects a combo box item and tells the owner as the user's choice would.
void SelectComboItem(HWND dialog, int id, int index);
// Sets a radio button like a click on it: the group's other buttons are cleared.
void ClickRadio(HWND dialog, int id);

// Closes every dialog this process shows (Cancel), so a stuck modal call returns.
void CancelAllDialogs();

// Runs body on a helper thread; the destructor waits for it. A body that fails
// (returns false) or throws cancels all dialogs so the blocked test thread comes back.
class DialogScript {
public:
  explicit DialogScript(std::function<void()> body);
  ~DialogScript();
  DialogScript(const DialogScript&) = delete;
  DialogScript& operator=(const DialogScript&) = delete;
  // Waits for the body and tells whether it ran to its end; failure() says where it stopped.
  bool Finished();
  const std::string& failure() const { return failure_; }

private:
  static DWORD WINAPI Run(void* self);
  std::function<void()> body_;
  std::string failure_;
  bool completed_ = false;
  HANDLE thread_ = nullptr;
};

// A fresh folder below C:\ (or below the folder under) for one test; the destructor puts back
// the current directory, which the dialogs change, and removes the folder with what is in it.
class ScratchFolder {
public:
  explicit ScratchFolder(const std::string& tag, const std::string& under = "C:");
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "\\" + name; }

private:
  std::string path_;
  std::string savedDirectory_;
};

std::string CurrentDirectory();
// The whole file, empty when it cannot be read.
std::string ReadWholeFile(const std::string& path);
bool WriteWholeFile(const std::string& path, const std::string& bytes);
bool FileExistsAt(const std::string& path);

// Thrown by a script step that did not find what it waited for.
struct ScriptFailure {
  std::string what;
};
// Throws ScriptFailure(what) when window is null; gives window back otherwise.
HWND Require(HWND window, const std::string& what);

}  // namespace bwtest
