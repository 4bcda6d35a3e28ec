// qarnctl as administrators use it: one statement among several, whole
// keywords, list values, many changes in one write, backups, JSON refusals.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <thread>

#include "ctl/listvalue.h"
#include "ctl/words.h"
#include "ctl_fixture.h"

namespace {

// Reads a sample start-up file from the examples folder.
std::string Sample(const char *name) { return CtlSlurp(fs::path(QARN_EXAMPLES_DIR) / name); }

std::size_t Count(const std::string &text, const std::string &part) {
  std::size_t n = 0;
  // The search restarts one past the previous hit, so overlapping occurrences are counted too.
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

std::string Replaced(std::string text, const std::string &from, const std::string &to) {
  std::size_t at = text.find(from);
  // Replaces the first occurrence only. A missing pattern yields a "NOT FOUND:" text, so a wrong
  // expectation fails the comparison visibly instead of matching the unchanged file.
  return at == std::string::npos ? "NOT FOUND: " + from : text.replace(at, from.size(), to);
}

// Each test starts with the sample CONFIG.SYS and AUTOEXEC.BAT written into the fixture folder.
class CtlAdmin : public CtlTest {
 protected:
  void SetUp() override {
    CtlTest::SetUp();
    Write("CONFIG.SYS", Sample("CONFIG.SYS"));
    Write("AUTOEXEC.BAT", Sample("AUTOEXEC.BAT"));
  }
};

// ---- The faults: what once hit the wrong statements.

struct FaultCase {
  const char *name;
  std::vector<std::string> args;
  // In the cases below, 2 marks a refused command line, 1 a request the file cannot satisfy and 0
  // success.
  int status;
  std::string out, err;
  std::function<std::string(std::string)> config;  // CONFIG.SYS afterwards, from before
};

class CtlFault : public CtlAdmin, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(CtlFault, HitsOnlyWhatWasMeant) {
  const FaultCase &c = GetParam();
  const std::string before = Read("CONFIG.SYS");
  CtlResult r = Ctl(c.args);
  EXPECT_EQ(r.status, c.status) << r.err;
  EXPECT_EQ(r.out, c.out);
  EXPECT_EQ(r.err, c.err);
  // An empty function means CONFIG.SYS must be byte for byte as before; every case also demands
  // that AUTOEXEC.BAT be untouched.
  EXPECT_EQ(Read("CONFIG.SYS"), c.config ? c.config(before) : before);
  EXPECT_EQ(Read("AUTOEXEC.BAT"), Sample("AUTOEXEC.BAT"));
}

// The sample CONFIG.SYS holds 14 DEVICE statements, so any DEVICE command without --nth, --match
// or --all is refused with this text.
const std::string kSeveral =
    "qarnctl: CONFIG.SYS: 14 statements match DEVICE; choose one with --nth N or --match TEXT, or all with --all\n";

auto replace(const std::string &from, const std::string &to) {
  // from and to are captured by value, so the function outlives the arguments it was made from.
  return [from, to](std::string s) { return Replaced(s, from, to); };
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CtlFault,
    ::testing::Values(
        FaultCase{"SetOnSeveralRefused", {"set", "DEVICE", "C:\\FOO.SYS"}, 2, "", kSeveral},
        FaultCase{"DeleteOnSeveralRefused", {"delete", "DEVICE"}, 2, "", kSeveral},
        FaultCase{"SeveralUnderJson",
                  {"--json", "set", "DEVICE", "C:\\FOO.SYS"},
                  2,
                  "{\"changed\": false, \"error\": \"14 statements match DEVICE; choose one with --nth N or --match "
                  "TEXT, or all with --all\"}\n",
                  kSeveral},
        FaultCase{"SetNth", {"set", "DEVICE", "C:\\FOO.SYS", "--nth", "2"}, 0, "", "changed\n",
                  replace("DEVICE=C:\\OS2\\DOS.SYS", "DEVICE=C:\\FOO.SYS")},
        FaultCase{"SetMatchCaseIgnored", {"set", "DEVICE", "C:\\OS2\\POINTDD.SYS /X", "--match", "pointdd"}, 0, "",
                  "changed\n", replace("DEVICE=C:\\OS2\\POINTDD.SYS\r\n", "DEVICE=C:\\OS2\\POINTDD.SYS /X\r\n")},
        FaultCase{"MatchSeveralRefused",
                  {"delete", "DEVICE", "--match", "MOUSE"},
                  2,
                  "",
                  "qarnctl: CONFIG.SYS: 2 statements match DEVICE and hold \"MOUSE\"; choose one with --nth N, or "
                  "all with --all\n"},
        FaultCase{"MatchWithNth", {"delete", "DEVICE", "--match", "MOUSE", "--nth", "2"}, 0, "", "changed\n",
                  replace("DEVICE=C:\\OS2\\MDOS\\VMOUSE.SYS\r\n", "")},
        FaultCase{"MatchWithAll", {"delete", "DEVICE", "--match", "\\MDOS\\", "--all"}, 0, "", "changed\n",
                  [](std::string s) {
                    for (const char *v : {"VEMM.SYS", "VXMS.SYS /UMB", "VDPMI.SYS", "VWIN.SYS", "VCDROM.SYS",
                                          "VMOUSE.SYS", "VVGA.SYS"})
                      s = Replaced(s, std::string("DEVICE=C:\\OS2\\MDOS\\") + v + "\r\n", "");
                    return s;
                  }},
        FaultCase{"NthBeyondTheStatements",
                  {"set", "BASEDEV", "X.ADD", "--nth", "6"},
                  1,
                  "",
                  "qarnctl: CONFIG.SYS: only 5 statements match BASEDEV; there is no number 6\n"},
        FaultCase{"MatchNoneSetAppends", {"set", "RUN", "C:\\NEW.EXE", "--match", "NEW.EXE"}, 0, "", "changed\n",
                  [](std::string s) { return s + "RUN=C:\\NEW.EXE\r\n"; }},
        FaultCase{"MatchNoneDeleteIsUnchanged", {"delete", "RUN", "--match", "NOTTHERE"}, 0, "", "unchanged\n"},
        FaultCase{"ExistingRefusesToAppend",
                  {"set", "--existing", "SET NOSUCH", "1"},
                  1,
                  "",
                  "qarnctl: CONFIG.SYS: no statement SET NOSUCH to set\n"},
        FaultCase{"ExistingReplaces", {"set", "PRIORITY", "ABSOLUTE", "--existing"}, 0, "", "changed\n",
                  replace("\r\nPRIORITY=DYNAMIC", "\r\nPRIORITY=ABSOLUTE")},
        // Whole keywords: PRIORITY is not PRIORITY_DISK_IO, SET A not SET AUTOSTART.
        FaultCase{"GetWholeKeyword", {"get", "PRIORITY"}, 0, "DYNAMIC\n", ""},
        FaultCase{"GetNoPartOfAKeyword", {"get", "SET A"}, 1, "", ""},
        FaultCase{"DeleteNoPartOfAKeyword", {"delete", "SET AUTO"}, 0, "", "unchanged\n"},
        FaultCase{"ListWholeKeyword", {"list", "PRIORITY"}, 0, "31:PRIORITY=DYNAMIC\n", ""},
        // Empty and blank names.
        FaultCase{"SetWithoutName",
                  {"delete", "SET "},
                  2,
                  "",
                  "qarnctl: the keyword names no variable behind SET: it would stand for every SET line\n"},
        FaultCase{"SetWithBlanksAndEquals",
                  {"delete", "set  ="},
                  2,
                  "",
                  "qarnctl: the keyword names no variable behind SET: it would stand for every SET line\n"},
        FaultCase{"BlankKeyword", {"list", "  "}, 2, "", "qarnctl: the keyword is empty: it would stand for every line\n"},
        FaultCase{"EqualsAlone", {"set", "=", "X"}, 2, "", "qarnctl: the keyword is empty: it would stand for every line\n"},
        // Options after the command.
        FaultCase{"OptionsAfterTheCommand",
                  {"get", "PRIORITY", "--json"},
                  0,
                  "{\"found\": true, \"value\": \"DYNAMIC\"}\n",
                  ""},
        FaultCase{"DryRunAfterTheCommand", {"set", "BUFFERS", "30", "--dry-run", "--json"}, 0,
                  "{\"changed\": true, \"dry_run\": true, \"diff\": \"--- CONFIG.SYS\\n+++ CONFIG.SYS\\n@@ -22,7 "
                  "+22,7 @@\\n REM SET DELDIR=C:\\\\DELETE,512;D:\\\\DELETE,1024;\\r\\n PRIORITY_DISK_IO=YES\\r\\n "
                  "FILES=40\\r\\n-BUFFERS=90\\r\\n+BUFFERS=30\\r\\n IOPL=YES\\r\\n DISKCACHE=512,LW,32,AC:D\\r\\n "
                  "MAXWAIT=3\\r\\n\"}\n",
                  ""}),
    [](const auto &p) { return std::string(p.param.name); });

// Runs on different files from one folder never share a temporary file,
// and none is left behind, in the folder or in $TMPDIR.
TEST_F(CtlAdmin, ParallelRunsUsePrivateTemporaryFiles) {
  fs::create_directories(Path("tmp"));
  constexpr int kRuns = 40;
  for (int i = 0; i < kRuns; ++i) Write("C" + std::to_string(i) + ".SYS", Sample("CONFIG.SYS"));
  std::vector<CtlResult> results(kRuns);
  std::vector<std::thread> threads;
  for (int i = 0; i < kRuns; ++i)
    threads.emplace_back([&, i] {
      results[i] = CtlRun(QARNCTL, {"--config", "C" + std::to_string(i) + ".SYS", "set", "BUFFERS", std::to_string(i)},
                          {"TMPDIR=" + Path("tmp").string()});
    });
  for (std::thread &t : threads) t.join();
  for (int i = 0; i < kRuns; ++i) {
    EXPECT_EQ(results[i].status, 0) << i << ": " << results[i].err;
    EXPECT_EQ(Read("C" + std::to_string(i) + ".SYS"),
              Replaced(Sample("CONFIG.SYS"), "BUFFERS=90", "BUFFERS=" + std::to_string(i)));
  }
  // No temporary file may remain in TMPDIR, and no ~CONFIG.TMP in the folder.
  EXPECT_TRUE(fs::is_empty(Path("tmp")));
  EXPECT_FALSE(fs::exists(Path("~CONFIG.TMP")));
  // The folder holds C0.SYS to C39.SYS, the two samples and tmp, so no stray file was left behind.
  EXPECT_EQ(Names().size(), static_cast<std::size_t>(kRuns) + 3);  // the C*.SYS, the samples, tmp
}

// A current folder that cannot be written to (here: one that is gone, which
// holds even for root) is no concern of a change to a file elsewhere.
TEST_F(CtlAdmin, ChangesFromAFolderThatCannotBeWritten) {
  fs::create_directories(Path("gone"));
  fs::current_path(Path("gone"));
  // The process now stands in a folder that no longer exists, which no user, root included, can
  // write to.
  fs::remove(Path("gone"));
  CtlResult r = Bare({"--config", Path("CONFIG.SYS").string(), "--autoexec", Path("AUTOEXEC.BAT").string(), "--ae",
                      "set", "PROMPT", "$p$g"});
  // The old current folder is restored before any assertion, so a failure does not leave the
  // process in a folder that is gone.
  fs::current_path(dir_);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Read("AUTOEXEC.BAT"), Replaced(Sample("AUTOEXEC.BAT"), "PROMPT $i$p$g", "PROMPT $p$g"));
}

// ---- list

TEST_F(CtlAdmin, ListsStatementsWithTheirLineNumbers) {
  CtlResult devices = Ctl({"list", "DEVICE"});
  EXPECT_EQ(devices.status, 0);
  EXPECT_EQ(Count(devices.out, "\n"), 14u);
  EXPECT_EQ(devices.out.substr(0, devices.out.find('\n') + 1), "45:DEVICE=C:\\OS2\\TESTCFG.SYS\n");
  EXPECT_NE(devices.out.find("\n67:DEVICE=C:\\OS2\\MDOS\\VVGA.SYS\n"), std::string::npos) << devices.out;

  CtlResult json = Ctl({"list", "--json", "BASEDEV"});
  EXPECT_EQ(json.out,
            "[\n"
            "  {\"line\": 40, \"text\": \"BASEDEV=IBMKBD.SYS\", \"keyword\": \"BASEDEV\", \"value\": \"IBMKBD.SYS\"},\n"
            "  {\"line\": 41, \"text\": \"BASEDEV=IBM1FLPY.ADD\", \"keyword\": \"BASEDEV\", \"value\": \"IBM1FLPY.ADD\"},\n"
            "  {\"line\": 42, \"text\": \"BASEDEV=IBM1S506.ADD\", \"keyword\": \"BASEDEV\", \"value\": \"IBM1S506.ADD\"},\n"
            "  {\"line\": 43, \"text\": \"BASEDEV=OS2DASD.DMD\", \"keyword\": \"BASEDEV\", \"value\": \"OS2DASD.DMD\"},\n"
            "  {\"line\": 44, \"text\": \"BASEDEV=PRINT01.SYS\", \"keyword\": \"BASEDEV\", \"value\": \"PRINT01.SYS\"}\n"
            "]\n");
  EXPECT_EQ(Ctl({"list", "DEVICE", "--match", "mouse"}).out,
            "51:DEVICE=C:\\OS2\\MOUSE.SYS SERIAL=COM1\n66:DEVICE=C:\\OS2\\MDOS\\VMOUSE.SYS\n");
  CtlResult none = Ctl({"--json", "list", "SET NOSUCH"});
  // Finding nothing exits with 1, yet --json still prints an empty array.
  EXPECT_EQ(none.status, 1);
  EXPECT_EQ(none.out, "[]\n");

  // Every statement: no blank line, no REM comment, numbered as in the file.
  CtlResult all = Ctl({"--ae", "list"});
  EXPECT_EQ(all.out.substr(0, all.out.find('\n', all.out.find('\n') + 1) + 1),
            "1:@ECHO OFF\n3:LOADHIGH APPEND C:\\OS2;C:\\OS2\\SYSTEM\n");
  EXPECT_EQ(all.out.find("REM"), std::string::npos);
  EXPECT_EQ(Count(all.out, "\n"), 12u);

  CtlResult keywords = Ctl({"list", "--keywords"});
  EXPECT_EQ(Count(keywords.out, "\nDEVICE\n"), 1u) << keywords.out;
  EXPECT_EQ(Count(keywords.out, "\nSET PATH\n"), 1u);
  // The keyword list begins with IFS then PROTSHELL, and each keyword appears once however often
  // it stands.
  EXPECT_EQ(keywords.out.rfind("IFS\nPROTSHELL\n", 0), 0u);
}

// ---- add

TEST_F(CtlAdmin, AddPutsOneMoreStatementWhereAsked) {
  const std::string sample = Sample("CONFIG.SYS");
  ASSERT_EQ(Ctl({"add", "RUN", "C:\\TOOLS\\NEW.EXE"}).err, "changed\n");
  EXPECT_EQ(Read("CONFIG.SYS"), sample + "RUN=C:\\TOOLS\\NEW.EXE\r\n");

  Write("CONFIG.SYS", sample);
  ASSERT_EQ(Ctl({"add", "DEVICE", "C:\\OS2\\BOOT\\NEW.SYS", "--after", "--match", "POINTDD"}).err, "changed\n");
  EXPECT_EQ(Read("CONFIG.SYS"),
            Replaced(sample, "DEVICE=C:\\OS2\\POINTDD.SYS\r\n",
                     "DEVICE=C:\\OS2\\POINTDD.SYS\r\nDEVICE=C:\\OS2\\BOOT\\NEW.SYS\r\n"));

  Write("CONFIG.SYS", sample);
  ASSERT_EQ(Ctl({"add", "BASEDEV", "FIRST.ADD", "--before", "--nth", "1"}).err, "changed\n");
  EXPECT_EQ(Read("CONFIG.SYS"), Replaced(sample, "BASEDEV=IBMKBD.SYS", "BASEDEV=FIRST.ADD\r\nBASEDEV=IBMKBD.SYS"));
  // A statement that stands already, anywhere, is not added twice.
  EXPECT_EQ(Ctl({"add", "basedev", "first.add", "--after", "--nth", "5"}).err, "unchanged\n");
  EXPECT_EQ(Ctl({"add", "DEVICE", "C:\\OS2\\COM.SYS"}).err, "unchanged\n");

  Write("CONFIG.SYS", sample);
  CtlResult several = Ctl({"add", "DEVICE", "X.SYS", "--after"});
  // --after without a selector meets the 14 DEVICE lines and is refused like set.
  EXPECT_EQ(several.status, 2);
  EXPECT_EQ(several.err, kSeveral);
  CtlResult none = Ctl({"add", "DEVICE", "X.SYS", "--before", "--match", "NOSUCH"});
  EXPECT_EQ(none.status, 1);
  EXPECT_EQ(none.err, "qarnctl: CONFIG.SYS: no statement matches DEVICE and holds \"NOSUCH\" to put it beside\n");
  // --before and --after together are a usage refusal; none of these refusals wrote the file.
  EXPECT_EQ(Ctl({"add", "DEVICE", "X.SYS", "--before", "--after", "--nth", "1"}).status, 2);
  EXPECT_EQ(Read("CONFIG.SYS"), sample);
}

// ---- list values

struct ListCase {
  const char *name;
  std::string value;
  std::vector<std::string> args;  // after KEYWORD ITEM
  int status;
  std::string after;  // the value afterwards
  std::string err;
};

// Uses CtlTest directly rather than CtlAdmin, since each case writes its own three-line
// CONFIG.SYS.
class CtlList : public CtlTest, public ::testing::WithParamInterface<ListCase> {};

TEST_P(CtlList, EditsTheListAsOs2ComparesNames) {
  const ListCase &c = GetParam();
  // The LIBPATHSTRICT line after it proves that only the whole keyword LIBPATH is edited.
  Write("CONFIG.SYS", "REM\r\nLIBPATH=" + c.value + "\r\nLIBPATHSTRICT=T\r\n");
  std::vector<std::string> args = {c.args[0], "LIBPATH"};
  // The command comes first, LIBPATH second, then the case's item and options.
  args.insert(args.end(), c.args.begin() + 1, c.args.end());
  CtlResult r = Ctl(args);
  EXPECT_EQ(r.status, c.status) << r.err;
  EXPECT_EQ(r.err, c.err);
  EXPECT_EQ(Read("CONFIG.SYS"), "REM\r\nLIBPATH=" + c.after + "\r\nLIBPATHSTRICT=T\r\n");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CtlList,
    ::testing::Values(
        ListCase{"AddLastKeepsTheEndSeparator", ".;C:\\OS2\\DLL;", {"list-add", "C:\\TOOLS"}, 0,
                 ".;C:\\OS2\\DLL;C:\\TOOLS;", "changed\n"},
        ListCase{"AddLastWithoutEndSeparator", ".;C:\\OS2\\DLL", {"list-add", "C:\\TOOLS"}, 0, ".;C:\\OS2\\DLL;C:\\TOOLS",
                 "changed\n"},
        ListCase{"AddToEmptyMakesNoEmptyItem", "", {"list-add", "C:\\TOOLS"}, 0, "C:\\TOOLS", "changed\n"},
        ListCase{"AlreadyThereCaseAndSlashIgnored", ".;C:\\OS2\\DLL;", {"list-add", "c:\\os2\\dll\\"}, 0,
                 ".;C:\\OS2\\DLL;", "unchanged\n"},
        ListCase{"RootSlashCounts", ".;C:;", {"list-add", "C:\\"}, 0, ".;C:;C:\\;", "changed\n"},
        ListCase{"First", ".;C:\\OS2\\DLL;", {"list-add", "C:\\TOOLS", "--first"}, 0, "C:\\TOOLS;.;C:\\OS2\\DLL;",
                 "changed\n"},
        ListCase{"BeforeAnItem", ".;C:\\OS2\\DLL;C:\\MMOS2;", {"list-add", "C:\\TOOLS", "--before", "c:\\mmos2\\"}, 0,
                 ".;C:\\OS2\\DLL;C:\\TOOLS;C:\\MMOS2;", "changed\n"},
        ListCase{"AfterAnItem", ".;C:\\OS2\\DLL;C:\\MMOS2;", {"list-add", "C:\\TOOLS", "--after", "."}, 0,
                 ".;C:\\TOOLS;C:\\OS2\\DLL;C:\\MMOS2;", "changed\n"},
        ListCase{"AnchorMissing", ".;C:\\OS2\\DLL;", {"list-add", "C:\\TOOLS", "--after", "D:\\X"}, 1, ".;C:\\OS2\\DLL;",
                 "qarnctl: CONFIG.SYS: \"D:\\X\" is not in LIBPATH\n"},
        ListCase{"OtherSeparator", "A,B", {"list-add", "C", "--sep", ","}, 0, "A,B,C", "changed\n"},
        ListCase{"RemoveKeepsDotAndEmptyItems", ".;;C:\\OS2\\DLL;C:\\TOOLS;", {"list-remove", "c:\\tools\\"}, 0,
                 ".;;C:\\OS2\\DLL;", "changed\n"},
        ListCase{"RemoveFromTheMiddle", ".;C:\\OS2\\DLL;C:\\TOOLS", {"list-remove", "C:\\OS2\\DLL"}, 0, ".;C:\\TOOLS",
                 "changed\n"},
        ListCase{"RemoveEveryCopy", "A;.;a\\;B", {"list-remove", "A"}, 0, ".;B", "changed\n"},
        ListCase{"RemoveAbsentIsUnchanged", ".;C:\\OS2\\DLL;", {"list-remove", "C:\\TOOLS"}, 0, ".;C:\\OS2\\DLL;",
                 "unchanged\n"},
        ListCase{"EmptyItemRefused", ".;", {"list-add", " "}, 2, ".;", "qarnctl: the item is empty\n"},
        ListCase{"TwoItemsRefused", ".;", {"list-add", "A;B"}, 2, ".;",
                 "qarnctl: the item holds the separator ;: give one item\n"}),
    [](const auto &p) { return std::string(p.param.name); });

// Exercises list-add and list-remove on AUTOEXEC.BAT PATH and on SET variables, including one that
// does not yet exist.
TEST_F(CtlAdmin, ListValuesOfEveryKind) {
  ASSERT_EQ(Ctl({"--ae", "list-add", "PATH", "C:\\BIN", "--first"}).err, "changed\n");
  EXPECT_EQ(Ctl({"--ae", "get", "PATH"}).out, "C:\\BIN;C:\\OS2;C:\\OS2\\MDOS;C:\\OS2\\MDOS\\WINOS2;C:\\;C:\\TOOLS\\DOS;D:\\WORK\\BIN\n");
  ASSERT_EQ(Ctl({"list-remove", "SET BOOKSHELF", "c:\\mmos2"}).err, "changed\n");
  EXPECT_EQ(Ctl({"get", "SET BOOKSHELF"}).out, "C:\\OS2\\BOOK;\n");
  // No statement yet: list-add makes one, unless --existing.
  EXPECT_EQ(Ctl({"list-add", "SET CLASSPATH", "C:\\JAVA", "--existing"}).status, 1);
  ASSERT_EQ(Ctl({"list-add", "SET CLASSPATH", "C:\\JAVA"}).err, "changed\n");
  EXPECT_EQ(Ctl({"list", "SET CLASSPATH"}).out, "69:SET CLASSPATH=C:\\JAVA\n");
  EXPECT_EQ(Ctl({"list-remove", "SET NOSUCH", "C:\\JAVA"}).err, "unchanged\n");
}

// ---- apply: many changes, one write.

const char kScript[] =
    "# every machine\n"
    "set BUFFERS 100\n"
    "list-add LIBPATH 'C:\\TOOLS\\DLL'   # already there\n"
    "list-add LIBPATH \"C:\\\\NEW\\\\DLL\" --before 'c:\\os2\\dll\\'\n"
    "\n"
    "delete DEVICE --match VCDROM\n"
    "add DEVICE C:\\\\OS2\\\\BOOT\\\\NEW.SYS --after --match pointdd\n"
    "--ae set PROMPT '$p$g'\n";

// CONFIG.SYS as kScript should leave it; the list-add of C:\TOOLS\DLL is already there and changes
// nothing.
std::string Scripted(const std::string &sample) {
  std::string s = Replaced(sample, "BUFFERS=90", "BUFFERS=100");
  s = Replaced(s, "LIBPATH=.;C:\\OS2\\DLL;", "LIBPATH=.;C:\\NEW\\DLL;C:\\OS2\\DLL;");
  s = Replaced(s, "DEVICE=C:\\OS2\\MDOS\\VCDROM.SYS\r\n", "");
  return Replaced(s, "DEVICE=C:\\OS2\\POINTDD.SYS\r\n", "DEVICE=C:\\OS2\\POINTDD.SYS\r\nDEVICE=C:\\OS2\\BOOT\\NEW.SYS\r\n");
}

TEST_F(CtlAdmin, ApplyMakesEveryChangeInOneWrite) {
  Write("changes", kScript);
  CtlResult dry = Ctl({"--dry-run", "apply", "changes"});
  EXPECT_EQ(dry.status, 0) << dry.err;
  EXPECT_EQ(dry.err, "changed\n");
  // A dry run prints a unified diff for each changed file on standard output and writes nothing;
  // "changed" goes to standard error.
  EXPECT_EQ(dry.out.rfind("--- CONFIG.SYS\n", 0), 0u) << dry.out;
  EXPECT_EQ(Count(dry.out, "\n--- AUTOEXEC.BAT\n+++ AUTOEXEC.BAT\n"), 1u) << dry.out;
  EXPECT_EQ(Count(dry.out, "\n-"), 5u);  // BUFFERS, LIBPATH, VCDROM, --- AUTOEXEC.BAT, PROMPT
  EXPECT_EQ(Read("CONFIG.SYS"), Sample("CONFIG.SYS"));

  CtlResult real = Ctl({"apply", "changes"});
  EXPECT_EQ(real.status, 0) << real.err;
  EXPECT_EQ(real.out, "");
  EXPECT_EQ(Read("CONFIG.SYS"), Scripted(Sample("CONFIG.SYS")));
  EXPECT_EQ(Read("AUTOEXEC.BAT"), Replaced(Sample("AUTOEXEC.BAT"), "PROMPT $i$p$g", "PROMPT $p$g"));
}

TEST_F(CtlAdmin, ApplyFromStandardInput) {
  Write("changes", "set FILES 60\n");
  // Standard input from a file, through the shell.
  CtlResult r = CtlRun("/bin/sh", {"-c", std::string(QARNCTL) + " --config CONFIG.SYS apply - < changes"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Read("CONFIG.SYS"), Replaced(Sample("CONFIG.SYS"), "FILES=40", "FILES=60"));
}

// A line that fails names its number, and nothing at all is written.
TEST_F(CtlAdmin, ApplyIsAllOrNothing) {
  struct Case {
    const char *line;
    int status;
    std::string err;
  };
  const Case cases[] = {
      {"set DEVICE X", 2, "changes: line 9: CONFIG.SYS: 14 statements match DEVICE; choose one"},
      {"set BUFFERS 'unclosed", 2, "changes: line 9: a ' is not closed"},
      {"get LIBPATH", 2, "changes: line 9: a script holds changes: set, delete, add, insert, list-add, list-remove"},
      {"set 'SET ' X", 2, "changes: line 9: the keyword names no variable behind SET"},
      {"set --config X.SYS LIBPATH X", 2, "changes: line 9: The following argument"},
      {"list-add LIBPATH X --after NOSUCH", 1, "changes: line 9: CONFIG.SYS: \"NOSUCH\" is not in LIBPATH"},
      {"set LIBPATH 'A\x1a'", 1, "changes: line 9: CONFIG.SYS: The new entry holds a line break"},
  };
  for (const Case &c : cases) {
    Write("changes", std::string(kScript) + c.line + "\n");
    // Stamps and the folder's names are taken before the runs. Matching them afterwards shows no
    // file was rewritten and no backup or temporary file was made, despite --backup.
    Stamp config = StampOf(Path("CONFIG.SYS")), autoexec = StampOf(Path("AUTOEXEC.BAT"));
    std::set<std::string> names = Names();
    for (const char *dry : {"--dry-run", "--json"}) {
      CtlResult r = Ctl({dry, "apply", "changes", "--backup"});
      EXPECT_EQ(r.status, c.status) << c.line << ": " << r.err;
      EXPECT_EQ(r.err.rfind("qarnctl: " + c.err, 0), 0u) << r.err;
      if (dry == std::string("--json"))
        EXPECT_EQ(r.out.rfind("{\"changed\": false, \"line\": 9, \"error\": ", 0), 0u) << r.out;
      else
        EXPECT_EQ(r.out, "");
    }
    EXPECT_TRUE(StampOf(Path("CONFIG.SYS")) == config) << c.line;
    EXPECT_TRUE(StampOf(Path("AUTOEXEC.BAT")) == autoexec) << c.line;
    EXPECT_EQ(Names(), names);
  }
  EXPECT_EQ(Read("CONFIG.SYS"), Sample("CONFIG.SYS"));
}

// As a configuration tool runs it: the same script twice gives changed,
// then unchanged, and the second run touches no file.
TEST_F(CtlAdmin, ApplyTwiceIsIdempotent) {
  Write("changes", kScript);
  CtlResult first = Ctl({"--json", "apply", "changes"});
  EXPECT_EQ(first.out, "{\"changed\": true}\n") << first.err;
  Stamp config = StampOf(Path("CONFIG.SYS")), autoexec = StampOf(Path("AUTOEXEC.BAT"));
  std::set<std::string> names = Names();
  CtlResult second = Ctl({"--json", "apply", "changes", "--backup"});
  EXPECT_EQ(second.status, 0);
  EXPECT_EQ(second.out, "{\"changed\": false}\n") << second.err;
  EXPECT_EQ(Ctl({"apply", "changes"}).err, "unchanged\n");
  EXPECT_TRUE(StampOf(Path("CONFIG.SYS")) == config);
  EXPECT_TRUE(StampOf(Path("AUTOEXEC.BAT")) == autoexec);
  EXPECT_EQ(Names(), names);  // no backup of an unchanged file either
  // A read-only file that already holds it all is no failure either.
  fs::permissions(Path("CONFIG.SYS"), fs::perms::owner_read);
  fs::permissions(Path("AUTOEXEC.BAT"), fs::perms::owner_read);
  EXPECT_EQ(Ctl({"apply", "changes"}).status, 0);
}

// The same script on a FAT image, mounted through FUSE as a disk image of
// an OS/2 machine would be: once changed, with backups, then unchanged.
TEST_F(CtlAdmin, ApplyOnAFatImage) {
  // Skipped unless the FAT tools and a usable /dev/fuse exist, so the suite runs on machines
  // without them.
  for (const char *tool : {"/usr/sbin/mkfs.fat", "/usr/bin/fusefat", "/usr/bin/fusermount"})
    if (access(tool, X_OK) != 0) GTEST_SKIP() << tool << " is not installed";
  if (access("/dev/fuse", R_OK | W_OK) != 0) GTEST_SKIP() << "/dev/fuse cannot be used here";
  const std::string image = Path("fat.img").string(), mnt = Path("mnt").string();
  fs::create_directories(mnt);
  { std::ofstream(image, std::ios::binary).put('\0'); }
  // A 4 MiB image, made by writing one byte and growing the file.
  fs::resize_file(image, 4 << 20);
  ASSERT_EQ(CtlRun("/usr/sbin/mkfs.fat", {image}).status, 0);
  if (CtlRun("/usr/bin/fusefat", {"-o", "rw+", image, mnt}).status != 0) GTEST_SKIP() << "fusefat cannot mount here";
  struct Unmount {
    std::string at;
    // The destructor unmounts on every exit from the test, including a failed ASSERT.
    ~Unmount() { CtlRun("/usr/bin/fusermount", {"-u", at}); }
  } unmount{mnt};
  Write("mnt/CONFIG.SYS", Sample("CONFIG.SYS"));
  Write("mnt/AUTOEXEC.BAT", Sample("AUTOEXEC.BAT"));
  Write("changes", kScript);
  const std::vector<std::string> files = {"--config", mnt + "/CONFIG.SYS", "--autoexec", mnt + "/AUTOEXEC.BAT"};
  auto run = [&](std::vector<std::string> args) {
    args.insert(args.begin(), files.begin(), files.end());
    return Bare(args);
  };
  CtlResult first = run({"apply", "changes", "--backup"});
  EXPECT_EQ(first.status, 0) << first.err;
  EXPECT_EQ(first.err, "changed\n");
  EXPECT_EQ(Read("mnt/CONFIG.SYS"), Scripted(Sample("CONFIG.SYS")));
  EXPECT_EQ(Read("mnt/CONFIG.SYS.bak"), Sample("CONFIG.SYS"));
  EXPECT_EQ(Read("mnt/AUTOEXEC.BAT.bak"), Sample("AUTOEXEC.BAT"));
  EXPECT_EQ(run({"apply", "changes", "--backup"}).err, "unchanged\n");
  EXPECT_EQ(run({"list", "DEVICE", "--match", "boot"}).out, "51:DEVICE=C:\\OS2\\BOOT\\NEW.SYS\n");
}

// ---- backups

TEST_F(CtlAdmin, BackupKeepsTheOldFile) {
  // --backup uses .bak, and --backup=SUFFIX picks another suffix, each its own file; an empty
  // suffix is refused.
  const std::string sample = Sample("CONFIG.SYS");
  ASSERT_EQ(Ctl({"--backup", "set", "BUFFERS", "50"}).status, 0);
  EXPECT_EQ(Read("CONFIG.SYS.bak"), sample);
  ASSERT_EQ(Ctl({"set", "BUFFERS", "60", "--backup=.orig"}).status, 0);
  EXPECT_EQ(Read("CONFIG.SYS.orig"), Replaced(sample, "BUFFERS=90", "BUFFERS=50"));
  EXPECT_EQ(Read("CONFIG.SYS.bak"), sample);  // one backup, not touched by the other
  EXPECT_EQ(Ctl({"--backup=", "set", "BUFFERS", "70"}).status, 2);
  // --backup takes no next word: "set" is the command.
  EXPECT_EQ(Ctl({"--backup", "set", "BUFFERS", "70"}).status, 0);
  EXPECT_EQ(Read("CONFIG.SYS.bak"), Replaced(sample, "BUFFERS=90", "BUFFERS=60"));
}

// A backup name that leads elsewhere (a link, a pipe) is replaced by the
// backup, never written through.
TEST_F(CtlAdmin, BackupNeverWritesThroughWhatStandsThere) {
  Write("victim", "keep me");
  // CONFIG.SYS.bak is a symlink to another file and AUTOEXEC.BAT.bak a FIFO. Each must be replaced
  // by a regular file, and the symlink's target must stay unchanged.
  fs::create_symlink(Path("victim"), Path("CONFIG.SYS.bak"));
  ASSERT_EQ(mkfifo(Path("AUTOEXEC.BAT.bak").c_str(), 0600), 0);
  Write("changes", kScript);
  CtlResult r = Ctl({"--backup", "apply", "changes"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Read("victim"), "keep me");
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(Path("CONFIG.SYS.bak"))));
  EXPECT_EQ(Read("CONFIG.SYS.bak"), Sample("CONFIG.SYS"));
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(Path("AUTOEXEC.BAT.bak"))));
  EXPECT_EQ(Read("AUTOEXEC.BAT.bak"), Sample("AUTOEXEC.BAT"));
}

