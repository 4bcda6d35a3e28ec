// JSON strings for what qarnctl prints with --json.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

// The length of the UTF-8 sequence at `at`, 0 when it is not one.
inline std::size_t Utf8Length(std::string_view s, std::size_t at) {
  auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  unsigned char lead = b(at);
  std::size_t n = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
  if (n == 0 || at + n > s.size()) return 0;
  for (std::size_t i = 1; i < n; ++i)
    if ((b(at + i) & 0xC0) != 0x80) return 0;
  if (n == 2 && lead < 0xC2) return 0;                               // overlong
  if (n == 3 && lead == 0xE0 && b(at + 1) < 0xA0) return 0;          // overlong
  if (n == 3 && lead == 0xED && b(at + 1) >= 0xA0) return 0;         // surrogate
  if (n == 4 && (lead > 0xF4 || (lead == 0xF0 && b(at + 1) < 0x90) || (lead == 0xF4 && b(at + 1) >= 0x90))) return 0;
  return n;
}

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
