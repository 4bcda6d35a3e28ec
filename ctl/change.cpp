/*
 * Turns change requests into steps and runs them on CONFIG.SYS and AUTOEXEC.BAT. PrepareChange
 * checks the options, encodes the texts into the files' code page and returns a closure over its
 * own copy of them. runStep then edits one file through the store's line functions, with a
 * temporary name in a ScratchDir. RunChanges runs all steps inside one StoreBatch, then shows a
 * diff on a dry run, writes backups and commits only when a file changed. A failed write is
 * forgiven only when the same steps on copies would change nothing.
 */
#include "ctl/change.h"

#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "store/diff.h"
#include "ctl/json.h"
#include "ctl/listvalue.h"
#include "ctl/select.h"
#include "store/qarnfunc.h"

namespace fs = std::filesystem;

namespace {

// A folder of our own for the temporary copies of one run, in $TMPDIR
// (else /tmp), gone when we are: runs never share a name, and the current
// folder need not be writable.
class ScratchDir {
 public:
  // mkdtemp fills in the Xs in place, which tmpl.data() allows. $TMPDIR is tried first, then /tmp,
  // and if both fail path_ stays empty.
  ScratchDir() {
    std::error_code ec;
    fs::path base = fs::temp_directory_path(ec);  // a TMPDIR that is gone: /tmp
    for (const fs::path &dir : {ec ? fs::path("/tmp") : base, fs::path("/tmp")}) {
      std::string tmpl = (dir / "qarnctl-XXXXXX").string();
      if (mkdtemp(tmpl.data())) {
        path_ = tmpl;
        return;
      }
    }
  }
  // Removes the folder and everything in it, ignoring errors.
  ~ScratchDir() {
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
  }
  // A name in it; "" (which the store refuses) when there is no folder.
  std::string name(const char *leaf) const { return path_.empty() ? std::string() : (path_ / leaf).string(); }

 private:
  fs::path path_;
};

// A request with its texts in the files' code page, the --before or --after item held as anchor.
// sep is the list separator, the one byte given to --sep.
struct Prepared {
  Request r;
  Keyword kw;
  std::string value, item, match;
  std::optional<std::string> anchor;
  char sep = ';';
};

// Only ASCII a to z are folded ('a' - 32 is 'A'), so bytes above 127 must match exactly.
bool SameText(std::string_view a, std::string_view b) {
  auto upper = [](char ch) { return ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 32) : ch; };
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return upper(x) == upper(y); });
}

// The store's functions report by message, and an empty message is success.
Outcome stored(const std::string &message, const std::string &file) {
  return message.empty() ? Outcome{} : Outcome{kFailed, message, file};
}

