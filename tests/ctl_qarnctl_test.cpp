// qarnctl driven as a script drives it, on real files in a scratch folder.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "store/diff.h"
#include "ctl/json.h"
#include "ctl_run.h"

namespace fs = std::filesystem;

namespace {

// CR LF lines chosen for edge cases: LIBPATHSTRICT begins like LIBPATH, so only a keyword followed
// by its separator may match. "SET DPATH" has no separator and must be passed over. EMPTY= holds
// an empty value. Cases rebuild expected files from this exact text with Replaced.
const char kConfig[] =
    "REM a small CONFIG.SYS\r\n"
    "LIBPATH=.;C:\\OS2\\DLL;\r\n"
    "LIBPATHSTRICT=T\r\n"
    "SET DPATH\r\n"
    "SET DPATH=C:\\OS2\\SYSTEM\r\n"
    "SET PATH=C:\\OS2\r\n"
    "EMPTY=\r\n";

// Blank-separated statements (PATH, PROMPT) beside an equals form whose value holds a comma, for
// the --ae cases.
const char kAutoexec[] =
    "@ECHO OFF\r\n"
    "PATH C:\\DOS;C:\\WIN\r\n"
    "PROMPT $p$g\r\n"
    "SET DELDIR=C:\\DELETE,512\r\n";

class CtlTest : public ::testing::Test {
 protected:
  // The old folder is saved first so TearDown can return to it. mkdtemp fills in the XXXXXX of its
  // buffer in place, which is why it gets tmpl.data(). A failed ASSERT returns from SetUp with
  // dir_ still empty.
  void SetUp() override {
    oldCwd_ = fs::current_path();
    std::string tmpl = (fs::temp_directory_path() / "qarnctl-test-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    fs::current_path(dir_);
  }
  // Leaves the scratch folder before deleting it. The error_code overload keeps a failing removal
  // from throwing out of TearDown.
  void TearDown() override {
    fs::current_path(oldCwd_);
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  // Creates parent folders so nested names such as "image/config.sys" work. Binary mode with
  // truncation leaves exactly the given bytes, CR LF and code page bytes included.
  void Write(const std::string &name, const std::string &bytes) const {
    fs::create_directories((dir_ / name).parent_path());
    std::ofstream out(dir_ / name, std::ios::binary | std::ios::trunc);
    out << bytes;
  }
  // Whole file as raw bytes; a file that cannot be opened reads as an empty string.
  std::string Read(const std::string &name) const { return CtlSlurp(dir_ / name); }
  fs::path Path(const std::string &name) const { return dir_ / name; }
  // Top-level names only, enough to see a temporary copy or profile that a run left behind.
  std::set<std::string> Names() const {
    std::set<std::string> names;
    for (const auto &e : fs::directory_iterator(dir_)) names.insert(e.path().filename().string());
    return names;
  }

  // qarnctl on CONFIG.SYS and AUTOEXEC.BAT of this folder.
  CtlResult Ctl(std::vector<std::string> args) const {
    // Explicit files go before the command, because options after it are refused. With them,
    // neither the profile nor the default C: paths choose the files.
    args.insert(args.begin(), {"--config", "CONFIG.SYS", "--autoexec", "AUTOEXEC.BAT"});
    return CtlRun(QARNCTL, args);
  }
  // No file options, so the profile in the current folder or qarnctl's defaults decide which files
  // are used.
  CtlResult Bare(const std::vector<std::string> &args) const { return CtlRun(QARNCTL, args); }

  // oldCwd_ is restored in TearDown; dir_ is the scratch folder every helper resolves names
  // against.
  fs::path dir_, oldCwd_;
};

// Whether a file was written at all: same inode, same change times.
struct Stamp {
  ino_t ino;
  timespec mtime, ctime;
  // All fields must match. Replacing the file by a new one changes the inode, and writing it in
  // place changes mtime and ctime, so equality means no write of either kind.
  bool operator==(const Stamp &o) const {
    return ino == o.ino && mtime.tv_sec == o.mtime.tv_sec && mtime.tv_nsec == o.mtime.tv_nsec &&
           ctime.tv_sec == o.ctime.tv_sec && ctime.tv_nsec == o.ctime.tv_nsec;
  }
};

// The stat result is not checked; st starts zeroed, so a missing file yields an all-zero stamp.
Stamp StampOf(const fs::path &p) {
  struct stat st {};
  stat(p.c_str(), &st);
  return {st.st_ino, st.st_mtim, st.st_ctim};
}

// ---- get: the value as the pages read it, and what the exit status says.

struct GetCase {
  const char *name;
  std::vector<std::string> args;
  // Expected exit status: 0 found, 1 absent, 2 a file that could not be read.
  int status;
  std::string out;
  std::string err;
};

class CtlGet : public CtlTest, public ::testing::WithParamInterface<GetCase> {};

// Fresh files for every case. DIR.SYS is made a folder so the DirectoryIsNoFile case opens a
// directory in place of a file.
TEST_P(CtlGet, PrintsTheValueAndSaysWhetherItIsThere) {
  const GetCase &c = GetParam();
  Write("CONFIG.SYS", kConfig);
  Write("AUTOEXEC.BAT", kAutoexec);
  fs::create_directory(Path("DIR.SYS"));
  CtlResult r = Ctl(c.args);
  // qarnctl's standard error is streamed so a wrong status shows its message.
  EXPECT_EQ(r.status, c.status) << r.err;
  EXPECT_EQ(r.out, c.out);
  EXPECT_EQ(r.err, c.err);
}

// In JSON each backslash doubles. "SET DELDIR=" keeps its equals inside the keyword, while the
// blank form "SET" yields the rest of the line, "DELDIR=...". On an unreadable file, JSON output
// still carries an error object besides the message on standard error. The lambda turns each name
// into the test's name.
INSTANTIATE_TEST_SUITE_P(
    Cases, CtlGet,
    ::testing::Values(
        GetCase{"Present", {"get", "LIBPATH"}, 0, ".;C:\\OS2\\DLL;\n", ""},
        GetCase{"CaseIgnored", {"get", "libpath"}, 0, ".;C:\\OS2\\DLL;\n", ""},
        GetCase{"KeywordWithBlank", {"get", "SET PATH"}, 0, "C:\\OS2\n", ""},
        GetCase{"LineWithoutSeparatorPassedOver", {"get", "SET DPATH"}, 0, "C:\\OS2\\SYSTEM\n", ""},
        GetCase{"EmptyValueIsThere", {"get", "EMPTY"}, 0, "\n", ""},
        GetCase{"Absent", {"get", "PROTECTONLY"}, 1, "", ""},
        GetCase{"PresentJson", {"--json", "get", "LIBPATH"}, 0, "{\"found\": true, \"value\": \".;C:\\\\OS2\\\\DLL;\"}\n", ""},
        GetCase{"AbsentJson", {"--json", "get", "PROTECTONLY"}, 1, "{\"found\": false}\n", ""},
        GetCase{"AutoexecBlankForm", {"--ae", "get", "PATH"}, 0, "C:\\DOS;C:\\WIN\n", ""},
        GetCase{"AutoexecKeywordKeepsItsEquals", {"--ae", "get", "SET DELDIR="}, 0, "C:\\DELETE,512\n", ""},
        GetCase{"AutoexecBlankFormPassesEqualsOver", {"--ae", "get", "SET"}, 0, "DELDIR=C:\\DELETE,512\n", ""},
        GetCase{"MissingFile",
                {"--config", "MISSING.SYS", "get", "LIBPATH"},
                2,
                "",
                "qarnctl: MISSING.SYS: Error opening file for reading.\n"},
        GetCase{"DirectoryIsNoFile",
                {"--config", "DIR.SYS", "--json", "get", "LIBPATH"},
                2,
                "{\"found\": false, \"error\": \"Error opening file for reading.\"}\n",
                "qarnctl: DIR.SYS: Error opening file for reading.\n"}),
    [](const auto &param_info) { return std::string(param_info.param.name); });

// ---- set, delete, insert: the store's rewrites, the separator added.

struct ChangeCase {
  const char *name;
  std::vector<std::string> args;
  int status;
  std::string err;
  // Exact bytes expected, line ends included.
  std::string config;    // CONFIG.SYS afterwards
  std::string autoexec;  // AUTOEXEC.BAT afterwards
};

class CtlChange : public CtlTest, public ::testing::WithParamInterface<ChangeCase> {};

// Standard output must stay empty: "changed" or "unchanged" goes to standard error. Both files are
// compared, so a rewrite of the wrong one also fails.
TEST_P(CtlChange, RewritesAsThePagesDo) {
  const ChangeCase &c = GetParam();
  Write("CONFIG.SYS", kConfig);
  Write("AUTOEXEC.BAT", kAutoexec);
  CtlResult r = Ctl(c.args);
  EXPECT_EQ(r.status, c.status);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, c.err);
  EXPECT_EQ(Read("CONFIG.SYS"), c.config);
  EXPECT_EQ(Read("AUTOEXEC.BAT"), c.autoexec);
}

// Replaces the first occurrence only. A missing `from` returns a marker text that cannot equal any
// file, so a mistyped expectation fails with the missing piece shown. Example: Replaced("A=1\r\n",
// "1", "2") gives "A=2\r\n".
std::string Replaced(std::string text, const std::string &from, const std::string &to) {
  std::size_t at = text.find(from);
  return at == std::string::npos ? "NOT FOUND: " + from : text.replace(at, from.size(), to);
}

// A missing statement is appended with CR LF, and insert puts its line first. "--" lets a value
// starting with a dash through. Store refusals and a missing file exit 1, while refused keywords
// exit 2. LongKeywordRefused uses 31 K's: with its separator that makes 32 characters, one over
// the limit.
INSTANTIATE_TEST_SUITE_P(
    Cases, CtlChange,
    ::testing::Values(
        ChangeCase{"SetReplaces", {"set", "LIBPATH", "C:\\NEW"}, 0, "changed\n",
                   Replaced(kConfig, "LIBPATH=.;C:\\OS2\\DLL;", "LIBPATH=C:\\NEW"), kAutoexec},
        ChangeCase{"SetReplacesEveryStatementWithItsEquals", {"set", "SET DPATH", "C:\\D"}, 0, "changed\n",
                   Replaced(kConfig, "SET DPATH=C:\\OS2\\SYSTEM", "SET DPATH=C:\\D"), kAutoexec},
        ChangeCase{"SetAppendsAMissingStatement", {"set", "PROTECTONLY", "NO"}, 0, "changed\n",
                   std::string(kConfig) + "PROTECTONLY=NO\r\n", kAutoexec},
        ChangeCase{"SetEmptyValue", {"set", "LIBPATH", ""}, 0, "changed\n",
                   Replaced(kConfig, "LIBPATH=.;C:\\OS2\\DLL;", "LIBPATH="), kAutoexec},
        ChangeCase{"SetValueAfterDashes", {"set", "SET PATH", "--", "-x"}, 0, "changed\n",
                   Replaced(kConfig, "SET PATH=C:\\OS2", "SET PATH=-x"), kAutoexec},
        ChangeCase{"SetAutoexecBlankForm", {"--ae", "set", "PROMPT", "$i$p$g"}, 0, "changed\n", kConfig,
                   Replaced(kAutoexec, "PROMPT $p$g", "PROMPT $i$p$g")},
        ChangeCase{"SetAutoexecEqualsForm", {"--ae", "set", "SET DELDIR=", "D:\\X"}, 0, "changed\n", kConfig,
                   Replaced(kAutoexec, "SET DELDIR=C:\\DELETE,512", "SET DELDIR=D:\\X")},
        // The separator keeps LIBPATHSTRICT out of it.
        ChangeCase{"DeleteRemovesOnlyTheStatement", {"delete", "LIBPATH"}, 0, "changed\n",
                   Replaced(kConfig, "LIBPATH=.;C:\\OS2\\DLL;\r\n", ""), kAutoexec},
        ChangeCase{"DeleteAutoexec", {"--ae", "delete", "PATH"}, 0, "changed\n", kConfig,
                   Replaced(kAutoexec, "PATH C:\\DOS;C:\\WIN\r\n", "")},
        ChangeCase{"DeleteAbsentIsUnchanged", {"delete", "PROTECTONLY"}, 0, "unchanged\n", kConfig, kAutoexec},
        ChangeCase{"SetSameValueIsUnchanged", {"set", "SET PATH", "C:\\OS2"}, 0, "unchanged\n", kConfig, kAutoexec},
        ChangeCase{"InsertPutsItFirst", {"insert", "IFS", "C:\\OS2\\HPFS.IFS /C:64"}, 0, "changed\n",
                   "IFS=C:\\OS2\\HPFS.IFS /C:64\r\n" + std::string(kConfig), kAutoexec},
        ChangeCase{"LineBreakRefusedByTheStore", {"set", "LIBPATH", "A\nB"}, 1,
                   "qarnctl: CONFIG.SYS: The new entry holds a line break, Ctrl-Z or NUL character; nothing was "
                   "written.\n",
                   kConfig, kAutoexec},
        ChangeCase{"CtrlZRefusedByTheStore", {"--ae", "set", "PROMPT", "A\x1a"}, 1,
                   "qarnctl: AUTOEXEC.BAT: The new entry holds a line break, Ctrl-Z or NUL character; nothing was "
                   "written.\n",
                   kConfig, kAutoexec},
        ChangeCase{"MissingFile", {"--config", "MISSING.SYS", "set", "A", "1"}, 1,
                   "qarnctl: MISSING.SYS: Error opening file for reading.\n", kConfig, kAutoexec},
        ChangeCase{"EmptyKeywordRefused", {"delete", ""}, 2,
                   "qarnctl: the keyword is empty: it would stand for every line\n", kConfig, kAutoexec},
        ChangeCase{"LongKeywordRefused", {"delete", std::string(31, 'K')}, 2,
                   "qarnctl: the keyword with its separator is longer than 31 characters: the store compares no "
                   "more than that\n",
                   kConfig, kAutoexec}),
    [](const auto &param_info) { return std::string(param_info.param.name); });

// In JSON mode the verdict moves to standard output. The second identical set reports false and
// writes nothing to standard error.
TEST_F(CtlTest, JsonSaysWhetherItChanged) {
  Write("CONFIG.SYS", kConfig);
  EXPECT_EQ(Ctl({"--json", "set", "LIBPATH", "X"}).out, "{\"changed\": true}\n");
  CtlResult again = Ctl({"--json", "set", "LIBPATH", "X"});
  EXPECT_EQ(again.out, "{\"changed\": false}\n");
  EXPECT_EQ(again.err, "");
}

// A second run of the same command changes nothing and touches nothing.
TEST_F(CtlTest, SecondRunIsANoOp) {
  // Each command runs twice on files rewritten at the start of the iteration, so one command's
  // result cannot leak into the next.
  for (std::vector<std::string> args : {std::vector<std::string>{"set", "LIBPATH", "C:\\NEW"},
                                        std::vector<std::string>{"delete", "SET DPATH"},
                                        std::vector<std::string>{"--ae", "set", "PROMPT", "$g"}}) {
    Write("CONFIG.SYS", "SET DPATH=A\nLIBPATH=B\n");  // LF only: the first run also turns them to CR LF
    Write("AUTOEXEC.BAT", kAutoexec);
    // ASSERT, since the no-op checks below mean nothing unless the first run really changed
    // something.
    ASSERT_EQ(Ctl(args).err, "changed\n");
    std::string config = Read("CONFIG.SYS"), autoexec = Read("AUTOEXEC.BAT");
    // Stamps and names are taken after the first run; the second run is measured against them.
    Stamp c = StampOf(Path("CONFIG.SYS")), a = StampOf(Path("AUTOEXEC.BAT"));
    std::set<std::string> names = Names();
    CtlResult again = Ctl(args);
    EXPECT_EQ(again.status, 0);
    EXPECT_EQ(again.err, "unchanged\n") << args[0];
    EXPECT_EQ(Read("CONFIG.SYS"), config);
    EXPECT_EQ(Read("AUTOEXEC.BAT"), autoexec);
    // Identical bytes alone could hide a rewrite with the same content; the stamp shows whether a
    // write happened at all.
    EXPECT_TRUE(StampOf(Path("CONFIG.SYS")) == c) << "rewritten: " << args[0];
    EXPECT_TRUE(StampOf(Path("AUTOEXEC.BAT")) == a) << "rewritten: " << args[0];
    // Catches a temporary copy or other file left behind by the second run.
    EXPECT_EQ(Names(), names);
  }
}

// An unchanged file that may not be written is still unchanged: nothing to do.
TEST_F(CtlTest, ReadOnlyFileIsRefusedAndKept) {
  Write("CONFIG.SYS", kConfig);
  // Read permission only, for owner, group and others.
  fs::permissions(Path("CONFIG.SYS"), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  Stamp before = StampOf(Path("CONFIG.SYS"));
  CtlResult r = Ctl({"set", "LIBPATH", "C:\\NEW"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "qarnctl: CONFIG.SYS: Error opening file for writing.\n");
  // The JSON error text names the failing operation, here the delete, not the open for writing.
  CtlResult json = Ctl({"--json", "delete", "LIBPATH"});
  EXPECT_EQ(json.status, 1);
  EXPECT_EQ(json.out, "{\"changed\": false, \"error\": \"Error deleting entry from file.\"}\n");
  EXPECT_EQ(Read("CONFIG.SYS"), kConfig);
  EXPECT_TRUE(StampOf(Path("CONFIG.SYS")) == before);
  // The same file still accepts a set to the value it already holds: nothing to write, so status
  // 0.
  EXPECT_EQ(Ctl({"set", "SET PATH", "C:\\OS2"}).status, 0);
}

TEST_F(CtlTest, DryRunShowsTheChangeAndWritesNothing) {
  Write("CONFIG.SYS", kConfig);
  std::set<std::string> names = Names();
  Stamp before = StampOf(Path("CONFIG.SYS"));
  CtlResult r = Ctl({"--dry-run", "set", "SET PATH", "C:\\NEW"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "changed\n");
  EXPECT_EQ(r.out,
            "--- CONFIG.SYS\n"
            "+++ CONFIG.SYS\n"
            "@@ -3,5 +3,5 @@\n"
            " LIBPATHSTRICT=T\r\n"
            " SET DPATH\r\n"
            " SET DPATH=C:\\OS2\\SYSTEM\r\n"
            "-SET PATH=C:\\OS2\r\n"
            "+SET PATH=C:\\NEW\r\n"
            " EMPTY=\r\n");
  CtlResult json = Ctl({"--dry-run", "--json", "delete", "EMPTY"});
  EXPECT_EQ(json.out,
            "{\"changed\": true, \"dry_run\": true, \"diff\": \"--- CONFIG.SYS\\n+++ CONFIG.SYS\\n@@ -4,4 +4,3 @@\\n"
            " SET DPATH\\r\\n SET DPATH=C:\\\\OS2\\\\SYSTEM\\r\\n SET PATH=C:\\\\OS2\\r\\n-EMPTY=\\r\\n\"}\n");
  // With nothing to change, a dry run prints no diff at all.
  CtlResult same = Ctl({"--dry-run", "delete", "NOTHERE"});
  EXPECT_EQ(same.out, "");
  EXPECT_EQ(same.err, "unchanged\n");
  EXPECT_EQ(Read("CONFIG.SYS"), kConfig);
  EXPECT_TRUE(StampOf(Path("CONFIG.SYS")) == before);
  EXPECT_EQ(Names(), names);  // no temporary copy here either
  // A dry run says what the real run would do: a read-only file fails.
  fs::permissions(Path("CONFIG.SYS"), fs::perms::owner_read);
  // Dry run and real run on a read-only file must fail alike; neither may touch the file.
  CtlResult readOnly = Ctl({"--dry-run", "insert", "A", "1"});
  EXPECT_EQ(readOnly.status, 1);
  EXPECT_EQ(readOnly.out, "");
  EXPECT_NE(readOnly.err.find("Error opening file for writing."), std::string::npos) << readOnly.err;
  CtlResult real = Ctl({"insert", "A", "1"});
  EXPECT_EQ(real.status, readOnly.status);
  EXPECT_EQ(Read("CONFIG.SYS"), kConfig);
}

// ---- Code pages: UTF-8 on the command line, the file's code page in the file.

struct CodePageCase {
  const char *name;
  std::vector<std::string> args;
  std::string file;  // CONFIG.SYS before
  // Exit status; 2 when a value cannot be carried between UTF-8 and the code page.
  int status;
  std::string out;
  std::string after;  // CONFIG.SYS afterwards
};

class CtlCodePage : public CtlTest, public ::testing::WithParamInterface<CodePageCase> {};

// The file holds code page bytes and the command line UTF-8. Each case checks the printed value
// and the file's bytes afterwards, which stay as they were for get and for every refusal.
TEST_P(CtlCodePage, ConvertsBothWays) {
  const CodePageCase &c = GetParam();
  Write("CONFIG.SYS", c.file);
  CtlResult r = Ctl(c.args);
  EXPECT_EQ(r.status, c.status) << r.err;
  EXPECT_EQ(r.out, c.out);
  EXPECT_EQ(Read("CONFIG.SYS"), c.after);
}

// The 850 cases pass no --codepage, so that is what qarnctl uses here when neither option nor
// profile names one. An unmappable character, bytes that are not UTF-8 and a multi-byte code page
// are refused with status 2, leaving the file untouched.
INSTANTIATE_TEST_SUITE_P(
    Cases, CtlCodePage,
    ::testing::Values(
        CodePageCase{"Get850", {"get", "SET X"}, "SET X=caf\x82 \x9b\r\n", 0, "caf\xc3\xa9 \xc3\xb8\n",
                     "SET X=caf\x82 \x9b\r\n"},
        CodePageCase{"Get437", {"--codepage", "437", "get", "SET X"}, "SET X=caf\x82 \x9b\r\n", 0,
                     "caf\xc3\xa9 \xc2\xa2\n", "SET X=caf\x82 \x9b\r\n"},
        CodePageCase{"Set850", {"set", "SET X", "\xc3\xa9 \xc3\xb8"}, "", 0, "", "SET X=\x82 \x9b\r\n"},
        CodePageCase{"Set866", {"--codepage", "866", "set", "SET X", "\xd0\x96"}, "", 0, "", "SET X=\x86\r\n"},
        CodePageCase{"NoByteForItIsRefused", {"set", "SET X", "\xe2\x82\xac"}, "REM\r\n", 2, "", "REM\r\n"},
        CodePageCase{"NotUtf8IsRefused", {"set", "SET X", "\xff"}, "REM\r\n", 2, "", "REM\r\n"},
        // 1252 leaves 0x81 undefined: it stands for U+F781 and comes back as 0x81.
        CodePageCase{"UndefinedByteOut", {"--codepage", "1252", "get", "SET X"}, "SET X=\x81\r\n", 0, "\xef\x9e\x81\n",
                     "SET X=\x81\r\n"},
        CodePageCase{"UndefinedByteIn", {"--codepage", "1252", "set", "SET X", "\xef\x9e\x81"}, "", 0, "",
                     "SET X=\x81\r\n"},
        CodePageCase{"MultiByteCodePageRefused", {"--codepage", "932", "get", "SET X"}, "SET X=1\r\n", 2, "",
                     "SET X=1\r\n"}),
    [](const auto &param_info) { return std::string(param_info.param.name); });

// CODEPAGE in the profile sets the default; --codepage on the command line overrides it.
TEST_F(CtlTest, CodePageFromTheProfile) {
  Write("CONFIG.SYS", "SET X=\x9b\r\n");
  Write("QARN.INI", "[QARN]\nCODEPAGE=437\n");
  EXPECT_EQ(Ctl({"get", "SET X"}).out, "\xc2\xa2\n");
  EXPECT_EQ(Ctl({"--codepage", "850", "get", "SET X"}).out, "\xc3\xb8\n");
}

// ---- Which files: as the window chooses them.

TEST_F(CtlTest, FilesAndDrivesFromTheProfile) {
  Write("image/config.sys", "LIBPATH=PROFILE\r\n");
  Write("other/CONFIG.SYS", "LIBPATH=COMMAND LINE\r\n");
  // The profile names CONFIG.SYS by its OS/2 path and maps C: to the image folder, so
  // C:\CONFIG.SYS is found as image/config.sys.
  Write("QARN.INI", "[QARN]\nCONFIG.SYS=C:\\CONFIG.SYS\n[DRIVES]\nC:=" + Path("image").string() + "\n");
  EXPECT_EQ(Bare({"get", "LIBPATH"}).out, "PROFILE\n");  // OS/2 names ignore case
  // A --drive mapping overrides the profile's. A host path given with --config bypasses drive
  // mapping entirely.
  EXPECT_EQ(Bare({"--drive", "c:=other", "get", "LIBPATH"}).out, "COMMAND LINE\n");
  EXPECT_EQ(Bare({"--config", "other/CONFIG.SYS", "get", "LIBPATH"}).out, "COMMAND LINE\n");
}

// Without profile or options AUTOEXEC.BAT is C:\AUTOEXEC.BAT, and with C: unmapped it cannot be
// read (status 2). Mapping C: to a folder makes it readable.
TEST_F(CtlTest, DefaultsWithoutAProfile) {
  CtlResult r = Bare({"--ae", "get", "PATH"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "qarnctl: C:\\AUTOEXEC.BAT: Error opening file for reading.\n");
  Write("drive/AUTOEXEC.BAT", kAutoexec);
  EXPECT_EQ(Bare({"--drive", "C:=drive", "--ae", "get", "PATH"}).out, "C:\\DOS;C:\\WIN\n");
}

// A CONFIG.SYS named by its host path brings its boot drive: E: here.
TEST_F(CtlTest, HostConfigSysBringsItsBootDrive) {
  Write("image/CONFIG.SYS", "LIBPATH=.;E:\\OS2\\DLL;\r\n");
  Write("image/AUTOEXEC.BAT", kAutoexec);
  // No --drive is given, yet E:\AUTOEXEC.BAT is found in the image folder beside the named
  // CONFIG.SYS.
  CtlResult r = Bare({"--config", "image/CONFIG.SYS", "--autoexec", "E:\\AUTOEXEC.BAT", "--ae", "get", "PROMPT"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "$p$g\n");
}

// ---- The command line itself.

TEST_F(CtlTest, HelpForTheProgramAndEachCommand) {
  CtlResult r = Bare({"--help"});
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("Usage: qarnctl [OPTIONS] COMMAND [ARGS]"), std::string::npos) << r.out;
  // Every command name appears somewhere in the program's help.
  for (const char *command : {"get", "set", "delete", "insert", "show"}) EXPECT_NE(r.out.find(command), std::string::npos);
  // The newline after "show" checks that its usage line takes no arguments.
  const std::pair<const char *, const char *> usages[] = {{"get", "get KEYWORD"},
                                                          {"set", "set KEYWORD VALUE"},
                                                          {"delete", "delete KEYWORD"},
                                                          {"insert", "insert KEYWORD VALUE"},
                                                          {"show", "show\n"}};
  for (auto [command, usage] : usages) {
    CtlResult h = Bare({command, "--help"});
    EXPECT_EQ(h.status, 0);
    EXPECT_NE(h.out.find(std::string("Usage: qarnctl [OPTIONS] ") + usage), std::string::npos) << h.out;
  }
  // rfind at position 0 returning 0 means the output starts with that text.
  EXPECT_EQ(Bare({"--version"}).out.rfind("qarnctl (Qarnwell) ", 0), 0u);
}

// Each line is refused with status 2, nothing on standard output and a "qarnctl: " message. The
// cases are: no command, too few arguments, an unknown command, an option after the command, a
// drive without its colon, code page 0, and a dash-led value without "--". CONFIG.SYS is checked
// at the end to be untouched by any of them.
TEST_F(CtlTest, RefusedCommandLinesEndWithTwo) {
  Write("CONFIG.SYS", kConfig);
  for (std::vector<std::string> args : std::vector<std::vector<std::string>>{
           {},
           {"get"},
           {"set", "LIBPATH"},
           {"frobnicate"},
           {"get", "LIBPATH", "--json"},  // options come before the command
           {"--drive", "C=/x", "get", "LIBPATH"},
           {"--codepage", "0", "get", "LIBPATH"},
           {"set", "LIBPATH", "-x"}}) {
    CtlResult r = Bare(args);
    EXPECT_EQ(r.status, 2) << ::testing::PrintToString(args);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err.rfind("qarnctl: ", 0), 0u) << r.err;
  }
  EXPECT_EQ(Read("CONFIG.SYS"), kConfig);
}

// get, set, delete and insert start without the window system.
TEST_F(CtlTest, LoadsNoGuiLibrary) {
  // LD_TRACE_LOADED_OBJECTS=1 makes the glibc loader print the shared libraries and exit without
  // running qarnctl. libc must appear, which proves the list was printed, before the absence of Qt
  // and X libraries means anything.
  CtlResult r = CtlRun(QARNCTL, {}, {"LD_TRACE_LOADED_OBJECTS=1"});
  ASSERT_NE(r.out.find("libc.so"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("libQt"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("libX"), std::string::npos) << r.out;
}

// ---- The diff: what `diff -u` says for the same two texts.

std::string SystemDiff(const fs::path &a, const fs::path &b) {
  // Fixed labels A and B replace the file names and times in diff's headers so they match
  // UnifiedDiff's. diff's exit status is ignored; only its output counts.
  CtlResult r = CtlRun("/usr/bin/diff", {"-u", "--label", "A", "--label", "B", a.string(), b.string()});
  return r.out;
}

TEST_F(CtlTest, DiffReadsAsDiffWritesIt) {
  std::string lines;
  for (int i = 1; i <= 20; ++i) lines += "line " + std::to_string(i) + "\r\n";
  const std::pair<std::string, std::string> cases[] = {
      {lines, Replaced(lines, "line 10\r\n", "line ten\r\n")},
      {lines, lines + "line 21\r\n"},
      {lines, "line 0\r\n" + lines},
      {lines, Replaced(lines, "line 1\r\n", "")},
      {lines, Replaced(Replaced(lines, "line 2\r\n", "two\r\n"), "line 18\r\n", "eighteen\r\n")},  // two hunks
      {lines, Replaced(Replaced(lines, "line 5\r\n", "five\r\n"), "line 11\r\n", "eleven\r\n")},   // one hunk
      {"a\nb", "a\nb\n"},
      {"", "new\r\n"},
      {"old\r\n", ""},
      {lines, lines},
  };
  for (const auto &[before, after] : cases) {
    Write("a", before);
    Write("b", after);
    // The identity conversion compares bytes as they are; the after text is printed to show which
    // case failed.
    EXPECT_EQ(UnifiedDiff(before, after, "A", "B", [](std::string_view s) { return std::string(s); }),
              SystemDiff(Path("a"), Path("b")))
        << after;
  }
}

}  // namespace

// ---- Runs that once aborted: every failure is a message and a status.

TEST_F(CtlTest, AwkwardSurroundingsGiveAnAnswerNotAnAbort) {
  // Each run must end with a status and a message, not an abort, and must leave CONFIG.SYS as
  // written. The order of cases matters: the second makes the file read-only, and it stays so.
  Write("CONFIG.SYS", kConfig);
  Write("AUTOEXEC.BAT", kAutoexec);
  struct Case {
    const char *name;
    std::function<void()> prepare;
    std::vector<std::string> args, env;
    int status;
    std::string err;
  };
  // A folder inside the scratch folder that is never created.
  const std::string gone = (Path("gone")).string();
  std::vector<Case> cases = {
      {"TMPDIR names a missing folder", [] {}, {"--dry-run", "set", "BUFFERS", "77"}, {"TMPDIR=" + gone}, 0,
       "changed\n"},
      {"a set that changes nothing on a read-only file",
       [&] { fs::permissions(Path("CONFIG.SYS"), fs::perms::owner_read); }, {"set", "LIBPATHSTRICT", "T"}, {}, 0,
       "unchanged\n"},
  };
  for (const Case &c : cases) {
    c.prepare();
    // File options are put before each case's own arguments, and the case's environment entries
    // are added to the inherited ones.
    CtlResult r = CtlRun(QARNCTL, [&] {
      std::vector<std::string> a = {"--config", "CONFIG.SYS", "--autoexec", "AUTOEXEC.BAT"};
      a.insert(a.end(), c.args.begin(), c.args.end());
      return a;
    }(), c.env);
    EXPECT_EQ(r.status, c.status) << c.name << ": " << r.err;
    EXPECT_EQ(r.err, c.err) << c.name;
    EXPECT_EQ(Read("CONFIG.SYS"), kConfig) << c.name;
  }
}

TEST_F(CtlTest, RelativeDriveFolderWithTheCurrentFolderGone) {
  fs::create_directories(Path("cwd"));
  // The child is started with a current folder that has been deleted, so the relative drive folder
  // "os2" cannot be resolved.
  fs::current_path(Path("cwd"));
  fs::remove(Path("cwd"));
  CtlResult r = Bare({"--drive", "C:=os2", "get", "LIBPATH"});
  // Back to the scratch folder before the checks.
  fs::current_path(Path(""));
  // The folder cannot be found; that is a file that cannot be read, not an abort.
  EXPECT_EQ(r.status, 2) << r.err;
  EXPECT_FALSE(r.err.empty());
}

// Each command's JSON output is walked by the lengths Utf8Length gives, a 0 counting as a byte
// that is not UTF-8. The first failure stops the test.
TEST_F(CtlTest, JsonStaysJsonWithAFileNameThatIsNotUtf8) {
  const std::string name = "CONF\xFF\xFE.SYS";
  Write(name, kConfig);
  for (const std::vector<std::string> &args :
       {std::vector<std::string>{"--dry-run", "set", "X", "1"}, {"show"}, {"get", "MISSING"}}) {
    std::vector<std::string> all = {"--json", "--config", name, "--autoexec", "AUTOEXEC.BAT"};
    all.insert(all.end(), args.begin(), args.end());
    CtlResult r = Bare(all);
    for (std::size_t at = 0; at < r.out.size();) {
      std::size_t n = Utf8Length(r.out, at);
      ASSERT_NE(n, 0u) << args[0] << ": not UTF-8 at " << at << ": " << r.out;
      at += n;
    }
  }
  CtlResult diff = Bare({"--json", "--config", name, "--dry-run", "set", "X", "1"});
  // In the diff header inside the JSON, each of the two bytes that are not UTF-8 comes out as the
  // same three-byte sequence, so the header stays UTF-8.
  EXPECT_NE(diff.out.find("--- CONF\xEF\xBF\xBD\xEF\xBF\xBD.SYS"), std::string::npos) << diff.out;
}
