/*
 * Binds the database library at run time: LoadFrom opens the module, FindInOrder fills a
 * KarteiFunctions table by looking each name up in list order, and Bind stores that table and sets
 * loaded_ only when every pointer is non-null. Each wrapper tests loaded_ before calling through
 * its pointer, so a partly found table is never called into. The module handle is kept until
 * destruction, and a LoadFrom while it is set changes nothing.
 */
#include "db/database_library.h"

#include "core/platform.h"

namespace bw {

// Each list entry expands to its name with the prefix, so entry i of kKarteiFunctionNames names
// the i-th pointer of KarteiFunctions.
#define BW_KARTEI_NAME(name, use) "KARTEI_" #name,
const char* const kKarteiFunctionNames[kKarteiFunctionCount] = {KARTEI_FUNCTION_LIST(BW_KARTEI_NAME)};
#undef BW_KARTEI_NAME

// Each entry expands to "+1", so the expression sums to the list length; adding or removing an
// entry without changing kKarteiFunctionCount stops the build.
#define BW_KARTEI_COUNT(name, use) +1
static_assert(0 KARTEI_FUNCTION_LIST(BW_KARTEI_COUNT) == kKarteiFunctionCount);
#undef BW_KARTEI_COUNT
// Holds only while the struct has nothing but the pointers, with no padding or other members.
static_assert(sizeof(KarteiFunctions) == kKarteiFunctionCount * sizeof(void*));
// Handle, flag and the 84 pointers: 86 words in the 32-bit program.
static_assert(sizeof(void*) != 4 || sizeof(DatabaseLibrary) == 86 * 4);

namespace {

// Leaves pointer untouched when the name is missing, so its null default stays null.
template <typename Function>
bool Find(void* module, const char* name, Function& pointer) {
  void* address = platform::FindFunction(module, name);
  if (address == nullptr) return false;
  pointer = reinterpret_cast<Function>(address);
  return true;
}

// Looks the names up in list order and stops at the first that is missing; the pointers after
// it stay null.
void FindInOrder(void* module, KarteiFunctions& functions) {
// Each entry becomes a lookup with an early return on failure; if the third name is absent, only
// the first two pointers are set.
#define BW_KARTEI_FIND(name, use) \
  if (!Find(module, "KARTEI_" #name, functions.name)) return;
  KARTEI_FUNCTION_LIST(BW_KARTEI_FIND)
#undef BW_KARTEI_FIND
}

// Expands to "true && p0 != nullptr && p1 != nullptr ...", which is false as soon as any pointer
// is null.
bool AllPresent(const KarteiFunctions& functions) {
#define BW_KARTEI_PRESENT(name, use) &&functions.name != nullptr
  return true KARTEI_FUNCTION_LIST(BW_KARTEI_PRESENT);
#undef BW_KARTEI_PRESENT
}

}  // namespace

// Bind alone never sets module_, so a table bound by tests has nothing to close.
DatabaseLibrary::~DatabaseLibrary() {
  if (module_ != nullptr) platform::CloseSharedLibrary(module_);
}

void DatabaseLibrary::Load() { LoadFrom(platform::SharedLibraryFileName("kartei")); }

void DatabaseLibrary::LoadFrom(const std::string& fileName) {
  // A second call keeps the first module and its binding; a failed open leaves module_ null, so a
  // later call may try again.
  if (module_ != nullptr) return;
  module_ = platform::OpenSharedLibrary(fileName);
  if (module_ == nullptr) return;
  // Starts with every pointer null, so the names after the first missing one stay null and
  // AllPresent fails.
  KarteiFunctions found;
  FindInOrder(module_, found);
  Bind(found);
}

void DatabaseLibrary::Bind(const KarteiFunctions& functions) {
  functions_ = functions;
  // A table with any null pointer leaves loaded_ 0, so none of its pointers, even those found, is
  // ever called.
  loaded_ = AllPresent(functions_) ? 1 : 0;
}

// Counts entries in list order: index 2 gives the third pointer, while a negative index or one of
// 84 and above matches none and falls through to null.
const void* DatabaseLibrary::Address(int index) const {
  int position = 0;
#define BW_KARTEI_ADDRESS(name, use) \
  if (position++ == index) return reinterpret_cast<const void*>(functions_.name);
  KARTEI_FUNCTION_LIST(BW_KARTEI_ADDRESS)
#undef BW_KARTEI_ADDRESS
  return nullptr;
}

int32_t DatabaseLibrary::SetApplicationName(const char* name) const {
  return loaded_ ? functions_.SetApplicationName(name) : 0;
}

int32_t DatabaseLibrary::SetPathMapper(KARTEI_PathMapper mapper, void* context) const {
  return loaded_ ? functions_.SetPathMapper(mapper, context) : 0;
}

KARTEI_DB DatabaseLibrary::OpenDB(const char* file, const char* password, int32_t a, int32_t b, int32_t c,
                                  int32_t d, int32_t e, int32_t f) const {
  return loaded_ ? functions_.OpenDB(file, password, a, b, c, d, e, f) : nullptr;
}

int32_t DatabaseLibrary::AddField(KARTEI_DB db, const FieldDescriptor* descriptor, int32_t index,
                                  int32_t flags) const {
  return loaded_ ? functions_.AddField(db, descriptor, index, flags) : 0;
}

KARTEI_RECORD DatabaseLibrary::AddRecord(KARTEI_DB db, int32_t parent, int32_t a, int32_t b, int32_t c, int32_t d,
                                         int32_t e, int32_t f) const {
  return loaded_ ? functions_.AddRecord(db, parent, a, b, c, d, e, f) : -1;
}

int32_t DatabaseLibrary::EmptyData(KARTEI_DB db, int32_t flags) const {
  return loaded_ ? functions_.EmptyData(db, flags) : 0;
}

int32_t DatabaseLibrary::SetData(KARTEI_DB db, int32_t field, const char* text, KARTEI_RECORD record, int32_t a,
                                 int32_t b, int32_t c) const {
  return loaded_ ? functions_.SetData(db, field, text, record, a, b, c) : 0;
}

const char* DatabaseLibrary::GetData(KARTEI_DB db, int32_t field, KARTEI_RECORD record, int32_t mode,
                                     int32_t x) const {
  return loaded_ ? functions_.GetData(db, field, record, mode, x) : nullptr;
}

int32_t DatabaseLibrary::Sort(KARTEI_DB db, const char* view) const {
  return loaded_ ? functions_.Sort(db, view) : 0;
}

KARTEI_RECORD DatabaseLibrary::Seek(KARTEI_DB db, int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f,
                                    int32_t g) const {
  return loaded_ ? functions_.Seek(db, a, b, c, d, e, f, g) : -1;
}

int32_t DatabaseLibrary::SetListSortTopInfo(KARTEI_DB db, const char* view, int32_t a, int32_t b, int32_t c) const {
  return loaded_ ? functions_.SetListSortTopInfo(db, view, a, b, c) : 0;
}

int32_t DatabaseLibrary::GetCategoryChildList(KARTEI_DB db, int32_t parent, int32_t a, int32_t b, int32_t c,
                                              int32_t d, int32_t* count, KARTEI_RECORD** list, int32_t e,
                                              const char* selection, int32_t f) const {
  // Clearing the outputs when unbound lets a ChildList that received them see a null list and give
  // nothing back in its destructor.
  if (loaded_) return functions_.GetCategoryChildList(db, parent, a, b, c, d, count, list, e, selection, f);
  if (count != nullptr) *count = 0;
  if (list != nullptr) *list = nullptr;
  return 0;
}

int32_t DatabaseLibrary::GetCategoryDeleteChildList(KARTEI_RECORD* list) const {
  return loaded_ ? functions_.GetCategoryDeleteChildList(list) : 0;
}

int32_t DatabaseLibrary::Import(KARTEI_DB db, int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f,
                                int32_t* count, KARTEI_RECORD** list, int32_t fieldCount, const char* const* names,
                                const char* const* titles, int32_t g) const {
  // As in GetCategoryChildList, an unbound call leaves count 0 and list null.
  if (loaded_) return functions_.Import(db, a, b, c, d, e, f, count, list, fieldCount, names, titles, g);
  if (count != nullptr) *count = 0;
  if (list != nullptr) *list = nullptr;
  return 0;
}

int32_t DatabaseLibrary::Export(KARTEI_DB db, int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f,
                                int32_t g, int32_t h, int32_t i, int32_t j, int32_t k) const {
  return loaded_ ? functions_.Export(db, a, b, c, d, e, f, g, h, i, j, k) : 0;
}

const char* DatabaseLibrary::GetLastErrorString() const {
  const char* text = loaded_ ? functions_.GetLastErrorString() : nullptr;
  // A null from the library becomes "" as well, so the result can always be appended to a message.
  return text != nullptr ? text : "";
}

}  // namespace bw
