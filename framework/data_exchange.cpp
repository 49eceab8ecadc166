/*
 * Subclasses the item only while the control object has no window.
 */
#include "framework/data_exchange.h"

#include "framework/dialog.h"

namespace fw {

void DDX_Control(DataExchange& dx, int id, Window& control) {
  if (control.Handle() == nullptr) control.SubclassDlgItem(id, dx.Owner().Handle());
}

}  // namespace fw
