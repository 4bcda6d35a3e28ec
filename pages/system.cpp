// PLACEHOLDER: replaced when the page is built.
#include "pages/system.h"

#include "pages/page.h"

namespace {
constexpr ULONG kDialog = 7;
const MSGMAP SystemPageMsgs[] = {{0, nullptr}};
}  // namespace

HWND SystemPage(HWND hNoteBk, const char *pTabText, ULONG pageID) {
  return CreatePage(hNoteBk, pTabText, pageID, wpSystemPage, kDialog);
}

MRESULT wpSystemPage(HWND hWnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  return DispatchMsg(SystemPageMsgs, hWnd, msg, mp1, mp2);
}
