// qarnctl: the start-up files from scripts. Reads and rewrites statements
// through the entry store, with the files chosen as the window chooses
// them; `show` hands over to qarnctl-show, which runs the pages. Nothing
// here loads the window system.
#include <CLI/CLI.hpp>
#define SI_NO_CONVERSION  // bytes in, bytes out, as the window reads the profile
#define SI_IMPLEMENTATION  // the templates here: Debian's library would bring ICU along
#include <SimpleIni.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/filechoice.h"
#include "ctl/check.h"
#include "store/diff.h"
#include "ctl/json.h"
#include "host/hostpath.h"
#include "store/codepage.h"
#include "store/qarnfunc.h"

namespace fs = std::filesystem;

namespace {

// The window's names: its profile and the temporary copies of a rewrite,
// in the current folder.
constexpr const char *kProfile = ".\\QARN.INI";
constexpr const char *kConfigTmp = ".\\~CONFIG.TMP";
constexpr const char *kAETmp = ".\\~AUTOEXE.TMP";
constexpr std::size_t kKeywordMax = 31;  // what the store compares of a keyword

// Exit statuses.
constexpr int kOk = 0;
constexpr int kAbsent = 1;  // get: no such statement
constexpr int kFailed = 1;  // set, delete, insert: the store could not do it
constexpr int kError = 2;   // a refused command line; get: a file that cannot be read

struct Settings {
  std::string config, autoexec;
  bool configGiven = false, aeGiven = false;
  std::vector<std::string> driveArgs;  // as given, for qarnctl-show
  std::vector<std::pair<char, std::string>> drives;
  unsigned codePage = 0;
  bool ae = false, dryRun = false, json = false;
  std::string keyword, value;
};

// The open profile, read as the window reads it: a profile that is not
// there, not a file, or cannot be read holds nothing.
class Profile {
 public:
  Profile() {
    std::optional<fs::path> host = HostPath(kProfile);
    std::error_code ec;
    if (!host || !fs::is_regular_file(*host, ec)) return;
    std::ifstream in(*host, std::ios::binary);
    if (!in) return;
    std::ostringstream text;
    text << in.rdbuf();
    loaded_ = in.good() || in.eof() ? ini_.LoadData(text.str()) >= 0 : false;
  }
  std::string query(std::string_view section, std::string_view key, std::string_view defaultValue) const {
    const char *v = loaded_ ? ini_.GetValue(std::string(section).c_str(), std::string(key).c_str(), nullptr) : nullptr;
    return v ? std::string(v) : std::string(defaultValue);
  }

 private:
  CSimpleIniA ini_{false, false, false};
  bool loaded_ = false;
};

void complain(const std::string &text) { std::fprintf(stderr, "qarnctl: %s\n", text.c_str()); }

void print(const std::string &text) { std::fwrite(text.data(), 1, text.size(), stdout); }

std::string describe(char32_t c) {
  if (c == 0xFFFD) return "text that is not UTF-8";
  char buf[16];
  std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(c));
  return buf;
}

// A keyword carries its separator, as the pages pass it: "=" in CONFIG.SYS,
// a blank with --ae, unless the keyword already ends in one of them.
struct Keyword {
  std::string token;  // with the separator: what the rewrites take
  std::string bare;   // without it: what the reads take
  char separator;
};

Keyword keywordOf(const std::string &keyword, bool ae) {
  Keyword k;
  if (!keyword.empty() && (keyword.back() == '=' || keyword.back() == ' ')) {
    k.separator = keyword.back();
    k.token = keyword;
    k.bare = keyword.substr(0, keyword.size() - 1);
  } else {
    k.separator = ae ? ' ' : '=';
    k.token = keyword + k.separator;
    k.bare = keyword;
  }
  return k;
}

struct Context {
  Settings s;
  CodePageTable cp;
  std::string file, tmp;
  Keyword kw;
};

// The store's rewrite of `file` through `tmp`.
using Rewrite = std::function<std::string(const std::string &file, const std::string &tmp)>;

