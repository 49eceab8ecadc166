#pragma once
// Dialog data exchange: binds a dialog's controls to the Window objects that take them over,
// when the dialog initialises.
#include <windows.h>

namespace fw {

class Dialog;
class Window;

class DataExchange {
public:
  explicit DataExchange(Dialog& dialog) : dialog_(dialog) {}
  Dialog& Owner() { return dialog_; }

private:
  Dialog& dialog_;
};

// Attaches control to the dialog item (subclassing it) unless it has a window already.
void DDX_Control(DataExchange& dx, int id, Window& control);

}  // namespace fw
