#pragma once
// The two files beside the program that the main dialog cares about: banner1.txt must be there
// for the program to start; anleitung.txt is the manual that "Anleitung..." opens.
#include <string>

inline constexpr char kRequiredFileName[] = "banner1.txt";
inline constexpr char kManualFileName[] = "anleitung.txt";

// Full path of a file in the program folder.
std::string ProgramFolderFile(const char* fileName);

// The message shown when the required file is missing, naming its full path.
std::string MissingFileMessage(const std::string& path);
