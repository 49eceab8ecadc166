// The library's exported functions: a thin C layer over Database, the selection, the CSV
// table and the host's seam for file names.
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/files.h"
#include "db/kartei/csv.h"
#include "db/kartei/database.h"
#include "db/kartei/own_dialogs.h"
#include "db/kartei/selection.h"
#include "db/kartei_api.h"

namespace {

using kartei::Database;

// Databases stay open for the life of the process.
std::vector<std::unique_ptr<Database>> openDatabases;

std::string& ApplicationName() {
  static std::string name;
  return name;
}

struct PathMapper {
  KARTEI_PathMapper function = nullptr;
  void* context = nullptr;
};
PathMapper& Mapper() {
  static PathMapper mapper;
  return mapper;
}

// The last error of each thread that has had one. Variables of the thread's own would do, but
// in a library loaded and unloaded at run time each reach of them is a call into the system's
// loader, and tools that look through them at the end of a process trip over the blocks of an
// unloaded library. Errors are rare: a guarded table serves, and a count spares every call the
// look into it while no thread holds an error, which is nearly always.
struct ThreadError {
  std::string text;
  bool held = false;
};
std::mutex errorsGuard;
std::map<std::thread::id, ThreadError> errors;  // entries stay: a text handed out stays valid
std::atomic<int> threadsHoldingAnError{0};

// The calling thread's entry; errorsGuard is held.
ThreadError& OwnError() { return errors[std::this_thread::get_id()]; }

// Without memory for the entry the error stays untold; the call still reports its failure.
void SetError(std::string text) noexcept {
  try {
    const std::lock_guard<std::mutex> lock(errorsGuard);
    ThreadError& error = OwnError();
    error.text = std::move(text);
    if (!error.held) {
      error.held = true;
      threadsHoldingAnError.fetch_add(1, std::memory_order_relaxed);
    }
  } catch (...) {
  }
}

void ClearError() {
  if (threadsHoldingAnError.load(std::memory_order_relaxed) == 0) return;
  const std::lock_guard<std::mutex> lock(errorsGuard);
  const auto found = errors.find(std::this_thread::get_id());
  if (found == errors.end() || !found->second.held) return;
  found->second.text.clear();
  found->second.held = false;
  threadsHoldingAnError.fetch_sub(1, std::memory_order_relaxed);
}

// The calling thread's last error, "" when none; valid until the thread's next call.
const char* LastError() {
  const std::lock_guard<std::mutex> lock(errorsGuard);
  const auto found = errors.find(std::this_thread::get_id());
  return found == errors.end() ? "" : found->second.text.c_str();
}

int32_t Fail(std::string text) {
  SetError(std::move(text));
  return 0;
}

// Runs the body of an exported function; no exception crosses into the caller, which may
// not be C++ at all. A failure of memory is reported like any other failure.
template <typename Result, typename Body>
Result Guarded(Result failure, Body body) {
  try {
    ClearError();
    return body();
  } catch (const std::bad_alloc&) {
    SetError("Für die Datenbank ist nicht genug Speicher frei.");
  } catch (...) {
    SetError("Unerwarteter Fehler in der Datenbank.");
  }
  return failure;
}

// The database behind a handle, or null (with the error set) for anything this library did
// not hand out.
Database* Lookup(KARTEI_DB db) {
  // Nearly every call names the database opened first.
  if (!openDatabases.empty() && openDatabases.front().get() == db) return openDatabases.front().get();
  for (const auto& open : openDatabases) {
    if (open.get() == db) return open.get();
  }
  SetError("Die Datenbank ist nicht geöffnet.");
  return nullptr;
}

KARTEI_RECORD* NewList(const std::vector<kartei::RecordId>& ids) {
  // Never null on success, even for no records, so a caller can tell a list from a failure.
  auto* list = new (std::nothrow) KARTEI_RECORD[ids.empty() ? 1 : ids.size()];
  if (list == nullptr) return nullptr;
  std::copy(ids.begin(), ids.end(), list);
  return list;
}

// Where a host gave the library a file name it also shows the errors itself; only the
// library's own dialogs bring their own message box.
struct FileChoice {
  std::string path;
  bool ownDialog = false;
};

bool ChooseFile(int32_t purpose, FileChoice& choice) {
  const PathMapper mapper = Mapper();
  if (mapper.function != nullptr) {
    std::vector<char> buffer(4096, '\0');
    if (!mapper.function(mapper.context, purpose, buffer.data(), static_cast<int32_t>(buffer.size()))) {
      SetError(kartei::CancelledText(purpose == KARTEI_PATH_EXPORT));
      return false;
    }
    buffer.back() = '\0';
    choice.path = buffer.data();
    if (choice.path.empty()) {
      SetError("Das Programm hat keinen Dateinamen angegeben.");
      return false;
    }
    return true;
  }
  choice.ownDialog = true;
  std::string error;
  if (!kartei::AskFileName(purpose == KARTEI_PATH_EXPORT, choice.path, error)) {
    SetError(error);
    return false;
  }
  return true;
}

// The library's sentence for a file that could not be read or written, with the system's reason.
std::string FileFailure(const bw::FileError& error) {
  const char* done = "geöffnet";
  switch (error.step) {
    case bw::FileStep::Open: done = "geöffnet"; break;
    case bw::FileStep::Read: done = "gelesen"; break;
    case bw::FileStep::Create: done = "angelegt"; break;
    case bw::FileStep::Write: done = "geschrieben"; break;
    case bw::FileStep::Replace: done = "ersetzt"; break;
  }
  std::string text = "Die Datei „" + error.path + "“ kann nicht " + done + " werden";
  if (!error.reason.empty()) text += " (" + error.reason + ")";
  return text + ".";
}

int32_t FailShown(const FileChoice& choice, std::string text) {
  Fail(std::move(text));
  if (choice.ownDialog) kartei::ShowError(LastError(), ApplicationName().empty() ? "Kartei" : ApplicationName());
  return 0;
}

}  // namespace

