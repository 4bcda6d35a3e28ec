#include "pages/page.h"

HWND CreatePage(HWND hNoteBk, const char *pTabText, ULONG pageID, PFNWP wp, ULONG dlgId) {
  HWND hwndPage = WinLoadDlg(hNoteBk, hNoteBk, wp, 0, dlgId, nullptr);
  if (!hwndPage) return 0;
  if (!WinSendMsg(hNoteBk, BKM_SETPAGEWINDOWHWND, MPFROMLONG(pageID), MPFROMLONG(hwndPage))) return 0;
  WinSendMsg(hNoteBk, BKM_SETTABTEXT, MPFROMLONG(pageID), MPFROMP(pTabText));
  return hwndPage;
}

MRESULT PageNothing(HWND, ULONG, MPARAM, MPARAM) { return 0; }

MRESULT PageKeep(HWND, ULONG, MPARAM, MPARAM) { return 1; }

MRESULT PageClose(HWND hWnd) {
  WinDestroyWindow(hWnd);
  return 0;
}

void PageError(HWND hWnd, const char *text) {
  WinMessageBox(HWND_DESKTOP, hWnd, text, "Error", 0, MB_OK | MB_ERROR | MB_MOVEABLE);
}

std::string PageFieldText(HWND hWnd, ULONG id) {
  HWND field = WinWindowFromID(hWnd, id);
  std::string text(static_cast<std::size_t>(WinQueryWindowTextLength(field)) + 1, '\0');
  text.resize(static_cast<std::size_t>(WinQueryWindowText(field, static_cast<LONG>(text.size()), text.data())));
  return text;
}

void PageSetLimit(HWND hWnd, ULONG id, USHORT limit) {
  WinSendMsg(WinWindowFromID(hWnd, id), EM_SETTEXTLIMIT, MPFROMSHORT(limit), 0);
}
