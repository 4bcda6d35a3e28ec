// The entry store against real files in a scratch folder.
#include "store/qarnfunc.h"

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <iostream>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "host/hostpath.h"

namespace fs = std::filesystem;

namespace {

const std::string kLong(320, 'x');  // longer than the old 255-character line pieces

// Each instance makes its own folder under /tmp and removes it when destroyed; root_ stays empty
// when mkdtemp fails.
class ScratchDir {
 public:
  ScratchDir() {
    char name[] = "/tmp/qarnstoreXXXXXX";
    if (::mkdtemp(name)) root_ = name;
  }
  ~ScratchDir() {
    std::error_code ec;
    if (!root_.empty()) fs::remove_all(root_, ec);
    // Called for every scratch folder, so a drive letter one test mapped with SetDriveMap does not
    // carry over into the next.
    ClearDriveMap();
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const fs::path& root() const { return root_; }
  std::string Path(const std::string& name) const { return (root_ / name).string(); }

  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream out(root_ / name, std::ios::binary | std::ios::trunc);
    out << bytes;
  }
  // nullopt when the file cannot be opened, so a missing file is told apart from an empty one.
  std::optional<std::string> Read(const std::string& name) const { return ReadPath(root_ / name); }

  static std::optional<std::string> ReadPath(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  std::set<std::string> Names() const {
    std::set<std::string> names;
    // Only the top level is listed; the tests use it to check that no stray scratch copies are
    // left.
    for (const auto& e : fs::directory_iterator(root_)) names.insert(e.path().filename().string());
    return names;
  }

 private:
  fs::path root_;
};

// Puts the current folder back at scope exit; declared after the scratch folders it switches into,
// it is destroyed first, so the old folder is restored before those are removed.
class CwdGuard {
 public:
  CwdGuard() : saved_(fs::current_path()) {}
  ~CwdGuard() { fs::current_path(saved_); }
  CwdGuard(const CwdGuard&) = delete;
  CwdGuard& operator=(const CwdGuard&) = delete;