// A temporary folder of our own, gone when we are.
class ScratchDir {
 public:
  ScratchDir() {
    std::error_code ec;
    fs::path base = fs::temp_directory_path(ec);  // a TMPDIR that is gone: /tmp
    std::string tmpl = ((ec ? fs::path("/tmp") : base) / "qarnctl-XXXXXX").string();
    if (mkdtemp(tmpl.data())) path_ = tmpl;
  }
  ~ScratchDir() {
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
  }
  const fs::path &path() const { return path_; }

 private:
  fs::path path_;
};

void report(const Context &c, bool changed, const std::string &diff) {
  if (c.s.json) {
    std::string out = std::string("{\"changed\": ") + (changed ? "true" : "false");
    if (c.s.dryRun) out += ", \"dry_run\": true, \"diff\": " + JsonString(diff);
    print(out + "}\n");
  } else {
    print(diff);
    std::fputs(changed ? "changed\n" : "unchanged\n", stderr);
  }
}

int fail(const Context &c, const std::string &message) {
  complain(c.file + ": " + message);
  if (c.s.json) print("{\"changed\": false, \"error\": " + JsonString(message) + "}\n");
  return kFailed;
}

// What a rewrite makes of these bytes, tried on a copy in a scratch folder;
// no value when it cannot be tried or fails.
std::optional<std::string> tryOnCopy(const std::string &bytes, const Rewrite &rewrite) {
  ScratchDir scratch;
  if (scratch.path().empty()) return std::nullopt;
  std::string copy = (scratch.path() / "file").string();
  {
    std::ofstream out(copy, std::ios::binary);
    out << bytes;
    if (!out.flush()) return std::nullopt;
  }
  if (!rewrite(copy, (scratch.path() / "tmp").string()).empty()) return std::nullopt;
  return ReadFileBytes(copy);
}

// A rewrite that would change nothing leaves the file untouched (the store
// sees to that); what changed is told by the bytes before and after. Only
// --dry-run runs the rewrite on a copy, to show the change without making it.
// A file that cannot be read is not copied, so the store says so itself.
// A file that cannot be written (read-only) still says "unchanged" when
// the change is already there, so that a second run of a script passes.
int change(const Context &c, const Rewrite &rewrite) {
  std::optional<std::string> before = ReadFileBytes(c.file);
  if (!c.s.dryRun) {
    std::string message = rewrite(c.file, c.tmp);
    if (message.empty()) {
      report(c, ReadFileBytes(c.file) != before, "");
      return kOk;
    }
    std::optional<std::string> tried = before ? tryOnCopy(*before, rewrite) : std::nullopt;
    if (!tried || *tried != *before) return fail(c, message);
    report(c, false, "");
    return kOk;
  }
  if (!before) return fail(c, "Error opening file for reading.");  // the store's words for it
  std::optional<std::string> after = tryOnCopy(*before, rewrite);
  if (!after) return fail(c, "the change could not be tried");
  // What the real run would do: a change that cannot be written fails.
  if (*after != *before)
    if (std::string problem = WriteProblem(c.file); !problem.empty()) return fail(c, problem);
  auto show = [&c](std::string_view line) { return DecodeToUtf8(c.cp, line); };
  report(c, *after != *before, UnifiedDiff(*before, *after, c.file, c.file, show));
  return kOk;
}

int get(const Context &c) {
  const char sep = c.kw.separator;
  std::optional<std::string> line =
      FindLine(c.file, c.kw.bare, [sep](std::string_view l) { return l.find(sep) != std::string_view::npos; });
  std::optional<std::string> value = sep == '=' ? ReadEntry(c.file, c.kw.bare) : ReadAEEntry(c.file, c.kw.bare);
  if (!line || !value) {
    // The store's own words for a file it cannot open.
    const std::string message = "Error opening file for reading.";
    complain(c.file + ": " + message);
    if (c.s.json) print("{\"found\": false, \"error\": " + JsonString(message) + "}\n");
    return kError;
  }
  bool found = !line->empty();
  std::string shown = DecodeToUtf8(c.cp, *value);
  if (c.s.json) {
    std::string out = std::string("{\"found\": ") + (found ? "true" : "false");
    if (found) out += ", \"value\": " + JsonString(shown);
    print(out + "}\n");
  } else if (found) {
    print(shown + "\n");
  }
  return found ? kOk : kAbsent;
}

