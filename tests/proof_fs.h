// Small file helpers for the fault tests: whole files, and a small disk that
// can be filled up.
#pragma once

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

namespace prooffs {

inline std::string Slurp(const std::filesystem::path &p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void Put(const std::filesystem::path &p, const std::string &bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// The names in a folder other than those given.
inline std::set<std::string> Others(const std::filesystem::path &dir, const std::set<std::string> &known) {
  std::set<std::string> names;
  for (const auto &e : std::filesystem::directory_iterator(dir))
    if (!known.count(e.path().filename().string())) names.insert(e.path().filename().string());
  return names;
}

// A small tmpfs of its own at `at`, unmounted at the end; mounted() is
// false where this machine does not let us mount one.
class SmallDisk {
 public:
  SmallDisk(const std::filesystem::path &at, const char *size) : path_(at) {
    std::filesystem::create_directories(at);
    std::string options = std::string("size=") + size;
    if (::mount("tmpfs", at.c_str(), "tmpfs", 0, options.c_str()) != 0) path_.clear();
  }
  ~SmallDisk() {
    if (!path_.empty()) ::umount2(path_.c_str(), MNT_DETACH);
  }
  SmallDisk(const SmallDisk &) = delete;
  SmallDisk &operator=(const SmallDisk &) = delete;

  bool mounted() const { return !path_.empty(); }
  static constexpr const char *kSkipReason = "cannot mount a small tmpfs here (needs root or CAP_SYS_ADMIN)";

  // Fills what room is left with one file, FILLER.
  void Fill() const {
    int fd = ::open((path_ / "FILLER").c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    std::string block(4096, 'f');
    while (::write(fd, block.data(), block.size()) > 0) {
    }
    while (::write(fd, "f", 1) > 0) {  // the rest of the last page
    }
    ::close(fd);
  }
  void Free() const { std::filesystem::remove(path_ / "FILLER"); }

 private:
  std::filesystem::path path_;
};

}  // namespace prooffs
