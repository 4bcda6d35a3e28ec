// The store under faults: a process killed while it rewrites CONFIG.SYS, a
// disk that fills up, and files that are no plain files.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <thread>

#include "store/qarnfunc.h"
#include "tests/proof_fs.h"

namespace fs = std::filesystem;

namespace {

using prooffs::Others;
using prooffs::Put;
using prooffs::Slurp;
using prooffs::SmallDisk;

class Scratch {
 public:
  Scratch() {
    std::string tmpl = (fs::temp_directory_path() / "qarn-fault-XXXXXX").string();
    if (::mkdtemp(tmpl.data())) dir_ = tmpl;
  }
  ~Scratch() {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  Scratch(const Scratch &) = delete;
  Scratch &operator=(const Scratch &) = delete;
  fs::path operator/(const std::string &name) const { return dir_ / name; }
  const fs::path &dir() const { return dir_; }

 private:
  fs::path dir_;
};

// ---------------------------------------------------------------- killed mid-rewrite

// A child rewrites CONFIG.SYS over and over, each time with the other of
// two values, and is killed at a random moment. Whatever the moment, the
// file holds one of the two texts whole.
TEST(CrashConsistency, KilledRewriteLeavesOldOrNewTextWhole) {
  Scratch dir;
  const fs::path file = dir / "CONFIG.SYS", tmp = dir / "~CONFIG.TMP";
  std::string sample = Slurp(fs::path(QARN_EXAMPLES_DIR) / "CONFIG.SYS");
  ASSERT_FALSE(sample.empty());
  Put(file, sample);
  const std::string a = "C:\\OS2;C:\\OS2\\SYSTEM;", b = "C:\\OS2;C:\\OS2\\SYSTEM;C:\\OS2\\INSTALL;D:\\DATA;";
  ASSERT_EQ(WriteEntry(file.string(), tmp.string(), "SET DPATH=", a), "");
  const std::string textA = Slurp(file);
  ASSERT_EQ(WriteEntry(file.string(), tmp.string(), "SET DPATH=", b), "");
  const std::string textB = Slurp(file);

  std::mt19937 random(20261212);
  std::uniform_int_distribution<int> delay(0, 3000);  // microseconds
  int sawA = 0, sawB = 0, killedInsideReplace = 0;
  const int kKills = 400;
  for (int i = 0; i < kKills; ++i) {
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (bool toB = Slurp(file) != textB;; toB = !toB)
        if (!WriteEntry(file.string(), tmp.string(), "SET DPATH=", toB ? b : a).empty()) ::_exit(3);
    }
    std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the rewriting process ended by itself";

    std::string now = Slurp(file);
    ASSERT_TRUE(now == textA || now == textB) << "after kill " << i << " the file holds " << now.size()
                                              << " bytes that are neither text";
    (now == textA ? sawA : sawB)++;
    // A kill between creating the replacement and renaming it leaves the
    // replacement's scratch file; it is never the file itself.
    std::set<std::string> left = Others(dir.dir(), {"CONFIG.SYS", "~CONFIG.TMP"});
    if (!left.empty()) ++killedInsideReplace;
    for (const std::string &name : left) fs::remove(dir / name);
  }
  // The kills fell at many moments: both texts were seen, and some kills
  // came while the new file was being written.
  EXPECT_GT(sawA, 0);
  EXPECT_GT(sawB, 0);
  EXPECT_GT(killedInsideReplace, 0);
  RecordProperty("killed_inside_replace", killedInsideReplace);
}

// ---------------------------------------------------------------- full disk

struct FullDiskCase {
  const char *name;
  bool tmpOnFullDisk;
  std::string (*op)(const std::string &file, const std::string &tmp);
  const char *message;
};

void PrintTo(const FullDiskCase &c, std::ostream *os) { *os << c.name; }

class FullDisk : public ::testing::TestWithParam<FullDiskCase> {};

// A rewrite on a full disk fails with the store's message for the step
// that could not be done, leaves the file whole and no scratch file behind;
// once there is room again the same rewrite succeeds.
TEST_P(FullDisk, FailsWithTheStoresMessageAndSucceedsOnceThereIsRoom) {
  const FullDiskCase &c = GetParam();
  Scratch dir;
  SmallDisk disk(dir / "small", "64k");
  if (!disk.mounted()) GTEST_SKIP() << SmallDisk::kSkipReason;
  const fs::path file = dir / "small/CONFIG.SYS";
  const fs::path tmp = c.tmpOnFullDisk ? dir / "small/~CONFIG.TMP" : dir / "~CONFIG.TMP";
  const std::string before = "REM " + std::string(6000, 'r') + "\r\nSET DPATH=C:\\OS2\r\nFILES=20\r\n";
  Put(file, before);
  disk.Fill();

  EXPECT_EQ(c.op(file.string(), tmp.string()), c.message);
  EXPECT_EQ(Slurp(file), before);
  EXPECT_EQ(Others(dir / "small", {"CONFIG.SYS", "~CONFIG.TMP", "FILLER"}), std::set<std::string>{});

  disk.Free();
  ASSERT_EQ(c.op(file.string(), tmp.string()), "");
  EXPECT_NE(Slurp(file), before);
  EXPECT_EQ(Slurp(tmp), Slurp(file));
}

std::string GrowingWrite(const std::string &file, const std::string &tmp) {
  return WriteEntry(file, tmp, "SET DPATH=", std::string(3000, 'd'));
}
std::string Append(const std::string &file, const std::string &tmp) {
  return WriteEntry(file, tmp, "LIBPATH=", std::string(3000, 'l'));
}
std::string Insert(const std::string &file, const std::string &tmp) {
  return InsertEntry(file, tmp, "IFS=", "C:\\OS2\\HPFS.IFS /CACHE:2048");
}
// Even a shorter text needs room: the new file stands beside the old one
// until it replaces it.
std::string Delete(const std::string &file, const std::string &tmp) { return DeleteEntry(file, tmp, "SET DPATH"); }

INSTANTIATE_TEST_SUITE_P(
    Store, FullDisk,
    ::testing::Values(FullDiskCase{"ReplaceFileOnFullDisk", false, GrowingWrite, "Error writing entry to file."},
                      FullDiskCase{"AppendFileOnFullDisk", false, Append, "Error writing entry to file."},
                      FullDiskCase{"InsertFileOnFullDisk", false, Insert, "Error writing entry to file."},
                      FullDiskCase{"DeleteFileOnFullDisk", false, Delete, "Error during write of File."},
                      FullDiskCase{"ReplaceTmpOnFullDisk", true, GrowingWrite, "Error during write of Temp file."},
                      FullDiskCase{"AppendTmpOnFullDisk", true, Append, "Error during write of Temp file."},
                      FullDiskCase{"DeleteTmpOnFullDisk", true, Delete, "Error during write of Temp file."}),
    [](const auto &p) { return std::string(p.param.name); });

// ---------------------------------------------------------------- files that are no plain files

// A pipe where CONFIG.SYS or the temporary file should be: nobody writes to
// it or reads from it, and the store must not wait for anybody.
TEST(OddFiles, PipesNeitherBlockNorChange) {
  Scratch dir;
  const fs::path file = dir / "CONFIG.SYS", tmp = dir / "~CONFIG.TMP", pipe = dir / "PIPE";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  Put(file, "FILES=20\r\n");
  auto start = std::chrono::steady_clock::now();

  EXPECT_FALSE(ReadEntry(pipe.string(), "FILES").has_value());
  EXPECT_EQ(WriteEntry(pipe.string(), tmp.string(), "FILES=", "30"), "Error opening file for reading.");
  EXPECT_FALSE(fs::exists(tmp));
  EXPECT_FALSE(ReadFileBytes(pipe.string()).has_value());

  // A pipe at tmp is not written into: it makes way for a tmp of our own.
  EXPECT_EQ(WriteEntry(file.string(), pipe.string(), "FILES=", "30"), "");
  EXPECT_EQ(Slurp(file), "FILES=30\r\n");
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(pipe)));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

