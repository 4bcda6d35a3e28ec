// The boot check on real drive trees in scratch folders: the sample files
// check clean on a tree that holds what they name, each seeded fault gives
// its one finding, and the rules for values, duplicates and typos.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "check/bootcheck.h"
#include "check/rules.h"
#include "host/hostpath.h"
#include "tests/check_tree.h"

namespace fs = std::filesystem;

namespace {

// Each test gets a fresh scratch folder holding the sample tree, mapped as drive C:, plus the code
// page 850 table and the sample start-up files read from the examples folder.
class BootCheckTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp rewrites the trailing XXXXXX in place, so the template must be a writable buffer
    // ending in six X; std::string::data() gives one.
    std::string tmpl = (fs::temp_directory_path() / "bootcheck-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    scratch_ = tmpl;
    driveC_ = scratch_ / "C";
    ASSERT_TRUE(checktree::MakeSampleTree(driveC_));
    // The drive map is process-wide, so it is cleared first to drop any mapping a previous test
    // left; TearDown clears it again.
    ClearDriveMap();
    SetDriveMap('C', driveC_);
    auto cp = LoadCodePage(850);
    ASSERT_TRUE(cp);
    cp_ = *cp;
    config_ = checktree::ReadSample("CONFIG.SYS");
    autoexec_ = checktree::ReadSample("AUTOEXEC.BAT");
    // ReadSample gives an empty string when the file cannot be opened. Without this guard, the
    // clean-check tests would pass on an empty CONFIG.SYS.
    ASSERT_FALSE(config_.empty());
  }
  void TearDown() override {
    ClearDriveMap();
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of TearDown.
    fs::remove_all(scratch_, ec);
  }

  // Runs the check on both texts with cp_ for decoding and C as the boot drive; AUTOEXEC.BAT
  // defaults to empty.
  BootCheck check(const std::string &config, const std::string &autoexec = "") {
    return CheckStartupFiles(config, autoexec, cp_, 'C');
  }
  // Renders findings with FindingLine, so tests compare whole "FILE:N: severity: statement:
  // problem" lines and a failure prints all of them.
  std::vector<std::string> lines(const BootCheck &c) {
    std::vector<std::string> out;
    for (const Finding &f : c.findings) out.push_back(FindingLine(f));
    return out;
  }
  // The problems found in a one-line CONFIG.SYS.
  std::vector<std::string> problems(const std::string &line) {
    std::vector<std::string> out;
    // The CR LF makes the single statement a complete line, as in a real CONFIG.SYS.
    for (const Finding &f : check(line + "\r\n").findings) out.push_back(f.problem);
    return out;
  }

  fs::path scratch_, driveC_;
  CodePageTable cp_;
  std::string config_, autoexec_;
};

TEST_F(BootCheckTest, SampleFilesOnTheirTreeCheckClean) {
  BootCheck c = check(config_, autoexec_);
  // Comparing against an empty vector rather than checking empty() makes gtest print every
  // unexpected finding.
  EXPECT_EQ(lines(c), std::vector<std::string>{});
  // D:\WORK\BIN stands in both PATHs, and D: has no folder.
  EXPECT_EQ(c.uncheckedDrives, std::vector<char>{'D'});
  EXPECT_EQ(DisplayCheck(c).summary, "Check: no problems found");
}

// The drive tree the samples ship with, once it is there.
TEST_F(BootCheckTest, SamplesShippedTreeChecksClean) {
  // QARN_EXAMPLES_DIR falls back to "examples" when the build does not define it.
  fs::path shipped = fs::path(QARN_EXAMPLES_DIR) / "C";
  if (!fs::is_directory(shipped)) GTEST_SKIP() << "examples/C is not in this tree";
  // Maps C: to the shipped tree instead of the scratch one; TearDown still clears the map and
  // removes the scratch folder.
  ClearDriveMap();
  SetDriveMap('C', shipped);
  EXPECT_EQ(lines(check(config_, autoexec_)), std::vector<std::string>{});
}