// ---- Every refusal under --json is a JSON object with "error".

TEST_F(CtlAdmin, JsonRefusalsAreJson) {
  const std::pair<std::vector<std::string>, int> cases[] = {
      {{"frobnicate"}, 2},
      {{}, 2},
      {{"get"}, 2},
      {{"get", ""}, 2},
      {{"list", "SET "}, 2},
      {{"--drive", "C=/x", "get", "LIBPATH"}, 2},
      {{"set", "X", "\xe2\x82\xac"}, 2},
      {{"--config", "MISSING.SYS", "list"}, 2},
      {{"--config", "MISSING.SYS", "set", "A", "1"}, 1},
      {{"delete", "DEVICE", "--nth", "2", "--all"}, 2},
      {{"list-add", "LIBPATH", "X", "--sep", ";;"}, 2},
      {{"apply", "NO-SUCH-SCRIPT"}, 2},
      {{"--backup=", "set", "A", "1"}, 2},
  };
  for (const auto &[args, status] : cases) {
    std::vector<std::string> all = args;
    // --json goes last, so options after the command are honoured in refusals too.
    all.push_back("--json");
    CtlResult r = Ctl(all);
    EXPECT_EQ(r.status, status) << ::testing::PrintToString(args) << r.err;
    EXPECT_EQ(r.out.rfind("{", 0), 0u) << ::testing::PrintToString(args) << r.out;
    EXPECT_NE(r.out.find("\"error\": \""), std::string::npos) << r.out;
    EXPECT_EQ(r.out.back(), '\n');
    // Each refusal is exactly one line of JSON holding an "error" member.
    EXPECT_EQ(Count(r.out, "\n"), 1u) << r.out;
  }
  EXPECT_EQ(Read("CONFIG.SYS"), Sample("CONFIG.SYS"));
}

