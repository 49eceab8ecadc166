/*
 * Puts a message's file name in place of "%1" when it has one.
 */
#include "core/message.h"

#include "util/text.h"

namespace bw {

std::string Message::Shown() const { return path ? Substitute(text, {*path}) : text; }

}  // namespace bw
