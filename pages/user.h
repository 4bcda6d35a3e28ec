// The User settings page: which CONFIG.SYS and AUTOEXEC.BAT the program works on.
#pragma once

#include <string>

#include "pm/pm.h"

HWND UserPage(HWND hNoteBk, const char *pTabText, ULONG pageID);
MRESULT wpUserPage(HWND hWnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// Whether the Save button goes through the review first ("Review changes
// before saving" on the page).
bool UserWantsReview();

// Files chosen elsewhere (Open) take the way of names typed on the page:
// they go into the profile and become the working names, and the other
// pages read them.
void UserPageTakeFiles(const std::string &configFile, const std::string &aeFile);