// ---- Help and completion cover the commands.

TEST_F(CtlAdmin, HelpNamesEveryCommandAndItsOptions) {
  CtlResult help = Bare({"--help"});
  for (const char *command : {"get", "list", "set", "delete", "add", "insert", "list-add", "list-remove", "apply", "show"})
    EXPECT_NE(help.out.find(std::string("\n  ") + command + " "), std::string::npos) << command;
  for (const char *option : {"--backup", "--dry-run", "--json", "--ae"}) EXPECT_NE(help.out.find(option), std::string::npos);
  const std::pair<const char *, std::vector<const char *>> commands[] = {
      {"set", {"KEYWORD VALUE", "--nth", "--match", "--all", "--existing"}},
      {"delete", {"KEYWORD", "--nth", "--match", "--all"}},
      {"add", {"KEYWORD VALUE", "--before", "--after", "--nth", "--match"}},
      {"list", {"[KEYWORD]", "--keywords", "--match"}},
      {"list-add", {"KEYWORD ITEM", "--first", "--before", "--after", "--sep", "--existing"}},
      {"list-remove", {"KEYWORD ITEM", "--sep"}},
      {"apply", {"FILE", "#"}},
      {"show", {"--page"}},
  };
  for (const auto &[command, words] : commands) {
    CtlResult h = Bare({command, "--help"});
    EXPECT_EQ(h.status, 0);
    for (const char *w : words) EXPECT_NE(h.out.find(w), std::string::npos) << command << ": " << w << "\n" << h.out;
  }
}

