// The Tasking page: MAXWAIT, TIMESLICE, THREADS and PRIORITY of CONFIG.SYS.
#pragma once

#include "pm/pm.h"

HWND TaskingPage(HWND hNoteBk, const char *pTabText, ULONG pageID);
MRESULT wpTaskingPage(HWND hWnd, ULONG msg, MPARAM mp1, MPARAM mp2);
