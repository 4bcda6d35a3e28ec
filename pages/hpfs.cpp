// The HPFS cache page: the driver file and cache switches of the IFS
// statement that loads HPFS.IFS. Other IFS statements (JFS, CDFS, network
// redirectors) are never touched. Lazy writing belongs to the cache
// program's RUN= line, so the box is read from and written to that line.
#include "pages/hpfs.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/globals.h"
#include "app/help.h"
#include "pages/page.h"
#include "pages/text.h"
#include "store/qarnfunc.h"

namespace {

constexpr ULONG kDialog = 10;
constexpr USHORT kLazyBox = 3;
constexpr USHORT kEnabledBox = 4;
constexpr USHORT kSizeField = 5;
constexpr USHORT kAutoCkField = 7;
constexpr USHORT kCreclField = 8;
constexpr USHORT kIFSFileField = 9;
// Typing limits; a longer value from the file is still shown and written whole.
constexpr USHORT kIFSFileLimit = 144;
constexpr USHORT kSizeLimit = 10;
constexpr USHORT kCreclLimit = 10;
constexpr USHORT kAutoCkLimit = 26;  // every drive letter
// What the Enabled box switches on and off.
constexpr USHORT kCacheControls[] = {kIFSFileField, kSizeField, kCreclField, kAutoCkField, kLazyBox};

constexpr const char *kWriteFailed = "Error writing the HPFS cache settings to CONFIG.SYS file.";

MRESULT HPFSSettingsPageInit(HWND, ULONG, MPARAM, MPARAM);
MRESULT HPFSSettingsPageHelp(HWND, ULONG, MPARAM, MPARAM);
MRESULT HPFSSettingsPageControl(HWND, ULONG, MPARAM, MPARAM);
MRESULT HPFSSettingsPageCmdProc(HWND, ULONG, MPARAM, MPARAM);
MRESULT HPFSSettingsPageOK(HWND, ULONG, MPARAM, MPARAM);
MRESULT HPFSSettingsPageSave(HWND, ULONG, MPARAM, MPARAM);
constexpr auto HPFSSettingsPageDestroy = PageNothing;
constexpr auto HPFSSettingsPageCancel = PageKeep;
constexpr auto HPFSSettingsPageClose = PageClose;

const MSGMAP HPFSSettingsPageMsgs[] = {
    {WM_INITDLG, HPFSSettingsPageInit},
    {WM_HELP, HPFSSettingsPageHelp},
    {WM_CONTROL, HPFSSettingsPageControl},
    {WM_COMMAND, HPFSSettingsPageCmdProc},
    {WM_DESTROY, HPFSSettingsPageDestroy},
    {0, nullptr},
};

const MSGMAP HPFSSettingsPageCmds[] = {
    {DID_OK, HPFSSettingsPageOK},
    {DID_CANCEL, HPFSSettingsPageCancel},
    {990, HPFSSettingsPageSave},
    {0, nullptr},
};

constexpr std::string_view kBlanks = " \t";

// The words of a text, split at blanks and tabs.
std::vector<std::string_view> words(std::string_view s) {
  std::vector<std::string_view> out;
  for (std::size_t at = s.find_first_not_of(kBlanks); at != std::string_view::npos;
       at = s.find_first_not_of(kBlanks, at)) {
    std::size_t end = std::min(s.find_first_of(kBlanks, at), s.size());
    out.push_back(s.substr(at, end - at));
    at = end;
  }
  return out;
}

// The value of a statement line "KEYWORD =value": blanks may stand before
// the '='; no value when the line is not written so.
std::optional<std::string_view> statementValue(std::string_view line, std::string_view keyword) {
  if (!StartsWithNoCase(line, keyword)) return std::nullopt;
  std::size_t eq = line.find_first_not_of(kBlanks, keyword.size());
  if (eq == std::string_view::npos || line[eq] != '=') return std::nullopt;
  return line.substr(eq + 1);
}

// Whether the statement's first word names `program`, in any folder and case.
bool runs(std::string_view line, std::string_view keyword, std::string_view program) {
  std::optional<std::string_view> value = statementValue(line, keyword);
  if (!value) return false;
  std::vector<std::string_view> w = words(*value);
  if (w.empty()) return false;
  std::string_view name = w.front();
  std::size_t slash = name.find_last_of("\\/:");
  if (slash != std::string_view::npos) name.remove_prefix(slash + 1);
  return EqualsNoCase(name, program);
}

bool isHPFSLine(std::string_view line) { return runs(line, "IFS", "HPFS.IFS"); }
bool isCacheLine(std::string_view line) { return runs(line, "RUN", "CACHE.EXE"); }

// The driver and switches of an HPFS statement. Switches the page does not
// show (and repeats of those it does) are kept as they stood.
struct HPFSStatement {
  std::string ifsFile, size, crecl, autoCk;
  std::vector<std::string> others;
};

HPFSStatement parse(std::string_view value) {
  HPFSStatement st;
  bool haveSize = false, haveCrecl = false, haveAutoCk = false;
  std::vector<std::string_view> w = words(value);
  for (std::size_t i = 0; i < w.size(); ++i) {
    std::string_view word = w[i];
    if (i == 0) st.ifsFile = word;
    // A known switch without a value says nothing and is dropped; a later
    // one with a value fills the field, so a second Save changes nothing.
    else if (EqualsNoCase(word, "/CACHE:") || EqualsNoCase(word, "/CRECL:") || EqualsNoCase(word, "/AUTOCHECK:")) continue;
    else if (!haveSize && StartsWithNoCase(word, "/CACHE:")) haveSize = true, st.size = word.substr(7);
    else if (!haveCrecl && StartsWithNoCase(word, "/CRECL:")) haveCrecl = true, st.crecl = word.substr(7);
    else if (!haveAutoCk && StartsWithNoCase(word, "/AUTOCHECK:")) haveAutoCk = true, st.autoCk = word.substr(11);
    else st.others.emplace_back(word);
  }
  return st;
}

// The HPFS statement's value in the file, "" when there is none.
std::string hpfsValue() {
  std::string line = FindLine(szConfigFile, "IFS", isHPFSLine).value_or("");
  return std::string(statementValue(line, "IFS").value_or(""));
}

// The cache program takes its switches with '/' or '-'.
bool isLazySwitch(std::string_view word) {
  return StartsWithNoCase(word, "/LAZY:") || StartsWithNoCase(word, "-LAZY:");
}

bool lazyOff(std::string_view cacheLine) {
  for (std::string_view word : words(cacheLine))
    if (isLazySwitch(word) && EqualsNoCase(word.substr(6), "OFF")) return true;
  return false;
}

// The cache program's line with its /LAZY: switch set. Lazy writing is the
// program's default, so a line without the switch is left as it is when the
// box is checked.
std::string withLazy(std::string line, bool on) {
  const std::string lazy = on ? "/LAZY:ON" : "/LAZY:OFF";
  bool found = false;
  for (std::size_t at = 0; at < line.size();) {
    std::size_t end = std::min(line.find_first_of(kBlanks, at), line.size());
    if (end > at && isLazySwitch(std::string_view(line).substr(at, end - at))) {
      line.replace(at, end - at, lazy);
      end = at + lazy.size();
      found = true;
    }
    at = end + 1;
  }
  if (!found && !on) {
    if (!line.empty() && kBlanks.find(line.back()) == std::string_view::npos) line += ' ';
    line += lazy;
  }
  return line;
}

MRESULT HPFSSettingsPageInit(HWND hWnd, ULONG, MPARAM, MPARAM) {
  PageSetLimit(hWnd, kIFSFileField, kIFSFileLimit);
  PageSetLimit(hWnd, kSizeField, kSizeLimit);
  PageSetLimit(hWnd, kCreclField, kCreclLimit);
  PageSetLimit(hWnd, kAutoCkField, kAutoCkLimit);

  std::string szBuf = hpfsValue();
  if (szBuf.empty()) {
    PageSetCheck(hWnd, kEnabledBox, false);
    PageSetCheck(hWnd, kLazyBox, false);
    for (USHORT id : {kIFSFileField, kSizeField, kCreclField, kAutoCkField}) WinSetDlgItemText(hWnd, id, "");
    PageEnable(hWnd, kCacheControls, false);
    return 0;
  }

  HPFSStatement st = parse(szBuf);
  std::string cacheLine = FindLine(szConfigFile, "RUN", isCacheLine).value_or("");
  bool lazy = cacheLine.empty() ? !ContainsNoCase(szBuf, "LAZY:OFF") : !lazyOff(cacheLine);
  PageSetCheck(hWnd, kLazyBox, lazy);
  WinSetDlgItemText(hWnd, kIFSFileField, st.ifsFile);
  WinSetDlgItemText(hWnd, kSizeField, st.size);
  WinSetDlgItemText(hWnd, kCreclField, st.crecl);
  WinSetDlgItemText(hWnd, kAutoCkField, st.autoCk);
  PageEnable(hWnd, kCacheControls, true);
  PageSetCheck(hWnd, kEnabledBox, true);
  return 0;
}

MRESULT HPFSSettingsPageHelp(HWND, ULONG, MPARAM, MPARAM) {
  ShowHelpPanel(hHelpInst, kDialog);
  return 0;
}

MRESULT HPFSSettingsPageControl(HWND hWnd, ULONG, MPARAM mp1, MPARAM) {
  if (SHORT1FROMMP(mp1) != kEnabledBox || SHORT2FROMMP(mp1) != BN_CLICKED) return 0;
  PageEnable(hWnd, kCacheControls, PageChecked(hWnd, kEnabledBox));
  return 0;
}

MRESULT HPFSSettingsPageCmdProc(HWND hWnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  return DispatchCmd(HPFSSettingsPageCmds, hWnd, msg, mp1, mp2);
}

MRESULT HPFSSettingsPageOK(HWND hWnd, ULONG, MPARAM, MPARAM) {
  HPFSSettingsPageClose(hWnd);
  return 1;
}

MRESULT HPFSSettingsPageSave(HWND hWnd, ULONG, MPARAM, MPARAM) {
  if (!PageChecked(hWnd, kEnabledBox)) {
    PageStored(hWnd, DeleteLine(szConfigFile, szTmpFile, "IFS", isHPFSLine),
               "Error deleting the HPFS settings from CONFIG.SYS file.");
    return 0;
  }

  std::string szIFSFile = PageFieldText(hWnd, kIFSFileField);
  if (szIFSFile.empty()) {
    PageError(hWnd, "IFS File field cannot be blank.");
    return 0;
  }
  std::string szSize = PageFieldText(hWnd, kSizeField);
  std::string szCrecl = PageFieldText(hWnd, kCreclField);
  std::string szAutoCk = PageFieldText(hWnd, kAutoCkField);

  std::string szBuf = szIFSFile;
  if (!szSize.empty()) szBuf += " /CACHE:" + szSize;
  if (!szCrecl.empty()) szBuf += " /CRECL:" + szCrecl;
  if (!szAutoCk.empty()) szBuf += " /AUTOCHECK:" + szAutoCk;

  std::string old = hpfsValue();
  std::string szErr;
  if (!old.empty()) {
    for (const std::string &other : parse(old).others) szBuf += " " + other;
    szErr = ReplaceLine(szConfigFile, szTmpFile, "IFS", isHPFSLine, "IFS=" + szBuf);
  } else {
    szErr = InsertEntry(szConfigFile, szTmpFile, "IFS=", szBuf);
  }
  if (!PageStored(hWnd, szErr, kWriteFailed)) return 0;

  std::string cacheLine = FindLine(szConfigFile, "RUN", isCacheLine).value_or("");
  if (cacheLine.empty()) return 0;
  std::string newLine = withLazy(cacheLine, PageChecked(hWnd, kLazyBox));
  if (newLine == cacheLine) return 0;
  PageStored(hWnd, ReplaceLine(szConfigFile, szTmpFile, "RUN", isCacheLine, newLine), kWriteFailed);
  return 0;
}

}  // namespace

HWND HPFSSettingsPage(HWND hNoteBk, const char *pTabText, ULONG pageID) {
  return CreatePage(hNoteBk, pTabText, pageID, wpHPFSSettingsPage, kDialog);
}

MRESULT wpHPFSSettingsPage(HWND hWnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  return DispatchMsg(HPFSSettingsPageMsgs, hWnd, msg, mp1, mp2);
}
