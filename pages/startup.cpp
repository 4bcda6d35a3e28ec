// PLACEHOLDER: replaced when the page is built.
#include "pages/startup.h"

#include "pages/page.h"

namespace {
constexpr ULONG kDialog = 3;
const MSGMAP StartupPageMsgs[] = {{0, nullptr}};
}  // namespace

HWND StartupPage(HWND hNoteBk, const char *pTabText, ULONG pageID) {
  return CreatePage(hNoteBk, pTabText, pageID, wpStartupPage, kDialog);
}

MRESULT wpStartupPage(HWND hWnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  return DispatchMsg(StartupPageMsgs, hWnd, msg, mp1, mp2);
}
