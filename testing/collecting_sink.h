#pragma once
// A sink that keeps what a file's maker hands it, and in how many pieces.
#include <string>
#include <string_view>

#include "core/file_sink.h"

namespace bw::testing {

struct CollectingSink : FileSink {
  void Write(std::string_view bytes) override {
    received += bytes;
    ++pieces;
  }
  std::string received;
  int pieces = 0;
};

}  // namespace bw::testing
