// The commands that read: get, list and show.
#include "ctl/read.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <set>

#include "ctl/json.h"
#include "ctl/select.h"
#include "store/qarnfunc.h"

namespace fs = std::filesystem;

namespace {

// Refusal text when Get cannot read the line or the value; it is shown behind the file name.
const std::string kCannotRead = "Error opening file for reading.";  // the store's words for it

// The keyword of a command in the code page, checked; no value when refused.
std::optional<Keyword> keywordFor(const Context &c, const Request &r, int &status, const std::string &jsonFields) {
  // Encode puts the keyword into the file's code page. KeywordProblem is asked only when that
  // worked, so an encoding problem is the one reported.
  std::string problem;
  std::optional<std::string> bytes = Encode(c, r.keyword, problem);
  if (bytes && problem.empty()) problem = KeywordProblem(*bytes, r.ae);
  if (!problem.empty()) {
    // The refusal's exit status goes back through `status`, and jsonFields go to Refuse with it.
    status = Refuse(c, kError, problem, jsonFields);
    return std::nullopt;
  }
  // Adds the separator unless the keyword already ends in one: FILES becomes FILES= for
  // CONFIG.SYS, or FILES with a blank behind it under --ae.
  return KeywordOf(*bytes, r.ae);
}

std::string fileOf(const Context &c, const Request &r) { return r.ae ? c.s.autoexec : c.s.config; }

}  // namespace

int Get(Context &c, const Request &r) {
  int status = kError;
  std::optional<Keyword> kw = keywordFor(c, r, status, "\"found\": false, ");
  if (!kw) return status;
  const std::string file = fileOf(c, r);
  // The whole keyword, its separator included: PRIORITY is not PRIORITY_DISK_IO.
  std::optional<std::string> line = FindLine(file, kw->token, [](std::string_view) { return true; });
  // The separator chooses the reader: '=' reads a CONFIG.SYS entry, a blank an AUTOEXEC entry.
  std::optional<std::string> value = kw->separator == '=' ? ReadEntry(file, kw->token) : ReadAEEntry(file, kw->token);
  if (!line || !value) return Refuse(c, kError, kCannotRead, "\"found\": false, ", file + ": ");
  bool found = !line->empty();
  std::string shown = DecodeToUtf8(c.cp, *value);
  // JSON always prints an object, with a value only when found. Plain text prints nothing for a
  // missing keyword, so only the exit status tells the two apart.
  if (c.s.json) {
    std::string out = std::string("{\"found\": ") + (found ? "true" : "false");
    if (found) out += ", \"value\": " + JsonString(shown);
    Print(out + "}\n");
  } else if (found) {
    Print(shown + "\n");
  }
  return found ? kOk : kAbsent;
}

std::optional<std::string> ReadOrRefuse(const Context &c, const std::string &file, int &status) {
  if (std::optional<std::string> bytes = ReadFileBytes(file)) return bytes;
  std::string problem = ReadProblem(file);
  // `status` changes only here, so a caller sets it beforehand. An empty ReadProblem falls back to
  // the generic text.
  status = Refuse(c, kError, problem.empty() ? "Error opening file for reading." : problem, "", file + ": ");
  return std::nullopt;
}

