// The boot check: each line of the two start-up files, read as the system
// reads it, and each name in it looked up on the drive map.
#include "check/bootcheck.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <unordered_map>

#include "check/rules.h"
#include "host/hostpath.h"

namespace fs = std::filesystem;
using namespace bootcheck;

namespace {

constexpr const char *kConfig = "CONFIG.SYS";
constexpr const char *kAutoexec = "AUTOEXEC.BAT";

// Statements whose first word is a file that must be there.
constexpr std::string_view kFileStatements[] = {"DEVICE", "BASEDEV",         "IFS",         "PROTSHELL", "RUN",
                                                "CALL",   "SHELL",           "SET RUNWORKPLACE", "SET COMSPEC"};
// Statements that list folders, separated by semicolons.
constexpr std::string_view kFolderLists[] = {"LIBPATH", "SET PATH", "SET DPATH", "SET HELP", "SET BOOKSHELF"};
// Where the system looks for a base driver named without a path, in order.
constexpr std::string_view kBaseDriverFolders[] = {"\\", "\\OS2\\BOOT\\", "\\OS2\\"};

// Goes through unsigned char because std::toupper is undefined for negative char values, which
// bytes above 0x7F of a code page would otherwise be.
char Upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

std::string UpperCase(std::string_view s) {
  std::string out(s);
  for (char &c : out) c = Upper(c);
  return out;
}

bool Blank(char c) { return c == ' ' || c == '\t'; }

// Strips blanks and carriage returns from both ends, so a CR left by a CR LF line end never
// reaches a keyword or value; an all-blank text becomes empty.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (Blank(s.front()) || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (Blank(s.back()) || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// The value up to its first blank or tab; with neither, both finds give npos and the whole trimmed
// value is kept, e.g. "C:\OS2\SYSTEM 2048 4096" gives "C:\OS2\SYSTEM".
std::string_view FirstWord(std::string_view value) {
  value = Trim(value);
  return value.substr(0, std::min(value.find(' '), value.find('\t')));
}

// Only an ASCII letter counts as a drive letter; the 0x80 test keeps out bytes that std::isalpha
// might accept in some locale.
bool HasDrive(std::string_view name) {
  return name.size() >= 2 && std::isalpha(static_cast<unsigned char>(name[0])) &&
         static_cast<unsigned char>(name[0]) < 0x80 && name[1] == ':';
}

// Both slash kinds count as the root, so "/OS2" and "\OS2" are treated alike.
bool Rooted(std::string_view name) { return !name.empty() && (name[0] == '\\' || name[0] == '/'); }

// \\SERVER\SHARE: a network name, which no drive of the map holds.
bool Network(std::string_view name) { return name.size() >= 2 && Rooted(name) && Rooted(name.substr(1)); }

// Takes text already in capitals: "REM" alone or followed by a blank is a comment, while "REMARK"
// is not.
bool IsComment(std::string_view upper) {
  return upper.starts_with("REM") && (upper.size() == 3 || Blank(upper[3]));
}

// Linear search of a fixed array; the lists are a few entries long.
template <std::size_t N>
bool Among(const std::string_view (&list)[N], std::string_view word) {
  return std::find(std::begin(list), std::end(list), word) != std::end(list);
}

// Number counts every line of the file from 1, blank and comment lines included, so it matches
// what an editor shows.
struct Line {
  std::size_t number;
  std::string_view text;  // without the line end and the blanks around it
};

// Lines as the store reads them: LF or CR LF ends a line, the first Ctrl-Z
// ends the text.
std::vector<Line> SplitLines(std::string_view text) {
  // With no Ctrl-Z, find gives npos and substr keeps the whole text.
  text = text.substr(0, text.find('\x1A'));
  std::vector<Line> lines;
  std::size_t number = 0;
  // A text ending in LF yields no extra empty line, since at then equals the size; a last line
  // without LF is still taken.
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    lines.push_back({++number, Trim(text.substr(at, end - at))});
    at = end + 1;
  }
  return lines;
}

