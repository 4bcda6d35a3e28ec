/*
 * Splits a start-up file's bytes into numbered lines and picks statements by a keyword token.
 * forEachLine stops at the first Ctrl-Z and hands each line on without its line end; Matching and
 * AllStatements collect from it, comparing ASCII letters in either case. KeywordOf builds the
 * token that Matching compares against the start of each line, KeywordProblem refuses tokens that
 * are empty or too long, and Choose narrows Matching's results by --match, --nth and --all.
 */
#include "ctl/select.h"

namespace {

// Only ASCII letters change, so code-page bytes above 127 must match exactly.
char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool startsNoCase(std::string_view line, std::string_view prefix) {
  if (line.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (upper(line[i]) != upper(prefix[i])) return false;
  return true;
}

// Only blanks and tabs count; an empty view is blank too.
bool blank(std::string_view s) { return s.find_first_not_of(" \t") == std::string_view::npos; }

template <class F>
void forEachLine(std::string_view bytes, F &&f) {
  std::string_view text = bytes.substr(0, bytes.find('\x1a'));
  std::size_t start = 0, number = 0;
  // Example: "A\r\nB\n" gives 1:A and 2:B. A final LF opens no extra line, and a CR is dropped
  // only when an LF follows it.
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    bool hasEnd = end != std::string_view::npos;
    std::string_view line = text.substr(start, hasEnd ? end - start : std::string_view::npos);
    if (hasEnd && !line.empty() && line.back() == '\r') line.remove_suffix(1);
    f(++number, line);
    if (!hasEnd) return;
    start = end + 1;
  }
}

bool containsNoCase(std::string_view text, std::string_view part) {
  // An empty part is in every text; otherwise each start position is tried in turn.
  if (part.empty()) return true;
  for (std::size_t i = 0; i + part.size() <= text.size(); ++i)
    if (startsNoCase(text.substr(i), part)) return true;
  return false;
}

}  // namespace

Keyword KeywordOf(std::string_view given, bool ae) {
  Keyword k;
  // Example: FILES gives token FILES= and bare FILES. ECHO with a blank behind it keeps that blank
  // as its separator even without --ae.
  if (!given.empty() && (given.back() == '=' || given.back() == ' ')) {
    k.separator = given.back();
    k.token = std::string(given);
    k.bare = std::string(given.substr(0, given.size() - 1));
  } else {
    k.separator = ae ? ' ' : '=';
    k.token = std::string(given) + k.separator;
    k.bare = std::string(given);
  }
  return k;
}

std::string KeywordProblem(std::string_view given, bool ae) {
  Keyword k = KeywordOf(given, ae);
  if (blank(k.bare)) return "the keyword is empty: it would stand for every line";
  // "SET " and "SET =": a variable without a name stands for every SET line.
  if (startsNoCase(k.bare, "SET") && given.size() > 3 && (given[3] == ' ' || given[3] == '\t' || given[3] == '=') &&
      blank(given.substr(3, given.size() - 3 - (given.back() == '=' ? 1 : 0))))
    return "the keyword names no variable behind SET: it would stand for every SET line";
  if (k.token.size() > kKeywordMax)
    return "the keyword with its separator is longer than " + std::to_string(kKeywordMax) +
           " characters: the store compares no more than that";
  return {};
}

std::vector<Statement> Matching(std::string_view bytes, std::string_view token) {
  std::vector<Statement> found;
  forEachLine(bytes, [&](std::size_t number, std::string_view line) {
    if (startsNoCase(line, token))
      found.push_back({number, std::string(line), std::string(line.substr(token.size()))});
  });
  return found;
}

std::vector<Statement> AllStatements(std::string_view bytes) {
  std::vector<Statement> found;
  forEachLine(bytes, [&](std::size_t number, std::string_view line) {
    if (blank(line)) return;
    std::string_view word = line.substr(0, line.find_first_of(" \t"));
    // Only the word REM on its own, in either case, is skipped: REMARK stays a statement.
    if (word.size() == 3 && startsNoCase(word, "REM")) return;
    found.push_back({number, std::string(line), {}});
  });
  return found;
}

Chosen Choose(const std::vector<Statement> &matching, const Selection &sel, const std::string &shown,
              const std::string &shownMatch) {
  Chosen c;
  for (std::size_t i = 0; i < matching.size(); ++i)
    if (!sel.match || containsNoCase(matching[i].value, *sel.match)) c.picked.push_back(i);
  const std::string which = sel.match ? " and hold \"" + shownMatch + "\"" : "";
  if (sel.nth) {
    // An --nth past the candidates clears the choice, so a caller acts on nothing.
    if (sel.nth > c.picked.size()) {
      c.status = 1;
      c.problem = c.picked.empty() ? "no statement matches " + shown + which
                                   : "only " + std::to_string(c.picked.size()) + " statement" +
                                         (c.picked.size() == 1 ? "" : "s") + " match " + shown + which +
                                         "; there is no number " + std::to_string(sel.nth);
      c.picked.clear();
      return c;
    }
    // --nth counts from 1 among the statements left after --match: --nth 2 takes the second.
    c.picked = {c.picked[sel.nth - 1]};
    return c;
  }
  // Without --all, a single candidate or none passes with status 0.
  if (!sel.all && c.picked.size() > 1) {
    c.status = 2;
    c.problem = std::to_string(c.picked.size()) + " statements match " + shown + which +
                (sel.match ? "; choose one with --nth N, or all with --all"
                           : "; choose one with --nth N or --match TEXT, or all with --all");
    c.picked.clear();
  }
  return c;
}

LineTest NthLine(std::size_t nth) {
  // The counter lives in the returned function: with nth 2 it answers no, yes, then no for every
  // later line.
  return [nth, seen = std::size_t{0}](std::string_view) mutable { return ++seen == nth; };
}

LineTest NoLine() {
  return [](std::string_view) { return false; };
}
