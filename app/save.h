// The main Save: every page's Save in one batch of the store, so that each
// start-up file is written once, whole, and what a Save would write can be
// reviewed before it is written.
#pragma once

#include <string>
#include <vector>

#include "pm/pm.h"

// A page as Save reaches it: its window and the name on its tab.
struct SavePage {
  HWND hwnd;
  const char *name;
};

// Runs the pages' Saves (the User settings page last) and writes each file
// that changed once; shows what happened in the status line.
void SaveAll(HWND hWnd, const std::vector<SavePage> &pages, HWND userPage);

// The same Save, first shown in the review window; written only when the
// user chooses "Save these changes" there.
void ReviewAndSave(HWND hWnd, const std::vector<SavePage> &pages, HWND userPage);

// Forgets which files this run has backed up (a new window).
void ForgetBackups();

// Undo last and Undo all work when there is a Save to undo.
void EnableUndo(HWND hWnd);

// Posted to the main window by every Save: the boot check of the files as
// the Save left them, added to the status line once the Save has returned.
constexpr ULONG WM_CHECKSAVED = WM_USER + 1;
void ShowCheckOfSave(HWND hWnd);