TEST_F(BootCheckTest, EachSeededFaultGivesItsFinding) {
  for (const checktree::SeededFault &fault : checktree::kSeededFaults) {
    SCOPED_TRACE(fault.name);
    // Only one of the two files gets the seeded line; the other stays the sample, so the single
    // expected finding can only come from the fault. WithLine appends the line when its number is
    // past the end.
    std::string config = fault.autoexec ? config_ : checktree::WithLine(config_, fault.line, fault.text);
    std::string autoexec = fault.autoexec ? checktree::WithLine(autoexec_, fault.line, fault.text) : autoexec_;
    std::vector<std::string> expected;
    // An empty expected string, tested by its first character, means no finding, as for
    // CommentNeverChecked; Expand puts the host path of drive C: in place of {C}.
    if (*fault.expected) expected.push_back(checktree::Expand(fault.expected, driveC_.string()));
    EXPECT_EQ(lines(check(config, autoexec)), expected);
  }
}

TEST_F(BootCheckTest, BaseDriversAreLookedForInRootThenBootThenOs2) {
  // The tree has OS2DASD.DMD in the root, IBMKBD.SYS in \OS2\BOOT and
  // PRINT01.SYS in \OS2; any other folder is not looked in.
  fs::create_directories(driveC_ / "DRIVERS");
  std::ofstream(driveC_ / "DRIVERS" / "ELSEWHERE.ADD") << "x";
  BootCheck c = check("BASEDEV=OS2DASD.DMD\r\nBASEDEV=ibmkbd.sys\r\nBASEDEV=PRINT01.SYS /Q\r\nBASEDEV=ELSEWHERE.ADD\r\n");
  ASSERT_EQ(c.findings.size(), 1u);
  EXPECT_EQ(c.findings[0].line, 4u);
  EXPECT_EQ(c.findings[0].severity, Severity::Error);
  // The advice names the folders searched, including C:\OS2\BOOT.
  EXPECT_NE(c.findings[0].advice.find("C:\\OS2\\BOOT"), std::string::npos);
}

TEST_F(BootCheckTest, NamesWithoutDriveStandOnTheBootDrive) {
  std::ofstream(driveC_ / "ROOTDRV.SYS") << "x";
  BootCheck c = check("DEVICE=\\ROOTDRV.SYS\r\nDEVICE=ROOTDRV.SYS\r\nDEVICE=\\OS2\\GONE.SYS\r\nRUN=GONE.EXE\r\n");
  EXPECT_EQ(lines(c), (std::vector<std::string>{
                          "CONFIG.SYS:3: error: DEVICE=\\OS2\\GONE.SYS: file not found on drive C: (" +
                              driveC_.string() + ")",
                          "CONFIG.SYS:4: error: RUN=GONE.EXE: file not found on drive C: (" + driveC_.string() + ")",
                      }));
}

TEST_F(BootCheckTest, FolderListsSkipWhatNamesNoFolder) {
  BootCheck c = check(
      "LIBPATH=.;;..\\DLL;OS2\\DLL;%BEGINLIBPATH%;\\\\SERVER\\DLL;\\OS2\\DLL;C:\\OS2\\DLL\\;c:\\tools\\DLL;C:\\GONE\r\n"
      "SET HELP=C:\\OS2\\HELP;\\NOHELP;\r\n");
  EXPECT_EQ(lines(c), (std::vector<std::string>{
                          "CONFIG.SYS:1: warning: LIBPATH=.;;..\\DLL;OS2\\DLL;%BEGINLIBPATH%;\\\\SERVER\\DLL;\\OS2\\DLL;"
                          "C:\\OS2\\DLL\\;"
                          "c:\\tools\\DLL;C:\\GONE: folder C:\\GONE not found on drive C: (" +
                              driveC_.string() + ")",
                          "CONFIG.SYS:2: warning: SET HELP=C:\\OS2\\HELP;\\NOHELP;: folder \\NOHELP not found on "
                          "drive C: (" +
                              driveC_.string() + ")",
                      }));
}

