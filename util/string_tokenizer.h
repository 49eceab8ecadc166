#pragma once
// Splits a text at one separator character into its tokens, in order.
#include <string>
#include <vector>

class c_StringTokenizer {
public:
  // With trim set, text itself loses its leading and trailing white space, and each token
  // its leading and trailing blanks. With collapse set, leading separators are dropped and
  // runs of separators count as one.
  c_StringTokenizer(std::string& text, char separator, bool trim, bool collapse);
  virtual ~c_StringTokenizer();

  std::vector<std::string> m_tokens;
};
