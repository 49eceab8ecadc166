/*
 * Decides where the settings file lives and prepares it there. SystemSettingsFolders reads the
 * Windows folder and the roaming and local application data folders, and from these it builds the
 * virtual store path. SettingsFileLocation asks a write check (CanWriteSettingsFile by default)
 * about the Windows folder. When that check fails and application data is known, it creates a
 * folder for the application there and fills the file once from the redirected copy or from the
 * Windows folder's file. Join, IsFile and KnownFolder are the helpers all three share.
 */
#include "framework/settings_location.h"

#include <windows.h>
#include <shlobj.h>

namespace fw {
namespace {

// A backslash is added only when folder lacks one: Join("C:\W", "A.INI") gives C:\W\A.INI,
// Join("C:\", "A.INI") gives C:\A.INI, and an empty folder leaves the bare name.
std::string Join(const std::string& folder, const std::string& name) {
  if (folder.empty() || folder.back() == '\\') return folder + name;
  return folder + "\\" + name;
}

bool IsFile(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::string KnownFolder(int id) {
  char path[MAX_PATH] = "";
  if (FAILED(SHGetFolderPathA(nullptr, id, nullptr, SHGFP_TYPE_CURRENT, path))) return {};
  return path;
}

}  // namespace

SettingsFolders SystemSettingsFolders() {
  SettingsFolders folders;
  char windows[MAX_PATH] = "";
  const UINT length = GetWindowsDirectoryA(windows, MAX_PATH);
  // A length of MAX_PATH or more means the buffer was too small; windows then stays empty, and so
  // no virtual store path is built either.
  if (length > 0 && length < MAX_PATH) folders.windows = windows;
  folders.appData = KnownFolder(CSIDL_APPDATA);
  // Windows redirects a program without a manifest to %LOCALAPPDATA%\VirtualStore\ followed
  // by the folder's path without its drive.
  const std::string local = KnownFolder(CSIDL_LOCAL_APPDATA);
  // Needs the drive form such as C:\Windows: substr(2) keeps \Windows, giving
  // <local>\VirtualStore\Windows.
  if (!local.empty() && folders.windows.size() > 2 && folders.windows[1] == ':') {
    folders.virtualStore = Join(local, "VirtualStore") + folders.windows.substr(2);
  }
  return folders;
}

bool CanWriteSettingsFile(const std::string& folder, const std::string& fileName) {
  const std::string path = Join(folder, fileName);
  const DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
  // An existing file is checked by opening it for writing without truncating it; only a missing
  // file needs the probe.
  if (IsFile(path)) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, share, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    CloseHandle(file);
    return true;
  }
  // The process id gives each process its own probe name; CREATE_NEW fails rather than open an
  // existing file, and the delete-on-close flag removes the probe at CloseHandle.
  const std::string probe = path + "." + std::to_string(GetCurrentProcessId()) + ".probe";
  HANDLE file = CreateFileA(probe.c_str(), GENERIC_WRITE, share, nullptr, CREATE_NEW,
                            FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  CloseHandle(file);
  return true;
}

std::string SettingsFileLocation(const std::string& applicationName, const SettingsFolders& folders,
                                 const std::function<bool(const std::string&, const std::string&)>& canWrite) {
  const std::string fileName = applicationName + ".INI";
  // Without application data there is nowhere else to go, so the bare name is returned even when
  // the Windows folder is not writable.
  if (folders.appData.empty() || canWrite(folders.windows, fileName)) return fileName;
  const std::string folder = Join(folders.appData, applicationName);
  SHCreateDirectoryExA(nullptr, folder.c_str(), nullptr);
  const std::string path = Join(folder, fileName);
  // The file is filled only while the target is missing, so later starts keep the values written
  // there.
  if (!IsFile(path)) {
    // The redirected copy holds what an older version last wrote; the Windows folder's file
    // what it started with.
    const std::string redirected = folders.virtualStore.empty() ? "" : Join(folders.virtualStore, fileName);
    const std::string source = !redirected.empty() && IsFile(redirected) ? redirected : Join(folders.windows, fileName);
    // Copies only when a source exists; the redirected copy takes precedence over the Windows
    // folder's file.
    if (IsFile(source)) CopyFileA(source.c_str(), path.c_str(), TRUE);
  }
  return path;
}

}  // namespace fw
