// What a rewrite would change, shown as `diff -u` shows it, or line by
// line with both texts' line numbers for the window's review.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// A unified diff of two texts split at LF, with three lines of context;
// "" when they are the same. `show` turns a line's bytes (its CR, if any,
// included) into the text printed; line ends are LF.
std::string UnifiedDiff(std::string_view before, std::string_view after, std::string_view fromName,
                        std::string_view toName, const std::function<std::string(std::string_view)> &show);

// One line of a numbered diff. `oldLine`/`newLine` count from 1; 0 where
// the line is not in that text. A hunk begins after a line with
// `hunkStart` set; `text` is the line without its LF (a CR stays).
struct DiffLine {
  enum Kind { Same, Removed, Added } kind;
  std::size_t oldLine, newLine;
  std::string_view text;
  bool hunkStart;
  bool hasEnd;  // false: the text's last line, without a line end
};

// The changed lines of two texts split at LF with three lines of context
// around each change, as UnifiedDiff groups them; empty when the texts are
// the same. The views point into `before` and `after`.
std::vector<DiffLine> NumberedDiff(std::string_view before, std::string_view after);
