#include "framework/application.h"

#include <commctrl.h>
#include <ole2.h>

#include "framework/message_box.h"
#include "framework/settings_location.h"
#include "framework/window.h"

namespace fw {

Application::Application() : profile_(SettingsFileLocation(ApplicationName(), SystemSettingsFolders())) {}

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
