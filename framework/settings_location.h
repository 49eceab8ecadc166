#pragma once
// Where the application keeps its settings file NAME.INI. The Windows folder, where the
// profile functions put a bare file name, is the place as long as the program may write
// there (older Windows, Wine). A standard user on today's Windows may not: then the file lives
// in the user's application data, %APPDATA%\NAME\NAME.INI, which starts as a copy of the one
// left in the Windows folder (or of the copy Windows redirected an older 32-bit version's
// writes to), so that the settings carry over once.
#include <functional>
#include <string>

namespace fw {

struct SettingsFolders {
  std::string windows;       // the Windows folder
  std::string appData;       // the user's roaming application data; empty when unknown
  std::string virtualStore;  // where Windows redirected the Windows folder's writes; may be empty
};

// The folders of this system and user.
SettingsFolders SystemSettingsFolders();

// True when a program may write the file name in folder: change it where it exists, else
// create it (tried with a probe file that is removed again).
bool CanWriteSettingsFile(const std::string& folder, const std::string& fileName);

// The file name to hand to the profile functions for the application name: the bare
// "NAME.INI" (the Windows folder) when canWrite allows it there, otherwise the full path in
// the application data folder, which is created and filled as described above.
std::string SettingsFileLocation(const std::string& applicationName, const SettingsFolders& folders,
                                 const std::function<bool(const std::string& folder, const std::string& fileName)>&
                                     canWrite = CanWriteSettingsFile);

}  // namespace fw
