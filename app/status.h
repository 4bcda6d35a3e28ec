// The status line under the notebook: which files the program works on,
// and what the last Save changed.
#pragma once

#include "app/history.h"
#include "pm/pm.h"

// The two working files as host paths, and whether each can be read.
void ShowFileStatus(HWND hwndMain);
// What a main Save did to each file.
void ShowSaveStatus(HWND hwndMain, const SaveStep &step);
