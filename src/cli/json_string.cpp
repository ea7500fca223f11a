#include "cli/json_string.h"

#include <cstdio>

namespace voxtrel::cli {

std::string JsonString(const std::string& text) {
  std::string q = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') {
      q += '\\';
      q += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char esc[8];
      std::snprintf(esc, sizeof esc, "\\u%04x", static_cast<unsigned char>(c));
      q += esc;
    } else {
      q += c;
    }
  }
  return q + "\"";
}

}  // namespace voxtrel::cli