int List(Context &c, const Request &r) {
  const std::string file = fileOf(c, r);
  std::optional<Keyword> kw;
  // With --keywords, any keyword given is neither checked nor used: every statement is listed by
  // its name.
  if (!r.keyword.empty() && !r.keywords) {
    int status = kError;
    if (!(kw = keywordFor(c, r, status, ""))) return status;
  }
  int status = kOk;
  std::optional<std::string> bytes = ReadOrRefuse(c, file, status);
  if (!bytes) return status;
  // With a keyword, this takes the lines that begin with its token; without one, every line that
  // is neither blank nor a REM.
  std::vector<Statement> found = kw ? Matching(*bytes, kw->token) : AllStatements(*bytes);
  if (r.match && kw) {
    std::string problem;
    std::optional<std::string> match = Encode(c, *r.match, problem);
    if (!match) return Refuse(c, kError, problem);
    // With nth 0 and all set, Choose refuses nothing and only drops the statements whose value
    // lacks the --match text.
    Chosen chosen = Choose(found, {0, match, true}, r.keyword, *r.match);
    std::vector<Statement> held;
    for (std::size_t i : chosen.picked) held.push_back(found[i]);
    found = std::move(held);
  }
  // Example: under --ae with no keyword the separator is a blank, so SET PATH=C:\DOS splits into
  // keyword SET and value PATH=C:\DOS.
  const char sep = kw ? kw->separator : r.ae ? ' ' : '=';

  if (r.keywords) {
    // Each keyword once, in the order of the file: for completion.
    std::set<std::string> seen;
    std::string out;
    for (const Statement &s : AllStatements(*bytes)) {
      // The name is the text before the first separator. A line without one, or starting with one,
      // has no name and is skipped.
      std::string word = s.text.substr(0, s.text.find(sep));
      if (word.size() == s.text.size() || word.empty()) continue;
      std::string upper = word;
      // Only ASCII letters are raised, so files and FILES count as one name and the first spelling
      // in the file is the one printed.
      for (char &ch : upper) ch = static_cast<char>(ch >= 'a' && ch <= 'z' ? ch - 32 : ch);
      if (!seen.insert(upper).second) continue;
      out += c.s.json ? (out.empty() ? "" : ", ") + JsonString(DecodeToUtf8(c.cp, word)) : DecodeToUtf8(c.cp, word) + "\n";
    }
    Print(c.s.json ? "[" + out + "]\n" : out);
    return kOk;
  }
  std::string out;
  for (const Statement &s : found) {
    std::string text = DecodeToUtf8(c.cp, s.text);
    if (!c.s.json) {
      out += std::to_string(s.line) + ":" + text + "\n";
      continue;
    }
    std::size_t at = s.text.find(sep);
    out += out.empty() ? "\n  " : ",\n  ";
    out += "{\"line\": " + std::to_string(s.line) + ", \"text\": " + JsonString(text);
    if (at != std::string::npos)
      out += ", \"keyword\": " + JsonString(DecodeToUtf8(c.cp, s.text.substr(0, at))) +
             ", \"value\": " + JsonString(DecodeToUtf8(c.cp, s.text.substr(at + 1)));
    out += "}";
  }
  Print(c.s.json ? "[" + out + (out.empty() ? "]\n" : "\n]\n") : out);
  // Absent only when a keyword was given and nothing is left after --match; with no keyword, even
  // an empty list is OK.
  return found.empty() && kw ? kAbsent : kOk;
}

// The helper that runs the pages: beside this program in the build, in
// ../lib/qarnwell when installed.
int Show(Context &c, const Request &r) {
  std::error_code ec;
  // If the link cannot be read, `ec` stays set and neither candidate is tried, so the
  // missing-helper refusal follows.
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  // Example: /usr/bin/qarnctl gives /usr/lib/qarnwell.
  fs::path installed = self.parent_path().parent_path() / "lib" / "qarnwell";
  fs::path helper;
  for (const fs::path &candidate : {self.parent_path() / "qarnctl-show", installed / "qarnctl-show"}) {
    std::error_code missing;
    if (!ec && fs::exists(candidate, missing)) {
      helper = candidate;
      break;
    }
  }
  if (helper.empty())
    return Refuse(c, kError,
                  "show needs qarnctl-show beside qarnctl or in " + installed.string() + ", which is built with the window");
  std::vector<std::string> args = {helper.string()};
  if (c.s.json) args.push_back("--json");
  if (!r.page.empty()) args.push_back("--page=" + r.page);
  for (const std::string &d : c.s.driveArgs) args.push_back("--drive=" + d);
  if (c.s.codePage) args.push_back("--codepage=" + std::to_string(c.s.codePage));
  // The names as chosen here, so the pages read the files the commands do.
  args.insert(args.end(), {"--", c.s.config, c.s.autoexec});
  std::vector<char *> argv;
  // The strings in `args` own the characters and live until execv, which needs a null-ended array
  // of char pointers.
  for (std::string &a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  // Output still buffered would be lost when execv replaces the process.
  std::fflush(nullptr);
  execv(argv[0], argv.data());
  // execv returns only on failure, with errno telling why.
  return Refuse(c, kError, "cannot run " + helper.string() + ": " + std::strerror(errno));
}
