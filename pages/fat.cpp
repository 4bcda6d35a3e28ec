// PLACEHOLDER: replaced when the page is built.
#include "pages/fat.h"

#include "pages/page.h"

namespace {
constexpr ULONG kDialog = 2;
const MSGMAP FATSettingsPageMsgs[] = {{0, nullptr}};
}  // namespace

HWND FATSettingsPage(HWND hNoteBk, const char *pTabText, ULONG pageID) {
  return CreatePage(hNoteBk, pTabText, pageID, wpFATSettingsPage, kDialog);
}

MRESULT wpFATSettingsPage(HWND hWnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  return DispatchMsg(FATSettingsPageMsgs, hWnd, msg, mp1, mp2);
}
