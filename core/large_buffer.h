#pragma once
// Buffers of many megabytes that a conversion fills once, front to back: a file read whole, a
// file built whole, the values of a database. Each page of memory costs a fault when it is
// first written; where the system can back such a buffer with large pages, it is asked to,
// which spares hundreds of faults per large page.
#include <cstddef>

#include "core/platform.h"

namespace bw {

// Reserves room for count elements and gives the hint for all of it, before anything is
// written. For strings and vectors that are filled afterwards.
template <typename Buffer>
void ReserveLargeBuffer(Buffer& buffer, std::size_t count) {
  buffer.reserve(count);
  platform::AdviseLargeBuffer(buffer.data(), buffer.capacity() * sizeof(*buffer.data()));
}

}  // namespace bw
