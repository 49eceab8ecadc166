#pragma once
// The calling interface of the database library: the handle and record types and the
// signatures of the functions the program calls. Shared by the library itself and by
// the program's run-time binding, so both sides agree by construction.
#include <cstdint>

extern "C" {

typedef void* KARTEI_DB;          // an opened database
typedef int32_t KARTEI_RECORD;    // a record identifier

struct FieldDescriptor;           // booking_schema.h

// Asks the host for a file name on the library's behalf, in place of the library's own
// file dialogs. purpose: KARTEI_PATH_IMPORT or KARTEI_PATH_EXPORT. Writes a NUL-terminated
// name of at most size-1 bytes into buffer and returns 1, or returns 0 to cancel.
typedef int32_t (*KARTEI_PathMapper)(void* context, int32_t purpose, char* buffer, int32_t size);
enum { KARTEI_PATH_IMPORT = 0, KARTEI_PATH_EXPORT = 1 };

typedef int32_t (*KARTEI_SetApplicationName_t)(const char* name);
typedef int32_t (*KARTEI_SetPathMapper_t)(KARTEI_PathMapper mapper, void* context);
typedef KARTEI_DB (*KARTEI_OpenDB_t)(const char* file, const char* password, int32_t a, int32_t b,
                                     int32_t c, int32_t d, int32_t e, int32_t f);
typedef int32_t (*KARTEI_AddField_t)(KARTEI_DB db, const FieldDescriptor* descriptor, int32_t index,
                                     int32_t flags);
typedef int32_t (*KARTEI_EmptyData_t)(KARTEI_DB db, int32_t flags);
typedef KARTEI_RECORD (*KARTEI_AddRecord_t)(KARTEI_DB db, int32_t parent, int32_t a, int32_t b,
                                            int32_t c, int32_t d, int32_t e, int32_t f);
typedef int32_t (*KARTEI_SetData_t)(KARTEI_DB db, int32_t field, const char* text, KARTEI_RECORD record,
                                    int32_t a, int32_t b, int32_t c);
typedef const char* (*KARTEI_GetData_t)(KARTEI_DB db, int32_t field, KARTEI_RECORD record, int32_t mode,
                                        int32_t a);
typedef KARTEI_RECORD (*KARTEI_Seek_t)(KARTEI_DB db, int32_t a, int32_t b, int32_t c, int32_t d,
                                       int32_t e, int32_t f, int32_t g);
typedef int32_t (*KARTEI_SetListSortTopInfo_t)(KARTEI_DB db, const char* view, int32_t a, int32_t b,
                                               int32_t c);
typedef int32_t (*KARTEI_Sort_t)(KARTEI_DB db, const char* view);
typedef int32_t (*KARTEI_GetCategoryChildList_t)(KARTEI_DB db, int32_t parent, int32_t a, int32_t b,
                                                 int32_t c, int32_t d, int32_t* count,
                                                 KARTEI_RECORD** list, int32_t e,
                                                 const char* selection, int32_t f);
typedef int32_t (*KARTEI_GetCategoryDeleteChildList_t)(KARTEI_RECORD* list);
typedef int32_t (*KARTEI_Import_t)(KARTEI_DB db, int32_t a, int32_t b, int32_t c, int32_t d, int32_t e,
                                   int32_t f, int32_t* count, KARTEI_RECORD** list, int32_t fieldCount,
                                   const char* const* names, const char* const* titles, int32_t g);
typedef int32_t (*KARTEI_Export_t)(KARTEI_DB db, int32_t a, int32_t b, int32_t c, int32_t d,
                                   int32_t e, int32_t f, int32_t g, int32_t h, int32_t i, int32_t j,
                                   int32_t k);
// The last error of the calling thread as text (German), owned by the library; "" when none.
typedef const char* (*KARTEI_GetLastErrorString_t)(void);
}
