#include "app/history.h"

#include <algorithm>
#include <unordered_map>
#include <string_view>

#include "store/qarnfunc.h"

namespace {
std::vector<SaveStep> g_steps;
}

void HistoryAfter(SaveStep &step) {
  bool changed = false;
  for (FileChange &f : step.files) {
    if (!f.after) f.after = ReadFileBytes(f.file);
    changed |= f.after != f.before;
  }
  if (changed) g_steps.push_back(step);
}

bool HistoryEmpty() { return g_steps.empty(); }
std::vector<SaveStep> &History() { return g_steps; }
void HistoryClear() { g_steps.clear(); }

namespace {

std::vector<std::string_view> linesOf(std::string_view text) {
  std::vector<std::string_view> lines;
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
  // A line both texts hold at the same place cancels out of the count
  // wherever it stands, so only the lines that differ there are tallied:
  // after a Save that is a few lines, not the whole file. What stands
  // behind a line added or dropped is lined up from the end.
  std::size_t head = 0;
  while (head < a.size() && head < b.size() && a[head] == b[head]) ++head;
  std::size_t ta = a.size(), tb = b.size();
  while (ta > head && tb > head && a[ta - 1] == b[tb - 1]) --ta, --tb;
  std::unordered_map<std::string_view, long> count;
  for (std::size_t i = head, j = head; i < ta || j < tb; ++i, ++j) {
    if (i < ta && j < tb && a[i] == b[j]) continue;
    if (i < ta) ++count[a[i]];
    if (j < tb) --count[b[j]];
  }
  std::size_t gone = 0, added = 0;
  for (const auto &[line, n] : count) (n > 0 ? gone : added) += static_cast<std::size_t>(n > 0 ? n : -n);
  return std::max(gone, added);
}
