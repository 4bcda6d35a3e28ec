/*
 * Helpers every notebook page shares: creating the page from its dialog, reading and setting
 * fields and check boxes, enabling controls, telling errors, and reading CONFIG.SYS statements. A
 * page's Init fills its fields through PageEntry or PageShowEntry, and both match the keyword
 * through statementValue. Its Save reads fields with PageFieldText and hands each store result to
 * PageStored, stopping at the first failure.
 */
#include "pages/page.h"

#include <optional>

#include "app/globals.h"
#include "pages/text.h"
#include "store/qarnfunc.h"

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
  // One more than the length, for the null that WinQueryWindowText writes; an empty field still
  // gets a buffer of one.
  std::string text(static_cast<std::size_t>(WinQueryWindowTextLength(field)) + 1, '\0');
  // Cut to the count copied, which drops the null: a field holding "C:\OS2" gives a buffer of 7
  // and a text of 6.
  text.resize(static_cast<std::size_t>(WinQueryWindowText(field, static_cast<LONG>(text.size()), text.data())));
  return text;
}

void PageSetLimit(HWND hWnd, ULONG id, USHORT limit) {
  WinSendMsg(WinWindowFromID(hWnd, id), EM_SETTEXTLIMIT, MPFROMSHORT(limit), 0);
}

bool PageStored(HWND hWnd, const std::string &szErr, const char *failText) {
  if (szErr.empty()) return true;
  PageError(hWnd, failText ? failText : szErr.c_str());
  return false;
}

void PageSetCheck(HWND hWnd, ULONG id, bool on) {
  WinSendMsg(WinWindowFromID(hWnd, id), BM_SETCHECK, MPFROMSHORT(on ? 1 : 0), 0);
}

bool PageChecked(HWND hWnd, ULONG id) {
  return SHORT1FROMMP(WinSendMsg(WinWindowFromID(hWnd, id), BM_QUERYCHECK, 0, 0)) != 0;
}

void PageEnable(HWND hWnd, std::span<const USHORT> ids, bool on) {
  for (USHORT id : ids) WinEnableWindow(WinWindowFromID(hWnd, id), on ? TRUE : FALSE);
}

namespace {
// The value of the first statement with the whole keyword: LIBPATH must not
// find LIBPATHSTRICT=T, yet "SET PATH =x" is SET PATH, as it always was.
std::optional<std::string> statementValue(const char *token) {
  std::string_view bare = token;
  if (!bare.empty() && bare.back() == '=') bare.remove_suffix(1);
  std::optional<std::string> line = FindLine(szConfigFile, bare, [bare](std::string_view l) {
    // A line is accepted when the first non-blank after the keyword is '='. With LIBPATH, the line
    // "LIBPATHSTRICT=T" has 'S' there and is passed over.
    std::size_t at = l.find_first_not_of(' ', bare.size());
    return at != std::string_view::npos && l[at] == '=';
  });
  if (!line || line->empty()) return line;
  // Everything after that '=' is kept, blanks included: "SET PATH =x" gives "x".
  return line->substr(line->find('=', bare.size()) + 1);
}
}  // namespace

std::string PageEntry(const char *token, const char *def) { return ValueOr(statementValue(token), def); }

void PageShowEntry(HWND hWnd, ULONG field, const char *token) {
  // A value that is there but empty still clears the field.
  if (std::optional<std::string> value = statementValue(token)) WinSetDlgItemText(hWnd, field, *value);
}
