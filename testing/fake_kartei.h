#pragma once
// An in-memory stand-in for the database library, bound into a process state for the lifetime
// of the object: unit tests of the runs see exactly which calls they make and what they
// stored, without the real library. Only one may be installed at a time.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "db/database_library.h"
#include "kne/conversion_context.h"

namespace bw::testing {

// Every function of the library as one that does nothing: a binding that counts as complete.
// Tests replace the few their code calls.
KarteiFunctions NeutralKarteiFunctions();

class FakeKartei {
public:
  using Fields = std::array<std::string, 11>;
  struct Record {
    KARTEI_RECORD id = 0;
    Fields fields;
  };

  // Binds the fake into state: its library counts as loaded and its working database is the
  // fake's handle. With withDatabase false the library counts as bound but the working
  // database stays null.
  explicit FakeKartei(ProcessState& state, bool withDatabase = true);
  // Leaves state unbound, without a working database.
  ~FakeKartei();
  FakeKartei(const FakeKartei&) = delete;
  FakeKartei& operator=(const FakeKartei&) = delete;

  KARTEI_DB Handle() { return this; }

  std::vector<Record> records;     // in the order of adding
  std::vector<std::string> calls;  // the library functions called, by name without prefix, in order
  KARTEI_RECORD nextId = 1;
  int foreignHandleCalls = 0;      // calls made with another db than Handle()
  int openLists = 0;               // lists handed out and not given back

  // KARTEI_Import: called with the field-name table; adds records and returns the result.
  // Default: adds nothing and succeeds. The names handed over are kept in importNames.
  std::function<int32_t(FakeKartei&)> onImport = [](FakeKartei&) { return 1; };
  std::vector<std::string> importNames, importTitles;
  // KARTEI_Export: default does nothing and succeeds.
  std::function<int32_t(FakeKartei&)> onExport = [](FakeKartei&) { return 1; };
  // KARTEI_GetCategoryChildList: result and which records a selection takes (default all).
  int32_t childListResult = 1;
  bool journal = false;  // after Sort, lists come in the journal's order
  std::function<bool(const Record&, const std::string& selection)> selects;
  std::vector<std::string> selections;
  // KARTEI_GetLastErrorString
  std::string lastError;
  // KARTEI_SetPathMapper
  KARTEI_PathMapper pathMapper = nullptr;
  void* pathMapperContext = nullptr;

  // Adds a record as KARTEI_AddRecord + SetData would (no call is logged).
  KARTEI_RECORD Add(const Fields& fields);
  // The stored fields of every record, in the order of adding.
  std::vector<Fields> Bookings() const;
  int CallCount(const std::string& name) const;

  static FakeKartei* Active();

  // The functions bound; a test may replace one and bind them again with Rebind.
  KarteiFunctions functions;
  void Rebind();

private:
  ProcessState& state_;
};

}  // namespace bw::testing
