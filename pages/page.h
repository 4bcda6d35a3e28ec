// What every notebook page shares: how it is created, and the handlers that
// are the same on most pages.
#pragma once

#include <string>

#include "app/msgmap.h"
#include "pm/pm.h"

// Loads the page's dialog as a child of the notebook (which runs its Init)
// and puts it on notebook page pageID with its tab text; 0 when either fails.
HWND CreatePage(HWND hNoteBk, const char *pTabText, ULONG pageID, PFNWP wp, ULONG dlgId);

// Handlers with nothing to do: Control and Destroy give 0, Cancel gives 1 so
// the command never reaches the default dialog processing.
MRESULT PageNothing(HWND hWnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT PageKeep(HWND hWnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// Destroys the page window; the notebook page stays, empty.
MRESULT PageClose(HWND hWnd);

// The whole text of a field, however long: no buffer cuts what Save writes.
std::string PageFieldText(HWND hWnd, ULONG id);

// The most a user may type into a field.
void PageSetLimit(HWND hWnd, ULONG id, USHORT limit);

// The page's message boxes: the desktop as parent, the page as owner.
void PageError(HWND hWnd, const char *text);
