// The DOS settings page: the statements of DOS sessions in both start-up
// files. FILES, RMSIZE, DOS and BREAK live in CONFIG.SYS; PATH, PROMPT,
// SET DELDIR and DOSKEY in AUTOEXEC.BAT.
#include "pages/dos.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/globals.h"
#include "app/help.h"
#include "pages/page.h"
#include "pages/text.h"
#include "store/qarnfunc.h"

namespace {

constexpr ULONG kDialog = 9;
constexpr USHORT kPathField = 3;
constexpr USHORT kPromptField = 4;
constexpr USHORT kUndeleteBox = 5;
constexpr USHORT kDosKeyBox = 6;
constexpr USHORT kRamField = 8;
constexpr USHORT kFilesField = 9;
constexpr USHORT kHighBox = 10;
constexpr USHORT kUmbBox = 11;
constexpr USHORT kBreakBox = 12;

// Typing stops where the statement ends; a longer value from a file still
// shows whole.
constexpr USHORT kPathLimit = 240;
constexpr USHORT kPromptLimit = 240;
constexpr USHORT kFilesLimit = 3;  // 255 at most
constexpr USHORT kRamLimit = 3;    // 640 at most

constexpr long long kMaxFiles = 255;
constexpr const char *kNoPath = "No path";
constexpr const char *kDefaultDelDir = "C:DELETE,512; REM Add more to this line if needed.";

MRESULT DOSSettingsPageInit(HWND, ULONG, MPARAM, MPARAM);
MRESULT DOSSettingsPageHelp(HWND, ULONG, MPARAM, MPARAM);
MRESULT DOSSettingsPageCmdProc(HWND, ULONG, MPARAM, MPARAM);
MRESULT DOSSettingsPageSave(HWND, ULONG, MPARAM, MPARAM);
constexpr auto DOSSettingsPageControl = PageNothing;
constexpr auto DOSSettingsPageDestroy = PageNothing;
constexpr auto DOSSettingsPageOK = PageKeep;
constexpr auto DOSSettingsPageCancel = PageKeep;

const MSGMAP DOSSettingsPageMsgs[] = {
    {WM_INITDLG, DOSSettingsPageInit},
    {WM_HELP, DOSSettingsPageHelp},
    {WM_CONTROL, DOSSettingsPageControl},
    {WM_COMMAND, DOSSettingsPageCmdProc},
    {WM_DESTROY, DOSSettingsPageDestroy},
    {0, nullptr},
};

const MSGMAP DOSSettingsPageCmds[] = {
    {DID_OK, DOSSettingsPageOK},
    {DID_CANCEL, DOSSettingsPageCancel},
    {990, DOSSettingsPageSave},
    {0, nullptr},
};

// A line that runs DOSKEY, in the forms people write: DOSKEY, DOSKEY.COM or
// a path to it (C:\DOS\DOSKEY), after LH or LOADHIGH and its options, with
// options of its own (DOSKEY/INSERT, DOSKEY=/INSERT), behind blanks or '@'.
// DOSKEYS.COM is another program, REM DOSKEY a comment.
bool runsDosKey(std::string_view line) {
  constexpr std::string_view kBlanks = " \t";
  constexpr std::string_view kNameEnds = " \t=/,;";
  auto skipBlanks = [&] { line.remove_prefix(std::min(line.find_first_not_of(kBlanks), line.size())); };
  auto nextName = [&] {
    skipBlanks();
    std::string_view name = line.substr(0, std::min(line.find_first_of(kNameEnds), line.size()));
    line.remove_prefix(name.size());
    return name;
  };
  skipBlanks();
  if (!line.empty() && line.front() == '@') line.remove_prefix(1);
  std::string_view name = nextName();
  if (EqualsNoCase(name, "LH") || EqualsNoCase(name, "LOADHIGH")) {
    for (skipBlanks(); !line.empty() && line.front() == '/'; skipBlanks())
      line.remove_prefix(std::min(line.find_first_of(kBlanks), line.size()));
    name = nextName();
  }
  std::size_t slash = name.find_last_of("\\:");
  if (slash != std::string_view::npos) name.remove_prefix(slash + 1);
  return EqualsNoCase(name, "DOSKEY") || EqualsNoCase(name, "DOSKEY.COM");
}

// "" when AUTOEXEC.BAT runs no DOSKEY, no value when it cannot be read.
std::optional<std::string> findDosKey() { return FindLine(szAEFile, "", runsDosKey); }

// On: a statement the user wrote stays as it is; the plain word is added
// only when there is none. Off: every one goes.
std::string saveDosKey(bool on) {
  if (on) {
    if (!findDosKey().value_or("").empty()) return {};
    return ReplaceLine(szAEFile, szAETmpFile, "", runsDosKey, "DOSKEY");
  }
  for (;;) {
    std::optional<std::string> line = findDosKey();
    if (line && line->empty()) return {};
    // A file that cannot be read gets the store's own message here.
    if (std::string szErr = DeleteLine(szAEFile, szAETmpFile, "", runsDosKey); !szErr.empty()) return szErr;
  }
}

// The active SET DELDIR takes its value from the commented-out template
// line; without one, an active value stays as it is, and only where there
// is none either is the user told and a usable value put in.
std::string saveDelDir(HWND hWnd, bool on) {
  if (!on) return DeleteEntry(szAEFile, szAETmpFile, "SET DELDIR=");
  std::string szBuf = ReadEntry(szAEFile, "REM SET DELDIR=").value_or("");
  if (szBuf.empty()) szBuf = ReadEntry(szAEFile, "SET DELDIR=").value_or("");
  if (szBuf.empty()) {
    WinMessageBox(HWND_DESKTOP, hWnd,
                  "REM SET DELDIR statement not found in AUTOEXEC.BAT file; Please see online help.", "Warning", 0,
                  MB_OK | MB_WARNING | MB_MOVEABLE);
    szBuf = kDefaultDelDir;
  }
  return WriteEntry(szAEFile, szAETmpFile, "SET DELDIR=", szBuf);
}

std::string dosValue(bool high, bool umb) {
  return std::string(high ? "HIGH" : "LOW") + (umb ? ",UMB" : ",NOUMB");
}

// The items of a DOS= value as written, and each one as a word: blanks
// dropped, upper case.
std::vector<std::pair<std::string, std::string>> dosItems(const std::string &value) {
  std::vector<std::pair<std::string, std::string>> items;
  for (std::size_t from = 0;;) {
    std::size_t comma = std::min(value.find(',', from), value.size());
    std::string item = value.substr(from, comma - from);
    std::size_t first = item.find_first_not_of(" \t");
    std::size_t last = item.find_last_not_of(" \t");
    items.emplace_back(item, first == std::string::npos ? "" : UpperCase(item.substr(first, last - first + 1)));
    if (comma == value.size()) return items;
    from = comma + 1;
  }
}

// HIGH and UMB in any order and case: DOS=UMB,HIGH loads DOS high and
// gives it upper memory.
bool dosHas(const std::string &value, const char *word) {
  for (const auto &[item, w] : dosItems(value))
    if (w == word) return true;
  return false;
}

// A DOS= line that says what the boxes say stays as it is. In one that
// differs only the item that differs changes, in place.
std::string saveDos(bool high, bool umb) {
  std::optional<std::string> value = ReadEntry(szConfigFile, "DOS=");
  if (!value || value->empty()) return WriteEntry(szConfigFile, szTmpFile, "DOS=", dosValue(high, umb));
  if (dosHas(*value, "HIGH") == high && dosHas(*value, "UMB") == umb) return {};
  std::vector<std::pair<std::string, std::string>> items = dosItems(*value);
  bool load = false, memory = false;
  for (auto &[item, w] : items) {
    if (w == "HIGH" || w == "LOW") {
      if ((w == "HIGH") != high) item = high ? "HIGH" : "LOW";
      load = true;
    } else if (w == "UMB" || w == "NOUMB") {
      if ((w == "UMB") != umb) item = umb ? "UMB" : "NOUMB";
      memory = true;
    }
  }
  std::string line;
  for (const auto &[item, w] : items) line += (line.empty() ? "" : ",") + item;
  if (!load) line += high ? ",HIGH" : ",LOW";
  if (!memory) line += umb ? ",UMB" : ",NOUMB";
  return WriteEntry(szConfigFile, szTmpFile, "DOS=", line);
}

MRESULT DOSSettingsPageInit(HWND hWnd, ULONG, MPARAM, MPARAM) {
  PageSetLimit(hWnd, kPathField, kPathLimit);
  PageSetLimit(hWnd, kPromptField, kPromptLimit);
  PageSetLimit(hWnd, kFilesField, kFilesLimit);
  PageSetLimit(hWnd, kRamField, kRamLimit);

  WinSetDlgItemText(hWnd, kFilesField, PageEntry("FILES"));
  WinSetDlgItemText(hWnd, kPathField, ValueOr(ReadAEEntry(szAEFile, "PATH"), kNoPath));
  WinSetDlgItemText(hWnd, kPromptField, ValueOr(ReadAEEntry(szAEFile, "PROMPT"), "$i$p$g"));
  WinSetDlgItemText(hWnd, kRamField, PageEntry("RMSIZE", "640"));
  PageSetCheck(hWnd, kUndeleteBox, !ValueOr(ReadEntry(szAEFile, "SET DELDIR="), "").empty());
  PageSetCheck(hWnd, kDosKeyBox, !findDosKey().value_or("").empty());

  std::string dos = PageEntry("DOS");
  PageSetCheck(hWnd, kHighBox, dosHas(dos, "HIGH"));
  PageSetCheck(hWnd, kUmbBox, dosHas(dos, "UMB"));
  PageSetCheck(hWnd, kBreakBox, UpperCase(PageEntry("BREAK")) == "ON");
  return 0;
}

MRESULT DOSSettingsPageHelp(HWND, ULONG, MPARAM, MPARAM) {
  ShowHelpPanel(hHelpInst, kDialog);
  return 0;
}

MRESULT DOSSettingsPageCmdProc(HWND hWnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  return DispatchCmd(DOSSettingsPageCmds, hWnd, msg, mp1, mp2);
}

MRESULT DOSSettingsPageSave(HWND hWnd, ULONG, MPARAM, MPARAM) {
  std::string szBuf = PageFieldText(hWnd, kFilesField);
  if (AtoiValue(szBuf) > kMaxFiles) {
    PageError(hWnd, "FILES field value too high. The maximum is 255.");
    return 0;
  }
  // FILES= with nothing after it would be a broken statement; an empty
  // field leaves the statement as it stands.
  if (!szBuf.empty() && !PageStored(hWnd, WriteEntry(szConfigFile, szTmpFile, "FILES=", szBuf))) return 0;

  // "No path" is what Init shows for a missing statement, not a path.
  szBuf = PageFieldText(hWnd, kPathField);
  if (szBuf != kNoPath && !PageStored(hWnd, WriteEntry(szAEFile, szAETmpFile, "PATH ", szBuf))) return 0;

  if (!PageStored(hWnd, WriteEntry(szAEFile, szAETmpFile, "PROMPT ", PageFieldText(hWnd, kPromptField)))) return 0;
  if (!PageStored(hWnd, WriteEntry(szConfigFile, szTmpFile, "RMSIZE=", PageFieldText(hWnd, kRamField)))) return 0;
  if (!PageStored(hWnd, WriteEntry(szConfigFile, szTmpFile, "BREAK=", PageChecked(hWnd, kBreakBox) ? "ON" : "OFF")))
    return 0;
  if (!PageStored(hWnd, saveDosKey(PageChecked(hWnd, kDosKeyBox)))) return 0;
  if (!PageStored(hWnd, saveDelDir(hWnd, PageChecked(hWnd, kUndeleteBox)))) return 0;
  PageStored(hWnd, saveDos(PageChecked(hWnd, kHighBox), PageChecked(hWnd, kUmbBox)));
  return 0;
}

}  // namespace

HWND DOSSettingsPage(HWND hNoteBk, const char *pTabText, ULONG pageID) {
  return CreatePage(hNoteBk, pTabText, pageID, wpDOSSettingsPage, kDialog);
}

MRESULT wpDOSSettingsPage(HWND hWnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  return DispatchMsg(DOSSettingsPageMsgs, hWnd, msg, mp1, mp2);
}
