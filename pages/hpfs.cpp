// The HPFS cache page: the driver file and cache switches of the IFS
// statement that loads HPFS.IFS. Other IFS statements (JFS, CDFS, network
// redirectors) are never touched. Lazy writing belongs to the cache
// program's RUN= line, so the box is read from and written to that line.
#include "pages/hpfs.h"

#include <array>
#include <iterator>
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

// The items of the value in the order the page writes them: the driver file
// (the first word) and the cache switches, each shown in its field.
const struct {
  USHORT field;
  const char *name;  // "" for the driver
} kItems[] = {
    {kIFSFileField, ""},
    {kSizeField, "/CACHE:"},
    {kCreclField, "/CRECL:"},
    {kAutoCkField, "/AUTOCHECK:"},
};
constexpr std::size_t kItemCount = std::size(kItems);
using ItemTexts = std::array<std::string, kItemCount>;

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

// A program's file name without its folder.
std::string_view fileName(std::string_view path) {
  std::size_t slash = path.find_last_of("\\/:");
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// Whether the statement's first word names `program`, in any folder and case.
bool runs(std::string_view line, std::string_view keyword, std::string_view program) {
  std::optional<std::string_view> value = statementValue(line, keyword);
  if (!value) return false;
  std::vector<std::string_view> w = words(*value);
  return !w.empty() && EqualsNoCase(fileName(w.front()), program);
}

bool isHPFSLine(std::string_view line) { return runs(line, "IFS", "HPFS.IFS"); }
bool isCacheLine(std::string_view line) { return runs(line, "RUN", "CACHE.EXE"); }

LineTest exactly(std::string line) {
  return [line = std::move(line)](std::string_view l) { return l == line; };
}

// The line this page works on, once it has read or written one: found again
// by its text, newest first, so that a driver renamed on the page stays the
// page's statement until the page deletes it. Found by its place it could
// not be: the pages saved before this one add and remove lines above it.
struct Held {
  HWND page = 0;
  std::string file;
  std::vector<std::string> lines;
} held;

void hold(HWND hWnd, std::vector<std::string> lines) {
  held = {hWnd, szConfigFile, std::move(lines)};
}

bool holding(HWND hWnd) { return held.page == hWnd && held.file == szConfigFile; }

// The statement line in the file; "" when there is none, or an empty one.
std::string hpfsLine(HWND hWnd) {
  if (holding(hWnd))
    for (const std::string &line : held.lines)
      if (!FindLine(szConfigFile, "IFS", exactly(line)).value_or("").empty()) return line;
  std::string line = FindLine(szConfigFile, "IFS", isHPFSLine).value_or("");
  return words(statementValue(line, "IFS").value_or("")).empty() ? "" : line;
}

// A statement line cut into its words, each with the blanks before it, so
// that what the page does not change is written back as it stood.
struct HPFSStatement {
  struct Word {
    std::string blanks, text;
  };
  std::string head = "IFS=";  // up to the '='
  std::vector<Word> words;
  std::string tail;                // blanks after the last word
  std::array<int, kItemCount> at;  // the word of each item, -1 for none
  ItemTexts shown;                 // each item's field text
};

// The first word is the driver; the first switch of each name that has a
// value fills its field. Other switches, empty and repeated ones among
// them, are the user's and stay.
HPFSStatement parse(std::string_view line) {
  HPFSStatement st;
  st.at.fill(-1);
  std::optional<std::string_view> value = statementValue(line, "IFS");
  if (!value) return st;
  st.head = line.substr(0, line.size() - value->size());
  std::size_t from = 0;
  for (std::string_view word : words(*value)) {
    std::size_t pos = static_cast<std::size_t>(word.data() - value->data());
    st.words.push_back({std::string(value->substr(from, pos - from)), std::string(word)});
    from = pos + word.size();
  }
  st.tail = value->substr(from);
  for (std::size_t i = 0; i < st.words.size(); ++i) {
    std::string_view word = st.words[i].text;
    for (std::size_t k = 0; k < kItemCount; ++k) {
      std::string_view name = kItems[k].name;
      bool isItem = k == 0 ? i == 0 : StartsWithNoCase(word, name) && word.size() > name.size();
      if (st.at[k] >= 0 || !isItem) continue;
      st.at[k] = static_cast<int>(i);
      st.shown[k] = word.substr(name.size());
      break;
    }
  }
  return st;
}

// The line with the items set to `texts`. An item the user did not change
// keeps its spelling and place; a changed one is written in the page's form
// in its place, an emptied one goes, and a new one follows the item before
// it in the page's order.
std::string edited(HPFSStatement st, const ItemTexts &texts) {
  std::vector<std::vector<std::string>> added(st.words.size() + 1);  // [i + 1]: behind word i
  std::vector<bool> dropped(st.words.size());
  int anchor = -1;
  for (std::size_t k = 0; k < kItemCount; ++k) {
    std::string text = kItems[k].name + texts[k];
    if (st.at[k] < 0) {
      if (!texts[k].empty()) added[static_cast<std::size_t>(anchor + 1)].push_back(text);
      continue;
    }
    anchor = st.at[k];
    if (texts[k] == st.shown[k]) continue;
    if (texts[k].empty()) dropped[static_cast<std::size_t>(anchor)] = true;
    else st.words[static_cast<std::size_t>(anchor)].text = text;
  }
  std::string line = st.head;
  auto put = [&](const std::string &blanks, const std::string &text) {
    line += line.size() == st.head.size() || !blanks.empty() ? blanks : " ";
    line += text;
  };
  for (const std::string &text : added[0]) put("", text);
  for (std::size_t i = 0; i < st.words.size(); ++i) {
    if (!dropped[i]) put(st.words[i].blanks, st.words[i].text);
    for (const std::string &text : added[i + 1]) put(" ", text);
  }
  return line + st.tail;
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

// The cache program's line with its /LAZY: switches set. Lazy writing is the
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

// Writing a driver other than HPFS.IFS is asked about: a typo leaves the
// system without its file system at the next start.
bool driverConfirmed(HWND hWnd, const std::string &driver, const std::string &before) {
  if (driver == before || EqualsNoCase(fileName(driver), "HPFS.IFS")) return true;
  std::string text = driver + " is not the HPFS driver HPFS.IFS. Write it as the IFS file all the same?";
  return WinMessageBox(HWND_DESKTOP, hWnd, text, "Warning", 0, MB_YESNO | MB_QUERY | MB_MOVEABLE) != MBID_NO;
}

MRESULT HPFSSettingsPageInit(HWND hWnd, ULONG, MPARAM, MPARAM) {
  PageSetLimit(hWnd, kIFSFileField, kIFSFileLimit);
  PageSetLimit(hWnd, kSizeField, kSizeLimit);
  PageSetLimit(hWnd, kCreclField, kCreclLimit);
  PageSetLimit(hWnd, kAutoCkField, kAutoCkLimit);

  std::string line = hpfsLine(hWnd);
  if (line.empty()) {
    hold(hWnd, {});
    PageSetCheck(hWnd, kEnabledBox, false);
    PageSetCheck(hWnd, kLazyBox, false);
    for (const auto &item : kItems) WinSetDlgItemText(hWnd, item.field, "");
    PageEnable(hWnd, kCacheControls, false);
    return 0;
  }

  hold(hWnd, {line});
  HPFSStatement st = parse(line);
  std::string cacheLine = FindLine(szConfigFile, "RUN", isCacheLine).value_or("");
  bool lazy = cacheLine.empty() ? !ContainsNoCase(line, "LAZY:OFF") : !lazyOff(cacheLine);
  PageSetCheck(hWnd, kLazyBox, lazy);
  for (std::size_t k = 0; k < kItemCount; ++k) WinSetDlgItemText(hWnd, kItems[k].field, st.shown[k]);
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
  std::string old = hpfsLine(hWnd);
  if (!PageChecked(hWnd, kEnabledBox)) {
    if (old.empty()) return 0;
    if (PageStored(hWnd, DeleteLine(szConfigFile, szTmpFile, "IFS", exactly(old)),
                   "Error deleting the HPFS settings from CONFIG.SYS file."))
      hold(hWnd, {});
    return 0;
  }

  ItemTexts texts;
  for (std::size_t k = 0; k < kItemCount; ++k) texts[k] = PageFieldText(hWnd, kItems[k].field);
  if (texts[0].empty()) {
    PageError(hWnd, "IFS File field cannot be blank.");
    return 0;
  }
  HPFSStatement st = parse(old);
  if (!driverConfirmed(hWnd, texts[0], st.shown[0])) return 0;

  std::string line = edited(st, texts);
  if (line != old) {
    // A new statement goes first, before any other file system's.
    std::string szErr = old.empty() ? InsertEntry(szConfigFile, szTmpFile, "", line)
                                    : ReplaceLine(szConfigFile, szTmpFile, "IFS", exactly(old), line);
    if (!PageStored(hWnd, szErr, kWriteFailed)) return 0;
    std::vector<std::string> lines = holding(hWnd) ? held.lines : std::vector<std::string>{};
    lines.insert(lines.begin(), line);
    hold(hWnd, std::move(lines));
  }

  std::string cacheLine = FindLine(szConfigFile, "RUN", isCacheLine).value_or("");
  bool lazy = PageChecked(hWnd, kLazyBox);
  if (cacheLine.empty() || lazy == !lazyOff(cacheLine)) return 0;
  PageStored(hWnd, ReplaceLine(szConfigFile, szTmpFile, "RUN", isCacheLine, withLazy(cacheLine, lazy)), kWriteFailed);
  return 0;
}

}  // namespace

HWND HPFSSettingsPage(HWND hNoteBk, const char *pTabText, ULONG pageID) {
  return CreatePage(hNoteBk, pTabText, pageID, wpHPFSSettingsPage, kDialog);
}

MRESULT wpHPFSSettingsPage(HWND hWnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  return DispatchMsg(HPFSSettingsPageMsgs, hWnd, msg, mp1, mp2);
}
