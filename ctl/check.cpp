// qarnctl check: what the start-up files name, looked up on the drive map
// before the machine tries to boot from them.
#include "ctl/check.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <optional>

#include "app/filechoice.h"
#include "check/bootcheck.h"
#include "ctl/json.h"
#include "store/qarnfunc.h"

namespace {

constexpr int kClean = 0;
constexpr int kFound = 1;
constexpr int kUnreadable = 2;

void say(const std::string &text) { std::fprintf(stderr, "qarnctl: %s\n", text.c_str()); }

void print(const std::string &text) { std::fwrite(text.data(), 1, text.size(), stdout); }

// The file's bytes, or the store's words for why it cannot be read.
std::optional<std::string> readFile(const std::string &file) {
  if (std::optional<std::string> bytes = ReadFileBytes(file)) return bytes;
  std::string problem = ReadProblem(file);
  say(file + ": " + (problem.empty() ? "Error opening file for reading." : problem));
  return std::nullopt;
}

std::string jsonFinding(const Finding &f) {
  return "{\"file\": " + JsonString(f.file) + ", \"line\": " + std::to_string(f.line) +
         ", \"severity\": " + (f.severity == Severity::Error ? "\"error\"" : "\"warning\"") +
         ", \"statement\": " + JsonString(f.statement) + ", \"problem\": " + JsonString(f.problem) +
         ", \"advice\": " + JsonString(f.advice) + "}";
}

}  // namespace

CLI::App *AddCheckCommand(CLI::App &app, CheckOptions &options) {
  CLI::App *cmd = app.add_subcommand("check", "Look up what the start-up files name: will the system boot?");
  cmd->add_flag("--errors-only", options.errorsOnly, "Show errors alone, and end with 1 only for them");
  cmd->group("Commands");
  cmd->footer(
      "Prints each finding as FILE:LINE: error|warning: STATEMENT: WHAT IS WRONG, with what to\n"
      "do on the next line; errors first. Errors: a driver or program of DEVICE=, BASEDEV=, IFS=,\n"
      "PROTSHELL=, RUN=, CALL=, SHELL=, SET RUNWORKPLACE= or SET COMSPEC= that is not there, a\n"
      "base driver named with a path, a SWAPPATH folder that is not there. Warnings: search-path\n"
      "folders that are not there (LIBPATH, SET PATH, SET DPATH, SET HELP, SET BOOKSHELF,\n"
      "AUTOEXEC.BAT's PATH), values outside the pages' ranges and forms, a statement the system\n"
      "takes once standing twice, a keyword one or two letters from a known one.\n"
      "A BASEDEV= name is looked for in the root of the boot drive, then \\OS2\\BOOT, then \\OS2.\n"
      "Names on a drive without a folder in the drive map are not looked up (said on standard\n"
      "error). --json prints an array of {file, line, severity, statement, problem, advice}.\n"
      "Exit status: 0 nothing found, 1 errors or warnings (with --errors-only: errors), 2 a file\n"
      "cannot be read or a refused command line.\n");
  return cmd;
}

int RunCheck(const CheckOptions &options, const std::string &config, const std::string &autoexec,
             const CodePageTable &cp, bool json) {
  std::optional<std::string> configText = readFile(config);
  std::optional<std::string> aeText = readFile(autoexec);
  if (!configText || !aeText) return kUnreadable;

  BootCheck check = CheckStartupFiles(*configText, *aeText, cp, BootDriveOf(config));
  if (options.errorsOnly)
    std::erase_if(check.findings, [](const Finding &f) { return f.severity != Severity::Error; });
  CheckDisplay shown = DisplayCheck(check);

  if (json) {
    std::string out = "[";
    for (const Finding &f : shown.findings) out += (out.size() > 1 ? ",\n " : "") + jsonFinding(f);
    print(out + "]\n");
  } else {
    for (const Finding &f : shown.findings) print(FindingLine(f) + "\n    " + f.advice + "\n");
  }
  for (char letter : check.uncheckedDrives)
    say(std::string("not checked: the names on drive ") + letter + ":, which has no folder (--drive " + letter +
        ":=FOLDER)");
  return shown.findings.empty() ? kClean : kFound;
}
