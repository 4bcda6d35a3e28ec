// The configuration entry store: the only code that reads or writes the
// start-up files. Every call opens its files, works through them line by line
// and closes them again; nothing is kept between calls.
//
// Files are handled as text: a line ends at CR LF or LF, the first Ctrl-Z
// ends the text (a rewrite puts it and what follows back unchanged), and
// every line end the store writes is CR LF. A carriage return that does not
// end a line is part of the line's text.
// Paths may be OS/2 or host names (see host/hostpath.h). How the files are
// opened, locked and replaced: host/safefile.h.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Value behind the first '=' of the first line that begins with `token`
// (case ignored) and holds one; "" when none does; no value when `file`
// cannot be opened.
std::optional<std::string> ReadEntry(std::string_view file, std::string_view token);

// The same with the first blank as separator (AUTOEXEC.BAT statements).
std::optional<std::string> ReadAEEntry(std::string_view file, std::string_view token);

// The rewrites give "" on success, else a fixed message for the user.
// Each writes the whole new text to `tmp` (left in place) and then replaces
// `file` with it atomically.

// Drops every line that begins with `token`.
std::string DeleteEntry(std::string_view file, std::string_view tmp, std::string_view token);

// Replaces every line that begins with `token` by token+stg, or appends
// token+stg as the last line when none does.
std::string WriteEntry(std::string_view file, std::string_view tmp, std::string_view token,
                       std::string_view stg);

// Puts token+stg in front of the first line.
std::string InsertEntry(std::string_view file, std::string_view tmp, std::string_view token,
                        std::string_view stg);

// One statement among several with the same keyword (several IFS= lines, a
// RUN= line for one program): the first line that begins with `token` and
// whose whole text `pick` accepts.
using LineTest = std::function<bool(std::string_view line)>;

// That line, whole (without its line end); "" when none; no value when
// `file` cannot be opened.
std::optional<std::string> FindLine(std::string_view file, std::string_view token, const LineTest &pick);

// Replaces that one line by `line`, or appends `line` when there is none;
// every other line stays as it is.
std::string ReplaceLine(std::string_view file, std::string_view tmp, std::string_view token, const LineTest &pick,
                        std::string_view line);

// Drops that one line.
std::string DeleteLine(std::string_view file, std::string_view tmp, std::string_view token, const LineTest &pick);

// Puts `line` in front of that one line (behind it with `after`), or
// appends it when there is none; every other line stays as it is.
std::string InsertLine(std::string_view file, std::string_view tmp, std::string_view token, const LineTest &pick,
                       std::string_view line, bool after);

// Whole files, for backups and undo: the bytes exactly as they stand, and
// a rewrite with given bytes through `tmp` and the same safe replace as the
// statement rewrites ("" on success, else a message).
std::optional<std::string> ReadFileBytes(std::string_view file);
std::string ReplaceFile(std::string_view file, std::string_view tmp, std::string_view bytes);

// Copies `file` byte for byte to `backup` (created or replaced), no more
// open to others than the file itself. "" on success, else a message.
std::string WriteBackup(std::string_view file, std::string_view backup);

// Why `file` cannot be read as a start-up file ("" when it can): the
// message a rewrite would give.
std::string ReadProblem(std::string_view file);

// Whether a rewrite of `file` could replace it now: "" or the message a
// rewrite would give at that step.
std::string WriteProblem(std::string_view file);

// A Save in one go. While a StoreBatch is open, the calls above work on each
// file's text in memory: the file is read (and locked against other writers)
// at its first use, every call changes the text exactly as it would change
// the file and fails as it would, and Commit writes each file that changed
// once: its whole new text to the tmp of its last rewrite, then the file.
// Each file ends up whole, old or new; the files are not changed together
// atomically. Closing the batch without Commit writes nothing. One batch at
// a time.
struct BatchFile {
  std::string file;    // as the first call named it
  std::string tmp;     // the temporary path of its last rewrite, "" when none
  std::string before;  // the bytes read
  std::string after;   // the bytes the calls made of them
};

class StoreBatch {
 public:
  StoreBatch();
  ~StoreBatch();
  StoreBatch(const StoreBatch&) = delete;
  StoreBatch& operator=(const StoreBatch&) = delete;

  // The files used so far, in the order of their first use.
  std::vector<BatchFile> Files() const;
  // Writes the files that changed; "" or the message of the first that
  // failed (those before it are written). `meanwhile`, when given, runs
  // while the disk takes the files: it may read through the store (it
  // sees the new texts) but not rewrite. After Commit the batch answers
  // reads only.
  std::string Commit(const std::function<void()>& meanwhile = {});

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};
