#pragma once
// The program's folder and the regional date separator, read once when the object is built.

struct SystemInfo {
  SystemInfo();

  // Drive and folder of the program file with a trailing separator ("C:\Programme\Buchwandler\");
  // empty when the folder does not fit.
  char programFolder[260];
  // The first character of the regional date separator and a NUL; empty when the setting is
  // present but empty.
  char dateSeparator[2];
};

// Writes the program's drive and folder, with trailing separator, into destination (at least
// 260 bytes) and returns destination. A folder of 260 characters or more gives an empty text
// rather than a cut one.
char* GetProgramFolder(char* destination);

// Fills separator (2 bytes) with the first character of value, or leaves it empty.
void TakeDateSeparator(const char* value, char* separator);
