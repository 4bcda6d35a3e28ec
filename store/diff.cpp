#include "store/diff.h"

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace {

constexpr std::size_t kContext = 3;
// Beyond this many cells the changed middle is shown as one block taken
// out and one put in: still a true diff, only not the shortest.
constexpr std::size_t kMaxCells = 4'000'000;

struct Line {
  std::string_view text;
  bool hasEnd;
  bool operator==(const Line &o) const { return text == o.text && hasEnd == o.hasEnd; }
};

std::vector<Line> splitLines(std::string_view s) {
  std::vector<Line> lines;
  std::size_t start = 0;
  while (start < s.size()) {
    std::size_t end = s.find('\n', start);
    if (end == std::string_view::npos) {
      lines.push_back({s.substr(start), false});
      break;
    }
    lines.push_back({s.substr(start, end - start), true});
    start = end + 1;
  }
  return lines;
}

enum class Op { Same, Gone, Added };

struct Step {
  Op op;
  std::size_t a, b;  // the line of each text this step stands at
};

// The steps from a to b: common lines kept, the middle by longest common
// subsequence.
std::vector<Step> editScript(const std::vector<Line> &a, const std::vector<Line> &b) {
  std::size_t head = 0;
  while (head < a.size() && head < b.size() && a[head] == b[head]) ++head;
  std::size_t tail = 0;
  while (tail < a.size() - head && tail < b.size() - head && a[a.size() - 1 - tail] == b[b.size() - 1 - tail]) ++tail;
  std::size_t n = a.size() - head - tail, m = b.size() - head - tail;

  std::vector<Step> steps;
  for (std::size_t i = 0; i < head; ++i) steps.push_back({Op::Same, i, i});
  if (n * m <= kMaxCells && n && m) {
    // lcs[i][j]: common lines of a[head+i..] and b[head+j..].
    std::vector<std::vector<unsigned>> lcs(n + 1, std::vector<unsigned>(m + 1, 0));
    for (std::size_t i = n; i-- > 0;)
      for (std::size_t j = m; j-- > 0;)
        lcs[i][j] = a[head + i] == b[head + j] ? lcs[i + 1][j + 1] + 1 : std::max(lcs[i + 1][j], lcs[i][j + 1]);
    std::size_t i = 0, j = 0;
    while (i < n || j < m) {
      if (i < n && j < m && a[head + i] == b[head + j]) {
        steps.push_back({Op::Same, head + i++, head + j++});
      } else if (i < n && (j == m || lcs[i + 1][j] >= lcs[i][j + 1])) {
        steps.push_back({Op::Gone, head + i++, head + j});  // lines taken out come first, as diff shows them
      } else {
        steps.push_back({Op::Added, head + i, head + j++});
      }
    }
  } else {
    for (std::size_t i = 0; i < n; ++i) steps.push_back({Op::Gone, head + i, head});
    for (std::size_t j = 0; j < m; ++j) steps.push_back({Op::Added, head + n, head + j});
  }
  for (std::size_t k = 0; k < tail; ++k) steps.push_back({Op::Same, head + n + k, head + m + k});
  return steps;
}

// The hunks of an edit script as [first, end) step ranges: context before
// a change, then changes until more than twice the context of unchanged
// lines follows, then context after.
std::vector<std::pair<std::size_t, std::size_t>> hunks(const std::vector<Step> &steps) {
  std::vector<std::pair<std::size_t, std::size_t>> out;
  std::size_t k = 0;
  while (k < steps.size()) {
    while (k < steps.size() && steps[k].op == Op::Same) ++k;
    if (k == steps.size()) break;
    std::size_t first = k >= kContext ? k - kContext : 0;
    std::size_t last = k;  // one past the last change
    for (std::size_t s = k; s < steps.size(); ++s) {
      if (steps[s].op != Op::Same) last = s + 1;
      else if (s - last + 1 > 2 * kContext) break;
    }
    k = std::min(steps.size(), last + kContext);
    out.emplace_back(first, k);
  }
  return out;
}

std::string range(std::size_t start, std::size_t count) {
  // As diff writes it: an empty range names the line before it.
  std::string s = std::to_string(count ? start + 1 : start);
  if (count != 1) s += "," + std::to_string(count);
  return s;
}

}  // namespace

std::vector<DiffLine> NumberedDiff(std::string_view before, std::string_view after) {
  std::vector<Line> a = splitLines(before), b = splitLines(after);
  std::vector<Step> steps = editScript(a, b);
  std::vector<DiffLine> out;
  for (auto [first, end] : hunks(steps)) {
    for (std::size_t s = first; s < end; ++s) {
      const Step &st = steps[s];
      const Line &line = st.op == Op::Added ? b[st.b] : a[st.a];
      DiffLine::Kind kind = st.op == Op::Same ? DiffLine::Same : st.op == Op::Gone ? DiffLine::Removed : DiffLine::Added;
      out.push_back({kind, st.op == Op::Added ? 0 : st.a + 1, st.op == Op::Gone ? 0 : st.b + 1, line.text, s == first,
                     line.hasEnd});
    }
  }
  return out;
}

std::string UnifiedDiff(std::string_view before, std::string_view after, std::string_view fromName,
                        std::string_view toName, const std::function<std::string(std::string_view)> &show) {
  std::vector<Line> a = splitLines(before), b = splitLines(after);
  std::vector<Step> steps = editScript(a, b);
  std::string out;
  for (auto [first, end] : hunks(steps)) {
    std::size_t aCount = 0, bCount = 0;
    for (std::size_t s = first; s < end; ++s) {
      aCount += steps[s].op != Op::Added;
      bCount += steps[s].op != Op::Gone;
    }
    if (out.empty()) out = "--- " + std::string(fromName) + "\n+++ " + std::string(toName) + "\n";
    out += "@@ -" + range(steps[first].a, aCount) + " +" + range(steps[first].b, bCount) + " @@\n";
    for (std::size_t s = first; s < end; ++s) {
      const Line &line = steps[s].op == Op::Added ? b[steps[s].b] : a[steps[s].a];
      out += steps[s].op == Op::Same ? ' ' : steps[s].op == Op::Gone ? '-' : '+';
      out += show(line.text);
      out += '\n';
      if (!line.hasEnd) out += "\\ No newline at end of file\n";
    }
  }
  return out;
}
