/*
 * Routes window messages and commands through tables of codes and handlers that end in a zero row.
 */
#include "app/msgmap.h"

namespace {
const MSGMAP *findRow(const MSGMAP *table, ULONG code) {
  // The scan stops at the row with code 0, so the first match wins and any later duplicate code is
  // never reached.
  for (const MSGMAP *row = table; row->code != 0; ++row)
    if (row->code == code) return row;
  return nullptr;
}
}  // namespace

MRESULT DispatchMsg(const MSGMAP *table, HWND hWnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (const MSGMAP *row = findRow(table, msg); row && msg != 0) return row->Fn(hWnd, msg, mp1, mp2);
  return WinDefDlgProc(hWnd, msg, mp1, mp2);
}

MRESULT DispatchCmd(const MSGMAP *table, HWND hWnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  ULONG command = SHORT1FROMMP(mp1);
  if (const MSGMAP *row = findRow(table, command); row && command != 0) return row->Fn(hWnd, msg, mp1, mp2);
  return 0;
}
