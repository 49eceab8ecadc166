#include "framework/window.h"

#include <commctrl.h>

#include "framework/exception_guard.h"

namespace fw {
namespace {

// The attached object travels with its window as a property, so dialogs (which own their
// procedure) and subclassed controls are found the same way.
constexpr char kObjectProperty[] = "fw.Window";
constexpr UINT_PTR kSubclassId = 0x4657;  // one subclass per window and Window object

thread_local int preTranslateDepth = 0;
thread_local HHOOK preTranslateHook = nullptr;

bool IsChild(HWND hwnd) { return (GetWindowLongPtrA(hwnd, GWL_STYLE) & WS_CHILD) != 0; }

LRESULT CALLBACK PreTranslateHookProc(int code, WPARAM wp, LPARAM lp) {
  if (code == HC_ACTION && wp == PM_REMOVE) {
    auto* msg = reinterpret_cast<MSG*>(lp);
    GuardCallback([&] {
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
  if (hwnd_ != nullptr) return false;
  HMENU menu = (style & WS_CHILD) ? reinterpret_cast<HMENU>(static_cast<INT_PTR>(controlId)) : nullptr;
  HWND hwnd = CreateWindowExA(exStyle, className, text, style, x, y, width, height, parent, menu,
                              GetModuleHandleA(nullptr), nullptr);
  if (hwnd == nullptr) return false;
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
  if (hwnd_ != nullptr || hwnd == nullptr || FromHandle(hwnd) != nullptr) return false;
  if (!SetWindowSubclass(hwnd, &Window::SubclassProc, kSubclassId, reinterpret_cast<DWORD_PTR>(this)))
    return false;
  hwnd_ = hwnd;
  SetPropA(hwnd, kObjectProperty, this);
  PreSubclassWindow();
  return true;
}

HWND Window::UnsubclassWindow() {
  HWND hwnd = hwnd_;
  if (hwnd == nullptr) return nullptr;
  RemoveWindowSubclass(hwnd, &Window::SubclassProc, kSubclassId);
  RemovePropA(hwnd, kObjectProperty);
  hwnd_ = nullptr;
  return hwnd;
}

Window* Window::FromHandle(HWND hwnd) {
  if (hwnd == nullptr) return nullptr;
  return static_cast<Window*>(GetPropA(hwnd, kObjectProperty));
}

bool Window::PreTranslateMessage(MSG&) { return false; }

LRESULT Window::WindowProc(UINT msg, WPARAM wp, LPARAM lp) { return DefaultProc(msg, wp, lp); }

LRESULT Window::DefaultProc(UINT msg, WPARAM wp, LPARAM lp) { return DefSubclassProc(hwnd_, msg, wp, lp); }

void Window::AttachOwnProcedure(HWND hwnd) {
  hwnd_ = hwnd;
  SetPropA(hwnd, kObjectProperty, this);
}

void Window::DetachOwnProcedure() {
  if (hwnd_ != nullptr) RemovePropA(hwnd_, kObjectProperty);
  hwnd_ = nullptr;
}

LRESULT CALLBACK Window::SubclassProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR refData) {
  auto* self = reinterpret_cast<Window*>(refData);
  LRESULT result = 0;
  bool handled = GuardCallback([&] { result = self->WindowProc(msg, wp, lp); });
  if (!handled) result = DefSubclassProc(hwnd, msg, wp, lp);
  if (msg == WM_NCDESTROY) {
    RemoveWindowSubclass(hwnd, &Window::SubclassProc, kSubclassId);
    RemovePropA(hwnd, kObjectProperty);
    self->hwnd_ = nullptr;
    GuardCallback([&] { self->PostNcDestroy(); });
  }
  return result;
}

PreTranslateScope::PreTranslateScope() {
  if (preTranslateDepth++ == 0)
    preTranslateHook = SetWindowsHookExA(WH_GETMESSAGE, PreTranslateHookProc, nullptr, GetCurrentThreadId());
}

PreTranslateScope::~PreTranslateScope() {
  if (--preTranslateDepth == 0 && preTranslateHook != nullptr) {
    UnhookWindowsHookEx(preTranslateHook);
    preTranslateHook = nullptr;
  }
}

}  // namespace fw
