// What the boot check knows about CONFIG.SYS statements: the keywords the
// system knows, which of them it takes once, and the ranges and forms of
// the values the pages read and write.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bootcheck {

// Keywords in capitals; SET statements as "SET NAME".
bool IsKnownKeyword(std::string_view keyword);
bool IsKnownSetName(std::string_view name);

// A known keyword (or SET name) that `word` is a slip of the keyboard
// away from: one letter for words of up to five letters, two for longer
// ones, a swap of two neighbours counting as one; words of three letters
// or fewer are never guessed. "" when there is none.
std::string NearestKeyword(std::string_view word);
std::string NearestSetName(std::string_view name);

// Statements the system takes once: a second one replaces the first.
// Every SET name is one of them.
bool TakenOnce(std::string_view keyword);

// Letters of an optimal alignment: insert, delete, change or swap two
// neighbours. Stops counting above `limit` and gives limit + 1.
std::size_t EditDistance(std::string_view a, std::string_view b, std::size_t limit);

struct ValueProblem {
  std::string problem;
  std::string advice;
};

// What is wrong with the value of statement `keyword` (in capitals) by the
// rules of the page that shows it; nothing for keywords without a rule.
// `show` turns bytes of the file into text for the messages.
using ShowText = std::function<std::string(std::string_view)>;
std::vector<ValueProblem> CheckValue(std::string_view keyword, std::string_view value, const ShowText &show);

// The numeric ranges, for the help and the tests: keyword, lowest, highest
// and the page that shows the statement.
struct NumberRule {
  const char *keyword;
  long min, max;
  const char *page;
};
const std::vector<NumberRule> &NumberRules();

}  // namespace bootcheck
