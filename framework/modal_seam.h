#pragma once
// The one point every modal window of the program passes: message boxes, dialogs, property
// sheets and the system's common dialogs. Without a script installed each request simply shows
// its window. A test installs a ModalScript (usually ScriptedModals, scripted_modals.h) that
// sees each request first and either answers it without showing anything or lets the real
// window come up and is then called with its handle, from inside the window's modal loop.
#include <windows.h>

#include <functional>
#include <optional>
#include <string>

namespace fw {

enum class ModalKind { MessageBox, Dialog, Sheet, CommonDialog };  // Sheet: a property sheet

struct ModalRequest {
  ModalKind kind = ModalKind::MessageBox;
  HWND owner = nullptr;
  std::string caption;  // box caption, dialog or sheet caption, common dialog title
  std::string text;     // message box text; empty otherwise
  UINT style = 0;       // message box type flags (buttons, icon)
  int templateId = 0;   // dialog template; 0 otherwise
};

const char* ModalKindName(ModalKind kind);

class ModalScript {
public:
  virtual ~ModalScript() = default;
  // A result answers the request without showing it; nullopt shows the real window.
  virtual std::optional<INT_PTR> Intercept(const ModalRequest& request) = 0;
  // The real window of a request that was let through has been activated.
  virtual void Shown(const ModalRequest& request, HWND window) = 0;
};

// The script of the calling thread's process; null shows everything for real.
void SetModalScript(ModalScript* script);
ModalScript* CurrentModalScript();

// Runs one modal window: show() creates it and returns when it has ended, with its result.
// Call this from the thread that will own the window.
INT_PTR RunModal(const ModalRequest& request, const std::function<INT_PTR()>& show);

}  // namespace fw