// What bash offers: commands, a command's options, and the keywords of the
// file the command line names.
TEST_F(CtlAdmin, BashCompletionOffersKeywordsOfTheFile) {
  // COMP_WORDS as bash makes them, the last being the word completed.
  auto complete = [&](const std::vector<std::string> &words) {
    std::string array;
    for (const std::string &w : words) array += " '" + w + "'";
    // The completion file is sourced with qarnctl bound to the built binary, and COMP_WORDS and
    // COMP_CWORD are set as bash would. The words are single-quoted, so none may hold a quote.
    std::string script = "source " + std::string(QARNCTL_BASH) + "; qarnctl() { " + QARNCTL +
                         " \"$@\"; }; COMP_WORDS=(" + array + "); COMP_CWORD=" + std::to_string(words.size() - 1) +
                         "; _qarnctl; printf '%s\\n' \"${COMPREPLY[@]}\"";
    CtlResult r = CtlRun("/bin/bash", {"-c", script});
    // Standard error is appended so a broken completion script shows in the compared text.
    return r.out + r.err;
  };
  EXPECT_NE(complete({"qarnctl", "list-"}).find("list-add\n"), std::string::npos);
  EXPECT_NE(complete({"qarnctl", "set", "DEVICE", "X", "--"}).find("--nth\n"), std::string::npos);
  EXPECT_NE(complete({"qarnctl", "--"}).find("--backup\n"), std::string::npos);
  EXPECT_EQ(complete({"qarnctl", "--config", "CONFIG.SYS", "set", "DEV"}), "DEVINFO\nDEVICE\n");  // in the file's order
  // The typed word's escaped blank and case are matched, and the reply keeps the escape.
  EXPECT_EQ(complete({"qarnctl", "--config", "CONFIG.SYS", "get", "set\\ pa"}), "SET\\ PATH\n");
  EXPECT_EQ(complete({"qarnctl", "--ae", "--autoexec=AUTOEXEC.BAT", "list-add", "--sep", ";", "PA"}), "PATH\n");
  // The value is no keyword.
  EXPECT_EQ(complete({"qarnctl", "--config", "CONFIG.SYS", "set", "DEVICE", "DEV"}), "\n");
}