// The helper that runs the pages: beside this program in the build, in
// ../lib/qarnwell when installed.
int show(const Context &c) {
  std::error_code ec;
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  fs::path helper;
  for (fs::path candidate : {self.parent_path() / "qarnctl-show",
                             self.parent_path().parent_path() / "lib" / "qarnwell" / "qarnctl-show"}) {
    std::error_code missing;
    if (!ec && fs::exists(candidate, missing)) {
      helper = candidate;
      break;
    }
  }
  if (helper.empty()) {
    complain("show needs qarnctl-show beside qarnctl or in " +
             (self.parent_path().parent_path() / "lib" / "qarnwell").string() + ", which is built with the window");
    return kError;
  }
  std::vector<std::string> args = {helper.string()};
  if (c.s.json) args.push_back("--json");
  for (const std::string &d : c.s.driveArgs) args.push_back("--drive=" + d);
  if (c.s.codePage) args.push_back("--codepage=" + std::to_string(c.s.codePage));
  // The names as chosen here, so the pages read the files the commands do.
  args.insert(args.end(), {"--", c.s.config, c.s.autoexec});
  std::vector<char *> argv;
  for (std::string &a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::fflush(nullptr);
  execv(argv[0], argv.data());
  complain("cannot run " + helper.string() + ": " + std::strerror(errno));
  return kError;
}

const char *kKeywordNote =
    "A keyword gets the separator the pages give it: KEYWORD= in CONFIG.SYS, 'KEYWORD ' in\n"
    "AUTOEXEC.BAT with --ae. A keyword that ends in = or a blank keeps its own, so\n"
    "qarnctl --ae get 'SET DELDIR=' reads SET DELDIR=... of AUTOEXEC.BAT.\n";

const char *kChangeNote =
    "\n"
    "Says 'changed' or 'unchanged' on standard error ({\"changed\": ...} with --json); a\n"
    "change that would change nothing leaves the file untouched. --dry-run prints the\n"
    "change as a unified diff and writes nothing. A VALUE that begins with - follows --:\n"
    "qarnctl set BUFFERS -- -1\n"
    "Exit status: 0 done, 1 the store could not do it (its message on standard error),\n"
    "2 a refused command line.\n";

const char *kFooter =
    "\n"
    "Files: --config and --autoexec, else CONFIG.SYS and AUTOEXEC.BAT in .\\QARN.INI, else\n"
    "C:\\CONFIG.SYS and C:\\AUTOEXEC.BAT; drives from --drive and [DRIVES] in .\\QARN.INI.\n"
    "Options come before the command. 'qarnctl COMMAND --help' tells more.\n"
    "\n"
    "Exit status: 0 done (get: found); 1 get: no such statement, set/delete/insert: the\n"
    "store could not do it (its message on standard error); 2 a refused command line,\n"
    "get: a file that cannot be read.\n"
    "\n"
    "Examples:\n"
    "  qarnctl --drive C:=/mnt/os2 get LIBPATH\n"
    "  qarnctl --config /mnt/os2/CONFIG.SYS set 'SET PATH' 'C:\\OS2;C:\\OS2\\SYSTEM'\n"
    "  qarnctl --ae --dry-run set PROMPT '$p$g'\n"
    "  qarnctl --json show\n";

// "Usage: qarnctl [OPTIONS] COMMAND [ARGS]", and for a command its own
// arguments behind the program's options.
class Formatter : public CLI::Formatter {
 public:
  std::string make_usage(const CLI::App *app, std::string) const override {
    if (!app->get_parent()) return "Usage: qarnctl [OPTIONS] COMMAND [ARGS]\n";
    std::string usage = "Usage: qarnctl [OPTIONS] " + app->get_name();
    for (const CLI::Option *o : app->get_options([](const CLI::Option *o) { return o->get_positional(); }))
      usage += " " + o->get_name();
    return usage + "\n";
  }
};

}  // namespace

