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
#include "ctl/apply.h"
#include "ctl/change.h"
#include "ctl/check.h"
#include "ctl/command.h"
#include "ctl/read.h"
#include "ctl/json.h"
#include "host/hostpath.h"
#include "store/codepage.h"
#include "store/qarnfunc.h"

namespace fs = std::filesystem;

namespace {

constexpr const char *kProfile = ".\\QARN.INI";  // the window's profile, in the current folder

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

std::string describe(char32_t c) {
  if (c == 0xFFFD) return "text that is not UTF-8";
  char buf[16];
  std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(c));
  return buf;
}

const char *kKeywordNote =
    "A keyword is matched whole, with the separator the pages give it: KEYWORD= in\n"
    "CONFIG.SYS, 'KEYWORD ' in AUTOEXEC.BAT with --ae (PRIORITY is not PRIORITY_DISK_IO).\n"
    "A keyword that ends in = or a blank keeps its own, so qarnctl --ae get 'SET DELDIR='\n"
    "reads SET DELDIR=... of AUTOEXEC.BAT. An empty keyword, or SET with no name, is refused.\n";

const char *kChoiceNote =
    "\n"
    "Where several statements match, the command refuses (exit 2) unless told which:\n"
    "--nth N the Nth of them (1 is the first), --match TEXT those whose value holds TEXT\n"
    "(case ignored; exactly one, or with --nth or --all), --all every one.\n";

const char *kChangeNote =
    "\n"
    "Says 'changed' or 'unchanged' on standard error ({\"changed\": ...} with --json); a\n"
    "change that would change nothing leaves the file untouched. --dry-run prints the\n"
    "change as a unified diff and writes nothing; --backup[=SUFFIX] keeps the old file as\n"
    "FILE.bak (or FILE+SUFFIX) when it is written. A VALUE that begins with - follows --:\n"
    "qarnctl set BUFFERS -- -1\n"
    "Exit status: 0 done, 1 the store could not do it (its message on standard error) or\n"
    "the chosen statement is not there, 2 a refused command line or several statements\n"
    "where one was meant.\n";

const char *kFooter =
    "\n"
    "Files: --config and --autoexec, else CONFIG.SYS and AUTOEXEC.BAT in .\\QARN.INI, else\n"
    "C:\\CONFIG.SYS and C:\\AUTOEXEC.BAT; drives from --drive and [DRIVES] in .\\QARN.INI.\n"
    "Options come before or after the command. 'qarnctl COMMAND --help' tells more.\n"
    "\n"
    "Exit status: 0 done (get, list: found); 1 get, list: no such statement; a change the\n"
    "store could not make (its message on standard error) or a chosen statement that is\n"
    "not there; 2 a refused command line, several statements where one was meant, a file\n"
    "get, list or show cannot read. With --json every refusal is a JSON object with\n"
    "\"error\".\n"
    "\n"
    "Examples:\n"
    "  qarnctl --drive C:=/mnt/os2 list DEVICE\n"
    "  qarnctl add DEVICE 'C:\\OS2\\BOOT\\NEW.SYS' --after --match POINTDD\n"
    "  qarnctl list-add LIBPATH 'C:\\TOOLS\\DLL'\n"
    "  qarnctl --dry-run apply changes.txt\n"
    "  qarnctl --json show --page Paths\n";

// "Usage: qarnctl [OPTIONS] COMMAND [ARGS]", and for a command its own
// arguments behind the program's options.
class Formatter : public CLI::Formatter {
 public:
  std::string make_usage(const CLI::App *app, std::string) const override {
    if (!app->get_parent()) return "Usage: qarnctl [OPTIONS] COMMAND [ARGS]\n";
    std::string usage = "Usage: qarnctl [OPTIONS] " + app->get_name();
    for (const CLI::Option *o : app->get_options([](const CLI::Option *o) { return o->get_positional(); }))
      usage += o->get_required() ? " " + o->get_name() : " [" + o->get_name() + "]";
    return usage + "\n";
  }
};

}  // namespace


void Complain(const std::string &text) { std::fprintf(stderr, "qarnctl: %s\n", text.c_str()); }

void Print(const std::string &text) { std::fwrite(text.data(), 1, text.size(), stdout); }

int Refuse(const Context &c, int status, const std::string &message, const std::string &json, const std::string &where) {
  Complain(where + message);
  if (c.s.json) Print("{" + json + "\"error\": " + JsonString(message) + "}\n");
  return status;
}

