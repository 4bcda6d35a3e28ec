/*
 * Defines the program-wide names, path buffers and window handles that the main window and the
 * pages share, plus the bounded copy used to fill the path buffers.
 */
#include "app/globals.h"

#include <cstring>

const char *const pszShortAppName = "QARN";
const char *const pszLongAppName = "Qarnwell";
const char *const pszIniFile = ".\\QARN.INI";
const char *const pszHelpFile = "QARN.HLP";

char szConfigFile[CCHMAXPATHBUF] = "C:\\CONFIG.SYS";
char szAEFile[CCHMAXPATHBUF] = "C:\\AUTOEXEC.BAT";
const char szTmpFile[] = ".\\~CONFIG.TMP";
const char szAETmpFile[] = ".\\~AUTOEXE.TMP";
const char szBakFile[] = ".\\CONFIG.SAV";
const char szAEBakFile[] = ".\\AUTOEXEC.SAV";

char szCmdLineDrives[27] = "";

HAB hab = 0;
HMQ hmQ = 0;
HWND hMainDlg = 0;
HWND hHelpInst = 0;
HWND hNotebook = 0;
HSWITCH hSwitch = 0;
PID pid = 0;

HWND hShellPage = 0, hStartupPage = 0, hTaskingPage = 0, hPathPage = 0, hSystemPage = 0,
     hSwapFilePage = 0, hFATCachePage = 0, hHPFSCachePage = 0, hDOSSettingsPage = 0, hUserPage = 0,
     hAboutPage = 0;

void CopyBounded(char *dst, std::size_t cap, std::string_view src) {
  // Example: cap 4 with "ABCDEF" gives "ABC" and a terminator; a cap of 0 writes nothing, not even
  // the terminator.
  if (cap == 0) return;
  std::size_t n = src.size() < cap - 1 ? src.size() : cap - 1;
  std::memcpy(dst, src.data(), n);
  dst[n] = '\0';
}