// A CONFIG.SYS line taken apart: "SET NAME" or the keyword in capitals,
// and the value behind the '='. Blanks may stand around the '='.
struct Statement {
  // Holds a copy in capitals, so comparisons with the keyword tables ignore case.
  std::string keyword;  // "" for a line that is no statement
  // Value and written are views into the line passed to Parse, so they are valid only while that
  // text is.
  std::string_view written;  // the keyword as the line spells it
  std::string_view value;
  bool isSet = false;
};

// Example: "set  path = C:\OS2" gives key "set  path", keyword "SET PATH", written "path" and
// value "C:\OS2". "SET=X" has a key of only three letters and is taken as the plain keyword "SET".
// A key with a blank inside, such as "DEVICE X", gives an empty keyword.
Statement Parse(std::string_view line) {
  Statement s;
  std::size_t eq = line.find('=');
  if (eq == std::string_view::npos) return s;
  std::string_view key = Trim(line.substr(0, eq));
  s.value = Trim(line.substr(eq + 1));
  std::string upper = UpperCase(key);
  if (upper.size() > 4 && upper.starts_with("SET") && Blank(upper[3])) {
    std::string_view name = Trim(key.substr(4));
    if (name.empty() || name.find_first_of(" \t") != std::string_view::npos) return s;
    s.isSet = true;
    s.written = name;
    s.keyword = "SET " + UpperCase(name);
    return s;
  }
  if (key.empty() || key.find_first_of(" \t") != std::string_view::npos) return s;
  s.written = key;
  s.keyword = upper;
  return s;
}

// Collects findings over both files; config must run before autoexec, because config sorts the
// whole list by line and would mix in autoexec's findings otherwise. Result moves the findings
// out, so it is called once, last.
class Checker {
 public:
  Checker(const CodePageTable &cp, char bootDrive) : cp_(cp), boot_(Upper(bootDrive)) {}

  void config(std::string_view text);
  void autoexec(std::string_view text);
  // Unchecked_ is a set, so each drive letter is reported once, in ascending order.
  BootCheck result() {
    check_.uncheckedDrives.assign(unchecked_.begin(), unchecked_.end());
    return std::move(check_);
  }

 private:
  enum class Found { Yes, No, Unchecked };

  // Lines and names are bytes of the code page; every text put into a finding goes through here to
  // become UTF-8.
  std::string show(std::string_view bytes) const { return DecodeToUtf8(cp_, bytes); }
  void add(const char *file, const Line &line, Severity severity, std::string problem, std::string advice) {
    check_.findings.push_back({file, line.number, show(line.text), severity, std::move(problem), std::move(advice)});
  }
  // Example: "drive C: (/srv/c)"; for a letter with no folder the parentheses stay empty.
  std::string drive(char letter) const {
    std::optional<fs::path> folder = DriveFolder(letter);
    return std::string("drive ") + letter + ": (" + (folder ? folder->string() : std::string()) + ")";
  }
  // A name with its drive: "\X" and "X" stand on the boot drive, whose
  // root is the current folder while the system starts.
  std::string onDrive(std::string_view name) const {
    // Example with boot drive C: "\OS2\X.SYS" gives "C:\OS2\X.SYS" and "X.SYS" gives "C:\X.SYS".
    if (HasDrive(name)) return std::string(name);
    return std::string(1, boot_) + ":" + (Rooted(name) ? "" : "\\") + std::string(name);
  }
  Found look(const std::string &name, bool folder);
  bool surelyAbsent(const std::string &name);

  void fileStatement(const Line &line, const Statement &s);
  void baseDriver(const Line &line, std::string_view name);
  void folderList(const char *file, const Line &line, std::string_view value);
  void swapPath(const Line &line, std::string_view value);
  void typo(const Line &line, const Statement &s);
  void values(const Line &line, const Statement &s);