 private:
  fs::path saved_;
};

mode_t ModeOf(const std::string& path) {
  struct stat st {};
  ::lstat(path.c_str(), &st);
  // Keeps the permission bits together with setuid, setgid and sticky.
  return st.st_mode & 07777;
}

// ---------------------------------------------------------------- reading

struct ReadCase {
  const char* name;
  std::string text;
  std::string token;
  bool blankSeparated;  // ReadAEEntry instead of ReadEntry
  std::string expected;
};

// Test names are enough in the output; the bytes of a case are not.
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class ReadTest : public ::testing::TestWithParam<ReadCase> {};

// Absent and EmptyFile expect "" rather than nullopt: a file that opens but lacks the statement
// gives an empty value.
TEST_P(ReadTest, GivesValueOfFirstMatchingStatement) {
  const ReadCase& c = GetParam();
  ScratchDir dir;
  dir.Write("CONFIG.SYS", c.text);
  auto value = c.blankSeparated ? ReadAEEntry(dir.Path("CONFIG.SYS"), c.token)
                                : ReadEntry(dir.Path("CONFIG.SYS"), c.token);
  ASSERT_TRUE(value.has_value());
  EXPECT_EQ(*value, c.expected);
}

// The keyword matches as a prefix without case: "SET PATHX=1" answers "SET PATH" with "1". Only
// the first 31 characters are compared, so 31 K's plus X matches 31 K's plus Y. The first match
// ends the search, even with an empty value. For the blank-separated form exactly one blank is
// dropped ("PATH   C:\DOS" gives "  C:\DOS") and a tab is no separator.
INSTANTIATE_TEST_SUITE_P(
    Statements, ReadTest,
    ::testing::Values(
        ReadCase{"Plain", "FILES=20\r\nLIBPATH=.;C:\\OS2\\DLL;\r\n", "LIBPATH", false, ".;C:\\OS2\\DLL;"},
        ReadCase{"CaseIgnored", "set path=C:\\OS2\r\n", "SET PATH", false, "C:\\OS2"},
        ReadCase{"CutAtFirstEquals", "SET PATH=C:\\A=B\r\n", "SET PATH", false, "C:\\A=B"},
        ReadCase{"EmptyValueEndsSearch", "LIBPATH=\r\nLIBPATH=C:\\OS2\r\n", "LIBPATH", false, ""},
        ReadCase{"Absent", "FILES=20\r\nBUFFERS=30\r\n", "LIBPATH", false, ""},
        ReadCase{"EmptyFile", "", "LIBPATH", false, ""},
        ReadCase{"LineWithoutEqualsPassedOver", "SET PATH\r\nSET PATH=C:\\OS2\r\n", "SET PATH", false, "C:\\OS2"},
        ReadCase{"IndentedAndRemDoNotMatch",
                 "  SET PATH=A\r\n\tSET PATH=B\r\nREM SET PATH=C\r\nSET PATH=D\r\n", "SET PATH", false, "D"},
        ReadCase{"LongerKeywordMatches", "SET PATHX=1\r\nSET PATH=2\r\n", "SET PATH", false, "1"},
        ReadCase{"LastLineWithoutLineEnd", "FILES=20\r\nLIBPATH=C:\\OS2", "LIBPATH", false, "C:\\OS2"},
        ReadCase{"BlanksKept", "SET PROMPT= $p $g \r\n", "SET PROMPT", false, " $p $g "},
        ReadCase{"LfOnlyLines", "FILES=20\nLIBPATH=C:\\OS2\n", "LIBPATH", false, "C:\\OS2"},
        ReadCase{"LoneCarriageReturnsKept", "LIBPATH=C:\\\rOS2\r\r\n", "LIBPATH", false, "C:\\\rOS2\r"},
        ReadCase{"NothingReadAfterCtrlZ", "FILES=20\r\n\x1aLIBPATH=C:\\OS2\r\n", "LIBPATH", false, ""},
        ReadCase{"CtrlZEndsValue", "LIBPATH=C:\\OS2\x1a;D:\\\r\n", "LIBPATH", false, "C:\\OS2"},
        ReadCase{"LongValueWhole", "REM " + kLong + "\r\nSET PATH=" + kLong + "\r\n", "SET PATH", false, kLong},
        ReadCase{"KeywordCutTo31Characters", std::string(31, 'K') + "Y=v\r\n", std::string(31, 'K') + "X", false,
                 "v"},
        ReadCase{"AePath", "PATH C:\\DOS;C:\\WIN\r\n", "PATH", true, "C:\\DOS;C:\\WIN"},
        ReadCase{"AeFurtherBlanksKept", "PATH   C:\\DOS\r\n", "PATH", true, "  C:\\DOS"},
        ReadCase{"AePrompt", "PROMPT $p $g\r\n", "PROMPT", true, "$p $g"},
        ReadCase{"AeLineWithoutBlankPassedOver", "PATH=C:\\DOS\r\nPATH C:\\WIN\r\n", "PATH", true, "C:\\WIN"},
        ReadCase{"AeTabIsNoSeparator", "PATH\tC:\\DOS\r\n", "PATH", true, ""}),
    [](const auto& p) { return std::string(p.param.name); });

// Three ways a file cannot be opened: missing, a folder, and an OS/2 name on the unmapped drive
// Q:. Each gives no value at all.
TEST(ReadNoValue, WhenTheFileCannotBeOpened) {
  ScratchDir dir;
  fs::create_directory(dir.root() / "CONFIG.SYS");
  for (const std::string& file : {dir.Path("MISSING.SYS"), dir.Path("CONFIG.SYS"), std::string("Q:\\CONFIG.SYS")}) {
    SCOPED_TRACE(file);
    EXPECT_FALSE(ReadEntry(file, "LIBPATH").has_value());
    EXPECT_FALSE(ReadAEEntry(file, "PATH").has_value());
  }
}

// ---------------------------------------------------------------- rewriting

enum class Kind { Delete, Write, Insert };

// For Write and Insert `token` carries its '=' and `stg` is appended to it; Delete ignores `stg`.
struct Op {
  Kind kind;
  std::string token;
  std::string stg;
};

// Returns the store's message, "" on success.
std::string Apply(const Op& op, const std::string& file, const std::string& tmp) {
  switch (op.kind) {
    case Kind::Delete:
      return DeleteEntry(file, tmp, op.token);
    case Kind::Write:
      return WriteEntry(file, tmp, op.token, op.stg);
    case Kind::Insert:
      return InsertEntry(file, tmp, op.token, op.stg);
  }
  // Reached only for a Kind outside the three named ones.
  return "bad op";
}

struct RewriteCase {
  const char* name;
  std::string before;
  std::vector<Op> ops;
  std::string after;
};

void PrintTo(const RewriteCase& c, std::ostream* os) { *os << c.name; }

class RewriteTest : public ::testing::TestWithParam<RewriteCase> {};

TEST_P(RewriteTest, LeavesTheNewTextInFileAndTmp) {
  const RewriteCase& c = GetParam();
  ScratchDir dir;
  dir.Write("CONFIG.SYS", c.before);
  // The ops run in order on the same file, and each must succeed before the next runs.
  for (const Op& op : c.ops) ASSERT_EQ(Apply(op, dir.Path("CONFIG.SYS"), dir.Path("~CONFIG.TMP")), "");
  EXPECT_EQ(dir.Read("CONFIG.SYS"), c.after);
  EXPECT_EQ(dir.Read("~CONFIG.TMP"), c.after);  // tmp stays, holding the last text
  // No scratch copies of the replacement are left behind.
  EXPECT_EQ(dir.Names(), (std::set<std::string>{"CONFIG.SYS", "~CONFIG.TMP"}));
}

// Every line copied back ends in CR LF, except a last line that had no end and is left untouched.
// The Write token includes '=', so "SET PATH =C:\" is no match and a new line is appended. Each
// matching line is replaced where it stands, in the keyword's spelling as given. Insert puts its
// line first and keeps the old one. The lengths 7 and 15 keep the NULs inside the strings.
INSTANTIATE_TEST_SUITE_P(
    Statements, RewriteTest,
    ::testing::Values(
        RewriteCase{"LfLinesComeBackCrLf", "FILES=20\nBUFFERS=30\n", {{Kind::Delete, "LIBPATH", ""}},
                    "FILES=20\r\nBUFFERS=30\r\n"},
        // What follows a Ctrl-Z is not seen, but it goes back whole behind the new text.
        RewriteCase{"CtrlZTailKeptOnReplace", "A=1\r\n\x1a JUNK\r\nA=9\n\x1a\xff", {{Kind::Write, "A=", "2"}},
                    "A=2\r\n\x1a JUNK\r\nA=9\n\x1a\xff"},
        RewriteCase{"CtrlZTailKeptOnAppend", "A=1\r\n\x1a", {{Kind::Write, "B=", "1"}}, "A=1\r\nB=1\r\n\x1a"},
        RewriteCase{"CtrlZTailKeptOnAppendAfterLineWithoutEnd", "A=1\x1aJUNK", {{Kind::Write, "B=", "1"}},
                    "A=1\r\nB=1\r\n\x1aJUNK"},
        RewriteCase{"CtrlZTailKeptOnDelete", "FILES=20\r\nLIBPATH=X\r\n\x1aLIBPATH=Y\r\n",
                    {{Kind::Delete, "LIBPATH", ""}}, "FILES=20\r\n\x1aLIBPATH=Y\r\n"},
        RewriteCase{"CtrlZTailKeptOnInsert", std::string("A=1\n\x1a\x00\x01", 7), {{Kind::Insert, "IFS=", "X"}},
                    std::string("IFS=X\r\nA=1\r\n\x1a\x00\x01", 15)},
        RewriteCase{"DeleteOnEmptyFile", "", {{Kind::Delete, "LIBPATH", ""}}, ""},
        RewriteCase{"DeleteEveryMatch",
                    "SET PATH=A\r\nFILES=1\r\nset path=B\r\nSET PATHX=C\r\nREM SET PATH=D\r\n",
                    {{Kind::Delete, "SET PATH", ""}},
                    "FILES=1\r\nREM SET PATH=D\r\n"},
        RewriteCase{"DeleteLastLineWithoutEnd", "FILES=1\r\nLIBPATH=X", {{Kind::Delete, "LIBPATH", ""}},
                    "FILES=1\r\n"},
        RewriteCase{"CopiedLastLineKeepsLackingEnd", "FILES=20\r\nBUFFERS=30", {{Kind::Delete, "LIBPATH", ""}},
                    "FILES=20\r\nBUFFERS=30"},
        RewriteCase{"WriteAppends", "FILES=20\r\n", {{Kind::Write, "LIBPATH=", ".;C:\\OS2\\DLL;"}},
                    "FILES=20\r\nLIBPATH=.;C:\\OS2\\DLL;\r\n"},
        RewriteCase{"TwoAppendsTwoLines", "FILES=20\r\n",
                    {{Kind::Write, "LIBPATH=", "A"}, {Kind::Write, "SET DPATH=", "B"}},
                    "FILES=20\r\nLIBPATH=A\r\nSET DPATH=B\r\n"},
        RewriteCase{"WriteOnEmptyFile", "", {{Kind::Write, "LIBPATH=", "A"}}, "LIBPATH=A\r\n"},
        RewriteCase{"ReplacedTwiceInPlace", "set path=old\r\nFILES=1\r\nSET PATH=older\r\n",
                    {{Kind::Write, "SET PATH=", "new"}},
                    "SET PATH=new\r\nFILES=1\r\nSET PATH=new\r\n"},
        RewriteCase{"BlankBeforeEqualsNotMatched", "SET PATH =C:\\\r\n", {{Kind::Write, "SET PATH=", "D:\\"}},
                    "SET PATH =C:\\\r\nSET PATH=D:\\\r\n"},
        RewriteCase{"AppendAfterLastLineWithoutEnd", "FILES=20\r\nBUFFERS=30", {{Kind::Write, "LIBPATH=", "X"}},
                    "FILES=20\r\nBUFFERS=30\r\nLIBPATH=X\r\n"},
        RewriteCase{"ReplaceLastLineWithoutEnd", "FILES=20\r\nLIBPATH=old", {{Kind::Write, "LIBPATH=", "new"}},
                    "FILES=20\r\nLIBPATH=new\r\n"},
        RewriteCase{"EmptyValueWritesKeywordAlone", "PATH C:\\DOS\r\nDOSKEY /INSERT\r\n",
                    {{Kind::Write, "DOSKEY", ""}},
                    "PATH C:\\DOS\r\nDOSKEY\r\n"},
        RewriteCase{"InsertOnEmptyFile", "", {{Kind::Insert, "IFS=", "C:\\OS2\\HPFS.IFS"}},
                    "IFS=C:\\OS2\\HPFS.IFS\r\n"},
        RewriteCase{"InsertKeepsOldStatement", "IFS=OLD\nFILES=1",
                    {{Kind::Insert, "IFS=", "NEW"}},
                    "IFS=NEW\r\nIFS=OLD\r\nFILES=1"},
        RewriteCase{"LongStatementReplacedWhole", "REM a\r\nSET PATH=" + kLong + "\r\nFILES=1\r\n",
                    {{Kind::Write, "SET PATH=", "C:\\"}},
                    "REM a\r\nSET PATH=C:\\\r\nFILES=1\r\n"},
        RewriteCase{"LongStatementDeletedWhole", "REM a\r\nSET PATH=" + kLong + "\r\nFILES=1\r\n",
                    {{Kind::Delete, "SET PATH", ""}},
                    "REM a\r\nFILES=1\r\n"},
        RewriteCase{"LongOtherLineKept", "REM " + kLong + "\nSET PATH=A\n", {{Kind::Delete, "SET PATH", ""}},
                    "REM " + kLong + "\r\n"},
        RewriteCase{"LongNewValueWrittenWhole", "SET PATH=A\r\n", {{Kind::Write, "SET PATH=", kLong}},
                    "SET PATH=" + kLong + "\r\n"}),
    [](const auto& p) { return std::string(p.param.name); });

// ---------------------------------------------------------------- one line among several

TEST(OneLine, OnlyThePickedLineChanges) {
  ScratchDir dir;
  const std::string before = "IFS=C:\\OS2\\JFS.IFS\r\nifs=c:\\os2\\hpfs.ifs /C:1\r\nIFS=C:\\OS2\\HPFS.IFS /C:2\r\n";
  dir.Write("CONFIG.SYS", before);
  // The keyword matches without case, but this test does not: only the second line has "hpfs" in
  // lower case.
  auto hpfs = [](std::string_view line) { return line.find("hpfs") != std::string_view::npos; };
  auto none = [](std::string_view) { return false; };
  std::string file = dir.Path("CONFIG.SYS"), tmp = dir.Path("~CONFIG.TMP");
  EXPECT_EQ(FindLine(file, "IFS", hpfs), "ifs=c:\\os2\\hpfs.ifs /C:1");
  EXPECT_EQ(FindLine(file, "IFS", none), "");
  // No value at all for a missing file, unlike "" when the file opens but no line is picked.
  EXPECT_FALSE(FindLine(dir.Path("MISSING"), "IFS", hpfs).has_value());

  ASSERT_EQ(ReplaceLine(file, tmp, "IFS", hpfs, "IFS=NEW"), "");
  EXPECT_EQ(dir.Read("CONFIG.SYS"), "IFS=C:\\OS2\\JFS.IFS\r\nIFS=NEW\r\nIFS=C:\\OS2\\HPFS.IFS /C:2\r\n");
  ASSERT_EQ(ReplaceLine(file, tmp, "RUN", none, "RUN=X"), "");  // none picked: appended
  EXPECT_EQ(dir.Read("CONFIG.SYS"), "IFS=C:\\OS2\\JFS.IFS\r\nIFS=NEW\r\nIFS=C:\\OS2\\HPFS.IFS /C:2\r\nRUN=X\r\n");
  // Reset, so DeleteLine starts from the same three lines.
  dir.Write("CONFIG.SYS", before);
  ASSERT_EQ(DeleteLine(file, tmp, "IFS", hpfs), "");
  EXPECT_EQ(dir.Read("CONFIG.SYS"), "IFS=C:\\OS2\\JFS.IFS\r\nIFS=C:\\OS2\\HPFS.IFS /C:2\r\n");
}

// A new line beside the picked one: in front, behind, behind a last line
// without its line end, and appended when none is picked.
TEST(OneLine, InsertLinePutsItBesideThePickedLine) {
  ScratchDir dir;
  // The test is asked only about lines that carry the keyword: in the first case REM is skipped,
  // so the second call sees "run=B". Each case starts counting from zero.
  auto second = [n = 0](std::string_view) mutable { return ++n == 2; };
  auto none = [](std::string_view) { return false; };
  struct Case {
    std::string before;
    LineTest pick;
    bool after;
    std::string expected;
  };
  // In the last case only one RUN line exists, so none is picked and the new line goes in before
  // the Ctrl-Z tail.
  const Case cases[] = {
      {"RUN=A\r\nREM\r\nrun=B\r\nRUN=C\r\n", second, false, "RUN=A\r\nREM\r\nRUN=NEW\r\nrun=B\r\nRUN=C\r\n"},
      {"RUN=A\r\nREM\r\nrun=B\r\nRUN=C\r\n", second, true, "RUN=A\r\nREM\r\nrun=B\r\nRUN=NEW\r\nRUN=C\r\n"},
      {"RUN=A\nRUN=B", second, true, "RUN=A\r\nRUN=B\r\nRUN=NEW\r\n"},
      {"RUN=A\r\nREM", none, true, "RUN=A\r\nREM\r\nRUN=NEW\r\n"},
      {"RUN=A\r\n\x1atail", second, false, "RUN=A\r\nRUN=NEW\r\n\x1atail"},
  };
  std::string file = dir.Path("CONFIG.SYS"), tmp = dir.Path("~CONFIG.TMP");
  for (const Case& c : cases) {
    dir.Write("CONFIG.SYS", c.before);
    ASSERT_EQ(InsertLine(file, tmp, "RUN=", c.pick, "RUN=NEW", c.after), "");
    EXPECT_EQ(dir.Read("CONFIG.SYS"), c.expected) << ::testing::PrintToString(c.before) << " after=" << c.after;
  }
  // A value with CR LF would slip in a second statement, so it is refused.
  EXPECT_EQ(InsertLine(file, tmp, "RUN=", none, "RUN=A\r\nDEVICE=EVIL.SYS", false),
            "The new entry holds a line break, Ctrl-Z or NUL character; nothing was written.");
}

// A rewrite that changes nothing leaves the file itself alone: same inode,
// same time; the temporary copy still gets the text, and a read-only file
// is still refused.
TEST(UnchangedRewrite, LeavesTheFileAsItIs) {
  ScratchDir dir;
  const std::string text = "FILES=20\r\nLIBPATH=A\r\n";
  dir.Write("CONFIG.SYS", text);
  std::string file = dir.Path("CONFIG.SYS"), tmp = dir.Path("~CONFIG.TMP");
  // utimensat takes the access time first, then the modification time. Setting the latter to
  // 1000000 lets the check below prove the file was not written.
  struct timespec old[2] = {{0, 0}, {1000000, 0}};
  ::utimensat(AT_FDCWD, file.c_str(), old, 0);
  struct stat before {};
  ::stat(file.c_str(), &before);
  // The same value again and the deletion of an absent statement both leave the text as it was.
  ASSERT_EQ(WriteEntry(file, tmp, "LIBPATH=", "A"), "");
  ASSERT_EQ(DeleteEntry(file, tmp, "SET DPATH"), "");
  struct stat after {};
  ::stat(file.c_str(), &after);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_mtim.tv_sec, 1000000);
  EXPECT_EQ(dir.Read("~CONFIG.TMP"), text);
  ::chmod(file.c_str(), 0444);
  EXPECT_EQ(WriteEntry(file, tmp, "LIBPATH=", "A"), "Error opening file for writing.");
}

// ---------------------------------------------------------------- batches

// Calls in a batch change the text in memory; Commit writes each changed
// file once. What runs while Commit writes sees the new texts, and a
// rewrite then is refused and changes nothing.
TEST(Batch, CommitWritesOnceAndWhatRunsMeanwhileOnlyReads) {
  ScratchDir dir;
  dir.Write("CONFIG.SYS", "FILES=20\nLIBPATH=A\r\nREM end");
  dir.Write("AUTOEXEC.BAT", "PROMPT $p\r\n");
  std::string config = dir.Path("CONFIG.SYS"), ae = dir.Path("AUTOEXEC.BAT"), tmp = dir.Path("~CONFIG.TMP");
  struct stat aeBefore {};
  ::stat(ae.c_str(), &aeBefore);
  std::optional<std::string> seen, refusedLeft;
  std::string refused;
  {
    // While the batch lives, rewrites stay in memory; the file on disk keeps its old bytes until
    // Commit, as the check below shows.
    StoreBatch batch;
    ASSERT_EQ(WriteEntry(config, tmp, "LIBPATH=", "B"), "");
    ASSERT_EQ(InsertLine(config, tmp, "REM", [](std::string_view) { return true; }, "BUFFERS=30", true), "");
    ASSERT_EQ(ReadAEEntry(ae, "PROMPT"), "$p");  // read, not changed
    EXPECT_EQ(dir.Read("CONFIG.SYS"), "FILES=20\nLIBPATH=A\r\nREM end");
    // The callback runs while Commit writes. A read in it sees the new "30", a rewrite returns the
    // open-for-writing message and leaves FILES at 20, and Commit still returns "".
    EXPECT_EQ(batch.Commit([&] {
                seen = ReadEntry(config, "BUFFERS=");
                refused = WriteEntry(config, tmp, "FILES=", "99");
                refusedLeft = ReadEntry(config, "FILES=");
              }),
              "");
  }
  EXPECT_EQ(seen, "30");
  EXPECT_EQ(refused, "Error opening file for writing.");
  EXPECT_EQ(refusedLeft, "20");
  // The LF line and the last line without an end come back with CR LF, and BUFFERS goes in behind
  // the picked REM line.
  EXPECT_EQ(dir.Read("CONFIG.SYS"), "FILES=20\r\nLIBPATH=B\r\nREM end\r\nBUFFERS=30\r\n");
  EXPECT_EQ(dir.Read("~CONFIG.TMP"), dir.Read("CONFIG.SYS"));
  struct stat aeAfter {};
  ::stat(ae.c_str(), &aeAfter);
  // The same inode proves that a file only read during the batch was never replaced.
  EXPECT_EQ(aeAfter.st_ino, aeBefore.st_ino);  // only read: never replaced
}

// ---------------------------------------------------------------- whole files

TEST(WholeFile, BytesGoBackExactlyAsTheyWere) {
  ScratchDir dir;
  // The length 15 keeps the NUL behind the Ctrl-Z inside the string.
  const std::string bytes("A=1\nB=2\r\n\x1a\0tail", 15);
  dir.Write("CONFIG.SYS", "FILES=20\r\n");
  std::string file = dir.Path("CONFIG.SYS"), tmp = dir.Path("~CONFIG.TMP");
  // Unlike the entry rewrites, the bytes are written exactly as given, with no CR LF added and the
  // Ctrl-Z tail kept.
  ASSERT_EQ(ReplaceFile(file, tmp, bytes), "");
  EXPECT_EQ(ReadFileBytes(file), bytes);
  EXPECT_EQ(dir.Read("~CONFIG.TMP"), bytes);
  ::chmod(file.c_str(), 0444);
  EXPECT_EQ(ReplaceFile(file, tmp, "x"), "Error opening file for writing.");
  EXPECT_EQ(ReadFileBytes(file), bytes);
  EXPECT_FALSE(ReadFileBytes(dir.Path("MISSING")).has_value());
  // A folder reads as no value, as a missing file does.
  EXPECT_FALSE(ReadFileBytes(dir.root().string()).has_value());
}

TEST(WholeFile, BackupIsAnExactCopyNoMoreOpenThanTheFile) {
  ScratchDir dir;
  const std::string bytes("A=1\nB=2\r\n\x1a\0tail", 15);
  dir.Write("CONFIG.SYS", bytes);
  ::chmod(dir.Path("CONFIG.SYS").c_str(), 0640);
  dir.Write("CONFIG.SAV", "older");
  ::chmod(dir.Path("CONFIG.SAV").c_str(), 0666);
  // The old backup was 0666; the new one takes the file's 0640, not the old backup's mode.
  ASSERT_EQ(WriteBackup(dir.Path("CONFIG.SYS"), dir.Path("CONFIG.SAV")), "");
  EXPECT_EQ(dir.Read("CONFIG.SAV"), bytes);
  EXPECT_EQ(ModeOf(dir.Path("CONFIG.SAV")), 0640u);
  fs::remove(dir.Path("CONFIG.SAV"));
  fs::create_directory(dir.Path("CONFIG.SAV"));
  EXPECT_EQ(WriteBackup(dir.Path("CONFIG.SYS"), dir.Path("CONFIG.SAV")),
            "Error writing the backup file " + dir.Path("CONFIG.SAV") + ".");
}

// ---------------------------------------------------------------- failures

class StoreFailure : public ::testing::Test {
 protected:
  void SetUp() override {
    // With an empty root, Path would give a bare "CONFIG.SYS" relative to the current folder, so
    // the test stops first.
    ASSERT_FALSE(dir.root().empty());
    dir.Write("CONFIG.SYS", kBefore);
  }
  std::string File() const { return dir.Path("CONFIG.SYS"); }
  std::string Tmp() const { return dir.Path("~CONFIG.TMP"); }

