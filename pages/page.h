// What every notebook page shares: how it is created, and the handlers that
// are the same on most pages.
#pragma once

#include <span>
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

// A failed store call (szErr not empty) is shown with failText, or in the
// store's own words without one; false ends the Save.
bool PageStored(HWND hWnd, const std::string &szErr, const char *failText = nullptr);

// Check boxes and radio buttons.
void PageSetCheck(HWND hWnd, ULONG id, bool on);
bool PageChecked(HWND hWnd, ULONG id);

// Enables or disables each of the controls.
void PageEnable(HWND hWnd, std::span<const USHORT> ids, bool on);

// A CONFIG.SYS statement's value, or def when the file has none (or an empty
// one) or cannot be read. The keyword is whole: LIBPATH is not LIBPATHSTRICT.
std::string PageEntry(const char *token, const char *def = "");

// A field shows a CONFIG.SYS statement's value as the file holds it; a file
// that cannot be read leaves the field as it is.
void PageShowEntry(HWND hWnd, ULONG field, const char *token);
