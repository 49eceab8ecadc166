#include "kne/datev_import_run.h"

#include <cstdio>
#include <string_view>
#include <vector>

#include "core/files.h"
#include "core/paths.h"
#include "core/unexpected_error.h"
#include "kne/booking_decoder.h"
#include "util/calendar.h"
#include "util/number_parse.h"

namespace bw {

namespace {

constexpr std::size_t kPathLimit = 259;
constexpr std::size_t kControlFileLength = 256;
constexpr std::size_t kBlockLength = 256;

int NumberAt(const unsigned char* record, std::size_t offset, std::size_t width) {
  return static_cast<int>(LeadingInteger(std::string_view(reinterpret_cast<const char*>(record + offset), width)));
}

enum class Step { Done, Stopped };

constexpr const char* kFileNotRead = "Die Datei konnte nicht gelesen werden.";
constexpr const char* kBadFormat = "Ungültiges Dateiformat.";

// A file read whole; a failure to open it is shown as notOpened, one on the way as a file that
// could not be read.
bool ReadWhole(UserInterface& ui, const std::string& path, const char* notOpened, std::string& bytes,
               std::size_t limit = std::string::npos) {
  const auto error = ReadFileBytes(path, bytes, limit);
  if (!error) return true;
  ShowStandardMessage(ui, error->step == FileStep::Open ? notOpened : kFileNotRead);
  return false;
}

// Steps from opening the control file to the end of decoding; a platform failure on the way
// (memory, a read that comes back short) is left to the caller's catch-all.
Step ReadChosenFiles(ProcessState& state, UserInterface& ui, const std::string& controlPath) {
  std::string controlBytes;
  // One byte more than the control file has tells a longer file from the right one.
  if (!ReadWhole(ui, controlPath, "Die Verwaltungsdatei konnte nicht geöffnet werden.", controlBytes,
                 kControlFileLength + 1)) {
    return Step::Stopped;
  }
  if (controlBytes.size() != kControlFileLength) {
    ShowStandardMessage(ui, kBadFormat);
    return Step::Stopped;
  }
  const auto* control = reinterpret_cast<const unsigned char*>(controlBytes.data());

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

  std::string data;
  if (!ReadWhole(ui, dataPath, "Die Datendatei konnte nicht geöffnet werden.", data)) return Step::Stopped;
  if (data.empty() || data.size() % kBlockLength != 0) {
    ShowStandardMessage(ui, kBadFormat);
    return Step::Stopped;
  }
  DecodeBookingData(state, reinterpret_cast<const unsigned char*>(data.data()), data.size(), kFirstBookingOffset,
                    bookingYear, ui);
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

namespace {

ImportOutcome ImportDatevFiles(ConversionContext& context) {
  UserInterface& ui = context.ui;
  ProcessState& state = context.state;
  state.storedImportPath = context.profile.GetString("MAIN", "IN_DATEV_PATH", "EV01");

  // Emptied before the dialog: a cancelled import leaves an empty working database too.
  state.databaseLibrary.EmptyData(state.workingDatabase, 1);
  state.importedRecords.clear();

  std::string path = state.storedImportPath.substr(0, kPathLimit);
  if (!ui.ChooseControlFile(path)) return ImportOutcome::Cancelled;
  state.storedImportPath = path;
  context.profile.WriteString("MAIN", "IN_DATEV_PATH", path);

  try {
    return ReadChosenFiles(state, ui, path) == Step::Done ? ImportOutcome::Read : ImportOutcome::Failed;
  } catch (...) {
    ShowStandardMessage(ui, kFileNotRead);
    return ImportOutcome::Failed;
  }
}

}  // namespace

ImportOutcome RunDatevImport(ConversionContext& context) {
  try {
    return ImportDatevFiles(context);
  } catch (...) {
    ShowStandardMessage(context.ui, UnexpectedErrorText());
    return ImportOutcome::Failed;
  }
}

}  // namespace bw
