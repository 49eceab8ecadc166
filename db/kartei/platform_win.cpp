/*
 * Reads and writes whole files with the Win32 API, shows the common file dialogs and a warning
 * box, and reports failures as German errors with the system's text. A write goes to a temporary
 * file created in the target's own folder, which is flushed and then moved over the target, so a
 * failed write leaves the old file untouched. A cancelled dialog and a failed one get different
 * errors.
 */
#include <windows.h>
#include <commdlg.h>

#include <algorithm>

#include "db/kartei/platform.h"

namespace kartei {

namespace {

// Turns a system error code into its message, trimmed of the line break, spaces and periods that
// end it so it fits inside parentheses; with no text it falls back to Fehler and the number.
std::string SystemReason(DWORD code) {
  char text[512] = "";
  const DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
                                      text, sizeof text, nullptr);
  std::string reason(text, length);
  while (!reason.empty() && (reason.back() == '\r' || reason.back() == '\n' || reason.back() == ' ' ||
                             reason.back() == '.')) {
    reason.pop_back();
  }
  return reason.empty() ? "Fehler " + std::to_string(code) : reason;
}

// The folder for the temporary file: C:\x\a.csv gives C:\x, C:a.csv gives C:., \a.csv gives \, and
// a bare name gives the current folder.
std::string FolderOf(const std::string& path) {
  const size_t slash = path.find_last_of("\\/:");
  if (slash == std::string::npos) return ".";
  if (path[slash] == ':') return path.substr(0, slash + 1) + ".";
  return slash == 0 ? path.substr(0, 1) : path.substr(0, slash);
}

}  // namespace

bool ReadWholeFile(const std::string& path, std::string& bytes, std::string& error) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    error = "Die Datei „" + path + "“ kann nicht geöffnet werden (" + SystemReason(GetLastError()) + ").";
    return false;
  }
  std::string content;
  char buffer[65536];
  while (true) {
    DWORD got = 0;
    if (!ReadFile(file, buffer, sizeof buffer, &got, nullptr)) {
      error = "Die Datei „" + path + "“ kann nicht gelesen werden (" + SystemReason(GetLastError()) + ").";
      CloseHandle(file);
      return false;
    }
    if (got == 0) break;
    content.append(buffer, got);
  }
  CloseHandle(file);
  bytes = std::move(content);
  return true;
}

bool WriteFileReplacing(const std::string& path, const std::string& bytes, std::string& error) {
  char temporary[MAX_PATH];
  // With 0 as the unique number, GetTempFileNameA also creates the empty file, which is why the
  // open below uses TRUNCATE_EXISTING; the file lies beside the target so the move stays on one
  // volume.
  if (GetTempFileNameA(FolderOf(path).c_str(), "krt", 0, temporary) == 0) {
    error = "Die Datei „" + path + "“ kann nicht angelegt werden (" + SystemReason(GetLastError()) + ").";
    return false;
  }
  HANDLE file = CreateFileA(temporary, GENERIC_WRITE, 0, nullptr, TRUNCATE_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  bool written = file != INVALID_HANDLE_VALUE;
  size_t done = 0;
  while (written && done < bytes.size()) {
    // At most 1 MB per call, since WriteFile takes a DWORD length; a short write counts as a
    // failure.
    const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1u << 20));
    DWORD put = 0;
    written = WriteFile(file, bytes.data() + done, chunk, &put, nullptr) && put == chunk;
    done += put;
  }
  // Taken before CloseHandle, which may change the last error; if the file could not even be
  // opened, it holds the open's error.
  DWORD code = written ? 0 : GetLastError();
  if (file != INVALID_HANDLE_VALUE) {
    // Flushed before the move so the target is not replaced by data still held in caches.
    if (written && !FlushFileBuffers(file)) {
      written = false;
      code = GetLastError();
    }
    CloseHandle(file);
  }
  if (!written) {
    error = "Die Datei „" + path + "“ kann nicht geschrieben werden (" + SystemReason(code) + ").";
    DeleteFileA(temporary);
    return false;
  }
  if (!MoveFileExA(temporary, path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    error = "Die Datei „" + path + "“ kann nicht ersetzt werden (" + SystemReason(GetLastError()) + ").";
    DeleteFileA(temporary);
    return false;
  }
  return true;
}

bool AskFileName(bool forExport, std::string& path, std::string& error) {
  char name[MAX_PATH] = "";
  OPENFILENAMEA dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = GetActiveWindow();
  dialog.lpstrFilter = "CSV-Dateien (*.csv)\0*.csv\0Alle Dateien (*.*)\0*.*\0";
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = name;
  dialog.nMaxFile = sizeof name;
  dialog.lpstrDefExt = "csv";
  BOOL chosen;
  if (forExport) {
    dialog.lpstrTitle = "Datenbank exportieren";
    dialog.Flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    chosen = GetSaveFileNameA(&dialog);
  } else {
    dialog.lpstrTitle = "Datenbank importieren";
    dialog.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    chosen = GetOpenFileNameA(&dialog);
  }
  if (!chosen) {
    const DWORD code = CommDlgExtendedError();
    error = code == 0 ? (forExport ? "Der Export wurde abgebrochen." : "Der Import wurde abgebrochen.")
                      : "Der Dateidialog kann nicht angezeigt werden (Fehler " + std::to_string(code) + ").";
    return false;
  }
  path = name;
  return true;
}

void ShowError(const std::string& text, const std::string& caption) {
  MessageBoxA(GetActiveWindow(), text.c_str(), caption.c_str(), MB_OK | MB_ICONWARNING);
}

}  // namespace kartei
