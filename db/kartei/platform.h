#pragma once
// What the library needs from the system: files, its own file dialogs and message box.
#include <string>

namespace kartei {

// Reads the whole file; false with a German error.
bool ReadWholeFile(const std::string& path, std::string& bytes, std::string& error);

// Writes the file through a temporary file beside it that then replaces it, so a failed
// write leaves an older file as it was. False with a German error.
bool WriteFileReplacing(const std::string& path, const std::string& bytes, std::string& error);

// The library's own open (forExport false) or save dialog for a CSV file. False when the user
// cancels or there is no dialog; error then says which.
bool AskFileName(bool forExport, std::string& path, std::string& error);

// Shows an error of the library's own dialogs to the user; nothing where there is no screen.
void ShowError(const std::string& text, const std::string& caption);

}  // namespace kartei
