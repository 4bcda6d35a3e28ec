// The System page: BUFFERS, SET PROMPT, PROTECTONLY, PRIORITY_DISK_IO,
// SET KEYS and SET DELDIR of CONFIG.SYS.
#pragma once

#include "pm/pm.h"

HWND SystemPage(HWND hNoteBk, const char *pTabText, ULONG pageID);
MRESULT wpSystemPage(HWND hWnd, ULONG msg, MPARAM mp1, MPARAM mp2);