namespace {

int run(int argc, char **argv) {
  Context c;
  Settings &s = c.s;
  bool version = false;

  CLI::App app{"Reads and changes the statements of an OS/2 CONFIG.SYS and a DOS AUTOEXEC.BAT, "
               "as Qarnwell's window does, without a display.",
               "qarnctl"};
  auto formatter = std::make_shared<Formatter>();
  formatter->label("Positionals", "Arguments");
  app.formatter(formatter);
  app.footer(std::string(kKeywordNote) + kFooter);
  app.require_subcommand(0, 1);
  app.add_flag("--version", version, "Show the version and leave");
  // The last of a repeated option holds, so a script can add to a command line.
  app.add_option("--config", s.config, "The CONFIG.SYS to work on (an OS/2 name or a host path)")
      ->type_name("FILE")
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  app.add_option("--autoexec", s.autoexec, "The AUTOEXEC.BAT to work on")
      ->type_name("FILE")
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  // One value each time it is given, never the command after it.
  app.add_option_function<std::string>(
         "--drive", [&s](const std::string &d) { s.driveArgs.push_back(d); },
         "OS/2 drive X: is this host folder (repeatable)")
      ->type_name("X:=FOLDER")
      ->trigger_on_parse();
  app.add_option("--codepage", s.codePage, "The files' code page (default 850, or CODEPAGE in .\\QARN.INI)")
      ->type_name("N")
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast)
      ->check(CLI::Range(1u, 65535u).description(""));
  app.add_flag("--ae", s.ae, "Work on AUTOEXEC.BAT, with blank-separated statements");
  app.add_flag("--dry-run", s.dryRun, "set, delete, insert: print the change as a unified diff, write nothing");
  app.add_flag("--json", s.json, "Print the result as JSON");

