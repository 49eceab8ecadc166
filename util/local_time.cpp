/*
 * Maps the platform's reentrant localtime call onto one bool result.
 */
#include "util/local_time.h"

bool ToLocalTime(std::time_t calendarTime, std::tm& local) {
#ifdef _WIN32
  return localtime_s(&local, &calendarTime) == 0;
#else
  return localtime_r(&calendarTime, &local) != nullptr;
#endif
}
