// The start-up files on a shared machine: several writers at once, another
// user swapping names under a privileged Save, and things planted where the
// side files (tmp, the .SAV backups, QARN.INI) go.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "app/globals.h"
#include "fs_real.h"
#include "pm/pm.h"
#include "store/qarnfunc.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using fsreal::Put;
using fsreal::Scratch;
using fsreal::Slurp;

constexpr uid_t kOther = 65534;  // nobody

std::string Var(int i) {
  char name[8];
  std::snprintf(name, sizeof name, "VAR%02d", i);
  return name;
}

// qarnctl runs started all at once in `cwd`, each with its own arguments
// after --config `file`; every exit status, in order.
std::vector<int> CtlAll(const fs::path &cwd, const fs::path &file, const std::vector<std::vector<std::string>> &runs) {
  std::vector<pid_t> pids;
  for (std::size_t i = 0; i < runs.size(); ++i) {
    std::vector<std::string> argv = {QARNCTL, "--config", file.string()};
    argv.insert(argv.end(), runs[i].begin(), runs[i].end());
    pids.push_back(fsreal::Spawn(argv, cwd / ("ctl" + std::to_string(i) + ".log"), {}, cwd));
  }
  std::vector<int> status;
  for (pid_t pid : pids) status.push_back(pid ? fsreal::Wait(pid, 60s) : -1);
  return status;
}

std::string Logs(const fs::path &cwd, std::size_t n) {
  std::string all;
  for (std::size_t i = 0; i < n; ++i) all += Slurp(cwd / ("ctl" + std::to_string(i) + ".log"));
  return all;
}

// ---------------------------------------------------------------- writers at once

// 20 runs of qarnctl, each setting its own statement, started together:
// they take turns on the file and none loses another's line.
TEST(ConcurrentWriters, EveryProcessKeepsItsLine) {
  Scratch scratch;
  const fs::path file = scratch / "CONFIG.SYS";
  Put(file, "REM shared\r\n");
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    std::vector<std::vector<std::string>> runs;
    for (int i = 0; i < 20; ++i) runs.push_back({"set", Var(i), "round" + std::to_string(round)});
    std::vector<int> status = CtlAll(scratch.dir(), file, runs);
    EXPECT_EQ(status, std::vector<int>(20, 0)) << Logs(scratch.dir(), 20);
    std::string text = Slurp(file);
    for (int i = 0; i < 20; ++i) {
      const std::string line = "\r\n" + Var(i) + "=round" + std::to_string(round) + "\r\n";
      EXPECT_NE(text.find(line), std::string::npos) << Var(i) << " lost:\n" << text;
    }
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 21) << text;
    for (int i = 0; i < 20; ++i) fs::remove(scratch / ("ctl" + std::to_string(i) + ".log"));
  }
}

// A file with a second name is rewritten in place. Deletions and changes
// running beside each other still end in the one text they make together:
// nothing cut, no NUL bytes, both names alike.
TEST(ConcurrentWriters, InPlaceRewritesMixingDeleteAndSet) {
  Scratch scratch;
  const fs::path file = scratch / "CONFIG.SYS", link = scratch / "CONFIG.LNK";
  const std::string pad = "REM " + std::string(3000, 'p') + "\r\n";
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    fs::remove(link);
    std::string before = pad, expected = pad;
    for (int i = 0; i < 20; ++i) before += Var(i) + "=old\r\n";
    // Half of them go, the other half grow by more than the file shrinks.
    std::vector<std::vector<std::string>> runs;
    for (int i = 0; i < 20; ++i) {
      if (i % 2) {
        runs.push_back({"delete", Var(i)});
      } else {
        runs.push_back({"set", Var(i), std::string(200, 'n')});
        expected += Var(i) + "=" + std::string(200, 'n') + "\r\n";
      }
    }
    Put(file, before);
    ASSERT_EQ(::link(file.c_str(), link.c_str()), 0);
    std::vector<int> status = CtlAll(scratch.dir(), file, runs);
    EXPECT_EQ(status, std::vector<int>(20, 0)) << Logs(scratch.dir(), 20);
    const std::string text = Slurp(file);
    EXPECT_EQ(text.find('\0'), std::string::npos);
    EXPECT_EQ(text, expected);
    EXPECT_EQ(Slurp(link), text);
    EXPECT_TRUE(fs::equivalent(file, link));
  }
}

