// What the parts of qarnctl share: the options, one command as asked for,
// exit statuses and the way results and refusals are told.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "store/codepage.h"

namespace CLI {
class App;
}

// Exit statuses.
constexpr int kOk = 0;
constexpr int kAbsent = 1;  // get, list: no such statement
constexpr int kFailed = 1;  // a change the store could not make, or a chosen statement that is not there
constexpr int kError = 2;   // a refused command line; get, list: a file that cannot be read

// The program's own options: before or after the command.
struct Settings {
  std::string config, autoexec;
  bool configGiven = false, aeGiven = false;
  std::vector<std::string> driveArgs;  // as given, for qarnctl-show
  std::vector<std::pair<char, std::string>> drives;
  unsigned codePage = 0;
  bool dryRun = false, json = false, version = false;
  std::optional<std::string> backup;  // the suffix
};

// One command: from the command line, or one line of an apply script.
struct Request {
  std::string command;
  bool ae = false;
  std::string keyword, value, item, script, page;
  // The choice among several statements.
  unsigned nth = 0;
  std::optional<std::string> match;
  bool all = false;
  // add: beside the chosen statement.
  bool before = false, after = false;
  // list-add: where the item goes.
  bool first = false;
  std::optional<std::string> beforeItem, afterItem;
  std::string sep = ";";
  bool existing = false;
  bool keywords = false;  // list --keywords
  bool errorsOnly = false;  // check --errors-only
};

struct Context {
  Settings s;
  CodePageTable cp;
};

// A command of qarnctl: its name, help, arguments and options, and what it
// does. `change` commands may stand in an apply script.
struct CommandDef {
  const char *name;
  const char *summary;
  std::function<void(CLI::App &, Request &)> arguments;
  std::function<int(Context &, const Request &)> run;
  bool change = false;
  std::string footer;
};
const std::vector<CommandDef> &Commands();

// The command-line parser: the program's options (only --ae in a script,
// where `s` is null) and every command with its own.
std::unique_ptr<CLI::App> MakeParser(Settings *s, Request &r);

void Complain(const std::string &text);
void Print(const std::string &text);
// A refusal (or failure) with its exit status: on standard error behind
// `where`, and as {"error": ...} with --json, with `json` fields in front.
int Refuse(const Context &c, int status, const std::string &message, const std::string &json = "",
           const std::string &where = "");

// Code-page bytes of a UTF-8 text from the command line; no value, and
// `problem` said, when the code page has no byte for a character of it.
std::optional<std::string> Encode(const Context &c, const std::string &utf8, std::string &problem);
// The file's bytes; when it cannot be read, the store's words for why are
// told as a refusal and `status` is its exit status.
std::optional<std::string> ReadOrRefuse(const Context &c, const std::string &file, int &status);
