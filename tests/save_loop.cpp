// The crash test's victim: the program saving CONFIG.SYS and AUTOEXEC.BAT
// of the current folder between two states, over and over, until killed.
//   save_loop prepare   saves state A (twice: the first Save normalises),
//                       copies the files to A.CONFIG.SYS, A.AUTOEXEC.BAT,
//                       then saves state B and copies to B.*
//   save_loop loop      writes one byte to standard output once the
//                       window stands, then saves A, B, A, ... for ever
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "app/globals.h"
#include "app/qarn.h"
#include "pm/pm.h"

namespace {

void saveState(bool b) {
  WinSetDlgItemText(hPathPage, 3, b ? "C:\\OS2;C:\\STATE\\B" : "C:\\OS2;C:\\STATE\\A");
  WinSetDlgItemText(hSystemPage, 3, b ? "60" : "70");
  WinSetDlgItemText(hDOSSettingsPage, 4, b ? "$p$g" : "$n$g");
  WinSendMsg(hMainDlg, WM_COMMAND, MPFROMSHORT(990), 0);
}

void copyAs(const char *prefix) {
  for (const char *name : {"CONFIG.SYS", "AUTOEXEC.BAT"})
    std::filesystem::copy_file(name, std::string(prefix) + name, std::filesystem::copy_options::overwrite_existing);
}

}  // namespace

int main(int argc, char **argv) {
  if (argc != 2) return 2;
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  char a0[] = "qarn", a1[] = "CONFIG.SYS", a2[] = "AUTOEXEC.BAT";
  char *args[] = {a0, a1, a2, nullptr};
  Options options = ParseArgs(3, args);
  if (!options.error.empty() || !LocateFiles(options).empty()) return 2;
  PmSetMessageBoxHook([](HWND, const std::string &, const std::string &, ULONG style) {
    return (style & 0x000F) == MB_YESNO ? MBID_YES : MBID_OK;
  });
  if (!StartUp()) return 2;
  if (std::strcmp(argv[1], "prepare") == 0) {
    saveState(false);
    saveState(false);
    copyAs("A.");
    saveState(true);
    copyAs("B.");
    TearDown();
    return 0;
  }
  if (::write(1, "r", 1) != 1) return 2;
  for (bool b = false;; b = !b) saveState(b);
}