extern "C" {

int32_t KARTEI_SetApplicationName(const char* name) {
  return Guarded(0, [&]() -> int32_t {
    ApplicationName() = name != nullptr ? name : "";
    return 1;
  });
}

int32_t KARTEI_SetPathMapper(KARTEI_PathMapper mapper, void* context) {
  return Guarded(0, [&]() -> int32_t {
    Mapper() = PathMapper{mapper, mapper != nullptr ? context : nullptr};
    return 1;
  });
}

KARTEI_DB KARTEI_OpenDB(const char* file, const char*, int32_t, int32_t, int32_t, int32_t, int32_t,
                                      int32_t) {
  return Guarded(KARTEI_DB{}, [&]() -> KARTEI_DB {
    if (file != nullptr && *file != '\0') {
      Fail("Datenbanken in Dateien werden nicht unterstützt; nur eine Datenbank im Speicher kann geöffnet werden.");
      return nullptr;
    }
    auto db = std::make_unique<Database>();
    KARTEI_DB handle = db.get();
    openDatabases.push_back(std::move(db));
    return handle;
  });
}

int32_t KARTEI_AddField(KARTEI_DB db, const FieldDescriptor* descriptor, int32_t index, int32_t) {
  return Guarded(0, [&]() -> int32_t {
    Database* database = Lookup(db);
    if (database == nullptr) return 0;
    if (descriptor == nullptr || descriptor->name == nullptr) return Fail("Das Feld hat keine Beschreibung.");
    kartei::Field field;
    field.name = descriptor->name;
    field.title = descriptor->title != nullptr ? descriptor->title : "";
    switch (descriptor->type) {
      case KARTEI_FIELD_DATE:
        field.type = kartei::FieldType::Date;
        break;
      case KARTEI_FIELD_NUMBER:
        field.type = kartei::FieldType::Number;
        break;
      default:
        field.type = kartei::FieldType::Text;
        break;
    }
    field.decimals = descriptor->decimals;
    std::string error;
    if (!database->AddField(field, index, error)) return Fail(error);
    return 1;
  });
}

int32_t KARTEI_EmptyData(KARTEI_DB db, int32_t) {
  return Guarded(0, [&]() -> int32_t {
    Database* database = Lookup(db);
    if (database == nullptr) return 0;
    database->RemoveAllRecords();
    return 1;
  });
}

KARTEI_RECORD KARTEI_AddRecord(KARTEI_DB db, int32_t parent, int32_t, int32_t, int32_t, int32_t,
                                             int32_t, int32_t) {
  return Guarded(KARTEI_RECORD{-1}, [&]() -> KARTEI_RECORD {
    Database* database = Lookup(db);
    if (database == nullptr) return -1;
    if (parent != KARTEI_ROOT_CATEGORY) {
      Fail("Die Kategorie " + std::to_string(parent) + " gibt es nicht.");
      return -1;
    }
    return database->AddRecord();
  });
}

int32_t KARTEI_SetData(KARTEI_DB db, int32_t field, const char* text, KARTEI_RECORD record, int32_t,
                                     int32_t, int32_t) {
  return Guarded(0, [&]() -> int32_t {
    Database* database = Lookup(db);
    if (database == nullptr) return 0;
    if (!database->SetValue(field, record, text != nullptr ? text : "")) {
      return Fail("Feld " + std::to_string(field) + " von Datensatz " + std::to_string(record) + " gibt es nicht.");
    }
    return 1;
  });
}

const char* KARTEI_GetData(KARTEI_DB db, int32_t field, KARTEI_RECORD record, int32_t, int32_t) {
  return Guarded(static_cast<const char*>(nullptr), [&]() -> const char* {
    Database* database = Lookup(db);
    if (database == nullptr) return nullptr;
    const kartei::StoredValue value = database->Read(field, record);
    if (!value) {
      Fail("Feld " + std::to_string(field) + " von Datensatz " + std::to_string(record) + " gibt es nicht.");
      return nullptr;
    }
    return value.c_str();
  });
}

int32_t KARTEI_SetListSortTopInfo(KARTEI_DB db, const char* view, int32_t, int32_t, int32_t) {
  return Guarded(0, [&]() -> int32_t {
    Database* database = Lookup(db);
    if (database == nullptr) return 0;
    if (view == nullptr || std::strcmp(view, KARTEI_JOURNAL_VIEW) != 0) {
      return Fail(std::string("Die Ansicht „") + (view != nullptr ? view : "") + "“ gibt es nicht.");
    }
    database->sortTopInfo = view;
    return 1;
  });
}

int32_t KARTEI_Sort(KARTEI_DB db, const char* view) {
  return Guarded(0, [&]() -> int32_t {
    Database* database = Lookup(db);
    if (database == nullptr) return 0;
    if (view == nullptr || std::strcmp(view, KARTEI_JOURNAL_VIEW) != 0) {
      return Fail(std::string("Die Ansicht „") + (view != nullptr ? view : "") + "“ gibt es nicht.");
    }
    database->listOrder = kartei::ListOrder::Journal;
    return 1;
  });
}

KARTEI_RECORD KARTEI_Seek(KARTEI_DB db, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                                        int32_t) {
  return Guarded(KARTEI_RECORD{-1}, [&]() -> KARTEI_RECORD {
    Database* database = Lookup(db);
    if (database == nullptr) return -1;
    const std::optional<kartei::RecordId> first = database->FirstOfJournal();
    if (!first) {
      Fail("Die Datenbank enthält keinen Datensatz.");
      return -1;
    }
    return *first;
  });
}

int32_t KARTEI_GetCategoryChildList(KARTEI_DB db, int32_t parent, int32_t, int32_t, int32_t, int32_t,
                                                  int32_t* count, KARTEI_RECORD** list, int32_t,
                                                  const char* selection, int32_t) {
  return Guarded(0, [&]() -> int32_t {
    if (count != nullptr) *count = 0;
    if (list != nullptr) *list = nullptr;
    Database* database = Lookup(db);
    if (database == nullptr) return 0;
    if (count == nullptr || list == nullptr) return Fail("Für die Liste fehlt der Platz für Anzahl und Einträge.");
    if (parent != KARTEI_ROOT_CATEGORY) return Fail("Die Kategorie " + std::to_string(parent) + " gibt es nicht.");
    std::string error;
    const auto parsed = kartei::ParseSelection(selection != nullptr ? selection : "", *database, error);
    if (!parsed) return Fail(error);
    std::vector<kartei::RecordId> chosen = kartei::SelectRecords(*database, *parsed, database->listOrder);
    KARTEI_RECORD* records = NewList(chosen);
    if (records == nullptr) return Fail("Für die Liste ist nicht genug Speicher frei.");
    *count = static_cast<int32_t>(chosen.size());
    *list = records;
    database->FollowList(std::move(chosen));
    return 1;
  });
}

// Giving a list back cannot fail, so it keeps the error of the call that made (or refused) it.
int32_t KARTEI_GetCategoryDeleteChildList(KARTEI_RECORD* list) {
  delete[] list;
  return 1;
}

int32_t KARTEI_Import(KARTEI_DB db, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                                    int32_t* count, KARTEI_RECORD** list, int32_t fieldCount,
                                    const char* const* names, const char* const* titles, int32_t) {
  return Guarded(0, [&]() -> int32_t {
    if (count != nullptr) *count = 0;
    if (list != nullptr) *list = nullptr;
    Database* database = Lookup(db);
    if (database == nullptr) return 0;
    // The columns a file may have: the names (and titles) the caller lists, else every field.
    std::vector<kartei::ImportColumn> columns;
    auto accept = [&](const char* name) {
      if (name == nullptr) return;
      const int field = database->FieldIndex(name);
      if (field >= 0) columns.push_back(kartei::ImportColumn{name, field});
    };
    if (names != nullptr && fieldCount > 0) {
      for (int32_t i = 0; i < fieldCount; ++i) {
        accept(names[i]);
        if (titles != nullptr) accept(titles[i]);
      }
    } else {
      for (const kartei::Field& field : database->fields()) accept(field.name.c_str());
    }
    FileChoice choice;
    if (!ChooseFile(KARTEI_PATH_IMPORT, choice)) return 0;
    kartei::RecordTable records;
    std::vector<uint64_t> journalDates;
    {
      std::string bytes;
      if (auto failure = bw::ReadFileBytes(choice.path, bytes)) return FailShown(choice, FileFailure(*failure));
      std::string error;
      if (!kartei::ReadCsv(std::move(bytes), *database, columns, records, error, &journalDates)) {
        return FailShown(choice, "Die Datei „" + choice.path + "“ wurde nicht eingelesen.\n" + error);
      }
    }
    // The list is made first: once the records are replaced nothing may fail any more.
    const size_t added = records.size();
    std::unique_ptr<KARTEI_RECORD[]> ids(new KARTEI_RECORD[added > 0 ? added : 1]);
    const kartei::RecordId first = database->ReplaceRecords(std::move(records), std::move(journalDates));
    for (size_t i = 0; i < added; ++i) ids[i] = first + static_cast<kartei::RecordId>(i);
    if (count != nullptr) *count = static_cast<int32_t>(added);
    if (list != nullptr) *list = ids.release();
    return 1;
  });
}

int32_t KARTEI_Export(KARTEI_DB db, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                                    int32_t, int32_t, int32_t, int32_t) {
  return Guarded(0, [&]() -> int32_t {
    Database* database = Lookup(db);
    if (database == nullptr) return 0;
    FileChoice choice;
    if (!ChooseFile(KARTEI_PATH_EXPORT, choice)) return 0;
    // Written as it is made: the table never stands whole in memory beside the records.
    std::vector<bw::FileContents> table;
    table.push_back(bw::FileContents{choice.path, {}, [database](bw::FileSink& sink) {
                                       kartei::WriteCsv(*database, sink);
                                     }});
    if (auto failure = bw::ReplaceFiles(table)) {
      return FailShown(choice, FileFailure(*failure));
    }
    return 1;
  });
}

const char* KARTEI_GetLastErrorString(void) { return LastError(); }

// The functions the program binds but never calls: they do nothing and report failure.
#define KARTEI_NEUTRAL_Called(name)
#define KARTEI_NEUTRAL_Bound(name) \
  int32_t KARTEI_##name(void) { return 0; }
#define KARTEI_NEUTRAL(name, use) KARTEI_NEUTRAL_##use(name)
KARTEI_FUNCTION_LIST(KARTEI_NEUTRAL)

}  // extern "C"
