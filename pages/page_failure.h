#pragma once
// What a property page answers when it may not be left: the message to show and the
// control that gets the focus (its whole text selected); 0 when no control is named.
#include <string>

#include "core/message.h"

namespace bw {

struct PageFailure {
  std::string message;
  MessageIcon icon = MessageIcon::None;
  int controlId = 0;
};

}  // namespace bw
