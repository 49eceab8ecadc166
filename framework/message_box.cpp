/*
 * Derives the application name from the program file and sends every message box through the modal
 * seam. The name lives in a function-local static, computed on first use and replaceable through
 * SetApplicationName. StandardMessageBox uses that name as its caption and the active window as
 * its owner.
 */
#include "framework/message_box.h"

#include "framework/modal_seam.h"

namespace fw {
namespace {

std::string ModuleBaseName() {
  char path[MAX_PATH] = {};
  DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
  // A length of MAX_PATH signals truncation, and a failed call returns 0; both give an empty name.
  std::string name(path, length < MAX_PATH ? length : 0);
  // Example: C:\Tools\Prog.exe is cut to Prog.exe, and the dot cut then leaves Prog.
  std::string::size_type slash = name.find_last_of("\\/:");
  if (slash != std::string::npos) name.erase(0, slash + 1);
  std::string::size_type dot = name.rfind('.');
  if (dot != std::string::npos) name.erase(dot);
  return name;
}

std::string& NameSlot() {
  // Because the name is function-local, it is ready even for a static object that asks for it
  // during its own construction, such as the application.
  static std::string name = ModuleBaseName();
  return name;
}

}  // namespace

const std::string& ApplicationName() { return NameSlot(); }

void SetApplicationName(const std::string& name) { NameSlot() = name; }

int ShowMessageBox(HWND owner, const std::string& text, const std::string& caption, UINT type) {
  ModalRequest request;
  request.kind = ModalKind::MessageBox;
  request.owner = owner;
  request.caption = caption;
  request.text = text;
  request.style = type;
  return static_cast<int>(
      RunModal(request, [&] { return static_cast<INT_PTR>(MessageBoxA(owner, text.c_str(), caption.c_str(), type)); }));
}

int StandardMessageBox(const std::string& text, UINT type) {
  // GetActiveWindow may return null, which leaves the box without an owner.
  return ShowMessageBox(GetActiveWindow(), text, ApplicationName(), type);
}

}  // namespace fw