// The window's Saves (a batch of store calls in this process) and qarnctl
// runs write the same file at the same time: every update is there.
TEST(ConcurrentWriters, WindowAndQarnctlTogether) {
  Scratch scratch;
  const fs::path file = scratch / "CONFIG.SYS";
  Put(file, "REM shared\r\n");
  std::vector<std::vector<std::string>> runs;
  for (int i = 0; i < 10; ++i) runs.push_back({"set", "CTL" + std::to_string(i), "x"});
  std::vector<pid_t> pids;
  for (std::size_t i = 0; i < runs.size(); ++i) {
    std::vector<std::string> argv = {QARNCTL, "--config", file.string()};
    argv.insert(argv.end(), runs[i].begin(), runs[i].end());
    pids.push_back(fsreal::Spawn(argv, scratch / ("ctl" + std::to_string(i) + ".log"), {}, scratch.dir()));
  }
  for (int i = 0; i < 10; ++i) {
    StoreBatch save;
    ASSERT_EQ(WriteEntry(file.string(), (scratch / "~WIN.TMP").string(), "WIN" + std::to_string(i) + "=", "y"), "");
    std::this_thread::sleep_for(3ms);  // the file stays locked while the Save works
    ASSERT_EQ(save.Commit(), "");
  }
  for (pid_t pid : pids) EXPECT_EQ(pid ? fsreal::Wait(pid, 60s) : -1, 0) << Logs(scratch.dir(), 10);
  const std::string text = Slurp(file);
  for (int i = 0; i < 10; ++i) {
    EXPECT_NE(text.find("\r\nCTL" + std::to_string(i) + "=x\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\r\nWIN" + std::to_string(i) + "=y\r\n"), std::string::npos) << text;
  }
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 21) << text;
}

// ---------------------------------------------------------------- another user swapping names

struct Snapshot {
  ino_t ino;
  mode_t mode;
  uid_t uid;
  std::string bytes;
  bool operator==(const Snapshot &o) const {
    return ino == o.ino && mode == o.mode && uid == o.uid && bytes == o.bytes;
  }
};

Snapshot SnapshotOf(const fs::path &p) {
  struct stat st {};
  ::lstat(p.c_str(), &st);
  return {st.st_ino, st.st_mode, st.st_uid, Slurp(p)};
}

