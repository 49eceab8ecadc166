// The DATEV import run on files: the first 256 bytes are the control file EV01, the rest the
// data file ED00001 beside it, read into the real library's working database.
#include <filesystem>
#include <fstream>
#include <string>

#include "db/booking_schema.h"
#include "fuzz/fuzz_target.h"
#include "fuzz/quiet_user.h"
#include "core/platform.h"
#include "core/profile.h"
#include "kne/datev_import_run.h"

namespace {

namespace fs = std::filesystem;

void WriteBytes(const fs::path& path, const std::uint8_t* data, std::size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  if (!out) bw::fuzz::Broken("the input files can be written");
}

// One folder per process, removed at its end.
struct Folder {
  fs::path path;
  Folder() {
    path = fs::temp_directory_path() / ("bw-fuzz-import-" + std::to_string(bw::platform::ProcessNumber()));
    fs::create_directories(path);
  }
  ~Folder() {
    std::error_code error;
    fs::remove_all(path, error);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static bw::ProcessState state;
  static Folder folder;
  if (!state.workingDatabase) state.workingDatabase = bw::StartWorkingDatabase(state.databaseLibrary);
  if (!state.workingDatabase) bw::fuzz::Broken("the database library beside the target is bound");
  const std::size_t control = size < 256 ? size : 256;
  WriteBytes(folder.path / "EV01", data, control);
  WriteBytes(folder.path / "ED00001", data + control, size - control);

  bw::fuzz::QuietUser user;
  user.controlFile = (folder.path / "EV01").string();
  bw::ScratchProfile profile;
  bw::ConversionContext context{user, profile, state};
  const bw::ImportOutcome outcome = bw::RunDatevImport(context);
  if (outcome == bw::ImportOutcome::Cancelled) bw::fuzz::Broken("a chosen control file is never a cancel");
  if (outcome == bw::ImportOutcome::Failed && user.messages != 1) bw::fuzz::Broken("a failed import says why once");
  return 0;
}
