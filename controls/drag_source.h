#pragma once
// The OLE side of dragging a link out: a data object that offers at most one global memory
// block under one clipboard format, and the platform's modal drag loop with a drop source
// that follows the mouse button which started the drag.
#include <windows.h>
#include <ole2.h>

namespace controls {

// A new data object (reference count 1). It owns block from now on and hands out copies of it
// under format; with a null block it offers no data at all.
IDataObject* CreateBlockDataObject(UINT format, HGLOBAL block);

// Runs DoDragDrop until the starting button is released (drop), Esc is pressed or the other
// button goes down (cancel). The drop effect, 0 when nothing was dropped or OLE is not ready.
DWORD RunDragLoop(IDataObject* data, DWORD allowedEffects, bool rightButton);

}  // namespace controls
