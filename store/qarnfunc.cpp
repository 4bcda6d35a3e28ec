// The configuration entry store.
#include "store/qarnfunc.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>

#include "host/hostpath.h"
#include "host/safefile.h"

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kKeywordMax = 31;  // the keyword buffer holds 32 with its terminator

constexpr const char* kOpenFileRead = "Error opening file for reading.";
constexpr const char* kOpenTmpWrite = "Error opening temp file for writing.";
constexpr const char* kWriteTmp = "Error during write of Temp file.";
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

// One start-up file while a call (or a batch of calls) works on it.
struct Entry {
  std::string file;            // as named
  std::string tmp;             // of the last rewrite
  safefile::File f;            // opened, read and, for a rewrite, locked
  std::string after;           // the text the calls made
  const Messages* m = nullptr; // of the last rewrite, for failures when writing
};

// A file as the store sees it: the text up to the first Ctrl-Z, and the
// Ctrl-Z with everything behind it, which a rewrite puts back unchanged
// after the text. Both are views into the bytes read.
struct Source {
  Entry* entry = nullptr;
  std::string_view text;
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

constexpr const char* kTooLarge = "The file is larger than 64 MB, more than a start-up file can be; it was not read.";
constexpr const char* kBusy = "Another program kept the file locked; nothing was written.";

std::string OpenMessage(safefile::OpenError e) {
  switch (e) {
    case safefile::OpenError::TooLarge: return kTooLarge;
    case safefile::OpenError::Busy: return kBusy;
    default: return kOpenFileRead;
  }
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

// The batch that is open, if any.
StoreBatch::Impl* g_batch = nullptr;

}  // namespace

struct StoreBatch::Impl {
  std::vector<std::unique_ptr<Entry>> entries;
  // The tmp names used so far, and whether each leads anywhere.
  std::map<std::string, bool, std::less<>> tmps;

