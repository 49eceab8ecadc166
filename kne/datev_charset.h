#pragma once
// DATEV's character set in the text fields of booking records. It agrees with Windows-1252
// except for a few letters that DATEV writes at other byte values (ö as 0x94, ß as 0xE1, ...).
#include <string>

namespace bw {

// Replaces in the text each byte that DATEV's character set uses for ü ä Ä ö Ö Ü ß § € with
// that letter's Windows-1252 byte; every other byte stays, plain ASCII among them.
void DatevTextToWindows1252(std::string& text);

}  // namespace bw
