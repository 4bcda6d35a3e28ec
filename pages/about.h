// The About page: product information.
#pragma once

#include "pm/pm.h"

HWND AboutPage(HWND hNoteBk, const char *pTabText, ULONG pageID);
MRESULT wpAboutPage(HWND hWnd, ULONG msg, MPARAM mp1, MPARAM mp2);
