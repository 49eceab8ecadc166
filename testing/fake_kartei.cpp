#include "testing/fake_kartei.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace bw::testing {

namespace {

FakeKartei* active = nullptr;

FakeKartei& Use(KARTEI_DB db, const char* name) {
  FakeKartei& fake = *active;
  fake.calls.push_back(name);
  if (db != fake.Handle()) ++fake.foreignHandleCalls;
  return fake;
}

FakeKartei::Record* Find(FakeKartei& fake, KARTEI_RECORD id) {
  for (auto& record : fake.records)
    if (record.id == id) return &record;
  return nullptr;
}

extern "C" {

int32_t FakeSetApplicationName(const char*) {
  active->calls.push_back("SetApplicationName");
  return 1;
}

int32_t FakeSetPathMapper(KARTEI_PathMapper mapper, void* context) {
  active->calls.push_back("SetPathMapper");
  active->pathMapper = mapper;
  active->pathMapperContext = context;
  return 1;
}

KARTEI_DB FakeOpenDB(const char*, const char*, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) {
  active->calls.push_back("OpenDB");
  return active->Handle();
}

int32_t FakeAddField(KARTEI_DB db, const FieldDescriptor*, int32_t, int32_t) {
  Use(db, "AddField");
  return 1;
}

int32_t FakeEmptyData(KARTEI_DB db, int32_t) {
  Use(db, "EmptyData").records.clear();
  return 1;
}

KARTEI_RECORD FakeAddRecord(KARTEI_DB db, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) {
  FakeKartei& fake = Use(db, "AddRecord");
  fake.records.push_back({fake.nextId++, {}});
  return fake.records.back().id;
}

int32_t FakeSetData(KARTEI_DB db, int32_t field, const char* text, KARTEI_RECORD id, int32_t, int32_t, int32_t) {
  FakeKartei& fake = Use(db, "SetData");
  FakeKartei::Record* record = Find(fake, id);
  if (!record || field < 0 || field >= 11) return 0;
  record->fields[field] = text ? text : "";
  return 1;
}

const char* FakeGetData(KARTEI_DB db, int32_t field, KARTEI_RECORD id, int32_t, int32_t) {
  FakeKartei& fake = Use(db, "GetData");
  FakeKartei::Record* record = Find(fake, id);
  if (!record || field < 0 || field >= 11) return nullptr;
  return record->fields[field].c_str();
}

int32_t FakeSort(KARTEI_DB db, const char*) {
  Use(db, "Sort");
  return 1;
}

KARTEI_RECORD FakeSeek(KARTEI_DB db, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) {
  FakeKartei& fake = Use(db, "Seek");
  return fake.records.empty() ? -1 : fake.records.front().id;
}

int32_t FakeSetListSortTopInfo(KARTEI_DB db, const char*, int32_t, int32_t, int32_t) {
  Use(db, "SetListSortTopInfo");
  return 1;
}

int32_t FakeGetCategoryChildList(KARTEI_DB db, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t* count,
                                 KARTEI_RECORD** list, int32_t, const char* selection, int32_t) {
  FakeKartei& fake = Use(db, "GetCategoryChildList");
  fake.selections.push_back(selection ? selection : "");
  std::vector<KARTEI_RECORD> ids;
  for (const auto& record : fake.records)
    if (!fake.selects || fake.selects(record, fake.selections.back())) ids.push_back(record.id);
  *count = fake.childListResult ? static_cast<int32_t>(ids.size()) : 0;
  *list = new KARTEI_RECORD[ids.size() + 1];
  std::copy(ids.begin(), ids.end(), *list);
  ++fake.openLists;
  return fake.childListResult;
}

int32_t FakeGetCategoryDeleteChildList(KARTEI_RECORD* list) {
  active->calls.push_back("GetCategoryDeleteChildList");
  if (list) {
    delete[] list;
    --active->openLists;
  }
  return 1;
}

int32_t FakeImport(KARTEI_DB db, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t* count,
                   KARTEI_RECORD** list, int32_t fieldCount, const char* const* names, const char* const* titles,
                   int32_t) {
  FakeKartei& fake = Use(db, "Import");
  fake.importNames.clear();
  fake.importTitles.clear();
  for (int32_t i = 0; i < fieldCount; ++i) {
    fake.importNames.push_back(names && names[i] ? names[i] : "");
    fake.importTitles.push_back(titles && titles[i] ? titles[i] : "");
  }
  const std::size_t before = fake.records.size();
  const int32_t result = fake.onImport(fake);
  if (count && list) {
    const std::size_t added = fake.records.size() > before ? fake.records.size() - before : 0;
    *count = static_cast<int32_t>(added);
    *list = new KARTEI_RECORD[added + 1];
    for (std::size_t i = 0; i < added; ++i) (*list)[i] = fake.records[before + i].id;
    ++fake.openLists;
  }
  return result;
}

int32_t FakeExport(KARTEI_DB db, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                   int32_t, int32_t) {
  FakeKartei& fake = Use(db, "Export");
  return fake.onExport(fake);
}

const char* FakeGetLastErrorString() {
  active->calls.push_back("GetLastErrorString");
  return active->lastError.c_str();
}

}  // extern "C"

}  // namespace

