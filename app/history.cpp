#include "app/history.h"

#include <algorithm>
#include <map>
#include <string_view>

#include "store/qarnfunc.h"

namespace {
std::vector<SaveStep> g_steps;
}

void HistoryAfter(SaveStep &step) {
  bool changed = false;
  for (FileChange &f : step.files) {
    f.after = ReadFileBytes(f.file);
    changed |= f.after != f.before;
  }
  if (changed) g_steps.push_back(step);
}

bool HistoryEmpty() { return g_steps.empty(); }
std::vector<SaveStep> &History() { return g_steps; }
void HistoryClear() { g_steps.clear(); }

std::size_t ChangedLines(const std::string &before, const std::string &after) {
  std::map<std::string_view, long> count;
  auto tally = [&count](const std::string &text, long sign) {
    std::size_t start = 0;
    while (start < text.size()) {
      std::size_t end = text.find('\n', start);
      if (end == std::string::npos) end = text.size();
      count[std::string_view(text).substr(start, end - start)] += sign;
      start = end + 1;
    }
  };
  tally(before, 1);
  tally(after, -1);
  std::size_t gone = 0, added = 0;
  for (const auto &[line, n] : count) (n > 0 ? gone : added) += static_cast<std::size_t>(n > 0 ? n : -n);
  return std::max(gone, added);
}
