#pragma once
// Dialog data exchange: binds a dialog's controls to the Window objects that take them over.
#include <windows.h>

namespace fw {

class Dialog;
class Window;

class DataExchange {
public:
  DataExchange(Dialog& dialog, bool saveAndValidate) : dialog_(dialog), saveAndValidate_(saveAndValidate) {}
  bool Saving() const { return saveAndValidate_; }
  Dialog& Owner() { return dialog_; }

private:
  Dialog& dialog_;
  bool saveAndValidate_;
};

// Attaches control to the dialog item once (subclassing it); nothing on later exchanges.
void DDX_Control(DataExchange& dx, int id, Window& control);

}  // namespace fw
