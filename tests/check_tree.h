// A drive C: holding what the sample start-up files name, and the seeded
// faults that the boot check must find in them: shared by the library's
// tests, qarnctl's tests and the benchmark.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#ifndef QARN_EXAMPLES_DIR
#define QARN_EXAMPLES_DIR "examples"
#endif

namespace checktree {

namespace fs = std::filesystem;

// Spelt in mixed case on purpose: OS/2 names find them in any case.
inline const std::vector<std::string> kFiles = {
    "OS2/HPFS.IFS",        "OS2/PMSHELL.EXE",     "OS2/cmd.exe",         "OS2/CACHE.EXE",
    "OS2/BOOT/IBMKBD.SYS", "OS2/BOOT/ibm1flpy.add", "OS2/BOOT/IBM1S506.ADD", "OS2DASD.DMD",
    "OS2/PRINT01.SYS",     "OS2/TESTCFG.SYS",     "OS2/DOS.SYS",         "OS2/PMDD.SYS",
    "OS2/OS2CDROM.DMD",    "OS2/CDFS.IFS",        "OS2/POINTDD.SYS",     "OS2/Mouse.sys",
    "OS2/COM.SYS",         "OS2/MDOS/COMMAND.COM", "OS2/MDOS/VEMM.SYS",  "OS2/MDOS/VXMS.SYS",
    "OS2/MDOS/VDPMI.SYS",  "OS2/MDOS/VWIN.SYS",   "OS2/MDOS/VCDROM.SYS", "OS2/MDOS/VMOUSE.SYS",
    "OS2/MDOS/VVGA.SYS",   "OS2/SYSTEM/LOGDAEM.EXE", "IBM2SCSI.TXT",
};

inline const std::vector<std::string> kFolders = {
    "OS2/DLL",      "OS2/APPS/DLL",  "MMOS2/DLL",   "tools/dll",         "OS2/MDOS/WINOS2", "OS2/INSTALL",
    "tools/bin",    "OS2/BITMAP",    "MMOS2/INSTALL", "OS2/HELP/TUTORIAL", "MMOS2/HELP",    "OS2/BOOK",
    "tools/dos",    "OS2/SYSTEM",
};

// Builds the tree under `root`; false when it cannot.
inline bool MakeSampleTree(const fs::path &root) {
  std::error_code ec;
  for (const std::string &folder : kFolders) fs::create_directories(root / folder, ec);
  if (ec) return false;
  for (const std::string &file : kFiles) {
    fs::create_directories((root / file).parent_path(), ec);
    std::ofstream(root / file) << "x";
    if (!fs::is_regular_file(root / file)) return false;
  }
  return true;
}

inline std::string ReadSample(const char *name) {
  std::ifstream in(fs::path(QARN_EXAMPLES_DIR) / name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// `text` with its line `n` (from 1) replaced by `line`, or `line` added
// when the text has fewer lines.
inline std::string WithLine(const std::string &text, std::size_t n, const std::string &line) {
  std::string out;
  std::size_t at = 0, number = 0;
  bool done = false;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    end = end == std::string::npos ? text.size() : end + 1;
    out += ++number == n ? line + "\r\n" : text.substr(at, end - at);
    done = done || number == n;
    at = end;
  }
  if (!done) out += line + "\r\n";
  return out;
}

struct SeededFault {
  const char *name;
  bool autoexec;      // the fault is in AUTOEXEC.BAT
  std::size_t line;   // the line it replaces; past the end: added as line 69 (or 16)
  const char *text;   // the line
  // The one finding expected, as FindingLine gives it ({C} stands for the
  // host folder of drive C:); "" for none.
  const char *expected;
};

// The sample files on their tree check clean; each of these lines makes
// exactly one finding.
inline const std::vector<SeededFault> kSeededFaults = {
    {"DriverWithPath", false, 51, "DEVICE=C:\\OS2\\BOOT\\MOUSE.SYS",
     "CONFIG.SYS:51: error: DEVICE=C:\\OS2\\BOOT\\MOUSE.SYS: file not found on drive C: ({C})"},
    {"DriverWithoutPath", false, 42, "BASEDEV=IBM2SCSI.ADD",
     "CONFIG.SYS:42: error: BASEDEV=IBM2SCSI.ADD: not found in the root, \\OS2\\BOOT or \\OS2 of drive C: ({C})"},
    {"BaseDriverWithPath", false, 42, "BASEDEV=C:\\OS2\\BOOT\\IBM1S506.ADD",
     "CONFIG.SYS:42: error: BASEDEV=C:\\OS2\\BOOT\\IBM1S506.ADD: a base driver is named with a drive or path, which "
     "the system does not take here"},
    {"TypoKeyword", false, 52, "DEVCE=C:\\OS2\\COM.SYS",
     "CONFIG.SYS:52: warning: DEVCE=C:\\OS2\\COM.SYS: unknown statement DEVCE; DEVICE is one letter away"},
    {"TypoSwapped", false, 11, "LIBAPTH=.;C:\\OS2\\DLL;",
     "CONFIG.SYS:11: warning: LIBAPTH=.;C:\\OS2\\DLL;: unknown statement LIBAPTH; LIBPATH is one letter away"},
    {"DuplicateLibpath", false, 69, "LIBPATH=.;C:\\OS2\\DLL;",
     "CONFIG.SYS:11: warning: LIBPATH=.;C:\\OS2\\DLL;C:\\OS2\\MDOS;C:\\;C:\\OS2\\APPS\\DLL;C:\\MMOS2\\DLL;C:\\TOOLS\\DLL;: "
     "LIBPATH stands 2 times (lines 11, 69): the system takes the last one, line 69, and not this one"},
    {"MissingSwapFolder", false, 33, "SWAPPATH=C:\\SWAP 2048 4096",
     "CONFIG.SYS:33: error: SWAPPATH=C:\\SWAP 2048 4096: swap file folder C:\\SWAP not found on drive C: ({C})"},
    {"TooManyBuffers", false, 25, "BUFFERS=500",
     "CONFIG.SYS:25: warning: BUFFERS=500: 500 is outside the range 1 to 100"},
    {"MissingPathEntry", true, 4, "PATH C:\\OS2;C:\\DOS;C:\\",
     "AUTOEXEC.BAT:4: warning: PATH C:\\OS2;C:\\DOS;C:\\: folder C:\\DOS not found on drive C: ({C})"},
    {"MissingShell", false, 3, "PROTSHELL=C:\\OS2\\PMSHELL2.EXE",
     "CONFIG.SYS:3: error: PROTSHELL=C:\\OS2\\PMSHELL2.EXE: file not found on drive C: ({C})"},
    {"CommentNeverChecked", false, 51, "REM DEVCE=C:\\NOWHERE\\MOUSE.SYS", ""},
};

// `pattern` with {C} put in.
inline std::string Expand(std::string pattern, const std::string &driveC) {
  for (std::size_t at; (at = pattern.find("{C}")) != std::string::npos;) pattern.replace(at, 3, driveC);
  return pattern;
}

}  // namespace checktree
