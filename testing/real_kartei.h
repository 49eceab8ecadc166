#pragma once
// The real database library for tests: bound once per test program from beside it, as the
// program binds it, with the working database created as start-up creates it.
#include <gtest/gtest.h>

namespace bw::testing {

// True when the library is bound and the working database exists (binds on the first call).
bool BindRealLibrary();

// A fixture on the real library: each test starts with an empty working database.
class RealKarteiTest : public ::testing::Test {
protected:
  void SetUp() override;
};

}  // namespace bw::testing
