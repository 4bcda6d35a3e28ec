// The FAT cache page: size, lazy writing, threshold and autocheck drives of
// the FAT disk cache, all items of the one DISKCACHE statement.
#include "pages/fat.h"

#include <cstdlib>
#include <string>
#include <string_view>

#include "app/globals.h"
#include "app/help.h"
#include "pages/page.h"
#include "pages/text.h"
#include "store/qarnfunc.h"

namespace {

constexpr ULONG kDialog = 2;
constexpr USHORT kLazyBox = 3;
constexpr USHORT kEnabledBox = 4;
constexpr USHORT kSizeField = 5;
constexpr USHORT kThreshField = 6;
constexpr USHORT kAutoCkField = 7;
// Typing limits; a longer value from the file is still shown and written whole.
constexpr USHORT kSizeLimit = 10;
constexpr USHORT kThreshLimit = 10;
constexpr USHORT kAutoCkLimit = 26;  // every drive letter
// What the Enabled box switches on and off.
constexpr USHORT kCacheControls[] = {kSizeField, kThreshField, kAutoCkField, kLazyBox};

MRESULT FATSettingsPageInit(HWND, ULONG, MPARAM, MPARAM);
MRESULT FATSettingsPageHelp(HWND, ULONG, MPARAM, MPARAM);
MRESULT FATSettingsPageControl(HWND, ULONG, MPARAM, MPARAM);
MRESULT FATSettingsPageCmdProc(HWND, ULONG, MPARAM, MPARAM);
MRESULT FATSettingsPageSave(HWND, ULONG, MPARAM, MPARAM);
constexpr auto FATSettingsPageDestroy = PageNothing;
constexpr auto FATSettingsPageOK = PageKeep;  // the page stays open
constexpr auto FATSettingsPageCancel = PageKeep;
[[maybe_unused]] constexpr auto FATSettingsPageClose = PageClose;

const MSGMAP FATSettingsPageMsgs[] = {
    {WM_INITDLG, FATSettingsPageInit},
    {WM_HELP, FATSettingsPageHelp},
    {WM_CONTROL, FATSettingsPageControl},
    {WM_COMMAND, FATSettingsPageCmdProc},
    {WM_DESTROY, FATSettingsPageDestroy},
    {0, nullptr},
};

const MSGMAP FATSettingsPageCmds[] = {
    {DID_OK, FATSettingsPageOK},
    {DID_CANCEL, FATSettingsPageCancel},
    {990, FATSettingsPageSave},
    {0, nullptr},
};

// A threshold counts when the number at its start is not zero; "default",
// "0" and an empty text leave the cache its own threshold.
bool countsAsThreshold(const std::string &text) { return std::strtol(text.c_str(), nullptr, 10) != 0; }

// The items of a DISKCACHE value, each whole.
struct DiskCache {
  std::string size, thresh, autoCk;
  bool lazy = false;
};

// The first item is the size; LW, the threshold and AC: may follow in any
// order, and AC: takes the rest of the value, commas included.
DiskCache parse(const std::string &value) {
  DiskCache dc;
  std::size_t comma = value.find(',');
  dc.size = value.substr(0, comma);
  if (comma == std::string::npos) return dc;
  std::string rest = UpperCase(std::string_view(value).substr(comma + 1));
  bool threshSeen = false;
  std::size_t at = 0;
  for (;;) {
    std::size_t word = rest.find_first_not_of(" \t", at);
    if (word != std::string::npos && rest.compare(word, 3, "AC:") == 0) {
      dc.autoCk = rest.substr(word + 3);
      break;
    }
    std::size_t end = rest.find(',', at);
    std::string item = rest.substr(at, end == std::string::npos ? std::string::npos : end - at);
    if (TrimBlanks(item) == "LW") {
      dc.lazy = true;
    } else if (!threshSeen) {
      threshSeen = true;
      if (countsAsThreshold(item)) dc.thresh = item;
    }
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return dc;
}

MRESULT FATSettingsPageInit(HWND hWnd, ULONG, MPARAM, MPARAM) {
  PageSetLimit(hWnd, kSizeField, kSizeLimit);
  PageSetLimit(hWnd, kThreshField, kThreshLimit);
  PageSetLimit(hWnd, kAutoCkField, kAutoCkLimit);

  std::string szBuf = PageEntry("DISKCACHE");
  if (szBuf.empty()) {
    PageSetCheck(hWnd, kEnabledBox, false);
    PageSetCheck(hWnd, kLazyBox, false);
    for (USHORT id : {kSizeField, kThreshField, kAutoCkField}) WinSetDlgItemText(hWnd, id, "");
    PageEnable(hWnd, kCacheControls, false);
    return 0;
  }

  DiskCache dc = parse(szBuf);
  PageSetCheck(hWnd, kLazyBox, dc.lazy);
  WinSetDlgItemText(hWnd, kAutoCkField, dc.autoCk);
  WinSetDlgItemText(hWnd, kThreshField, dc.thresh.empty() ? "default" : dc.thresh);
  WinSetDlgItemText(hWnd, kSizeField, dc.size);
  PageEnable(hWnd, kCacheControls, true);
  PageSetCheck(hWnd, kEnabledBox, true);
  return 0;
}

MRESULT FATSettingsPageHelp(HWND, ULONG, MPARAM, MPARAM) {
  ShowHelpPanel(hHelpInst, kDialog);
  return 0;
}

MRESULT FATSettingsPageControl(HWND hWnd, ULONG, MPARAM mp1, MPARAM) {
  if (SHORT1FROMMP(mp1) != kEnabledBox || SHORT2FROMMP(mp1) != BN_CLICKED) return 0;
  PageEnable(hWnd, kCacheControls, PageChecked(hWnd, kEnabledBox));
  return 0;
}

MRESULT FATSettingsPageCmdProc(HWND hWnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  return DispatchCmd(FATSettingsPageCmds, hWnd, msg, mp1, mp2);
}

MRESULT FATSettingsPageSave(HWND hWnd, ULONG, MPARAM, MPARAM) {
  if (!PageChecked(hWnd, kEnabledBox)) {
    PageStored(hWnd, DeleteEntry(szConfigFile, szTmpFile, "DISKCACHE="),
               "Error deleting the FAT cache settings from CONFIG.SYS file.");
    return 0;
  }

  std::string szSize = PageFieldText(hWnd, kSizeField);
  std::string szThresh = PageFieldText(hWnd, kThreshField);
  std::string szAutoCk = PageFieldText(hWnd, kAutoCkField);
  if (szSize.empty()) {
    PageError(hWnd, "FAT Cache Size field cannot be blank.");
    return 0;
  }

  std::string szBuf = szSize;
  if (PageChecked(hWnd, kLazyBox)) szBuf += ",LW";
  if (countsAsThreshold(szThresh)) szBuf += "," + szThresh;
  if (!szAutoCk.empty()) szBuf += ",AC:" + szAutoCk;

  PageStored(hWnd, WriteEntry(szConfigFile, szTmpFile, "DISKCACHE=", szBuf),
             "Error writing the FAT cache settings to CONFIG.SYS file.");
  return 0;
}

}  // namespace

HWND FATSettingsPage(HWND hNoteBk, const char *pTabText, ULONG pageID) {
  return CreatePage(hNoteBk, pTabText, pageID, wpFATSettingsPage, kDialog);
}

MRESULT wpFATSettingsPage(HWND hWnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  return DispatchMsg(FATSettingsPageMsgs, hWnd, msg, mp1, mp2);
}
