/*
 * Creates the help instance and shows its panels, reporting failures in message boxes.
 */
#include "app/help.h"

HWND IPFInit(HAB hab, HELPINIT *pHelpInit, ULONG resID, const char *Title, const char *HelpFile) {
  *pHelpInit = HELPINIT{};
  pHelpInit->cb = sizeof(HELPINIT);
  // The help table is named by resource ID: 0xFFFF in the high word, the low 16 bits of resID
  // below it.
  pHelpInit->phtHelpTable = 0xFFFF0000u | (resID & 0xFFFFu);
  pHelpInit->pszHelpWindowTitle = Title;
  pHelpInit->pszHelpLibraryName = HelpFile;
  return WinCreateHelpInstance(hab, pHelpInit);
}

void ShowHelpPanel(HWND helpInst, USHORT idPanel) {
  constexpr ULONG style = MB_OK | MB_ERROR | MB_MOVEABLE;
  if (!helpInst) {
    WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, "Help no available.", "Error", 0, style);
    return;
  }
  // Any nonzero reply counts as a failure to show the panel.
  if (WinSendMsg(helpInst, HM_DISPLAY_HELP, MPFROMSHORT(idPanel), MPFROMSHORT(HM_RESOURCEID)) != 0)
    WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, "Unable to display Help!", "Error", 0, style);
}
