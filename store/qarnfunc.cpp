// The configuration entry store.
#include "store/qarnfunc.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "host/hostpath.h"

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kKeywordMax = 31;  // the keyword buffer holds 32 with its terminator

constexpr const char* kOpenFileRead = "Error opening file for reading.";
constexpr const char* kOpenTmpWrite = "Error opening temp file for writing.";
constexpr const char* kWriteTmp = "Error during write of Temp file.";
constexpr const char* kOpenTmpRead = "Error Opening temp file for reading.";
// Our own last line of defence: a line break or Ctrl-Z in a statement would
// add lines to the file or end its text early.
constexpr const char* kBadText = "The new entry holds a line break, Ctrl-Z or NUL character; nothing was written.";

// The messages that differ between the three rewrites.
struct Messages {
  const char* newEntryToTmp;  // writing the new statement line to tmp
  const char* openFileWrite;  // opening file for writing
  const char* writeFile;      // writing to file
};

constexpr Messages kDeleteMessages{kWriteTmp, "Error deleting entry from file.", "Error during write of File."};
constexpr Messages kWriteMessages{"Error writing new entry to temp file.", "Error opening file for writing.",
                                  "Error writing entry to file."};
constexpr Messages kInsertMessages{kWriteTmp, "Error opening file for writing.", "Error writing entry to file."};

class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  // Close now and say whether the kernel accepted it: some file systems
  // only report a failed write here.
  bool Close() {
    int fd = fd_;
    fd_ = -1;
    return fd < 0 || ::close(fd) == 0;
  }

 private:
  int fd_;
};

// The new text of a rewrite; `entryAt` is where an appended statement line
// begins (for the message when writing it fails), npos when there is none.
// Lines kept as the file holds them, CR LF included, are gathered into runs
// and copied a run at a time: a large file then costs a few copies rather
// than one per line.
struct NewText {
  std::string text;
  std::size_t entryAt = std::string::npos;

  // A kept line of the source text, without its line end.
  void Keep(std::string_view line, bool hasEnd) {
    const char* end = line.data() + line.size();
    // Behind a line with an end stands CR LF or LF alone (see ForEachLine).
    bool asIs = !hasEnd || *end == '\r';
    if (asIs && runEnd_ == line.data()) {
      runEnd_ = end + (hasEnd ? 2 : 0);
      return;
    }
    Flush();
    if (asIs) {
      runBegin_ = line.data();
      runEnd_ = end + (hasEnd ? 2 : 0);
      return;
    }
    text += line;
    text += "\r\n";
  }
  // Text of our own.
  void Put(std::string_view s) {
    Flush();
    text += s;
  }
  void Flush() {
    if (runBegin_ != runEnd_) text.append(runBegin_, static_cast<std::size_t>(runEnd_ - runBegin_));
    runBegin_ = runEnd_ = nullptr;
  }

 private:
  const char* runBegin_ = nullptr;
  const char* runEnd_ = nullptr;
};

// A file as the store sees it: the text up to the first Ctrl-Z, and the
// Ctrl-Z with everything behind it, which a rewrite puts back unchanged
// after the text. Both are views into the bytes read, so a large file is
// held once.
struct Source {
  Source() = default;
  Source(const Source&) = delete;
  Source& operator=(const Source&) = delete;

  fs::path host;
  std::optional<std::string> bytes;  // the file as it stood, when it could be read
  std::string stripped;              // the text without its carriage returns, when some stand alone
  std::string_view text;             // carriage returns stand only before line ends
  std::string_view tail;
};

bool CleanText(std::string_view s) { return s.find_first_of(std::string_view("\r\n\x1a\0", 4)) == std::string_view::npos; }

std::string Keyword(std::string_view token) {
  std::size_t end = std::min({token.find('\0'), token.size(), kKeywordMax});
  return std::string(token.substr(0, end));
}

