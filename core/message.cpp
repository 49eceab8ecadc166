#include "core/message.h"

#include "util/text.h"

namespace bw {

std::string Message::Shown() const { return Substitute(text, {path}); }

}  // namespace bw
