/*
 * Window and session helpers: centring a dialog, trimming a string in place, starting a program as
 * its own session, testing for a host file, and saving command-line drives to the profile.
 */
#include "app/pmfuncs.h"

#include <cstring>
#include <filesystem>
#include <new>
#include <optional>
#include <string>

#include "app/globals.h"
#include "host/hostpath.h"

void CenterWindow(HWND hDlg) {
  RECTL rc{};
  if (!WinQueryWindowRect(hDlg, &rc)) return;
  LONG cx = rc.xRight - rc.xLeft;
  LONG cy = rc.yTop - rc.yBottom;
  // Example: a 400-wide window on a 1024-wide screen goes to x 312; SWP_MOVE keeps its size.
  LONG x = (WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN) - cx) / 2;
  LONG y = (WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN) - cy) / 2;
  WinSetWindowPos(hDlg, 0, x, y, 0, 0, SWP_MOVE);
}

char *StripEndBlanks(char *szString) {
  auto blank = [](char c) { return c == ' ' || c == '\t'; };
  std::size_t len = std::strlen(szString);
  std::size_t start = 0;
  while (start < len && blank(szString[start])) ++start;
  // The move carries the terminator along; trailing blanks are then cut by writing terminators
  // over them.
  std::memmove(szString, szString + start, len - start + 1);
  len -= start;
  while (len > 0 && blank(szString[len - 1])) szString[--len] = '\0';
  return szString;
}

int Start(const char *s) {
  std::string copy;
  try {
    copy = s;
  } catch (const std::bad_alloc &) {
    return 0;
  }
  std::string name = copy;
  std::string inputs;
  bool hasInputs = false;
  if (std::size_t blank = copy.find(' '); blank != std::string::npos) {
    name = copy.substr(0, blank);
    inputs = copy.substr(blank);
    // The argument text keeps its leading blank. A terminator is added so it can be trimmed in
    // place, and the string is then cut back to the trimmed length.
    inputs.push_back('\0');
    StripEndBlanks(inputs.data());
    inputs.resize(std::strlen(inputs.c_str()));
    hasInputs = true;
  }
  char objBuf[100] = {};
  STARTDATA sd{};
  sd.Length = sizeof sd;
  sd.PgmTitle = "";
  sd.PgmName = name.c_str();
  sd.PgmInputs = hasInputs ? inputs.c_str() : nullptr;
  sd.ObjectBuffer = objBuf;
  sd.ObjectBuffLen = sizeof objBuf;
  ULONG sID = 0;
  PID pID = 0;
  return DosStartSession(&sd, &sID, &pID) == NO_ERROR ? 1 : 0;
}

int Exist(const char *filename) { return HostFileExists(filename) ? 1 : 0; }

void WriteDriveMap(HINI hini) {
  for (const char *d = szCmdLineDrives; *d; ++d) {
    std::optional<std::filesystem::path> folder = DriveFolder(*d);
    const char key[] = {*d, ':', '\0'};
    // Only letters that still have a folder are written, each under a key such as "D:".
    if (folder) PrfWriteProfileString(hini, "DRIVES", key, folder->string());
  }
}
