// Text between the start-up files and the screen: the files are written in
// an OS/2 or DOS code page, one byte a character. The byte-to-character table
// comes from the C library's iconv; a byte it does not know stands for a
// character of the private use area, so every byte comes back as it was.
#include <iconv.h>

#include <array>
#include <string>
#include <unordered_map>

#include "pm/internal.h"

namespace {

constexpr char16_t kUnknownBase = 0xF700;  // private use: byte b is U+F700+b

struct CodePage {
  ULONG number = 0;
  std::array<char16_t, 256> toChar{};
  std::unordered_map<char16_t, unsigned char> toByte;
};

CodePage g_codePage;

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

bool build(ULONG number, CodePage &cp) {
  iconv_t cd = reinterpret_cast<iconv_t>(-1);
  for (const char *prefix : {"CP", "IBM"}) {
    cd = iconv_open("UTF-32LE", (prefix + std::to_string(number)).c_str());
    if (cd != reinterpret_cast<iconv_t>(-1)) break;
  }
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  cp.number = number;
  cp.toByte.clear();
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
  return known >= 96;
}

}  // namespace

BOOL PmSetCodePage(ULONG codePage) {
  CodePage cp;
  if (!build(codePage, cp)) return FALSE;
  g_codePage = std::move(cp);
  return TRUE;
}

ULONG PmQueryCodePage() {
  if (!g_codePage.number) PmSetCodePage(850);
  return g_codePage.number;
}

QString PmDecode(std::string_view bytes) {
  PmQueryCodePage();
  QString s;
  s.reserve(static_cast<qsizetype>(bytes.size()));
  for (char c : bytes) s += QChar(g_codePage.toChar[static_cast<unsigned char>(c)]);
  return s;
}

bool PmEncodable(QChar c) {
  PmQueryCodePage();
  return g_codePage.toByte.count(c.unicode()) != 0;
}

std::string PmEncode(const QString &text) {
  PmQueryCodePage();
  std::string out;
  out.reserve(static_cast<std::size_t>(text.size()));
  for (QChar c : text) {
    auto it = g_codePage.toByte.find(c.unicode());
    out += it == g_codePage.toByte.end() ? '?' : static_cast<char>(it->second);
  }
  return out;
}
