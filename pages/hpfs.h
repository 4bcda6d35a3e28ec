// The HPFS cache page: the IFS statement that loads HPFS.IFS, and the lazy
// writing of the cache program.
#pragma once

#include "pm/pm.h"

HWND HPFSSettingsPage(HWND hNoteBk, const char *pTabText, ULONG pageID);
MRESULT wpHPFSSettingsPage(HWND hWnd, ULONG msg, MPARAM mp1, MPARAM mp2);