  // Lines end in LF only, so any successful rewrite shows up as CR LF.
  static constexpr const char* kBefore = "FILES=20\nLIBPATH=C:\\OS2\n";
  ScratchDir dir;
};

struct FailCase {
  Op op;
  std::string message;
};

// A line break, Ctrl-Z or NUL in a keyword or value would add a statement
// or end the text: refused before anything is read or written.
TEST_F(StoreFailure, LineBreaksAndCtrlZAreRefused) {
  // CR LF, LF, a lone CR, Ctrl-Z and an embedded NUL (the length 3 keeps it), each tried as value,
  // keyword, inserted value, deleted keyword, whole line and line keyword.
  const std::string bad[] = {"C:\\OS2\r\nDEVICE=EVIL.SYS", "A\nB", "A\rB", "A\x1a", std::string("A\0B", 3)};
  const std::string refused = "The new entry holds a line break, Ctrl-Z or NUL character; nothing was written.";
  auto pick = [](std::string_view) { return true; };
  for (const std::string& s : bad) {
    SCOPED_TRACE(::testing::PrintToString(s));
    EXPECT_EQ(WriteEntry(File(), Tmp(), "SET PATH=", s), refused);
    EXPECT_EQ(WriteEntry(File(), Tmp(), s + "=", "x"), refused);
    EXPECT_EQ(InsertEntry(File(), Tmp(), "IFS=", s), refused);
    EXPECT_EQ(DeleteEntry(File(), Tmp(), s), refused);
    EXPECT_EQ(ReplaceLine(File(), Tmp(), "RUN", pick, "RUN=" + s), refused);
    EXPECT_EQ(DeleteLine(File(), Tmp(), s, pick), refused);
  }
  // The file is unchanged and no tmp exists, so the refusal comes before any reading or writing.
  EXPECT_EQ(dir.Read("CONFIG.SYS"), kBefore);
  EXPECT_FALSE(fs::exists(Tmp()));
}

// The temporary copy holds the same text: it must not let others read
// what the file keeps from them, even when an older copy was more open.
TEST_F(StoreFailure, TmpIsNoMoreOpenThanTheFile) {
  const struct {
    mode_t file, oldTmp, tmp;
  } cases[] = {{0600, 0, 0600}, {0640, 0666, 0640}, {0644, 0600, 0644}, {0666, 0644, 0666}, {0604, 0666, 0604}};
  for (auto c : cases) {
    SCOPED_TRACE(c.file);
    // Each case starts with only its own older copy at tmp.
    fs::remove(Tmp());
    if (c.oldTmp) {
      dir.Write("~CONFIG.TMP", "old");
      ::chmod(Tmp().c_str(), c.oldTmp);
    }
    ::chmod(File().c_str(), c.file);
    ASSERT_EQ(WriteEntry(File(), Tmp(), "FILES=", "30"), "");
    EXPECT_EQ(ModeOf(Tmp()), c.tmp);
    EXPECT_EQ(ModeOf(File()), c.file);
  }
}

// Someone else's file that we may write (a shared disk image) keeps its
// owner: it is rewritten in place rather than replaced by a file of ours.
TEST_F(StoreFailure, FileOfAnotherOwnerKeepsItsOwner) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to set up a file of another owner";
  ::chmod(dir.root().c_str(), 0777);
  ::chmod(File().c_str(), 0666);
  ASSERT_EQ(::chown(File().c_str(), 0, 0), 0);
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // _exit skips the test framework's exit handlers in the child; 3 means the ids could not be
    // dropped, 1 that the store failed.
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(3);
    ::_exit(WriteEntry(File(), Tmp(), "FILES=", "30").empty() ? 0 : 1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0);
  struct stat st {};
  ASSERT_EQ(::stat(File().c_str(), &st), 0);
  // Root still owns the file, so the child rewrote it rather than putting a file of its own in its
  // place.
  EXPECT_EQ(st.st_uid, 0u);
  EXPECT_EQ(st.st_gid, 0u);
  EXPECT_EQ(dir.Read("CONFIG.SYS"), "FILES=30\r\nLIBPATH=C:\\OS2\r\n");
}

