#pragma once
// The real database library for tests: bound once per test program from beside it, as the
// program binds it, with the working database created as start-up creates it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kne/conversion_context.h"

namespace bw::testing {

// The test program's one state on the real library (bound and its working database created
// on the first call; the binding is kept for the whole program).
ProcessState& RealLibraryState();
// True when the real library is bound and the working database exists.
bool BindRealLibrary();

// A fixture on the real library: each test starts with an empty working database and the
// choices of a fresh program (period, folders, imported records).
class RealKarteiTest : public ::testing::Test {
protected:
  void SetUp() override;
  // Every record of the working database in the library's order, all eleven fields.
  std::vector<std::vector<std::string>> AllBookings();
  ProcessState& state = RealLibraryState();
};

}  // namespace bw::testing