Outcome runStep(const Prepared &p, const StartupFiles &f) {
  const Request &r = p.r;
  const std::string &file = r.ae ? f.autoexec : f.config;
  const std::string &tmp = r.ae ? f.aeTmp : f.configTmp;
  const std::string &token = p.kw.token;
  // insert goes to InsertEntry whole, without reading or choosing statements.
  if (r.command == "insert") return stored(InsertEntry(file, tmp, token, p.value), file);

  std::optional<std::string> bytes = ReadFileBytes(file);
  if (!bytes) return {kFailed, ReadProblem(file), file};
  std::vector<Statement> matching = Matching(*bytes, token);
  if (r.command == "add") {
    // The same statement twice starts the driver twice: one that stands
    // already, wherever, is left as it is, so a script may run again.
    for (const Statement &s : matching)
      if (SameText(s.text, token + p.value)) return {};
    // Without --before or --after, the new statement goes to ReplaceLine with no line chosen.
    if (!r.before && !r.after) return stored(ReplaceLine(file, tmp, token, NoLine(), token + p.value), file);
  }
  // picked indexes matching from 0, so NthLine is given k + 1.
  Selection sel{r.nth, r.match ? std::optional(p.match) : std::nullopt, r.all};
  Chosen chosen = Choose(matching, sel, r.keyword, r.match.value_or(""));
  if (chosen.status) return {chosen.status, chosen.problem, file};
  const std::string which = r.match ? " and holds \"" + *r.match + "\"" : "";

  if (r.command == "delete") {
    // Deletes from the last pick back. Deleting an earlier statement first would move the later
    // ones down, and their numbers would name the wrong statements. Picks 0 and 2 delete the third
    // statement, then the first.
    for (auto k = chosen.picked.rbegin(); k != chosen.picked.rend(); ++k)
      if (Outcome o = stored(DeleteLine(file, tmp, token, NthLine(*k + 1)), file); o.status) return o;
    return {};
  }
  if (r.command == "add") {
    if (chosen.picked.empty()) return {kFailed, "no statement matches " + r.keyword + which + " to put it beside", file};
    return stored(InsertLine(file, tmp, token, NthLine(chosen.picked[0] + 1), token + p.value, r.after), file);
  }
  if (r.command == "set") {
    if (chosen.picked.empty()) {
      // --existing asks for a statement to be there already; without it, a missing one is written
      // as new.
      if (r.existing) return {kFailed, "no statement " + r.keyword + which + " to set", file};
      return stored(ReplaceLine(file, tmp, token, NoLine(), token + p.value), file);
    }
    // Replacing keeps the count of statements, so forward order is fine here.
    for (std::size_t k : chosen.picked)
      if (Outcome o = stored(ReplaceLine(file, tmp, token, NthLine(k + 1), token + p.value), file); o.status) return o;
    return {};
  }
  // list-add, list-remove
  ListPlace place;
  if (r.first) place.where = ListPlace::First;
  if (r.beforeItem) place.where = ListPlace::Before;
  if (r.afterItem) place.where = ListPlace::After;
  if (p.anchor) place.anchor = *p.anchor;
  const bool adding = r.command == "list-add";
  auto edit = [&](const std::string &old, Outcome &o) {
    std::string problem;
    std::string now = adding ? ListAdd(old, p.item, p.sep, place, problem) : ListRemove(old, p.item, p.sep);
    // A problem from ListAdd is reported as the --before or --after item missing from the list.
    if (!problem.empty())
      o = {kFailed, "\"" + r.beforeItem.value_or(r.afterItem.value_or("")) + "\" is not in " + r.keyword, file};
    return now;
  };
  Outcome o;
  if (chosen.picked.empty()) {
    // Removing from a list that does not stand changes nothing and succeeds.
    if (!adding) return {};
    if (r.existing) return {kFailed, "no statement " + r.keyword + which + " to add to", file};
    std::string now = edit("", o);
    return o.status ? o : stored(ReplaceLine(file, tmp, token, NoLine(), token + now), file);
  }
  for (std::size_t k : chosen.picked) {
    std::string now = edit(matching[k].value, o);
    if (o.status) return o;
    // A statement whose list comes out the same is not rewritten.
    if (now != matching[k].value)
      if (o = stored(ReplaceLine(file, tmp, token, NthLine(k + 1), token + now), file); o.status) return o;
  }
  return {};
}

struct Failure {
  Outcome outcome;
  std::size_t line = 0;
};

std::optional<Failure> runAll(const std::vector<NumberedStep> &steps, const StartupFiles &files) {
  for (const NumberedStep &s : steps)
    if (Outcome o = s.step(files); o.status) return Failure{o, s.line};
  return std::nullopt;
}

// Whether the steps, tried on copies of the files, would change nothing:
// then a file that may not be written (read-only) is no failure, and a
// second run of a script passes.
bool unchangedOnCopies(const Context &c, const std::vector<NumberedStep> &steps) {
  // Each file that can be read is copied into a fresh scratch folder, and the step targets are
  // pointed at the copy.
  ScratchDir scratch;
  StartupFiles copy{c.s.config, c.s.autoexec, scratch.name("CONFIG.TMP"), scratch.name("AUTOEXEC.TMP")};
  for (auto [name, leaf] : {std::pair{&copy.config, "CONFIG.SYS"}, std::pair{&copy.autoexec, "AUTOEXEC.BAT"}}) {
    std::optional<std::string> bytes = ReadFileBytes(*name);
    if (!bytes || scratch.name(leaf).empty()) continue;  // the store says so itself
    std::ofstream out(scratch.name(leaf), std::ios::binary);
    if (!(out << *bytes) || !out.flush()) return false;
    *name = scratch.name(leaf);
  }
  // A batch of its own records what the steps do to the copies.
  StoreBatch batch;
  if (runAll(steps, copy)) return false;
  for (const BatchFile &f : batch.Files())
    if (f.before != f.after) return false;
  return true;
}

// The prefix names the script line when there is a script, then the file. JSON gets the line only
// when there is a script.
int tellFailure(const Context &c, const Failure &f, const std::string &script) {
  std::string where = script.empty() ? "" : script + ": line " + std::to_string(f.line) + ": ";
  if (!f.outcome.file.empty()) where += f.outcome.file + ": ";
  Complain(where + f.outcome.message);
  if (c.s.json) {
    std::string out = "{\"changed\": false";
    if (!script.empty()) out += ", \"line\": " + std::to_string(f.line);
    Print(out + ", \"error\": " + JsonString(f.outcome.message) + "}\n");
  }
  return f.outcome.status;
}

