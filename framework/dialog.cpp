/*
 * Runs a template dialog modally through the modal seam and routes its messages to the virtual
 * handlers. DialogProc finds the object in WM_INITDIALOG's parameter and, for later messages, from
 * the window handle. Route attaches the procedure, adds the stored combo items and runs OnMessage
 * inside an exception guard. It also centres an unplaced dialog after initialisation and detaches
 * at WM_NCDESTROY. Depending on the message, answers go back as the return value or through
 * DWLP_MSGRESULT.
 */
#include "framework/dialog.h"

#include <optional>

#include "framework/combo_items.h"
#include "framework/data_exchange.h"
#include "framework/dialog_placement.h"
#include "framework/exception_guard.h"
#include "framework/modal_seam.h"
#include "framework/template_caption.h"

namespace fw {
namespace {

// Messages whose answer is the dialog procedure's return value instead of DWLP_MSGRESULT.
bool AnswersDirectly(UINT msg) {
  switch (msg) {
    case WM_CTLCOLORMSGBOX: case WM_CTLCOLOREDIT: case WM_CTLCOLORLISTBOX: case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG: case WM_CTLCOLORSCROLLBAR: case WM_CTLCOLORSTATIC: case WM_COMPAREITEM:
    case WM_VKEYTOITEM: case WM_CHARTOITEM: case WM_QUERYDRAGICON: case WM_INITDIALOG:
      return true;
    default:
      return false;
  }
}

}  // namespace

Dialog::Dialog(int templateId, HWND owner) : templateId_(templateId), owner_(owner) {}

INT_PTR Dialog::DoModal() {
  ModalRequest request;
  request.kind = ModalKind::Dialog;
  request.owner = owner_;
  // The caption is read from the template, so the request carries it before any window exists.
  request.caption = TemplateCaption(templateId_);
  request.templateId = templateId_;
  return RunModal(request, [this] {
    PreTranslateScope preTranslate;
    // The object pointer travels as the creation parameter, and DialogProc picks it up at
    // WM_INITDIALOG.
    return DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(templateId_), owner_, &Dialog::DialogProc,
                           reinterpret_cast<LPARAM>(this));
  });
}

void Dialog::EndDialog(INT_PTR result) {
  // Does nothing before the window exists or after it is gone.
  if (Handle() != nullptr) ::EndDialog(Handle(), result);
}

std::string Dialog::TemplateCaption(int templateId) {
  HMODULE module = GetModuleHandleA(nullptr);
  HRSRC resource = FindResourceA(module, MAKEINTRESOURCEA(templateId), reinterpret_cast<LPCSTR>(RT_DIALOG));
  if (resource == nullptr) return {};
  HGLOBAL loaded = LoadResource(module, resource);
  const void* data = loaded != nullptr ? LockResource(loaded) : nullptr;
  if (data == nullptr) return {};
  return CaptionOfDialogTemplate(data, SizeofResource(module, resource));
}

bool Dialog::OnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
  switch (msg) {
    case WM_INITDIALOG:
      result = OnInitDialog() ? TRUE : FALSE;
      return true;
    case WM_COMMAND:
      result = 0;
      return OnCommand(LOWORD(wp), HIWORD(wp), reinterpret_cast<HWND>(lp));
    case WM_NOTIFY:
      result = 0;
      // A null lParam counts as unhandled instead of being dereferenced.
      return lp != 0 && OnNotify(*reinterpret_cast<NMHDR*>(lp), result);
    default:
      return false;
  }
}

bool Dialog::OnInitDialog() {
  DataExchange dx(*this);
  DoDataExchange(dx);
  return true;
}

bool Dialog::OnCommand(int id, int code, HWND) {
  // Enter and Escape arrive with code 0, which is BN_CLICKED, so they pass this check as well.
  if (code != BN_CLICKED) return false;
  if (id == IDOK) {
    OnOK();
    return true;
  }
  if (id == IDCANCEL) {
    OnCancel();
    return true;
  }
  return false;
}

bool Dialog::OnNotify(NMHDR&, LRESULT&) { return false; }

void Dialog::OnOK() { EndDialog(IDOK); }

void Dialog::OnCancel() { EndDialog(IDCANCEL); }

void Dialog::DoDataExchange(DataExchange&) {}

INT_PTR Dialog::Route(Dialog* self, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  // Without an object, the message gets the dialog manager's default handling.
  if (self == nullptr) return FALSE;
  if (msg == WM_INITDIALOG) {
    self->AttachOwnProcedure(hwnd);
    // Adding the items before OnMessage means the initialisation and data exchange find the lists
    // already filled.
    AddTemplateComboItems(hwnd, self->TemplateId());
  }
  LRESULT result = 0;
  bool handled = false;
  std::optional<DialogPlacement> placement;
  // The position is taken before the handler runs, so Apply can tell whether the handler moved the
  // dialog.
  if (msg == WM_INITDIALOG) placement.emplace(hwnd);
  // A throwing handler counts as unhandled with result 0, and the guard reports the exception.
  if (!GuardCallback([&] { handled = self->OnMessage(msg, wp, lp, result); })) {
    handled = false;
    result = 0;
  }
  if (placement) placement->Apply();
  if (msg == WM_NCDESTROY) {
    self->DetachOwnProcedure();
    // PostNcDestroy runs after the detach, and an exception from it is reported instead of
    // escaping.
    GuardCallback([&] { self->PostNcDestroy(); });
    return FALSE;
  }
  // An unhandled WM_INITDIALOG still returns TRUE so the system sets the default focus. Anything
  // else unhandled returns FALSE for default processing.
  if (!handled) return msg == WM_INITDIALOG ? TRUE : FALSE;
  // These messages take their answer straight from the return value, for example a brush for
  // WM_CTLCOLORSTATIC.
  if (AnswersDirectly(msg)) return static_cast<INT_PTR>(result);
  SetWindowLongPtrA(hwnd, DWLP_MSGRESULT, result);
  return TRUE;
}

INT_PTR CALLBACK Dialog::DialogProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  // WM_INITDIALOG carries the object in lParam; later messages look it up by window handle.
  Dialog* self = msg == WM_INITDIALOG ? reinterpret_cast<Dialog*>(lp) : static_cast<Dialog*>(FromHandle(hwnd));
  return Route(self, hwnd, msg, wp, lp);
}

}  // namespace fw