std::optional<std::string> Encode(const Context &c, const std::string &utf8, std::string &problem) {
  char32_t refused = 0;
  std::optional<std::string> bytes = EncodeFromUtf8(c.cp, utf8, &refused);
  if (!bytes)
    problem = "code page " + std::to_string(c.cp.number) + " has no byte for " + describe(refused) +
              "; give --codepage for the file's code page";
  return bytes;
}

namespace {

// --nth, --match and --all: which of several statements.
void choiceOptions(CLI::App &cmd, Request &r, bool all = true) {
  cmd.add_option("--nth", r.nth, "The Nth of the matching statements (1 is the first)")
      ->type_name("N")
      ->check(CLI::Range(1u, 1000000u).description(""));
  cmd.add_option_function<std::string>(
         "--match", [&r](const std::string &m) { r.match = m; }, "Those whose value holds TEXT (case ignored)")
      ->type_name("TEXT");
  if (all) cmd.add_flag("--all", r.all, "Every matching statement");
}

void keywordArg(CLI::App &cmd, Request &r, bool required = true) {
  cmd.add_option("KEYWORD", r.keyword, "The statement's keyword (LIBPATH, 'SET PATH', DEVICE)")->required(required);
}

void listOptions(CLI::App &cmd, Request &r) {
  keywordArg(cmd, r);
  cmd.add_option("ITEM", r.item, "One item of the list (C:\\TOOLS\\DLL)")->required();
  cmd.add_option("--sep", r.sep, "The character between items (default ;)")->type_name("C");
  choiceOptions(cmd, r);
}

const std::string kListNote = std::string(kKeywordNote) +
                              "\nItems are compared as OS/2 compares names: case ignored, a trailing \\ ignored.\n"
                              "An item already there (list-add) or not there (list-remove) is 'unchanged'.\n"
                              "No empty item is made, and every other item (. too) stays as it is.\n" +
                              kChoiceNote + kChangeNote;
const std::string kSetNote = std::string(kKeywordNote) + kChoiceNote + kChangeNote;
const std::string kAddNote = std::string(kKeywordNote) +
                             "\nWithout --before or --after the statement goes last, even where some stand\n"
                             "already; with them it goes beside the one statement --nth or --match chose.\n"
                             "A statement that stands already (case ignored) is not added again: 'unchanged'.\n" +
                             kChangeNote;
const std::string kInsertNote = std::string(kKeywordNote) + kChangeNote;
const std::string kApplyNote =
    "One command a line, written as on the command line after 'qarnctl' (quotes as the\n"
    "shell takes them, nothing expanded; # begins a comment): set, delete, insert, add,\n"
    "list-add, list-remove, each with its own options and --ae. All run in order on the\n"
    "files in memory; each file is written once at the end, or, when a line fails,\n"
    "nothing is: the message names its line. --dry-run prints the one diff.\n"
    "\n"
    "Example script:\n"
    "  # every machine\n"
    "  set BUFFERS 90\n"
    "  list-add LIBPATH 'C:\\TOOLS\\DLL'\n"
    "  delete DEVICE --match VCDROM\n"
    "  --ae set PROMPT '$p$g'\n" +
    std::string(kChangeNote);

}  // namespace

