// JSON strings for what qarnctl prints with --json.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "store/codepage.h"

// `utf8` as a quoted JSON string. A byte that is not part of UTF-8 (a file
// name in another encoding) stands as U+FFFD, so the output stays JSON.
inline std::string JsonString(std::string_view text) {
  std::string utf8;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t n = Utf8Length(text, at);
    if (n == 0) {
      utf8 += "\xEF\xBF\xBD";
      ++at;
    } else {
      utf8 += text.substr(at, n);
      at += n;
    }
  }
  std::string out = "\"";
  for (char c : utf8) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(static_cast<unsigned char>(c)));
          out += buf;
        } else {
          out += c;
        }
    }
  }
  return out + "\"";
}
