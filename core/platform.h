#pragma once
// Everything the portable code asks of the operating system, in one place: the running
// program, files and folders, shared libraries, the local clock, the regional settings and
// the terminal. One implementation per platform (platform_win.cpp, platform_posix.cpp); no
// other portable file talks to the system. Paths and texts are the program's narrow texts:
// Windows-1252 on Windows, the file system's own bytes elsewhere.
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "core/file_error.h"
#include "core/file_sink.h"

namespace bw::platform {

// --- The running program
// Its full file name, read once; empty when the system cannot tell it.
const std::string& ProgramFileName();
// A number that differs between processes running at the same time.
unsigned long ProcessNumber();

// --- Paths
// The separator the system writes, and whether it reads c as one.
char PathSeparator();
bool IsPathSeparator(char c);
// Whether path names an existing file or folder (either).
bool PathExists(const std::string& path);
bool IsFile(const std::string& path);
bool IsFolder(const std::string& path);
std::optional<FileError> MakeFolder(const std::string& path);
// What a path names, symbolic links followed: nothing, a regular file, a folder or something
// else (a device, a pipe, a socket).
enum class PathKind { Missing, File, Folder, Other };
PathKind KindOf(const std::string& path);
// The file a symbolic link names, links of links followed; any other path as it is.
std::string FollowLinks(const std::string& path);
// The names in a folder, without "." and ".."; empty when it cannot be listed.
std::vector<std::string> FolderEntries(const std::string& folder);

// --- Files
// At most limit bytes from the start of the file (all of a shorter one); with LongerFile::
// Refused a longer file is refused as TooLarge before anything is read. Only a regular file
// is read: anything else (a pipe, a device) is refused at once, as NotAFile, never waited for.
std::optional<FileError> ReadFile(const std::string& path, std::size_t limit, std::string& bytes,
                                  LongerFile longer = LongerFile::Cut);
// Creates a file that must not exist yet and writes bytes to it, or what make hands over. When
// it returns without an error the bytes are on the disk, not only in the system's cache; when
// make throws, the file is removed and the exception goes on.
std::optional<FileError> WriteNewFile(const std::string& path, const std::string& bytes);
std::optional<FileError> WriteNewFile(const std::string& path, const FileMaker& make);
// Renames from to to, replacing to when it exists; the new name is on the disk when it returns.
std::optional<FileError> RenameReplacing(const std::string& from, const std::string& to);
// A second name for an existing file (a hard link where the file system has them, else a copy).
std::optional<FileError> LinkOrCopy(const std::string& from, const std::string& to);
bool RemoveFile(const std::string& path);
// Gives to the permissions of from (read-only, for whom); where the system keeps none, nothing.
std::optional<FileError> CopyPermissions(const std::string& from, const std::string& to);

// --- Locks
// An exclusive lock held through an open lock file; the system releases it when the process
// ends, however it ends.
struct LockHandle {
  std::intptr_t value = -1;
};
enum class LockAttempt {
  Held,         // the lock is this process's now
  Busy,         // another holder has it
  Unavailable,  // no lock file can be made there (a folder without write access, a missing one)
};
// Creates the lock file at path when it is missing and tries once to take its lock.
LockAttempt TryLock(const std::string& path, LockHandle& handle);
// Gives the lock back and removes its file (on Windows the file goes with its last handle).
void Unlock(const std::string& path, LockHandle& handle);
// Lets the lock go as the end of the process would: the lock file stays where it is.
void AbandonLock(LockHandle& handle);

// --- Memory
// Asks for large pages for the memory from data on, size bytes, before it is first written
// (core/large_buffer.h). A hint: where the system has none or refuses, nothing changes.
void AdviseLargeBuffer(void* data, std::size_t size);

// --- Shared libraries
// The file name of the shared library called name ("kartei": "kartei.dll", "libkartei.so").
std::string SharedLibraryFileName(const std::string& name);
// Loads a library; a plain file name is looked for in the program's folder first. Null when it
// cannot be loaded.
void* OpenSharedLibrary(const std::string& fileName);
// The address of an exported function; null when the library has none of that name.
void* FindFunction(void* library, const char* name);
void CloseSharedLibrary(void* library);

// --- Clock and regional settings
// The local broken-down time; false when the calendar time cannot be converted.
bool ToLocalTime(std::time_t calendarTime, std::tm& local);
// The regional date separator as the settings hold it (any length, possibly empty).
std::string RegionalDateSeparator();

// --- The command line's terminal
// Makes the terminal show the program's Windows-1252 texts as written.
void PrepareTerminal();
// What the user typed as a program text; nullopt when Windows-1252 cannot hold it.
std::optional<std::string> TerminalToSystem(const std::string& text);
// A program text as the terminal shows it.
std::string SystemToTerminal(const std::string& text);
// The folder that holds the user's settings of programs (without a trailing separator).
std::string UserSettingsFolder();

}  // namespace bw::platform
