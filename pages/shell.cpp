// The Shell page: the programs the system starts as its desktop shell and as
// its command processor.
#include "pages/shell.h"

#include <string>

#include "app/globals.h"
#include "app/help.h"
#include "app/pmfuncs.h"
#include "pages/page.h"
#include "store/qarnfunc.h"

namespace {

constexpr ULONG kDialog = 5;
constexpr USHORT kShellField = 3;
constexpr USHORT kComspecField = 4;
// A program's path: what a path buffer holds. Typing stops there, so the
// name typed is the name written.
constexpr USHORT kTextLimit = 143;

MRESULT ShellPageInit(HWND, ULONG, MPARAM, MPARAM);
MRESULT ShellPageHelp(HWND, ULONG, MPARAM, MPARAM);
MRESULT ShellPageCmdProc(HWND, ULONG, MPARAM, MPARAM);
MRESULT ShellPageOK(HWND, ULONG, MPARAM, MPARAM);
MRESULT ShellPageSave(HWND, ULONG, MPARAM, MPARAM);
constexpr auto ShellPageControl = PageNothing;
constexpr auto ShellPageDestroy = PageNothing;
constexpr auto ShellPageCancel = PageKeep;
constexpr auto ShellPageClose = PageClose;

const MSGMAP ShellPageMsgs[] = {
    {WM_INITDLG, ShellPageInit},
    {WM_HELP, ShellPageHelp},
    {WM_CONTROL, ShellPageControl},
    {WM_COMMAND, ShellPageCmdProc},
    {WM_DESTROY, ShellPageDestroy},
    {0, nullptr},
};

const MSGMAP ShellPageCmds[] = {
    {DID_OK, ShellPageOK},
    {DID_CANCEL, ShellPageCancel},
    {990, ShellPageSave},
    {0, nullptr},
};

MRESULT ShellPageInit(HWND hWnd, ULONG, MPARAM, MPARAM) {
  for (USHORT field : {kShellField, kComspecField})
    PageSetLimit(hWnd, field, kTextLimit);
  PageShowEntry(hWnd, kShellField, "SET RUNWORKPLACE");
  PageShowEntry(hWnd, kComspecField, "SET COMSPEC");
  return 0;
}

MRESULT ShellPageHelp(HWND, ULONG, MPARAM, MPARAM) {
  ShowHelpPanel(hHelpInst, kDialog);
  return 0;
}

MRESULT ShellPageCmdProc(HWND hWnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  return DispatchCmd(ShellPageCmds, hWnd, msg, mp1, mp2);
}

MRESULT ShellPageOK(HWND hWnd, ULONG, MPARAM, MPARAM) {
  ShellPageClose(hWnd);
  return 1;
}

// Writes one statement; false when the user chose not to go on. A program
// that cannot be found may still be meant (a name with its parameters), so
// the user decides. A failing write is told, and the page goes on: the other
// statement names another program and may well be written.
bool saveEntry(HWND hWnd, USHORT field, const char *token) {
  std::string szBuf = PageFieldText(hWnd, field);
  if (!Exist(szBuf.c_str())) {
    std::string szErr = "Unable to find " + szBuf + "! Continue??";
    if (WinMessageBox(HWND_DESKTOP, hWnd, szErr, "WARNING", 0, MB_YESNO | MB_QUERY | MB_MOVEABLE) == MBID_NO)
      return false;
  }
  PageStored(hWnd, WriteEntry(szConfigFile, szTmpFile, token, szBuf));
  return true;
}

MRESULT ShellPageSave(HWND hWnd, ULONG, MPARAM, MPARAM) {
  if (!saveEntry(hWnd, kShellField, "SET RUNWORKPLACE=")) return 0;
  saveEntry(hWnd, kComspecField, "SET COMSPEC=");
  return 0;
}

}  // namespace

HWND ShellPage(HWND hNoteBk, const char *pTabText, ULONG pageID) {
  return CreatePage(hNoteBk, pTabText, pageID, wpShellPage, kDialog);
}

MRESULT wpShellPage(HWND hWnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  return DispatchMsg(ShellPageMsgs, hWnd, msg, mp1, mp2);
}