// In text mode the diff, empty unless this is a dry run, goes to standard output and the verdict
// to standard error.
void report(const Context &c, bool changed, const std::string &diff) {
  if (c.s.json) {
    std::string out = std::string("{\"changed\": ") + (changed ? "true" : "false");
    if (c.s.dryRun) out += ", \"dry_run\": true, \"diff\": " + JsonString(diff);
    Print(out + "}\n");
  } else {
    Print(diff);
    std::fputs(changed ? "changed\n" : "unchanged\n", stderr);
  }
}

}  // namespace

std::optional<Step> PrepareChange(const Context &c, const Request &r, Outcome &refused) {
  auto refuse = [&refused](const std::string &message) {
    refused = {kError, message, ""};
    return std::nullopt;
  };
  const std::string &cmd = r.command;
  // Every clash of options is refused before any text is encoded.
  if (r.nth && r.all) return refuse("choose with --nth or --all, not both");
  if (r.before && r.after) return refuse("put it --before or --after, not both");
  if ((r.before || r.after) && r.all) return refuse("add puts one statement beside one other: --all does not go with it");
  if ((r.first ? 1 : 0) + (r.beforeItem ? 1 : 0) + (r.afterItem ? 1 : 0) > 1)
    return refuse("give one of --first, --before and --after");
  if (r.sep.size() != 1) return refuse("--sep takes one character, not \"" + r.sep + "\"");

  Prepared p;
  p.r = r;
  p.sep = r.sep[0];
  std::string problem;
  // After the first problem nothing more is encoded, so the message is the one from the first text
  // that failed.
  auto encode = [&](const std::string &utf8, std::string &out) {
    if (problem.empty())
      if (std::optional<std::string> bytes = Encode(c, utf8, problem)) out = std::move(*bytes);
  };
  std::string keyword;
  encode(r.keyword, keyword);
  encode(r.value, p.value);
  encode(r.item, p.item);
  if (r.match) encode(*r.match, p.match);
  if (r.beforeItem || r.afterItem) encode(r.beforeItem.value_or(r.afterItem.value_or("")), p.anchor.emplace());
  if (!problem.empty()) return refuse(problem);
  if (std::string bad = KeywordProblem(keyword, r.ae); !bad.empty()) return refuse(bad);
  p.kw = KeywordOf(keyword, r.ae);
  if (cmd == "list-add" || cmd == "list-remove") {
    if (std::string bad = ItemProblem(p.item, p.sep); !bad.empty()) return refuse(bad);
    if (p.anchor)
      if (std::string bad = ItemProblem(*p.anchor, p.sep); !bad.empty()) return refuse("the --before or --after " + bad.substr(4));
  }
  // The step holds its own copy of p, so it outlives the request.
  return [p](const StartupFiles &f) { return runStep(p, f); };
}

int RunChanges(const Context &c, const std::vector<NumberedStep> &steps, const std::string &script) {
  ScratchDir scratch;
  StartupFiles files{c.s.config, c.s.autoexec, scratch.name("CONFIG.TMP"), scratch.name("AUTOEXEC.TMP")};
  std::optional<Failure> failed;
  bool changed = false;
  std::string diff;
  {
    StoreBatch batch;
    failed = runAll(steps, files);
    if (!failed) {
      std::vector<BatchFile> done = batch.Files();
      for (const BatchFile &f : done) {
        if (f.before == f.after) continue;
        changed = true;
        auto show = [&c](std::string_view line) { return DecodeToUtf8(c.cp, line); };
        if (c.s.dryRun) diff += UnifiedDiff(f.before, f.after, f.file, f.file, show);
        // A backup is written before Commit, and a failed backup returns before Commit is called.
        if (!c.s.dryRun && c.s.backup)
          if (std::string m = WriteBackup(f.file, f.file + *c.s.backup); !m.empty())
            return tellFailure(c, {{kFailed, m, f.file}, 0}, "");
      }
      if (changed && !c.s.dryRun)
        if (std::string m = batch.Commit(); !m.empty()) return tellFailure(c, {{kFailed, m, ""}, 0}, "");
    }
  }
  if (failed) {
    // Only a kFailed outcome can be forgiven, and only when the steps on copies would change
    // nothing; the run then counts as unchanged.
    if (failed->outcome.status != kFailed || !unchangedOnCopies(c, steps)) return tellFailure(c, *failed, script);
    changed = false;
  }
  report(c, changed, diff);
  return kOk;
}

int RunChangeCommand(Context &c, const Request &r) {
  Outcome refused;
  std::optional<Step> step = PrepareChange(c, r, refused);
  if (!step) return Refuse(c, refused.status, refused.message, "\"changed\": false, ");
  return RunChanges(c, {{0, *step}}, "");
}
