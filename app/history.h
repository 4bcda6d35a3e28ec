// What each main Save of this run did to the start-up files, so that it can
// be undone step by step. Standard library only.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// One file as a Save found it and as the Save left it.
struct FileChange {
  std::string file;                   // the name the pages worked on
  std::optional<std::string> before;  // no value: it could not be read
  std::optional<std::string> after;
};

// One main Save: CONFIG.SYS, then AUTOEXEC.BAT.
struct SaveStep {
  FileChange files[2];
};

// Adds the step, both files as the Save found and left them; a Save that
// changed nothing adds no step.
void HistoryAfter(SaveStep step);

bool HistoryEmpty();
std::vector<SaveStep> &History();
void HistoryClear();

// Lines that one text has and the other has not (a changed line counts
// once; lines that only moved do not count).
std::size_t ChangedLines(const std::string &before, const std::string &after);
