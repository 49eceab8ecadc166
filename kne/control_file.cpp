/*
 * Parses the file records of a control file into FileRecord values. Each 128-byte record after the
 * volume record gives a five-digit data file number, an application number whose "13" marks master
 * data, and DDMMYY period start and end dates that set the booking years. IsControlFileLength must
 * pass before ReadFileRecords is called, because ReadFileRecords derives its record count from the
 * length alone and reads every record without further bounds checks.
 */
#include "kne/control_file.h"

#include <string_view>

#include "util/calendar.h"
#include "util/number_parse.h"

namespace bw {

namespace {

// Offsets within a file record.
constexpr std::size_t kDataFileNumber = 1;
constexpr std::size_t kApplicationNumber = 6;
constexpr std::size_t kPeriodStart = 32;
constexpr std::size_t kPeriodEnd = 38;

int NumberAt(const unsigned char* record, std::size_t offset, std::size_t width) {
  return static_cast<int>(LeadingInteger(std::string_view(reinterpret_cast<const char*>(record + offset), width)));
}

// A DDMMYY date of the years 2000 to 2099.
CalendarDate DateAt(const unsigned char* record, std::size_t offset) {
  return NormalizeDate(2000 + NumberAt(record, offset + 4, 2), NumberAt(record, offset + 2, 2),
                       NumberAt(record, offset, 2));
}

FileRecord ReadFileRecord(const unsigned char* record) {
  FileRecord file;
  file.dataFileNumber = NumberAt(record, kDataFileNumber, 5);
  file.masterData = record[kApplicationNumber] == '1' && record[kApplicationNumber + 1] == '3';
  const CalendarDate start = DateAt(record, kPeriodStart);
  const CalendarDate end = DateAt(record, kPeriodEnd);
  file.years.startYear = start.year;
  file.years.startMonth = start.month;
  // endYear is never earlier than startYear, so a period that lies within one calendar year, or
  // whose end year reads lower, yields a single year.
  file.years.endYear = end.year > start.year ? end.year : start.year;
  return file;
}

}  // namespace

bool IsControlFileLength(std::size_t length) {
  return length % kControlRecordLength == 0 && length >= 2 * kControlRecordLength &&
         length / kControlRecordLength - 1 <= kMaxFileRecords;
}

std::optional<std::vector<FileRecord>> ReadFileRecords(const unsigned char* bytes, std::size_t length) {
  // The first 128 bytes are the volume record, so a length of 384 gives count 2.
  const std::size_t count = length / kControlRecordLength - 1;
  std::vector<FileRecord> files;
  files.reserve(count);
  for (std::size_t i = 1; i <= count; ++i) {
    const unsigned char* record = bytes + i * kControlRecordLength;
    if (count > 1 && record[0] != 'V') return std::nullopt;
    files.push_back(ReadFileRecord(record));
  }
  return files;
}

}  // namespace bw
