// PLACEHOLDER: replaced when the page is built.
#pragma once

#include "pm/pm.h"

HWND DOSSettingsPage(HWND hNoteBk, const char *pTabText, ULONG pageID);
MRESULT wpDOSSettingsPage(HWND hWnd, ULONG msg, MPARAM mp1, MPARAM mp2);
