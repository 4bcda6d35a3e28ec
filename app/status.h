// The status line under the notebook: which files the program works on,
// and what the last Save changed.
#pragma once

#include <string>
#include <vector>

#include "app/history.h"
#include "pm/pm.h"

// The two working files as host paths, and whether each can be read.
void ShowFileStatus(HWND hwndMain);
// What a main Save did to each file: "Saved: CONFIG.SYS, 2 lines changed;
// AUTOEXEC.BAT unchanged".
std::string SaveSummary(const SaveStep &step);
// That, the pages that did not save all they hold, and the store's message
// when writing failed.
void ShowSaveStatus(HWND hwndMain, const std::string &summary, const std::vector<std::string> &stopped,
                    const std::string &failed);

// The boot check's summary after the line of the last Save, unless another
// line has replaced it since.
bool SaveStatusWaitsForCheck();
void AddCheckToSaveStatus(HWND hwndMain, const std::string &summary);

// The status line's control id.
constexpr ULONG kStatusLineId = 996;
// A review closed without saving.
void ShowReviewClosed(HWND hwndMain);
