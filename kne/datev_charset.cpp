/*
 * Converts DATEV text bytes to Windows-1252 through a 256-entry table built at compile time. The
 * table starts as the identity for every byte, then each of the nine pairs in kLetters overwrites
 * its DATEV byte's entry.
 */
#include "kne/datev_charset.h"

#include <array>

namespace bw {

namespace {

struct Letter {
  unsigned char datev;
  unsigned char windows1252;
};

constexpr std::array<Letter, 9> kLetters = {{
    {0x81, 0xFC},  // ü
    {0x84, 0xE4},  // ä
    {0x8E, 0xC4},  // Ä
    {0x94, 0xF6},  // ö
    {0x99, 0xD6},  // Ö
    {0x9A, 0xDC},  // Ü
    {0xE1, 0xDF},  // ß
    {0x15, 0xA7},  // §
    {0xFE, 0x80},  // €
}};

constexpr std::array<unsigned char, 256> BuildTable() {
  std::array<unsigned char, 256> table{};
  for (int byte = 0; byte < 256; ++byte) table[byte] = static_cast<unsigned char>(byte);
  for (const Letter& letter : kLetters) table[letter.datev] = letter.windows1252;
  return table;
}

constexpr std::array<unsigned char, 256> kTable = BuildTable();

}  // namespace

void DatevTextToWindows1252(std::string& text) {
  // The cast to unsigned char makes bytes above 0x7F index entries 128 to 255 rather than negative
  // positions.
  for (char& c : text) c = static_cast<char>(kTable[static_cast<unsigned char>(c)]);
}

}  // namespace bw
