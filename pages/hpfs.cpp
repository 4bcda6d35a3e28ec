// PLACEHOLDER: replaced when the page is built.
#include "pages/hpfs.h"

#include "pages/page.h"

namespace {
constexpr ULONG kDialog = 10;
const MSGMAP HPFSSettingsPageMsgs[] = {{0, nullptr}};
}  // namespace

HWND HPFSSettingsPage(HWND hNoteBk, const char *pTabText, ULONG pageID) {
  return CreatePage(hNoteBk, pTabText, pageID, wpHPFSSettingsPage, kDialog);
}

MRESULT wpHPFSSettingsPage(HWND hWnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  return DispatchMsg(HPFSSettingsPageMsgs, hWnd, msg, mp1, mp2);
}
