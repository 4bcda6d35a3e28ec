/*
 * Turns a Save's notes and each file's before and after texts into the review window's lines.
 * Notes come first, then each file gets a heading, and each changed file gets its numbered diff
 * with a marker at each hunk start, followed by a blank note.
 */
#include "app/review.h"

#include <cstdio>

#include "store/diff.h"

namespace {

// Builds a six-wide line-number column, where 0 means the line has no number on that side and
// becomes six blanks; 42 gives "   42 ".
std::string number(std::size_t n) {
  char buf[32];
  if (n == 0) return std::string(6, ' ');
  std::snprintf(buf, sizeof buf, "%5zu ", n);
  return buf;
}

}  // namespace

std::vector<ReviewLine> ReviewLines(const std::vector<ReviewLine> &notes, const std::vector<ReviewFile> &files) {
  std::vector<ReviewLine> out = notes;
  if (!notes.empty()) out.push_back({ReviewLine::Note, ""});
  for (const ReviewFile &f : files) {
    std::vector<DiffLine> lines = NumberedDiff(f.before, f.after);
    std::string heading = f.label + ": " + f.shownName;
    if (lines.empty()) {
      out.push_back({ReviewLine::Heading, heading + ": no change"});
      continue;
    }
    out.push_back({ReviewLine::Heading, heading});
    for (const DiffLine &l : lines) {
      if (l.hunkStart) {
        std::size_t from = l.oldLine ? l.oldLine : l.newLine;
        out.push_back({ReviewLine::Hunk, "@@ near line " + std::to_string(from) + " @@"});
      }
      std::string_view text = l.text;
      // Drops a trailing CR so CRLF lines show no stray character; a missing line end is still
      // flagged through hasEnd.
      if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
      char mark = l.kind == DiffLine::Same ? ' ' : l.kind == DiffLine::Removed ? '-' : '+';
      ReviewLine::Kind kind =
          l.kind == DiffLine::Same ? ReviewLine::Same : l.kind == DiffLine::Removed ? ReviewLine::Removed : ReviewLine::Added;
      std::string line = number(l.oldLine) + number(l.newLine) + mark + ' ' + std::string(text);
      if (!l.hasEnd) line += "   (no line end)";
      out.push_back({kind, line});
    }
    out.push_back({ReviewLine::Note, ""});
  }
  return out;
}
