/*
 * Tests the Windows-1252 and UTF-8 conversions both ways: each assigned high control byte, the
 * five unassigned bytes, and a round trip over all bytes. It also covers a German sentence, an
 * embedded NUL, malformed or unwritable UTF-8, and the file-encoding guess.
 */
#include "util/cp1252.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Turns a u8 literal into a std::string so that it compares directly with the converters' results.
std::string Utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

TEST(Cp1252, HighControlRangeMapsToTheCodePagesCharacters) {
  const struct {
    unsigned char byte;
    const char8_t* utf8;
  } cases[] = {
      {0x80, u8"\u20AC"}, {0x82, u8"\u201A"}, {0x83, u8"\u0192"}, {0x84, u8"\u201E"}, {0x85, u8"\u2026"},
      {0x86, u8"\u2020"}, {0x87, u8"\u2021"}, {0x88, u8"\u02C6"}, {0x89, u8"\u2030"}, {0x8A, u8"\u0160"},
      {0x8B, u8"\u2039"}, {0x8C, u8"\u0152"}, {0x8E, u8"\u017D"}, {0x91, u8"\u2018"}, {0x92, u8"\u2019"},
      {0x93, u8"\u201C"}, {0x94, u8"\u201D"}, {0x95, u8"\u2022"}, {0x96, u8"\u2013"}, {0x97, u8"\u2014"},
      {0x98, u8"\u02DC"}, {0x99, u8"\u2122"}, {0x9A, u8"\u0161"}, {0x9B, u8"\u203A"}, {0x9C, u8"\u0153"},
      {0x9E, u8"\u017E"}, {0x9F, u8"\u0178"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.byte));
    const std::string byte(1, static_cast<char>(c.byte));
    EXPECT_EQ(Cp1252ToUtf8(byte), Utf8(c.utf8));
    EXPECT_EQ(Utf8ToCp1252(Utf8(c.utf8)), byte);
  }
}

TEST(Cp1252, UnassignedBytesBecomeReplacementCharacter) {
  // These are exactly the five zero entries of the code page table.
  for (const unsigned char byte : {0x81, 0x8D, 0x8F, 0x90, 0x9D}) {
    SCOPED_TRACE(static_cast<int>(byte));
    EXPECT_EQ(Cp1252ToUtf8(std::string(1, static_cast<char>(byte))), Utf8(u8"\uFFFD"));
    // The C1 control of the same number has no byte in the code page.
    const char32_t c1 = byte;
    // Builds the two-byte UTF-8 form by hand: 0x81 becomes C2 81, a valid sequence whose character
    // has no byte in the code page.
    const std::string utf8{static_cast<char>(0xC0 | (c1 >> 6)), static_cast<char>(0x80 | (c1 & 0x3F))};
    EXPECT_EQ(Utf8ToCp1252(utf8), std::nullopt);
  }
}

TEST(Cp1252, EveryAssignedByteRoundTrips) {
  for (int byte = 0; byte < 256; ++byte) {
    // Skipping the five unassigned bytes leaves 251, and each must come back unchanged.
    if (byte == 0x81 || byte == 0x8D || byte == 0x8F || byte == 0x90 || byte == 0x9D) continue;
    SCOPED_TRACE(byte);
    const std::string text(1, static_cast<char>(byte));
    EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(text)), text);
  }
}

TEST(Cp1252, GermanTextBothWays) {
  // The literal below is compiled to Windows-1252 bytes.
  const std::string cp1252 = "Währung Straße Größe ÄÖÜ äöü € „x“";
  const std::string utf8 = Utf8(u8"Währung Straße Größe ÄÖÜ äöü € „x“");
  // Each of the 34 characters is one byte, which shows the literal really was compiled to
  // Windows-1252 before the conversions are compared.
  EXPECT_EQ(cp1252.size(), 34u);
  EXPECT_EQ(Cp1252ToUtf8(cp1252), utf8);
  EXPECT_EQ(Utf8ToCp1252(utf8), cp1252);
}

TEST(Cp1252, EmbeddedNulKept) {
  // The length argument keeps the NUL inside the string; it passes through both ways as an ASCII
  // byte.
  const std::string text("a\0b", 3);
  EXPECT_EQ(Cp1252ToUtf8(text), text);
  EXPECT_EQ(Utf8ToCp1252(text), text);
}

// The last three cases are valid UTF-8 but have no Windows-1252 byte. U+FFFD is refused too, so
// the replacement that Cp1252ToUtf8 writes for unassigned bytes does not convert back.
TEST(Cp1252, RefusesMalformedUtf8AndUnwritableCharacters) {
  const struct {
    const char* name;
    std::string utf8;
  } cases[] = {
      {"LoneContinuation", "\x80"},
      {"CutTwoByteSequence", "a\xC3"},
      {"CutThreeByteSequence", "\xE2\x82"},
      {"OverlongSlash", "\xC0\xAF"},
      {"OverlongThreeBytes", "\xE0\x80\xAF"},
      {"Surrogate", "\xED\xA0\x80"},
      {"BeyondUnicode", "\xF4\x90\x80\x80"},
      {"InvalidLead", "\xFF"},
      {"BadContinuation", "\xC3\x28"},
      {"Cyrillic", "\xD0\x96"},
      {"Emoji", "\xF0\x9F\x98\x80"},
      {"ReplacementCharacter", "\xEF\xBF\xBD"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Utf8ToCp1252(c.utf8), std::nullopt);
  }
}

// A lead byte of 0xC0 starts no valid sequence, and one bad byte after valid UTF-8 still decides
// Windows-1252.
TEST(Cp1252, EncodingOfAFileComesFromItsMarkOrFromValidUtf8WithHighBytes) {
  const struct {
    std::string bytes;
    TextFileEncoding expected;
  } cases[] = {
      {"\xEF\xBB\xBF" "EXTF;700", TextFileEncoding::Utf8WithBom},
      {"\xEF\xBB\xBF", TextFileEncoding::Utf8WithBom},
      {Utf8(u8"B\u00FCro M\u00FCller"), TextFileEncoding::Utf8},
      {Utf8(u8"Rechnung \u20AC"), TextFileEncoding::Utf8},
      {"B\xFCro M\xFCller", TextFileEncoding::Cp1252},  // Windows-1252 umlauts are no UTF-8
      {"Stra\xDF" "e", TextFileEncoding::Cp1252},
      {"nur ASCII", TextFileEncoding::Cp1252},
      {"", TextFileEncoding::Cp1252},
      {Utf8(u8"\u00FC") + "\xFC", TextFileEncoding::Cp1252},  // one byte that is no UTF-8 decides
      {"\xC3", TextFileEncoding::Cp1252},                      // a cut sequence
      {"\xC0\xBC", TextFileEncoding::Cp1252},                 // an overlong form
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    EXPECT_EQ(DetectTextFileEncoding(c.bytes), c.expected);
  }
  EXPECT_EQ(Utf8BomLength("\xEF\xBB\xBFx"), 3u);
  // Two of the three mark bytes are not a mark.
  EXPECT_EQ(Utf8BomLength("\xEF\xBB"), 0u);
}

}  // namespace