  const CodePageTable &cp_;
  const char boot_;
  BootCheck check_;
  // Drive letters met in names whose drive has no folder in the map.
  std::set<char> unchecked_;
  std::unordered_map<std::string, bool> seen_;  // a name looked up once is not looked up again
  // The names in each folder, in capitals.
  struct Listing {
    enum { Listed, Missing, Unknown } state = Unknown;
    std::set<std::string> names;
  };
  // Keyed by the folder part of a name in capitals, with its trailing separator, or by "C:" for a
  // name with no separator after the drive.
  std::unordered_map<std::string, Listing> folders_;
};

// Host names are usually UTF-8; a name that is not found so is also tried
// in the bytes of the file's code page.
Checker::Found Checker::look(const std::string &name, bool folder) {
  // Expects a name beginning with its drive letter, as onDrive makes it. An unmapped drive is not
  // cached, so the map is asked again on each call.
  char letter = Upper(name[0]);
  if (!DriveFolder(letter)) {
    unchecked_.insert(letter);
    return Found::Unchecked;
  }
  // The D or F prefix keeps a file lookup and a folder lookup of the same name apart; the capitals
  // make the cache ignore case.
  std::string key = (folder ? "D" : "F") + UpperCase(name);
  if (auto it = seen_.find(key); it != seen_.end()) return it->second ? Found::Yes : Found::No;
  auto exists = [folder](const std::string &n) {
    if (!folder) return HostFileExists(n);
    std::optional<fs::path> host = HostPath(n);
    std::error_code ec;
    return host && fs::is_directory(*host, ec);
  };
  std::string utf8 = show(name);
  // The decoded name is tried first, then the raw bytes when they differ; each try asks the folder
  // listing before the host, so a sure no costs no host lookup.
  bool found = (!surelyAbsent(utf8) && exists(utf8)) || (utf8 != name && !surelyAbsent(name) && exists(name));
  seen_.emplace(std::move(key), found);
  return found ? Found::Yes : Found::No;
}

// A quick no for a name whose folder is not there or holds nothing of that
// name in any case; every other answer is the host lookup's. Each folder
// is listed once, so a file of many drivers in few folders stays fast.
bool Checker::surelyAbsent(const std::string &name) {
  // Example: "C:\OS2\BOOT\X.ADD" gives dir "C:\OS2\BOOT\" and leaf "X.ADD"; "C:X.ADD" gives dir
  // "C:" and leaf "X.ADD".
  std::size_t cut = name.find_last_of("\\/");
  std::string dir = cut == std::string::npos ? name.substr(0, 2) : name.substr(0, cut + 1);
  std::string leaf = cut == std::string::npos ? name.substr(2) : name.substr(cut + 1);
  // Wildcards, "." and ".." cannot be matched against a listing, so they are left to the host
  // lookup.
  if (leaf.empty() || leaf == "." || leaf == ".." || leaf.find_first_of("*?") != std::string::npos) return false;
  auto [it, fresh] = folders_.try_emplace(UpperCase(dir));
  Listing &listing = it->second;
  if (fresh) {
    std::optional<fs::path> host = HostPath(dir);
    std::error_code ec;
    fs::file_status status = host ? fs::status(*host, ec) : fs::file_status();
    // A status error other than not-found makes the answer unknown; a missing folder and a plain
    // file in its place both count as Missing.
    if (!host || (ec && ec != std::errc::no_such_file_or_directory)) {
      listing.state = Listing::Unknown;
    } else if (!fs::is_directory(status)) {
      listing.state = Listing::Missing;
    } else {
      for (fs::directory_iterator e(*host, ec); !ec && e != fs::directory_iterator(); e.increment(ec))
        listing.names.insert(UpperCase(e->path().filename().string()));
      // A listing that fails part way is not trusted, since it may lack the name.
      listing.state = ec ? Listing::Unknown : Listing::Listed;
    }
  }
  if (listing.state == Listing::Unknown) return false;
  // Leaf and listing are both compared in capitals, so a listed name in any case counts as
  // present.
  return listing.state == Listing::Missing || !listing.names.contains(UpperCase(leaf));
}