char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Only A-Z and a-z are equal across case; every other byte must be the same.
bool Matches(std::string_view line, std::string_view keyword) {
  if (line.size() < keyword.size()) return false;
  for (std::size_t i = 0; i < keyword.size(); ++i)
    if (AsciiUpper(line[i]) != AsciiUpper(keyword[i])) return false;
  return true;
}

// Writes all of `data`; `done` tells how far it got when it fails.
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

// Up to `limit` bytes of an open file, `expect` of them foreseen; no value
// on a read error.
std::optional<std::string> ReadAll(int fd, std::size_t limit, std::size_t expect = 0) {
  std::string data;
  data.reserve(std::min(limit, expect + 1));
  char buf[65536];
  while (data.size() < limit) {
    ssize_t n = ::read(fd, buf, std::min(sizeof buf, limit - data.size()));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::nullopt;
    if (n == 0) break;
    data.append(buf, static_cast<std::size_t>(n));
  }
  return data;
}

// The bytes of an ordinary file. Directories, devices and pipes count as
// files that cannot be opened (a pipe would block forever).
std::optional<std::string> ReadRegular(const fs::path& path) {
  Fd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (fd.get() < 0) return std::nullopt;
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  return ReadAll(fd.get(), std::string::npos, static_cast<std::size_t>(st.st_size));
}

// Whether every carriage return stands right before a line feed.
bool OnlyCrLf(std::string_view s) {
  for (std::size_t at = s.find('\r'); at != std::string_view::npos; at = s.find('\r', at + 2))
    if (at + 1 == s.size() || s[at + 1] != '\n') return false;
  return true;
}

// Reads `file` as text: carriage returns dropped, the first Ctrl-Z ending
// it. Usually the only carriage returns are those of CR LF line ends; the
// lines then are views into the bytes read, and ForEachLine drops the CR.
bool LoadSource(std::string_view file, Source& s) {
  auto host = HostPath(file);
  if (!host) return false;
  s.host = *host;
  s.bytes = ReadRegular(s.host);
  if (!s.bytes) return false;
  std::string_view all(*s.bytes);
  std::size_t end = all.find('\x1a');
  s.text = all.substr(0, end);
  s.tail = end == std::string_view::npos ? std::string_view() : all.substr(end);
  if (!OnlyCrLf(s.text)) {
    s.stripped.reserve(s.text.size());
    for (char c : s.text)
      if (c != '\r') s.stripped += c;
    s.text = s.stripped;
  }
  return true;
}

// Calls f(line, hasEnd) with each line of a Source's text, without its line
// end, until f gives false.
template <class F>
void ForEachLine(std::string_view text, F&& f) {
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    bool hasEnd = end != std::string_view::npos;
    std::string_view line = text.substr(start, hasEnd ? end - start : std::string_view::npos);
    if (hasEnd && !line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!f(line, hasEnd) || !hasEnd) return;
    start = end + 1;
  }
}

std::optional<std::string> Lookup(std::string_view file, std::string_view token, char separator) {
  Source src;
  if (!LoadSource(file, src)) return std::nullopt;
  std::string keyword = Keyword(token);
  std::string value;
  ForEachLine(src.text, [&](std::string_view line, bool) {
    if (!Matches(line, keyword)) return true;
    std::size_t sep = line.find(separator);
    if (sep == std::string_view::npos) return true;
    value = line.substr(sep + 1);
    return false;
  });
  return value;
}


// Writes the new text to tmp. A symbolic link planted at tmp is refused
// rather than followed, so the rewrite cannot be turned onto another file.
// The copy is no more open to group and others than the file itself.
std::string WriteTmp(const fs::path& tmp, mode_t fileMode, const NewText& nt, const Messages& m) {
  // The old copy is overwritten and then cut to length rather than emptied
  // first: ext4 flushes a file emptied and written again when it is closed,
  // and the next rewrite would wait for that flush. What the copy holds is
  // checked when it is read back. A pipe planted at tmp is refused rather
  // than waited on.
  Fd fd(::open(tmp.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600));
  if (fd.get() < 0) return kOpenTmpWrite;
  if (::fchmod(fd.get(), (fileMode & 0066) | 0600) != 0) return kOpenTmpWrite;
  std::size_t done = 0;
  bool ok = WriteAll(fd.get(), nt.text, done);
  if (::ftruncate(fd.get(), static_cast<off_t>(done)) != 0) {
    // A device (/dev/null) cannot be cut; reading back tells.
  }
  if (ok && !fd.Close()) {
    ok = false;
    done = nt.text.empty() ? 0 : nt.text.size() - 1;  // blame the last step
  }
  if (ok) return {};
  return done >= nt.entryAt ? m.newEntryToTmp : kWriteTmp;
}

