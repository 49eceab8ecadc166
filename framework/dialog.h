#pragma once
// A modal dialog from a dialog template. The dialog procedure finds the Dialog object and hands
// every message to one virtual dispatch, OnMessage; its default routes the initialisation,
// commands and notifications to their own virtual handlers and leaves the rest to the system.
#include <windows.h>

#include <string>

#include "framework/window.h"

namespace fw {

class DataExchange;

class Dialog : public Window {
public:
  explicit Dialog(int templateId, HWND owner = nullptr);

  // Shows the dialog modally (through the modal seam); returns the value given to EndDialog,
  // or -1 when the dialog could not be created.
  INT_PTR DoModal();
  void EndDialog(INT_PTR result);

  int TemplateId() const { return templateId_; }

  // The caption of a dialog template of the program's resources; empty when there is none.
  static std::string TemplateCaption(int templateId);

protected:
  // The one dispatch. Return true when the message was handled; result is then its answer.
  virtual bool OnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result);
  // The initialisation: the default runs the data exchange, which binds the controls. Return
  // true to let the system put the focus on the first tab stop.
  virtual bool OnInitDialog();
  // A WM_COMMAND; the default sends IDOK to OnOK and IDCANCEL to OnCancel. True when handled.
  virtual bool OnCommand(int id, int code, HWND control);
  // A WM_NOTIFY. True when handled; result is then the notification's answer.
  virtual bool OnNotify(NMHDR& header, LRESULT& result);
  // Ends the dialog with IDOK.
  virtual void OnOK();
  // Ends the dialog with IDCANCEL.
  virtual void OnCancel();
  // Binds controls to their Window objects; runs once, at the initialisation.
  virtual void DoDataExchange(DataExchange& dx);

  // Shared by dialogs and property pages: route one message of hwnd to self.
  static INT_PTR Route(Dialog* self, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

private:
  static INT_PTR CALLBACK DialogProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
  int templateId_;
  HWND owner_;
};

}  // namespace fw
