#include "framework/application.h"

#include <commctrl.h>
#include <ole2.h>

#include "framework/message_box.h"
#include "framework/window.h"

namespace fw {

std::string ProfileFileNameFor(const std::string& applicationName) { return applicationName + ".INI"; }

Application::Application() : profile_(ProfileFileNameFor(ApplicationName())) {}

Application::~Application() = default;

int Application::Run() {
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
  InitCommonControlsEx(&controls);
  // Links are dragged out with OLE drag and drop, which needs OLE on this thread.
  HRESULT ole = OleInitialize(nullptr);
  bool started = false;
  {
    PreTranslateScope preTranslate;
    started = InitInstance();
  }
  if (SUCCEEDED(ole)) OleUninitialize();
  return started ? 0 : 1;
}

}  // namespace fw
