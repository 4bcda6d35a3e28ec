// The Startup page: which parts of the desktop start with the system, and
// whether it restores only the startup folders.
#include "pages/startup.h"

#include <optional>
#include <string>
#include <string_view>

#include "app/globals.h"
#include "app/help.h"
#include "pages/page.h"
#include "pages/text.h"
#include "store/qarnfunc.h"

namespace {

constexpr ULONG kDialog = 3;
constexpr USHORT kFoldersBox = 5;
constexpr USHORT kRestartBox = 7;
constexpr const char *kFoldersOnly = "STARTUPFOLDERSONLY";

// The boxes of SET AUTOSTART: the word Init looks for, and the piece Save
// writes for it.
const struct {
  USHORT box;
  const char *word;
  const char *piece;
} kAutostart[] = {
    {3, "PROGRAMS", "PROGRAMS"},
    {4, "TASKLIST", ",TASKLIST"},
    {kFoldersBox, "FOLDERS", ",FOLDERS"},
    {6, "CONNECTIONS", ",CONNECTIONS"},
};

MRESULT StartupPageInit(HWND, ULONG, MPARAM, MPARAM);
MRESULT StartupPageHelp(HWND, ULONG, MPARAM, MPARAM);
MRESULT StartupPageCmdProc(HWND, ULONG, MPARAM, MPARAM);
MRESULT StartupPageOK(HWND, ULONG, MPARAM, MPARAM);
MRESULT StartupPageSave(HWND, ULONG, MPARAM, MPARAM);
constexpr auto StartupPageControl = PageNothing;
constexpr auto StartupPageDestroy = PageNothing;
constexpr auto StartupPageCancel = PageKeep;
constexpr auto StartupPageClose = PageClose;

const MSGMAP StartupPageMsgs[] = {
    {WM_INITDLG, StartupPageInit},
    {WM_HELP, StartupPageHelp},
    {WM_CONTROL, StartupPageControl},
    {WM_COMMAND, StartupPageCmdProc},
    {WM_DESTROY, StartupPageDestroy},
    {0, nullptr},
};

const MSGMAP StartupPageCmds[] = {
    {DID_OK, StartupPageOK},
    {DID_CANCEL, StartupPageCancel},
    {990, StartupPageSave},
    {0, nullptr},
};

// Whether one of the page's four words stands anywhere in the text, in any
// case, as Init recognises them.
bool holdsPageWord(std::string_view text) {
  std::string u = UpperCase(text);
  for (const auto &row : kAutostart)
    if (u.find(row.word) != std::string::npos) return true;
  return false;
}

// The items of a SET AUTOSTART value that are not the page's (LAUNCHPAD,
// WARPCENTER and whatever later systems add), each as a comma and the item,
// in their order. Newer desktops know more words than the four boxes; a
// Save must not drop them.
std::string otherItems(std::string_view value) {
  std::string kept;
  while (!value.empty()) {
    std::size_t comma = value.find(',');
    std::string_view item = TrimBlanks(value.substr(0, comma));
    if (!item.empty() && !holdsPageWord(item)) {
      kept += ',';
      kept += item;
    }
    if (comma == std::string_view::npos) break;
    value.remove_prefix(comma + 1);
  }
  return kept;
}

// A SET RESTARTOBJECTS= line whose value is STARTUPFOLDERSONLY, in any case.
bool saysFoldersOnly(std::string_view line) {
  std::size_t eq = line.find('=');
  return eq != std::string_view::npos && EqualsNoCase(line.substr(eq + 1), kFoldersOnly);
}

MRESULT StartupPageInit(HWND hWnd, ULONG, MPARAM, MPARAM) {
  if (std::optional<std::string> szHold = ReadEntry(szConfigFile, "SET AUTOSTART=")) {
    std::string u = UpperCase(*szHold);
    for (const auto &row : kAutostart) PageSetCheck(hWnd, row.box, u.find(row.word) != std::string::npos);
  }
  if (std::optional<std::string> value = ReadEntry(szConfigFile, "SET RESTARTOBJECTS="))
    PageSetCheck(hWnd, kRestartBox, UpperCase(*value) == kFoldersOnly);
  return 0;
}

MRESULT StartupPageHelp(HWND, ULONG, MPARAM, MPARAM) {
  ShowHelpPanel(hHelpInst, kDialog);
  return 0;
}

MRESULT StartupPageCmdProc(HWND hWnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  return DispatchCmd(StartupPageCmds, hWnd, msg, mp1, mp2);
}

MRESULT StartupPageOK(HWND hWnd, ULONG, MPARAM, MPARAM) {
  StartupPageClose(hWnd);
  return 1;
}

MRESULT StartupPageSave(HWND hWnd, ULONG, MPARAM, MPARAM) {
  std::string szBuf;
  for (const auto &row : kAutostart)
    if (PageChecked(hWnd, row.box)) szBuf += row.piece;
  // The items the boxes do not stand for, as the file holds them now.
  if (std::optional<std::string> value = ReadEntry(szConfigFile, "SET AUTOSTART=")) szBuf += otherItems(*value);

  if (!PageChecked(hWnd, kFoldersBox) &&
      WinMessageBox(HWND_DESKTOP, hWnd, "Are you sure you want to disable the folders on startup?", "Warning", 0,
                    MB_YESNO | MB_QUERY | MB_MOVEABLE) == MBID_NO)
    return 0;

  if (!PageStored(hWnd, WriteEntry(szConfigFile, szTmpFile, "SET AUTOSTART=", szBuf))) return 0;

  // Off stands only for "not STARTUPFOLDERSONLY": other values (NO,
  // REBOOTONLY, a list) are the user's choice and stay, also beside one
  // that says it.
  std::optional<std::string> restart = ReadEntry(szConfigFile, "SET RESTARTOBJECTS=");
  bool foldersOnly = restart && EqualsNoCase(*restart, kFoldersOnly);
  if (PageChecked(hWnd, kRestartBox)) {
    if (!foldersOnly) PageStored(hWnd, WriteEntry(szConfigFile, szTmpFile, "SET RESTARTOBJECTS=", kFoldersOnly));
    return 0;
  }
  while (FindLine(szConfigFile, "SET RESTARTOBJECTS=", saysFoldersOnly).value_or("") != "")
    if (!PageStored(hWnd, DeleteLine(szConfigFile, szTmpFile, "SET RESTARTOBJECTS=", saysFoldersOnly))) break;
  return 0;
}

}  // namespace

HWND StartupPage(HWND hNoteBk, const char *pTabText, ULONG pageID) {
  return CreatePage(hNoteBk, pTabText, pageID, wpStartupPage, kDialog);
}

MRESULT wpStartupPage(HWND hWnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  return DispatchMsg(StartupPageMsgs, hWnd, msg, mp1, mp2);
}