TEST_F(BootCheckTest, FileThatIsAFolderIsNoDriver) {
  // A folder named as a driver counts as a missing file, and a file named as the swap folder
  // counts as a missing swap folder.
  BootCheck c = check("DEVICE=C:\\OS2\\DLL\r\nSWAPPATH=C:\\OS2\\MOUSE.SYS 2048\r\n");
  ASSERT_EQ(c.findings.size(), 2u);
  EXPECT_EQ(c.findings[0].problem, "file not found on drive C: (" + driveC_.string() + ")");
  EXPECT_NE(c.findings[1].problem.find("swap file folder"), std::string::npos);
}

TEST_F(BootCheckTest, DrivesWithoutFolderAreNotLookedUp) {
  // Neither D: nor E: is mapped, so nothing is reported. The unchecked drives are listed once each
  // in letter order, D before E, though E comes first in the text and appears twice.
  BootCheck c = check("DEVICE=E:\\DRV.SYS\r\nLIBPATH=D:\\DLL;C:\\OS2\\DLL\r\n", "PATH E:\\BIN\r\n");
  EXPECT_TRUE(c.findings.empty());
  EXPECT_EQ(c.uncheckedDrives, (std::vector<char>{'D', 'E'}));
  EXPECT_NE(DisplayCheck(c).text.find("Not checked: the names on drive D:"), std::string::npos);
}

TEST_F(BootCheckTest, AutoexecPathInEveryForm) {
  BootCheck c = check("", "@ECHO OFF\r\nREM PATH C:\\GONE1\r\n:: PATH C:\\GONE2\r\npath=C:\\GONE3\r\n"
                          "SET PATH=%PATH%;C:\\GONE4\r\nPATH;\r\n@PATH C:\\GONE5\r\nPATHS C:\\GONE6\r\n");
  std::vector<std::size_t> at;
  for (const Finding &f : c.findings) {
    EXPECT_EQ(f.file, "AUTOEXEC.BAT");
    at.push_back(f.line);
  }
  EXPECT_EQ(at, (std::vector<std::size_t>{4, 5, 7}));
}

TEST_F(BootCheckTest, LinesCountAsTheStoreReadsThem) {
  // LF alone, CR LF, blanks around a statement; nothing after Ctrl-Z.
  BootCheck c = check("REM one\nBUFFERS=0\r\n   FILES = 10   \r\n\r\nTHREADS=1\x1A\r\nBUFFERS=999\r\n");
  std::vector<std::string> got;
  for (const Finding &f : c.findings) got.push_back(std::to_string(f.line) + " " + f.statement);
  EXPECT_EQ(got, (std::vector<std::string>{"2 BUFFERS=0", "3 FILES = 10", "5 THREADS=1"}));
}

