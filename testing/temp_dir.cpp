/*
 * Creates a uniquely named folder under the system temporary directory and offers byte-exact file
 * helpers inside it. Each name combines a random number with a process-wide counter. The
 * destructor removes the whole tree and ignores errors.
 */
#include "testing/temp_dir.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <random>
#include <stdexcept>
#include <system_error>

#include "core/files.h"

namespace bw::testing {

namespace fs = std::filesystem;

TempDir::TempDir() {
  static std::atomic<unsigned> counter{0};
  std::random_device random;
  const fs::path base = fs::temp_directory_path();
  // Up to 100 names are tried. create_directory gives false both for an existing name and on
  // error, and either leads to the next attempt; after the last one the constructor throws.
  for (int attempt = 0; attempt < 100; ++attempt) {
    fs::path candidate = base / ("bw-test-" + std::to_string(random()) + "-" + std::to_string(counter++));
    std::error_code error;
    if (fs::create_directory(candidate, error)) {
      path_ = candidate;
      return;
    }
  }
  throw std::runtime_error("cannot create a temporary folder in " + base.string());
}

TempDir::~TempDir() {
  std::error_code error;
  fs::remove_all(path_, error);
}

std::string TempDir::File(const std::string& name) const { return (path_ / fs::path(name)).make_preferred().string(); }

void TempDir::Write(const std::string& name, const std::string& bytes) const {
  const fs::path file = path_ / fs::path(name);
  fs::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // One stream check after the write catches both a failed open and a failed write.
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

void TempDir::Write(const std::string& name, const std::vector<unsigned char>& bytes) const {
  Write(name, std::string(bytes.begin(), bytes.end()));
}

std::string TempDir::Read(const std::string& name) const {
  std::string bytes;
  // A true result of ReadFileBytes yields an empty text, so a missing file reads the same as an
  // empty one.
  return ReadFileBytes(File(name), bytes) ? std::string() : bytes;
}

bool TempDir::Exists(const std::string& name) const {
  std::error_code error;
  return fs::exists(path_ / fs::path(name), error);
}

std::vector<std::string> TempDir::List(const std::string& sub) const {
  std::vector<std::string> names;
  std::error_code error;
  // The error_code overload turns a missing sub-folder into an empty list instead of an exception.
  // Sorting makes the order independent of the file system.
  for (const auto& entry : fs::directory_iterator(sub.empty() ? path_ : path_ / fs::path(sub), error)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace bw::testing
