#pragma once
// Bookings in table form, for comparing what a run wrote with what a delivery holds: each
// booking maps field names ("Datum", "Betrag", ...) to values, all in Windows-1252.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace bw::testing {

using BookingRow = std::map<std::string, std::string>;

// The bookings of an expected.json ({"bookings": [{"Datum": "01.01.2007", ...}, ...]}, UTF-8).
// nullopt when the file is missing, is no such JSON or holds a text Windows-1252 cannot write.
std::optional<std::vector<BookingRow>> ReadExpectedBookings(const std::filesystem::path& file);

// The rows of a booking table as the database library writes it: a header line of field
// names, ";" between values, values with ";", '"' or line ends in double quotes.
std::vector<BookingRow> ReadBookingTable(const std::filesystem::path& file);

}  // namespace bw::testing
