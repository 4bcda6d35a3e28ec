// A file read whole with read(2), as the store reads it: what the floors of
// the benchmarks read with, so that they are no slower than the store.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace benchfile {

inline std::string ReadBytes(const std::filesystem::path &p) {
  std::string data;
  int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return data;
  struct stat st {};
  if (::fstat(fd, &st) == 0) data.resize(static_cast<std::size_t>(st.st_size));
  std::size_t got = 0;
  for (ssize_t n; (n = ::read(fd, data.data() + got, data.size() - got)) > 0;) {
    got += static_cast<std::size_t>(n);
    if (got == data.size()) data.resize(data.size() * 2 + 4096);
  }
  data.resize(got);
  ::close(fd);
  return data;
}

}  // namespace benchfile
