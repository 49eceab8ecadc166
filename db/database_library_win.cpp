#include <windows.h>

#include "db/database_library.h"

namespace bw {

const char* DefaultKarteiFileName() { return "kartei.dll"; }

// The plain file name lets the system search the program's folder first.
void* OpenKarteiModule(const char* fileName) {
  return reinterpret_cast<void*>(LoadLibraryA(fileName));
}

void* FindKarteiFunction(void* module, const char* name) {
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(module), name));
}

void CloseKarteiModule(void* module) { FreeLibrary(static_cast<HMODULE>(module)); }

}  // namespace bw
