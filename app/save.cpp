#include "app/save.h"

#include <filesystem>
#include <optional>
#include <set>
#include <utility>

#include "app/filechoice.h"
#include "app/globals.h"
#include "app/history.h"
#include "app/review.h"
#include "app/status.h"
#include "check/bootcheck.h"
#include "host/hostpath.h"
#include "store/codepage.h"
#include "store/qarnfunc.h"

namespace {

// The files this run has backed up, by the file they name on the host.
std::set<std::string> g_backedUp;

// One name for one file, its links resolved: what tells backed-up files apart.
std::string hostKey(const std::string &file) {
  std::optional<std::filesystem::path> host = HostPath(file);
  if (!host) return file;
  std::error_code ec;
  std::filesystem::path real = std::filesystem::weakly_canonical(*host, ec);
  return (ec ? *host : real).string();
}

// The names the Save began with: the User settings page, last, may change
// the working names.
struct Names {
  std::string config = szConfigFile, ae = szAEFile;
};

// What the pages' Saves made of the files, and the pages that did not save
// all they hold: "System (BUFFERS value must not be over 100.)".
struct PageRun {
  std::vector<BatchFile> files;
  std::vector<std::string> stopped;
};

// A page stops at a refused value or a failed write (an error or a
// warning it only tells) and at a question answered No.
bool stops(ULONG style, ULONG answer) {
  if (answer == MBID_NO || answer == MBID_CANCEL) return true;
  ULONG buttons = style & 0x000F;
  return buttons == MB_OK && (style & (MB_ERROR | MB_WARNING)) != 0;
}

// Runs the pages' Saves into `batch`.
PageRun runPages(const std::vector<SavePage> &pages, StoreBatch &batch) {
  PageRun run;
  std::string stoppedBy;
  PmSetMessageBoxWatch([&stoppedBy](const std::string &text, ULONG style, ULONG answer) {
    if (stoppedBy.empty() && stops(style, answer)) stoppedBy = text;
  });
  for (const SavePage &page : pages) {
    stoppedBy.clear();
    WinSendMsg(page.hwnd, WM_COMMAND, MPFROMSHORT(990), 0);
    if (!stoppedBy.empty()) run.stopped.push_back(std::string(page.name) + " (" + stoppedBy + ")");
  }
  PmSetMessageBoxWatch(nullptr);
  run.files = batch.Files();
  return run;
}

BatchFile *find(std::vector<BatchFile> &files, const std::string &name) {
  for (BatchFile &f : files)
    if (f.file == name) return &f;
  return nullptr;
}

// Each file gets its backup before the first Save that changes it. False
// (after saying so) when one cannot be written: then nothing is saved.
bool takeBackups(HWND hWnd, const Names &names, const std::vector<BatchFile> &files) {
  for (const BatchFile &f : files) {
    if (f.after == f.before) continue;
    const char *backup = f.file == names.ae ? szAEBakFile : szBakFile;
    std::string key = hostKey(f.file);
    if (g_backedUp.count(key)) continue;
    std::string failed = WriteBackup(f.file, backup);
    if (!failed.empty()) {
      WinMessageBox(HWND_DESKTOP, hWnd, failed + " Nothing was saved.", "Error", 0, MB_OK | MB_ERROR | MB_MOVEABLE);
      return false;
    }
    g_backedUp.insert(key);
  }
  return true;
}

// The undo step of a Save: the files as the batch read them, and what the
// batch made of them (a file no page changed holds what it held). The
// texts are moved out of `files`.
SaveStep stepOf(const Names &names, std::vector<BatchFile> &files) {
  SaveStep step;
  step.files[0].file = names.config;
  step.files[1].file = names.ae;
  for (FileChange &f : step.files) {
    if (BatchFile *b = find(files, f.file)) {
      f.before = std::move(b->before);
      f.after = std::move(b->after);
    } else {
      f.before = ReadFileBytes(f.file);
      f.after = f.before;
    }
  }
  return step;
}

// Will the files boot: the check of two texts, on the drive map.
CheckDisplay checkTexts(const std::string &configName, const std::string &config, const std::string &ae) {
  std::optional<CodePageTable> cp = LoadCodePage(PmQueryCodePage());
  if (!cp) cp = LoadCodePage(850);
  return CheckForDisplay(config, ae, *cp, BootDriveOf(configName));
}

// The files of the last Save, for the check that follows it.
std::string g_checkedConfig, g_checkedAE;

// Every page reads the files again: within a batch, the texts it made.
void refreshPages(HWND userPage) { WinSendMsg(userPage, WM_COMMAND, MPFROMSHORT(7), 0); }

// The end of every Save, once the pages show the files: the undo step and
// the status line.
void finish(HWND hWnd, SaveStep step, const PageRun &run, const std::string &failed, const std::string &summary) {
  g_checkedConfig = step.files[0].file;
  g_checkedAE = step.files[1].file;
  for (FileChange &f : step.files)
    if (!f.after) f.after = ReadFileBytes(f.file);
  std::string line = summary.empty() ? SaveSummary(step) : summary;
  HistoryAfter(std::move(step));
  PmSetWindowUnmodified(hWnd);
  ShowSaveStatus(hWnd, line, run.stopped, failed);
  WinPostMsg(hWnd, WM_CHECKSAVED, 0, 0);
  EnableUndo(hWnd);
}

// The pages and the undo step from the files as they stand on the disk
// (after a failed write, or a Save outside a batch).
void finishFromDisk(HWND hWnd, HWND userPage, SaveStep step, const PageRun &run, const std::string &failed) {
  for (FileChange &f : step.files) f.after.reset();
  {
    StoreBatch reads;  // one read of each file for all the pages
    refreshPages(userPage);
  }
  finish(hWnd, std::move(step), run, failed, "");
}

void tellFailure(HWND hWnd, const std::string &failed) {
  WinMessageBox(HWND_DESKTOP, hWnd, failed, "Error", 0, MB_OK | MB_ERROR | MB_MOVEABLE);
}

}  // namespace

