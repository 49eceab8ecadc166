#pragma once
// The local clock's broken-down time, the same call on every platform.
#include <ctime>

// False when the calendar time cannot be converted.
bool ToLocalTime(std::time_t calendarTime, std::tm& local);
