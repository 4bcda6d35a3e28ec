// Program-wide values: the file set, the page windows, the help instance.
// The main window and the pages both include this, so neither includes the other.
#pragma once

#include <cstddef>
#include <string_view>

#include "pm/pm.h"

// Path buffers hold the longest name this host takes (PATH_MAX with its
// terminator); a longer name is refused, never cut to another file's.
constexpr std::size_t CCHMAXPATHBUF = 4096;

extern const char *const pszShortAppName;  // profile application name
extern const char *const pszLongAppName;   // help window title
extern const char *const pszIniFile;
extern const char *const pszHelpFile;

extern char szConfigFile[CCHMAXPATHBUF];
extern char szAEFile[CCHMAXPATHBUF];
extern const char szTmpFile[];
extern const char szAETmpFile[];
extern const char szBakFile[];
extern const char szAEBakFile[];

// Drive letters mapped on the command line (--drive), in the order given.
extern char szCmdLineDrives[27];

extern HAB hab;
extern HMQ hmQ;
extern HWND hMainDlg;
extern HWND hHelpInst;
extern HWND hNotebook;
extern HSWITCH hSwitch;
extern PID pid;

extern HWND hShellPage, hStartupPage, hTaskingPage, hPathPage, hSystemPage, hSwapFilePage,
    hFATCachePage, hHPFSCachePage, hDOSSettingsPage, hUserPage, hAboutPage;

// Copies at most cap - 1 characters of src and a terminator.
void CopyBounded(char *dst, std::size_t cap, std::string_view src);
