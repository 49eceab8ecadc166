/*
 * Connects Window objects to native windows. The object is found from its window through a window
 * property. SubclassWindow sets that property and swaps in SubclassProc, which passes each message
 * to the virtual WindowProc and, through DefaultProc, on to the saved procedure; on WM_NCDESTROY
 * it hands the window back and calls PostNcDestroy. Dialogs use AttachOwnProcedure and
 * DetachOwnProcedure to set only the property. A per-thread message hook, installed by nested
 * PreTranslateScope objects, offers each removed message to the objects of its window and its
 * parents before dispatch.
 */
#include "framework/window.h"

#include "framework/exception_guard.h"

namespace fw {
namespace {

// The attached object travels with its window as a property, so dialogs (which own their
// procedure) and subclassed controls are found the same way.
constexpr char kObjectProperty[] = "fw.Window";

// Counts the live PreTranslateScope objects on this thread, so only the outermost installs and
// removes the hook.
thread_local int preTranslateDepth = 0;
thread_local HHOOK preTranslateHook = nullptr;

bool IsChild(HWND hwnd) { return (GetWindowLongPtrA(hwnd, GWL_STYLE) & WS_CHILD) != 0; }

LRESULT CALLBACK PreTranslateHookProc(int code, WPARAM wp, LPARAM lp) {
  // Only messages being removed from the queue are offered, so a peek that leaves a message queued
  // does not pre-translate it twice.
  if (code == HC_ACTION && wp == PM_REMOVE) {
    auto* msg = reinterpret_cast<MSG*>(lp);
    GuardCallback([&] {
      // Walks from the target up through its parents while each window is a child; a top-level
      // window ends the walk.
      for (HWND h = msg->hwnd; h != nullptr; h = IsChild(h) ? GetParent(h) : nullptr) {
        Window* window = Window::FromHandle(h);
        if (window != nullptr && window->PreTranslateMessage(*msg)) {
          msg->message = WM_NULL;  // swallowed: the loop dispatches a message nobody handles
          msg->wParam = 0;
          msg->lParam = 0;
          break;
        }
      }
    });
  }
  // Passed on in every case, as the hook chain requires.
  return CallNextHookEx(nullptr, code, wp, lp);
}

}  // namespace

Window::~Window() {
  if (hwnd_ != nullptr) {
    // The object goes before its window: leave the window to its own procedure.
    UnsubclassWindow();
  }
}

bool Window::Create(DWORD exStyle, const char* className, const char* text, DWORD style, int x, int y,
                    int width, int height, HWND parent, int controlId) {
  // One object holds at most one window at a time.
  if (hwnd_ != nullptr) return false;
  // For a child window, the menu argument carries the control id.
  HMENU menu = (style & WS_CHILD) ? reinterpret_cast<HMENU>(static_cast<INT_PTR>(controlId)) : nullptr;
  HWND hwnd = CreateWindowExA(exStyle, className, text, style, x, y, width, height, parent, menu,
                              GetModuleHandleA(nullptr), nullptr);
  if (hwnd == nullptr) return false;
  // A window the object cannot take over is destroyed rather than left running without its object.
  if (!SubclassWindow(hwnd)) {
    DestroyWindow(hwnd);
    return false;
  }
  return true;
}

bool Window::SubclassDlgItem(int id, HWND parent) {
  if (parent == nullptr) return false;
  return SubclassWindow(GetDlgItem(parent, id));
}

bool Window::SubclassWindow(HWND hwnd) {
  // Refused when this object already has a window, when there is no window, or when another object
  // owns this one.
  if (hwnd_ != nullptr || hwnd == nullptr || FromHandle(hwnd) != nullptr) return false;
  // The property goes first: the procedure finds the object through it from the first message on.
  if (!SetPropA(hwnd, kObjectProperty, this)) return false;
  hwnd_ = hwnd;
  originalProc_ = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Window::SubclassProc)));
  // A null previous procedure counts as failure, and the attachment is undone.
  if (originalProc_ == nullptr) {
    RemovePropA(hwnd, kObjectProperty);
    hwnd_ = nullptr;
    return false;
  }
  // Runs only after the object is fully attached, so an override can use Handle().
  PreSubclassWindow();
  return true;
}

