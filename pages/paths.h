// The Paths page: SET PATH, LIBPATH and SET DPATH of CONFIG.SYS.
#pragma once

#include "pm/pm.h"

HWND PathSettingsPage(HWND hNoteBk, const char *pTabText, ULONG pageID);
MRESULT wpPathSettingsPage(HWND hWnd, ULONG msg, MPARAM mp1, MPARAM mp2);
