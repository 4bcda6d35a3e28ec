// Which statements a command works on: the keyword with its separator, the
// statements that begin with it, and the choice among several.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/qarnfunc.h"

// A keyword carries its separator, as the pages pass it: "=" in CONFIG.SYS,
// a blank with --ae, unless the keyword already ends in one of them.
struct Keyword {
  std::string token;  // with the separator: what every command matches
  std::string bare;   // without it
  char separator = '=';
};

constexpr std::size_t kKeywordMax = 31;  // what the store compares of a keyword

// Why `given` (in the file's code page) cannot be a keyword, "" when it
// can. A name that is empty or blank, also behind SET, would stand for
// every line or every SET line.
std::string KeywordProblem(std::string_view given, bool ae);
Keyword KeywordOf(std::string_view given, bool ae);

// One line of a start-up file, numbered from 1, as the store reads it: the
// text up to the first Ctrl-Z, lines ending at LF, a CR before it dropped.
struct Statement {
  std::size_t line = 0;
  std::string text;   // the whole line
  std::string value;  // behind the token
};

// The lines that begin with `token` (letters in either case), as the
// store matches them.
std::vector<Statement> Matching(std::string_view bytes, std::string_view token);
// Every line that is a statement: not blank, not a REM comment.
std::vector<Statement> AllStatements(std::string_view bytes);

// The choice among the matching statements: --nth, --match, --all.
struct Selection {
  unsigned nth = 0;                  // 1 is the first; 0: not given
  std::optional<std::string> match;  // in the file's code page
  bool all = false;
};

struct Chosen {
  std::vector<std::size_t> picked;  // indices into the matching statements, in file order
  int status = 0;                   // 0, or the exit status of the problem
  std::string problem;
};

// `shown` is the keyword as the user gave it, for messages. With no
// --nth or --all, more than one candidate is refused (exit 2); an --nth
// beyond the candidates is an error (exit 1). No candidate is no error:
// each command decides what that means.
Chosen Choose(const std::vector<Statement> &matching, const Selection &sel, const std::string &shown,
              const std::string &shownMatch);

// A store LineTest that accepts the nth line it is asked about (1 is the
// first): the store asks about the lines that begin with the token, in
// order, so this picks the nth matching statement.
LineTest NthLine(std::size_t nth);
// One that accepts none: the store then appends.
LineTest NoLine();
