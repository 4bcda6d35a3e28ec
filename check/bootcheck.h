// Will it boot? What CONFIG.SYS and AUTOEXEC.BAT name, looked up on the
// drive map before the machine finds out: drivers and programs that are not
// there, search-path folders that are gone, values out of the pages' range,
// statements that stand twice and keywords that are a typo of a known one.
// Standard library only: the window and qarnctl check alike.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "store/codepage.h"

enum class Severity { Error, Warning };

// One thing wrong with one line. Every text is UTF-8, converted from the
// files' code page.
struct Finding {
  std::string file;       // "CONFIG.SYS" or "AUTOEXEC.BAT"
  std::size_t line = 0;   // counted from 1
  std::string statement;  // the line as written, without blanks around it
  Severity severity = Severity::Warning;
  std::string problem;    // what is wrong
  std::string advice;     // what to do
};

struct BootCheck {
  std::vector<Finding> findings;  // in the order of the files and their lines
  // Drives that names stand on but that have no folder in the drive map:
  // what is on them was not looked up.
  std::vector<char> uncheckedDrives;
};

// Checks the two texts (bytes in code page `cp`, as the files hold them;
// the text ends at a Ctrl-Z, as the store reads it). Names are looked up
// through the drive map of host/hostpath.h. `bootDrive` is the drive the
// system starts from: base drivers are looked for there, and names without
// a drive stand on it. An empty text is a file without statements.
BootCheck CheckStartupFiles(std::string_view config, std::string_view autoexec, const CodePageTable &cp,
                            char bootDrive);

// "CONFIG.SYS:12: error: DEVICE=C:\OS2\MOUSE.SYS: file not found on drive C: (/mnt/os2)"
std::string FindingLine(const Finding &f);

// What the window shows: the findings, errors first (then by file and
// line), each line followed by its advice indented on the next line, and a
// closing note on drives that were not looked at; and the status line's
// summary: "Check: 2 errors, 3 warnings", or "Check: no problems found".
struct CheckDisplay {
  std::vector<Finding> findings;  // in the order shown
  std::string text;               // "" when there is nothing to show
  std::string summary;
};

CheckDisplay DisplayCheck(const BootCheck &check);

// The same, straight from the texts.
CheckDisplay CheckForDisplay(std::string_view config, std::string_view autoexec, const CodePageTable &cp,
                             char bootDrive);

// "Check: 2 errors, 3 warnings" (singular for one); "Check: no problems
// found" when both are 0.
std::string CheckSummary(std::size_t errors, std::size_t warnings);
