// Files written with care on a shared machine and on odd file systems.
#include "host/safefile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <random>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace safefile {

bool WriteAll(int fd, std::string_view data, std::size_t& done) {
  done = 0;
  while (done < data.size()) {
    ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}


Fd& Fd::operator=(Fd&& o) noexcept {
  if (this != &o) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = o.fd_;
    o.fd_ = -1;
  }
  return *this;
}

Fd::~Fd() {
  if (fd_ >= 0) ::close(fd_);
}

bool Fd::Close() {
  int fd = fd_;
  fd_ = -1;
  return fd < 0 || ::close(fd) == 0;
}

namespace {

// How long a writer waits for another to finish with the same file.
constexpr auto kLockWait = std::chrono::seconds(30);

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

bool WriteAllAt(int fd, std::string_view data, off_t at) {
  std::size_t done = 0;
  while (done < data.size()) {
    ssize_t n = ::pwrite(fd, data.data() + done, data.size() - done, at + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// A file system that keeps no data to flush may say so; that is no failure.
bool Flush(int fd) {
  if (::fsync(fd) == 0) return true;
  return errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP;
}

std::optional<std::string> ReadFd(int fd, std::size_t expect) {
  std::string data;
  data.reserve(std::min(expect, kMaxFileSize) + 1);
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::nullopt;
    if (n == 0) break;
    if (data.size() + static_cast<std::size_t>(n) > kMaxFileSize) return std::nullopt;
    data.append(buf, static_cast<std::size_t>(n));
  }
  return data;
}

using Clock = std::chrono::steady_clock;

// Where `path` leads: its folder, opened, and its name there, with what
// that name was when looked at. The folders on the way are resolved as the
// system resolves them. A symbolic link in the last place is read here and
// followed only when it is ours or root's: one planted by another user
// could point a privileged Save at any file, also when it is swapped in
// while we look.
bool Resolve(const fs::path& path, File& f, struct stat& seen, OpenError& error) {
  fs::path at = path;
  for (int hops = 0; hops < 40; ++hops) {
    fs::path parent = at.parent_path().empty() ? fs::path(".") : at.parent_path();
    char* resolved = ::realpath(parent.c_str(), nullptr);
    if (!resolved) {
      error = errno == EACCES ? OpenError::Unreadable : OpenError::Missing;
      return false;
    }
    fs::path dir = resolved;
    std::free(resolved);
    Fd dirFd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dirFd.get() < 0) {
      error = OpenError::Unreadable;
      return false;
    }
    std::string name = at.filename().string();
    Fd node(::openat(dirFd.get(), name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    if (node.get() < 0 || ::fstat(node.get(), &seen) != 0) {
      error = errno == EACCES ? OpenError::Unreadable : OpenError::Missing;
      return false;
    }
    if (!S_ISLNK(seen.st_mode)) {
      f.real = dir / name;
      f.dir = std::move(dirFd);
      f.base = name;
      return true;
    }
    if (seen.st_uid != ::geteuid() && seen.st_uid != 0) {
      error = OpenError::Untrusted;
      return false;
    }
    // The link that was looked at, read through its own descriptor.
    char target[PATH_MAX];
    ssize_t n = ::readlinkat(node.get(), "", target, sizeof target);
    if (n <= 0 || static_cast<std::size_t>(n) >= sizeof target) {
      error = OpenError::Missing;
      return false;
    }
    fs::path next(std::string(target, static_cast<std::size_t>(n)));
    at = next.is_absolute() ? next : dir / next;
  }
  error = OpenError::Missing;  // a loop of links
  return false;
}

// Waits for the lock until `until`; false when another program holds it
// that long. A file system without locks (some network ones) is written
// without.
bool Lock(int fd, Clock::time_point until) {
  for (;;) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK) return true;
    if (Clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

std::string SideName() {
  thread_local std::mt19937_64 rng(std::random_device{}());
  static const char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::string name = ".qw";
  for (int i = 0; i < 8; ++i) name += kChars[rng() % (sizeof kChars - 1)];
  return name;
}

// The extended attributes (ACLs, security labels) of `from`, put on `to`.
// False when one of them could not be copied.
bool CopyXattrs(int from, int to) {
  ssize_t size = ::flistxattr(from, nullptr, 0);
  if (size < 0) return errno == ENOTSUP || errno == ENOSYS;
  if (size == 0) return true;
  std::vector<char> names(static_cast<std::size_t>(size));
  size = ::flistxattr(from, names.data(), names.size());
  if (size < 0) return false;
  for (const char* name = names.data(); name < names.data() + size; name += std::strlen(name) + 1) {
    ssize_t len = ::fgetxattr(from, name, nullptr, 0);
    if (len < 0) return false;
    std::vector<char> value(static_cast<std::size_t>(len) + 1);
    len = ::fgetxattr(from, name, value.data(), value.size());
    if (len < 0 || ::fsetxattr(to, name, value.data(), static_cast<std::size_t>(len), 0) != 0) return false;
  }
  return true;
}

// Gives a side file `mode` for group and others, the owner reading and
// writing. Where the file system keeps no modes (FAT) the call fails and
// the mode the file has decides: readable and writable by no more than
// asked.
bool SetSideMode(int fd, mode_t mode) {
  const mode_t want = (mode & 0066) | 0600;
  if (::fchmod(fd, want) == 0) return true;
  struct stat st {};
  return ::fstat(fd, &st) == 0 && (st.st_mode & 0066 & ~want) == 0;
}

// A new text written to a file beside the old one, to be renamed over it
// once it has the old file's owner, mode and attributes.
struct Sibling {
  File* f = nullptr;
  std::string_view data;
  std::string name;
  Fd fd;
  Written state = Written::Done;

  void Drop(Written w) {
    if (!name.empty()) ::unlinkat(f->dir.get(), name.c_str(), 0);
    name.clear();
    fd = Fd();
    state = w;
  }
};

// Creates and writes the sibling; its data is on its way to the disk when
// this returns, not yet flushed.
void WriteSibling(Sibling& s) {
  File& f = *s.f;
  for (int i = 0; i < 8 && s.fd.get() < 0; ++i) {
    s.name = SideName();
    s.fd = Fd(::openat(f.dir.get(), s.name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (s.fd.get() < 0 && errno != EEXIST) break;
  }
  if (s.fd.get() < 0) {
    s.name.clear();
    s.state = Written::NotPossible;
    return;
  }
  std::size_t done = 0;
  if (!WriteAll(s.fd.get(), s.data, done)) return s.Drop(Written::Failed);
  // Where the file system keeps no owners or modes (FAT) these fail and
  // the new file has what the old one had anyway: what it ends up with
  // decides, not whether the calls worked.
  (void)!::fchown(s.fd.get(), f.st.st_uid, f.st.st_gid);
  (void)!::fchmod(s.fd.get(), f.st.st_mode & 07777);
  bool attrs = CopyXattrs(f.fd.get(), s.fd.get());
  struct stat now {};
  if (!attrs || ::fstat(s.fd.get(), &now) != 0 || now.st_uid != f.st.st_uid || now.st_gid != f.st.st_gid ||
      (now.st_mode & 07777) != (f.st.st_mode & 07777))
    return s.Drop(Written::NotPossible);
  // The disk starts on it now, while the other files are written; the
  // flush below then mostly waits for what is already under way.
  (void)::sync_file_range(s.fd.get(), 0, 0, SYNC_FILE_RANGE_WRITE);
}

// Flushes the siblings. Their data has been on its way to the disk since
// each was written, so a flush after the first mostly finds it there.
void FlushSiblings(std::vector<Sibling>& all) {
  for (Sibling& s : all)
    if (s.state == Written::Done && !Flush(s.fd.get())) s.Drop(Written::Failed);
}

// Renames a flushed sibling over the old name.
void PutInPlace(Sibling& s) {
  File& f = *s.f;
  if (!s.fd.Close()) return s.Drop(Written::Failed);
  if (!StillThere(f)) return s.Drop(Written::Failed);
  if (::renameat(f.dir.get(), s.name.c_str(), f.dir.get(), f.base.c_str()) != 0) {
    // EBUSY, EXDEV: the file is a mount point of its own (bind mount).
    return s.Drop(Written::NotPossible);
  }
  s.name.clear();
}

// Overwrites the file where it stands, through the descriptor that was read
// and locked. The part beyond the old length is written first, so a full
// disk fails there with the old text untouched; the file is then cut to the
// length just written.
Written RewriteInPlace(File& f, std::string_view data) {
  struct stat now {};
  if (!f.canWrite || ::fstat(f.fd.get(), &now) != 0) return Written::Failed;
  auto oldSize = static_cast<std::size_t>(now.st_size);
  if (data.size() > oldSize) {
    if (!WriteAllAt(f.fd.get(), data.substr(oldSize), static_cast<off_t>(oldSize)) || !Flush(f.fd.get())) {
      (void)!CutTo(f.fd.get(), oldSize);
      return Written::Failed;
    }
  }
  if (!WriteAllAt(f.fd.get(), data.substr(0, std::min(oldSize, data.size())), 0) ||
      !CutTo(f.fd.get(), data.size()) || !Flush(f.fd.get()))
    return Written::Failed;
  return Written::Done;
}

}  // namespace

std::optional<File> Open(const fs::path& path, bool lock, OpenError& error) {
  error = OpenError::Missing;
  const auto until = Clock::now() + kLockWait;
  // A name swapped while we look is looked at again, a few times; a file
  // replaced by another writer while we waited for the lock is read again
  // as long as the wait for the lock may last.
  for (int swapped = 0; swapped < 16;) {
    File f;
    f.name = path;
    struct stat seen {};
    if (!Resolve(path, f, seen, error)) return std::nullopt;
    // No link is followed from here on: the name was resolved above.
    f.fd = Fd(::openat(f.dir.get(), f.base.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (f.fd.get() < 0) {
      if (errno == ELOOP || errno == ENOENT) {
        ++swapped;
        continue;
      }
      error = errno == EACCES ? OpenError::Unreadable : OpenError::Missing;
      return std::nullopt;
    }
    if (::fstat(f.fd.get(), &f.st) != 0) {
      error = OpenError::Unreadable;
      return std::nullopt;
    }
    if (!SameFile(f.st, seen)) {
      ++swapped;
      continue;
    }
    if (!S_ISREG(f.st.st_mode)) {
      error = OpenError::NotRegular;
      return std::nullopt;
    }
    if (static_cast<std::size_t>(f.st.st_size) > kMaxFileSize) {
      error = OpenError::TooLarge;
      return std::nullopt;
    }
    if (lock) {
      Fd rw(::openat(f.dir.get(), f.base.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC));
      struct stat rst {};
      if (rw.get() >= 0 && ::fstat(rw.get(), &rst) == 0 && SameFile(rst, f.st)) {
        f.fd = std::move(rw);
        // root may write a file without write bits; the user marked it
        // read-only on purpose, so the mode decides.
        f.canWrite = (f.st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
      }
      if (!Lock(f.fd.get(), until)) {
        error = OpenError::Busy;
        return std::nullopt;
      }
      // Another writer may have replaced the file while we waited.
      if (!StillThere(f)) {
        if (Clock::now() > until) {
          error = OpenError::Busy;
          return std::nullopt;
        }
        continue;
      }
      if (::fstat(f.fd.get(), &f.st) != 0) {
        error = OpenError::Unreadable;
        return std::nullopt;
      }
      if (static_cast<std::size_t>(f.st.st_size) > kMaxFileSize) {
        error = OpenError::TooLarge;
        return std::nullopt;
      }
    }
    auto bytes = ReadFd(f.fd.get(), static_cast<std::size_t>(f.st.st_size));
    if (!bytes) {
      error = OpenError::Unreadable;
      return std::nullopt;
    }
    f.bytes = std::move(*bytes);
    error = OpenError::None;
    return f;
  }
  return std::nullopt;
}

bool StillThere(const File& f) {
  struct stat now {};
  return ::fstatat(f.dir.get(), f.base.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0 && SameFile(now, f.st);
}

bool Writable(const File& f) { return f.canWrite && StillThere(f); }

Written Replace(File& f, std::string_view data) { return ReplaceAll({{&f, data}}, {})[0]; }

std::vector<Written> ReplaceAll(const std::vector<std::pair<File*, std::string_view>>& files,
                                const std::function<void()>& placed) {
  std::vector<Written> result(files.size(), Written::Failed);
  std::vector<Sibling> siblings(files.size());
  for (std::size_t i = 0; i < files.size(); ++i) {
    Sibling& s = siblings[i];
    s.f = files[i].first;
    s.data = files[i].second;
    if (!Writable(*s.f)) s.state = Written::Failed;
    // A file with further hard links is rewritten in place, so that every
    // name keeps seeing the same text.
    else if (s.f->st.st_nlink != 1) s.state = Written::NotPossible;
    else WriteSibling(s);
  }
  FlushSiblings(siblings);
  // In order, up to the first that fails; the rest keep their old text.
  std::vector<int> folders;
  for (std::size_t i = 0; i < files.size(); ++i) {
    Sibling& s = siblings[i];
    if (s.state == Written::Done) PutInPlace(s);
    if (s.state == Written::NotPossible) s.state = RewriteInPlace(*s.f, s.data);
    else if (s.state == Written::Done) folders.push_back(s.f->dir.get());
    result[i] = s.state;
    if (s.state != Written::Done) {
      for (std::size_t j = i + 1; j < files.size(); ++j) siblings[j].Drop(Written::Failed);
      break;
    }
  }
  if (placed) placed();
  // The renames themselves, durable: each folder flushed once; best effort.
  std::vector<std::pair<dev_t, ino_t>> flushed;
  for (int dir : folders) {
    struct stat st {};
    if (::fstat(dir, &st) != 0) continue;
    std::pair<dev_t, ino_t> id{st.st_dev, st.st_ino};
    if (std::find(flushed.begin(), flushed.end(), id) != flushed.end()) continue;
    flushed.push_back(id);
    Flush(dir);
  }
  return result;
}

bool CutTo(int fd, std::size_t size) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return false;
  return static_cast<std::size_t>(st.st_size) == size || ::ftruncate(fd, static_cast<off_t>(size)) == 0;
}

std::optional<Fd> OpenSide(const fs::path& path, mode_t mode) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0) {
    if (S_ISREG(st.st_mode) && st.st_uid == ::geteuid() && st.st_nlink == 1) {
      Fd fd(::open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
      struct stat now {};
      if (fd.get() >= 0 && ::fstat(fd.get(), &now) == 0 && SameFile(now, st)) {
        if (!SetSideMode(fd.get(), mode)) return std::nullopt;
        return fd;
      }
    }
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) return std::nullopt;
  }
  Fd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (fd.get() < 0) return std::nullopt;
  if (!SetSideMode(fd.get(), mode)) {
    ::unlink(path.c_str());  // ours, just made, and still empty
    return std::nullopt;
  }
  return fd;
}

bool WriteSide(const fs::path& path, std::string_view data, mode_t mode, bool flush) {
  auto fd = OpenSide(path, mode);
  if (!fd) return false;
  // Overwritten, then cut to length rather than emptied first: ext4 flushes
  // a file emptied and written again when it is closed, and the next
  // rewrite would wait for that.
  // Some file systems (fusefat) refuse to cut a file at all: a file that
  // has its length already needs no cut.
  std::size_t done = 0;
  bool ok = WriteAll(fd->get(), data, done);
  ok = CutTo(fd->get(), done) && ok;
  if (ok && flush) ok = Flush(fd->get());
  return fd->Close() && ok;
}

bool WriteWhole(const fs::path& path, std::string_view data, mode_t mode) {
  OpenError error;
  if (auto f = Open(path, true, error)) return Replace(*f, data) == Written::Done;
  if (error != OpenError::Missing) return false;
  fs::path dir = path.parent_path().empty() ? fs::path(".") : path.parent_path();
  Fd dirFd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dirFd.get() < 0) return false;
  std::string name = SideName();
  Fd fd(::openat(dirFd.get(), name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode & 0666));
  if (fd.get() < 0) return false;
  std::size_t done = 0;
  std::string base = path.filename().string();
  // A rename replaces whatever appeared meanwhile and follows no link.
  if (!WriteAll(fd.get(), data, done) || !Flush(fd.get()) || !fd.Close() ||
      ::renameat(dirFd.get(), name.c_str(), dirFd.get(), base.c_str()) != 0) {
    ::unlinkat(dirFd.get(), name.c_str(), 0);
    return false;
  }
  Flush(dirFd.get());
  return true;
}

std::optional<std::string> ReadRegular(const fs::path& path, OpenError* error) {
  OpenError dummy;
  OpenError& e = error ? *error : dummy;
  Fd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (fd.get() < 0) {
    e = errno == EACCES ? OpenError::Unreadable : OpenError::Missing;
    return std::nullopt;
  }
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) {
    e = OpenError::NotRegular;
    return std::nullopt;
  }
  if (static_cast<std::size_t>(st.st_size) > kMaxFileSize) {
    e = OpenError::TooLarge;
    return std::nullopt;
  }
  auto bytes = ReadFd(fd.get(), static_cast<std::size_t>(st.st_size));
  e = bytes ? OpenError::None : OpenError::Unreadable;
  return bytes;
}

}  // namespace safefile
