#include "app/win/open_file_dialog.h"

#include <commdlg.h>

#include "framework/modal_seam.h"

namespace {

// Per entry its description, then the pattern; the list ends with an empty pair.
const char kControlFileFilter[] = "DATEV-KNE (EV01)\0EV01\0";
const char kBatchFilter[] = "DATEV-Format (EXTF_*.csv)\0EXTF_*.csv\0CSV-Dateien (*.csv)\0*.csv\0";

// caption names the dialog to the modal seam: it carries the system's own title, so the
// request names it by its first filter.
bool ChooseFile(HWND owner, std::string& path, const char* filter, const char* defaultExtension, DWORD flags,
                const char* caption) {
  char fileName[MAX_PATH] = "";
  lstrcpynA(fileName, path.c_str(), MAX_PATH);

  OPENFILENAMEA dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = owner;
  dialog.lpstrFilter = filter;
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = fileName;
  dialog.nMaxFile = MAX_PATH;
  dialog.lpstrDefExt = defaultExtension;
  dialog.Flags = flags;
  fw::ModalRequest request;
  request.kind = fw::ModalKind::CommonDialog;
  request.owner = owner;
  request.caption = caption;
  // A script that answers in the dialog's place with IDOK confirms the offered name.
  const INT_PTR result = fw::RunModal(request, [&]() -> INT_PTR {
    return GetOpenFileNameA(&dialog) != FALSE ? IDOK : IDCANCEL;
  });
  if (result != IDOK) return false;
  path = fileName;
  return true;
}

}  // namespace

bool ChooseControlFileDialog(HWND owner, std::string& path) {
  // The file need not exist; the read-only box stays visible.
  return ChooseFile(owner, path, kControlFileFilter, "EV01", 0, "DATEV-KNE (EV01)");
}

bool ChooseBatchFileDialog(HWND owner, std::string& path) {
  // A batch is read, never written: it must exist, and a read-only box would offer nothing.
  return ChooseFile(owner, path, kBatchFilter, "csv", OFN_FILEMUSTEXIST | OFN_HIDEREADONLY,
                    "DATEV-Format (EXTF_*.csv)");
}