void Checker::fileStatement(const Line &line, const Statement &s) {
  std::string_view name = FirstWord(s.value);
  if (name.empty()) {
    add(kConfig, line, Severity::Error, "names no file", "Name the file, or remove the line.");
    return;
  }
  // Checked before Network, so a base driver named as a network path gets the drive-or-path error.
  if (s.keyword == "BASEDEV") return baseDriver(line, name);
  if (Network(name)) return;
  std::string full = onDrive(name);
  // Only a sure no is reported: a found file and an unmapped drive both stay silent.
  if (look(full, false) != Found::No) return;
  std::string advice;
  if (s.keyword == "PROTSHELL" || s.keyword == "SET RUNWORKPLACE")
    advice = "Put the program there or correct the name: without it the system starts no desktop.";
  else if (s.keyword == "SET COMSPEC" || s.keyword == "SHELL")
    advice = "Put the program there or correct the name: without it no command session starts.";
  else if (s.keyword == "RUN" || s.keyword == "CALL")
    advice = "Put the program there, correct the name, or remove the line.";
  else
    advice = "Put the driver there, correct the name, or remove the line.";
  add(kConfig, line, Severity::Error, "file not found on " + drive(Upper(full[0])), advice);
}

void Checker::baseDriver(const Line &line, std::string_view name) {
  std::string places = "the root, \\OS2\\BOOT or \\OS2 of " + drive(boot_);
  // A drive or any separator is reported without a lookup; the advice keeps only the name after
  // the last separator or colon.
  if (HasDrive(name) || name.find_first_of("\\/") != std::string_view::npos) {
    std::size_t cut = name.find_last_of("\\/:");
    std::string leaf = show(name.substr(cut + 1));
    add(kConfig, line, Severity::Error,
        "a base driver is named with a drive or path, which the system does not take here",
        "Write BASEDEV=" + leaf + " and keep the file in " + places + ": the system looks for base drivers there.");
    return;
  }
  bool unchecked = false;
  // The first folder that holds the driver ends the search. If the boot drive is unmapped, all
  // three lookups come back unchecked and nothing is reported.
  for (std::string_view folder : kBaseDriverFolders) {
    Found found = look(std::string(1, boot_) + ":" + std::string(folder) + std::string(name), false);
    if (found == Found::Yes) return;
    unchecked = unchecked || found == Found::Unchecked;
  }
  if (unchecked) return;
  add(kConfig, line, Severity::Error, "not found in " + places,
      "Put the driver into one of these folders (usually " + std::string(1, boot_) +
          ":\\OS2\\BOOT), correct the name, or remove the line.");
}

// Each folder of a list that does not exist. Empty entries, "." and other
// names relative to the current folder, and entries built from %VARIABLES%
// are left alone: they do not name one folder.
void Checker::folderList(const char *file, const Line &line, std::string_view value) {
  // The <= lets an entry after the last ';' be read and lets an empty value be visited once.
  // Example: "C:\OS2;.;%X%;D:\DATA" looks up only C:\OS2 and D:\DATA.
  for (std::size_t at = 0; at <= value.size();) {
    std::size_t end = value.find(';', at);
    if (end == std::string_view::npos) end = value.size();
    std::string_view entry = Trim(value.substr(at, end - at));
    at = end + 1;
    if (entry.empty() || entry.find('%') != std::string_view::npos) continue;
    if ((!HasDrive(entry) && !Rooted(entry)) || Network(entry)) continue;
    std::string full = onDrive(entry);
    if (look(full, true) != Found::No) continue;
    add(file, line, Severity::Warning, "folder " + show(entry) + " not found on " + drive(Upper(full[0])),
        "Create the folder, or take it out of the list.");
  }
}

// The swap file's folder is the first word; the system cannot start
// without it.
void Checker::swapPath(const Line &line, std::string_view value) {
  std::string_view folder = FirstWord(value);
  // A network folder is accepted before the empty test; the numbers after the folder are not
  // looked at here.
  if (Network(folder)) return;
  if (folder.empty()) {
    add(kConfig, line, Severity::Error, "names no folder for the swap file",
        "Name an existing folder, for example SWAPPATH=C:\\OS2\\SYSTEM 2048 4096.");
    return;
  }
  std::string full = onDrive(folder);
  if (look(full, true) != Found::No) return;
  add(kConfig, line, Severity::Error,
      "swap file folder " + show(folder) + " not found on " + drive(Upper(full[0])),
      "Create the folder, or name one that exists: the system cannot start without its swap file.");
}

