#pragma once
// A message for the user. A file name never stands inside the text: the text holds "%1" where
// it goes and the name travels beside it, in the form the file system was given it. So each
// front end shows the name as it is (the Windows program in its Windows-1252 text, the command
// line exactly as typed) while the text itself is converted for the terminal.
#include <optional>
#include <string>

namespace bw {

enum class MessageIcon { None, Warning, Error, Information };

struct Message {
  Message() = default;
  // A text shown as it is (whatever it holds, user data included).
  Message(std::string text) : text(std::move(text)) {}
  Message(const char* text) : text(text) {}
  // A text in which "%1" stands for the file name path.
  Message(std::string text, std::string path) : text(std::move(text)), path(std::move(path)) {}

  std::string text;  // Windows-1252
  std::optional<std::string> path;

  // The text with the path in place of "%1", as a window shows it.
  std::string Shown() const;
};

}  // namespace bw
