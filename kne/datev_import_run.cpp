#include "kne/datev_import_run.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

#include "core/files.h"
#include "core/folder_lock.h"
#include "core/paths.h"
#include "core/unexpected_error.h"
#include "kne/booking_decoder.h"
#include "kne/control_file.h"

namespace bw {

namespace {

constexpr std::size_t kPathLimit = 259;
constexpr std::size_t kBlockLength = 256;
// The block count of the control file's file record has five digits: a longer data file is
// no KNE data file, and is not read into memory to find that out.
constexpr std::size_t kMostDataBlocks = 99999;

enum class Step { Done, Stopped };

constexpr const char* kFileNotRead = "Die Datei konnte nicht gelesen werden.";
constexpr const char* kBadFormat = "Ungültiges Dateiformat.";

// A file read whole; a failure to open it is shown as notOpened, one on the way as a file that
// could not be read.
bool ReadWhole(UserInterface& ui, const std::string& path, const char* notOpened, std::string& bytes,
               std::size_t limit = std::string::npos, LongerFile longer = LongerFile::Cut) {
  const auto error = ReadFileBytes(path, bytes, limit, longer);
  if (!error) return true;
  if (error->cause == FileErrorCause::TooLarge) {
    ShowStandardMessage(ui, kBadFormat);
  } else if (error->cause == FileErrorCause::Busy) {
    ui.ShowMessage(FileErrorMessage(*error), MessageIcon::Warning);
  } else {
    ShowStandardMessage(ui, error->step == FileStep::Open ? notOpened : kFileNotRead);
  }
  return false;
}

// A data file of bookings that the control file names, read whole.
struct BookingFile {
  std::string name;
  std::string bytes;
  BookingYears years;
};

// The name of the data file with this number beside the control file.
std::string DataFilePath(const std::string& folder, int number) {
  std::vector<char> name(folder.size() + 32);
  std::snprintf(name.data(), name.size(), "%sED%.05d", folder.c_str(), number);
  return std::string(name.data());
}

// Finds and reads every booking data file before the first is decoded, so that a delivery
// with a missing or damaged file adds no booking of the others either.
Step ReadBookingFiles(UserInterface& ui, const std::string& folder, const std::vector<FileRecord>& records,
                      std::vector<BookingFile>& files, ImportSummary& summary) {
  std::vector<int> numbers;
  for (const FileRecord& record : records) {
    if (record.masterData) {
      ++summary.masterDataFilesSkipped;
      continue;
    }
    // A data file named twice is still read once: its bookings are in the delivery once.
    if (std::find(numbers.begin(), numbers.end(), record.dataFileNumber) != numbers.end()) continue;
    numbers.push_back(record.dataFileNumber);

    const std::string dataPath = DataFilePath(folder, record.dataFileNumber);
    if (dataPath.size() < 2 || dataPath.size() > kPathLimit || !FileExists(dataPath.c_str())) {
      ShowStandardMessage(ui, "Die Buchungsdatendatei wurde nicht gefunden.");
      return Step::Stopped;
    }
    BookingFile file{dataPath.substr(folder.size()), {}, record.years};
    if (!ReadWhole(ui, dataPath, "Die Datendatei konnte nicht geöffnet werden.", file.bytes,
                   kMostDataBlocks * kBlockLength, LongerFile::Refused)) {
      return Step::Stopped;
    }
    if (file.bytes.empty() || file.bytes.size() % kBlockLength != 0) {
      ShowStandardMessage(ui, kBadFormat);
      return Step::Stopped;
    }
    files.push_back(std::move(file));
  }
  return Step::Done;
}

// Steps from opening the control file to the end of decoding; a platform failure on the way
// (memory, a read that comes back short) is left to the caller's catch-all.
Step ReadChosenFiles(ProcessState& state, UserInterface& ui, const std::string& controlPath,
                     ImportSummary& summary) {
  // All files under one hold of their folder: another run never replaces the set between
  // the reads.
  FolderLock lock(FolderOf(controlPath));
  if (lock.refused()) {
    ui.ShowMessage(FileErrorMessage(lock.Refusal(controlPath)), MessageIcon::Warning);
    return Step::Stopped;
  }
  std::string controlBytes;
  // One byte more than the longest control file tells a longer file from the right one.
  if (!ReadWhole(ui, controlPath, "Die Verwaltungsdatei konnte nicht geöffnet werden.", controlBytes,
                 (kMaxFileRecords + 1) * kControlRecordLength + 1)) {
    return Step::Stopped;
  }
  if (!IsControlFileLength(controlBytes.size())) {
    ShowStandardMessage(ui, kBadFormat);
    return Step::Stopped;
  }
  const std::optional<std::vector<FileRecord>> records =
      ReadFileRecords(reinterpret_cast<const unsigned char*>(controlBytes.data()), controlBytes.size());
  if (!records) {
    ShowStandardMessage(ui, kBadFormat);
    return Step::Stopped;
  }

  std::vector<BookingFile> files;
  if (ReadBookingFiles(ui, ControlFileFolder(controlPath), *records, files, summary) != Step::Done) {
    return Step::Stopped;
  }
  for (BookingFile& file : files) {
    const auto* data = reinterpret_cast<const unsigned char*>(file.bytes.data());
    DecodeEnd end;
    const std::size_t bookings = DecodeBookings(state, data, file.bytes.size(),
                                                FirstBookingOffset(data, file.bytes.size()), file.years, &end);
    summary.bookingsRead += bookings;
    if (!end.atControlSum && !summary.partlyRead) {
      summary.partlyRead = PartlyReadFile{file.name, bookings, end.bookingsEnd, end.stoppedAt, file.bytes.size()};
    }
    ++summary.dataFilesRead;
    std::string().swap(file.bytes);  // decoded: no need to hold it any longer
  }
  if (summary.bookingsRead == 0) ShowStandardMessage(ui, kNoBookingsFound);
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
    ImportSummary summary;
    if (ReadChosenFiles(state, ui, path, summary) != Step::Done) return ImportOutcome::Failed;
    return ui.ImportRead(summary) ? ImportOutcome::Read : ImportOutcome::Failed;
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
