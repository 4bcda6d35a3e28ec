// The Shell page: the desktop shell (SET RUNWORKPLACE) and the command
// processor (SET COMSPEC) of CONFIG.SYS.
#pragma once

#include "pm/pm.h"

HWND ShellPage(HWND hNoteBk, const char *pTabText, ULONG pageID);
MRESULT wpShellPage(HWND hWnd, ULONG msg, MPARAM mp1, MPARAM mp2);