// A user who owns the folder of a CONFIG.SYS that root edits swaps the file
// with a link to a file of root's, over and over, while root saves again and
// again through the store and qarnctl. Root's file never changes.
TEST(SymlinkRace, PrivilegedSavesNeverReachTheVictim) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root: the links must be another user's, whom the store does not trust";
  Scratch scratch;
  const fs::path shared = scratch / "shared", victim = scratch / "victim";
  fs::create_directory(shared);
  ASSERT_EQ(::chown(shared.c_str(), kOther, kOther), 0);
  ::chmod(scratch.dir().c_str(), 0755);
  Put(victim, "root:x:0:0:precious\n");
  ::chmod(victim.c_str(), 0644);
  const Snapshot before = SnapshotOf(victim);
  const fs::path file = shared / "CONFIG.SYS", spare = shared / "SPARE";
  Put(file, "REM theirs\r\nCOUNT=0\r\n");
  ASSERT_EQ(::chown(file.c_str(), kOther, kOther), 0);

  pid_t swapper = ::fork();
  ASSERT_GE(swapper, 0);
  if (swapper == 0) {
    if (::setgid(kOther) != 0 || ::setuid(kOther) != 0) ::_exit(3);
    for (unsigned long n = 0;; ++n) {
      struct stat st {};
      if (::lstat(spare.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
        if (::lstat(file.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
          ::unlink(spare.c_str());
          if (::symlink(victim.c_str(), spare.c_str()) != 0) ::_exit(4);
        }
      }
      ::renameat2(AT_FDCWD, file.c_str(), AT_FDCWD, spare.c_str(), RENAME_EXCHANGE);
    }
  }
  int done = 0, refused = 0;
  auto until = std::chrono::steady_clock::now() + 3s;
  const std::string tmp = (scratch / "~CONFIG.TMP").string();
  for (int i = 0; std::chrono::steady_clock::now() < until; ++i) {
    std::string failed;
    if (i % 8 == 7) {
      failed = CtlAll(scratch.dir(), file, {{"set", "COUNT", std::to_string(i)}})[0] == 0 ? "" : "qarnctl failed";
    } else if (i % 8 == 3) {  // a Save of the window
      StoreBatch save;
      failed = WriteEntry(file.string(), tmp, "COUNT=", std::to_string(i));
      if (failed.empty()) failed = save.Commit();
    } else {
      failed = WriteEntry(file.string(), tmp, "COUNT=", std::to_string(i));
    }
    (failed.empty() ? done : refused)++;
    ASSERT_EQ(SnapshotOf(victim), before) << "after save " << i;
  }
  ::kill(swapper, SIGKILL);
  int status = 0;
  ::waitpid(swapper, &status, 0);
  EXPECT_TRUE(WIFSIGNALED(status)) << "the swapping user stopped early: " << WEXITSTATUS(status);
  EXPECT_EQ(SnapshotOf(victim), before);
  EXPECT_GT(done, 0);
  EXPECT_GT(refused, 0) << "no save ever met the link: the race was not run";
  RecordProperty("saves_done", done);
  RecordProperty("saves_refused", refused);
}

// ---------------------------------------------------------------- things planted at the side files

// What is planted, made at `at`; false when it cannot be made here.
struct Plant {
  const char *name;
  bool rootOnly;
  std::function<bool(const fs::path &at, const fs::path &victim)> make;
};

const std::vector<Plant> &Plants() {
  static const std::vector<Plant> plants = {
      {"link of another user", true,
       [](const fs::path &at, const fs::path &victim) {
         return ::symlink(victim.c_str(), at.c_str()) == 0 && ::lchown(at.c_str(), kOther, kOther) == 0;
       }},
      {"pipe", false, [](const fs::path &at, const fs::path &) { return ::mkfifo(at.c_str(), 0666) == 0; }},
      // A private node of the kind of /dev/full; the machine's own is never used.
      {"character device", true,
       [](const fs::path &at, const fs::path &) { return ::mknod(at.c_str(), S_IFCHR | 0666, makedev(1, 7)) == 0; }},
      {"file of another user", true,
       [](const fs::path &at, const fs::path &) {
         Put(at, "theirs\n");
         return ::chmod(at.c_str(), 0666) == 0 && ::chown(at.c_str(), kOther, kOther) == 0;
       }},
  };
  return plants;
}

// The side files in a sticky folder open to all, as /tmp is.
class Planted : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(scratch.dir().empty());
    ASSERT_EQ(::chmod(scratch.dir().c_str(), 01777), 0);
    Put(victim, "precious\n");
    ::chmod(victim.c_str(), 0644);
    Put(file, "FILES=20\r\n");
    ::chmod(file.c_str(), 0600);
  }
  // Plants `p` at `at` and runs `write`; the planted thing is never written
  // into nor has its mode changed, the victim stays as it was, and `at` is
  // afterwards either a new regular file of ours or the planted thing with
  // `write` refused.
  void Check(const Plant &p, const fs::path &at, const std::function<bool()> &write,
             const std::function<void()> &written) {
    SCOPED_TRACE(std::string(p.name) + " at " + at.filename().string());
    fs::remove(at);
    if (p.rootOnly && ::geteuid() != 0) {
      std::cout << "[ SKIPPED  ] " << p.name << ": needs root\n";
      return;
    }
    ASSERT_TRUE(p.make(at, victim));
    const Snapshot victimBefore = SnapshotOf(victim);
    struct stat plantedBefore {};
    ASSERT_EQ(::lstat(at.c_str(), &plantedBefore), 0);
    // Held open to see the planted inode itself afterwards.
    int held = ::open(at.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    ASSERT_GE(held, 0);
    const std::string plantedBytes = S_ISREG(plantedBefore.st_mode) ? Slurp(at) : "";
    const bool ok = write();
    struct stat plantedAfter {};
    ASSERT_EQ(::fstat(held, &plantedAfter), 0);
    EXPECT_EQ(plantedAfter.st_mode, plantedBefore.st_mode);
    EXPECT_EQ(plantedAfter.st_uid, plantedBefore.st_uid);
    if (S_ISREG(plantedBefore.st_mode)) {
      EXPECT_EQ(Slurp("/proc/self/fd/" + std::to_string(held)), plantedBytes);
    }
    ::close(held);
    EXPECT_EQ(SnapshotOf(victim), victimBefore);
    struct stat now {};
    ASSERT_EQ(::lstat(at.c_str(), &now), 0);
    if (ok) {
      EXPECT_TRUE(S_ISREG(now.st_mode));
      EXPECT_NE(now.st_ino, plantedBefore.st_ino);
      written();
    } else {
      EXPECT_EQ(now.st_ino, plantedBefore.st_ino) << "refused, yet the planted thing is gone";
    }
  }

  Scratch scratch;
  const fs::path victim = scratch / "victim", file = scratch / "CONFIG.SYS";
};

