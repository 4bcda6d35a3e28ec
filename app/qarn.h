// Start-up and the main window.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "pm/pm.h"

struct Options {
  std::vector<std::pair<char, std::string>> drives;  // --drive X:=FOLDER
  std::vector<std::string> files;                    // CONFIG.SYS, then AUTOEXEC.BAT
  ULONG codePage = 0;                                // --codepage N; 0 when not given
  bool help = false;
  bool version = false;
  std::string error;  // why the command line was refused
};

Options ParseArgs(int argc, char **argv);
std::string UsageText();

// Decides which files to work on (command line, then profile, then the
// defaults) and where the OS/2 drives are on this host.
// "" or why the files cannot be used (a name longer than the host takes).
std::string LocateFiles(const Options &options);

// Starts the window system and loads the main window with its pages;
// false when no display can be opened.
bool StartUp();

// Runs the main window until the user leaves.
void RunMainWindow();

// Ends the windows (each is told so) and the window system.
void TearDown();

MRESULT MainDlgProc(HWND hWnd, ULONG msg, MPARAM mp1, MPARAM mp2);
