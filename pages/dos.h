// The DOS settings page: FILES, RMSIZE, DOS and BREAK of CONFIG.SYS; PATH,
// PROMPT, SET DELDIR and DOSKEY of AUTOEXEC.BAT.
#pragma once

#include "pm/pm.h"

HWND DOSSettingsPage(HWND hNoteBk, const char *pTabText, ULONG pageID);
MRESULT wpDOSSettingsPage(HWND hWnd, ULONG msg, MPARAM mp1, MPARAM mp2);
