// The configuration entry store.
#include "store/qarnfunc.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <map>
#include <memory>
#include <system_error>
#include <thread>

#include "host/hostpath.h"
#include "host/safefile.h"
#include "store/lines.h"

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

// One start-up file while a call (or a batch of calls) works on it.
struct Entry {
  std::string file;             // as named
  std::string tmp;              // of the last rewrite
  safefile::File f;             // opened, read and, for a rewrite, locked
  const Messages* m = nullptr;  // of the last rewrite, for failures when writing

  // The text the calls work on: the bytes read, or those a whole
  // replacement gave, and once a rewrite has changed them, its lines.
  std::string replaced;  // a whole replacement's bytes
  bool isReplaced = false;
  std::optional<TextLines> lines;
  bool rewritten = false;  // the lines, no longer the bytes, are the text
  mutable std::optional<std::string> joined;

  std::string_view Bytes() const { return isReplaced ? replaced : f.bytes; }
  TextLines& Lines() {
    if (!lines) lines.emplace(Bytes());
    return *lines;
  }
  // The text the calls made.
  const std::string& After() const {
    if (!rewritten) return isReplaced ? replaced : f.bytes;
    if (!joined) joined = lines->Join();
    return *joined;
  }
  void Changed() {
    rewritten = true;
    joined.reset();
  }
  void Replace(std::string bytes) {
    lines.reset();
    joined.reset();
    rewritten = false;
    replaced = std::move(bytes);
    isReplaced = true;
  }
};

bool CleanText(std::string_view s) { return s.find_first_of(std::string_view("\r\n\x1a\0", 4)) == std::string_view::npos; }

std::string Keyword(std::string_view token) {
  std::size_t end = std::min({token.find('\0'), token.size(), kKeywordMax});
  return std::string(token.substr(0, end));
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

// The batch that is open, if any.
StoreBatch::Impl* g_batch = nullptr;

}  // namespace

struct StoreBatch::Impl {
  std::vector<std::unique_ptr<Entry>> entries;
  // The tmp names used so far, and whether each leads anywhere.
  std::map<std::string, bool, std::less<>> tmps;
  bool committing = false;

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
std::string LoadEntry(std::string_view file, bool forWrite, Entry*& e, std::unique_ptr<Entry>& held) {
  e = g_batch ? g_batch->FindByName(file) : nullptr;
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
    e = owned.get();
    if (g_batch)
      g_batch->entries.push_back(std::move(owned));
    else
      held = std::move(owned);
  }
  return {};
}

// A file for one call, and the message when it cannot be read.
struct Loaded {
  Loaded(std::string_view file, bool forWrite) : failed(LoadEntry(file, forWrite, e, held)) {}
  Entry* e = nullptr;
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
  if (e.After() == e.f.bytes) return {};
  if (safefile::Replace(e.f, e.After()) != safefile::Written::Done) return m.writeFile;
  return {};
}

bool TmpLeadsAnywhere(std::string_view tmp) {
  if (!g_batch) return HostPath(tmp).has_value();
  auto it = g_batch->tmps.find(tmp);
  if (it == g_batch->tmps.end()) it = g_batch->tmps.emplace(std::string(tmp), HostPath(tmp).has_value()).first;
  return it->second;
}

// What a rewrite checks before it changes the text: that tmp leads
// somewhere and, in a batch, that the file can be written (Commit would
// find out too late). A call that fails here changes nothing.
std::string CanRewrite(const Entry& e, std::string_view tmp, const Messages& m) {
  // The texts are on their way to the disk.
  if (g_batch && g_batch->committing) return m.openFileWrite;
  if (!TmpLeadsAnywhere(tmp)) return kOpenTmpWrite;
  if (g_batch && !safefile::Writable(e.f)) return m.openFileWrite;
  return {};
}

// The end of every rewrite, once the entry holds its new text: in a batch
// the text is kept for Commit; else tmp and the file are written now.
std::string Finish(Entry& e, std::string_view tmp, const Messages& m) {
  if (g_batch) {
    e.tmp = std::string(tmp);
    e.m = &m;
    return {};
  }
  std::size_t entryAt = TextLines::npos;
  if (e.rewritten && !e.joined) e.joined = e.lines->Join(&entryAt);
  std::string failed = WriteTmp(std::string(tmp), e.f.st.st_mode, e.After(), entryAt, m);
  if (!failed.empty()) return failed;
  return WriteFile(e, m);
}

// The end of a rewrite that changed the entry's lines.
std::string Rewritten(Entry& e, std::string_view tmp, const Messages& m) {
  e.Changed();
  return Finish(e, tmp, m);
}

