// The FAT cache page: size, lazy writing, threshold and autocheck drives of
// the FAT disk cache, all items of the one DISKCACHE statement.
#include "pages/fat.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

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

// What the page shows of a DISKCACHE value, and what Save reads back.
struct CacheFields {
  std::string size, thresh = "default", autoCk;
  bool lazy = false;
  std::string threshShown() const { return countsAsThreshold(thresh) ? thresh : "default"; }
};

// The items of a DISKCACHE value as written, split at commas: the size
// first; LW, a threshold (the first item that is a number) and AC: (which
// takes the rest of the value, commas included) in any order; and items the
// page does not know, which stay where they stand.
enum class Item { Size, Lazy, Thresh, AutoCk, Other };

struct DiskCache {
  std::vector<std::string> items;
  std::vector<Item> kinds;
  CacheFields shown;
};

bool isNumber(std::string_view item) {
  item = TrimBlanks(item);
  if (!item.empty() && (item.front() == '+' || item.front() == '-')) item.remove_prefix(1);
  return !item.empty() && item.front() >= '0' && item.front() <= '9';
}

DiskCache parse(std::string_view value) {
  DiskCache dc;
  bool threshSeen = false;
  for (std::size_t at = 0;;) {
    std::size_t comma = value.find(',', at);
    std::string_view item = value.substr(at, comma == std::string_view::npos ? std::string_view::npos : comma - at);
    std::string u = UpperCase(TrimBlanks(item));
    Item kind = Item::Other;
    if (dc.items.empty()) {
      kind = Item::Size;
      dc.shown.size = item;
    } else if (u.starts_with("AC:")) {
      kind = Item::AutoCk;
      item = value.substr(at);
      dc.shown.autoCk = UpperCase(TrimBlanks(item).substr(3));
      comma = std::string_view::npos;
    } else if (u == "LW") {
      kind = Item::Lazy;
      dc.shown.lazy = true;
    } else if (!threshSeen && isNumber(u)) {
      kind = Item::Thresh;
      threshSeen = true;
      dc.shown.thresh = u;
    }
    dc.items.emplace_back(item);
    dc.kinds.push_back(kind);
    if (comma == std::string_view::npos) break;
    at = comma + 1;
  }
  return dc;
}

// The value with the page's fields. An item the user did not change stays
// as it is written; a changed one is written as typed in its place, an
// emptied one goes, and a new one takes its place in the page's order:
// size, LW, threshold, AC: last.
std::string edited(const DiskCache &dc, const CacheFields &page) {
  const CacheFields &was = dc.shown;
  bool newLazy = page.lazy && !was.lazy;
  bool threshChanged = page.threshShown() != was.threshShown();
  bool newThresh = threshChanged && countsAsThreshold(page.thresh) &&
                   std::find(dc.kinds.begin(), dc.kinds.end(), Item::Thresh) == dc.kinds.end();
  bool lazyKept = page.lazy && was.lazy;
  std::vector<std::string> out;
  for (std::size_t i = 0; i < dc.items.size(); ++i) {
    const std::string &item = dc.items[i];
    switch (dc.kinds[i]) {
      case Item::Size:
        out.push_back(page.size != was.size ? page.size : item);
        if (newLazy) out.push_back("LW");
        if (newThresh && !lazyKept) out.push_back(page.thresh), newThresh = false;
        break;
      case Item::Lazy:
        if (!page.lazy) break;
        out.push_back(item);
        if (newThresh) out.push_back(page.thresh), newThresh = false;
        break;
      case Item::Thresh:
        if (!threshChanged) out.push_back(item);
        else if (countsAsThreshold(page.thresh)) out.push_back(page.thresh);
        break;
      case Item::AutoCk:
        if (page.autoCk == was.autoCk) out.push_back(item);
        else if (!page.autoCk.empty()) out.push_back("AC:" + page.autoCk);
        break;
      case Item::Other:
        out.push_back(item);
        break;
    }
  }
  if (was.autoCk.empty() && !page.autoCk.empty()) out.push_back("AC:" + page.autoCk);
  std::string value;
  for (std::size_t i = 0; i < out.size(); ++i) value += (i ? "," : "") + out[i];
  return value;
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

  CacheFields shown = parse(szBuf).shown;
  PageSetCheck(hWnd, kLazyBox, shown.lazy);
  WinSetDlgItemText(hWnd, kAutoCkField, shown.autoCk);
  WinSetDlgItemText(hWnd, kThreshField, shown.threshShown());
  WinSetDlgItemText(hWnd, kSizeField, shown.size);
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

  CacheFields page;
  page.size = PageFieldText(hWnd, kSizeField);
  page.thresh = PageFieldText(hWnd, kThreshField);
  page.autoCk = PageFieldText(hWnd, kAutoCkField);
  page.lazy = PageChecked(hWnd, kLazyBox);
  if (page.size.empty()) {
    PageError(hWnd, "FAT Cache Size field cannot be blank.");
    return 0;
  }

  // Save's own statement: a line with a blank before the '=' is not it.
  std::string old = ReadEntry(szConfigFile, "DISKCACHE=").value_or("");
  std::string szBuf = edited(parse(old), page);
  if (szBuf == old) return 0;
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