  // The name the pages use again and again is found without asking the
  // file system.
  Entry* FindByName(std::string_view file) {
    for (auto& e : entries)
      if (e->file == file) return e.get();
    return nullptr;
  }
  // Another name for the same file, by where it leads.
  Entry* Find(const fs::path& host) {
    char* real = ::realpath(host.c_str(), nullptr);
    if (!real) return nullptr;
    std::string key(real);
    std::free(real);
    for (auto& e : entries)
      if (e->f.real == key) return e.get();
    return nullptr;
  }
};

namespace {

// Opens `file` for one call: from the batch when one is open (read and
// locked at its first use), else from the disk, locked when the call
// rewrites it. `held` keeps a file of a single call until the call ends.
// "" or the message for a file that cannot be read.
std::string LoadSource(std::string_view file, bool forWrite, Source& s, std::unique_ptr<Entry>& held) {
  Entry* e = g_batch ? g_batch->FindByName(file) : nullptr;
  std::optional<fs::path> host;
  if (!e) {
    host = HostPath(file);
    if (!host) return kOpenFileRead;
    if (g_batch) e = g_batch->Find(*host);
  }
  if (!e) {
    safefile::OpenError error;
    auto f = safefile::Open(*host, forWrite || g_batch, error);
    if (!f) return OpenMessage(error);
    auto owned = std::make_unique<Entry>();
    owned->file = std::string(file);
    owned->f = std::move(*f);
    owned->after = owned->f.bytes;
    e = owned.get();
    if (g_batch)
      g_batch->entries.push_back(std::move(owned));
    else
      held = std::move(owned);
  }
  s.entry = e;
  std::string_view all(e->after);
  std::size_t end = all.find('\x1a');
  s.text = all.substr(0, end);
  s.tail = end == std::string_view::npos ? std::string_view() : all.substr(end);
  return {};
}

// A file for one call, and the message when it cannot be read.
struct Loaded {
  Loaded(std::string_view file, bool forWrite) : failed(LoadSource(file, forWrite, src, held)) {}
  Source src;
  std::unique_ptr<Entry> held;
  std::string failed;
};

// Writes the new text to tmp, never into anything but a regular file of
// our own. The copy is no more open to group and others than the file.
std::string WriteTmp(const std::string& tmp, mode_t fileMode, std::string_view text, std::size_t entryAt,
                     const Messages& m) {
  auto host = HostPath(tmp);
  if (!host) return kOpenTmpWrite;
  auto fd = safefile::OpenSide(*host, fileMode);
  if (!fd) return kOpenTmpWrite;
  // Overwritten and then cut to length rather than emptied first: ext4
  // flushes a file emptied and written again when it is closed, and the
  // next rewrite would wait for that flush.
  std::size_t done = 0;
  bool ok = safefile::WriteAll(fd->get(), text, done);
  ok = safefile::CutTo(fd->get(), done) && ok;
  if (ok && !fd->Close()) {
    ok = false;
    done = text.empty() ? 0 : text.size() - 1;  // blame the last step
  }
  if (ok) return {};
  return done >= entryAt ? m.newEntryToTmp : kWriteTmp;
}

// Puts the new text into the file; "" or the message of the step that
// failed. A file that already holds the new text is left as it is.
std::string WriteFile(Entry& e, const Messages& m) {
  if (!safefile::Writable(e.f)) return m.openFileWrite;
  if (e.after == e.f.bytes) return {};
  if (safefile::Replace(e.f, e.after) != safefile::Written::Done) return m.writeFile;
  return {};
}

// The end of every rewrite: in a batch the text is kept for Commit (the
// file must be writable by then already); else tmp and the file are
// written now.
bool TmpLeadsAnywhere(std::string_view tmp) {
  if (!g_batch) return HostPath(tmp).has_value();
  auto it = g_batch->tmps.find(tmp);
  if (it == g_batch->tmps.end()) it = g_batch->tmps.emplace(std::string(tmp), HostPath(tmp).has_value()).first;
  return it->second;
}

std::string Rewrite(const Source& src, std::string_view tmp, NewText nt, const Messages& m) {
  if (!TmpLeadsAnywhere(tmp)) return kOpenTmpWrite;
  nt.Put(src.tail);
  Entry& e = *src.entry;
  if (g_batch) {
    if (!safefile::Writable(e.f)) return m.openFileWrite;
    e.after = std::move(nt.text);
    e.tmp = std::string(tmp);
    e.m = &m;
    return {};
  }
  std::string failed = WriteTmp(std::string(tmp), e.f.st.st_mode, nt.text, nt.entryAt, m);
  if (!failed.empty()) return failed;
  e.after = std::move(nt.text);
  return WriteFile(e, m);
}

// Room for the new text: about the old file's size.
NewText NewTextFor(const Source& src, std::size_t extra = 0) {
  NewText nt;
  nt.text.reserve(src.text.size() + src.tail.size() + extra + 4);
  return nt;
}

std::optional<std::string> Lookup(std::string_view file, std::string_view token, char separator) {
  Loaded l(file, false);
  if (!l.failed.empty()) return std::nullopt;
  const Source& src = l.src;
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

}  // namespace

std::optional<std::string> ReadEntry(std::string_view file, std::string_view token) {
  return Lookup(file, token, '=');
}

std::optional<std::string> ReadAEEntry(std::string_view file, std::string_view token) {
  return Lookup(file, token, ' ');
}

std::string DeleteEntry(std::string_view file, std::string_view tmp, std::string_view token) {
  if (!CleanText(token)) return kBadText;
  Loaded l(file, true);
  if (!l.failed.empty()) return l.failed;
  Source& src = l.src;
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
  Loaded l(file, true);
  if (!l.failed.empty()) return l.failed;
  Source& src = l.src;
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
  Loaded l(file, true);
  if (!l.failed.empty()) return l.failed;
  Source& src = l.src;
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
  Loaded l(file, false);
  if (!l.failed.empty()) return std::nullopt;
  const Source& src = l.src;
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
  Loaded l(file, true);
  if (!l.failed.empty()) return l.failed;
  Source& src = l.src;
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

std::string InsertLine(std::string_view file, std::string_view tmp, std::string_view token, const LineTest &pick,
                       std::string_view line, bool after) {
  if (!CleanText(token) || !CleanText(line)) return kBadText;
  Loaded l(file, true);
  if (!l.failed.empty()) return l.failed;
  Source& src = l.src;
  std::string keyword = Keyword(token);
  bool found = false;
  bool lastHasEnd = true;
  NewText nt = NewTextFor(src, line.size() + 2);
  ForEachLine(src.text, [&](std::string_view old, bool hasEnd) {
    bool here = !found && Matches(old, keyword) && pick(old);
    if (here && !after) {
      nt.Put(line);
      nt.Put("\r\n");
    }
    nt.Keep(old, hasEnd);
    if (here && after) {
      // The picked line may have been the last, without a line end.
      if (!hasEnd) nt.Put("\r\n");
      nt.Put(line);
      nt.Put("\r\n");
    }
    found = found || here;
    lastHasEnd = hasEnd || (here && after);
    return true;
  });
  if (!found) {
    nt.Flush();
    nt.entryAt = nt.text.size();
    if (!lastHasEnd) nt.Put("\r\n");
    nt.Put(line);
    nt.Put("\r\n");
  }
  return Rewrite(src, tmp, std::move(nt), kWriteMessages);
}

std::optional<std::string> ReadFileBytes(std::string_view file) {
  Loaded l(file, false);
  if (!l.failed.empty()) return std::nullopt;
  return l.src.entry->after;
}

std::string ReplaceFile(std::string_view file, std::string_view tmp, std::string_view bytes) {
  Loaded l(file, true);
  if (!l.failed.empty()) return l.failed;
  Source& src = l.src;
  NewText nt;
  nt.text = std::string(bytes);
  src.tail = {};
  return Rewrite(src, tmp, std::move(nt), kWriteMessages);
}

std::string WriteBackup(std::string_view file, std::string_view backup) {
  const std::string failed = "Error writing the backup file " + std::string(backup) + ".";
  auto backupHost = HostPath(backup);
  Loaded l(file, false);
  if (!backupHost || !l.failed.empty()) return failed;
  // The file as it stands on the disk, also within a Save.
  const safefile::File& f = l.src.entry->f;
  if (!safefile::WriteSide(*backupHost, f.bytes, f.st.st_mode, true)) return failed;
  return {};
}

std::string ReadProblem(std::string_view file) { return Loaded(file, false).failed; }

std::string WriteProblem(std::string_view file) {
  Loaded l(file, true);
  if (!l.failed.empty()) return l.failed;
  return safefile::Writable(l.src.entry->f) ? std::string() : kWriteMessages.openFileWrite;
}

StoreBatch::StoreBatch() : impl_(std::make_unique<Impl>()) {
  if (!g_batch) g_batch = impl_.get();
}

StoreBatch::~StoreBatch() {
  if (g_batch == impl_.get()) g_batch = nullptr;
}

std::vector<BatchFile> StoreBatch::Files() const {
  std::vector<BatchFile> files;
  for (const auto& e : impl_->entries) files.push_back({e->file, e->tmp, e->f.bytes, e->after});
  return files;
}

std::string StoreBatch::Commit() {
  // Each changed file's tmp first, then the files, all in one go; a file
  // that cannot be written stops the Commit there, as it would stop
  // a Save that writes the files one after the other.
  std::vector<Entry*> todo;
  std::string stopped;
  for (const auto& e : impl_->entries) {
    if (e->after == e->f.bytes) continue;
    const Messages& m = e->m ? *e->m : kWriteMessages;
    stopped = WriteTmp(e->tmp, e->f.st.st_mode, e->after, std::string::npos, m);
    if (stopped.empty() && !safefile::Writable(e->f)) stopped = m.openFileWrite;
    if (!stopped.empty()) break;
    todo.push_back(e.get());
  }
  std::vector<std::pair<safefile::File*, std::string_view>> files;
  for (Entry* e : todo) files.emplace_back(&e->f, e->after);
  std::vector<safefile::Written> written = safefile::ReplaceAll(files);
  for (std::size_t i = 0; i < todo.size(); ++i)
    if (written[i] != safefile::Written::Done) return (todo[i]->m ? *todo[i]->m : kWriteMessages).writeFile;
  return stopped;
}
