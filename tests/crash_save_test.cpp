// A Save killed at any moment leaves each start-up file exactly as it was
// or exactly as the Save makes it.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

// The POSIX global environment, passed to posix_spawn so save_loop runs with the test's variables.
extern char **environ;

namespace {

// Read in binary so CR LF line ends are compared byte for byte.
std::string slurp(const fs::path &p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Starts save_loop in `dir`; its standard output comes back through `out`.
pid_t startLoop(const fs::path &dir, const char *mode, int *out) {
  // The child's standard output becomes the pipe's write end. The parent closes its own copy, so a
  // read only waits on the child; the caller owns the read end.
  int pipeFd[2];
  if (::pipe(pipeFd) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFd[1], 1);
  posix_spawn_file_actions_addclose(&actions, pipeFd[0]);
  // posix_spawn_file_actions_addchdir_np is a glibc extension that runs the child in dir.
  posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
  std::string program = SAVE_LOOP, m = mode;
  char *argv[] = {program.data(), m.data(), nullptr};
  pid_t pid = -1;
  if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeFd[1]);
  *out = pipeFd[0];
  return pid;
}

// "prepare" writes two differing A and B versions of each file. Each round then kills a "loop" run
// at a random moment, and each file must match one version exactly.
TEST(CrashTest, KilledSavesLeaveEachFileOldOrNew) {
  std::string tmpl = (fs::temp_directory_path() / "qarn-crash-XXXXXX").string();
  ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
  fs::path dir = tmpl;
  for (const char *name : {"CONFIG.SYS", "AUTOEXEC.BAT"})
    fs::copy_file(fs::path(QARN_EXAMPLES_DIR) / name, dir / name);
  fs::create_directories(dir / "OS2" / "SYSTEM");
  std::ofstream(dir / "OS2" / "PMSHELL.EXE").close();
  std::ofstream(dir / "OS2" / "CMD.EXE").close();

  int out = -1;
  pid_t prep = startLoop(dir, "prepare", &out);
  ASSERT_GT(prep, 0);
  int status = 0;
  ::waitpid(prep, &status, 0);
  ::close(out);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  const std::string configs[] = {slurp(dir / "A.CONFIG.SYS"), slurp(dir / "B.CONFIG.SYS")};
  const std::string aes[] = {slurp(dir / "A.AUTOEXEC.BAT"), slurp(dir / "B.AUTOEXEC.BAT")};
  ASSERT_NE(configs[0], configs[1]);
  ASSERT_NE(aes[0], aes[1]);

  std::mt19937 random(12345);
  std::uniform_int_distribution<int> wait(0, 40000);  // microseconds
  // QARN_CRASH_ROUNDS overrides the 200 rounds.
  const int rounds = std::getenv("QARN_CRASH_ROUNDS") ? std::atoi(std::getenv("QARN_CRASH_ROUNDS")) : 200;
  for (int round = 0; round < rounds; ++round) {
    pid_t pid = startLoop(dir, "loop", &out);
    ASSERT_GT(pid, 0);
    char ready = 0;
    // Waits for save_loop's ready byte, so the kill lands while saves are running and not during
    // start-up.
    ASSERT_EQ(::read(out, &ready, 1), 1) << "round " << round;
    std::this_thread::sleep_for(std::chrono::microseconds(wait(random)));
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    ::close(out);
    std::string config = slurp(dir / "CONFIG.SYS"), ae = slurp(dir / "AUTOEXEC.BAT");
    ASSERT_TRUE(config == configs[0] || config == configs[1]) << "round " << round << ":\n" << config;
    ASSERT_TRUE(ae == aes[0] || ae == aes[1]) << "round " << round << ":\n" << ae;
  }
  std::error_code ec;
  fs::remove_all(dir, ec);
}

}  // namespace
