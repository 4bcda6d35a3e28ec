/*
 * Builds the text of the main window's status line: the working files as host paths with their
 * readability, a Save's change counts, and the boot check's summary added afterwards.
 * g_pendingSave links these steps: ShowSaveStatus sets it, AddCheckToSaveStatus appends to it once
 * and clears it, and ShowFileStatus and ShowReviewClosed clear it so a late check cannot overwrite
 * their line.
 */
#include "app/status.h"

#include <filesystem>
#include <string>

#include "app/globals.h"
#include "host/hostpath.h"
#include "store/qarnfunc.h"

namespace {

constexpr ULONG kStatusLine = kStatusLineId;

// The line of the last Save while the check is still to be added to it.
std::string g_pendingSave;

std::string describe(const char *label, const char *file) {
  std::string text = std::string(label) + ": ";
  std::optional<std::filesystem::path> host = AbsoluteHostPath(file);
  if (!host) return text + file + " (its drive is not mapped)";
  text += host->string();
  std::error_code ec;
  if (!std::filesystem::exists(*host, ec)) return text + " (missing)";
  std::string problem = ReadProblem(file);
  // The size refusal is told apart only by "64 MB" in the store's message; any other read problem
  // is reported generically.
  if (problem.find("64 MB") != std::string::npos) return text + " (larger than 64 MB: not read)";
  if (!problem.empty()) return text + " (cannot be read)";
  return text;
}

std::string changes(const char *label, const FileChange &f) {
  // A side with no text, or equal texts, counts as unchanged; otherwise ChangedLines gives n, and
  // n = 1 reads "CONFIG.SYS, 1 line changed".
  if (!f.before || !f.after || *f.before == *f.after) return std::string(label) + " unchanged";
  std::size_t n = ChangedLines(*f.before, *f.after);
  return std::string(label) + ", " + std::to_string(n) + (n == 1 ? " line changed" : " lines changed");
}

}  // namespace

// The status line names files: it is in the host's encoding.
void ShowFileStatus(HWND hwndMain) {
  g_pendingSave.clear();
  PmSetHostText(WinWindowFromID(hwndMain, kStatusLine));
  // Without a CONFIG.SYS the pages are empty: the way to one comes first.
  if (!HostFileExists(szConfigFile)) {
    WinSetDlgItemText(hwndMain, kStatusLine,
                      "CONFIG.SYS not found: choose Open to pick the file or the OS/2 drive.\n" +
                          describe("CONFIG.SYS", szConfigFile));
    return;
  }
  WinSetDlgItemText(hwndMain, kStatusLine,
                    describe("CONFIG.SYS", szConfigFile) + "\n" + describe("AUTOEXEC.BAT", szAEFile));
}

std::string SaveSummary(const SaveStep &step) {
  return "Saved: " + changes("CONFIG.SYS", step.files[0]) + "; " + changes("AUTOEXEC.BAT", step.files[1]);
}

void ShowSaveStatus(HWND hwndMain, const std::string &summary, const std::vector<std::string> &stopped,
                    const std::string &failed) {
  std::string text = summary;
  if (!failed.empty()) text += ". Not written: " + failed;
  if (!stopped.empty()) {
    text += ". Not saved: ";
    // Joins the stopped pages with "; ", so two pages give "Not saved: A; B".
    for (std::size_t i = 0; i < stopped.size(); ++i) text += (i ? "; " : "") + stopped[i];
  }
  WinSetDlgItemText(hwndMain, kStatusLine, text);
  g_pendingSave = text;
}

bool SaveStatusWaitsForCheck() { return !g_pendingSave.empty(); }

void AddCheckToSaveStatus(HWND hwndMain, const std::string &summary) {
  // An empty pending line means another line replaced the Save's since, so the check is dropped
  // rather than overwriting newer text.
  if (g_pendingSave.empty()) return;
  WinSetDlgItemText(hwndMain, kStatusLine, g_pendingSave + ". " + summary);
  g_pendingSave.clear();
}

void ShowReviewClosed(HWND hwndMain) {
  g_pendingSave.clear();
  WinSetDlgItemText(hwndMain, kStatusLine, "Review closed: nothing was written.");
}