TEST_F(BootCheckTest, ValuesOutsideThePagesRulesAreWarned) {
  struct Case {
    const char *line;
    // The last cases show the limits are tied to the statement. /CACHE is only bounded for
    // HPFS.IFS and not for NETFS.IFS, and SET BUFFERS is a variable, not the BUFFERS statement.
    // The IFS files sit on unmapped D:, so no file finding appears.
    const char *problem;  // "" when the value is fine
  };
  const Case cases[] = {
      {"BUFFERS=100", ""},
      {"BUFFERS=101", "101 is outside the range 1 to 100"},
      {"BUFFERS=30abc", "30abc is not a whole number"},
      {"BUFFERS=", "the value is empty"},
      {"FILES=20", ""},
      {"FILES=19", "19 is outside the range 20 to 255"},
      {"FILES=256", "256 is outside the range 20 to 255"},
      {"RMSIZE=641", "641 is outside the range 128 to 640"},
      {"MAXWAIT=0", "0 is outside the range 1 to 255"},
      {"THREADS=4096", "4096 is outside the range 64 to 4095"},
      {"THREADS=4095", ""},
      {"TIMESLICE=32", ""},
      {"TIMESLICE=32,248", ""},
      {"TIMESLICE=31,248", "the shortest timeslice 31 is below 32"},
      {"TIMESLICE=64,32", "the longest timeslice 32 is below the shortest, 64"},
      {"TIMESLICE=32,65536", "65536 is above 65535"},
      {"TIMESLICE=fast", "fast is not one or two whole numbers separated by a comma"},
      {"DISKCACHE=1024,LW,32,AC:CD", ""},
      {"DISKCACHE=D,LW", ""},
      {"DISKCACHE=512,lw,ac:cd", ""},
      {"DISKCACHE=512,AC:C,D", "AC: takes drive letters alone, not C,D"},
      {"DISKCACHE=512,LW,200", "the threshold 200 is outside the range 4 to 128"},
      {"DISKCACHE=512,XW", "unknown item XW"},
      {"DISKCACHE=,LW", "the cache size is missing"},
      {"DISKCACHE=BIG", "the cache size BIG is not a number"},
      {"DISKCACHE=512,AC:C1", "AC: takes drive letters alone, not C1"},
      {"PRIORITY=absolute", ""},
      {"PRIORITY=DYNAMIC", ""},
      {"PRIORITY=FAST", "FAST is neither ABSOLUTE nor DYNAMIC"},
      {"PRIORITY_DISK_IO=YES", ""},
      {"PROTECTONLY=MAYBE", "MAYBE is neither YES nor NO"},
      {"BREAK=on", ""},
      {"DOS=HIGH,UMB", ""},
      {"DOS=umb,high", ""},
      {"DOS=LOW,NOUMB", ""},
      {"DOS=HIGH,LOW", "HIGH or LOW is given more than once"},
      {"DOS=HIGH,UMBS", "unknown item UMBS"},
      {"IFS=D:\\OS2\\HPFS.IFS /CACHE:2048 /CRECL:64 /AUTOCHECK:C", ""},
      {"IFS=D:\\OS2\\HPFS.IFS /CACHE:4096", "/CACHE:4096: 4096 is outside the range 1 to 2048"},
      {"IFS=D:\\OS2\\HPFS.IFS /crecl:3", "/crecl:3: the record size must be even"},
      {"IFS=D:\\NET\\NETFS.IFS /CACHE:9999", ""},
      {"SET BUFFERS=500", ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.line);
    std::vector<std::string> expected;
    // The first character of problem tells a clean case from one expecting exactly that single
    // finding.
    if (*c.problem) expected.push_back(c.problem);
    EXPECT_EQ(problems(c.line), expected);
  }
}

TEST_F(BootCheckTest, StatementsTakenOnceSayWhichCounts) {
  BootCheck c = check(
      "LIBPATH=C:\\OS2\\DLL\r\nset path=C:\\OS2\r\nDEVICE=C:\\OS2\\COM.SYS\r\nDEVICE=C:\\OS2\\COM.SYS\r\n"
      "libpath = C:\\OS2\\DLL\r\nSET PATH=C:\\OS2\r\nLIBPATH=C:\\OS2\\DLL\r\nSET DPATH=C:\\OS2\r\n");
  std::vector<std::string> got;
  for (const Finding &f : c.findings) got.push_back(std::to_string(f.line) + " " + f.problem);
  EXPECT_EQ(got, (std::vector<std::string>{
                     "1 LIBPATH stands 3 times (lines 1, 5, 7): the system takes the last one, line 7, and not this one",
                     "2 SET PATH stands 2 times (lines 2, 6): the system takes the last one, line 6, and not this one",
                     "5 LIBPATH stands 3 times (lines 1, 5, 7): the system takes the last one, line 7, and not this one",
                 }));
}

