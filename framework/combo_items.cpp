/*
 * Reads the drop-down items stored with a dialog template and puts each into its combo box.
 * AddTemplateComboItems finds and locks the resource, ParseComboItems splits its bytes into
 * (control id, text) pairs, and each pair becomes one CB_ADDSTRING to the control with that id.
 */
#include "framework/combo_items.h"

#include <cstdint>
#include <cstring>

namespace fw {

std::vector<std::pair<int, std::string>> ParseComboItems(const void* data, std::size_t size) {
  std::vector<std::pair<int, std::string>> items;
  const auto* bytes = static_cast<const char*>(data);
  std::size_t pos = 0;
  // pos never passes size, so size - pos cannot wrap, and fewer than two bytes left ends the list.
  // Example: 7 bytes holding id 5, "ab", NUL and then id 0 give one item, (5, "ab").
  while (bytes != nullptr && size - pos >= 2) {
    uint16_t id = 0;
    // memcpy reads the id because text lengths vary, so an id can sit at an odd offset.
    std::memcpy(&id, bytes + pos, 2);
    pos += 2;
    if (id == 0) break;
    const void* end = std::memchr(bytes + pos, '\0', size - pos);
    // Text without a terminating NUL is dropped, together with everything after it.
    if (end == nullptr) break;
    std::size_t length = static_cast<const char*>(end) - (bytes + pos);
    items.emplace_back(id, std::string(bytes + pos, length));
    pos += length + 1;
  }
  return items;
}

void AddTemplateComboItems(HWND dialog, int templateId) {
  HMODULE module = GetModuleHandleA(nullptr);
  HRSRC resource = FindResourceA(module, MAKEINTRESOURCEA(templateId), "COMBOITEMS");
  if (resource == nullptr) return;
  HGLOBAL loaded = LoadResource(module, resource);
  const void* data = loaded != nullptr ? LockResource(loaded) : nullptr;
  if (data == nullptr) return;
  for (const auto& [id, text] : ParseComboItems(data, SizeofResource(module, resource)))
    SendDlgItemMessageA(dialog, id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

}  // namespace fw
