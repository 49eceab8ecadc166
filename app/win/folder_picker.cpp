#include "app/win/folder_picker.h"

#include <shlobj.h>

#include <cstring>
#include <string>

#include "app/win/folder_tree_selection.h"
#include "core/paths.h"
#include "framework/modal_seam.h"

namespace {

const char kDefaultTitle[] = "Wählen Sie ein Verzeichnis aus:";

struct StartFolder {
  char path[MAX_PATH] = "";
  bool selected = false;  // the tree's selection is the start folder
};

int CALLBACK SelectStartFolder(HWND browser, UINT message, LPARAM lp, LPARAM data) {
  auto* start = reinterpret_cast<StartFolder*>(data);
  if (message == BFFM_SELCHANGED) start->selected = ItemIsFolder(reinterpret_cast<LPCITEMIDLIST>(lp), start->path);
  // An empty start path would make the browser hunt for "" in the tree: leave its default.
  if (message == BFFM_INITIALIZED && start->path[0] != '\0') {
    SendMessageA(browser, BFFM_SETSELECTIONA, TRUE, reinterpret_cast<LPARAM>(start->path));
    // Left on the desktop, OK would write there: find the folder by its names instead.
    if (!start->selected) SelectFolderByNames(browser, start->path);
  }
  return 0;
}

// The browser's item lists live on the COM task allocator; the UI thread normally has COM
// up already (the application initialises OLE), this only covers a thread that has not.
class ComScope {
public:
  ComScope() : result_(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
  ~ComScope() {
    if (SUCCEEDED(result_)) CoUninitialize();
  }
  ComScope(const ComScope&) = delete;
  ComScope& operator=(const ComScope&) = delete;

private:
  HRESULT result_;
};

}  // namespace

bool BrowseForFolder(HWND owner, char* folder, const char* title) {
  if (folder == nullptr) return false;
  StartFolder startFolder;
  std::string start(folder, strnlen(folder, MAX_PATH - 1));
  EnsureTrailingBackslash(start);
  lstrcpynA(startFolder.path, start.c_str(), MAX_PATH);
  // The tree starts at the remembered folder; relative names typed later resolve against it.
  SetCurrentDirectoryA(folder);

  ComScope com;
  BROWSEINFOA info{};
  info.hwndOwner = owner;
  info.pszDisplayName = nullptr;
  info.lpszTitle = (title != nullptr && title[0] != '\0') ? title : kDefaultTitle;
  info.ulFlags = BIF_RETURNONLYFSDIRS;
  info.lpfn = SelectStartFolder;
  info.lParam = reinterpret_cast<LPARAM>(&startFolder);

  char chosen[MAX_PATH] = "";
  fw::ModalRequest request;
  request.kind = fw::ModalKind::CommonDialog;
  request.owner = owner;
  request.caption = info.lpszTitle;
  // A script that answers in the browser's place with IDOK confirms the start folder as it is.
  const INT_PTR result = fw::RunModal(request, [&]() -> INT_PTR {
    LPITEMIDLIST item = SHBrowseForFolderA(&info);
    if (item == nullptr) return IDCANCEL;
    const bool isFolder = SHGetPathFromIDListA(item, chosen) != FALSE && chosen[0] != '\0';
    CoTaskMemFree(item);
    // A choice that has no file-system path would overwrite the remembered folder with
    // nothing; it counts as a cancel.
    return isFolder ? IDOK : IDCANCEL;
  });
  if (result != IDOK) return false;
  if (chosen[0] != '\0') lstrcpynA(folder, chosen, MAX_PATH);
  return true;
}