const std::vector<CommandDef> &Commands() {
  static const std::vector<CommandDef> commands = {
      {"get", "Print the value of the first statement KEYWORD",
       [](CLI::App &cmd, Request &r) { keywordArg(cmd, r); }, Get, false,
       std::string(kKeywordNote) +
           "\nPrints the value as the pages read it ({\"found\": ..., \"value\": ...} with --json).\n"
           "Exit status: 0 found, 1 no such statement, 2 the file cannot be read or a refused\n"
           "command line.\n"},
      {"list", "List the statements KEYWORD (every statement without one), with line numbers",
       [](CLI::App &cmd, Request &r) {
         keywordArg(cmd, r, false);
         cmd.add_option_function<std::string>(
                "--match", [&r](const std::string &m) { r.match = m; }, "Only those whose value holds TEXT (case ignored)")
             ->type_name("TEXT");
         cmd.add_flag("--keywords", r.keywords, "Print each keyword in the file once");
       },
       List, false,
       std::string(kKeywordNote) +
           "\nOne 'LINE:TEXT' line a statement, LINE counted from 1 as in the file; with --json an\n"
           "array of {\"line\", \"text\", \"keyword\", \"value\"}. Without KEYWORD every line that\n"
           "is not blank or a REM comment. Exit status: 0, 1 no statement KEYWORD, 2 the file\n"
           "cannot be read or a refused command line.\n"},
      {"set", "Replace the statement KEYWORD by KEYWORD VALUE, or append it when there is none",
       [](CLI::App &cmd, Request &r) {
         keywordArg(cmd, r);
         cmd.add_option("VALUE", r.value, "The new value (may be empty)")->required();
         choiceOptions(cmd, r);
         cmd.add_flag("--existing", r.existing, "Fail (exit 1) rather than append when there is none");
       },
       RunChangeCommand, true, kSetNote},
      {"delete", "Remove the statement KEYWORD",
       [](CLI::App &cmd, Request &r) {
         keywordArg(cmd, r);
         choiceOptions(cmd, r);
       },
       RunChangeCommand, true, kSetNote},
      {"add", "Add one more statement KEYWORD VALUE, last or beside a chosen one",
       [](CLI::App &cmd, Request &r) {
         keywordArg(cmd, r);
         cmd.add_option("VALUE", r.value, "The value (may be empty)")->required();
         cmd.add_flag("--before", r.before, "In front of the chosen statement");
         cmd.add_flag("--after", r.after, "Behind the chosen statement");
         choiceOptions(cmd, r, false);
       },
       RunChangeCommand, true, kAddNote},
      {"insert", "Put the statement KEYWORD VALUE in front of the first line",
       [](CLI::App &cmd, Request &r) {
         keywordArg(cmd, r);
         cmd.add_option("VALUE", r.value, "The value (may be empty)")->required();
       },
       RunChangeCommand, true, kInsertNote},
      {"list-add", "Add ITEM to the list value of KEYWORD (LIBPATH, SET PATH, ...)",
       [](CLI::App &cmd, Request &r) {
         listOptions(cmd, r);
         cmd.add_flag("--first", r.first, "Put it first (else last)");
         cmd.add_option_function<std::string>(
                "--before", [&r](const std::string &i) { r.beforeItem = i; }, "Put it in front of this item")
             ->type_name("ITEM");
         cmd.add_option_function<std::string>(
                "--after", [&r](const std::string &i) { r.afterItem = i; }, "Put it behind this item")
             ->type_name("ITEM");
         cmd.add_flag("--existing", r.existing, "Fail (exit 1) rather than append a statement when there is none");
       },
       RunChangeCommand, true, kListNote},
      {"list-remove", "Remove ITEM from the list value of KEYWORD",
       [](CLI::App &cmd, Request &r) { listOptions(cmd, r); }, RunChangeCommand, true, kListNote},
      {"apply", "Run the changes of a script (FILE, or - for standard input) in one go",
       [](CLI::App &cmd, Request &r) {
         cmd.add_option("FILE", r.script, "The script; - reads standard input")->required();
       },
       Apply, false, kApplyNote},
      CheckCommand(),
      {"show", "Print every page's settings as the window shows them",
       [](CLI::App &cmd, Request &r) {
         cmd.add_option("--page", r.page, "Only this page (its tab's name: Paths, 'FAT Cache')")->type_name("NAME");
       },
       Show, false,
       "The pages in the window's order, each under its tab's name in [ ], one 'label: value'\n"
       "line a control; check boxes and radio buttons are on or off. --json for the same as\n"
       "JSON; --page NAME for one page. Exit status: 0, or 2 when a file cannot be read (the\n"
       "pages then show what the window shows without it) or there is no page NAME.\n"},
  };
  return commands;
}

std::unique_ptr<CLI::App> MakeParser(Settings *s, Request &r) {
  auto app = std::make_unique<CLI::App>(
      "Reads and changes the statements of an OS/2 CONFIG.SYS and a DOS AUTOEXEC.BAT, "
      "as Qarnwell's window does, without a display.",
      "qarnctl");
  auto formatter = std::make_shared<Formatter>();
  formatter->label("Positionals", "Arguments");
  app->formatter(formatter);
  app->footer(std::string(kKeywordNote) + kFooter);
  app->require_subcommand(0, 1);
  app->fallthrough();  // the program's options after the command too
  if (s) {
    app->add_flag("--version", s->version, "Show the version and leave");
    // The last of a repeated option holds, so a script can add to a command line.
    app->add_option("--config", s->config, "The CONFIG.SYS to work on (an OS/2 name or a host path)")
        ->type_name("FILE")
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    app->add_option("--autoexec", s->autoexec, "The AUTOEXEC.BAT to work on")
        ->type_name("FILE")
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    // One value each time it is given, never the command after it.
    app->add_option_function<std::string>(
           "--drive", [s](const std::string &d) { s->driveArgs.push_back(d); },
           "OS/2 drive X: is this host folder (repeatable)")
        ->type_name("X:=FOLDER")
        ->trigger_on_parse();
    app->add_option("--codepage", s->codePage, "The files' code page (default 850, or CODEPAGE in .\\QARN.INI)")
        ->type_name("N")
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast)
        ->check(CLI::Range(1u, 65535u).description(""));
  }
  app->add_flag("--ae", r.ae, "Work on AUTOEXEC.BAT, with blank-separated statements");
  if (s) {
    app->add_flag("--dry-run", s->dryRun, "Changes: print them as a unified diff, write nothing");
    app->add_flag("--json", s->json, "Print the result as JSON");
    app->add_option_function<std::string>(
           "--backup", [s](const std::string &suffix) { s->backup = suffix; },
           "Changes: keep the old file as FILE.bak (or FILE+SUFFIX) before writing it")
        ->type_name("[=SUFFIX]");
  }
  for (const CommandDef &d : Commands()) {
    CLI::App *cmd = app->add_subcommand(d.name, d.summary);
    cmd->group("Commands");
    d.arguments(*cmd, r);
    cmd->footer(d.footer);
    cmd->parse_complete_callback([&r, name = std::string(d.name)] { r.command = name; });
  }
  return app;
}

