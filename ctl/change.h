// The commands that change the files: set, delete, insert, add, list-add,
// list-remove, alone or many from a script, always in one batch of the
// store: all or nothing, each file written once.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ctl/command.h"

struct Outcome {
  int status = kOk;
  std::string message;  // for the user; "" when done
  std::string file;     // the file it concerns, when it concerns one
};

// The start-up files a change works on, and the temporary copies their
// rewrites go through.
struct StartupFiles {
  std::string config, autoexec, configTmp, aeTmp;
};

using Step = std::function<Outcome(const StartupFiles &)>;

// A change command made ready to run: its texts in the file's code page,
// its keyword and items checked. No value, and `refused` said, when the
// request cannot be run.
std::optional<Step> PrepareChange(const Context &c, const Request &r, Outcome &refused);

struct NumberedStep {
  std::size_t line;  // in the script; 0 for the command line
  Step step;
};

// Runs the steps in order in one batch and writes each changed file once,
// after its backup when asked; with --dry-run prints the diff instead.
// Says changed or unchanged. `script` names the script in messages.
int RunChanges(const Context &c, const std::vector<NumberedStep> &steps, const std::string &script);

// set, delete, insert, add, list-add, list-remove from the command line.
int RunChangeCommand(Context &c, const Request &r);
