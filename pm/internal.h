// What the layer's own sources share with each other; not for the program.
#pragma once

#include "pm/pm.h"

// Handles come from one counter, whatever kind of window they name.
HWND PmNewHandle();

// The help manager answers the messages sent to a help instance.
bool PmIsHelpInstance(HWND hwnd);
MRESULT PmHelpMessage(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
// F1 in a window: the help instance associated with its top window shows the
// extended help panel of the nearest window the help table names.
void PmHelpForWindow(HWND hwndTop, HWND hwndFocus);
// The parent of a window and its own id, for walking up to a known window.
HWND PmParentOf(HWND hwnd);

// Texts cross the layer as bytes; each byte stands for one character, so
// whatever a start-up file holds comes back unchanged.

// Whether a handle names a dialog window (not a control).
bool PmIsDialog(HWND hwnd);
