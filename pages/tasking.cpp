// PLACEHOLDER: replaced when the page is built.
#include "pages/tasking.h"

#include "pages/page.h"

namespace {
constexpr ULONG kDialog = 8;
const MSGMAP TaskingPageMsgs[] = {{0, nullptr}};
}  // namespace

HWND TaskingPage(HWND hNoteBk, const char *pTabText, ULONG pageID) {
  return CreatePage(hNoteBk, pTabText, pageID, wpTaskingPage, kDialog);
}

MRESULT wpTaskingPage(HWND hWnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  return DispatchMsg(TaskingPageMsgs, hWnd, msg, mp1, mp2);
}
