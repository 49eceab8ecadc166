#include "framework/template_caption.h"

#include <windows.h>

#include <cstdint>
#include <cstring>

namespace fw {
namespace {

class WordReader {
public:
  WordReader(const void* data, std::size_t size) : data_(static_cast<const unsigned char*>(data)), size_(size) {}
  bool Skip(std::size_t bytes) {
    if (bytes > size_ - pos_) return false;
    pos_ += bytes;
    return true;
  }
  bool Word(uint16_t& value) {
    if (size_ - pos_ < 2) return false;
    std::memcpy(&value, data_ + pos_, 2);
    pos_ += 2;
    return true;
  }
  // A name or ordinal: 0 (none), 0xFFFF plus a number, or a NUL-terminated wide text.
  bool NameOrOrdinal() {
    uint16_t first = 0;
    if (!Word(first)) return false;
    if (first == 0) return true;
    if (first == 0xFFFF) return Skip(2);
    return WideText(nullptr);
  }
  bool WideText(std::wstring* text) {
    for (uint16_t c = 0;;) {
      if (!Word(c)) return false;
      if (c == 0) return true;
      if (text != nullptr) text->push_back(static_cast<wchar_t>(c));
    }
  }

private:
  const unsigned char* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
};

}  // namespace

std::string CaptionOfDialogTemplate(const void* data, std::size_t size) {
  if (data == nullptr) return {};
  WordReader reader(data, size);
  uint16_t version = 0, signature = 0;
  if (!reader.Word(version) || !reader.Word(signature)) return {};
  // Extended templates start with version 1 and the signature 0xFFFF; the rest of their fixed
  // header is 22 bytes, that of plain templates 14 more after the first four.
  if (!reader.Skip(version == 1 && signature == 0xFFFF ? 22 : 14)) return {};
  std::wstring caption;
  if (!reader.NameOrOrdinal() || !reader.NameOrOrdinal() || !reader.WideText(&caption)) return {};
  if (caption.empty()) return {};
  int length = WideCharToMultiByte(1252, 0, caption.data(), static_cast<int>(caption.size()), nullptr, 0, nullptr, nullptr);
  std::string result(length > 0 ? length : 0, '\0');
  if (length > 0)
    WideCharToMultiByte(1252, 0, caption.data(), static_cast<int>(caption.size()), result.data(), length, nullptr, nullptr);
  return result;
}

}  // namespace fw
