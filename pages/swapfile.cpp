// The Swap file page: where the swap file lives, and its sizes. Only the
// directory, up to the first blank, is looked at; the sizes behind it are
// written back as typed.
#include "pages/swapfile.h"

#include <string>

#include "app/globals.h"
#include "app/help.h"
#include "pages/page.h"
#include "store/qarnfunc.h"

namespace {

constexpr ULONG kDialog = 4;
constexpr USHORT kSwapField = 5;
// What Save reads of the field: a directory and the two sizes.
constexpr USHORT kTextLimit = 199;

MRESULT SwapFilePageInit(HWND, ULONG, MPARAM, MPARAM);
MRESULT SwapFilePageHelp(HWND, ULONG, MPARAM, MPARAM);
MRESULT SwapFilePageCmdProc(HWND, ULONG, MPARAM, MPARAM);
MRESULT SwapFilePageOK(HWND, ULONG, MPARAM, MPARAM);
MRESULT SwapFilePageSave(HWND, ULONG, MPARAM, MPARAM);
constexpr auto SwapFilePageControl = PageNothing;
constexpr auto SwapFilePageDestroy = PageNothing;
constexpr auto SwapFilePageCancel = PageKeep;
constexpr auto SwapFilePageClose = PageClose;

const MSGMAP SwapFilePageMsgs[] = {
    {WM_INITDLG, SwapFilePageInit},
    {WM_HELP, SwapFilePageHelp},
    {WM_CONTROL, SwapFilePageControl},
    {WM_COMMAND, SwapFilePageCmdProc},
    {WM_DESTROY, SwapFilePageDestroy},
    {0, nullptr},
};

const MSGMAP SwapFilePageCmds[] = {
    {DID_OK, SwapFilePageOK},
    {DID_CANCEL, SwapFilePageCancel},
    {990, SwapFilePageSave},
    {0, nullptr},
};

MRESULT SwapFilePageInit(HWND hWnd, ULONG, MPARAM, MPARAM) {
  PageSetLimit(hWnd, kSwapField, kTextLimit);
  // A file that cannot be read shows as no statement.
  std::string szBuf = PageEntry("SWAPPATH");
  WinSetDlgItemText(hWnd, kSwapField, szBuf);
  return 0;
}

MRESULT SwapFilePageHelp(HWND, ULONG, MPARAM, MPARAM) {
  ShowHelpPanel(hHelpInst, kDialog);
  return 0;
}

MRESULT SwapFilePageCmdProc(HWND hWnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  return DispatchCmd(SwapFilePageCmds, hWnd, msg, mp1, mp2);
}

MRESULT SwapFilePageOK(HWND hWnd, ULONG, MPARAM, MPARAM) {
  SwapFilePageClose(hWnd);
  return 1;
}

MRESULT SwapFilePageSave(HWND hWnd, ULONG, MPARAM, MPARAM) {
  std::string szBuf = PageFieldText(hWnd, kSwapField);
  if (szBuf.empty()) {
    PageError(hWnd, "SWAPPATH setting can not be blank.");
    return 0;
  }

  // The directory runs to the first blank; a value without one is a
  // directory alone, checked and completed the same way.
  std::size_t blank = szBuf.find(' ');
  std::string szDir = szBuf.substr(0, blank);
  std::string szTmp = blank == std::string::npos ? "" : szBuf.substr(blank);

  if (!szDir.empty() && szDir.back() == '\\') szDir.pop_back();
  FILESTATUS3 PathInfoBuf{};
  APIRET rc = DosQueryPathInfo(szDir, FIL_STANDARD, &PathInfoBuf, sizeof PathInfoBuf);
  // A drive's root (C: once its backslash is gone) is no path the query
  // answers for, so a directory of three characters or fewer passes.
  if (rc != NO_ERROR && szDir.size() > 3) {
    WinMessageBox(HWND_DESKTOP, hWnd, "Specified SWAP directory not found; Not saving.", "Warning", 0,
                  MB_OK | MB_WARNING | MB_MOVEABLE);
    return 0;
  }
  if (szDir.empty() || szDir.back() != '\\') szDir += '\\';

  szBuf = szDir + szTmp;
  PageStored(hWnd, WriteEntry(szConfigFile, szTmpFile, "SWAPPATH=", szBuf),
             "Error writing SWAPPATH setting to CONFIG.SYS file.");
  return 0;
}

}  // namespace

HWND SwapFilePage(HWND hNoteBk, const char *pTabText, ULONG pageID) {
  return CreatePage(hNoteBk, pTabText, pageID, wpSwapFilePage, kDialog);
}

MRESULT wpSwapFilePage(HWND hWnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  return DispatchMsg(SwapFilePageMsgs, hWnd, msg, mp1, mp2);
}
