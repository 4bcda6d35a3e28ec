#include "store/codepage.h"

#include <iconv.h>

#include <cctype>

namespace {

constexpr char16_t kUnknownBase = 0xF700;  // private use: byte b is U+F700+b

// One byte through iconv; 0 when it gives no single character.
char32_t decodeByte(iconv_t cd, unsigned char b) {
  char in[1] = {static_cast<char>(b)};
  char32_t out[2] = {};
  char *inp = in, *outp = reinterpret_cast<char *>(out);
  std::size_t inLeft = 1, outLeft = sizeof out;
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  if (iconv(cd, &inp, &inLeft, &outp, &outLeft) == static_cast<std::size_t>(-1) || inLeft != 0) return 0;
  if (sizeof out - outLeft != sizeof(char32_t)) return 0;
  return out[0];
}

void appendUtf8(std::string &out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// The next character of UTF-8 text at `at`, moving past it; no value for a
// byte sequence that is not UTF-8 (overlong forms and surrogates included).
std::optional<char32_t> nextUtf8(std::string_view s, std::size_t &at) {
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  unsigned char lead = byte(at);
  std::size_t extra;
  char32_t c;
  if (lead < 0x80) {
    ++at;
    return lead;
  } else if ((lead & 0xE0) == 0xC0) {
    extra = 1;
    c = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2;
    c = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3;
    c = lead & 0x07;
  } else {
    return std::nullopt;
  }
  if (at + extra >= s.size()) return std::nullopt;  // cut short
  for (std::size_t i = 1; i <= extra; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return std::nullopt;
    c = (c << 6) | (byte(at + i) & 0x3F);
  }
  static constexpr char32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
  if (c < kLeast[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
  at += extra + 1;
  return c;
}

}  // namespace

std::optional<CodePageTable> LoadCodePage(unsigned number) {
  iconv_t cd = reinterpret_cast<iconv_t>(-1);
  for (const char *prefix : {"CP", "IBM"}) {
    cd = iconv_open("UTF-32LE", (prefix + std::to_string(number)).c_str());
    if (cd != reinterpret_cast<iconv_t>(-1)) break;
  }
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  CodePageTable cp;
  cp.number = number;
  int known = 0;
  for (int b = 0; b < 256; ++b) {
    char32_t c = decodeByte(cd, static_cast<unsigned char>(b));
    // One byte, one character, no two alike: anything else would not come back.
    bool usable = c != 0 || b == 0;
    if (usable && (c > 0xFFFF || (c >= kUnknownBase && c < kUnknownBase + 256) || cp.toByte.count(static_cast<char16_t>(c))))
      usable = false;
    char16_t ch = usable ? static_cast<char16_t>(c) : static_cast<char16_t>(kUnknownBase + b);
    known += usable && b >= 0x80;
    cp.toChar[static_cast<std::size_t>(b)] = ch;
    cp.toByte[ch] = static_cast<unsigned char>(b);
  }
  iconv_close(cd);
  // A multi-byte code page leaves its lead bytes without a character of their own.
  if (known < 96) return std::nullopt;
  // The store finds statements by their ASCII bytes (letters, digits, '=',
  // blanks, line ends): a code page that puts other characters there
  // (EBCDIC) would turn every statement into something else.
  for (int b : {'\t', '\n', '\r', ' ', '=', ';', ':', '.', '\\'})
    if (cp.toChar[static_cast<std::size_t>(b)] != b) return std::nullopt;
  for (int b = '0'; b <= 'z'; ++b)
    if (std::isalnum(b) && cp.toChar[static_cast<std::size_t>(b)] != b) return std::nullopt;
  return cp;
}

std::string DecodeToUtf8(const CodePageTable &cp, std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (char b : bytes) appendUtf8(out, cp.toChar[static_cast<unsigned char>(b)]);
  return out;
}

std::optional<std::string> EncodeFromUtf8(const CodePageTable &cp, std::string_view utf8, char32_t *refused) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t at = 0; at < utf8.size();) {
    std::optional<char32_t> c = nextUtf8(utf8, at);
    if (!c) {
      if (refused) *refused = 0xFFFD;
      return std::nullopt;
    }
    auto it = *c > 0xFFFF ? cp.toByte.end() : cp.toByte.find(static_cast<char16_t>(*c));
    if (it == cp.toByte.end()) {
      if (refused) *refused = *c;
      return std::nullopt;
    }
    out += static_cast<char>(it->second);
  }
  return out;
}

std::size_t Utf8Length(std::string_view s, std::size_t at) {
  auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  unsigned char lead = b(at);
  std::size_t n = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
  if (n == 0 || at + n > s.size()) return 0;
  for (std::size_t i = 1; i < n; ++i)
    if ((b(at + i) & 0xC0) != 0x80) return 0;
  if (n == 2 && lead < 0xC2) return 0;                                   // overlong
  if (n == 3 && lead == 0xE0 && b(at + 1) < 0xA0) return 0;              // overlong
  if (n == 3 && lead == 0xED && b(at + 1) >= 0xA0) return 0;             // a surrogate
  if (n == 4 && (lead > 0xF4 || (lead == 0xF0 && b(at + 1) < 0x90) || (lead == 0xF4 && b(at + 1) >= 0x90)))
    return 0;
  return n;
}