// Reads tmp back. What comes back must be what was written: a tmp that
// swallows writes (/dev/null) must never empty the file.
bool TmpHolds(const fs::path& tmp, std::string_view expected) {
  Fd fd(::open(tmp.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (fd.get() < 0) return false;
  char buf[65536];
  std::size_t at = 0;
  for (;;) {
    ssize_t n = ::read(fd.get(), buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return at == expected.size();
    auto got = static_cast<std::size_t>(n);
    if (got > expected.size() - at || std::memcmp(buf, expected.data() + at, got) != 0) return false;
    at += got;
  }
}

bool Writable(const fs::path& path, const struct stat& st) {
  // root may write a file without write bits; the user marked it read-only
  // on purpose, so the mode decides.
  if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return false;
  return ::access(path.c_str(), W_OK) == 0;  // also refuses a read-only file system
}

enum class Outcome { Done, WriteFailed, NotPossible };

// Writes `data` to a new file beside `target` and renames it over the
// target, so that a crash leaves either the old or the new text whole.
Outcome ReplaceBySibling(const fs::path& target, const struct stat& st, const std::string& data) {
  fs::path dir = target.parent_path();
  if (dir.empty()) dir = ".";
  std::string name = (dir / ("." + target.filename().string() + ".XXXXXX")).string();
  Fd fd(::mkstemp(name.data()));
  if (fd.get() < 0) return Outcome::NotPossible;

  std::size_t done = 0;
  if (!WriteAll(fd.get(), data, done) || ::fsync(fd.get()) != 0) {
    ::unlink(name.c_str());
    return Outcome::WriteFailed;
  }
  // Only root may give a file away. A file that would change hands is
  // rewritten in place instead, so it keeps its owner.
  if (::fchown(fd.get(), st.st_uid, st.st_gid) != 0) {
    struct stat mine {};
    if (::fstat(fd.get(), &mine) != 0 || mine.st_uid != st.st_uid || mine.st_gid != st.st_gid) {
      ::unlink(name.c_str());
      return Outcome::NotPossible;
    }
  }
  if (::fchmod(fd.get(), st.st_mode & 07777) != 0) {
    ::unlink(name.c_str());
    return Outcome::NotPossible;
  }
  if (!fd.Close()) {
    ::unlink(name.c_str());
    return Outcome::WriteFailed;
  }
  if (::rename(name.c_str(), target.c_str()) != 0) {
    // EXDEV, EBUSY: the file is a mount point of its own (bind mount).
    ::unlink(name.c_str());
    return Outcome::NotPossible;
  }
  Fd dirFd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dirFd.get() >= 0) ::fsync(dirFd.get());  // make the rename itself durable; best effort
  return Outcome::Done;
}

// Overwrites the file where it stands. The space for the new text is
// reserved before the old text is touched, so a full disk fails here with
// the file still whole.
std::string RewriteInPlace(const fs::path& target, const struct stat& st, const std::string& data, const Messages& m) {
  Fd fd(::open(target.c_str(), O_WRONLY | O_CLOEXEC));
  if (fd.get() < 0) return m.openFileWrite;
  auto oldSize = static_cast<off_t>(st.st_size);
  auto newSize = static_cast<off_t>(data.size());
  if (newSize > 0) {
    int rc = ::posix_fallocate(fd.get(), 0, newSize);
    if (rc != 0) {
      if (::ftruncate(fd.get(), oldSize) != 0) {
        // Nothing more to try: the old text itself was not touched.
      }
      return m.writeFile;
    }
  }
  std::size_t done = 0;
  if (!WriteAll(fd.get(), data, done) || (newSize < oldSize && ::ftruncate(fd.get(), newSize) != 0) ||
      ::fsync(fd.get()) != 0 || !fd.Close())
    return m.writeFile;
  return {};
}

// Puts the new text into `file` and gives the message of the step that
// failed, or "".
// A file that already holds the new text is left as it is.
std::string CopyBack(const fs::path& file, const std::string& data, bool unchanged, const Messages& m) {
  // A symbolic link stays a link: its target gets the new text.
  fs::path target = file;
  std::error_code ec;
  if (fs::is_symlink(fs::symlink_status(file, ec))) {
    target = fs::canonical(file, ec);
    if (ec) return m.openFileWrite;
  }
  struct stat st {};
  if (::stat(target.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || !Writable(target, st)) return m.openFileWrite;
  if (unchanged) return {};

  // A file with further hard links is rewritten in place, so that every
  // name keeps seeing the same text.
  if (st.st_nlink == 1) {
    Outcome outcome = ReplaceBySibling(target, st, data);
    if (outcome == Outcome::Done) return {};
    if (outcome == Outcome::WriteFailed) return m.writeFile;
  }

  return RewriteInPlace(target, st, data, m);
}

std::string Rewrite(const Source& src, std::string_view tmp, NewText nt, const Messages& m) {
  auto tmpHost = HostPath(tmp);
  if (!tmpHost) return kOpenTmpWrite;
  nt.Put(src.tail);
  struct stat st {};
  mode_t fileMode = ::stat(src.host.c_str(), &st) == 0 ? st.st_mode : 0600;
  std::string failed = WriteTmp(*tmpHost, fileMode, nt, m);
  if (!failed.empty()) return failed;
  if (!TmpHolds(*tmpHost, nt.text)) return kOpenTmpRead;
  return CopyBack(src.host, nt.text, src.bytes && *src.bytes == nt.text, m);
}

// Room for the new text: about the old file's size.
NewText NewTextFor(const Source& src, std::size_t extra = 0) {
  NewText nt;
  nt.text.reserve(src.text.size() + src.tail.size() + extra + 4);
  return nt;
}

}  // namespace

std::optional<std::string> ReadEntry(std::string_view file, std::string_view token) {
  return Lookup(file, token, '=');
}

std::optional<std::string> ReadAEEntry(std::string_view file, std::string_view token) {
  return Lookup(file, token, ' ');
}

std::string DeleteEntry(std::string_view file, std::string_view tmp, std::string_view token) {
  if (!CleanText(token)) return kBadText;
  Source src;
  if (!LoadSource(file, src)) return kOpenFileRead;
  std::string keyword = Keyword(token);
  NewText nt = NewTextFor(src);
  ForEachLine(src.text, [&](std::string_view line, bool hasEnd) {
    if (!Matches(line, keyword)) nt.Keep(line, hasEnd);
    return true;
  });
  return Rewrite(src, tmp, std::move(nt), kDeleteMessages);
}

namespace {

// Replaces the lines `pick` chooses among those that begin with `token` by
// `entry`; appends `entry` when it chose none.
std::string ReplaceLines(std::string_view file, std::string_view tmp, std::string_view token, bool firstOnly,
                         const LineTest& pick, std::string_view entry) {
  if (!CleanText(token) || !CleanText(entry)) return kBadText;
  Source src;
  if (!LoadSource(file, src)) return kOpenFileRead;
  std::string keyword = Keyword(token);
  bool noentry = true;
  bool lastHasEnd = true;
  NewText nt = NewTextFor(src, entry.size());
  ForEachLine(src.text, [&](std::string_view line, bool hasEnd) {
    if ((noentry || !firstOnly) && Matches(line, keyword) && (!pick || pick(line))) {
      noentry = false;
      nt.Put(entry);
      nt.Put("\r\n");
    } else {
      nt.Keep(line, hasEnd);
    }
    lastHasEnd = hasEnd;
    return true;
  });
  if (noentry) {
    nt.Flush();
    nt.entryAt = nt.text.size();
    // The new statement needs a line of its own even when the last line
    // had no line end.
    if (!lastHasEnd) nt.Put("\r\n");
    nt.Put(entry);
    nt.Put("\r\n");
  }
  return Rewrite(src, tmp, std::move(nt), kWriteMessages);
}

}  // namespace

std::string WriteEntry(std::string_view file, std::string_view tmp, std::string_view token, std::string_view stg) {
  return ReplaceLines(file, tmp, token, false, nullptr, std::string(token) + std::string(stg));
}

std::string InsertEntry(std::string_view file, std::string_view tmp, std::string_view token, std::string_view stg) {
  if (!CleanText(token) || !CleanText(stg)) return kBadText;
  Source src;
  if (!LoadSource(file, src)) return kOpenFileRead;
  NewText nt = NewTextFor(src, token.size() + stg.size());
  nt.Put(token);
  nt.Put(stg);
  nt.Put("\r\n");
  ForEachLine(src.text, [&](std::string_view line, bool hasEnd) {
    nt.Keep(line, hasEnd);
    return true;
  });
  return Rewrite(src, tmp, std::move(nt), kInsertMessages);
}

std::optional<std::string> FindLine(std::string_view file, std::string_view token, const LineTest &pick) {
  Source src;
  if (!LoadSource(file, src)) return std::nullopt;
  std::string keyword = Keyword(token);
  std::string found;
  ForEachLine(src.text, [&](std::string_view line, bool) {
    if (!Matches(line, keyword) || !pick(line)) return true;
    found = line;
    return false;
  });
  return found;
}

std::string ReplaceLine(std::string_view file, std::string_view tmp, std::string_view token, const LineTest &pick,
                        std::string_view line) {
  return ReplaceLines(file, tmp, token, true, pick, line);
}

std::string DeleteLine(std::string_view file, std::string_view tmp, std::string_view token, const LineTest &pick) {
  if (!CleanText(token)) return kBadText;
  Source src;
  if (!LoadSource(file, src)) return kOpenFileRead;
  std::string keyword = Keyword(token);
  bool found = false;
  NewText nt = NewTextFor(src);
  ForEachLine(src.text, [&](std::string_view old, bool hasEnd) {
    if (!found && Matches(old, keyword) && pick(old)) found = true;
    else nt.Keep(old, hasEnd);
    return true;
  });
  return Rewrite(src, tmp, std::move(nt), kDeleteMessages);
}

std::optional<std::string> ReadFileBytes(std::string_view file) {
  auto host = HostPath(file);
  if (!host) return std::nullopt;
  return ReadRegular(*host);
}

std::string ReplaceFile(std::string_view file, std::string_view tmp, std::string_view bytes) {
  auto host = HostPath(file);
  if (!host) return kWriteMessages.openFileWrite;
  Source src;
  src.host = *host;
  src.bytes = ReadFileBytes(file);
  NewText nt;
  nt.text = std::string(bytes);
  return Rewrite(src, tmp, std::move(nt), kWriteMessages);
}

std::string WriteBackup(std::string_view file, std::string_view backup) {
  const std::string failed = "Error writing the backup file " + std::string(backup) + ".";
  auto host = HostPath(file);
  auto backupHost = HostPath(backup);
  if (!host || !backupHost) return failed;
  auto bytes = ReadFileBytes(file);
  struct stat st {};
  if (!bytes || ::stat(host->c_str(), &st) != 0) return failed;
  Fd fd(::open(backupHost->c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (fd.get() < 0 || ::fchmod(fd.get(), (st.st_mode & 0066) | 0600) != 0) return failed;
  std::size_t done = 0;
  if (!WriteAll(fd.get(), *bytes, done) || ::fsync(fd.get()) != 0 || !fd.Close()) return failed;
  return {};
}
