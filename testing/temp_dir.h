#pragma once
// A temporary folder for one test, removed with everything in it when the object goes.
#include <filesystem>
#include <string>
#include <vector>

namespace bw::testing {

class TempDir {
public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  // The folder as the program's own texts hold it (native separators, no trailing separator).
  std::string Folder() const { return path_.string(); }
  // The full name of a file in the folder (relative names may hold sub-folders).
  std::string File(const std::string& name) const;

  // Writes bytes as they are; creates missing sub-folders.
  void Write(const std::string& name, const std::string& bytes) const;
  void Write(const std::string& name, const std::vector<unsigned char>& bytes) const;
  // The whole file; an empty text when it does not exist.
  std::string Read(const std::string& name) const;
  bool Exists(const std::string& name) const;
  // The names of all files and folders directly in the folder, sorted.
  std::vector<std::string> List(const std::string& sub = {}) const;

private:
  std::filesystem::path path_;
};

}  // namespace bw::testing
