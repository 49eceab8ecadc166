#pragma once
// Message boxes of the program. All of them pass the modal seam (modal_seam.h), so tests can
// answer them.
#include <windows.h>

#include <string>

namespace fw {

// The name the program goes by: the program file's base name unless set otherwise.
const std::string& ApplicationName();
void SetApplicationName(const std::string& name);

// MessageBoxA through the seam; returns the button pressed (IDOK, ...).
int ShowMessageBox(HWND owner, const std::string& text, const std::string& caption, UINT type);

// The standard box: the application's name as caption, owned by the thread's active window.
// Without a type: OK button and warning icon.
int StandardMessageBox(const std::string& text, UINT type = MB_OK | MB_ICONWARNING);

}  // namespace fw