// The backup: made anew where something else stood, never written into it.
TEST_F(Planted, BackupIsMadeAnew) {
  const fs::path backup = scratch / "CONFIG.SAV";
  for (const Plant &p : Plants()) {
    Check(
        p, backup, [&] { return WriteBackup(file.string(), backup.string()).empty(); },
        [&] {
          EXPECT_EQ(Slurp(backup), "FILES=20\r\n");
          struct stat st {};
          ::lstat(backup.c_str(), &st);
          EXPECT_EQ(st.st_uid, ::geteuid());
          EXPECT_EQ(st.st_mode & 0777, 0600u);
        });
    EXPECT_EQ(WriteBackup(file.string(), backup.string()), "") << "a second backup over our own";
  }
}

// The profile: a planted link is not followed, a pipe or device is no
// profile at all; a file of another user is replaced, keeping its owner,
// never written into.
TEST_F(Planted, ProfileIsNeverWrittenIntoAnotherThing) {
  const fs::path ini = scratch / "QARN.INI";
  for (const Plant &p : Plants()) {
    Check(
        p, ini,
        [&] {
          HINI hini = PrfOpenProfile(0, ini.string());
          if (!hini) return false;
          BOOL ok = PrfWriteProfileString(hini, pszShortAppName, "CONFIG.SYS", "C:\\CONFIG.SYS");
          PrfCloseProfile(hini);
          return ok == TRUE;
        },
        [&] { EXPECT_NE(Slurp(ini).find("CONFIG.SYS=C:\\CONFIG.SYS"), std::string::npos) << Slurp(ini); });
  }
}

// A writer that is not root cannot remove another user's file from a sticky
// folder: the store refuses with its message and writes nothing into it.
TEST_F(Planted, UserCannotTakeOverAnotherUsersSideFile) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to set up two users";
  ASSERT_EQ(::chown(file.c_str(), kOther, kOther), 0);
  const struct {
    const char *side;
    std::function<std::string()> write;
    std::string refused;
  } cases[] = {
      {"~CONFIG.TMP",
       [&] { return WriteEntry(file.string(), (scratch / "~CONFIG.TMP").string(), "FILES=", "30"); },
       "Error opening temp file for writing."},
      {"CONFIG.SAV", [&] { return WriteBackup(file.string(), (scratch / "CONFIG.SAV").string()); },
       "Error writing the backup file " + (scratch / "CONFIG.SAV").string() + "."},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.side);
    const fs::path side = scratch / c.side;
    Put(side, "theirs\n");
    ASSERT_EQ(::chmod(side.c_str(), 0666), 0);
    ASSERT_EQ(::chown(side.c_str(), 4321, 4321), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      if (::setgid(kOther) != 0 || ::setuid(kOther) != 0) ::_exit(3);
      ::_exit(c.write() == c.refused ? 0 : 1);
    }
    EXPECT_EQ(fsreal::Wait(child, 20s), 0);
    EXPECT_EQ(Slurp(side), "theirs\n");
    struct stat st {};
    ASSERT_EQ(::lstat(side.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0666u);
    EXPECT_EQ(st.st_uid, 4321u);
    EXPECT_EQ(Slurp(file), "FILES=20\r\n");
  }
}

// ---------------------------------------------------------------- the machine's devices

// Every test here leaves /dev/null and /dev/full as they were; the tests use
// private copies, made with mknod in their own folders.
class Devices : public ::testing::Environment {
 public:
  void SetUp() override {
    for (const char *d : {"/dev/null", "/dev/full"}) ::stat(d, &before_[d == std::string("/dev/full")]);
  }
  void TearDown() override {
    const char *names[] = {"/dev/null", "/dev/full"};
    for (int i = 0; i < 2; ++i) {
      struct stat now {};
      ::stat(names[i], &now);
      EXPECT_EQ(now.st_mode, before_[i].st_mode) << names[i];
      EXPECT_EQ(now.st_uid, before_[i].st_uid) << names[i];
      EXPECT_EQ(now.st_rdev, before_[i].st_rdev) << names[i];
    }
  }

 private:
  struct stat before_[2] {};
};

[[maybe_unused]] ::testing::Environment *const kDevices = ::testing::AddGlobalTestEnvironment(new Devices);

}  // namespace
