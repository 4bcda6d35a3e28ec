// The Startup page: what the desktop starts and restores (SET AUTOSTART,
// SET RESTARTOBJECTS of CONFIG.SYS).
#pragma once

#include "pm/pm.h"

HWND StartupPage(HWND hNoteBk, const char *pTabText, ULONG pageID);
MRESULT wpStartupPage(HWND hWnd, ULONG msg, MPARAM mp1, MPARAM mp2);
