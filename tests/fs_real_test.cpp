// The store and the window's Save on real file systems: the scratch
// folder's own, a small tmpfs and a FAT16 image through FUSE (no owners, no
// modes to set, no hard links). What was written is read back byte for byte,
// on FAT also by mtools from the unmounted image.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "fs_real.h"
#include "qarn_fixture.h"
#include "store/qarnfunc.h"

namespace {

namespace fs = std::filesystem;
using fsreal::Disk;
using fsreal::Kind;
using fsreal::Scratch;
using fsreal::Slurp;

std::set<std::string> Names(const fs::path &dir) {
  std::set<std::string> names;
  for (const auto &e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
  return names;
}

mode_t ModeOf(const fs::path &p) {
  struct stat st {};
  ::lstat(p.c_str(), &st);
  return st.st_mode & 07777;
}

std::string KindParamName(const ::testing::TestParamInfo<Kind> &info) { return fsreal::KindName(info.param); }

// One disk of the test's kind in a scratch folder; unmounted in TearDown
// whatever the test found.
class OnDisk : public ::testing::TestWithParam<Kind> {
 protected:
  void SetUp() override {
    ASSERT_FALSE(scratch.dir().empty());
    disk.emplace(GetParam(), scratch.dir());
    if (!disk->skip().empty()) GTEST_SKIP() << disk->skip();
  }
  void TearDown() override {
    if (disk) {
      EXPECT_TRUE(disk->Release()) << "the disk could not be unmounted";
    }
    disk.reset();
  }
  // On FAT: the image unmounted and read by mtools holds `bytes` as `name`.
  void ExpectOnImage(const std::string &name, const std::string &bytes) {
    if (GetParam() != Kind::Fat) return;
    ASSERT_TRUE(disk->Release());
    auto read = fsreal::FatFile(disk->image(), name, scratch.dir());
    if (!read) GTEST_SKIP() << "mtype missing (package mtools)";
    EXPECT_EQ(*read, bytes);
    fs::path fsck = fsreal::Tool("fsck.fat");
    if (!fsck.empty()) {
      EXPECT_EQ(fsreal::Run({fsck.string(), "-n", disk->image().string()}, scratch / "fsck.log"), 0)
          << Slurp(scratch / "fsck.log");
    }
  }

  Scratch scratch;
  std::optional<Disk> disk;
};

// A line with a lone CR in it, and a Ctrl-Z with bytes behind it: both come
// back exactly as they stood.
const std::string kBefore = std::string(
    "REM start\r\nFILES=20\r\nSET PATH=C:\\OS2\r\nA=1\rB=2\r\nBUFFERS=30\r\nLAST=1\r\n\x1a\x00tail", 73);

struct Step {
  const char *name;
  std::function<std::string(const std::string &file, const std::string &tmp)> call;
  std::string after;  // the whole file afterwards
};

std::string Sub(std::string text, const std::string &from, const std::string &to) {
  std::size_t at = text.find(from);
  return at == std::string::npos ? "NOT FOUND: " + from : text.replace(at, from.size(), to);
}

// The store's rewrites one after another on one file; each row gives the
// whole text afterwards.
std::vector<Step> Steps() {
  const std::string tail("\x1a\x00tail", 6);
  const std::string big(40000, 'b');  // many FAT clusters
  std::string s1 = Sub(kBefore, "FILES=20", "FILES=40");
  std::string s2 = Sub(s1, tail, "PROTECTONLY=NO\r\n" + tail);
  std::string s3 = Sub(s2, "BUFFERS=30\r\n", "");
  std::string s4 = "IFS=C:\\OS2\\HPFS.IFS /C:64\r\n" + s3;
  std::string s5 = Sub(Sub(s4, "SET PATH=C:\\OS2", "SET PATH=" + big), "LAST=1", "LAST=2");
  std::string s6 = Sub(s5, "SET PATH=" + big + "\r\n", "");
  return {
      {"replace", [](auto f, auto t) { return WriteEntry(f, t, "FILES=", "40"); }, s1},
      {"append", [](auto f, auto t) { return WriteEntry(f, t, "PROTECTONLY=", "NO"); }, s2},
      {"delete", [](auto f, auto t) { return DeleteEntry(f, t, "BUFFERS"); }, s3},
      {"insert", [](auto f, auto t) { return InsertEntry(f, t, "IFS=", "C:\\OS2\\HPFS.IFS /C:64"); }, s4},
      // A Save: several calls, written once.
      {"batch",
       [big](auto f, auto t) {
         StoreBatch batch;
         std::string failed = WriteEntry(f, t, "SET PATH=", big);
         if (failed.empty()) failed = WriteEntry(f, t, "LAST=", "2");
         return failed.empty() ? batch.Commit() : failed;
       },
       s5},
      {"shrink", [](auto f, auto t) { return DeleteEntry(f, t, "SET PATH"); }, s6},
      {"undo", [](auto f, auto t) { return ReplaceFile(f, t, kBefore); }, kBefore},
  };
}

// Each rewrite leaves the new text whole in the file and in tmp, the file's
// mode as it was and nothing else beside them.
TEST_P(OnDisk, EachRewriteReadsBackByteForByte) {
  const fs::path file = *disk / "CONFIG.SYS", tmp = *disk / "~CONFIG.TMP";
  fsreal::Put(file, kBefore);
  ::chmod(file.c_str(), 0640);
  const mode_t mode = ModeOf(file);
  ASSERT_EQ(Slurp(file), kBefore);
  for (const Step &s : Steps()) {
    SCOPED_TRACE(s.name);
    ASSERT_EQ(s.call(file.string(), tmp.string()), "");
    EXPECT_EQ(Slurp(file), s.after);
    EXPECT_EQ(Slurp(tmp), s.after);
    EXPECT_EQ(ModeOf(file), mode);
    EXPECT_EQ(Names(disk->root()), (std::set<std::string>{"CONFIG.SYS", "~CONFIG.TMP"}));
  }
  ExpectOnImage("CONFIG.SYS", kBefore);
}

// A change that does not fit on a full disk fails with the store's message
// and leaves the file whole and old; once there is room it is made.
TEST_P(OnDisk, FullDiskKeepsTheOldTextWhole) {
  if (GetParam() == Kind::Plain) GTEST_SKIP() << "the scratch folder's own disk is not ours to fill";
  const fs::path file = *disk / "CONFIG.SYS", tmp = scratch / "~CONFIG.TMP";
  const std::string before = "REM " + std::string(6000, 'r') + "\r\nSET PATH=C:\\OS2\r\n";
  fsreal::Put(file, before);
  disk->Fill();
  const std::string big(300000, 'p');
  EXPECT_EQ(WriteEntry(file.string(), tmp.string(), "SET PATH=", big), "Error writing entry to file.");
  EXPECT_EQ(Slurp(file), before);
  EXPECT_EQ(Names(disk->root()), (std::set<std::string>{"CONFIG.SYS", "FILLER"}));
  disk->Free();
  ASSERT_EQ(WriteEntry(file.string(), tmp.string(), "SET PATH=", big), "");
  const std::string after = Sub(before, "C:\\OS2", big);
  EXPECT_EQ(Slurp(file), after);
  ExpectOnImage("CONFIG.SYS", after);
}

INSTANTIATE_TEST_SUITE_P(Kinds, OnDisk, ::testing::Values(Kind::Plain, Kind::Tmpfs, Kind::Fat), KindParamName);

// The whole window on a disk of each kind, started in its root as a user
// starts it on the boot drive: tmp, the backups and QARN.INI land there too.
class WindowOnDisk : public QarnTest, public ::testing::WithParamInterface<Kind> {
 protected:
  void SetUp() override {
    QarnTest::SetUp();
    if (HasFatalFailure()) return;
    disk.emplace(GetParam(), dir);
    if (!disk->skip().empty()) GTEST_SKIP() << disk->skip();
    const fs::path root = disk->root();
    for (const char *name : {"CONFIG.SYS", "AUTOEXEC.BAT"})
      fsreal::Put(root / name, Slurp(fs::path(QARN_EXAMPLES_DIR) / name));  // FAT takes no modes to copy
    fs::create_directories(root / "OS2" / "SYSTEM");
    fsreal::Put(root / "OS2" / "PMSHELL.EXE", "");
    fsreal::Put(root / "OS2" / "CMD.EXE", "");
    fs::current_path(root);
  }
  void TearDown() override {
    Stop();
    fs::current_path(dir);
    if (disk) {
      EXPECT_TRUE(disk->Release()) << "the disk could not be unmounted";
    }
    disk.reset();
    QarnTest::TearDown();
  }
  std::optional<Disk> disk;
};

// Save, then Undo: the files hold what the Save made and then exactly what
// they held before; the backups hold the files as they were.
TEST_P(WindowOnDisk, SaveAndUndoReadBackByteForByte) {
  const fs::path root = disk->root();
  const std::string config = Slurp(root / "CONFIG.SYS"), autoexec = Slurp(root / "AUTOEXEC.BAT");
  Start({"CONFIG.SYS", "AUTOEXEC.BAT"});
  SetField(hPathPage, 3, "C:\\ONE");
  SetField(hDOSSettingsPage, 4, "$n$g");
  MainSave();
  ASSERT_TRUE(boxes.empty()) << boxes.front().text;
  // What every Save of the samples changes besides the fields set here.
  std::string saved = Sub(config, "PRIORITY=DYNAMIC\r\n", "");
  saved = Sub(saved, "SWAPPATH=C:\\OS2\\SYSTEM 2048", "SWAPPATH=C:\\OS2\\SYSTEM\\ 2048");
  saved = Sub(saved,
              "SET PATH=C:\\OS2;C:\\OS2\\SYSTEM;C:\\OS2\\MDOS\\WINOS2;C:\\OS2\\INSTALL;C:\\;C:\\OS2\\MDOS;C:\\OS2\\APPS;"
              "C:\\MMOS2;C:\\TOOLS\\BIN;D:\\WORK\\BIN;",
              "SET PATH=C:\\ONE");
  EXPECT_EQ(Slurp(root / "CONFIG.SYS"), saved);
  EXPECT_EQ(Slurp(root / "AUTOEXEC.BAT"), Sub(autoexec, "PROMPT $i$p$g", "PROMPT $n$g"));
  EXPECT_EQ(Slurp(root / "CONFIG.SAV"), config);
  EXPECT_EQ(Slurp(root / "AUTOEXEC.SAV"), autoexec);
  const std::string ini = Slurp(root / "QARN.INI");
  EXPECT_NE(ini.find("CONFIG.SYS=CONFIG.SYS"), std::string::npos) << ini;
  ASSERT_TRUE(Enabled(hMainDlg, 992));
  ASSERT_TRUE(PmClickControl(hMainDlg, 992));
  EXPECT_TRUE(boxes.empty()) << boxes.front().text;
  EXPECT_EQ(Slurp(root / "CONFIG.SYS"), config);
  EXPECT_EQ(Slurp(root / "AUTOEXEC.BAT"), autoexec);
  Stop();
  for (const auto &name : Names(root)) EXPECT_NE(name.rfind(".qw", 0), 0u) << "left behind: " << name;
  if (GetParam() == Kind::Fat) {
    fs::current_path(dir);
    ASSERT_TRUE(disk->Release());
    for (const auto &[name, bytes] : {std::pair<std::string, std::string>{"CONFIG.SYS", config},
                                      {"AUTOEXEC.BAT", autoexec}, {"CONFIG.SAV", config}, {"QARN.INI", ini}}) {
      auto read = fsreal::FatFile(disk->image(), name, dir);
      if (!read) GTEST_SKIP() << "mtype missing (package mtools)";
      EXPECT_EQ(*read, bytes) << name;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, WindowOnDisk, ::testing::Values(Kind::Plain, Kind::Tmpfs, Kind::Fat),
                         KindParamName);

// ---------------------------------------------------------------- side files on a disk without modes

// A disk that gives every file every mode bit and takes no chmod: the
// temporary copy and the backup of a private file would be open to all
// there, and are refused; those of a file open to all are written.
TEST(SideFiles, OnADiskWithoutModesNoMoreOpenThanTheFile) {
  Scratch scratch;
  Disk open(Kind::Fat, scratch.dir(), "2m", "rw+,umask=0000");
  if (!open.skip().empty()) GTEST_SKIP() << open.skip();
  const fs::path file = scratch / "CONFIG.SYS", tmp = open / "~CONFIG.TMP", backup = open / "CONFIG.SAV";
  fsreal::Put(file, "FILES=20\r\n");
  ASSERT_EQ(::chmod(file.c_str(), 0600), 0);
  EXPECT_EQ(WriteEntry(file.string(), tmp.string(), "FILES=", "30"), "Error opening temp file for writing.");
  EXPECT_EQ(WriteBackup(file.string(), backup.string()), "Error writing the backup file " + backup.string() + ".");
  EXPECT_EQ(Slurp(file), "FILES=20\r\n");
  EXPECT_EQ(Names(open.root()), std::set<std::string>{});
  ASSERT_EQ(::chmod(file.c_str(), 0666), 0);
  EXPECT_EQ(WriteEntry(file.string(), tmp.string(), "FILES=", "30"), "");
  EXPECT_EQ(WriteBackup(file.string(), backup.string()), "");
  EXPECT_EQ(Slurp(file), "FILES=30\r\n");
  EXPECT_EQ(Slurp(tmp), "FILES=30\r\n");
  EXPECT_EQ(Slurp(backup), "FILES=30\r\n");
  EXPECT_TRUE(open.Release());
}

// ---------------------------------------------------------------- what the replace keeps

// Extended attributes (ACLs and security labels are kept as such) stay on
// the file across a replace.
TEST(Replace, ExtendedAttributesAreKept) {
  Scratch scratch;
  const fs::path file = scratch / "CONFIG.SYS", tmp = scratch / "~CONFIG.TMP";
  fsreal::Put(file, "FILES=20\r\n");
  const std::string value = "kept across a replace";
  if (::setxattr(file.c_str(), "user.qarn", value.data(), value.size(), 0) != 0)
    GTEST_SKIP() << "the scratch folder's file system keeps no user attributes";
  for (const auto &[token, stg] : {std::pair<std::string, std::string>{"FILES=", "30"}, {"IFS=", "X"}}) {
    ASSERT_EQ(WriteEntry(file.string(), tmp.string(), token, stg), "");
    char buf[64] = "";
    ssize_t n = ::getxattr(file.c_str(), "user.qarn", buf, sizeof buf);
    ASSERT_GE(n, 0) << "the attribute is gone after " << token;
    EXPECT_EQ(std::string(buf, static_cast<std::size_t>(n)), value);
  }
  EXPECT_EQ(Slurp(file), "FILES=30\r\nIFS=X\r\n");
}

// A name near the longest a folder takes leaves no room for a longer side
// name: the replace is still atomic (a new inode in the same folder) and
// leaves nothing behind.
TEST(Replace, LongestNamesAreReplacedAtomically) {
  Scratch scratch;
  for (std::size_t length : {247u, 250u, 255u}) {
    SCOPED_TRACE(length);
    const std::string name = std::string(length - 4, 'C') + ".SYS";
    const fs::path file = scratch / name, tmp = scratch / "~CONFIG.TMP";
    fsreal::Put(file, "FILES=20\r\n");
    struct stat before {}, after {};
    ASSERT_EQ(::stat(file.c_str(), &before), 0);
    ASSERT_EQ(WriteEntry(file.string(), tmp.string(), "FILES=", "30"), "");
    ASSERT_EQ(::stat(file.c_str(), &after), 0);
    EXPECT_NE(after.st_ino, before.st_ino);
    EXPECT_EQ(Slurp(file), "FILES=30\r\n");
    EXPECT_EQ(Names(scratch.dir()), (std::set<std::string>{name, "~CONFIG.TMP"}));
    fs::remove(file);
  }
}

}  // namespace
