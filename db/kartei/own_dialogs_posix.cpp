/*
 * Has no file dialog or message box: every file choice fails with a German error asking the
 * program for a name, and errors show nowhere.
 */
#include "db/kartei/own_dialogs.h"

namespace kartei {

bool AskFileName(bool forExport, std::string&, std::string& error) {
  error = forExport ? "Der Export braucht einen Dateinamen vom Programm; einen eigenen Dateidialog gibt es hier nicht."
                    : "Der Import braucht einen Dateinamen vom Programm; einen eigenen Dateidialog gibt es hier nicht.";
  return false;
}

void ShowError(const std::string&, const std::string&) {}

}  // namespace kartei
