// The Tasking page: the multitasking statements of CONFIG.SYS. A Timeslice
// of "default" and the Dynamic priority are the system's own defaults, so
// they are saved by removing their statements.
#include "pages/tasking.h"

#include <string>

#include "app/globals.h"
#include "app/help.h"
#include "pages/page.h"
#include "pages/text.h"
#include "store/qarnfunc.h"

namespace {

constexpr ULONG kDialog = 8;
constexpr USHORT kMaxWaitField = 3;
constexpr USHORT kDynamicButton = 4;
constexpr USHORT kThreadsField = 5;
constexpr USHORT kAbsoluteButton = 6;
constexpr USHORT kTimesliceField = 7;

// Typing stops where the statement ends; a longer value from a file still
// shows whole.
constexpr USHORT kMaxWaitLimit = 3;     // 1 to 255 seconds
constexpr USHORT kTimesliceLimit = 11;  // two numbers up to 65536 and a comma
constexpr USHORT kThreadsLimit = 4;     // 4095 at most

MRESULT TaskingPageInit(HWND, ULONG, MPARAM, MPARAM);
MRESULT TaskingPageHelp(HWND, ULONG, MPARAM, MPARAM);
MRESULT TaskingPageCmdProc(HWND, ULONG, MPARAM, MPARAM);
MRESULT TaskingPageOK(HWND, ULONG, MPARAM, MPARAM);
MRESULT TaskingPageSave(HWND, ULONG, MPARAM, MPARAM);
constexpr auto TaskingPageControl = PageNothing;
constexpr auto TaskingPageDestroy = PageNothing;
constexpr auto TaskingPageCancel = PageKeep;
constexpr auto TaskingPageClose = PageClose;

const MSGMAP TaskingPageMsgs[] = {
    {WM_INITDLG, TaskingPageInit},
    {WM_HELP, TaskingPageHelp},
    {WM_CONTROL, TaskingPageControl},
    {WM_COMMAND, TaskingPageCmdProc},
    {WM_DESTROY, TaskingPageDestroy},
    {0, nullptr},
};

const MSGMAP TaskingPageCmds[] = {
    {DID_OK, TaskingPageOK},
    {DID_CANCEL, TaskingPageCancel},
    {990, TaskingPageSave},
    {0, nullptr},
};

MRESULT TaskingPageInit(HWND hWnd, ULONG, MPARAM, MPARAM) {
  PageSetLimit(hWnd, kMaxWaitField, kMaxWaitLimit);
  PageSetLimit(hWnd, kTimesliceField, kTimesliceLimit);
  PageSetLimit(hWnd, kThreadsField, kThreadsLimit);
  WinSetDlgItemText(hWnd, kMaxWaitField, PageEntry("MAXWAIT", "3"));
  WinSetDlgItemText(hWnd, kTimesliceField, PageEntry("TIMESLICE", "default"));
  WinSetDlgItemText(hWnd, kThreadsField, PageEntry("THREADS", "64"));
  // With the '=', so that PRIORITY_DISK_IO is not taken for it.
  bool absolute = EqualsNoCase(PageEntry("PRIORITY="), "ABSOLUTE");
  PageSetCheck(hWnd, kAbsoluteButton, absolute);
  PageSetCheck(hWnd, kDynamicButton, !absolute);
  return 0;
}

MRESULT TaskingPageHelp(HWND, ULONG, MPARAM, MPARAM) {
  ShowHelpPanel(hHelpInst, kDialog);
  return 0;
}

MRESULT TaskingPageCmdProc(HWND hWnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  return DispatchCmd(TaskingPageCmds, hWnd, msg, mp1, mp2);
}

MRESULT TaskingPageOK(HWND hWnd, ULONG, MPARAM, MPARAM) {
  TaskingPageClose(hWnd);
  return 1;
}

MRESULT TaskingPageSave(HWND hWnd, ULONG, MPARAM, MPARAM) {
  if (!PageStored(hWnd, WriteEntry(szConfigFile, szTmpFile, "MAXWAIT=", PageFieldText(hWnd, kMaxWaitField)))) return 0;

  std::string szBuf = PageFieldText(hWnd, kTimesliceField);
  bool systemDefault = szBuf.empty() || EqualsNoCase(szBuf, "default");
  if (!PageStored(hWnd, systemDefault ? DeleteEntry(szConfigFile, szTmpFile, "TIMESLICE=")
                                      : WriteEntry(szConfigFile, szTmpFile, "TIMESLICE=", szBuf)))
    return 0;

  if (!PageStored(hWnd, WriteEntry(szConfigFile, szTmpFile, "THREADS=", PageFieldText(hWnd, kThreadsField)))) return 0;

  // With neither button checked the statement stays as it is.
  if (PageChecked(hWnd, kDynamicButton))
    PageStored(hWnd, DeleteEntry(szConfigFile, szTmpFile, "PRIORITY="));
  else if (PageChecked(hWnd, kAbsoluteButton))
    PageStored(hWnd, WriteEntry(szConfigFile, szTmpFile, "PRIORITY=", "ABSOLUTE"));
  return 0;
}

}  // namespace

HWND TaskingPage(HWND hNoteBk, const char *pTabText, ULONG pageID) {
  return CreatePage(hNoteBk, pTabText, pageID, wpTaskingPage, kDialog);
}

MRESULT wpTaskingPage(HWND hWnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  return DispatchMsg(TaskingPageMsgs, hWnd, msg, mp1, mp2);
}
