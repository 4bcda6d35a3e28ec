// PLACEHOLDER: replaced when the page is built.
#pragma once

#include "pm/pm.h"

HWND SwapFilePage(HWND hNoteBk, const char *pTabText, ULONG pageID);
MRESULT wpSwapFilePage(HWND hWnd, ULONG msg, MPARAM mp1, MPARAM mp2);
