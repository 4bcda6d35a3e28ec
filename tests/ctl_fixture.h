// The scratch folder and helpers the qarnctl tests share.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "ctl_run.h"

namespace fs = std::filesystem;

// Sets up the same scratch working folder as CtlCheckTest, but without a sample tree or files.
class CtlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    oldCwd_ = fs::current_path();
    std::string tmpl = (fs::temp_directory_path() / "qarnctl-test-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    fs::current_path(dir_);
  }
  void TearDown() override {
    fs::current_path(oldCwd_);
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  void Write(const std::string &name, const std::string &bytes) const {
    // Parent folders are created first, so a name with subfolders such as "C/OS2/X.SYS" can be
    // written directly.
    fs::create_directories((dir_ / name).parent_path());
    std::ofstream out(dir_ / name, std::ios::binary | std::ios::trunc);
    out << bytes;
  }
  std::string Read(const std::string &name) const { return CtlSlurp(dir_ / name); }
  fs::path Path(const std::string &name) const { return dir_ / name; }
  std::set<std::string> Names() const {
    std::set<std::string> names;
    // Lists only the folder's top-level entries, by file name.
    for (const auto &e : fs::directory_iterator(dir_)) names.insert(e.path().filename().string());
    return names;
  }

  // qarnctl on CONFIG.SYS and AUTOEXEC.BAT of this folder.
  CtlResult Ctl(std::vector<std::string> args) const {
    // `args` is taken by value so the config and autoexec options can be inserted ahead of the
    // caller's arguments.
    args.insert(args.begin(), {"--config", "CONFIG.SYS", "--autoexec", "AUTOEXEC.BAT"});
    return CtlRun(QARNCTL, args);
  }
  // Runs qarnctl with exactly the given arguments and nothing added.
  CtlResult Bare(const std::vector<std::string> &args) const { return CtlRun(QARNCTL, args); }

  fs::path dir_, oldCwd_;
};

// Whether a file was written at all: same inode, same change times.
struct Stamp {
  ino_t ino;
  timespec mtime, ctime;
  // Two stamps match only when the inode and both times agree to the nanosecond, so a replaced
  // file (new inode) or one rewritten in place (new times) both differ.
  bool operator==(const Stamp &o) const {
    return ino == o.ino && mtime.tv_sec == o.mtime.tv_sec && mtime.tv_nsec == o.mtime.tv_nsec &&
           ctime.tv_sec == o.ctime.tv_sec && ctime.tv_nsec == o.ctime.tv_nsec;
  }
};

inline Stamp StampOf(const fs::path &p) {
  struct stat st {};
  stat(p.c_str(), &st);
  return {st.st_ino, st.st_mtim, st.st_ctim};
}

