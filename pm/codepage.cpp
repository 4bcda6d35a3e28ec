// Text between the start-up files and the screen: the files are written in
// an OS/2 or DOS code page, one byte a character. The table is the store's
// (store/codepage.h), so the window and the command-line tool cannot
// disagree about a byte.
#include <string>

#include "pm/internal.h"
#include "store/codepage.h"

namespace {

CodePageTable g_codePage;

// A NUL byte cannot stand in a field (it would end the text), so the screen
// shows it as the symbol for NUL, and the symbol goes back to the file as
// NUL, where the store refuses it: the value is neither cut nor changed.
constexpr char16_t kNulSymbol = 0x2400;


}  // namespace

BOOL PmSetCodePage(ULONG codePage) {
  std::optional<CodePageTable> cp = LoadCodePage(codePage);
  if (!cp) return FALSE;
  g_codePage = std::move(*cp);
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
  for (char c : bytes) s += QChar(c == '\0' ? kNulSymbol : g_codePage.toChar[static_cast<unsigned char>(c)]);
  return s;
}

bool PmEncodable(QChar c) {
  PmQueryCodePage();
  return c.unicode() == kNulSymbol || g_codePage.toByte.count(c.unicode()) != 0;
}

std::string PmEncode(const QString &text) {
  PmQueryCodePage();
  std::string out;
  out.reserve(static_cast<std::size_t>(text.size()));
  for (QChar c : text) {
    if (c.unicode() == kNulSymbol) {
      out += '\0';
      continue;
    }
    auto it = g_codePage.toByte.find(c.unicode());
    out += it == g_codePage.toByte.end() ? '?' : static_cast<char>(it->second);
  }
  return out;
}

QString PmDecodeHost(std::string_view bytes) {
  QString s;
  for (std::size_t at = 0; at < bytes.size();) {
    std::size_t n = Utf8Length(bytes, at);
    if (n == 0) {
      s += QChar(char16_t(0xDC00 + static_cast<unsigned char>(bytes[at])));
      ++at;
      continue;
    }
    s += QString::fromUtf8(bytes.data() + at, static_cast<qsizetype>(n));
    at += n;
  }
  return s;
}

std::string PmEncodeHost(const QString &text) {
  std::string out;
  for (qsizetype i = 0; i < text.size(); ++i) {
    char16_t c = text[i].unicode();
    bool pair = QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate();
    if (!pair && c >= 0xDC80 && c <= 0xDCFF) {
      out += static_cast<char>(c - 0xDC00);
      continue;
    }
    QByteArray utf8 = text.mid(i, pair ? 2 : 1).toUtf8();
    out.append(utf8.constData(), static_cast<std::size_t>(utf8.size()));
    if (pair) ++i;
  }
  return out;
}
