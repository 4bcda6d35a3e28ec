#include "store/lines.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace {

char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

std::uint64_t KeyOf(std::string_view s) {
  std::uint64_t key = 0;
  std::size_t n = std::min<std::size_t>(s.size(), 8);
  for (std::size_t i = 0; i < n; ++i)
    key |= static_cast<std::uint64_t>(static_cast<unsigned char>(AsciiUpper(s[i]))) << (8 * i);
  return key;
}

// The same for a line with eight bytes readable from its start (its own,
// or its line end and whatever follows in the text): all eight at once.
std::uint64_t KeyOf8(const char* p, std::size_t size) {
  constexpr std::uint64_t kOnes = 0x0101010101010101u;
  std::uint64_t x = 0;
  std::memcpy(&x, p, 8);  // little-endian: byte i is bits 8i to 8i+7, as in KeyOf
  if constexpr (std::endian::native != std::endian::little) return KeyOf(std::string_view(p, std::min<std::size_t>(size, 8)));
  if (size < 8) x &= (std::uint64_t{1} << (8 * size)) - 1;
  // A byte below 0x80 from 'a' to 'z' loses its 0x20.
  std::uint64_t low7 = x & (0x7F * kOnes);
  std::uint64_t fromA = low7 + (0x80 - 'a') * kOnes;
  std::uint64_t pastZ = low7 + (0x80 - 'z' - 1) * kOnes;
  std::uint64_t lower = (fromA ^ pastZ) & ~x & (0x80 * kOnes);
  return x ^ (lower >> 2);
}

bool Matches(std::string_view line, std::string_view keyword) {
  if (line.size() < keyword.size()) return false;
  for (std::size_t i = 0; i < keyword.size(); ++i)
    if (AsciiUpper(line[i]) != AsciiUpper(keyword[i])) return false;
  return true;
}

}  // namespace

TextLines::TextLines(std::string_view all) {
  std::size_t cut = all.find('\x1a');
  std::string_view text = text_ = all.substr(0, cut);
  if (cut != std::string_view::npos) tail_ = all.substr(cut);
  lines_.reserve(text.size() / 32 + 1);
  keys_.reserve(text.size() / 32 + 1);
  std::size_t start = 0;
  while (start < text.size()) {
    const char* nl = static_cast<const char*>(std::memchr(text.data() + start, '\n', text.size() - start));
    std::size_t end = nl ? static_cast<std::size_t>(nl - text.data()) : text.size();
    std::string_view line = text.substr(start, end - start);
    if (nl && !line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines_.push_back(line);
    keys_.push_back(all.size() - start >= 8 ? KeyOf8(line.data(), line.size()) : KeyOf(line));
    if (!nl) lastHasEnd_ = false;
    start = end + 1;
  }
}

std::size_t TextLines::Next(std::string_view keyword, std::size_t from) const {
  // The key holds zeros behind a short line, and a keyword holds no NUL,
  // so the masked comparison never passes a line that cannot match.
  std::size_t n = std::min<std::size_t>(keyword.size(), 8);
  std::uint64_t want = KeyOf(keyword);
  std::uint64_t mask = n == 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * n)) - 1;
  for (std::size_t i = from; i < keys_.size(); ++i)
    if ((keys_[i] & mask) == want && Matches(lines_[i], keyword)) return i;
  return npos;
}

std::string_view TextLines::keep(std::string line) {
  owned_.push_back(std::move(line));
  return owned_.back();
}

void TextLines::Replace(std::size_t i, std::string line) {
  lines_[i] = keep(std::move(line));
  keys_[i] = KeyOf(lines_[i]);
  if (i + 1 == lines_.size()) lastHasEnd_ = true;
}

void TextLines::Erase(std::size_t i) {
  // The line before a last one that goes had an end: it keeps it.
  if (i + 1 == lines_.size()) lastHasEnd_ = true;
  lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(i));
  keys_.erase(keys_.begin() + static_cast<std::ptrdiff_t>(i));
  if (appended_ != npos && appended_ > i) --appended_;
  else if (appended_ == i) appended_ = npos;
}

void TextLines::EraseAll(std::string_view keyword) {
  std::size_t to = 0;
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    if (Matches(lines_[i], keyword)) {
      if (i + 1 == lines_.size()) lastHasEnd_ = true;
      if (appended_ == i) appended_ = npos;
      continue;
    }
    if (appended_ == i) appended_ = to;
    lines_[to] = lines_[i];
    keys_[to] = keys_[i];
    ++to;
  }
  lines_.resize(to);
  keys_.resize(to);
}

void TextLines::Insert(std::size_t i, std::string line) {
  std::string_view kept = keep(std::move(line));
  // A line put behind a last line without an end gives that line one.
  if (i == lines_.size()) lastHasEnd_ = true;
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(i), kept);
  keys_.insert(keys_.begin() + static_cast<std::ptrdiff_t>(i), KeyOf(kept));
  if (appended_ != npos && appended_ >= i) ++appended_;
}

void TextLines::Append(std::string line) {
  appendedAfterOpenLine_ = !lastHasEnd_;
  lastHasEnd_ = true;
  lines_.push_back(keep(std::move(line)));
  keys_.push_back(KeyOf(lines_.back()));
  appended_ = lines_.size() - 1;
}

std::string TextLines::Join(std::size_t* appendedAt) const {
  std::size_t size = tail_.size();
  for (std::string_view l : lines_) size += l.size() + 2;
  std::string out;
  out.reserve(size);
  if (appendedAt) *appendedAt = npos;
  // Lines of the text read that stand there as they will stand here (one
  // after the other, each ended by CR LF) are copied a run at a time: a
  // large file then costs a few copies rather than one per line.
  const char* runBegin = nullptr;
  const char* runEnd = nullptr;
  auto flush = [&] {
    if (runBegin != runEnd) out.append(runBegin, static_cast<std::size_t>(runEnd - runBegin));
    runBegin = runEnd = nullptr;
  };
  const std::less<const char*> before;
  const char* textEnd = text_.data() + text_.size();
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    std::string_view l = lines_[i];
    bool hasEnd = i + 1 < lines_.size() || lastHasEnd_;
    if (i == appended_ && appendedAt) {
      flush();
      *appendedAt = out.size() - (appendedAfterOpenLine_ && !out.empty() ? 2 : 0);
    }
    const char* end = l.data() + l.size();
    // Only a line read with CR LF behind it has a CR there.
    bool asRead = hasEnd && !before(l.data(), text_.data()) && before(end, textEnd) && *end == '\r';
    if (asRead) {
      if (runEnd != l.data()) {
        flush();
        runBegin = l.data();
      }
      runEnd = end + 2;
      continue;
    }
    flush();
    out += l;
    if (hasEnd) out += "\r\n";
  }
  flush();
  out += tail_;
  return out;
}
