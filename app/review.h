// What the review window shows of a Save: per file, its name and its
// changed lines with both line numbers, marked + and -.
#pragma once

#include <string>
#include <vector>

#include "pm/pm.h"
#include "store/qarnfunc.h"

// One file of the review: `label` says which one ("CONFIG.SYS"), `shownName`
// is its host name (UTF-8).
struct ReviewFile {
  std::string label;
  std::string shownName;
  std::string before, after;
};

// The review's lines: `notes` (pages that stopped, findings) first, then
// every file, "no change" for a file that stays as it is.
std::vector<ReviewLine> ReviewLines(const std::vector<ReviewLine> &notes, const std::vector<ReviewFile> &files);
