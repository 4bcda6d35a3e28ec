// qarnctl check: the boot check of check/bootcheck.h on the chosen files.
#pragma once

#include <string>

#include "store/codepage.h"

namespace CLI {
class App;
}

struct CheckOptions {
  bool errorsOnly = false;
};

// Adds the command and its options to `app`.
CLI::App *AddCheckCommand(CLI::App &app, CheckOptions &options);

// Prints the findings of the two files; the exit status: 0 none, 1 errors
// or warnings (errors alone with errorsOnly), 2 a file cannot be read.
int RunCheck(const CheckOptions &options, const std::string &config, const std::string &autoexec,
             const CodePageTable &cp, bool json);
