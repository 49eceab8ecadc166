#include "kne/datev_import_run.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <new>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "app/conversion.h"
#include "app/paths.h"
#include "db/database_library.h"
#include "kne/booking_decoder.h"
#include "util/calendar.h"
#include "util/number_parse.h"

namespace bw {

std::string storedImportPath = "EV01";

namespace {

constexpr std::size_t kPathLimit = 259;
constexpr std::size_t kControlFileLength = 256;
constexpr std::size_t kBlockLength = 256;

using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

// A folder is no file to read, whatever the C library of the system lets one open.
File OpenForReading(const std::string& path) {
  std::error_code error;
  if (std::filesystem::is_directory(std::filesystem::path(path), error)) return File(nullptr, &std::fclose);
  return File(std::fopen(path.c_str(), "rb"), &std::fclose);
}

// The length of an open file; a file whose length the system cannot tell counts as unreadable.
std::size_t LengthOf(std::FILE* file) {
  if (std::fseek(file, 0, SEEK_END) != 0) throw std::runtime_error("seek");
  const long length = std::ftell(file);
  if (length < 0 || std::fseek(file, 0, SEEK_SET) != 0) throw std::runtime_error("tell");
  return static_cast<std::size_t>(length);
}

void ReadExactly(std::FILE* file, unsigned char* buffer, std::size_t length) {
  if (length != 0 && std::fread(buffer, 1, length, file) != length) throw std::runtime_error("read");
}

int NumberAt(const unsigned char* record, std::size_t offset, std::size_t width) {
  return static_cast<int>(LeadingInteger(std::string_view(reinterpret_cast<const char*>(record + offset), width)));
}

enum class Step { Done, Stopped };

// Steps from opening the control file to the end of decoding; a platform failure on the way
// (memory, a read that comes back short) is left to the caller's catch-all.
Step ReadChosenFiles(UserInterface& ui, const std::string& controlPath) {
  unsigned char control[kControlFileLength];
  {
    File file = OpenForReading(controlPath);
    if (!file) {
      ShowStandardMessage(ui, "Die Verwaltungsdatei konnte nicht geöffnet werden.");
      return Step::Stopped;
    }
    if (LengthOf(file.get()) != kControlFileLength) {
      ShowStandardMessage(ui, "Ungültiges Dateiformat.");
      return Step::Stopped;
    }
    ReadExactly(file.get(), control, kControlFileLength);
  }

  // File record: data file number at 129, period start DDMMYY at 160.
  const int dataFileNumber = NumberAt(control, 129, 5);
  const CalendarDate periodStart =
      NormalizeDate(2000 + NumberAt(control, 164, 2), NumberAt(control, 162, 2), NumberAt(control, 160, 2));
  const int bookingYear = periodStart.year;

  const std::string folder = ControlFileFolder(controlPath);
  std::vector<char> name(folder.size() + 32);
  std::snprintf(name.data(), name.size(), "%sED%.05d", folder.c_str(), dataFileNumber);
  const std::string dataPath(name.data());
  if (dataPath.size() < 2 || dataPath.size() > kPathLimit || !FileExists(dataPath.c_str())) {
    ShowStandardMessage(ui, "Die Buchungsdatendatei wurde nicht gefunden.");
    return Step::Stopped;
  }

  File file = OpenForReading(dataPath);
  if (!file) {
    ShowStandardMessage(ui, "Die Datendatei konnte nicht geöffnet werden.");
    return Step::Stopped;
  }
  const std::size_t length = LengthOf(file.get());
  if (length == 0 || length % kBlockLength != 0) {
    ShowStandardMessage(ui, "Ungültiges Dateiformat.");
    return Step::Stopped;
  }
  std::vector<unsigned char> data(length);
  ReadExactly(file.get(), data.data(), length);
  file.reset();
  DecodeBookingData(data.data(), data.size(), kFirstBookingOffset, bookingYear, ui);
  return Step::Done;
}

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

}  // namespace

std::string ControlFileFolder(const std::string& controlFilePath) {
  const bool hasDrive = controlFilePath.size() >= 2 && controlFilePath[1] == ':' &&
                        ((controlFilePath[0] >= 'A' && controlFilePath[0] <= 'Z') ||
                         (controlFilePath[0] >= 'a' && controlFilePath[0] <= 'z'));
  std::size_t end = controlFilePath.size();
  while (end > (hasDrive ? 2u : 0u) && !IsSeparator(controlFilePath[end - 1])) --end;
  std::string folder = controlFilePath.substr(0, end);
  if (hasDrive) EnsureTrailingBackslash(folder);
  return folder;
}

bool RunDatevImport(ConversionContext& context) { return ImportDatevFiles(context) == ImportOutcome::Read; }

ImportOutcome ImportDatevFiles(ConversionContext& context) {
  UserInterface& ui = context.ui;
  storedImportPath = context.profile.GetString("MAIN", "IN_DATEV_PATH", "EV01");

  // Emptied before the dialog: a cancelled import leaves an empty working database too.
  if (databaseLibrary.loaded) databaseLibrary.fn.KARTEI_EmptyData(workingDatabase, 1);
  importedRecords.clear();

  std::string path = storedImportPath.substr(0, kPathLimit);
  if (!ui.ChooseControlFile(path)) return ImportOutcome::Cancelled;
  storedImportPath = path;
  context.profile.WriteString("MAIN", "IN_DATEV_PATH", path);

  try {
    return ReadChosenFiles(ui, path) == Step::Done ? ImportOutcome::Read : ImportOutcome::Failed;
  } catch (...) {
    ShowStandardMessage(ui, "Die Datei konnte nicht gelesen werden.");
    return ImportOutcome::Failed;
  }
}

}  // namespace bw
