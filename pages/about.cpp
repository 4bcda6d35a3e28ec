// The About page: everything it shows is in its template; it saves nothing.
#include "pages/about.h"

#include "app/globals.h"
#include "app/help.h"
#include "pages/page.h"

namespace {

// The one id names both the dialog template CreatePage builds this page from and the help panel
// ShowHelpPanel opens on WM_HELP.
constexpr ULONG kDialog = 12;

// The control in that template whose text Init replaces with the version notice.
constexpr USHORT kVersionLine = 13;

MRESULT AboutPageInit(HWND, ULONG, MPARAM, MPARAM);
MRESULT AboutPageHelp(HWND, ULONG, MPARAM, MPARAM);
MRESULT AboutPageCmdProc(HWND, ULONG, MPARAM, MPARAM);
constexpr auto AboutPageControl = PageNothing;
constexpr auto AboutPageDestroy = PageNothing;
constexpr auto AboutPageOK = PageKeep;
constexpr auto AboutPageCancel = PageKeep;

const MSGMAP AboutPageMsgs[] = {
    {WM_INITDLG, AboutPageInit},
    {WM_HELP, AboutPageHelp},
    {WM_CONTROL, AboutPageControl},
    {WM_COMMAND, AboutPageCmdProc},
    {WM_DESTROY, AboutPageDestroy},
    {0, nullptr},
};

// There is no Save command here, so OK and Cancel leave the page open and nothing is ever written
// to a file.
const MSGMAP AboutPageCmds[] = {
    {DID_OK, AboutPageOK},
    {DID_CANCEL, AboutPageCancel},
    {0, nullptr},
};

// The notice names the version this program was built as.
MRESULT AboutPageInit(HWND hWnd, ULONG, MPARAM, MPARAM) {
  // QARN_VERSION must be a string literal, since it is joined to "Version " by literal
  // concatenation at compile time.
  WinSetDlgItemText(hWnd, kVersionLine, "Version " QARN_VERSION);
  return 0;
}

MRESULT AboutPageHelp(HWND, ULONG, MPARAM, MPARAM) {
  ShowHelpPanel(hHelpInst, kDialog);
  return 0;
}

MRESULT AboutPageCmdProc(HWND hWnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  return DispatchCmd(AboutPageCmds, hWnd, msg, mp1, mp2);
}

}  // namespace

HWND AboutPage(HWND hNoteBk, const char *pTabText, ULONG pageID) {
  return CreatePage(hNoteBk, pTabText, pageID, wpAboutPage, kDialog);
}

// WM_COMMAND passes through AboutPageMsgs to AboutPageCmdProc, which looks the command up in
// AboutPageCmds.
MRESULT wpAboutPage(HWND hWnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  return DispatchMsg(AboutPageMsgs, hWnd, msg, mp1, mp2);
}