std::optional<std::string> Lookup(std::string_view file, std::string_view token, char separator) {
  Loaded l(file, false);
  if (!l.failed.empty()) return std::nullopt;
  const TextLines& t = l.e->Lines();
  std::string keyword = Keyword(token);
  for (std::size_t i = t.Next(keyword); i != TextLines::npos; i = t.Next(keyword, i + 1)) {
    std::size_t sep = t[i].find(separator);
    if (sep != std::string_view::npos) return std::string(t[i].substr(sep + 1));
  }
  return std::string();
}

// The first line from `from` on that begins with `keyword` and that `pick`
// accepts (any, without one).
std::size_t NextPicked(const TextLines& t, std::string_view keyword, const LineTest& pick, std::size_t from = 0) {
  for (std::size_t i = t.Next(keyword, from); i != TextLines::npos; i = t.Next(keyword, i + 1))
    if (!pick || pick(t[i])) return i;
  return TextLines::npos;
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
  if (std::string failed = CanRewrite(*l.e, tmp, kDeleteMessages); !failed.empty()) return failed;
  l.e->Lines().EraseAll(Keyword(token));
  return Rewritten(*l.e, tmp, kDeleteMessages);
}

namespace {

// Replaces the lines `pick` chooses among those that begin with `token` by
// `entry`; appends `entry` when it chose none.
std::string ReplaceLines(std::string_view file, std::string_view tmp, std::string_view token, bool firstOnly,
                         const LineTest& pick, std::string_view entry) {
  if (!CleanText(token) || !CleanText(entry)) return kBadText;
  Loaded l(file, true);
  if (!l.failed.empty()) return l.failed;
  if (std::string failed = CanRewrite(*l.e, tmp, kWriteMessages); !failed.empty()) return failed;
  TextLines& t = l.e->Lines();
  std::string keyword = Keyword(token);
  bool noentry = true;
  for (std::size_t i = NextPicked(t, keyword, pick); i != TextLines::npos; i = NextPicked(t, keyword, pick, i + 1)) {
    t.Replace(i, std::string(entry));
    noentry = false;
    if (firstOnly) break;
  }
  if (noentry) t.Append(std::string(entry));
  return Rewritten(*l.e, tmp, kWriteMessages);
}

}  // namespace

std::string WriteEntry(std::string_view file, std::string_view tmp, std::string_view token, std::string_view stg) {
  return ReplaceLines(file, tmp, token, false, nullptr, std::string(token) + std::string(stg));
}

std::string InsertEntry(std::string_view file, std::string_view tmp, std::string_view token, std::string_view stg) {
  if (!CleanText(token) || !CleanText(stg)) return kBadText;
  Loaded l(file, true);
  if (!l.failed.empty()) return l.failed;
  if (std::string failed = CanRewrite(*l.e, tmp, kInsertMessages); !failed.empty()) return failed;
  l.e->Lines().Insert(0, std::string(token) + std::string(stg));
  return Rewritten(*l.e, tmp, kInsertMessages);
}

std::optional<std::string> FindLine(std::string_view file, std::string_view token, const LineTest &pick) {
  Loaded l(file, false);
  if (!l.failed.empty()) return std::nullopt;
  const TextLines& t = l.e->Lines();
  std::size_t i = NextPicked(t, Keyword(token), pick);
  return i == TextLines::npos ? std::string() : std::string(t[i]);
}

std::string ReplaceLine(std::string_view file, std::string_view tmp, std::string_view token, const LineTest &pick,
                        std::string_view line) {
  return ReplaceLines(file, tmp, token, true, pick, line);
}

std::string DeleteLine(std::string_view file, std::string_view tmp, std::string_view token, const LineTest &pick) {
  if (!CleanText(token)) return kBadText;
  Loaded l(file, true);
  if (!l.failed.empty()) return l.failed;
  if (std::string failed = CanRewrite(*l.e, tmp, kDeleteMessages); !failed.empty()) return failed;
  TextLines& t = l.e->Lines();
  std::size_t i = NextPicked(t, Keyword(token), pick);
  if (i != TextLines::npos) t.Erase(i);
  return Rewritten(*l.e, tmp, kDeleteMessages);
}

