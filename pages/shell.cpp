// PLACEHOLDER: replaced when the page is built.
#include "pages/shell.h"

#include "pages/page.h"

namespace {
constexpr ULONG kDialog = 5;
const MSGMAP ShellPageMsgs[] = {{0, nullptr}};
}  // namespace

HWND ShellPage(HWND hNoteBk, const char *pTabText, ULONG pageID) {
  return CreatePage(hNoteBk, pTabText, pageID, wpShellPage, kDialog);
}

MRESULT wpShellPage(HWND hWnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  return DispatchMsg(ShellPageMsgs, hWnd, msg, mp1, mp2);
}