HWND Window::UnsubclassWindow() {
  HWND hwnd = hwnd_;
  if (hwnd == nullptr) return nullptr;
  // Only a procedure that is still ours may be put back; a later subclasser would be cut off.
  if (originalProc_ != nullptr &&
      GetWindowLongPtrA(hwnd, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(&Window::SubclassProc))
    SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(originalProc_));
  // The property is removed even when the procedure was not put back, so FromHandle no longer
  // finds this object.
  RemovePropA(hwnd, kObjectProperty);
  hwnd_ = nullptr;
  originalProc_ = nullptr;
  return hwnd;
}

Window* Window::FromHandle(HWND hwnd) {
  if (hwnd == nullptr) return nullptr;
  return static_cast<Window*>(GetPropA(hwnd, kObjectProperty));
}

bool Window::PreTranslateMessage(MSG&) { return false; }

LRESULT Window::WindowProc(UINT msg, WPARAM wp, LPARAM lp) { return DefaultProc(msg, wp, lp); }

LRESULT Window::DefaultProc(UINT msg, WPARAM wp, LPARAM lp) {
  // Subclassed windows go to their saved procedure; windows attached through AttachOwnProcedure
  // fall back to DefWindowProcA.
  if (originalProc_ != nullptr) return CallWindowProcA(originalProc_, hwnd_, msg, wp, lp);
  return DefWindowProcA(hwnd_, msg, wp, lp);
}

void Window::AttachOwnProcedure(HWND hwnd) {
  hwnd_ = hwnd;
  SetPropA(hwnd, kObjectProperty, this);
}

void Window::DetachOwnProcedure() {
  if (hwnd_ != nullptr) RemovePropA(hwnd_, kObjectProperty);
  hwnd_ = nullptr;
}

LRESULT CALLBACK Window::SubclassProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  auto* self = static_cast<Window*>(GetPropA(hwnd, kObjectProperty));
  if (self == nullptr) return DefWindowProcA(hwnd, msg, wp, lp);
  // Copied before the call, because WindowProc may unsubclass and clear the field.
  WNDPROC original = self->originalProc_;
  LRESULT result = 0;
  // When GuardCallback returns false, the saved procedure answers instead, so the message still
  // gets a result.
  if (!GuardCallback([&] { result = self->WindowProc(msg, wp, lp); }))
    result = CallWindowProcA(original, hwnd, msg, wp, lp);
  // WM_NCDESTROY is the window's last message: the object lets go of the window here, so it never
  // holds a destroyed handle, and PostNcDestroy runs after everything else.
  if (msg == WM_NCDESTROY) {
    if (GetWindowLongPtrA(hwnd, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(&Window::SubclassProc))
      SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
    RemovePropA(hwnd, kObjectProperty);
    self->hwnd_ = nullptr;
    self->originalProc_ = nullptr;
    GuardCallback([&] { self->PostNcDestroy(); });
  }
  return result;
}

PreTranslateScope::PreTranslateScope() {
  // Post-increment: only the step from 0 to 1 installs the hook.
  if (preTranslateDepth++ == 0)
    preTranslateHook = SetWindowsHookExA(WH_GETMESSAGE, PreTranslateHookProc, nullptr, GetCurrentThreadId());
}

PreTranslateScope::~PreTranslateScope() {
  // Only the last scope to end removes the hook, and only if installing it succeeded.
  if (--preTranslateDepth == 0 && preTranslateHook != nullptr) {
    UnhookWindowsHookEx(preTranslateHook);
    preTranslateHook = nullptr;
  }
}

}  // namespace fw
