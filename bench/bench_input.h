#pragma once
// Input files for the benchmarks: booking tables and KNE file pairs of a given number of
// bookings, with the variety of a real year of bookkeeping (dates in no order, amounts of
// every size and sign, texts with umlauts, fields left empty).
#include <cstdint>
#include <string>

#include "kne/kne_format.h"

namespace bench {

// The header both KNE files of the benchmarks carry: the year 2006.
kne::KneHeader BenchHeader();

// The booking table (the library's CSV, Windows-1252) with this many bookings.
std::string BookingTable(int bookings);

// The data file "ED00001" and the control file "EV01" with this many bookings.
struct KneFiles {
  std::string data;
  std::string control;
};
KneFiles KneFilePair(int bookings);

}  // namespace bench
