/*
 * Runs a script of change commands as one batch. Each line is split into words and parsed by the
 * same parser as the command line; blank lines are skipped but still counted. Every line is
 * prepared before any runs. A line that does not parse, is not a change or is refused stops the
 * whole script with its line number, and no file is touched. The prepared steps then go together
 * to RunChanges.
 */
#include "ctl/apply.h"

#include <CLI/CLI.hpp>

#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

#include "ctl/change.h"
#include "ctl/json.h"
#include "ctl/words.h"

namespace {

// "-" reads standard input. A file is read in binary, so its bytes reach the word splitter
// unchanged. A read error gives no text rather than part of it.
std::optional<std::string> readScript(const std::string &name) {
  std::ostringstream text;
  if (name == "-") {
    text << std::cin.rdbuf();
    return text.str();
  }
  std::ifstream in(name, std::ios::binary);
  if (!in) return std::nullopt;
  text << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return text.str();
}

}  // namespace

int Apply(Context &c, const Request &r) {
  const std::string name = r.script == "-" ? "standard input" : r.script;
  std::optional<std::string> text = readScript(r.script);
  if (!text) return Refuse(c, kError, "cannot read the script " + r.script, "\"changed\": false, ");
  std::vector<NumberedStep> steps;
  std::istringstream lines(*text);
  std::string line;
  for (std::size_t number = 1; std::getline(lines, line); ++number) {
    auto refuse = [&](int status, const std::string &message) {
      return Refuse(c, status, message, "\"changed\": false, \"line\": " + std::to_string(number) + ", ",
                    name + ": line " + std::to_string(number) + ": ");
    };
    std::string problem;
    std::optional<std::vector<std::string>> words = SplitWords(line, problem);
    if (!words) return refuse(kError, problem);
    if (words->empty()) continue;
    Request one;
    std::unique_ptr<CLI::App> parser = MakeParser(nullptr, one);
    try {
      // CLI11's parse of a vector takes the arguments last first, hence the reversed copy.
      std::vector<std::string> args(words->rbegin(), words->rend());
      parser->parse(args);
    } catch (const CLI::ParseError &e) {
      return refuse(kError, e.get_name() == "CallForHelp" ? "no --help in a script" : e.what());
    }
    const CommandDef *def = nullptr;
    for (const CommandDef &d : Commands())
      if (d.name == one.command) def = &d;
    // A line naming a command that does not change the files is refused, and the message lists the
    // commands that do.
    if (!def || !def->change) {
      std::string changes;
      for (const CommandDef &d : Commands())
        if (d.change) changes += std::string(changes.empty() ? "" : ", ") + d.name;
      return refuse(kError, "a script holds changes: " + changes);
    }
    Outcome refused;
    std::optional<Step> step = PrepareChange(c, one, refused);
    if (!step) return refuse(refused.status, refused.message);
    steps.push_back({number, std::move(*step)});
  }
  return RunChanges(c, steps, name);
}
