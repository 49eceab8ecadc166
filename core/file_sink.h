#pragma once
// A file's contents made while the file is written: the maker hands its bytes over piece by
// piece, so that a file of many megabytes never has to stand whole in memory.
#include <functional>
#include <string_view>

namespace bw {

class FileSink {
public:
  // Takes the next bytes of the file. A failure to write is reported when the file is closed;
  // until then the bytes are taken and dropped.
  virtual void Write(std::string_view bytes) = 0;

protected:
  ~FileSink() = default;
};

// Makes a file's contents into the sink. It may throw: the file is then removed and the
// exception goes on to the caller of the writer.
using FileMaker = std::function<void(FileSink&)>;

}  // namespace bw
