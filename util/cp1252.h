#pragma once
// Conversion between the program's Windows-1252 texts and UTF-8 (terminal, files).
#include <optional>
#include <string>
#include <string_view>

// Every byte of text becomes its UTF-8 form; the five unassigned bytes map to U+FFFD.
std::string Cp1252ToUtf8(const std::string& text);
// Whether text is well-formed UTF-8 (plain ASCII included).
bool IsUtf8(std::string_view text);
// The Windows-1252 form of a UTF-8 text; nullopt when it is not valid UTF-8 or holds a
// character that Windows-1252 cannot write.
std::optional<std::string> Utf8ToCp1252(const std::string& text);
