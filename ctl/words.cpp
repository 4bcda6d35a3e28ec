/*
 * Splits a command line into words much as a shell does: blanks, tabs and line ends separate
 * words, and a # that starts a word ends the line. Single quotes keep their text as it is. An
 * unclosed quote sets `problem` and gives no value.
 */
#include "ctl/words.h"

std::optional<std::vector<std::string>> SplitWords(std::string_view line, std::string &problem) {
  std::vector<std::string> words;
  std::string word;
  bool inWord = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    char ch = line[i];
    if (ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n') {
      if (inWord) words.push_back(std::move(word));
      word.clear();
      inWord = false;
    } else if (ch == '#' && !inWord) {
      break;
    } else if (ch == '\'') {
      std::size_t end = line.find('\'', i + 1);
      if (end == std::string_view::npos) {
        problem = "a ' is not closed";
        return std::nullopt;
      }
      word += line.substr(i + 1, end - i - 1);
      inWord = true;
      i = end;
    } else if (ch == '"') {
      std::size_t j = i + 1;
      for (; j < line.size() && line[j] != '"'; ++j) {
        // Inside double quotes, a backslash escapes only a double quote, a backslash, $ and a
        // backquote; before anything else it is kept.
        if (line[j] == '\\' && j + 1 < line.size() && std::string_view("\"\\$`").find(line[j + 1]) != std::string_view::npos)
          ++j;
        word += line[j];
      }
      if (j >= line.size()) {
        problem = "a \" is not closed";
        return std::nullopt;
      }
      inWord = true;
      i = j;
    } else if (ch == '\\') {
      // A backslash at the very end adds nothing yet still makes a word, so a lone backslash gives
      // one empty word.
      if (i + 1 < line.size()) word += line[++i];
      inWord = true;
    } else {
      word += ch;
      inWord = true;
    }
  }
  if (inWord) words.push_back(std::move(word));
  return words;
}
