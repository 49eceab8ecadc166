#pragma once
// Text rules every layer shares: trimming and the "%1" placeholders of message texts.
#include <initializer_list>
#include <string>
#include <string_view>

namespace bw {

inline constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";
inline constexpr std::string_view kBlanksAndTabs = " \t";

// text without any of characters at its start and end.
std::string_view Trim(std::string_view text, std::string_view characters = kWhiteSpace);

// text with every "%1", "%2", ... replaced by the argument of that number, in one pass (a
// replacement is not searched again); a "%" before anything else stays as it is.
std::string Substitute(std::string_view text, std::initializer_list<std::string_view> arguments);

// The German umlauts and ß of a Windows-1252 text written out, as receivers that take only
// ASCII letters expect them: ä ae, ö oe, ü ue, Ä Ae, Ö Oe, Ü Ue, ß ss.
std::string WriteOutUmlauts(std::string_view text);

// text with a-z in capitals, or A-Z in small letters; every other byte stays as it is, umlauts
// included: codes and file name endings are plain ASCII.
std::string AsciiUpperCase(std::string text);
std::string AsciiLowerCase(std::string text);

}  // namespace bw
