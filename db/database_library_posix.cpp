#include <dlfcn.h>
#include <unistd.h>

#include <string>

#include "db/database_library.h"

namespace bw {

const char* DefaultKarteiFileName() { return "libkartei.so"; }

namespace {

// The folder of the running program with a trailing slash; empty when it cannot be read.
std::string ProgramFolder() {
  std::string path(4096, '\0');
  const ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
  if (length <= 0 || static_cast<size_t>(length) >= path.size()) return {};
  path.resize(static_cast<size_t>(length));
  return path.substr(0, path.rfind('/') + 1);
}

}  // namespace

// A plain file name is looked for beside the program, as Windows looks in the program's
// folder first; a name with a folder is taken as it is.
void* OpenKarteiModule(const char* fileName) {
  std::string path = fileName;
  if (path.find('/') == std::string::npos) {
    const std::string folder = ProgramFolder();
    if (folder.empty()) return nullptr;
    path = folder + path;
  }
  return dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
}

void* FindKarteiFunction(void* module, const char* name) { return dlsym(module, name); }

void CloseKarteiModule(void* module) { dlclose(module); }

}  // namespace bw
