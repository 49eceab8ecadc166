#pragma once
// What the path helpers ask of the file system; one implementation per platform.

// True when the file system has a file or folder of that name.
bool PathEntryExists(const char* path);
