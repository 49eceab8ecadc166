#pragma once
// The run-time binding of the database library. The program is not linked against it: the
// library is loaded by its plain file name and its 84 functions are looked up by name.
// Every call goes through the one process-wide object and is skipped while it is not bound.
#include <cstdint>

#include "db/kartei_api.h"

namespace bw {

inline constexpr int kKarteiFunctionCount = 84;

// The exported names, in lookup and pointer order.
extern const char* const kKarteiFunctionNames[kKarteiFunctionCount];

// The file the binding loads: "kartei.dll" on Windows, "libkartei.so" beside the program elsewhere.
const char* DefaultKarteiFileName();

class DatabaseLibrary {
public:
  void* module = nullptr;  // null while the library is not loaded
  int32_t loaded = 0;      // 1 only when the library is loaded and all 84 functions were found

  // The 84 pointers in list order; the ones the program calls are typed below by index.
  union {
    void* slots[kKarteiFunctionCount];
    struct {
      KARTEI_SetApplicationName_t KARTEI_SetApplicationName;     // 1
      void* KARTEI_SetNumericTPoints;                            // 2
      KARTEI_SetPathMapper_t KARTEI_SetPathMapper;               // 3
      void* reserved4_5[2];                                      // 4-5
      KARTEI_OpenDB_t KARTEI_OpenDB;                             // 6
      void* reserved7_12[6];                                     // 7-12
      KARTEI_AddField_t KARTEI_AddField;                         // 13
      void* reserved14_16[3];                                    // 14-16
      KARTEI_AddRecord_t KARTEI_AddRecord;                       // 17
      void* reserved18_20[3];                                    // 18-20
      KARTEI_EmptyData_t KARTEI_EmptyData;                       // 21
      KARTEI_SetData_t KARTEI_SetData;                           // 22
      KARTEI_GetData_t KARTEI_GetData;                           // 23
      void* reserved24_28[5];                                    // 24-28
      KARTEI_Sort_t KARTEI_Sort;                                 // 29
      void* reserved30_31[2];                                    // 30-31
      KARTEI_Seek_t KARTEI_Seek;                                 // 32
      void* reserved33_36[4];                                    // 33-36
      KARTEI_SetListSortTopInfo_t KARTEI_SetListSortTopInfo;     // 37
      void* reserved38_42[5];                                    // 38-42
      KARTEI_GetCategoryChildList_t KARTEI_GetCategoryChildList; // 43
      KARTEI_GetCategoryDeleteChildList_t KARTEI_GetCategoryDeleteChildList; // 44
      void* reserved45;                                          // 45
      KARTEI_Import_t KARTEI_Import;                             // 46
      KARTEI_Export_t KARTEI_Export;                             // 47
      void* reserved48_53[6];                                    // 48-53
      KARTEI_GetLastErrorString_t KARTEI_GetLastErrorString;     // 54
      void* reserved55_84[30];                                   // 55-84
    } fn;
  };

  DatabaseLibrary() : slots{} {}
  ~DatabaseLibrary();  // releases the module
  DatabaseLibrary(const DatabaseLibrary&) = delete;
  DatabaseLibrary& operator=(const DatabaseLibrary&) = delete;

  // Binds the library by its default file name; does nothing while a module is set.
  void Load();
  // The same with another file (tests bind small libraries that lack a name).
  void LoadFrom(const char* fileName);

  // Forward to KARTEI_GetData / KARTEI_SetData while bound; null and 0 otherwise.
  const char* GetData(KARTEI_DB db, int32_t field, KARTEI_RECORD record, int32_t mode, int32_t x) const;
  int32_t SetData(KARTEI_DB db, int32_t field, const char* text, KARTEI_RECORD record, int32_t a,
                  int32_t b, int32_t c) const;
};

// The process-wide binding and the one working database (null until created, never closed).
extern DatabaseLibrary databaseLibrary;
extern KARTEI_DB workingDatabase;

}  // namespace bw
