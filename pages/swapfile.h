// The Swap file page: the SWAPPATH statement of CONFIG.SYS.
#pragma once

#include "pm/pm.h"

HWND SwapFilePage(HWND hNoteBk, const char *pTabText, ULONG pageID);
MRESULT wpSwapFilePage(HWND hWnd, ULONG msg, MPARAM mp1, MPARAM mp2);
