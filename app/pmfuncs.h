// Window and session helpers.
#pragma once

#include "pm/pm.h"

// Moves a window to the middle of the screen, size unchanged.
void CenterWindow(HWND hDlg);

// Drops blanks and tabs at both ends, in place; gives szString.
char *StripEndBlanks(char *szString);

// Starts "PROGRAM arguments" as a program of its own: the program name is the
// text before the first blank, the rest (trimmed) is one argument.
// 1 when it started, 0 when not.
int Start(const char *s);

// 1 when an ordinary file of that name exists (wildcards allowed), else 0.
int Exist(const char *filename);

// Writes the drives mapped on the command line to the profile's [DRIVES]
// section, so that names saved with them find the same files next time.
void WriteDriveMap(HINI hini);
