// Real file systems for the tests: a scratch folder, a small tmpfs and a
// FAT16 image mounted through FUSE, and programs run with a time limit so
// that no test waits forever on a mount or a child.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "ctl_run.h"

namespace fsreal {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

inline std::string Slurp(const fs::path &p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void Put(const fs::path &p, const std::string &bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// Where `name` is found on PATH; empty when it is not.
inline fs::path Tool(const std::string &name) {
  const char *path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  dirs += ":/usr/sbin:/sbin";
  for (std::size_t at = 0; at <= dirs.size();) {
    std::size_t end = dirs.find(':', at);
    if (end == std::string::npos) end = dirs.size();
    fs::path p = fs::path(dirs.substr(at, end - at)) / name;
    if (end > at && ::access(p.c_str(), X_OK) == 0) return p;
    at = end + 1;
  }
  return {};
}

// Starts `argv` with output and errors to `log` (appended), in folder `cwd`
// when one is given; `env` adds NAME=VALUE entries to ours. 0 when it could
// not be started.
inline pid_t Spawn(const std::vector<std::string> &argv, const fs::path &log, const std::vector<std::string> &env = {},
                   const fs::path &cwd = {}) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  if (!cwd.empty()) posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
  pid_t pid = SpawnWithActions(argv, env, actions);
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

// Waits for `pid` until `limit`, then kills it. Its exit status; -1 when it
// did not end by itself.
inline int Wait(pid_t pid, std::chrono::milliseconds limit) {
  auto until = std::chrono::steady_clock::now() + limit;
  for (;;) {
    int status = 0;
    pid_t r = ::waitpid(pid, &status, WNOHANG);
    if (r == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (r < 0) return -1;
    if (std::chrono::steady_clock::now() > until) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(2ms);
  }
}

inline int Run(const std::vector<std::string> &argv, const fs::path &log, std::chrono::milliseconds limit = 10s,
               const std::vector<std::string> &env = {}) {
  pid_t pid = Spawn(argv, log, env);
  return pid ? Wait(pid, limit) : -1;
}

// A folder of its own under the temporary folder, removed with what is in it.
class Scratch {
 public:
  Scratch() {
    std::string tmpl = (fs::temp_directory_path() / "qarn-fs-XXXXXX").string();
    if (::mkdtemp(tmpl.data())) dir_ = tmpl;
  }
  ~Scratch() {
    std::error_code ec;
    if (!dir_.empty()) fs::remove_all(dir_, ec);
  }
  Scratch(const Scratch &) = delete;
  Scratch &operator=(const Scratch &) = delete;
  const fs::path &dir() const { return dir_; }
  fs::path operator/(const std::string &name) const { return dir_ / name; }

 private:
  fs::path dir_;
};

// Whether `dir` is a mount point of its own.
inline bool MountedAt(const fs::path &dir) {
  struct stat here {}, up {};
  return ::stat(dir.c_str(), &here) == 0 && ::stat((dir / "..").c_str(), &up) == 0 && here.st_dev != up.st_dev;
}

// The kinds of disk the tests write on.
enum class Kind { Plain, Tmpfs, Fat };

inline const char *KindName(Kind k) {
  switch (k) {
    case Kind::Plain: return "Plain";
    case Kind::Tmpfs: return "Tmpfs";
    case Kind::Fat: return "Fat";
  }
  return "?";
}

inline void PrintTo(Kind k, std::ostream *os) { *os << KindName(k); }

// One disk of a kind, in `at` (which it creates): the scratch folder's own
// file system, a tmpfs of `size`, or a 20 MB FAT16 image mounted with
// fusefat in the foreground, so that its process is ours to wait for.
// skip() says why the disk is not there.
class Disk {
 public:
  // `fatOptions`: fusefat's mount options (umask=0000 gives every file
  // every mode bit).
  Disk(Kind kind, const fs::path &at, const char *size = "2m", const char *fatOptions = "rw+")
      : kind_(kind), at_(at / "disk") {
    fs::create_directories(at_);
    if (kind == Kind::Tmpfs) {
      std::string options = std::string("size=") + size;
      if (::mount("tmpfs", at_.c_str(), "tmpfs", 0, options.c_str()) != 0)
        skip_ = "cannot mount a small tmpfs here (needs root or CAP_SYS_ADMIN)";
      else
        mounted_ = true;
    } else if (kind == Kind::Fat) {
      MountFat(at, fatOptions);
    }
  }
  ~Disk() { Release(); }
  Disk(const Disk &) = delete;
  Disk &operator=(const Disk &) = delete;

  const std::string &skip() const { return skip_; }
  const fs::path &root() const { return at_; }
  fs::path operator/(const std::string &name) const { return at_ / name; }
  Kind kind() const { return kind_; }
  const fs::path &image() const { return image_; }

  // Unmounts (a FAT image is then whole for other programs to read); false
  // when that did not work in time.
  bool Release() {
    if (!mounted_) return true;
    mounted_ = false;
    if (kind_ == Kind::Tmpfs) return ::umount2(at_.c_str(), MNT_DETACH) == 0;
    bool clean = false;
    for (int i = 0; i < 20 && !clean; ++i) {
      clean = Run({fusermount_.string(), "-u", at_.string()}, log_, 5s) == 0;
      if (!clean) std::this_thread::sleep_for(50ms);
    }
    if (!clean) Run({fusermount_.string(), "-uz", at_.string()}, log_, 5s);
    // The image is complete once fusefat has ended.
    return Wait(daemon_, 10s) == 0 && clean;
  }

  // Fills what room is left with one file, FILLER.
  void Fill() const {
    int fd = ::open((at_ / "FILLER").c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    std::string block(65536, 'f');
    while (::write(fd, block.data(), block.size()) > 0) {
    }
    for (std::size_t n = 4096; n > 0; n /= 2)  // the rest, ever smaller
      while (::write(fd, block.data(), n) > 0) {
      }
    ::close(fd);
  }
  void Free() const { fs::remove(at_ / "FILLER"); }

 private:
  void MountFat(const fs::path &at, const char *options) {
    fs::path mkfs = Tool("mkfs.vfat"), fusefat = Tool("fusefat");
    fusermount_ = Tool("fusermount3");
    if (fusermount_.empty()) fusermount_ = Tool("fusermount");
    if (mkfs.empty() || fusefat.empty() || fusermount_.empty()) {
      skip_ = "mkfs.vfat, fusefat or fusermount missing (packages dosfstools, fusefat, fuse3)";
      return;
    }
    if (::access("/dev/fuse", R_OK | W_OK) != 0) {
      skip_ = "/dev/fuse cannot be used here";
      return;
    }
    image_ = at / "fat.img";
    log_ = at / "fat.log";
    if (::truncate(image_.c_str(), 0) != 0) Put(image_, "");
    if (::truncate(image_.c_str(), 20 << 20) != 0 || Run({mkfs.string(), "-F", "16", image_.string()}, log_) != 0) {
      skip_ = "mkfs.vfat could not make a FAT16 image: " + Slurp(log_);
      return;
    }
    daemon_ = Spawn({fusefat.string(), "-f", "-o", options, image_.string(), at_.string()}, log_);
    if (!daemon_) {
      skip_ = "fusefat could not be started";
      return;
    }
    for (int i = 0; i < 500 && !MountedAt(at_); ++i) {
      if (::waitpid(daemon_, nullptr, WNOHANG) == daemon_) {
        skip_ = "fusefat could not mount the image: " + Slurp(log_);
        return;
      }
      std::this_thread::sleep_for(10ms);
    }
    mounted_ = true;  // from here on unmounted in any case
    if (!MountedAt(at_)) {
      Release();
      skip_ = "fusefat did not mount the image in time";
    }
  }

  Kind kind_;
  fs::path at_, image_, log_, fusermount_;
  pid_t daemon_ = 0;
  bool mounted_ = false;
  std::string skip_;
};

// A file on a FAT image as mtools reads it, without mounting it.
inline std::optional<std::string> FatFile(const fs::path &image, const std::string &name, const fs::path &scratch) {
  fs::path mtype = Tool("mtype");
  if (mtype.empty()) return std::nullopt;
  fs::path out = scratch / "mtype.out";
  fs::remove(out);
  // Output and errors go to one file: an error is then no matching text.
  if (Run({mtype.string(), "-i", image.string(), "::" + name}, out, 10s, {"MTOOLS_SKIP_CHECK=1"}) != 0)
    return "mtype failed: " + Slurp(out);
  return Slurp(out);
}

}  // namespace fsreal
