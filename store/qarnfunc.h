// The configuration entry store: the only code that reads or writes the
// start-up files. Every call opens its files, works through them line by line
// and closes them again; nothing is kept between calls.
//
// Files are handled as text: carriage returns are dropped on reading, the
// first Ctrl-Z ends the text, and every line end is written as CR LF.
// Paths may be OS/2 or host names (see host/hostpath.h).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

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

// Whole files, for backups and undo: the bytes exactly as they stand, and
// a rewrite with given bytes through `tmp` and the same safe replace as the
// statement rewrites ("" on success, else a message).
std::optional<std::string> ReadFileBytes(std::string_view file);
std::string ReplaceFile(std::string_view file, std::string_view tmp, std::string_view bytes);

// Copies `file` byte for byte to `backup` (created or replaced), no more
// open to others than the file itself. "" on success, else a message.
std::string WriteBackup(std::string_view file, std::string_view backup);
