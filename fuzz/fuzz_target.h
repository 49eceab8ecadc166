#pragma once
// A fuzz target: one function that takes any bytes and must neither crash, nor read past
// them, nor break a rule it checks itself (a broken rule aborts). The same function serves
// the fuzzer (scripts/fuzz.sh) and the replay of the corpus in the tests (replay_main.cpp).
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace bw::fuzz {

// Ends the process as a crash when a rule of the target does not hold, naming it.
[[noreturn]] void Broken(const char* rule);

}  // namespace bw::fuzz
