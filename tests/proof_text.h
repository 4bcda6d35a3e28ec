// How a start-up file reads as text, written plainly and apart from the
// store, for tests and fuzz targets that check the store's and the pages'
// results against it: lines end at LF or CR LF (any other CR is text), the
// first Ctrl-Z ends the text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace prooftext {

struct TextLine {
  std::string text;
  bool hasEnd;
};

struct Text {
  std::vector<TextLine> lines;
  std::string tail;  // the first Ctrl-Z and everything behind it
};

inline Text Parse(std::string_view bytes) {
  Text t;
  std::string current;
  bool inTail = false;
  for (char c : bytes) {
    if (inTail) {
      t.tail += c;
    } else if (c == '\x1a') {
      inTail = true;
      t.tail += c;
    } else if (c == '\n') {
      // A line ends at LF or CR LF; any other CR is part of the line.
      if (!current.empty() && current.back() == '\r') current.pop_back();
      t.lines.push_back({current, true});
      current.clear();
    } else {
      current += c;
    }
  }
  if (!current.empty()) t.lines.push_back({current, false});
  return t;
}

inline char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

// Whether `line` begins with `keyword`, letters compared without case.
inline bool BeginsWith(std::string_view line, std::string_view keyword) {
  if (line.size() < keyword.size()) return false;
  for (std::size_t i = 0; i < keyword.size(); ++i)
    if (Upper(line[i]) != Upper(keyword[i])) return false;
  return true;
}

// The statements the pages read or write. A line that begins with none of
// them is no page's business and must come through any Save as it was.
inline const std::vector<std::string> &PageKeywords() {
  static const std::vector<std::string> words = {
      "DISKCACHE", "IFS",         "RUN",      "SET PATH",  "LIBPATH",    "SET DPATH",     "SET RUNWORKPLACE",
      "SET COMSPEC", "SET AUTOSTART", "SET RESTARTOBJECTS", "SWAPPATH", "BUFFERS", "SET PROMPT", "PROTECTONLY",
      "PRIORITY",  "SET KEYS",    "SET DELDIR", "REM SET DELDIR", "MAXWAIT", "TIMESLICE", "THREADS",
      "FILES",     "RMSIZE",      "DOS",      "BREAK",     "PATH",       "PROMPT",        "LOADHIGH DOSKEY"};
  return words;
}

inline bool PagesLine(std::string_view line) {
  for (const std::string &k : PageKeywords())
    if (BeginsWith(line, k)) return true;
  return false;
}

// "" when every line of `before` that no page deals with stands in `after`
// too, in the same order, and the tail behind a Ctrl-Z is the same; else
// what went missing.
inline std::string LostText(std::string_view before, std::string_view after) {
  Text b = Parse(before), a = Parse(after);
  std::size_t at = 0;
  for (const TextLine &line : b.lines) {
    if (PagesLine(line.text)) continue;
    while (at < a.lines.size() && a.lines[at].text != line.text) ++at;
    if (at == a.lines.size()) return "line lost: \"" + line.text + "\"";
    ++at;
  }
  if (a.tail != b.tail) return "text behind the Ctrl-Z changed";
  return {};
}

}  // namespace prooftext