void Checker::typo(const Line &line, const Statement &s) {
  // Set names are compared without their "SET " prefix, the four letters that Parse puts before
  // them.
  std::string word = s.isSet ? s.keyword.substr(4) : s.keyword;
  if (s.isSet ? IsKnownSetName(word) : IsKnownKeyword(word)) return;
  std::string near = s.isSet ? NearestSetName(word) : NearestKeyword(word);
  if (near.empty()) return;
  // With a distance limit of 2; anything other than 1 is reported as two letters.
  std::size_t d = EditDistance(word, near, 2);
  std::string away = d == 1 ? "one letter" : "two letters";
  if (s.isSet)
    add(kConfig, line, Severity::Warning,
        "SET " + show(s.written) + " is a variable the system does not use; " + near + " is " + away + " away",
        "Write SET " + near + "= if that is meant.");
  else
    add(kConfig, line, Severity::Warning,
        "unknown statement " + show(s.written) + "; " + near + " is " + away + " away",
        "Write " + near + "= if that is meant: the system skips a statement it does not know.");
}

void Checker::values(const Line &line, const Statement &s) {
  // Every problem CheckValue reports becomes a warning; the lambda lets it decode the line's bytes
  // for its texts.
  for (ValueProblem &p : CheckValue(s.keyword, s.value, [this](std::string_view b) { return show(b); }))
    add(kConfig, line, Severity::Warning, std::move(p.problem), std::move(p.advice));
}

void Checker::config(std::string_view text) {
  std::map<std::string, std::vector<std::size_t>> once;  // keyword -> its findings' lines
  std::vector<Line> lines = SplitLines(text);
  // Maps a line number back to its index in lines, for the duplicate findings made after the loop.
  std::map<std::size_t, std::size_t> lineIndex;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const Line &line = lines[i];
    // Only the first four characters are put in capitals, enough for IsComment to see "REM" and
    // the blank after it.
    if (line.text.empty() || IsComment(UpperCase(line.text.substr(0, 4)))) continue;
    Statement s = Parse(line.text);
    if (s.keyword.empty()) continue;
    lineIndex[line.number] = i;
    typo(line, s);
    if (Among(kFileStatements, s.keyword)) fileStatement(line, s);
    if (Among(kFolderLists, s.keyword)) folderList(kConfig, line, s.value);
    if (s.keyword == "SWAPPATH") swapPath(line, s.value);
    values(line, s);
    // Collected in file order, so the last number of each list is the statement that counts.
    if (TakenOnce(s.keyword)) once[s.keyword].push_back(line.number);
  }
  // Each statement of a keyword taken once, but the last, which counts.
  std::vector<Finding> twice;
  for (const auto &[keyword, numbers] : once) {
    if (numbers.size() < 2) continue;
    std::string list;
    for (std::size_t n : numbers) list += (list.empty() ? "" : ", ") + std::to_string(n);
    std::string last = std::to_string(numbers.back());
    for (std::size_t k = 0; k + 1 < numbers.size(); ++k) {
      const Line &line = lines[lineIndex[numbers[k]]];
      twice.push_back({kConfig, line.number, show(line.text), Severity::Warning,
                       keyword + " stands " + std::to_string(numbers.size()) + " times (lines " + list +
                           "): the system takes the last one, line " + last + ", and not this one",
                       "Remove this line, or move what it should set into line " + last + "."});
    }
  }
  check_.findings.insert(check_.findings.end(), twice.begin(), twice.end());
  // Stable, so findings of one line keep the order they were added in, with the duplicate warnings
  // after that line's other findings.
  std::stable_sort(check_.findings.begin(), check_.findings.end(),
                   [](const Finding &a, const Finding &b) { return a.line < b.line; });
}

