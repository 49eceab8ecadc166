/*
 * Stands in for the database library. Each Fake function fills one entry of the function table,
 * logs its name in the active fake's calls and reads or changes that fake's state. The constructor
 * makes the object the single active fake, starts from neutral functions, puts the fakes in, binds
 * the table into the process state and sets the working database; the destructor binds an empty
 * table and clears both. Tests steer results through onImport, onExport, selects, journal and
 * childListResult, and afterwards check calls, records and openLists.
 */
#include "testing/fake_kartei.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <optional>

#include "db/kartei_dates.h"

namespace bw::testing {

namespace {

// The plain function pointers carry no context, so every Fake function finds its fake through
// this; they dereference it unchecked and may only run while a FakeKartei exists.
FakeKartei* active = nullptr;

// Logs the call and counts a handle other than the fake's own, but still returns the active fake,
// so such calls act on it anyway.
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

// Ignores every argument and always hands out the fake's own handle.
KARTEI_DB FakeOpenDB(const char*, const char*, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) {
  active->calls.push_back("OpenDB");
  return active->Handle();
}

int32_t FakeAddField(KARTEI_DB db, const FieldDescriptor*, int32_t, int32_t) {
  Use(db, "AddField");
  return 1;
}

// nextId is not reset, so ids stay unique across emptying.
int32_t FakeEmptyData(KARTEI_DB db, int32_t) {
  Use(db, "EmptyData").records.clear();
  return 1;
}

KARTEI_RECORD FakeAddRecord(KARTEI_DB db, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) {
  FakeKartei& fake = Use(db, "AddRecord");
  fake.records.push_back({fake.nextId++, {}});
  return fake.records.back().id;
}

// Fields run from 0 to 10; an unknown record or a field outside that range returns 0 and stores
// nothing, and a null text is stored as "".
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
  // The returned pointer points into the stored string and stays valid only until that field or
  // the records vector changes.
  if (!record || field < 0 || field >= 11) return nullptr;
  return record->fields[field].c_str();
}

int32_t FakeSort(KARTEI_DB db, const char*) {
  // Only switches later child lists to journal order; the sort text is ignored.
  Use(db, "Sort").journal = true;
  return 1;
}

KARTEI_RECORD FakeSeek(KARTEI_DB db, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) {
  FakeKartei& fake = Use(db, "Seek");
  // Returns the first record in adding order, or -1 when there are none.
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
  // Orders dated records by day and puts undated ones after them; the stable sort keeps adding
  // order within one day. For example, records 1 (15.03.), 2 (no date) and 3 (01.03.) come out as
  // 3, 1, 2.
  if (fake.journal) {
    // The library's journal: by calendar day, the same day as added, bookings without a calendar
    // day last.
    auto day = [&fake](KARTEI_RECORD id) {
      const auto date = kartei::ParseRecordDate(Find(fake, id)->fields[0]);
      return date ? std::optional<kartei::DateKey>(*date) : std::nullopt;
    };
    std::stable_sort(ids.begin(), ids.end(), [&day](KARTEI_RECORD a, KARTEI_RECORD b) {
      const auto first = day(a);
      const auto second = day(b);
      return first && (!second || *first < *second);
    });
  }
  *count = fake.childListResult ? static_cast<int32_t>(ids.size()) : 0;
  *list = new KARTEI_RECORD[ids.size() + 1];
  std::copy(ids.begin(), ids.end(), *list);
  // Each list handed out raises openLists and FakeGetCategoryDeleteChildList lowers it, so a test
  // can expect 0 when every list was given back.
  ++fake.openLists;
  return fake.childListResult;
}

int32_t FakeGetCategoryDeleteChildList(KARTEI_RECORD* list) {
  active->calls.push_back("GetCategoryDeleteChildList");
  // A null list is only logged and does not change openLists.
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
    // A null table or null entry is kept as "", so importNames always has fieldCount entries.
    fake.importNames.push_back(names && names[i] ? names[i] : "");
    fake.importTitles.push_back(titles && titles[i] ? titles[i] : "");
  }
  const std::size_t before = fake.records.size();
  const int32_t result = fake.onImport(fake);
  // Only records that onImport appended after the old end are reported, in adding order; if
  // onImport removed records, zero are reported. The list is built only when both out-pointers are
  // given.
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

// Returns 0; the neutral table points every entry at this one function.
int32_t NeutralFunction() { return 0; }

}  // namespace

KarteiFunctions NeutralKarteiFunctions() {
  KarteiFunctions functions;
  // Never called through these types: the pointers only make the binding complete.
#define BW_NEUTRAL(name, use) \
  functions.name = reinterpret_cast<decltype(functions.name)>(reinterpret_cast<void (*)()>(&NeutralFunction));
  // Expands once per library function, casting through a plain function-pointer type into the
  // entry's own type.
  KARTEI_FUNCTION_LIST(BW_NEUTRAL)
#undef BW_NEUTRAL
  return functions;
}

FakeKartei* FakeKartei::Active() { return active; }

FakeKartei::FakeKartei(ProcessState& state, bool withDatabase) : state_(state) {
  // The new fake still takes over, so the failure is only reported to the running test.
  if (active) ADD_FAILURE() << "a FakeKartei is installed already";
  active = this;
  functions = NeutralKarteiFunctions();
  functions.SetApplicationName = FakeSetApplicationName;
  functions.SetPathMapper = FakeSetPathMapper;
  functions.OpenDB = FakeOpenDB;
  functions.AddField = FakeAddField;
  functions.AddRecord = FakeAddRecord;
  functions.EmptyData = FakeEmptyData;
  functions.SetData = FakeSetData;
  functions.GetData = FakeGetData;
  functions.Sort = FakeSort;
  functions.Seek = FakeSeek;
  functions.SetListSortTopInfo = FakeSetListSortTopInfo;
  functions.GetCategoryChildList = FakeGetCategoryChildList;
  functions.GetCategoryDeleteChildList = FakeGetCategoryDeleteChildList;
  functions.Import = FakeImport;
  functions.Export = FakeExport;
  functions.GetLastErrorString = FakeGetLastErrorString;
  Rebind();
  // The library is bound before the working database is set, so the state never holds the fake's
  // handle without its functions.
  state_.workingDatabase = withDatabase ? Handle() : nullptr;
}

FakeKartei::~FakeKartei() {
  // Binds an empty table, so after the fake is gone no entry leads to its functions.
  state_.databaseLibrary.Bind(KarteiFunctions{});
  state_.workingDatabase = nullptr;
  active = nullptr;
}

void FakeKartei::Rebind() { state_.databaseLibrary.Bind(functions); }

// Shares nextId with FakeAddRecord, so ids from both stay unique and rising.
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
  // Counts exact matches of the logged name, such as "SetData".
  return static_cast<int>(std::count(calls.begin(), calls.end(), name));
}

}  // namespace bw::testing
