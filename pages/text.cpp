/*
 * Byte-level text helpers: case folding of a-z only, three no-case comparisons that all come down
 * to StartsWithNoCase, trimming of blanks and tabs, an atoi-style reader with a ceiling, and a
 * default for a value that is absent or empty.
 */
#include "pages/text.h"

#include <algorithm>

namespace {

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

std::string UpperCase(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(), upper);
  return out;
}

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (upper(s[i]) != upper(prefix[i])) return false;
  return true;
}

// Checking the size first turns the prefix test into a full match.
bool EqualsNoCase(std::string_view a, std::string_view b) { return a.size() == b.size() && StartsWithNoCase(a, b); }

bool ContainsNoCase(std::string_view s, std::string_view what) {
  // Writing the bound as at + what.size() <= s.size() keeps unsigned sizes from wrapping round. An
  // empty `what` matches at 0, and a `what` longer than `s` never enters the loop.
  for (std::size_t at = 0; at + what.size() <= s.size(); ++at)
    if (StartsWithNoCase(s.substr(at), what)) return true;
  return false;
}

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

long long AtoiValue(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || (s[i] >= '\t' && s[i] <= '\r'))) ++i;
  bool minus = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) minus = s[i++] == '-';
  long long n = 0;
  // n is capped at 10^12 after each digit, so n * 10 + 9 stays far inside long long. For example,
  // "99999999999999" reads as 1000000000000.
  for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) n = std::min(n * 10 + (s[i] - '0'), 1'000'000'000'000LL);
  return minus ? -n : n;
}

std::string ValueOr(const std::optional<std::string> &value, const char *def) {
  return value && !value->empty() ? *value : std::string(def);
}
