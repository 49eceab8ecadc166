/*
 * Selects a folder in the shell folder browser's tree by walking down from the root item through
 * the display names of the folder's parts, rather than by item id. PartNames parses the path on
 * the desktop folder into an item id list. It then asks each part's parent folder for the part's
 * in-folder name and normal name, binding to each part in turn. SelectFolderByNames expands each
 * tree item and searches its children for a text equal to either name. ItemIsFolder compares an
 * item's file-system path with a given path, ignoring case and trailing backslashes.
 */
#include "app/win/folder_tree_selection.h"

#include <commctrl.h>
#include <shlobj.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/paths.h"

namespace {

// A name in the two forms a tree may show: within its folder, and on its own.
struct PartName {
  std::wstring inFolder;
  std::wstring normal;
};

// When the shell returns a wide string, this function frees it after copying, because the caller
// owns it. An offset result points into item's own bytes, and any other type gives an empty
// string.
std::wstring TakeText(STRRET& text, LPCITEMIDLIST item) {
  std::wstring result;
  switch (text.uType) {
    case STRRET_WSTR:
      if (text.pOleStr != nullptr) {
        result = text.pOleStr;
        CoTaskMemFree(text.pOleStr);
      }
      break;
    case STRRET_CSTR:
    case STRRET_OFFSET: {
      const char* narrow = text.uType == STRRET_CSTR ? text.cStr : reinterpret_cast<const char*>(item) + text.uOffset;
      wchar_t wide[MAX_PATH] = L"";
      // Narrow names are read as text in the ANSI code page.
      MultiByteToWideChar(CP_ACP, 0, narrow, -1, wide, MAX_PATH);
      result = wide;
      break;
    }
    default:
      break;
  }
  return result;
}

// The first id of a list as a list of its own, on the task allocator.
LPITEMIDLIST FirstId(LPCITEMIDLIST list) {
  const USHORT size = list->mkid.cb;
  // An id list ends with a zero cb field, so the single id is copied and then followed by two zero
  // bytes: for an id whose cb is 20, this allocates 22 bytes.
  auto* copy = static_cast<BYTE*>(CoTaskMemAlloc(size + sizeof(USHORT)));
  if (copy == nullptr) return nullptr;
  std::memcpy(copy, list, size);
  std::memset(copy + size, 0, sizeof(USHORT));
  return reinterpret_cast<LPITEMIDLIST>(copy);
}

LPCITEMIDLIST NextId(LPCITEMIDLIST list) {
  // cb counts the whole id, including its own two bytes, so adding it steps to the start of the
  // next id.
  return reinterpret_cast<LPCITEMIDLIST>(reinterpret_cast<const BYTE*>(list) + list->mkid.cb);
}

// The names of the folder's parts from the desktop down; empty when the shell does not know it.
std::vector<PartName> PartNames(const char* folder) {
  std::vector<PartName> names;
  wchar_t wide[MAX_PATH] = L"";
  if (MultiByteToWideChar(CP_ACP, 0, folder, -1, wide, MAX_PATH) == 0) return names;
  IShellFolder* parent = nullptr;
  if (FAILED(SHGetDesktopFolder(&parent))) return names;
  LPITEMIDLIST list = nullptr;
  if (FAILED(parent->ParseDisplayName(nullptr, nullptr, wide, nullptr, &list, nullptr)) || list == nullptr) {
    parent->Release();
    return names;
  }
  // Each part is named by the folder that contains it, starting with the desktop; after naming a
  // part, the loop binds to it to get the folder for the next part.
  for (LPCITEMIDLIST part = list; part->mkid.cb != 0 && parent != nullptr; part = NextId(part)) {
    LPITEMIDLIST single = FirstId(part);
    if (single == nullptr) break;
    PartName name;
    STRRET text{};
    if (SUCCEEDED(parent->GetDisplayNameOf(single, SHGDN_INFOLDER, &text))) name.inFolder = TakeText(text, single);
    if (SUCCEEDED(parent->GetDisplayNameOf(single, SHGDN_NORMAL, &text))) name.normal = TakeText(text, single);
    names.push_back(name);
    IShellFolder* child = nullptr;
    // The last part is never bound, so a final item that cannot be browsed still gets its names; a
    // failed bind on an earlier part empties the list, so the result is never a partial path.
    if (NextId(part)->mkid.cb != 0 && FAILED(parent->BindToObject(single, nullptr, IID_IShellFolder,
                                                                   reinterpret_cast<void**>(&child)))) {
      child = nullptr;
      names.clear();
    }
    CoTaskMemFree(single);
    // The parent is released in every round; after the last part, parent is null, so the release
    // after the loop only matters when the loop breaks early.
    parent->Release();
    parent = child;
  }
  if (parent != nullptr) parent->Release();
  CoTaskMemFree(list);
  return names;
}

std::wstring ItemText(HWND tree, HTREEITEM item) {
  wchar_t text[MAX_PATH] = L"";
  TVITEMW query{};
  query.mask = TVIF_TEXT;
  query.hItem = item;
  query.pszText = text;
  query.cchTextMax = MAX_PATH;
  SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&query));
  return text;
}

HTREEITEM Next(HWND tree, HTREEITEM item, UINT relation) {
  return reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, relation, reinterpret_cast<LPARAM>(item)));
}

}  // namespace

bool SelectFolderByNames(HWND browser, const char* folder) {
  HWND tree = FindWindowExA(browser, nullptr, WC_TREEVIEWA, nullptr);
  // The tree is the first tree-view child of the browser window.
  if (tree == nullptr || folder == nullptr || folder[0] == '\0') return false;
  const std::vector<PartName> names = PartNames(folder);
  HTREEITEM item = Next(tree, nullptr, TVGN_ROOT);
  if (names.empty() || item == nullptr) return false;
  for (const PartName& name : names) {
    // Expanding first makes the item's children exist in the tree so that they can be searched.
    SendMessageW(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(item));
    HTREEITEM child = Next(tree, item, TVGN_CHILD);
    for (; child != nullptr; child = Next(tree, child, TVGN_NEXT)) {
      const std::wstring shown = ItemText(tree, child);
      if (shown == name.inFolder || shown == name.normal) break;
    }
    if (child == nullptr) return false;
    item = child;
  }
  SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item));
  SendMessageW(tree, TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(item));
  // True only when the tree's caret item really is the one found, so a selection the tree refused
  // reports false.
  return Next(tree, nullptr, TVGN_CARET) == item;
}

bool ItemIsFolder(LPCITEMIDLIST item, const char* path) {
  char itemPath[MAX_PATH] = "";
  if (item == nullptr || path == nullptr || !SHGetPathFromIDListA(item, itemPath)) return false;
  std::string a(itemPath), b(path);
  EnsureTrailingBackslash(a);
  EnsureTrailingBackslash(b);
  return lstrcmpiA(a.c_str(), b.c_str()) == 0;
}
