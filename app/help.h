// Help: the help instance and its panels.
#pragma once

#include "pm/pm.h"

// Fills pHelpInit and creates the help instance; 0 when there is none.
HWND IPFInit(HAB hab, HELPINIT *pHelpInit, ULONG resID, const char *Title, const char *HelpFile);

// Shows help panel idPanel, or says why it cannot.
void ShowHelpPanel(HWND helpInst, USHORT idPanel);
