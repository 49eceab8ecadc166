#include "app/win/open_file_dialog.h"

#include <commdlg.h>

#include "framework/modal_seam.h"

namespace {

// One entry: its description, then the pattern; the list ends with an empty pair.
const char kFilter[] = "DATEV-KNE (EV01)\0EV01\0";

}  // namespace

bool ChooseControlFileDialog(HWND owner, std::string& path) {
  char fileName[MAX_PATH] = "";
  lstrcpynA(fileName, path.c_str(), MAX_PATH);

  OPENFILENAMEA dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = owner;
  dialog.lpstrFilter = kFilter;
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = fileName;
  dialog.nMaxFile = MAX_PATH;
  dialog.lpstrDefExt = "EV01";
  dialog.Flags = 0;  // the file need not exist; the read-only box stays visible
  fw::ModalRequest request;
  request.kind = fw::ModalKind::CommonDialog;
  request.owner = owner;
  // The dialog carries the system's own title; the request names it by its one filter.
  request.caption = "DATEV-KNE (EV01)";
  // A script that answers in the dialog's place with IDOK confirms the offered name.
  bool confirmed = false;
  const INT_PTR result = fw::RunModal(request, [&]() -> INT_PTR {
    confirmed = GetOpenFileNameA(&dialog) != FALSE;
    return confirmed ? IDOK : IDCANCEL;
  });
  if (result != IDOK) return false;
  path = fileName;
  return true;
}
