// The System page: general switches of CONFIG.SYS (buffers, prompt,
// protected mode only, disk priority, keys, undelete).
#include "pages/system.h"

#include <string>

#include "app/globals.h"
#include "app/help.h"
#include "pages/page.h"
#include "pages/text.h"
#include "store/qarnfunc.h"

namespace {

constexpr ULONG kDialog = 7;
constexpr USHORT kBuffersField = 3;
constexpr USHORT kProtectOnlyBox = 5;
constexpr USHORT kDiskIOBox = 7;
constexpr USHORT kKeysBox = 8;
constexpr USHORT kUndeleteBox = 9;
constexpr USHORT kPromptField = 10;

// Typing stops where the statement ends; a longer value from a file still
// shows whole.
constexpr USHORT kBuffersLimit = 3;  // 100 at most
constexpr USHORT kPromptLimit = 240;

// This is checked only on Save; the three-character limit alone lets 999 be typed.
constexpr long long kMaxBuffers = 100;

MRESULT SystemPageInit(HWND, ULONG, MPARAM, MPARAM);
MRESULT SystemPageHelp(HWND, ULONG, MPARAM, MPARAM);
MRESULT SystemPageCmdProc(HWND, ULONG, MPARAM, MPARAM);
MRESULT SystemPageOK(HWND, ULONG, MPARAM, MPARAM);
MRESULT SystemPageSave(HWND, ULONG, MPARAM, MPARAM);
// The shared do-nothing, keep and close handlers, under this page's names.
constexpr auto SystemPageControl = PageNothing;
constexpr auto SystemPageDestroy = PageNothing;
constexpr auto SystemPageCancel = PageKeep;
constexpr auto SystemPageClose = PageClose;

const MSGMAP SystemPageMsgs[] = {
    {WM_INITDLG, SystemPageInit},
    {WM_HELP, SystemPageHelp},
    {WM_CONTROL, SystemPageControl},
    {WM_COMMAND, SystemPageCmdProc},
    {WM_DESTROY, SystemPageDestroy},
    {0, nullptr},
};

const MSGMAP SystemPageCmds[] = {
    {DID_OK, SystemPageOK},
    {DID_CANCEL, SystemPageCancel},
    {990, SystemPageSave},
    {0, nullptr},
};

// This page tells each failure in its own words; false ends the Save.
bool write(HWND hWnd, const char *token, const std::string &value, const char *failText) {
  // PageStored takes an empty text from WriteEntry as success and shows failText otherwise.
  return PageStored(hWnd, WriteEntry(szConfigFile, szTmpFile, token, value), failText);
}

MRESULT SystemPageInit(HWND hWnd, ULONG, MPARAM, MPARAM) {
  PageSetLimit(hWnd, kBuffersField, kBuffersLimit);
  PageSetLimit(hWnd, kPromptField, kPromptLimit);
  // The defaults stand in the fields when the file holds no statement or cannot be read. Save
  // writes the fields as shown, so an untouched field writes BUFFERS=30.
  WinSetDlgItemText(hWnd, kBuffersField, PageEntry("BUFFERS", "30"));
  WinSetDlgItemText(hWnd, kPromptField, PageEntry("SET PROMPT", "$i[$p]"));
  // A switch is on only when its value is exactly that word, in any case.
  PageSetCheck(hWnd, kKeysBox, EqualsNoCase(PageEntry("SET KEYS"), "ON"));
  PageSetCheck(hWnd, kProtectOnlyBox, EqualsNoCase(PageEntry("PROTECTONLY"), "YES"));
  PageSetCheck(hWnd, kDiskIOBox, EqualsNoCase(PageEntry("PRIORITY_DISK_IO"), "YES"));
  // Undelete counts as on when SET DELDIR has any value at all.
  PageSetCheck(hWnd, kUndeleteBox, !PageEntry("SET DELDIR").empty());
  return 0;
}

MRESULT SystemPageHelp(HWND, ULONG, MPARAM, MPARAM) {
  ShowHelpPanel(hHelpInst, kDialog);
  return 0;
}

MRESULT SystemPageCmdProc(HWND hWnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  return DispatchCmd(SystemPageCmds, hWnd, msg, mp1, mp2);
}

MRESULT SystemPageOK(HWND hWnd, ULONG, MPARAM, MPARAM) {
  // Returning 1 keeps OK from reaching the default dialog processing. The page window is gone, and
  // the notebook page stays, empty.
  SystemPageClose(hWnd);
  return 1;
}

MRESULT SystemPageSave(HWND hWnd, ULONG, MPARAM, MPARAM) {
  std::string szBuf = PageFieldText(hWnd, kBuffersField);
  // Only the upper bound is checked: "150" gives 150 > 100, so the error is shown and no statement
  // is written.
  if (AtoiValue(szBuf) > kMaxBuffers) {
    PageError(hWnd, "BUFFERS value must not be over 100.");
    return 0;
  }
  // Statements go in this order: BUFFERS, PROMPT, PROTECTONLY, PRIORITY_DISK_IO, KEYS, DELDIR. The
  // first failing write ends the Save, and those before it are already in the file.
  if (!write(hWnd, "BUFFERS=", szBuf, "Error writing BUFFERS setting to CONFIG.SYS file.")) return 0;
  szBuf = PageFieldText(hWnd, kPromptField);
  // The prompt is written as typed, blank or not.
  if (!write(hWnd, "SET PROMPT=", szBuf, "Error writing PROMPT setting to CONFIG.SYS file.")) return 0;
  // An unchecked switch writes NO rather than removing the statement.
  if (!write(hWnd, "PROTECTONLY=", PageChecked(hWnd, kProtectOnlyBox) ? "YES" : "NO",
             "Error writing PROTECTONLY setting to CONFIG.SYS file."))
    return 0;
  if (!write(hWnd, "PRIORITY_DISK_IO=", PageChecked(hWnd, kDiskIOBox) ? "YES" : "NO",
             "Error writing PRIORITY_DISK_IO setting to CONFIG.SYS file."))
    return 0;
  if (!write(hWnd, "SET KEYS=", PageChecked(hWnd, kKeysBox) ? "ON" : "OFF",
             "Error writing SET KEYS setting to CONFIG.SYS file."))
    return 0;

  // An unchecked box removes SET DELDIR. The Save ends there either way, as this is the last step.
  if (!PageChecked(hWnd, kUndeleteBox)) {
    PageStored(hWnd, DeleteEntry(szConfigFile, szTmpFile, "SET DELDIR="),
               "Error deleting SET DELDIR setting from CONFIG.SYS file.");
    return 0;
  }
  // The active statement takes its value from the commented-out template
  // line; without one there is nothing sensible to write.
  szBuf = PageEntry("REM SET DELDIR=");
  // Checking the box without that line writes nothing and only warns.
  if (szBuf.empty()) {
    WinMessageBox(HWND_DESKTOP, hWnd, "REM SET DELDIR statement not found in CONFIG.SYS; Please see online Help.",
                  "Warning", 0, MB_OK | MB_WARNING | MB_MOVEABLE);
    return 0;
  }
  // The REM line's value is written unchanged as SET DELDIR=.
  write(hWnd, "SET DELDIR=", szBuf, "Error writing SET DELDIR setting to CONFIG.SYS file.");
  return 0;
}

}  // namespace

HWND SystemPage(HWND hNoteBk, const char *pTabText, ULONG pageID) {
  // kDialog serves as both the dialog resource and the help panel.
  return CreatePage(hNoteBk, pTabText, pageID, wpSystemPage, kDialog);
}

MRESULT wpSystemPage(HWND hWnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  // WM_COMMAND reaches SystemPageCmds through SystemPageCmdProc.
  return DispatchMsg(SystemPageMsgs, hWnd, msg, mp1, mp2);
}
