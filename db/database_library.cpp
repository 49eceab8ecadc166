#include "db/database_library.h"

#include <cstddef>

#include "db/kartei_functions.h"

namespace bw {

#define BW_KARTEI_NAME(name, use) "KARTEI_" #name,
const char* const kKarteiFunctionNames[kKarteiFunctionCount] = {KARTEI_FUNCTION_LIST(BW_KARTEI_NAME)};
#undef BW_KARTEI_NAME

#define BW_KARTEI_COUNT(name, use) +1
static_assert(0 KARTEI_FUNCTION_LIST(BW_KARTEI_COUNT) == kKarteiFunctionCount);
#undef BW_KARTEI_COUNT

// The pointers lie behind the handle and the flag in list order, one word each, so the typed
// members and the slots are the same storage.
static_assert(sizeof(DatabaseLibrary::fn) == sizeof(DatabaseLibrary::slots));
static_assert(offsetof(DatabaseLibrary, module) == 0);
static_assert(offsetof(DatabaseLibrary, loaded) == sizeof(void*));
static_assert(offsetof(DatabaseLibrary, slots) == 2 * sizeof(void*));
#define BW_SLOT_OF(member, number) \
  static_assert(offsetof(DatabaseLibrary, fn.member) == offsetof(DatabaseLibrary, slots) + ((number) - 1) * sizeof(void*))
BW_SLOT_OF(KARTEI_SetApplicationName, 1);
BW_SLOT_OF(KARTEI_SetNumericTPoints, 2);
BW_SLOT_OF(KARTEI_SetPathMapper, 3);
BW_SLOT_OF(KARTEI_OpenDB, 6);
BW_SLOT_OF(KARTEI_AddField, 13);
BW_SLOT_OF(KARTEI_AddRecord, 17);
BW_SLOT_OF(KARTEI_EmptyData, 21);
BW_SLOT_OF(KARTEI_SetData, 22);
BW_SLOT_OF(KARTEI_GetData, 23);
BW_SLOT_OF(KARTEI_Sort, 29);
BW_SLOT_OF(KARTEI_Seek, 32);
BW_SLOT_OF(KARTEI_SetListSortTopInfo, 37);
BW_SLOT_OF(KARTEI_GetCategoryChildList, 43);
BW_SLOT_OF(KARTEI_GetCategoryDeleteChildList, 44);
BW_SLOT_OF(KARTEI_Import, 46);
BW_SLOT_OF(KARTEI_Export, 47);
BW_SLOT_OF(KARTEI_GetLastErrorString, 54);
BW_SLOT_OF(reserved55_84, 55);
#undef BW_SLOT_OF
#if defined(__i386__) || defined(_M_IX86)
static_assert(sizeof(DatabaseLibrary) == 86 * 4);
#endif

// Platform part (database_library_win.cpp / _posix.cpp).
void* OpenKarteiModule(const char* fileName);
void* FindKarteiFunction(void* module, const char* name);
void CloseKarteiModule(void* module);

DatabaseLibrary databaseLibrary;
KARTEI_DB workingDatabase = nullptr;

DatabaseLibrary::~DatabaseLibrary() {
  if (module != nullptr) CloseKarteiModule(module);
}

void DatabaseLibrary::Load() { LoadFrom(DefaultKarteiFileName()); }

void DatabaseLibrary::LoadFrom(const char* fileName) {
  if (module != nullptr) return;
  module = OpenKarteiModule(fileName);
  if (module == nullptr) return;
  int found = 0;
  while (found < kKarteiFunctionCount) {
    void* address = FindKarteiFunction(module, kKarteiFunctionNames[found]);
    if (address == nullptr) break;
    slots[found++] = address;
  }
  loaded = found == kKarteiFunctionCount ? 1 : 0;
}

const char* DatabaseLibrary::GetData(KARTEI_DB db, int32_t field, KARTEI_RECORD record, int32_t mode,
                                     int32_t x) const {
  if (!loaded) return nullptr;
  return fn.KARTEI_GetData(db, field, record, mode, x);
}

int32_t DatabaseLibrary::SetData(KARTEI_DB db, int32_t field, const char* text, KARTEI_RECORD record,
                                 int32_t a, int32_t b, int32_t c) const {
  if (!loaded) return 0;
  return fn.KARTEI_SetData(db, field, text, record, a, b, c);
}

}  // namespace bw
