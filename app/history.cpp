#include "app/history.h"

#include <algorithm>
#include <unordered_map>
#include <string_view>


namespace {
std::vector<SaveStep> g_steps;
}

void HistoryAfter(SaveStep step) {
  bool changed = false;
  for (const FileChange &f : step.files) changed |= f.after != f.before;
  if (changed) g_steps.push_back(std::move(step));
}

bool HistoryEmpty() { return g_steps.empty(); }
std::vector<SaveStep> &History() { return g_steps; }
void HistoryClear() { g_steps.clear(); }

namespace {

std::vector<std::string_view> linesOf(std::string_view text) {
  std::vector<std::string_view> lines;
  lines.reserve(text.size() / 32 + 1);
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

}  // namespace

std::size_t ChangedLines(const std::string &before, const std::string &after) {
  std::vector<std::string_view> a = linesOf(before), b = linesOf(after);
  // A line that both texts hold cancels out of the count wherever it
  // stands, so the texts are walked side by side and only the lines that
  // differ there are tallied: after a Save that is a few lines, not the
  // whole file. Where a line was added or dropped, the walk finds its
  // step again a few lines on.
  constexpr std::size_t kLookAhead = 8;
  std::unordered_map<std::string_view, long> count;
  std::size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    if (a[i] == b[j]) {
      ++i, ++j;
      continue;
    }
    std::size_t skipA = 0, skipB = 0;
    for (std::size_t d = 1; d <= kLookAhead && !skipA && !skipB; ++d) {
      if (i + d < a.size() && a[i + d] == b[j]) skipA = d;
      else if (j + d < b.size() && a[i] == b[j + d]) skipB = d;
    }
    if (!skipA && !skipB) skipA = skipB = 1;
    for (; skipA; --skipA) ++count[a[i++]];
    for (; skipB; --skipB) --count[b[j++]];
  }
  for (; i < a.size(); ++i) ++count[a[i]];
  for (; j < b.size(); ++j) --count[b[j]];
  std::size_t gone = 0, added = 0;
  for (const auto &[line, n] : count) (n > 0 ? gone : added) += static_cast<std::size_t>(n > 0 ? n : -n);
  return std::max(gone, added);
}
