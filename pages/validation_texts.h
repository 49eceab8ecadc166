#pragma once
// The framework's four standard validation texts, in German; %1 and %2 stand for numbers.
// The Windows program keeps them in its string resources and falls back to these.
#include <string>

namespace bw {

struct ValidationTexts {
  std::string parseUnsigned = "Geben Sie bitte eine positive ganze Zahl ein.";
  std::string rangeUnsigned = "Geben Sie bitte eine ganze Zahl zwischen %1 und %2 ein.";
  std::string maxChars = "Geben Sie bitte nicht mehr als %1 Zeichen ein.";
  std::string parseInteger = "Geben Sie bitte eine ganze Zahl ein.";
};

}  // namespace bw
