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
  // that name with the extension ".INI", in the Windows directory where the program may
  // write there (framework/settings_location.h).
  Application();
  virtual ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // Runs InitInstance; the program's exit code: 0, or 1 when the application could not be
  // started.
  int Run();
  WinProfile& Profile() { return profile_; }

protected:
  // Runs the application, normally its main dialog; false when it could not be started (its
  // window could not be created).
  virtual bool InitInstance() = 0;

private:
  WinProfile profile_;
};

}  // namespace fw
