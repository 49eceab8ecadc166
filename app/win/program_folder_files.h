#pragma once
// The two files beside the program that the main dialog cares about: banner1.txt must be there
// for the program to start; anleitung.txt is the manual that "Anleitung..." opens.
#include <string>

#include "core/message.h"

inline constexpr char kRequiredFileName[] = "banner1.txt";
inline constexpr char kManualFileName[] = "anleitung.txt";

// Full path of a file in the program folder.
std::string ProgramFolderFile(const char* fileName);

// The message shown when the required file is missing, with its full path beside the text.
bw::Message MissingFileMessage(const std::string& path);
