#pragma once
// The items of a dialog's drop-down lists travel with its template, as a resource of type
// "COMBOITEMS" with the template's id: per item a 16-bit control id and the NUL-terminated
// Windows-1252 text; a 0 id ends the list. Dialogs add them before their own initialisation.
#include <windows.h>

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace fw {

// The (control id, text) pairs of such a resource; stops at the end mark or at malformed data.
std::vector<std::pair<int, std::string>> ParseComboItems(const void* data, std::size_t size);

// Adds the items stored for templateId to the lists of dialog; nothing when there are none.
void AddTemplateComboItems(HWND dialog, int templateId);

}  // namespace fw
