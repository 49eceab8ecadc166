#pragma once
// What SystemInfo asks of the platform; one implementation per platform.
#include <string>

// The full file name of the running program; empty when it cannot be found.
std::string ProgramFileName();
// The regional date separator as the settings hold it (any length, possibly empty).
std::string RegionalDateSeparator();
