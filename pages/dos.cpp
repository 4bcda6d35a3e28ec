// PLACEHOLDER: replaced when the page is built.
#include "pages/dos.h"

#include "pages/page.h"

namespace {
constexpr ULONG kDialog = 9;
const MSGMAP DOSSettingsPageMsgs[] = {{0, nullptr}};
}  // namespace

HWND DOSSettingsPage(HWND hNoteBk, const char *pTabText, ULONG pageID) {
  return CreatePage(hNoteBk, pTabText, pageID, wpDOSSettingsPage, kDialog);
}

MRESULT wpDOSSettingsPage(HWND hWnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  return DispatchMsg(DOSSettingsPageMsgs, hWnd, msg, mp1, mp2);
}