TEST_F(BootCheckTest, KeywordsOneOrTwoLettersAwayAreNamed) {
  struct Case {
    const char *line;
    const char *problem;
  };
  // A name is offered only within two edits. RUM is one edit from RUN but too short to guess, and
  // REM lines are never looked at, typos or not.
  const Case cases[] = {
      {"DEVCE=C:\\OS2\\COM.SYS", "unknown statement DEVCE; DEVICE is one letter away"},
      {"devise=C:\\OS2\\COM.SYS", "unknown statement devise; DEVICE is one letter away"},
      {"BASDEVV=IBMKBD.SYS", "unknown statement BASDEVV; BASEDEV is two letters away"},
      {"BUFFER=30", "unknown statement BUFFER; BUFFERS is one letter away"},
      {"PROTSHEL=C:\\OS2\\PMSHELL.EXE", "unknown statement PROTSHEL; PROTSHELL is one letter away"},
      {"SET PAHT=C:\\OS2", "SET PAHT is a variable the system does not use; PATH is one letter away"},
      {"SET COMSPC=C:\\OS2\\CMD.EXE", "SET COMSPC is a variable the system does not use; COMSPEC is one letter away"},
      {"DRIVER=C:\\OS2\\COM.SYS", ""},  // four letters away
      {"RUM=C:\\OS2\\CACHE.EXE", ""},   // short words are never guessed
      {"IOPL=YES", ""},
      {"SET MYAPP_HOME=C:\\APPS", ""},
      {"REM DEVCE=C:\\OS2\\COM.SYS", ""},
      {"rem LIBAPTH=C:\\OS2", ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.line);
    std::vector<std::string> expected;
    if (*c.problem) expected.push_back(c.problem);
    EXPECT_EQ(problems(c.line), expected);
  }
}

TEST_F(BootCheckTest, TextComesFromTheCodePageAndNamesAreFoundInUtf8) {
  // 0x8E is Ä in code page 850.
  std::ofstream(driveC_ / "OS2" / "\xC3\x84RGER.SYS") << "x";
  BootCheck c = check("DEVICE=C:\\OS2\\\x8ERGER.SYS\r\nDEVICE=C:\\OS2\\\x8E.SYS\r\n");
  ASSERT_EQ(c.findings.size(), 1u);
  EXPECT_EQ(c.findings[0].line, 2u);
  // The missing second file is reported with its statement in UTF-8, not in the raw code page
  // byte.
  EXPECT_EQ(c.findings[0].statement, "DEVICE=C:\\OS2\\\xC3\x84.SYS");
}

TEST_F(BootCheckTest, DisplayPutsErrorsFirstAndSumsUp) {
  BootCheck c = check("BUFFERS=500\r\nDEVICE=C:\\GONE.SYS\r\nFILES=5\r\n", "PATH C:\\GONE\r\n");
  CheckDisplay d = DisplayCheck(c);
  std::vector<std::string> order;
  for (const Finding &f : d.findings) order.push_back(f.file + ":" + std::to_string(f.line));
  EXPECT_EQ(order, (std::vector<std::string>{"CONFIG.SYS:2", "CONFIG.SYS:1", "CONFIG.SYS:3", "AUTOEXEC.BAT:1"}));
  EXPECT_EQ(d.summary, "Check: 1 error, 3 warnings");
  EXPECT_EQ(d.text.substr(0, d.text.find('\n')), FindingLine(d.findings[0]));
  // The text opens with the first finding's line, and the next line starts indented by four
  // blanks.
  EXPECT_EQ(d.text.substr(d.text.find('\n') + 1, 4), "    ");
  // CheckForDisplay checks and formats in one call and gives the same summary forms.
  EXPECT_EQ(CheckForDisplay("BUFFERS=500\r\n", "", cp_, 'C').summary, "Check: 0 errors, 1 warning");
}

