#pragma once
// The run-time binding of the database library. The program is not linked against it: the
// library is loaded by its plain file name and its 84 functions are looked up by name. The
// table of pointers is private; every function the program calls has one member here that
// tests whether the binding is complete and otherwise gives the neutral result, so no caller
// can forget the test.
#include <cstdint>
#include <string>

#include "db/kartei_api.h"

namespace bw {

inline constexpr int kKarteiFunctionCount = 84;

// The exported names, in lookup and pointer order.
extern const char* const kKarteiFunctionNames[kKarteiFunctionCount];

// One pointer per exported function, in list order, each of its declared type.
struct KarteiFunctions {
#define BW_KARTEI_POINTER(name, use) decltype(&KARTEI_##name) name = nullptr;
  KARTEI_FUNCTION_LIST(BW_KARTEI_POINTER)
#undef BW_KARTEI_POINTER
};

class DatabaseLibrary {
public:
  DatabaseLibrary() = default;
  ~DatabaseLibrary();  // releases the module
  DatabaseLibrary(const DatabaseLibrary&) = delete;
  DatabaseLibrary& operator=(const DatabaseLibrary&) = delete;

  // The library's module handle; null while the library is not loaded.
  void* module() const { return module_; }
  // 1 only when the library is loaded and all 84 functions were found, else 0.
  int32_t loaded() const { return loaded_; }

  // Binds the library by its default file name ("kartei.dll"; "libkartei.so" beside the
  // program elsewhere). A call while a module is set does nothing.
  void Load();
  // The same with another file (tests bind small libraries that lack a name).
  void LoadFrom(const std::string& fileName);
  // Takes functions that are in the process already (tests stand in for the library with
  // their own); loaded follows the same all-present rule. The module stays as it is.
  void Bind(const KarteiFunctions& functions);

  // The address bound for the function at list position index (0 to 83); null when none.
  // For looking at the binding; calls go through the members below.
  const void* Address(int index) const;

  // The functions the program calls. While loaded is 0 none is called: OpenDB gives null,
  // AddRecord and Seek -1, GetData null, GetLastErrorString "", the others 0, and
  // GetCategoryChildList and Import hand out no list (count 0, list null).
  int32_t SetApplicationName(const char* name) const;
  int32_t SetPathMapper(KARTEI_PathMapper mapper, void* context) const;
  KARTEI_DB OpenDB(const char* file, const char* password, int32_t a, int32_t b, int32_t c, int32_t d, int32_t e,
                   int32_t f) const;
  int32_t AddField(KARTEI_DB db, const FieldDescriptor* descriptor, int32_t index, int32_t flags) const;
  KARTEI_RECORD AddRecord(KARTEI_DB db, int32_t parent, int32_t a, int32_t b, int32_t c, int32_t d, int32_t e,
                          int32_t f) const;
  int32_t EmptyData(KARTEI_DB db, int32_t flags) const;
  int32_t SetData(KARTEI_DB db, int32_t field, const char* text, KARTEI_RECORD record, int32_t a, int32_t b,
                  int32_t c) const;
  const char* GetData(KARTEI_DB db, int32_t field, KARTEI_RECORD record, int32_t mode, int32_t x) const;
  int32_t Sort(KARTEI_DB db, const char* view) const;
  KARTEI_RECORD Seek(KARTEI_DB db, int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f,
                     int32_t g) const;
  int32_t SetListSortTopInfo(KARTEI_DB db, const char* view, int32_t a, int32_t b, int32_t c) const;
  int32_t GetCategoryChildList(KARTEI_DB db, int32_t parent, int32_t a, int32_t b, int32_t c, int32_t d,
                               int32_t* count, KARTEI_RECORD** list, int32_t e, const char* selection,
                               int32_t f) const;
  int32_t GetCategoryDeleteChildList(KARTEI_RECORD* list) const;
  int32_t Import(KARTEI_DB db, int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f, int32_t* count,
                 KARTEI_RECORD** list, int32_t fieldCount, const char* const* names, const char* const* titles,
                 int32_t g) const;
  int32_t Export(KARTEI_DB db, int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f, int32_t g,
                 int32_t h, int32_t i, int32_t j, int32_t k) const;
  const char* GetLastErrorString() const;

private:
  void* module_ = nullptr;
  int32_t loaded_ = 0;
  KarteiFunctions functions_;
};

// A record list handed out by the library, given back to it when the owner goes. It cannot
// be copied: two owners would give one list back twice.
class ChildList {
public:
  explicit ChildList(const DatabaseLibrary& library) : library_(library) {}
  ~ChildList() {
    if (list != nullptr) library_.GetCategoryDeleteChildList(list);
  }
  ChildList(const ChildList&) = delete;
  ChildList& operator=(const ChildList&) = delete;

  int32_t count = 0;
  KARTEI_RECORD* list = nullptr;

private:
  const DatabaseLibrary& library_;
};

}  // namespace bw