// A rewrite in place (here for a hard-linked file) on a full disk fails
// before the old text is touched, and succeeds once there is room.
TEST_F(StoreFailure, InPlaceRewriteOnAFullDiskLeavesTheFileWhole) {
  fs::path mnt = dir.root() / "small";
  fs::create_directory(mnt);
  if (::mount("tmpfs", mnt.c_str(), "tmpfs", 0, "size=64k") != 0) GTEST_SKIP() << "cannot mount a small tmpfs here";
  struct Unmount {
    std::string path;
    // A lazy detach runs before the fixture's scratch folder is removed, since this object dies
    // first.
    ~Unmount() { ::umount2(path.c_str(), MNT_DETACH); }
  } unmount{mnt.string()};
  const std::string before(8000, 'x');
  const std::string text = "REM " + before + "\r\nFILES=20\r\n";
  std::string file = (mnt / "CONFIG.SYS").string();
  { std::ofstream(file, std::ios::binary) << text; }
  ASSERT_EQ(::link(file.c_str(), (mnt / "CONFIG.LNK").c_str()), 0);
  // Fill the disk with all but a little room.
  std::string filler = (mnt / "FILLER").string();
  {
    std::ofstream out(filler, std::ios::binary);
    std::string block(4096, 'f');
    // Blocks go in, each flushed, until a write or flush fails, leaving less than a block free.
    while (out.write(block.data(), static_cast<std::streamsize>(block.size())) && out.flush()) {
    }
  }
  // Tmp() lies in the scratch folder on the normal disk, so only the in-place write on the small
  // disk runs out of room.
  EXPECT_EQ(WriteEntry(file, Tmp(), "SET PATH=", std::string(20000, 'p')), "Error writing entry to file.");
  EXPECT_EQ(ScratchDir::ReadPath(file), text);
  fs::remove(filler);
  ASSERT_EQ(WriteEntry(file, Tmp(), "SET PATH=", std::string(20000, 'p')), "");
  // The second name sees the old text plus the appended line, so the same inode was written in
  // place.
  EXPECT_EQ(ScratchDir::ReadPath(mnt / "CONFIG.LNK"), text + "SET PATH=" + std::string(20000, 'p') + "\r\n");
}

