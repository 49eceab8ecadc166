#include "framework/modal_seam.h"

#include <algorithm>
#include <atomic>
#include <vector>

#include "framework/exception_guard.h"

namespace fw {
namespace {

std::atomic<ModalScript*> currentScript{nullptr};

// A request that was let through and whose window the script wants to see.
struct PendingShow {
  const ModalRequest* request;
  ModalScript* script;
  HWND window = nullptr;
  UINT_PTR timer = 0;
};

thread_local std::vector<PendingShow*> pendingShows;
thread_local HHOOK activationHook = nullptr;

void CALLBACK ShownTimerProc(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  for (PendingShow* pending : pendingShows) {
    if (pending->timer == id) {
      pending->timer = 0;
      if (IsWindow(pending->window)) GuardCallback([&] { pending->script->Shown(*pending->request, pending->window); });
      return;
    }
  }
}

// The first top-level window activated after a request was let through is its window. The
// script hears of it from a timer, that is from inside the window's own modal loop, once its
// initialisation is complete.
LRESULT CALLBACK ActivationHookProc(int code, WPARAM wp, LPARAM lp) {
  if (code == HCBT_ACTIVATE && !pendingShows.empty()) {
    PendingShow* innermost = pendingShows.back();
    HWND window = reinterpret_cast<HWND>(wp);
    if (innermost->window == nullptr && window != innermost->request->owner &&
        (GetWindowLongPtrA(window, GWL_STYLE) & WS_CHILD) == 0) {
      innermost->window = window;
      innermost->timer = SetTimer(nullptr, 0, 0, ShownTimerProc);
    }
  }
  return CallNextHookEx(nullptr, code, wp, lp);
}

}  // namespace

const char* ModalKindName(ModalKind kind) {
  switch (kind) {
    case ModalKind::MessageBox: return "message box";
    case ModalKind::Dialog: return "dialog";
    case ModalKind::Sheet: return "property sheet";
    case ModalKind::CommonDialog: return "common dialog";
  }
  return "window";
}

void SetModalScript(ModalScript* script) { currentScript.store(script); }

ModalScript* CurrentModalScript() { return currentScript.load(); }

INT_PTR RunModal(const ModalRequest& request, const std::function<INT_PTR()>& show) {
  ModalScript* script = CurrentModalScript();
  if (script == nullptr) return show();
  if (std::optional<INT_PTR> answer = script->Intercept(request)) return *answer;

  PendingShow pending{&request, script};
  pendingShows.push_back(&pending);
  if (activationHook == nullptr)
    activationHook = SetWindowsHookExA(WH_CBT, ActivationHookProc, nullptr, GetCurrentThreadId());
  struct Cleanup {
    PendingShow& pending;
    ~Cleanup() {
      if (pending.timer != 0) KillTimer(nullptr, pending.timer);
      pendingShows.erase(std::remove(pendingShows.begin(), pendingShows.end(), &pending), pendingShows.end());
      if (pendingShows.empty() && activationHook != nullptr) {
        UnhookWindowsHookEx(activationHook);
        activationHook = nullptr;
      }
    }
  } cleanup{pending};
  return show();
}

}  // namespace fw