// Lines pieced together from the parts statements are made of, and bytes
// of every kind: every finding points at a line that is there and says
// what is wrong.
TEST_F(BootCheckTest, AnyTextGivesFindingsOnItsOwnLines) {
  // Fragments are picked at random to build lines; they include separators, drive and path pieces,
  // code page bytes, wildcards and boundary numbers.
  const char *parts[] = {"DEVICE", "BASEDEV", "SET ", "PATH", "LIBPATH", "SWAPPATH", "DISKCACHE", "TIMESLICE",
                         "DOS",    "IFS",     "=",    "==",   ";",       ";;",       ",",         "C:",
                         "\\",   "\\\\",  "/",    ".",    "..",      "%X%",      " ",         "\t",
                         "AC:",    "LW",      "REM ", "\x8E", "\xFF",   "*",        "?",         "0",
                         "65536",  "HPFS.IFS", "/CACHE:", "/CRECL:", "OS2", "BOOT",   "D:",        "@"};
  const char *keywords[] = {"DEVICE", "BASEDEV",   "IFS",     "RUN",       "SET PATH", "LIBPATH", "SWAPPATH",
                            "BUFFERS", "DISKCACHE", "TIMESLICE", "DOS",     "PROTSHELL", "DEVCE",    "SET COMSPEC"};
  // A fixed seed makes every run build the same text, so a failure can be reproduced.
  unsigned seed = 12345;
  std::size_t found = 0;
  // A linear congruential step that returns bits 16 to 30 of the new state, a value from 0 to
  // 32767.
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7FFF; };
  for (int round = 0; round < 20; ++round) {
    std::string text;
    std::size_t count = 0;
    for (int l = 0; l < 100; ++l, ++count) {
      // Three lines in four start with a keyword, and seven of eight of those get "="; one line in
      // five ends in LF alone.
      if (next() % 4) text += std::string(keywords[next() % std::size(keywords)]) + (next() % 8 ? "=" : "");
      for (unsigned n = next() % 8; n > 0; --n) text += parts[next() % std::size(parts)];
      text += next() % 5 ? "\r\n" : "\n";
    }
    // The same text stands as both files, so the line bound of count holds whichever file a
    // finding is in.
    BootCheck c = CheckStartupFiles(text, text, cp_, 'C');
    found += c.findings.size();
    for (const Finding &f : c.findings) {
      EXPECT_GE(f.line, 1u);
      EXPECT_LE(f.line, count);
      EXPECT_FALSE(f.problem.empty());
      EXPECT_FALSE(f.advice.empty());
    }
  }
  // Guards against a generator whose lines the check never takes as statements, which would make
  // the loop assert nothing.
  EXPECT_GT(found, 100u);  // the pieces do make statements
}

TEST(CheckSummaryTest, Forms) {
  // Singular and plural follow each count, and zero of both gives the no-problems wording.
  EXPECT_EQ(CheckSummary(2, 3), "Check: 2 errors, 3 warnings");
  EXPECT_EQ(CheckSummary(1, 1), "Check: 1 error, 1 warning");
  EXPECT_EQ(CheckSummary(0, 0), "Check: no problems found");
}

TEST(EditDistanceTest, SwapCountsOnce) {
  // Swapping two neighbouring letters counts as one edit, as LIBAPTH against LIBPATH shows.
  EXPECT_EQ(bootcheck::EditDistance("LIBAPTH", "LIBPATH", 2), 1u);
  EXPECT_EQ(bootcheck::EditDistance("DEVCE", "DEVICE", 2), 1u);
  EXPECT_EQ(bootcheck::EditDistance("BASDEVV", "BASEDEV", 2), 2u);
  EXPECT_EQ(bootcheck::EditDistance("DIVECE", "DEVICE", 2), 2u);
  // Any distance past the limit comes back as limit plus one: DRIVER and A against ABCDEF both
  // give 3.
  EXPECT_EQ(bootcheck::EditDistance("DRIVER", "DEVICE", 2), 3u);  // past the limit
  EXPECT_EQ(bootcheck::EditDistance("A", "ABCDEF", 2), 3u);
}

}  // namespace
