// PLACEHOLDER: replaced when the page is built.
#pragma once

#include "pm/pm.h"

HWND ShellPage(HWND hNoteBk, const char *pTabText, ULONG pageID);
MRESULT wpShellPage(HWND hWnd, ULONG msg, MPARAM mp1, MPARAM mp2);