// AUTOEXEC.BAT runs as a batch file: only its PATH is looked at.
void Checker::autoexec(std::string_view text) {
  for (const Line &line : SplitLines(text)) {
    std::string_view command = line.text;
    // An '@' in front only keeps the command from being echoed, so it is dropped before the
    // command is read.
    if (!command.empty() && command.front() == '@') command = Trim(command.substr(1));
    // At most nine characters are put in capitals: enough to test for REM, PATH and SET.
    std::string upper = UpperCase(command.substr(0, std::min<std::size_t>(command.size(), 9)));
    if (command.empty() || command.front() == ':' || IsComment(upper)) continue;
    std::string_view value;
    // Takes "PATH", "PATH C:\..", "PATH=.." and "PATH;.."; "PATHX" is another command. In the ';'
    // form the empty first entry is skipped by folderList.
    if (upper.starts_with("PATH") && (command.size() == 4 || Blank(command[4]) || command[4] == '=' ||
                                      command[4] == ';')) {
      value = Trim(command.substr(4));
      if (!value.empty() && value.front() == '=') value = Trim(value.substr(1));
    } else if (upper.starts_with("SET") && command.size() > 3 && Blank(command[3])) {
      Statement s = Parse(command);
      if (s.keyword != "SET PATH") continue;
      value = s.value;
    } else {
      continue;
    }
    folderList(kAutoexec, line, value);
  }
}

// CONFIG.SYS findings are shown before those of AUTOEXEC.BAT.
std::size_t FileOrder(const Finding &f) { return f.file == kConfig ? 0 : 1; }

}  // namespace

BootCheck CheckStartupFiles(std::string_view config, std::string_view autoexec, const CodePageTable &cp,
                            char bootDrive) {
  Checker checker(cp, bootDrive);
  checker.config(config);
  checker.autoexec(autoexec);
  return checker.result();
}

// Example: "CONFIG.SYS:12: error: DEVICE=X.SYS: file not found on drive C: (...)".
std::string FindingLine(const Finding &f) {
  return f.file + ":" + std::to_string(f.line) + ": " + (f.severity == Severity::Error ? "error" : "warning") + ": " +
         f.statement + ": " + f.problem;
}

std::string CheckSummary(std::size_t errors, std::size_t warnings) {
  if (errors == 0 && warnings == 0) return "Check: no problems found";
  // Example: 1 error and 3 warnings give "Check: 1 error, 3 warnings".
  return "Check: " + std::to_string(errors) + (errors == 1 ? " error, " : " errors, ") + std::to_string(warnings) +
         (warnings == 1 ? " warning" : " warnings");
}

CheckDisplay DisplayCheck(const BootCheck &check) {
  CheckDisplay d;
  d.findings = check.findings;
  // Errors come first, then CONFIG.SYS before AUTOEXEC.BAT, then line order; stable, so equal
  // findings keep their order.
  std::stable_sort(d.findings.begin(), d.findings.end(), [](const Finding &a, const Finding &b) {
    if (a.severity != b.severity) return a.severity == Severity::Error;
    if (FileOrder(a) != FileOrder(b)) return FileOrder(a) < FileOrder(b);
    return a.line < b.line;
  });
  std::size_t errors = 0;
  for (const Finding &f : d.findings) {
    errors += f.severity == Severity::Error;
    // Each finding's advice follows on its own line, indented by four spaces.
    d.text += FindingLine(f) + "\n    " + f.advice + "\n";
  }
  for (char letter : check.uncheckedDrives)
    d.text += std::string("Not checked: the names on drive ") + letter +
              ":, which has no folder in the drive map (give one with --drive " + letter +
              ":=FOLDER or in [DRIVES] of QARN.INI).\n";
  // Every finding that is not an error is counted as a warning.
  d.summary = CheckSummary(errors, d.findings.size() - errors);
  return d;
}

CheckDisplay CheckForDisplay(std::string_view config, std::string_view autoexec, const CodePageTable &cp,
                             char bootDrive) {
  return DisplayCheck(CheckStartupFiles(config, autoexec, cp, bootDrive));
}
