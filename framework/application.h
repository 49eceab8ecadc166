#pragma once
// The application object: one static instance per program. Run prepares the user-interface
// thread (common controls, OLE for drag and drop, pre-translation of queued messages), then
// hands over to InitInstance, which normally runs the main dialog.
#include <windows.h>

#include <string>

#include "framework/win_profile.h"

namespace fw {

class Application {
public:
  // Without a name the application is named after the program file; its settings file is
  // that name with the extension ".INI" in the Windows directory.
  Application();
  virtual ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  static Application* Current();

  int Run(HINSTANCE instance);
  HINSTANCE Instance() const { return instance_; }
  WinProfile& Profile() { return profile_; }
  HWND MainWindow() const { return mainWindow_; }
  void SetMainWindow(HWND hwnd) { mainWindow_ = hwnd; }

protected:
  // False ends the program at once with exit code 0 (after ExitInstance).
  virtual bool InitInstance() = 0;
  virtual int ExitInstance() { return 0; }

private:
  HINSTANCE instance_ = nullptr;
  HWND mainWindow_ = nullptr;
  WinProfile profile_;
};

// "NAME.INI" for the program file ...\NAME.EXE.
std::string ProfileFileNameFor(const std::string& applicationName);

}  // namespace fw