void ForgetBackups() { g_backedUp.clear(); }

void EnableUndo(HWND hWnd) {
  for (ULONG id : {992u, 995u}) WinEnableControl(hWnd, id, HistoryEmpty() ? FALSE : TRUE);
}

void ShowCheckOfSave(HWND hWnd) {
  if (!SaveStatusWaitsForCheck()) return;
  CheckDisplay check = checkTexts(g_checkedConfig, ReadFileBytes(g_checkedConfig).value_or(""),
                                  ReadFileBytes(g_checkedAE).value_or(""));
  AddCheckToSaveStatus(hWnd, check.summary);
}

void SaveAll(HWND hWnd, const std::vector<SavePage> &pages, HWND userPage) {
  Names names;
  SaveStep step;
  PageRun run;
  std::string failed, summary;
  {
    StoreBatch batch;
    std::vector<SavePage> all = pages;
    all.push_back({userPage, "User Settings"});
    run = runPages(all, batch);
    if (!takeBackups(hWnd, names, run.files)) return;
    step = stepOf(names, run.files);
    // While the disk takes the files, the pages show what they now hold and
    // the status line's counts are made.
    failed = batch.Commit([&] {
      refreshPages(userPage);
      summary = SaveSummary(step);
    });
  }
  if (!failed.empty()) {
    tellFailure(hWnd, failed);
    finishFromDisk(hWnd, userPage, std::move(step), run, failed);
    return;
  }
  finish(hWnd, std::move(step), run, failed, summary);
}

void ReviewAndSave(HWND hWnd, const std::vector<SavePage> &pages, HWND userPage) {
  for (;;) {
    Names names;
    PageRun run;
    {
      // The pages' Saves as they would run, never written: the batch
      // closes without Commit, and its locks go with it while the user reads.
      StoreBatch batch;
      run = runPages(pages, batch);
    }
    std::vector<ReviewLine> notes;
    for (const std::string &s : run.stopped) notes.push_back({ReviewLine::Note, "Not saved: " + s});
    std::vector<ReviewFile> shown;
    for (const auto &[label, name] : {std::pair<const char *, std::string>{"CONFIG.SYS", names.config},
                                      {"AUTOEXEC.BAT", names.ae}}) {
      const BatchFile *b = find(run.files, name);
      std::string before = b ? b->before : ReadFileBytes(name).value_or("");
      shown.push_back({label, AbsoluteHostPath(name).value_or(name).string(), before, b ? b->after : before});
    }
    // What the check finds in the texts Save would write, errors first.
    CheckDisplay check = checkTexts(names.config, shown[0].after, shown[1].after);
    if (!notes.empty()) notes.push_back({ReviewLine::Note, ""});
    notes.push_back({ReviewLine::Heading, check.summary});
    for (const Finding &f : check.findings) {
      ReviewLine::Kind kind = f.severity == Severity::Error ? ReviewLine::Error : ReviewLine::Warning;
      notes.push_back({kind, FindingLine(f)});
      notes.push_back({kind, "    " + f.advice});
    }
    for (const std::string &n : check.notes) notes.push_back({ReviewLine::Note, n});
    if (PmShowReview(hWnd, "Review: what Save would write", ReviewLines(notes, shown)) != MBID_YES) {
      ShowReviewClosed(hWnd);
      return;
    }

    // Exactly the texts shown, if the files still hold what was read.
    SaveStep step;
    std::string failed, changed;
    {
      StoreBatch batch;
      for (const BatchFile &f : run.files) {
        if (f.after == f.before) continue;
        if (ReadFileBytes(f.file) != f.before) {
          changed = f.file;
          break;
        }
        failed = ReplaceFile(f.file, f.tmp.empty() ? szTmpFile : f.tmp.c_str(), f.after);
        if (!failed.empty()) break;
      }
      if (changed.empty() && failed.empty()) {
        if (!takeBackups(hWnd, names, run.files)) return;
        step = stepOf(names, run.files);
        failed = batch.Commit();
      }
    }
    if (!changed.empty()) {
      WinMessageBox(HWND_DESKTOP, hWnd,
                    changed + " has been changed since the review was made; nothing was saved. "
                              "The review shows it again as it is now.",
                    "Warning", 0, MB_OK | MB_WARNING | MB_MOVEABLE);
      continue;
    }
    if (!failed.empty()) {
      tellFailure(hWnd, failed);
      if (step.files[0].file.empty()) {
        std::vector<BatchFile> none;
        step = stepOf(names, none);
      }
    }
    WinSendMsg(userPage, WM_COMMAND, MPFROMSHORT(990), 0);  // the working names, as a Save keeps them
    finishFromDisk(hWnd, userPage, std::move(step), run, failed);
    return;
  }
}
