#pragma once
// What a property page answers when it may not be left: the message to show and the field
// that gets the focus (its whole text selected), numbered as the page numbers its fields
// (DatevSettingsField, PeriodField); the window maps the number to its control.
#include <string>

#include "core/message.h"

namespace bw {

inline constexpr int kNoField = -1;

struct PageFailure {
  std::string message;
  MessageIcon icon = MessageIcon::None;
  int field = kNoField;
};

}  // namespace bw