std::string InsertLine(std::string_view file, std::string_view tmp, std::string_view token, const LineTest &pick,
                       std::string_view line, bool after) {
  if (!CleanText(token) || !CleanText(line)) return kBadText;
  Loaded l(file, true);
  if (!l.failed.empty()) return l.failed;
  if (std::string failed = CanRewrite(*l.e, tmp, kWriteMessages); !failed.empty()) return failed;
  TextLines& t = l.e->Lines();
  std::size_t i = NextPicked(t, Keyword(token), pick);
  if (i == TextLines::npos) t.Append(std::string(line));
  else t.Insert(after ? i + 1 : i, std::string(line));
  return Rewritten(*l.e, tmp, kWriteMessages);
}

std::optional<std::string> ReadFileBytes(std::string_view file) {
  Loaded l(file, false);
  if (!l.failed.empty()) return std::nullopt;
  return l.e->After();
}

std::string ReplaceFile(std::string_view file, std::string_view tmp, std::string_view bytes) {
  Loaded l(file, true);
  if (!l.failed.empty()) return l.failed;
  Entry& e = *l.e;
  if (std::string failed = CanRewrite(e, tmp, kWriteMessages); !failed.empty()) return failed;
  e.Replace(std::string(bytes));
  return Finish(e, tmp, kWriteMessages);
}

std::string WriteBackup(std::string_view file, std::string_view backup) {
  const std::string failed = "Error writing the backup file " + std::string(backup) + ".";
  auto backupHost = HostPath(backup);
  Loaded l(file, false);
  if (!backupHost || !l.failed.empty()) return failed;
  // The file as it stands on the disk, also within a Save.
  const safefile::File& f = l.e->f;
  if (!safefile::WriteSide(*backupHost, f.bytes, f.st.st_mode, true)) return failed;
  return {};
}

std::string ReadProblem(std::string_view file) { return Loaded(file, false).failed; }

std::string WriteProblem(std::string_view file) {
  Loaded l(file, true);
  if (!l.failed.empty()) return l.failed;
  return safefile::Writable(l.e->f) ? std::string() : kWriteMessages.openFileWrite;
}

StoreBatch::StoreBatch() : impl_(std::make_unique<Impl>()) {
  if (!g_batch) g_batch = impl_.get();
}

StoreBatch::~StoreBatch() {
  if (g_batch == impl_.get()) g_batch = nullptr;
}

std::vector<BatchFile> StoreBatch::Files() const {
  std::vector<BatchFile> files;
  for (const auto& e : impl_->entries) files.push_back({e->file, e->tmp, e->f.bytes, e->After()});
  return files;
}

std::string StoreBatch::Commit(const std::function<void()>& meanwhile) {
  // Each changed file's tmp first, then the files, all in one go; a file
  // that cannot be written stops the Commit there, as it would stop
  // a Save that writes the files one after the other.
  std::vector<Entry*> todo;
  std::string stopped;
  for (const auto& e : impl_->entries) {
    if (e->After() == e->f.bytes) continue;
    const Messages& m = e->m ? *e->m : kWriteMessages;
    stopped = WriteTmp(e->tmp, e->f.st.st_mode, e->After(), std::string::npos, m);
    if (stopped.empty() && !safefile::Writable(e->f)) stopped = m.openFileWrite;
    if (!stopped.empty()) break;
    todo.push_back(e.get());
  }
  std::vector<std::pair<safefile::File*, std::string_view>> files;
  for (Entry* e : todo) files.emplace_back(&e->f, e->After());
  std::vector<safefile::Written> written;
  if (meanwhile && !files.empty()) {
    impl_->committing = true;
    struct Done {
      bool& flag;
      ~Done() { flag = false; }
    } done{impl_->committing};
    std::promise<void> placed;
    std::future<void> inPlace = placed.get_future();
    auto write = [&] { written = safefile::ReplaceAll(files, [&] { placed.set_value(); }); };
    std::thread disk;
    try {
      disk = std::thread(write);
    } catch (const std::system_error&) {
      write();  // no thread to be had: one after the other
    }
    struct Join {
      std::thread& t;
      ~Join() {
        if (t.joinable()) t.join();
      }
    } join{disk};
    meanwhile();
    // Once the new texts are in place, the old ones are let go while the
    // disk takes the folder: the last close of a replaced file frees it,
    // and that takes about as long as a flush. The batch answers only
    // reads from here on.
    inPlace.wait();
    for (Entry* e : todo) {
      e->f.fd = safefile::Fd();
      e->f.canWrite = false;
    }
  } else {
    written = safefile::ReplaceAll(files);
    if (meanwhile) meanwhile();
  }
  for (std::size_t i = 0; i < todo.size(); ++i)
    if (written[i] != safefile::Written::Done) return (todo[i]->m ? *todo[i]->m : kWriteMessages).writeFile;
  return stopped;
}
