#pragma once
// Where a modal dialog first appears. A dialog template places its window relative to the
// owner's top-left corner; a dialog the program does not place itself is centred over its
// owner instead, as users expect of a box opened from a window (the About box over the main
// dialog). Child dialogs, dialogs already visible while they initialise and dialogs that
// place themselves then (the main dialog centres itself on the screen) keep their place.
#include <windows.h>

namespace fw {

// Taken right before a dialog's initialisation runs; Apply after it places the dialog.
class DialogPlacement {
public:
  explicit DialogPlacement(HWND dialog);
  void Apply() const;

private:
  HWND dialog_;
  RECT before_{};
  LONG style_ = 0;
};

// Centres window over the window over (the work area of the screen when over is null, hidden
// or minimised), kept within the work area.
void CenterWindow(HWND window, HWND over);

}  // namespace fw
