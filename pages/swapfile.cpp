// PLACEHOLDER: replaced when the page is built.
#include "pages/swapfile.h"

#include "pages/page.h"

namespace {
constexpr ULONG kDialog = 4;
const MSGMAP SwapFilePageMsgs[] = {{0, nullptr}};
}  // namespace

HWND SwapFilePage(HWND hNoteBk, const char *pTabText, ULONG pageID) {
  return CreatePage(hNoteBk, pTabText, pageID, wpSwapFilePage, kDialog);
}

MRESULT wpSwapFilePage(HWND hWnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  return DispatchMsg(SwapFilePageMsgs, hWnd, msg, mp1, mp2);
}