TEST_F(StoreFailure, MissingFileCreatesNothing) {
  fs::remove(File());
  for (const Op& op : {Op{Kind::Delete, "LIBPATH", ""}, Op{Kind::Write, "LIBPATH=", "X"}, Op{Kind::Insert, "IFS=", "X"}}) {
    // Every kind fails at the first step; Names below shows that neither the file nor tmp was
    // made.
    EXPECT_EQ(Apply(op, File(), Tmp()), "Error opening file for reading.");
  }
  EXPECT_TRUE(dir.Names().empty());
}

TEST_F(StoreFailure, DirectoryGivenAsFile) {
  fs::remove(File());
  fs::create_directory(File());
  EXPECT_EQ(WriteEntry(File(), Tmp(), "LIBPATH=", "X"), "Error opening file for reading.");
  // Refused at the reading step, before any tmp is made.
  EXPECT_FALSE(fs::exists(Tmp()));
}

TEST_F(StoreFailure, ReadOnlyFileStaysUnchangedAndTmpHoldsNewText) {
  ASSERT_EQ(::chmod(File().c_str(), 0444), 0);
  // The delete reports its own message while Write and Insert fail on opening; tmp gets the new CR
  // LF text before the file is refused.
  const std::vector<std::pair<FailCase, std::string>> cases = {
      {{{Kind::Delete, "LIBPATH", ""}, "Error deleting entry from file."}, "FILES=20\r\n"},
      {{{Kind::Write, "LIBPATH=", "X"}, "Error opening file for writing."}, "FILES=20\r\nLIBPATH=X\r\n"},
      {{{Kind::Insert, "IFS=", "X"}, "Error opening file for writing."}, "IFS=X\r\nFILES=20\r\nLIBPATH=C:\\OS2\r\n"},
  };
  for (const auto& [c, tmpText] : cases) {
    SCOPED_TRACE(c.message + " " + c.op.token);
    EXPECT_EQ(Apply(c.op, File(), Tmp()), c.message);
    EXPECT_EQ(dir.Read("CONFIG.SYS"), kBefore);
    EXPECT_EQ(ModeOf(File()), 0444u);
    EXPECT_EQ(dir.Read("~CONFIG.TMP"), tmpText);
  }
  // No other scratch copies are left beside the two.
  EXPECT_EQ(dir.Names(), (std::set<std::string>{"CONFIG.SYS", "~CONFIG.TMP"}));
}

