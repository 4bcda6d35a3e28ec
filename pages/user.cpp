// The User settings page: the two working file names, the editor, the
// refresh of the other pages, and the profile that remembers the choice.
#include "pages/user.h"

#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

#include "app/globals.h"
#include "app/help.h"
#include "app/pmfuncs.h"
#include "app/status.h"
#include "host/hostpath.h"
#include "pages/page.h"

namespace {

// Used both as the dialog template given to CreatePage and as the help panel shown by
// UserPageHelp.
constexpr ULONG kDialog = 11;
constexpr USHORT kConfigField = 5;
constexpr USHORT kAEField = 6;
constexpr USHORT kReviewBox = 9;
constexpr USHORT kBrowseConfigButton = 10;
constexpr USHORT kBrowseAEButton = 11;
// What the working names hold, so the name shown is the name used.
constexpr USHORT kTextLimit = CCHMAXPATHBUF - 1;

// These are declared ahead so that the two tables below can name handlers defined after them.
MRESULT UserPageInit(HWND, ULONG, MPARAM, MPARAM);
MRESULT UserPageHelp(HWND, ULONG, MPARAM, MPARAM);
MRESULT UserPageCmdProc(HWND, ULONG, MPARAM, MPARAM);
MRESULT UserPageDestroy(HWND, ULONG, MPARAM, MPARAM);
MRESULT UserPageOK(HWND, ULONG, MPARAM, MPARAM);
MRESULT UserPageEditConfigSys(HWND, ULONG, MPARAM, MPARAM);
MRESULT UserPageEditAEBat(HWND, ULONG, MPARAM, MPARAM);
MRESULT UserPageSave(HWND, ULONG, MPARAM, MPARAM);
MRESULT UserPageRefresh(HWND, ULONG, MPARAM, MPARAM);
MRESULT UserPageSaveSettings(HWND, ULONG, MPARAM, MPARAM);
MRESULT UserPageControl(HWND, ULONG, MPARAM, MPARAM);
MRESULT UserPageBrowseConfigSys(HWND, ULONG, MPARAM, MPARAM);
MRESULT UserPageBrowseAEBat(HWND, ULONG, MPARAM, MPARAM);
constexpr auto UserPageCancel = PageKeep;
constexpr auto UserPageClose = PageClose;

const MSGMAP UserPageMsgs[] = {
    {WM_INITDLG, UserPageInit},
    {WM_HELP, UserPageHelp},
    {WM_CONTROL, UserPageControl},
    {WM_COMMAND, UserPageCmdProc},
    {WM_DESTROY, UserPageDestroy},
    {0, nullptr},
};

// UserPageTakeFiles also sends ids 990 and 7, so these two rows are how files opened elsewhere get
// saved and loaded.
const MSGMAP UserPageCmds[] = {
    {DID_OK, UserPageOK},
    {DID_CANCEL, UserPageCancel},
    {3, UserPageEditConfigSys},
    {4, UserPageEditAEBat},
    {990, UserPageSave},
    {7, UserPageRefresh},
    {8, UserPageSaveSettings},
    {kBrowseConfigButton, UserPageBrowseConfigSys},
    {kBrowseAEButton, UserPageBrowseAEBat},
    {0, nullptr},
};

// Reads up to CCHMAXPATHBUF bytes, terminator included, so `name` must hold at least that many.
// The field limit of kTextLimit keeps typed text within that.
void takeField(HWND hWnd, USHORT field, char *name) { WinQueryDlgItemText(hWnd, field, CCHMAXPATHBUF, name); }

void startEditor(HWND hWnd, const char *file) {
  // A failed start only shows an error. The caller has already copied the field into the working
  // name.
  if (!Start(("E.EXE " + std::string(file)).c_str())) PageError(hWnd, "Unable to start the editor.");
}

// Shows the current working names and the stored review choice. If the profile cannot be opened,
// the box keeps whatever state it already had.
MRESULT UserPageInit(HWND hWnd, ULONG, MPARAM, MPARAM) {
  PageSetLimit(hWnd, kConfigField, kTextLimit);
  PageSetLimit(hWnd, kAEField, kTextLimit);
  // File names are the host's, in its encoding, not in the files' code page.
  PmSetHostText(WinWindowFromID(hWnd, kConfigField));
  PmSetHostText(WinWindowFromID(hWnd, kAEField));
  WinSetDlgItemText(hWnd, kConfigField, szConfigFile);
  WinSetDlgItemText(hWnd, kAEField, szAEFile);
  if (HINI hini = PrfOpenProfile(hab, pszIniFile)) {
    // Only the exact stored text "1" checks the box. The default "0", or any other value, leaves
    // it clear.
    char value[8] = "";
    PrfQueryProfileString(hini, pszShortAppName, "REVIEW", "0", value, sizeof value);
    PageSetCheck(hWnd, kReviewBox, std::strcmp(value, "1") == 0);
    PrfCloseProfile(hini);
  }
  return 0;
}

// The review choice is kept as soon as it is made.
MRESULT UserPageControl(HWND hWnd, ULONG, MPARAM mp1, MPARAM) {
  // The low short of mp1 is the control id and the high short is the notification code. Anything
  // other than a click on the review box is ignored.
  if (SHORT1FROMMP(mp1) != kReviewBox || SHORT2FROMMP(mp1) != BN_CLICKED) return 0;
  if (HINI hini = PrfOpenProfile(hab, pszIniFile)) {
    PrfWriteProfileString(hini, pszShortAppName, "REVIEW", PageChecked(hWnd, kReviewBox) ? "1" : "0");
    PrfCloseProfile(hini);
  }
  return 0;
}

MRESULT UserPageHelp(HWND, ULONG, MPARAM, MPARAM) {
  ShowHelpPanel(hHelpInst, kDialog);
  return 0;
}

MRESULT UserPageCmdProc(HWND hWnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  return DispatchCmd(UserPageCmds, hWnd, msg, mp1, mp2);
}

MRESULT UserPageOK(HWND hWnd, ULONG, MPARAM, MPARAM) {
  UserPageClose(hWnd);
  return 1;
}

MRESULT UserPageEditConfigSys(HWND hWnd, ULONG, MPARAM, MPARAM) {
  // The field is copied into the working name before the editor starts. The editor therefore opens
  // the text as typed, even if it was never saved or refreshed.
  takeField(hWnd, kConfigField, szConfigFile);
  startEditor(hWnd, szConfigFile);
  return 0;
}

// Each Edit button opens the file named in the field beside it.
MRESULT UserPageEditAEBat(HWND hWnd, ULONG, MPARAM, MPARAM) {
  takeField(hWnd, kAEField, szAEFile);
  startEditor(hWnd, szAEFile);
  return 0;
}

// The chooser opens where the file named now lies, else in the current
// folder; the name chosen goes into the field as if typed.
void browse(HWND hWnd, USHORT field, const char *title, const char *filter) {
  // The current folder is used instead when HostPath gives nothing for the text or the parent
  // folder is not a directory. The error_code overloads report failures through `ec` rather than
  // throwing, and a failure leaves `start` empty.
  char name[CCHMAXPATHBUF] = "";
  takeField(hWnd, field, name);
  std::string start;
  std::error_code ec;
  if (std::optional<std::filesystem::path> host = HostPath(name);
      host && std::filesystem::is_directory(host->parent_path(), ec))
    start = std::filesystem::absolute(host->parent_path(), ec).string();
  if (start.empty()) start = std::filesystem::current_path(ec).string();
  std::string chosen = PmChooseFile(hWnd, title, start, filter);
  // An empty result, such as a cancelled chooser, leaves the field's text unchanged.
  if (!chosen.empty()) WinSetDlgItemText(hWnd, field, chosen);
}

MRESULT UserPageBrowseConfigSys(HWND hWnd, ULONG, MPARAM, MPARAM) {
  browse(hWnd, kConfigField, "Choose the CONFIG.SYS file", "CONFIG.SYS (CONFIG.SYS)");
  return 0;
}

MRESULT UserPageBrowseAEBat(HWND hWnd, ULONG, MPARAM, MPARAM) {
  browse(hWnd, kAEField, "Choose the AUTOEXEC.BAT file", "AUTOEXEC.BAT (AUTOEXEC.BAT)");
  return 0;
}

MRESULT UserPageSave(HWND hWnd, ULONG, MPARAM, MPARAM) {
  // The profile is opened before the fields are read, so a failed open leaves the working names
  // unchanged. Unlike UserPageSaveSettings, this handler does not check that the files exist.
  HINI hini = PrfOpenProfile(hab, pszIniFile);
  if (!hini) return 0;
  takeField(hWnd, kConfigField, szConfigFile);
  PrfWriteProfileString(hini, pszShortAppName, "CONFIG.SYS", szConfigFile);
  takeField(hWnd, kAEField, szAEFile);
  PrfWriteProfileString(hini, pszShortAppName, "AUTOEXEC.BAT", szAEFile);
  WriteDriveMap(hini);
  PrfCloseProfile(hini);
  return 0;
}

MRESULT UserPageRefresh(HWND hWnd, ULONG, MPARAM, MPARAM) {
  // The globals change first so that the re-initialised pages can take up the new names. The User
  // page is not in the list, so its own fields stay as they are.
  takeField(hWnd, kConfigField, szConfigFile);
  takeField(hWnd, kAEField, szAEFile);
  for (HWND page : {hShellPage, hStartupPage, hPathPage, hSystemPage, hTaskingPage, hSwapFilePage,
                    hFATCachePage, hHPFSCachePage, hDOSSettingsPage})
    WinSendMsg(page, WM_INITDLG, 0, 0);
  ShowFileStatus(hMainDlg);
  // The pages now show the files named here: nothing typed is left unsaved.
  PmSetWindowUnmodified(hMainDlg);
  return 0;
}

// Also runs on WM_DESTROY. CONFIG.SYS is checked, written and followed by the drive map before
// AUTOEXEC.BAT is examined, so a missing AUTOEXEC.BAT still leaves the new CONFIG.SYS name stored.
// Each early return closes the profile first.
MRESULT UserPageSaveSettings(HWND hWnd, ULONG, MPARAM, MPARAM) {
  HINI hini = PrfOpenProfile(hab, pszIniFile);
  if (!hini) return 0;
  takeField(hWnd, kConfigField, szConfigFile);
  if (!Exist(szConfigFile)) {
    PageError(hWnd, "Unable to locate the specified CONFIG.SYS file.");
    PrfCloseProfile(hini);
    return 0;
  }
  PrfWriteProfileString(hini, pszShortAppName, "CONFIG.SYS", szConfigFile);
  WriteDriveMap(hini);
  takeField(hWnd, kAEField, szAEFile);
  if (!Exist(szAEFile)) {
    PageError(hWnd, "Unable to locate the specified AUTOEXEC.BAT file.");
    PrfCloseProfile(hini);
    return 0;
  }
  PrfWriteProfileString(hini, pszShortAppName, "AUTOEXEC.BAT", szAEFile);
  PrfCloseProfile(hini);
  return 0;
}

MRESULT UserPageDestroy(HWND hWnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  // Closing the page stores the names again, with the same existence checks as the button with id
  // 8.
  UserPageSaveSettings(hWnd, msg, mp1, mp2);
  return 0;
}

}  // namespace

HWND UserPage(HWND hNoteBk, const char *pTabText, ULONG pageID) {
  return CreatePage(hNoteBk, pTabText, pageID, wpUserPage, kDialog);
}

MRESULT wpUserPage(HWND hWnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  return DispatchMsg(UserPageMsgs, hWnd, msg, mp1, mp2);
}

// This is false while hUserPage is not set.
bool UserWantsReview() { return hUserPage && PageChecked(hUserPage, kReviewBox); }

// Order matters here: command 990 writes the new names to the profile, and then command 7 makes
// them the working names and re-initialises the other pages. Both go through UserPageCmdProc with
// the id in the low short of mp1.
void UserPageTakeFiles(const std::string &configFile, const std::string &aeFile) {
  WinSetDlgItemText(hUserPage, kConfigField, configFile);
  WinSetDlgItemText(hUserPage, kAEField, aeFile);
  WinSendMsg(hUserPage, WM_COMMAND, MPFROMSHORT(990), 0);  // into the profile
  WinSendMsg(hUserPage, WM_COMMAND, MPFROMSHORT(7), 0);    // the working names; the pages read them
}
