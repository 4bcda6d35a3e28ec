// One line of an apply script, split into words.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The words of one script line as a POSIX shell splits them: blanks between
// words, '...' taken as it stands, "..." with \ before " \ $ ` taken
// literally, \ outside quotes taking the next character, # starting a
// comment at the beginning of a word. Nothing is expanded. No value, and
// `problem` said, for an unfinished quote.
std::optional<std::vector<std::string>> SplitWords(std::string_view line, std::string &problem);
