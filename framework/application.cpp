#include "framework/application.h"

#include <commctrl.h>
#include <ole2.h>

#include "framework/message_box.h"
#include "framework/window.h"

namespace fw {

std::string ProfileFileNameFor(const std::string& applicationName) { return applicationName + ".INI"; }

Application::Application() : profile_(ProfileFileNameFor(ApplicationName())) {}

Application::~Application() = default;

int Application::Run(HINSTANCE instance) {
  instance_ = instance;
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
  InitCommonControlsEx(&controls);
  // Links are dragged out with OLE drag and drop, which needs OLE on this thread.
  HRESULT ole = OleInitialize(nullptr);
  int exitCode = 0;
  {
    PreTranslateScope preTranslate;
    const bool started = InitInstance();
    exitCode = ExitInstance();
    if (!started) exitCode = 1;
  }
  if (SUCCEEDED(ole)) OleUninitialize();
  return exitCode;
}

}  // namespace fw
