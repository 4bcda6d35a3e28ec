// Dispatch tables: every window procedure and command procedure of the
// program is a search of one.
#pragma once

#include "pm/pm.h"

struct MSGMAP {
  ULONG code;  // message or command number; 0 ends the table
  MRESULT (*Fn)(HWND hWnd, ULONG msg, MPARAM mp1, MPARAM mp2);
};

// The first row whose code is msg handles it; anything else goes to WinDefDlgProc.
MRESULT DispatchMsg(const MSGMAP *table, HWND hWnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// The same for the command in the low 16 bits of mp1; an unlisted command gives 0.
MRESULT DispatchCmd(const MSGMAP *table, HWND hWnd, ULONG msg, MPARAM mp1, MPARAM mp2);
