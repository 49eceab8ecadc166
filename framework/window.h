#pragma once
// A thin wrapper over one window handle. A Window either creates its window (Create) or takes
// over an existing one, usually a control of a dialog template (SubclassDlgItem/SubclassWindow).
// From then on every message of that window reaches the virtual WindowProc; what a derived class
// does not handle it passes on with DefaultProc, which calls the window's original procedure.
//
// Pre-translation: Windows hands messages straight from the queue to the window they are meant
// for, also inside modal loops the program does not own (DialogBox, PropertySheet, MessageBox).
// So that a window still sees its messages before they are dispatched (a tooltip needs the mouse
// messages of the tool it describes, TTM_RELAYEVENT), the framework watches the thread's queue
// with a WH_GETMESSAGE hook while a modal dialog of the framework runs or the application object
// runs (see PreTranslateScope). For each message taken from the queue, PreTranslateMessage is
// called on the target window's Window object and then on those of its ancestors, innermost
// first, until one returns true; a true answer swallows the message (it is not dispatched).
// Tests that host a Window outside any framework dialog open a PreTranslateScope themselves.
#include <windows.h>

namespace fw {

class Window {
public:
  Window() = default;
  virtual ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  HWND Handle() const { return hwnd_; }
  operator HWND() const { return hwnd_; }

  // Creates a new window and attaches it: PreSubclassWindow runs once the handle exists.
  bool Create(DWORD exStyle, const char* className, const char* text, DWORD style, int x, int y,
              int width, int height, HWND parent, int controlId);
  // Takes over control id of parent (a dialog item). False when there is no such control
  // or this object already has a window.
  bool SubclassDlgItem(int id, HWND parent);
  bool SubclassWindow(HWND hwnd);
  // Gives the window back to its original procedure; returns its handle.
  HWND UnsubclassWindow();

  // The Window object attached to hwnd, or null.
  static Window* FromHandle(HWND hwnd);

  // Called for each queued message aimed at this window or one of its descendants before it
  // is dispatched. Return true to swallow the message.
  virtual bool PreTranslateMessage(MSG& msg);

  // Convenience over the handle.
  LRESULT Send(UINT msg, WPARAM wp = 0, LPARAM lp = 0) const { return SendMessageA(hwnd_, msg, wp, lp); }
  HWND Item(int id) const { return GetDlgItem(hwnd_, id); }
  int ControlId() const { return GetDlgCtrlID(hwnd_); }

protected:
  // Runs right after the window was attached (by Create or subclassing), before any message.
  virtual void PreSubclassWindow() {}
  // Every message of the window. The default passes it on unchanged.
  virtual LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp);
  // The original window procedure (the control's own class, or DefWindowProc for Create).
  LRESULT DefaultProc(UINT msg, WPARAM wp, LPARAM lp);
  // The window is gone (WM_NCDESTROY passed); Handle() is null from here on.
  virtual void PostNcDestroy() {}

  // For classes that own their window procedure (dialogs): bind the handle without subclassing.
  void AttachOwnProcedure(HWND hwnd);
  void DetachOwnProcedure();

private:
  static LRESULT CALLBACK SubclassProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
  HWND hwnd_ = nullptr;
  WNDPROC originalProc_ = nullptr;  // null for dialogs, which own their procedure
};

// While at least one scope is open on a thread, queued messages of that thread pass through
// the PreTranslateMessage of their windows. Scopes nest; the hook goes when the last one closes.
class PreTranslateScope {
public:
  PreTranslateScope();
  ~PreTranslateScope();
  PreTranslateScope(const PreTranslateScope&) = delete;
  PreTranslateScope& operator=(const PreTranslateScope&) = delete;
};

}  // namespace fw
