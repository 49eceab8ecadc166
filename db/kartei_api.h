#pragma once
// The calling interface of the database library, shared by the library and by the program's
// run-time binding: the handle and record types, the field descriptor, the view and category
// the program relies on, and the declarations of all 84 exported functions. The library's
// definitions are compiled against these declarations, so a definition that disagrees with
// them does not compile, and the binding takes each pointer's type from them.
#include <cstddef>
#include <cstdint>

#include "db/kartei_functions.h"

typedef void* KARTEI_DB;        // an opened database
typedef int32_t KARTEI_RECORD;  // a record identifier

// Field kinds as the descriptor's `type` holds them.
enum KARTEI_FieldKind : int16_t { KARTEI_FIELD_TEXT = 0, KARTEI_FIELD_NUMBER = 1, KARTEI_FIELD_DATE = 5 };

// The record that describes one field to KARTEI_AddField. Its layout is the library's:
// packed, little-endian, 94 bytes with 4-byte pointers; 64-bit builds keep the members in the
// same order with 8-byte pointers.
#pragma pack(push, 1)
struct FieldDescriptor {
  int16_t type;               // 0: kind of the field (KARTEI_FieldKind)
  int16_t reserved2;          // 2
  int32_t reserved4;          // 4
  int32_t reserved8;          // 8: always -1
  int16_t decimals;           // 12: decimals of a number (and 2 for the other kinds)
  uint8_t reserved14[16];     // 14
  uint8_t reserved30[4];      // 30
  uint8_t reserved34[16];     // 34
  uint8_t reserved50;         // 50
  uint8_t reserved51;         // 51: always 1
  uint8_t reserved52;         // 52: always 1
  uint8_t reserved53[5];      // 53
  uint8_t reserved58[24];     // 58
  const char* name;           // 82
  const char* title;          // 86 (90 with 8-byte pointers)
  int32_t reserved90;         // 90 (98 with 8-byte pointers)
};
#pragma pack(pop)

static_assert(offsetof(FieldDescriptor, decimals) == 12);
static_assert(offsetof(FieldDescriptor, reserved50) == 50);
static_assert(offsetof(FieldDescriptor, name) == 82);
static_assert(offsetof(FieldDescriptor, title) == 82 + sizeof(void*));
static_assert(offsetof(FieldDescriptor, reserved90) == 82 + 2 * sizeof(void*));
static_assert(sizeof(FieldDescriptor) == 86 + 2 * sizeof(void*));
static_assert(sizeof(void*) != 4 || (sizeof(FieldDescriptor) == 94 && offsetof(FieldDescriptor, title) == 86));

// The view that lists records by date (KARTEI_SetListSortTopInfo, KARTEI_Sort).
inline constexpr char KARTEI_JOURNAL_VIEW[] = "BerichtJournal#1";
// The category every record belongs to (KARTEI_AddRecord, KARTEI_GetCategoryChildList).
inline constexpr int32_t KARTEI_ROOT_CATEGORY = -2;

// Asks the host for a file name on the library's behalf, in place of the library's own
// file dialogs. purpose: KARTEI_PATH_IMPORT or KARTEI_PATH_EXPORT. Writes a NUL-terminated
// name of at most size-1 bytes into buffer and returns 1, or returns 0 to cancel.
typedef int32_t (*KARTEI_PathMapper)(void* context, int32_t purpose, char* buffer, int32_t size);
enum { KARTEI_PATH_IMPORT = 0, KARTEI_PATH_EXPORT = 1 };

extern "C" {

// The functions the program calls, with their arguments in call order.
int32_t KARTEI_SetApplicationName(const char* name);
int32_t KARTEI_SetPathMapper(KARTEI_PathMapper mapper, void* context);
KARTEI_DB KARTEI_OpenDB(const char* file, const char* password, int32_t a, int32_t b, int32_t c, int32_t d,
                        int32_t e, int32_t f);
int32_t KARTEI_AddField(KARTEI_DB db, const FieldDescriptor* descriptor, int32_t index, int32_t flags);
KARTEI_RECORD KARTEI_AddRecord(KARTEI_DB db, int32_t parent, int32_t a, int32_t b, int32_t c, int32_t d, int32_t e,
                               int32_t f);
int32_t KARTEI_EmptyData(KARTEI_DB db, int32_t flags);
int32_t KARTEI_SetData(KARTEI_DB db, int32_t field, const char* text, KARTEI_RECORD record, int32_t a, int32_t b,
                       int32_t c);
// The value as text, owned by the library; null when there is none.
const char* KARTEI_GetData(KARTEI_DB db, int32_t field, KARTEI_RECORD record, int32_t mode, int32_t a);
int32_t KARTEI_Sort(KARTEI_DB db, const char* view);
KARTEI_RECORD KARTEI_Seek(KARTEI_DB db, int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f, int32_t g);
int32_t KARTEI_SetListSortTopInfo(KARTEI_DB db, const char* view, int32_t a, int32_t b, int32_t c);
int32_t KARTEI_GetCategoryChildList(KARTEI_DB db, int32_t parent, int32_t a, int32_t b, int32_t c, int32_t d,
                                    int32_t* count, KARTEI_RECORD** list, int32_t e, const char* selection,
                                    int32_t f);
int32_t KARTEI_GetCategoryDeleteChildList(KARTEI_RECORD* list);
int32_t KARTEI_Import(KARTEI_DB db, int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f, int32_t* count,
                      KARTEI_RECORD** list, int32_t fieldCount, const char* const* names, const char* const* titles,
                      int32_t g);
int32_t KARTEI_Export(KARTEI_DB db, int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f, int32_t g,
                      int32_t h, int32_t i, int32_t j, int32_t k);
// The last error of the calling thread as text (German), owned by the library; "" when none.
const char* KARTEI_GetLastErrorString(void);

// The functions the program binds but never calls: they take nothing and report failure.
#define KARTEI_DECLARE_Called(name)
#define KARTEI_DECLARE_Bound(name) int32_t KARTEI_##name(void);
#define KARTEI_DECLARE(name, use) KARTEI_DECLARE_##use(name)
KARTEI_FUNCTION_LIST(KARTEI_DECLARE)
#undef KARTEI_DECLARE
#undef KARTEI_DECLARE_Bound
#undef KARTEI_DECLARE_Called

}  // extern "C"