FakeKartei* FakeKartei::Active() { return active; }

FakeKartei::FakeKartei(bool withDatabase) {
  if (active) ADD_FAILURE() << "a FakeKartei is installed already";
  active = this;
  DatabaseLibrary& library = databaseLibrary;
  std::copy(std::begin(library.slots), std::end(library.slots), savedSlots_.begin());
  savedLoaded_ = library.loaded;
  savedModule_ = library.module;
  savedDatabase_ = workingDatabase;

  // Every slot gets a non-null pointer, so the binding counts as complete; the ones the
  // program calls are the fakes above.
  for (void*& slot : library.slots) slot = reinterpret_cast<void*>(&FakeGetLastErrorString);
  library.fn.KARTEI_SetApplicationName = FakeSetApplicationName;
  library.fn.KARTEI_SetPathMapper = FakeSetPathMapper;
  library.fn.KARTEI_OpenDB = FakeOpenDB;
  library.fn.KARTEI_AddField = FakeAddField;
  library.fn.KARTEI_AddRecord = FakeAddRecord;
  library.fn.KARTEI_EmptyData = FakeEmptyData;
  library.fn.KARTEI_SetData = FakeSetData;
  library.fn.KARTEI_GetData = FakeGetData;
  library.fn.KARTEI_Sort = FakeSort;
  library.fn.KARTEI_Seek = FakeSeek;
  library.fn.KARTEI_SetListSortTopInfo = FakeSetListSortTopInfo;
  library.fn.KARTEI_GetCategoryChildList = FakeGetCategoryChildList;
  library.fn.KARTEI_GetCategoryDeleteChildList = FakeGetCategoryDeleteChildList;
  library.fn.KARTEI_Import = FakeImport;
  library.fn.KARTEI_Export = FakeExport;
  library.fn.KARTEI_GetLastErrorString = FakeGetLastErrorString;
  library.loaded = 1;
  // module stays as it was: the fake must never be released as a real library.
  workingDatabase = withDatabase ? Handle() : nullptr;
}

FakeKartei::~FakeKartei() {
  DatabaseLibrary& library = databaseLibrary;
  std::copy(savedSlots_.begin(), savedSlots_.end(), std::begin(library.slots));
  library.loaded = savedLoaded_;
  library.module = savedModule_;
  workingDatabase = savedDatabase_;
  active = nullptr;
}

KARTEI_RECORD FakeKartei::Add(const Fields& fields) {
  records.push_back({nextId++, fields});
  return records.back().id;
}

std::vector<FakeKartei::Fields> FakeKartei::Bookings() const {
  std::vector<Fields> result;
  for (const auto& record : records) result.push_back(record.fields);
  return result;
}

int FakeKartei::CallCount(const std::string& name) const {
  return static_cast<int>(std::count(calls.begin(), calls.end(), name));
}

}  // namespace bw::testing
