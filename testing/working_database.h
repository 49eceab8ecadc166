/*
 * Each test loads the library, requires loaded() to be 1, creates a working database and a
 * uniquely named temporary folder, and registers NameFile as the path mapper with the fixture's
 * Host as context. Export and Import store the wanted path in host.path first, and NameFile copies
 * it out when the library asks for a file name. TearDown unregisters the mapper before deleting
 * the folder. Bookings are written and read field by field, and List and Import check that a
 * refused call leaves its outputs empty.
 */
#pragma once
// A working database in the real library, bound as the program binds it, with a scratch
// folder and a host seam that names the file for the library's import and export.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "db/booking_schema.h"
#include "db/database_library.h"

namespace bw::testing {

class WorkingDatabaseTest : public ::testing::Test {
protected:
  struct Host {
    std::string path;             // the file name the host gives
    bool cancel = false;          // the user cancels instead
    std::vector<int32_t> asked;   // the purposes the library asked for
  };

  static int32_t NameFile(void* context, int32_t purpose, char* buffer, int32_t size) {
    Host& host = *static_cast<Host*>(context);
    host.asked.push_back(purpose);
    // size counts the terminator: a 10-character path needs size 11, and size 10 returns 0. Every
    // call, refused or not, is logged in asked.
    if (host.cancel || static_cast<int32_t>(host.path.size()) >= size) return 0;
    host.path.copy(buffer, host.path.size());
    buffer[host.path.size()] = '\0';
    return 1;
  }

  void SetUp() override {
    library.Load();
    ASSERT_EQ(library.loaded(), 1);
    db = CreateWorkingDatabase(library);
    ASSERT_NE(db, nullptr);
    // The serial keeps names apart when two fixtures read the same clock tick, giving
    // kartei-<ticks>-0 and kartei-<ticks>-1.
    static std::atomic<int> serial{0};
    folder = std::filesystem::temp_directory_path() /
             ("kartei-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()) + "-" +
              std::to_string(serial++));
    std::filesystem::create_directories(folder);
    library.SetPathMapper(&WorkingDatabaseTest::NameFile, &host);
  }

  void TearDown() override {
    library.SetPathMapper(nullptr, nullptr);
    std::error_code ignored;
    // Errors go into the ignored code instead of being thrown, so a folder that cannot be removed
    // does not fail TearDown.
    std::filesystem::remove_all(folder, ignored);
  }

  KARTEI_RECORD AddBooking(const std::vector<std::string>& values) {
    const KARTEI_RECORD record = library.AddRecord(db, KARTEI_ROOT_CATEGORY, 0, 0, 0, -1, 1, 0);
    for (size_t field = 0; field < values.size(); ++field) {
      // values[i] goes into field i; a result other than 1 is a non-fatal failure, and the record
      // is still returned.
      EXPECT_EQ(library.SetData(db, static_cast<int32_t>(field), values[field].c_str(), record, 0, 0, 0), 1);
    }
    return record;
  }

  std::string Value(int32_t field, KARTEI_RECORD record) {
    const char* text = library.GetData(db, field, record, field == 0 ? 0 : 1, 0);
    // A null result reads as an empty string.
    return text != nullptr ? text : "";
  }

  std::vector<std::string> Booking(KARTEI_RECORD record) {
    std::vector<std::string> values;
    for (int32_t field = 0; field < kBookingFieldCount; ++field) values.push_back(Value(field, record));
    return values;
  }

  // The records a selection lists, or no value when the library refuses the selection.
  std::optional<std::vector<KARTEI_RECORD>> List(const char* selection) {
    ChildList list(library);
    // A sentinel: a refusal that left count unwritten would trip the EXPECT_EQ(list.count, 0)
    // below.
    list.count = -7;
    const int32_t ok = library.GetCategoryChildList(db, KARTEI_ROOT_CATEGORY, 0, 0, 1, 0, &list.count, &list.list, 2,
                                                    selection, 0);
    std::optional<std::vector<KARTEI_RECORD>> records;
    if (ok) {
      records.emplace(list.list, list.list + list.count);
    } else {
      EXPECT_EQ(list.count, 0);
      EXPECT_EQ(list.list, nullptr);
    }
    return records;
  }

  std::vector<std::vector<std::string>> AllBookings() {
    std::vector<std::vector<std::string>> all;
    // A refused selection yields no bookings here rather than a failure.
    for (KARTEI_RECORD record : List("").value_or(std::vector<KARTEI_RECORD>{})) all.push_back(Booking(record));
    return all;
  }

  std::string PathOf(const std::string& name) const { return (folder / name).string(); }

  void WriteFile(const std::string& name, const std::string& bytes) const {
    std::ofstream out(folder / name, std::ios::binary);
    out << bytes;
  }

  std::string ReadFile(const std::string& name) const {
    std::ifstream in(folder / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  int32_t Export(const std::string& name) {
    // This is the path NameFile hands the library when it asks for a file name.
    host.path = PathOf(name);
    return library.Export(db, 0, 0, 0, 0, 4096, 0, 0, 0, 0, 0, 0);
  }

  // The program's call; ids receives the identifiers the import reports.
  int32_t Import(const std::string& name, std::vector<KARTEI_RECORD>* ids = nullptr) {
    host.path = PathOf(name);
    ChildList list(library);
    const int32_t ok = library.Import(db, 0, 0, 0, 0, 0, 36, &list.count, &list.list, kBookingFieldCount,
                                      kBookingFieldNames, kBookingFieldNames, 0);
    // ids is reassigned even on failure, from an empty range when list stayed null.
    if (ids != nullptr) ids->assign(list.list, list.list + (list.list != nullptr ? list.count : 0));
    if (!ok) {
      EXPECT_EQ(list.count, 0);
      EXPECT_EQ(list.list, nullptr);
    }
    return ok;
  }

  std::string LastError() { return library.GetLastErrorString(); }

  DatabaseLibrary library;
  KARTEI_DB db = nullptr;
  Host host;
  std::filesystem::path folder;
};

// The header line of the booking table's file.
inline const std::string kBookingHeader =
    "Datum;Belegnummer;Belegnummer2;Betrag;Soll-Konto;Haben-Konto;DATEV-Schlüssel;Buchungstext;Währung;"
    "Kostenstelle1;Kostenstelle2\r\n";

}  // namespace bw::testing