namespace {

int run(int argc, char **argv) {
  Context c;
  Settings &s = c.s;
  Request r;
  // --backup alone is --backup=.bak: it never takes the next word.
  std::vector<std::string> args(argv + 1, argv + argc);
  bool json = false;
  for (std::string &a : args) {
    if (a == "--") break;
    if (a == "--backup") a = "--backup=.bak";
    json = json || a == "--json";
  }
  std::unique_ptr<CLI::App> app = MakeParser(&s, r);
  try {
    app->parse(std::vector<std::string>(args.rbegin(), args.rend()));
  } catch (const CLI::CallForHelp &e) {
    return app->exit(e);
  } catch (const CLI::ParseError &e) {
    s.json = json;
    Refuse(c, kError, e.what());
    std::fputs("Run 'qarnctl --help' for how to use it.\n", stderr);
    return kError;
  }
  if (s.version) {
    std::printf("qarnctl (Qarnwell) %s\n", QARN_VERSION);
    return kOk;
  }
  const CommandDef *def = nullptr;
  std::string names;
  for (const CommandDef &d : Commands()) {
    if (d.name == r.command) def = &d;
    names += std::string(names.empty() ? "" : ", ") + d.name;
  }
  if (!def) {
    Refuse(c, kError, "give a command: " + names);
    std::fputs("Run 'qarnctl --help' for how to use it.\n", stderr);
    return kError;
  }
  if (s.backup && s.backup->empty()) return Refuse(c, kError, "--backup= needs a suffix, such as --backup=.bak");
  s.configGiven = app->get_option("--config")->count() > 0;
  s.aeGiven = app->get_option("--autoexec")->count() > 0;

  for (const std::string &mapping : s.driveArgs) {
    if (mapping.size() < 4 || !std::isalpha(static_cast<unsigned char>(mapping[0])) || mapping[1] != ':' ||
        mapping[2] != '=')
      return Refuse(c, kError, "--drive takes X:=FOLDER, not \"" + mapping + "\"");
    s.drives.emplace_back(static_cast<char>(std::toupper(static_cast<unsigned char>(mapping[0]))), mapping.substr(3));
  }
  if (s.codePage && !LoadCodePage(s.codePage))
    return Refuse(c, kError,
                  "code page " + std::to_string(s.codePage) +
                      " cannot be used here: give a one-byte code page such as 850");

  Profile profile;
  FileChoice choice = ChooseFiles(s.configGiven ? std::optional(s.config) : std::nullopt,
                                  s.aeGiven ? std::optional(s.autoexec) : std::nullopt, s.drives, s.codePage,
                                  [&profile](std::string_view section, std::string_view key, std::string_view dflt) {
                                    return profile.query(section, key, dflt);
                                  });
  if (!choice.problem.empty()) return Refuse(c, kError, choice.problem);
  s.config = choice.configFile;
  s.autoexec = choice.aeFile;
  // The code page asked for, else 850, as the window falls back.
  std::optional<CodePageTable> cp = choice.codePage ? LoadCodePage(choice.codePage) : std::nullopt;
  if (!cp) cp = LoadCodePage(850);
  if (!cp) return Refuse(c, kError, "this host cannot convert code page 850 (iconv)");
  c.cp = std::move(*cp);
  return def->run(c, r);
}

}  // namespace

// Every failure is a message and an exit status, never an abort.
int main(int argc, char **argv) {
  try {
    return run(argc, argv);
  } catch (const std::exception &e) {
    Context c;
    for (int i = 1; i < argc && std::string_view(argv[i]) != "--"; ++i) c.s.json = c.s.json || std::string_view(argv[i]) == "--json";
    return Refuse(c, kFailed, e.what());
  }
}
