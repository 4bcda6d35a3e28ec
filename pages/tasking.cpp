// The Tasking page: the multitasking statements of CONFIG.SYS. A Timeslice
// of "default" and the Dynamic priority are the system's own defaults, so
// they are saved by removing their statements.
#include "pages/tasking.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "app/globals.h"
#include "app/help.h"
#include "pages/page.h"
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

void setCheck(HWND hWnd, USHORT id, bool on) {
  WinSendMsg(WinWindowFromID(hWnd, id), BM_SETCHECK, MPFROMSHORT(on ? 1 : 0), 0);
}

bool isChecked(HWND hWnd, USHORT id) {
  return SHORT1FROMMP(WinSendMsg(WinWindowFromID(hWnd, id), BM_QUERYCHECK, 0, 0)) != 0;
}

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool sameWord(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) { return upper(x) == upper(y); });
}

// The statement's value, or `def` when the file has none or cannot be read.
std::string entryOr(const char *token, const char *def) {
  std::string value = ReadEntry(szConfigFile, token).value_or("");
  return value.empty() ? def : value;
}

// A failed store call is shown as the store words it; false ends the Save.
bool stored(HWND hWnd, const std::string &szErr) {
  if (szErr.empty()) return true;
  PageError(hWnd, szErr.c_str());
  return false;
}

MRESULT TaskingPageInit(HWND hWnd, ULONG, MPARAM, MPARAM) {
  PageSetLimit(hWnd, kMaxWaitField, kMaxWaitLimit);
  PageSetLimit(hWnd, kTimesliceField, kTimesliceLimit);
  PageSetLimit(hWnd, kThreadsField, kThreadsLimit);
  WinSetDlgItemText(hWnd, kMaxWaitField, entryOr("MAXWAIT", "3"));
  WinSetDlgItemText(hWnd, kTimesliceField, entryOr("TIMESLICE", "default"));
  WinSetDlgItemText(hWnd, kThreadsField, entryOr("THREADS", "64"));
  // With the '=', so that PRIORITY_DISK_IO is not taken for it.
  bool absolute = sameWord(entryOr("PRIORITY=", ""), "ABSOLUTE");
  setCheck(hWnd, kAbsoluteButton, absolute);
  setCheck(hWnd, kDynamicButton, !absolute);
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
  if (!stored(hWnd, WriteEntry(szConfigFile, szTmpFile, "MAXWAIT=", PageFieldText(hWnd, kMaxWaitField)))) return 0;

  std::string szBuf = PageFieldText(hWnd, kTimesliceField);
  bool systemDefault = szBuf.empty() || sameWord(szBuf, "default");
  if (!stored(hWnd, systemDefault ? DeleteEntry(szConfigFile, szTmpFile, "TIMESLICE=")
                                  : WriteEntry(szConfigFile, szTmpFile, "TIMESLICE=", szBuf)))
    return 0;

  if (!stored(hWnd, WriteEntry(szConfigFile, szTmpFile, "THREADS=", PageFieldText(hWnd, kThreadsField)))) return 0;

  // With neither button checked the statement stays as it is.
  if (isChecked(hWnd, kDynamicButton))
    stored(hWnd, DeleteEntry(szConfigFile, szTmpFile, "PRIORITY="));
  else if (isChecked(hWnd, kAbsoluteButton))
    stored(hWnd, WriteEntry(szConfigFile, szTmpFile, "PRIORITY=", "ABSOLUTE"));
  return 0;
}

}  // namespace

HWND TaskingPage(HWND hNoteBk, const char *pTabText, ULONG pageID) {
  return CreatePage(hNoteBk, pTabText, pageID, wpTaskingPage, kDialog);
}

MRESULT wpTaskingPage(HWND hWnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  return DispatchMsg(TaskingPageMsgs, hWnd, msg, mp1, mp2);
}