TEST_F(StoreFailure, TmpThatIsADirectory) {
  fs::create_directory(Tmp());
  EXPECT_EQ(DeleteEntry(File(), Tmp(), "LIBPATH"), "Error opening temp file for writing.");
  EXPECT_EQ(dir.Read("CONFIG.SYS"), kBefore);
  // The folder at tmp is left standing.
  EXPECT_TRUE(fs::is_directory(Tmp()));
}

TEST_F(StoreFailure, TmpOnUnmappedDrive) {
  EXPECT_EQ(WriteEntry(File(), "Q:\\~CONFIG.TMP", "LIBPATH=", "X"), "Error opening temp file for writing.");
  EXPECT_EQ(dir.Read("CONFIG.SYS"), kBefore);
  // Nothing is made, neither on the unmapped drive nor in the scratch folder.
  EXPECT_EQ(dir.Names(), std::set<std::string>{"CONFIG.SYS"});
}

// A block device major number of the range kept for local use that no
// driver of this machine has taken; 0 when there is none.
unsigned UnusedBlockMajor() {
  std::ifstream in("/proc/devices");
  std::set<unsigned> taken;
  bool block = false;
  // Lines before the "Block devices:" header list character devices and are ignored; after it,
  // atoi takes the leading number and skips the blanks before it.
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("Block devices:", 0) == 0) block = true;
    else if (block && !line.empty()) taken.insert(static_cast<unsigned>(std::atoi(line.c_str())));
  }
  // An unreadable /proc/devices never sets `block`, so no major is offered.
  if (!block) return 0;
  for (unsigned major = 240; major <= 254; ++major)
    if (!taken.count(major)) return major;
  return 0;
}

