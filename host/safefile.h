// Files written with care on a shared machine and on odd file systems: the
// start-up files, their temporary copies, backups and the profile.
//
// - A file is resolved once. What is written is written back to the file
//   that was read (same device and inode), never to whatever the name leads
//   to later.
// - A read-change-write holds an advisory lock (flock) on the file from the
//   read to the replace, so two writers, the window and qarnctl included,
//   take turns and neither loses the other's change.
// - The new text replaces the file atomically where the replacement can end
//   up with the old file's owner, mode and extended attributes; otherwise it
//   is written in place through the descriptor that was read, with the room
//   for it taken before the old text is touched.
// - Side files (temporary copies, backups) are only reused when they are
//   regular files of our own; anything else is removed and created anew.
// Standard library and POSIX only.
#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace safefile {

// Larger than any start-up file can sensibly be; refused before reading.
constexpr std::size_t kMaxFileSize = 64u << 20;

class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  Fd(Fd&& o) noexcept : fd_(o.fd_) { o.fd_ = -1; }
  Fd& operator=(Fd&& o) noexcept;
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd();
  int get() const { return fd_; }
  // Close now and say whether the kernel accepted it: some file systems
  // only report a failed write here.
  bool Close();

 private:
  int fd_;
};

enum class OpenError {
  None,
  Missing,      // no such file, or a folder on the way is missing
  NotRegular,   // a folder, device or pipe
  TooLarge,     // over kMaxFileSize
  Untrusted,    // a symbolic link of another user
  Busy,         // another program kept the lock too long
  Unreadable,   // permissions, I/O error
};

// A start-up file opened for reading and, when asked, locked for a rewrite.
struct File {
  std::filesystem::path name;   // as asked for
  std::filesystem::path real;   // where it was found, links resolved
  Fd dir;                       // its folder
  std::string base;             // its name in that folder
  Fd fd;
  struct stat st {};
  bool canWrite = false;        // opened read-write, and its mode allows writing
  std::string bytes;            // whole, as read
};

// Opens `path` and reads it whole. With `lock`, the file stays locked
// (exclusively) until the File is destroyed, and what was read is what the
// name led to once the lock was held.
std::optional<File> Open(const std::filesystem::path& path, bool lock, OpenError& error);

// Whether the name still leads to the file that was read.
bool StillThere(const File& f);

enum class Written { Done, Failed, NotPossible };

// Replaces `f` with `data`: atomically where it can, else in place.
// Failed: nothing changed (full disk, I/O error, the file was swapped).
Written Replace(File& f, std::string_view data);

// Replaces several files, each as Replace does and each whole, old or
// new; together they are not atomic. The new texts are written and flushed
// side by side, then put in place in order up to the first that fails
// (the files behind it keep their old text), and each folder is flushed
// once. One result per file. `placed`, when given, is called once the
// files are in place, before the folders are flushed.
std::vector<Written> ReplaceAll(const std::vector<std::pair<File*, std::string_view>>& files,
                                const std::function<void()>& placed = {});

// Whether the file's name still leads to it and it may be written.
bool Writable(const File& f);

// Creates `path` anew for writing, or reuses it when it is a regular file
// of our own with no other links. Never follows a symbolic link and never
// writes into a device, a pipe or another user's file: those are removed
// first (and refused when they cannot be). Mode of a new file: `mode`.
std::optional<Fd> OpenSide(const std::filesystem::path& path, mode_t mode);

// Cuts the file behind `fd` to `size` bytes where it is longer. A cut to
// the length a file already has is no cut: fusefat refuses it.
bool CutTo(int fd, std::size_t size);

// Writes a whole side file (temporary copy, backup) through OpenSide,
// cut to length, and flushed to the disk when asked. Mode: `mode` for group
// and others, the owner always reading and writing.
bool WriteSide(const std::filesystem::path& path, std::string_view data, mode_t mode, bool flush);

// Writes all of `data` to `fd`; `done` tells how far it got when it fails.
bool WriteAll(int fd, std::string_view data, std::size_t& done);

// Writes `data` as the whole of the file at `path` (a profile): through
// Replace when it exists (a planted link of another user refused),
// else created anew with `mode`.
bool WriteWhole(const std::filesystem::path& path, std::string_view data, mode_t mode);

// Reads a regular file whole, at most kMaxFileSize; no value when it is
// missing, not a regular file, larger, or unreadable.
std::optional<std::string> ReadRegular(const std::filesystem::path& path, OpenError* error = nullptr);

}  // namespace safefile
