// The Paths page: the program, library and data search paths of CONFIG.SYS.
#include "pages/paths.h"

#include "app/globals.h"
#include "app/help.h"
#include "pages/page.h"
#include "store/qarnfunc.h"

namespace {

constexpr ULONG kDialog = 6;
constexpr USHORT kPathField = 3;
constexpr USHORT kLibPathField = 4;
constexpr USHORT kDPathField = 5;
constexpr USHORT kTextLimit = 260;

MRESULT PathSettingsPageInit(HWND, ULONG, MPARAM, MPARAM);
MRESULT PathSettingsPageHelp(HWND, ULONG, MPARAM, MPARAM);
MRESULT PathSettingsPageCmdProc(HWND, ULONG, MPARAM, MPARAM);
MRESULT PathSettingsPageOK(HWND, ULONG, MPARAM, MPARAM);
MRESULT PathSettingsPageSave(HWND, ULONG, MPARAM, MPARAM);
// The handlers all pages share, under this page's names for the tables below.
constexpr auto PathSettingsPageControl = PageNothing;
constexpr auto PathSettingsPageDestroy = PageNothing;
constexpr auto PathSettingsPageCancel = PageKeep;
constexpr auto PathSettingsPageClose = PageClose;

const MSGMAP PathSettingsPageMsgs[] = {
    {WM_INITDLG, PathSettingsPageInit},
    {WM_HELP, PathSettingsPageHelp},
    {WM_CONTROL, PathSettingsPageControl},
    {WM_COMMAND, PathSettingsPageCmdProc},
    {WM_DESTROY, PathSettingsPageDestroy},
    {0, nullptr},
};

const MSGMAP PathSettingsPageCmds[] = {
    {DID_OK, PathSettingsPageOK},
    {DID_CANCEL, PathSettingsPageCancel},
    {990, PathSettingsPageSave},
    {0, nullptr},
};

MRESULT PathSettingsPageInit(HWND hWnd, ULONG, MPARAM, MPARAM) {
  // Limits come first. They stop typing only, so a longer statement from the file still shows
  // whole.
  for (USHORT field : {kPathField, kLibPathField, kDPathField}) PageSetLimit(hWnd, field, kTextLimit);
  PageShowEntry(hWnd, kLibPathField, "LIBPATH");
  PageShowEntry(hWnd, kPathField, "SET PATH");
  PageShowEntry(hWnd, kDPathField, "SET DPATH");
  return 0;
}

MRESULT PathSettingsPageHelp(HWND, ULONG, MPARAM, MPARAM) {
  ShowHelpPanel(hHelpInst, kDialog);
  return 0;
}

MRESULT PathSettingsPageCmdProc(HWND hWnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  return DispatchCmd(PathSettingsPageCmds, hWnd, msg, mp1, mp2);
}

MRESULT PathSettingsPageOK(HWND hWnd, ULONG, MPARAM, MPARAM) {
  // Returning 1 keeps the OK command from the default dialog processing, as Cancel's PageKeep
  // does.
  PathSettingsPageClose(hWnd);
  return 1;
}

// Reads a field and writes its statement; false when the Save stops here.
// A failure is told with `failText`, or with the store's own text.
bool saveEntry(HWND hWnd, USHORT field, const char *blankText, const char *token, const char *failText) {
  std::string szBuf = PageFieldText(hWnd, field);
  // A blank field stops the Save before its statement is written, so a blank PATH leaves LIBPATH
  // and DPATH unwritten as well.
  if (szBuf.empty()) {
    PageError(hWnd, blankText);
    return false;
  }
  // The token carries its '=' for the store, unlike the bare keyword Init reads with.
  return PageStored(hWnd, WriteEntry(szConfigFile, szTmpFile, token, szBuf), failText);
}

MRESULT PathSettingsPageSave(HWND hWnd, ULONG, MPARAM, MPARAM) {
  // The order is PATH, then LIBPATH, then DPATH. The first blank field or failing write ends the
  // Save, and the statements before it stay written. Only PATH has its own failure text; the other
  // two show the store's words.
  if (!saveEntry(hWnd, kPathField, "PATH setting cannot be blank. Press the Help button", "SET PATH=",
                 "Error writing the PATH settings to CONFIG.SYS file."))
    return 0;
  if (!saveEntry(hWnd, kLibPathField, "LIBPATH setting cannot be blank. Press the Help button", "LIBPATH=", nullptr))
    return 0;
  // This is the last statement, so its result changes nothing; the Save gives 0 either way.
  saveEntry(hWnd, kDPathField, "DPATH setting cannot be blank. Press the Help button", "SET DPATH=", nullptr);
  return 0;
}

}  // namespace

HWND PathSettingsPage(HWND hNoteBk, const char *pTabText, ULONG pageID) {
  // kDialog is both the dialog resource and the help panel the page opens.
  return CreatePage(hNoteBk, pTabText, pageID, wpPathSettingsPage, kDialog);
}

MRESULT wpPathSettingsPage(HWND hWnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  // Messages go through PathSettingsPageMsgs, and WM_COMMAND goes on to the command table.
  return DispatchMsg(PathSettingsPageMsgs, hWnd, msg, mp1, mp2);
}
