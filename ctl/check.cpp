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

// Builds one object of the --json array. Any severity other than Error is written as "warning",
// and every text goes through JsonString, so bytes that are not UTF-8 still give valid JSON.
std::string jsonFinding(const Finding &f) {
  return "{\"file\": " + JsonString(f.file) + ", \"line\": " + std::to_string(f.line) +
         ", \"severity\": " + (f.severity == Severity::Error ? "\"error\"" : "\"warning\"") +
         ", \"statement\": " + JsonString(f.statement) + ", \"problem\": " + JsonString(f.problem) +
         ", \"advice\": " + JsonString(f.advice) + "}";
}

int runCheck(Context &c, const Request &r) {
  int status = kOk;
  // Both files are read before anything is checked. If CONFIG.SYS cannot be read, AUTOEXEC.BAT is
  // not tried, and the status ReadOrRefuse set is returned as it stands.
  std::optional<std::string> configText = ReadOrRefuse(c, c.s.config, status);
  if (!configText) return status;
  std::optional<std::string> aeText = ReadOrRefuse(c, c.s.autoexec, status);
  if (!aeText) return status;

  BootCheck check = CheckStartupFiles(*configText, *aeText, c.cp, BootDriveOf(c.s.config));
  // The filter runs before DisplayCheck and before the exit status is taken from the shown
  // findings, so with --errors-only, warnings neither print nor make the status 1.
  if (r.errorsOnly) std::erase_if(check.findings, [](const Finding &f) { return f.severity != Severity::Error; });
  CheckDisplay shown = DisplayCheck(check);

  if (c.s.json) {
    std::string out = "[";
    // out.size() > 1 means an object already follows "[", so only the first finding goes without a
    // comma; two findings give "[{...},\n {...}]\n".
    for (const Finding &f : shown.findings) out += (out.size() > 1 ? ",\n " : "") + jsonFinding(f);
    Print(out + "]\n");
  } else {
    for (const Finding &f : shown.findings) Print(FindingLine(f) + "\n    " + f.advice + "\n");
  }
  // Unchecked drives are told on standard error in both output modes and do not change the exit
  // status.
  for (char letter : check.uncheckedDrives)
    Complain(std::string("not checked: the names on drive ") + letter + ":, which has no folder (--drive " + letter +
             ":=FOLDER)");
  return shown.findings.empty() ? kOk : kAbsent;
}

}  // namespace

// The false after runCheck marks check as not a change command, so it cannot stand in an apply
// script.
CommandDef CheckCommand() {
  return {"check", "Look up what the start-up files name: will the system boot?",
          [](CLI::App &cmd, Request &r) {
            cmd.add_flag("--errors-only", r.errorsOnly, "Show errors alone, and end with 1 only for them");
          },
          runCheck, false,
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
      "cannot be read or a refused command line.\n"};
}
