// The User settings page: which CONFIG.SYS and AUTOEXEC.BAT the program works on.
#pragma once

#include "pm/pm.h"

HWND UserPage(HWND hNoteBk, const char *pTabText, ULONG pageID);
MRESULT wpUserPage(HWND hWnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// Whether the Save button goes through the review first ("Review changes
// before saving" on the page).
bool UserWantsReview();