  CLI::App *cmdGet = app.add_subcommand("get", "Print the value of the first statement KEYWORD");
  cmdGet->add_option("KEYWORD", s.keyword, "The statement's keyword (LIBPATH, 'SET PATH')")->required();
  CLI::App *cmdSet =
      app.add_subcommand("set", "Replace every statement KEYWORD by KEYWORD VALUE, or append it when there is none");
  cmdSet->add_option("KEYWORD", s.keyword, "The statement's keyword")->required();
  cmdSet->add_option("VALUE", s.value, "The new value (may be empty)")->required();
  CLI::App *cmdDelete = app.add_subcommand("delete", "Remove every statement KEYWORD");
  cmdDelete->add_option("KEYWORD", s.keyword, "The statement's keyword")->required();
  CLI::App *cmdInsert = app.add_subcommand("insert", "Put the statement KEYWORD VALUE in front of the first line");
  cmdInsert->add_option("KEYWORD", s.keyword, "The statement's keyword")->required();
  cmdInsert->add_option("VALUE", s.value, "The value (may be empty)")->required();
  CLI::App *cmdShow = app.add_subcommand("show", "Print every page's settings as the window shows them");
  for (CLI::App *cmd : {cmdGet, cmdSet, cmdDelete, cmdInsert, cmdShow}) cmd->group("Commands");
  CheckOptions checkOptions;
  CLI::App *cmdCheck = AddCheckCommand(app, checkOptions);
  cmdGet->footer(std::string(kKeywordNote) +
                 "\nPrints the value as the pages read it ({\"found\": ..., \"value\": ...} with --json).\n"
                 "Exit status: 0 found, 1 no such statement, 2 the file cannot be read or a refused\n"
                 "command line.\n");
  for (CLI::App *cmd : {cmdSet, cmdDelete, cmdInsert}) cmd->footer(std::string(kKeywordNote) + kChangeNote);
  cmdShow->footer(
      "The pages in the window's order, each under its tab's name in [ ], one 'label: value'\n"
      "line a control; check boxes and radio buttons are on or off. --json for the same as\n"
      "JSON. Exit status: 0, or 2 when a file cannot be read (the pages then show what the\n"
      "window shows without it).\n");

  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp &e) {
    return app.exit(e);
  } catch (const CLI::ParseError &e) {
    complain(e.what());
    std::fputs("Run 'qarnctl --help' for how to use it.\n", stderr);
    return kError;
  }
  if (version) {
    std::printf("qarnctl (Qarnwell) %s\n", QARN_VERSION);
    return kOk;
  }
  if (app.get_subcommands().empty()) {
    complain("give a command: get, set, delete, insert or show");
    std::fputs("Run 'qarnctl --help' for how to use it.\n", stderr);
    return kError;
  }
  s.configGiven = app.get_option("--config")->count() > 0;
  s.aeGiven = app.get_option("--autoexec")->count() > 0;

  for (const std::string &mapping : s.driveArgs) {
    if (mapping.size() < 4 || !std::isalpha(static_cast<unsigned char>(mapping[0])) || mapping[1] != ':' ||
        mapping[2] != '=') {
      complain("--drive takes X:=FOLDER, not \"" + mapping + "\"");
      return kError;
    }
    s.drives.emplace_back(static_cast<char>(std::toupper(static_cast<unsigned char>(mapping[0]))), mapping.substr(3));
  }
  if (s.codePage && !LoadCodePage(s.codePage)) {
    complain("code page " + std::to_string(s.codePage) +
             " cannot be used here: give a one-byte code page such as 850");
    return kError;
  }

  Profile profile;
  FileChoice choice = ChooseFiles(s.configGiven ? std::optional(s.config) : std::nullopt,
                                  s.aeGiven ? std::optional(s.autoexec) : std::nullopt, s.drives, s.codePage,
                                  [&profile](std::string_view section, std::string_view key, std::string_view dflt) {
                                    return profile.query(section, key, dflt);
                                  });
  if (!choice.problem.empty()) {
    complain(choice.problem);
    return kError;
  }
  s.config = choice.configFile;
  s.autoexec = choice.aeFile;
  // The code page asked for, else 850, as the window falls back.
  std::optional<CodePageTable> cp = choice.codePage ? LoadCodePage(choice.codePage) : std::nullopt;
  if (!cp) cp = LoadCodePage(850);
  if (!cp) {
    complain("this host cannot convert code page 850 (iconv)");
    return kError;
  }
  c.cp = std::move(*cp);

  if (cmdShow->parsed()) return show(c);
  if (cmdCheck->parsed()) return RunCheck(checkOptions, s.config, s.autoexec, c.cp, s.json);

  c.file = s.ae ? s.autoexec : s.config;
  c.tmp = s.ae ? kAETmp : kConfigTmp;
  char32_t refused = 0;
  std::optional<std::string> keyword = EncodeFromUtf8(c.cp, s.keyword, &refused);
  std::optional<std::string> value = EncodeFromUtf8(c.cp, s.value, &refused);
  if (!keyword || !value) {
    complain("code page " + std::to_string(c.cp.number) + " has no byte for " + describe(refused) +
             "; give --codepage for the file's code page");
    return kError;
  }
  if (keyword->empty() || *keyword == "=" || *keyword == " ") {
    complain("the keyword is empty: it would stand for every line");
    return kError;
  }
  c.kw = keywordOf(*keyword, s.ae);
  if (c.kw.token.size() > kKeywordMax) {
    complain("the keyword with its separator is longer than " + std::to_string(kKeywordMax) +
             " characters: the store compares no more than that");
    return kError;
  }

  if (cmdGet->parsed()) return get(c);
  const std::string &token = c.kw.token;
  const std::string &stg = *value;
  if (cmdSet->parsed())
    return change(c, [&](const std::string &f, const std::string &t) { return WriteEntry(f, t, token, stg); });
  if (cmdDelete->parsed())
    return change(c, [&](const std::string &f, const std::string &t) { return DeleteEntry(f, t, token); });
  return change(c, [&](const std::string &f, const std::string &t) { return InsertEntry(f, t, token, stg); });
}

}  // namespace

// Every failure is a message and an exit status, never an abort.
int main(int argc, char **argv) {
  try {
    return run(argc, argv);
  } catch (const std::exception &e) {
    complain(e.what());
    return kFailed;
  }
}