// ---- The pieces, in this process.

TEST(CtlWords, SplitAsTheShellSplits) {
  // Single quotes keep everything literal, while double quotes let a backslash escape only $, "
  // and \. Outside quotes a backslash escapes the next character. # starts a comment only at the
  // start of a word, quoted pieces join into one word, and a trailing CR is dropped.
  const std::pair<std::string, std::vector<std::string>> cases[] = {
      {"set LIBPATH 'C:\\OS2;C:\\X'", {"set", "LIBPATH", "C:\\OS2;C:\\X"}},
      {"  set   'SET PATH'  \"a b\"  ", {"set", "SET PATH", "a b"}},
      {"set PROMPT \"\\$p\\\"\\\\x\"", {"set", "PROMPT", "$p\"\\x"}},
      {"set PROMPT \"C:\\OS2\"", {"set", "PROMPT", "C:\\OS2"}},
      {"set X C:\\\\OS2\\ A", {"set", "X", "C:\\OS2 A"}},
      {"set X a#b # comment", {"set", "X", "a#b"}},
      {"# only a comment", {}},
      {"set X ''", {"set", "X", ""}},
      {"set X 'a'\"b\"c", {"set", "X", "abc"}},
      {"set X y\r", {"set", "X", "y"}},
  };
  for (const auto &[line, words] : cases) {
    std::string problem;
    auto got = SplitWords(line, problem);
    ASSERT_TRUE(got) << line << ": " << problem;
    EXPECT_EQ(*got, words) << line;
  }
  std::string problem;
  EXPECT_FALSE(SplitWords("set X 'open", problem));
  // An escaped double quote does not close the string, so it stays open.
  EXPECT_FALSE(SplitWords("set X \"open\\\"", problem));
}

TEST(CtlListValue, ComparesAsOs2ComparesNames) {
  EXPECT_TRUE(SameName("C:\\OS2\\DLL", "c:\\os2\\dll\\"));
  EXPECT_TRUE(SameName(".", "."));
  EXPECT_FALSE(SameName("C:\\", "C:"));
  EXPECT_FALSE(SameName("\\", ""));
  EXPECT_FALSE(SameName("C:\\OS2", "C:\\OS2\\\\"));
  EXPECT_FALSE(SameName("\x82", "\x90"));  // é and É: only A to Z fold
  std::string problem;
  // Adding to a list holding only an empty item gives no empty item, but an empty item inside a
  // list is kept.
  EXPECT_EQ(ListAdd(";", "A", ';', {}, problem), "A;");
  EXPECT_EQ(ListAdd("A;;", "B", ';', {}, problem), "A;;B;");
  EXPECT_EQ(ListAdd("A", "B", ';', {ListPlace::Before, "a"}, problem), "B;A");
  EXPECT_TRUE(problem.empty());
  // Removing the last item leaves an empty value, not a lone separator.
  EXPECT_EQ(ListRemove("A;", "a", ';'), "");
  EXPECT_EQ(ListRemove(".", "A", ';'), ".");
}

}  // namespace
