// The FAT cache page: the DISKCACHE statement of CONFIG.SYS.
#pragma once

#include "pm/pm.h"

HWND FATSettingsPage(HWND hNoteBk, const char *pTabText, ULONG pageID);
MRESULT wpFATSettingsPage(HWND hWnd, ULONG msg, MPARAM mp1, MPARAM mp2);