// Whatever stands at tmp and is not a regular file of our own is removed
// and tmp is made anew: a planted link is not followed, a device or another
// user's file is never written into nor has its mode changed.
TEST_F(StoreFailure, OddThingsAtTmpAreReplacedNotWritten) {
  dir.Write("victim", "precious\n");
  ::chmod(dir.Path("victim").c_str(), 0644);
  struct Planted {
    std::string name;
    std::function<bool(const std::string&)> plant;
  };
  // Device nodes and another owner need root. A plant that fails is reported and skipped in place,
  // so the other cases still run.
  const bool root = ::geteuid() == 0;
  const std::vector<Planted> planted = {
      {"link to a file", [&](const std::string& p) { return ::symlink(dir.Path("victim").c_str(), p.c_str()) == 0; }},
      {"dangling link", [&](const std::string& p) { return ::symlink(dir.Path("nowhere").c_str(), p.c_str()) == 0; }},
      {"hard link", [&](const std::string& p) { return ::link(dir.Path("victim").c_str(), p.c_str()) == 0; }},
      {"pipe", [](const std::string& p) { return ::mkfifo(p.c_str(), 0600) == 0; }},
      // Private copies of /dev/null and of a disk; the machine's own are never used.
      {"character device", [](const std::string& p) { return ::mknod(p.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0; }},
      // A block node with no driver behind it: were it ever written into,
      // no disk of the machine would be.
      {"block device",
       [](const std::string& p) {
         unsigned major = UnusedBlockMajor();
         // With no free major, the && stops before mknod, and the case is skipped.
         return major && ::mknod(p.c_str(), S_IFBLK | 0666, makedev(major, 0)) == 0;
       }},
      {"file of another user", [&](const std::string& p) {
         std::ofstream(p) << "theirs\n";
         return root && ::chmod(p.c_str(), 0666) == 0 && ::chown(p.c_str(), 4321, 4321) == 0;
       }},
  };
  for (const Planted& c : planted) {
    SCOPED_TRACE(c.name);
    // Each case starts from kBefore with only its own planted thing at tmp.
    fs::remove(Tmp());
    dir.Write("CONFIG.SYS", kBefore);
    if (!c.plant(Tmp())) {
      std::cout << "[ SKIPPED  ] " << c.name << ": cannot be made here (needs root)\n";
      continue;
    }
    // With the file at 0600, whatever comes to stand at tmp must end up with 0600 too.
    ASSERT_EQ(::chmod(File().c_str(), 0600), 0);
    ASSERT_EQ(WriteEntry(File(), Tmp(), "LIBPATH=", "X"), "");
    struct stat now {};
    // lstat, so a link still at tmp would show as a link, not as its target.
    ASSERT_EQ(::lstat(Tmp().c_str(), &now), 0);
    EXPECT_TRUE(S_ISREG(now.st_mode));
    EXPECT_EQ(now.st_uid, ::geteuid());
    EXPECT_EQ(now.st_mode & 0777, 0600u);
    EXPECT_EQ(dir.Read("~CONFIG.TMP"), "FILES=20\r\nLIBPATH=X\r\n");
    EXPECT_EQ(dir.Read("CONFIG.SYS"), "FILES=20\r\nLIBPATH=X\r\n");
    EXPECT_EQ(dir.Read("victim"), "precious\n");
    EXPECT_EQ(ModeOf(dir.Path("victim")), 0644u);
    // A dangling link that was followed would have created "nowhere".
    EXPECT_FALSE(fs::exists(dir.root() / "nowhere"));
  }
}

// A folder at tmp cannot be removed: refused in the store's words.
TEST_F(StoreFailure, FolderAtTmpIsRefused) {
  fs::create_directory(Tmp());
  // A folder with something in it cannot be removed, so the store must give up.
  std::ofstream(dir.root() / "~CONFIG.TMP" / "keep") << "x";
  EXPECT_EQ(WriteEntry(File(), Tmp(), "LIBPATH=", "X"), "Error opening temp file for writing.");
  EXPECT_EQ(dir.Read("CONFIG.SYS"), kBefore);
  EXPECT_EQ(dir.Read("~CONFIG.TMP/keep"), "x");
}

// A full disk: the failing step decides the message, and the file stays whole.
TEST_F(StoreFailure, TmpOnFullDisk) {
  ScratchDir full;
  if (::mount("tmpfs", full.root().c_str(), "tmpfs", 0, "size=16k") != 0) GTEST_SKIP() << "cannot mount a tmpfs here";
  struct Unmount {
    std::string path;
    // Declared after `full`, this unmounts before `full` removes its folder.
    ~Unmount() { ::umount(path.c_str()); }
  } unmount{full.root().string()};
  // Nearly full: a page and a bit is left.
  {
    std::ofstream fill(full.root() / "fill", std::ios::binary);
    // 16384 - 4096 - 512 = 11776 bytes of filler, which leaves 4608 bytes free.
    fill << std::string(16384 - 4096 - 512, 'f');
  }
  // 6000 bytes do not fit in the 4608 left, so writing them into tmp fails.
  const std::string big(6000, 'x');
  dir.Write("EMPTY.SYS", "");
  const std::vector<std::pair<std::string, FailCase>> cases = {
      {File(), {{Kind::Delete, "FILES", ""}, "Error during write of Temp file."}},
      {File(), {{Kind::Write, "FILES=", big}, "Error during write of Temp file."}},
      // Nothing comes before the appended line, so writing it is the step that fails.
      {dir.Path("EMPTY.SYS"), {{Kind::Write, "LIBPATH=", big}, "Error writing new entry to temp file."}},
      {File(), {{Kind::Insert, "IFS=", big}, "Error during write of Temp file."}},
  };
  // Also longer than the room left, so copying the padded file into tmp fails even for a deletion.
  std::string padding(6000, 'p');
  for (const auto& [file, c] : cases) {
    SCOPED_TRACE(file + " " + c.op.token);
    std::string before = *ScratchDir::ReadPath(file);
    // The deletion writes little: make the file big enough to fill the disk.
    if (c.op.kind == Kind::Delete) dir.Write("CONFIG.SYS", "REM " + padding + "\r\n" + kBefore);
    // Read after the padding, so the file is compared with the text the operation began from.
    before = *ScratchDir::ReadPath(file);
    // Only tmp lies on the full disk; the file stays on the normal one.
    EXPECT_EQ(Apply(c.op, file, (full.root() / "~CONFIG.TMP").string()), c.message);
    EXPECT_EQ(ScratchDir::ReadPath(file), before);
  }
}

// ---------------------------------------------------------------- how the file is replaced

TEST_F(StoreFailure, LinkedFileKeepsItsLinkAndTargetGetsNewText) {
  fs::create_directory(dir.root() / "real");
  dir.Write("real/CONFIG.SYS", kBefore);
  fs::remove(File());
  fs::create_symlink("real/CONFIG.SYS", File());
  ASSERT_EQ(WriteEntry(File(), Tmp(), "LIBPATH=", "D:\\"), "");
  EXPECT_TRUE(fs::is_symlink(File()));
  EXPECT_EQ(fs::read_symlink(File()), "real/CONFIG.SYS");
  EXPECT_EQ(dir.Read("real/CONFIG.SYS"), "FILES=20\r\nLIBPATH=D:\\\r\n");
  // The target's folder holds nothing but the target: no scratch copy was left beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.root() / "real"), fs::directory_iterator()), 1);
}

TEST_F(StoreFailure, PermissionsAndOwnerKept) {
  ASSERT_EQ(::chmod(File().c_str(), 0640), 0);
  const bool root = ::geteuid() == 0;
  // The owner can only be set to another user as root; without root only the mode is checked.
  if (root) {
    ASSERT_EQ(::chown(File().c_str(), 4321, 4321), 0);
  }
  ASSERT_EQ(DeleteEntry(File(), Tmp(), "LIBPATH"), "");
  EXPECT_EQ(dir.Read("CONFIG.SYS"), "FILES=20\r\n");
  EXPECT_EQ(ModeOf(File()), 0640u);
  if (root) {
    struct stat st {};
    ASSERT_EQ(::stat(File().c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 4321u);
    EXPECT_EQ(st.st_gid, 4321u);
  }
}

// A second hard link must see the new text too, not keep the old one.
TEST_F(StoreFailure, HardLinkedFileRewrittenForEveryName) {
  fs::create_hard_link(File(), dir.Path("CONFIG.LNK"));
  ASSERT_EQ(WriteEntry(File(), Tmp(), "LIBPATH=", "E:\\"), "");
  EXPECT_EQ(dir.Read("CONFIG.SYS"), "FILES=20\r\nLIBPATH=E:\\\r\n");
  EXPECT_EQ(dir.Read("CONFIG.LNK"), "FILES=20\r\nLIBPATH=E:\\\r\n");
  // Both names still refer to one file, so it was rewritten, not replaced by a new one for one
  // name.
  EXPECT_TRUE(fs::equivalent(File(), dir.Path("CONFIG.LNK")));
}

// A file that is a mount point of its own cannot be renamed over (EBUSY):
// it is rewritten in place instead, with no scratch copy left beside it.
TEST_F(StoreFailure, BindMountedFileRewrittenInPlace) {
  dir.Write("backing", kBefore);
  if (::mount(dir.Path("backing").c_str(), File().c_str(), nullptr, MS_BIND, nullptr) != 0)
    GTEST_SKIP() << "cannot bind-mount here";
  struct Unmount {
    std::string path;
    ~Unmount() { ::umount(path.c_str()); }
  } unmount{File()};
  ASSERT_EQ(WriteEntry(File(), Tmp(), "LIBPATH=", "F:\\"), "");
  EXPECT_EQ(dir.Read("backing"), "FILES=20\r\nLIBPATH=F:\\\r\n");
  // Besides tmp, nothing is left in the folder, which shows no scratch copy beside the mount
  // point.
  EXPECT_EQ(dir.Names(), (std::set<std::string>{"CONFIG.SYS", "backing", "~CONFIG.TMP"}));
}

// ---------------------------------------------------------------- OS/2 names

TEST(StoreOs2Names, DriveAndCurrentDirectoryNamesReachTheHostFiles) {
  ScratchDir drive, work;
  CwdGuard cwd;
  // The host name is lower case; the OS/2 name C:\CONFIG.SYS reaches it through the drive map.
  drive.Write("config.sys", "libpath=C:\\OS2\r\n");
  SetDriveMap('C', drive.root());
  fs::current_path(work.root());

  EXPECT_EQ(ReadEntry("C:\\CONFIG.SYS", "LIBPATH"), "C:\\OS2");
  // ".\" resolves against the current folder, here `work`, so tmp lands there and not on drive C:.
  ASSERT_EQ(WriteEntry("C:\\CONFIG.SYS", ".\\~CONFIG.TMP", "LIBPATH=", "D:\\"), "");
  EXPECT_EQ(drive.Read("config.sys"), "LIBPATH=D:\\\r\n");
  // The host file keeps its lower-case name, and nothing else appears on the drive.
  EXPECT_EQ(drive.Names(), std::set<std::string>{"config.sys"});
  EXPECT_EQ(work.Read("~CONFIG.TMP"), "LIBPATH=D:\\\r\n");
}

TEST(StoreOs2Names, UnmappedDriveCreatesNothingAnywhere) {
  ScratchDir work;
  CwdGuard cwd;
  fs::current_path(work.root());
  EXPECT_FALSE(ReadEntry("Q:\\CONFIG.SYS", "LIBPATH").has_value());
  EXPECT_EQ(DeleteEntry("Q:\\CONFIG.SYS", ".\\~CONFIG.TMP", "LIBPATH"), "Error opening file for reading.");
  EXPECT_EQ(WriteEntry("Q:\\CONFIG.SYS", ".\\~CONFIG.TMP", "LIBPATH=", "X"), "Error opening file for reading.");
  EXPECT_EQ(InsertEntry("Q:\\CONFIG.SYS", ".\\~CONFIG.TMP", "IFS=", "X"), "Error opening file for reading.");
  // tmp would have been made in `work`; the failed reading step stops each rewrite before that.
  EXPECT_TRUE(work.Names().empty());
}

}  // namespace
