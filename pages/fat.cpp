// The FAT cache page: size, lazy writing, threshold and autocheck drives of
// the FAT disk cache, all items of the one DISKCACHE statement.
#include "pages/fat.h"

#include <cstdlib>
#include <string>
#include <string_view>

#include "app/globals.h"
#include "app/help.h"
#include "pages/page.h"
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

std::string upper(std::string_view s) {
  std::string out(s);
  for (char &c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

std::string_view trimmed(std::string_view s) {
  std::size_t from = s.find_first_not_of(" \t");
  if (from == std::string_view::npos) return {};
  return s.substr(from, s.find_last_not_of(" \t") - from + 1);
}

// A threshold counts when the number at its start is not zero; "default",
// "0" and an empty text leave the cache its own threshold.
bool countsAsThreshold(const std::string &text) { return std::strtol(text.c_str(), nullptr, 10) != 0; }

void enableFields(HWND hWnd, BOOL on) {
  for (USHORT id : {kSizeField, kThreshField, kAutoCkField, kLazyBox}) WinEnableWindow(WinWindowFromID(hWnd, id), on);
}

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
  std::string rest = upper(std::string_view(value).substr(comma + 1));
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
    if (trimmed(item) == "LW") {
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

  std::string szBuf = ReadEntry(szConfigFile, "DISKCACHE").value_or("");
  if (szBuf.empty()) {
    WinSendDlgItemMsg(hWnd, kEnabledBox, BM_SETCHECK, MPFROMSHORT(0), 0);
    WinSendDlgItemMsg(hWnd, kLazyBox, BM_SETCHECK, MPFROMSHORT(0), 0);
    for (USHORT id : {kSizeField, kThreshField, kAutoCkField}) WinSetDlgItemText(hWnd, id, "");
    enableFields(hWnd, FALSE);
    return 0;
  }

  DiskCache dc = parse(szBuf);
  WinSendDlgItemMsg(hWnd, kLazyBox, BM_SETCHECK, MPFROMSHORT(dc.lazy ? 1 : 0), 0);
  WinSetDlgItemText(hWnd, kAutoCkField, dc.autoCk);
  WinSetDlgItemText(hWnd, kThreshField, dc.thresh.empty() ? "default" : dc.thresh);
  WinSetDlgItemText(hWnd, kSizeField, dc.size);
  enableFields(hWnd, TRUE);
  WinSendDlgItemMsg(hWnd, kEnabledBox, BM_SETCHECK, MPFROMSHORT(1), 0);
  return 0;
}

MRESULT FATSettingsPageHelp(HWND, ULONG, MPARAM, MPARAM) {
  ShowHelpPanel(hHelpInst, kDialog);
  return 0;
}

MRESULT FATSettingsPageControl(HWND hWnd, ULONG, MPARAM mp1, MPARAM) {
  if (SHORT1FROMMP(mp1) != kEnabledBox || SHORT2FROMMP(mp1) != BN_CLICKED) return 0;
  enableFields(hWnd, WinSendDlgItemMsg(hWnd, kEnabledBox, BM_QUERYCHECK, 0, 0) ? TRUE : FALSE);
  return 0;
}

MRESULT FATSettingsPageCmdProc(HWND hWnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  return DispatchCmd(FATSettingsPageCmds, hWnd, msg, mp1, mp2);
}

MRESULT FATSettingsPageSave(HWND hWnd, ULONG, MPARAM, MPARAM) {
  if (!WinSendDlgItemMsg(hWnd, kEnabledBox, BM_QUERYCHECK, 0, 0)) {
    std::string szErr = DeleteEntry(szConfigFile, szTmpFile, "DISKCACHE=");
    if (!szErr.empty()) PageError(hWnd, "Error deleting the FAT cache settings from CONFIG.SYS file.");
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
  if (WinSendDlgItemMsg(hWnd, kLazyBox, BM_QUERYCHECK, 0, 0)) szBuf += ",LW";
  if (countsAsThreshold(szThresh)) szBuf += "," + szThresh;
  if (!szAutoCk.empty()) szBuf += ",AC:" + szAutoCk;

  std::string szErr = WriteEntry(szConfigFile, szTmpFile, "DISKCACHE=", szBuf);
  if (!szErr.empty()) PageError(hWnd, "Error writing the FAT cache settings to CONFIG.SYS file.");
  return 0;
}

}  // namespace

HWND FATSettingsPage(HWND hNoteBk, const char *pTabText, ULONG pageID) {
  return CreatePage(hNoteBk, pTabText, pageID, wpFATSettingsPage, kDialog);
}

MRESULT wpFATSettingsPage(HWND hWnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  return DispatchMsg(FATSettingsPageMsgs, hWnd, msg, mp1, mp2);
}