// A file far larger than a start-up file can be (here a sparse one of
// 100 MB) is refused before it is read, quickly and without a byte written.
TEST(OddFiles, OversizedFileRefusedUnread) {
  Scratch dir;
  const fs::path file = dir / "CONFIG.SYS", tmp = dir / "~CONFIG.TMP";
  Put(file, "LIBPATH=C:\\OS2\\DLL;\r\n");
  ASSERT_EQ(::truncate(file.c_str(), 100 << 20), 0);
  struct stat before {};
  ASSERT_EQ(::stat(file.c_str(), &before), 0);
  auto start = std::chrono::steady_clock::now();
  const std::string refused = "The file is larger than 64 MB, more than a start-up file can be; it was not read.";
  EXPECT_FALSE(ReadEntry(file.string(), "LIBPATH").has_value());
  EXPECT_FALSE(ReadFileBytes(file.string()).has_value());
  EXPECT_EQ(ReadProblem(file.string()), refused);
  EXPECT_EQ(WriteEntry(file.string(), tmp.string(), "LIBPATH=", "D:\\"), refused);
  EXPECT_EQ(DeleteEntry(file.string(), tmp.string(), "LIBPATH"), refused);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
  struct stat after {};
  ASSERT_EQ(::stat(file.c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_size, before.st_size);
  EXPECT_EQ(after.st_blocks, before.st_blocks);  // still sparse
  EXPECT_FALSE(fs::exists(tmp));
}

}  // namespace
