#pragma once
// Conversion between the program's Windows-1252 texts and UTF-8 (terminal, files).
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Every byte of text becomes its UTF-8 form; the five unassigned bytes map to U+FFFD.
std::string Cp1252ToUtf8(const std::string& text);
// The Windows-1252 form of a UTF-8 text; nullopt when it is not valid UTF-8 or holds a
// character that Windows-1252 cannot write.
std::optional<std::string> Utf8ToCp1252(const std::string& text);

// How the bytes of a text file that another program wrote are to be read: UTF-8 when they begin
// with a byte-order mark, or when they are valid UTF-8 and hold at least one byte above 127 (as
// spreadsheet programs guess); Windows-1252 otherwise. Pure ASCII reads the same either way.
enum class TextFileEncoding { Cp1252, Utf8, Utf8WithBom };
TextFileEncoding DetectTextFileEncoding(std::string_view bytes);
// The length of the byte-order mark that opens bytes: 3 for UTF-8's, else 0.
std::size_t Utf8BomLength(std::string_view bytes);
