// Start-up and the main window: which files to work on, the notebook with
// its pages, and the buttons that save, leave and ask for help.
#include "app/qarn.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>

#include "app/filechoice.h"
#include "app/globals.h"
#include "app/help.h"
#include "app/msgmap.h"
#include "app/history.h"
#include "app/pmfuncs.h"
#include "app/save.h"
#include "app/status.h"
#include "pages/page.h"
#include "pages/about.h"
#include "pages/dos.h"
#include "pages/fat.h"
#include "pages/hpfs.h"
#include "pages/paths.h"
#include "pages/shell.h"
#include "pages/startup.h"
#include "pages/swapfile.h"
#include "pages/system.h"
#include "pages/tasking.h"
#include "pages/user.h"
#include "host/hostpath.h"
#include "store/qarnfunc.h"

namespace {

HELPINIT helpData;
SWCNTRL sw;

MRESULT WMInitDlg(HWND, ULONG, MPARAM, MPARAM);
MRESULT WMCommand(HWND, ULONG, MPARAM, MPARAM);
MRESULT WMHelp(HWND, ULONG, MPARAM, MPARAM);
MRESULT WMClose(HWND, ULONG, MPARAM, MPARAM);
MRESULT MainSave(HWND, ULONG, MPARAM, MPARAM);
MRESULT WMCheckSaved(HWND hWnd, ULONG, MPARAM, MPARAM) {
  ShowCheckOfSave(hWnd);
  return 0;
}
MRESULT MainReview(HWND, ULONG, MPARAM, MPARAM);
MRESULT MainExit(HWND, ULONG, MPARAM, MPARAM);
MRESULT MainUndo(HWND, ULONG, MPARAM, MPARAM);
MRESULT MainUndoAll(HWND, ULONG, MPARAM, MPARAM);
MRESULT MainRestart(HWND, ULONG, MPARAM, MPARAM);
MRESULT MainOpenFile(HWND, ULONG, MPARAM, MPARAM);
MRESULT MainOpenDrive(HWND, ULONG, MPARAM, MPARAM);

// A profile value whole, however long.
std::string profileValue(HINI hini, std::string_view app, std::string_view key, std::string_view defaultValue) {
  std::string value(256, '\0');
  for (;;) {
    ULONG n = PrfQueryProfileString(hini, app, key, defaultValue, value.data(), static_cast<ULONG>(value.size()));
    if (n < value.size()) {
      value.resize(n ? n - 1 : 0);
      return value;
    }
    value.resize(value.size() * 2);
  }
}

const MSGMAP messages[] = {
    {WM_INITDLG, WMInitDlg},
    {WM_COMMAND, WMCommand},
    {WM_HELP, WMHelp},
    {WM_CLOSE, WMClose},
    {WM_CHECKSAVED, WMCheckSaved},
    {0, nullptr},
};

const MSGMAP commands[] = {
    {990, MainSave},
    {997, MainReview},
    {993, MainExit},
    {992, MainUndo},
    {995, MainUndoAll},
    {994, MainRestart},
    {988, MainOpenFile},   // from the Open button's menu
    {987, MainOpenDrive},
    {0, nullptr},
};

// The notebook's pages in tab order.
struct PageRow {
  const char *tabText;
  HWND (*create)(HWND hNoteBk, const char *pTabText, ULONG pageID);
  HWND *global;
};

const PageRow kPages[] = {
    {"Shell", ShellPage, &hShellPage},
    {"Startup", StartupPage, &hStartupPage},
    {"Task Settings", TaskingPage, &hTaskingPage},
    {"Paths", PathSettingsPage, &hPathPage},
    {"System", SystemPage, &hSystemPage},
    {"SwapFile", SwapFilePage, &hSwapFilePage},
    {"FAT Cache", FATSettingsPage, &hFATCachePage},
    {"HPFS Cache", HPFSSettingsPage, &hHPFSCachePage},
    {"DOS Settings", DOSSettingsPage, &hDOSSettingsPage},
    {"User Settings", UserPage, &hUserPage},
    {"About", AboutPage, &hAboutPage},
};

// The order in which Save reaches the pages; the User settings page comes last,
// as it may change the files the others work on.
HWND *const kSaveOrder[] = {
    &hShellPage,     &hStartupPage,  &hPathPage,      &hSystemPage,      &hTaskingPage,
    &hSwapFilePage,  &hFATCachePage, &hHPFSCachePage, &hDOSSettingsPage, &hUserPage,
};

}  // namespace

Options ParseArgs(int argc, char **argv) {
  Options o;
  CLI::App app{"qarn"};
  app.set_help_flag();  // our own usage text
  std::vector<std::string> drives;
  app.add_flag("-h,--help", o.help);
  app.add_flag("--version", o.version);
  // One value each time it is given, never the file names after it.
  app.add_option_function<std::string>("--drive", [&drives](const std::string &d) { drives.push_back(d); })
      ->type_name("X:=FOLDER")
      ->trigger_on_parse();
  app.add_option("--codepage", o.codePage)->check(CLI::Range(1u, 65535u));
  app.add_option("files", o.files);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError &e) {
    o.error = e.what();
    return o;
  }
  if (o.files.size() > 2) {
    o.error = "too many file names: give CONFIG.SYS and AUTOEXEC.BAT at most";
    return o;
  }
  for (const std::string &mapping : drives) {
    if (mapping.size() < 4 || !std::isalpha(static_cast<unsigned char>(mapping[0])) || mapping[1] != ':' ||
        mapping[2] != '=') {
      o.error = "--drive takes X:=FOLDER, not \"" + mapping + "\"";
      return o;
    }
    o.drives.emplace_back(static_cast<char>(std::toupper(static_cast<unsigned char>(mapping[0]))),
                          mapping.substr(3));
  }
  if (o.codePage && !PmSetCodePage(o.codePage)) {
    o.error = "code page " + std::to_string(o.codePage) + " cannot be used here: give a one-byte code page such as 850";
    return o;
  }
  return o;
}

std::string UsageText() {
  return "Usage: qarn [--drive X:=FOLDER]... [--codepage N] [CONFIG.SYS [AUTOEXEC.BAT]]\n"
         "Views and changes the statements of an OS/2 CONFIG.SYS and a DOS AUTOEXEC.BAT.\n"
         "\n"
         "  CONFIG.SYS, AUTOEXEC.BAT  the files to work on, as OS/2 names (C:\\CONFIG.SYS)\n"
         "                            or host paths (/mnt/os2/CONFIG.SYS); without them\n"
         "                            the names in .\\QARN.INI, else C:\\CONFIG.SYS and\n"
         "                            C:\\AUTOEXEC.BAT\n"
         "  --drive X:=FOLDER         OS/2 drive X: is this host folder (repeatable)\n"
         "  --codepage N              the files' code page (default 850, or CODEPAGE\n"
         "                            in .\\QARN.INI)\n"
         "  --                        what follows are file names, even if they begin\n"
         "                            with -\n"
         "  --help                    show this text and leave\n"
         "  --version                 show the version and leave\n"
         "\n"
         "Drives can also be set in .\\QARN.INI, section [DRIVES], as C:=/mnt/os2.\n"
         "Without a display, run it with QT_QPA_PLATFORM=vnc and connect a VNC viewer.\n";
}

namespace {
// A profile CODEPAGE that cannot be used, told once the window stands.
std::string codePageProblem;
}  // namespace

std::string LocateFiles(const Options &options) {
  HINI hini = PrfOpenProfile(hab, pszIniFile);
  auto profile = [hini](std::string_view app, std::string_view key, std::string_view defaultValue) {
    return profileValue(hini, app, key, defaultValue);
  };
  std::optional<std::string> config, autoexec;
  if (options.files.size() > 0) config = options.files[0];
  if (options.files.size() > 1) autoexec = options.files[1];
  // The same choice as qarnctl's: files, code page and drive map.
  FileChoice choice = ChooseFiles(config, autoexec, options.drives, options.codePage, profile);
  if (hini) PrfCloseProfile(hini);
  for (const std::string *name : {&choice.configFile, &choice.aeFile})
    if (name->size() >= CCHMAXPATHBUF)
      return "file name longer than " + std::to_string(CCHMAXPATHBUF - 1) + " characters: " + name->substr(0, 60) +
             "...";
  codePageProblem = choice.problem;
  CopyBounded(szConfigFile, sizeof szConfigFile, choice.configFile);
  CopyBounded(szAEFile, sizeof szAEFile, choice.aeFile);
  if (!choice.codePage || !PmSetCodePage(choice.codePage)) PmSetCodePage(850);

  // The command line's drives are remembered with the file names when
  // those are saved.
  szCmdLineDrives[0] = '\0';
  for (const auto &[drive, folder] : options.drives)
    if (!std::strchr(szCmdLineDrives, drive)) std::strncat(szCmdLineDrives, &drive, 1);
  return {};
}

bool StartUp() {
  hab = WinInitialize(0);
  if (!hab) return false;
  hmQ = WinCreateMsgQueue(hab, 0);
  hMainDlg = WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, MainDlgProc, 0, 1, nullptr);
  hHelpInst = IPFInit(hab, &helpData, 1, pszLongAppName, pszHelpFile);
  if (!hHelpInst)
    WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, "Unable to initialize Help!", "Error", 0,
                  MB_OK | MB_ERROR | MB_MOVEABLE);
  if (hHelpInst) WinAssociateHelpInstance(hHelpInst, hMainDlg);
  if (!codePageProblem.empty())
    WinMessageBox(HWND_DESKTOP, hMainDlg, codePageProblem + "; the files are read in code page 850.", "Warning", 0, MB_OK | MB_WARNING | MB_MOVEABLE);
  return true;
}

void RunMainWindow() { WinProcessDlg(hMainDlg); }

void TearDown() {
  if (hHelpInst) WinDestroyHelpInstance(hHelpInst);
  WinDestroyMsgQueue(hmQ);
  WinTerminate(hab);
  hHelpInst = 0;
  hmQ = 0;
  hab = 0;
  hMainDlg = hNotebook = 0;
  for (HWND *page : kSaveOrder) *page = 0;
  hAboutPage = 0;
}

MRESULT MainDlgProc(HWND hWnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  return DispatchMsg(messages, hWnd, msg, mp1, mp2);
}

namespace {

MRESULT WMInitDlg(HWND hWnd, ULONG, MPARAM, MPARAM mp2) {
  WinSetWindowText(hWnd, "Qarnwell");
  WinSetWindowULong(hWnd, 0, LONGFROMMP(mp2));

  sw = SWCNTRL{};
  sw.hwnd = hWnd;
  sw.hwndIcon = WinLoadPointer(HWND_DESKTOP, 0, 1);
  WinQueryWindowProcess(hWnd, &pid, nullptr);
  sw.idProcess = pid;
  sw.uchVisibility = SWL_VISIBLE;
  sw.fbJump = SWL_JUMPABLE;
  WinQueryWindowText(hWnd, sizeof sw.szSwtitle, sw.szSwtitle);
  hSwitch = WinAddSwitchEntry(&sw);

  hNotebook = WinWindowFromID(hWnd, 2);
  WinSendMsg(hNotebook, BKM_SETNOTEBOOKCOLORS, MPFROMLONG(CLR_PALEGRAY), MPFROMLONG(BKA_BACKGROUNDPAGECOLORINDEX));
  WinSendMsg(hNotebook, BKM_SETNOTEBOOKCOLORS, MPFROMLONG(CLR_PALEGRAY), MPFROMLONG(BKA_BACKGROUNDMAJORCOLORINDEX));
  WinSendMsg(hNotebook, BKM_SETDIMENSIONS, MPFROM2SHORT(90, 25), MPFROMSHORT(BKA_MAJORTAB));

  ULONG previous = 0;
  for (const PageRow &row : kPages) {
    USHORT order = previous ? BKA_NEXT : BKA_FIRST;
    ULONG pageID = LONGFROMMR(WinSendMsg(hNotebook, BKM_INSERTPAGE, MPFROMLONG(previous),
                                         MPFROM2SHORT(BKA_MAJOR | BKA_AUTOPAGESIZE, order)));
    *row.global = row.create(hNotebook, row.tabText, pageID);
    previous = pageID;
  }

  // Centred once it holds its pages: the notebook grows to show every tab.
  CenterWindow(hWnd);

  HistoryClear();
  ForgetBackups();
  EnableUndo(hWnd);
  ShowFileStatus(hWnd);
  return 0;
}

MRESULT WMCommand(HWND hWnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  return DispatchCmd(commands, hWnd, msg, mp1, mp2);
}

MRESULT WMHelp(HWND, ULONG msg, MPARAM, MPARAM) {
  ULONG top = LONGFROMMR(WinSendMsg(hNotebook, BKM_QUERYPAGEID, 0, MPFROM2SHORT(BKA_TOP, BKA_MAJOR)));
  HWND page = static_cast<HWND>(WinSendMsg(hNotebook, BKM_QUERYPAGEWINDOWHWND, MPFROMLONG(top), 0));
  WinSendMsg(page, msg, 0, 0);
  return 0;
}

// The pages show the files again, as after a Save.
void refreshPages(HWND hWnd) {
  WinSendMsg(hUserPage, WM_COMMAND, MPFROMSHORT(7), 0);
  PmSetWindowUnmodified(hWnd);
  EnableUndo(hWnd);
}

// The pages in the order Save reaches them, with their tab names; the User
// settings page is left out: Save runs it last.
std::vector<SavePage> savePages() {
  std::vector<SavePage> pages;
  for (HWND *page : kSaveOrder) {
    if (page == &hUserPage) continue;
    for (const PageRow &row : kPages)
      if (row.global == page) pages.push_back({*page, row.tabText});
  }
  return pages;
}

MRESULT MainSave(HWND hWnd, ULONG, MPARAM, MPARAM) {
  if (UserWantsReview()) ReviewAndSave(hWnd, savePages(), hUserPage);
  else SaveAll(hWnd, savePages(), hUserPage);
  return 0;
}

MRESULT MainReview(HWND hWnd, ULONG, MPARAM, MPARAM) {
  ReviewAndSave(hWnd, savePages(), hUserPage);
  return 0;
}

MRESULT MainExit(HWND hWnd, ULONG, MPARAM, MPARAM) {
  WinSendMsg(hWnd, WM_CLOSE, 0, 0);
  return 0;
}

// Exit, the close button and the window manager's close: changed settings
// are saved, left or kept on the user's word. Yes leaves only when the Save
// went through (a backup that cannot be written stops it, and the changes
// are still there to save).
MRESULT WMClose(HWND hWnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (PmIsWindowModified(hWnd)) {
    switch (WinMessageBox(HWND_DESKTOP, hWnd, "Save changes to the start-up files?", "Qarnwell", 0,
                          MB_YESNOCANCEL | MB_QUERY | MB_MOVEABLE)) {
      case MBID_YES:
        MainSave(hWnd, WM_COMMAND, MPFROMSHORT(990), 0);
        if (PmIsWindowModified(hWnd)) return 0;
        break;
      case MBID_NO: break;
      default: return 0;
    }
  }
  return WinDefDlgProc(hWnd, msg, mp1, mp2);
}

const char *tmpFor(const std::string &file) { return file == szAEFile ? szAETmpFile : szTmpFile; }

// Puts files back as they were: `back` is what each file held, `last` what
// this program last wrote there. A file changed since by someone else is
// only overwritten when the user says so. False when the undo stops.
bool putBack(HWND hWnd, const std::vector<std::pair<FileChange, std::optional<std::string>>> &files) {
  for (const auto &[back, last] : files) {
    if (back.before == last) continue;  // a file that Save did not change is not undone
    std::optional<std::string> now = ReadFileBytes(back.file);
    if (now == last) continue;
    std::string question = back.file + " has been changed outside Qarnwell since it was saved. "
                           "Undo anyway, and lose that change?";
    if (WinMessageBox(HWND_DESKTOP, hWnd, question, "Warning", 0, MB_YESNO | MB_QUERY | MB_MOVEABLE) == MBID_NO)
      return false;
  }
  for (const auto &[back, last] : files) {
    if (back.before == last || !back.before || ReadFileBytes(back.file) == back.before) continue;
    std::string failed = ReplaceFile(back.file, tmpFor(back.file), *back.before);
    if (!failed.empty()) {
      PageError(hWnd, failed.c_str());
      return false;
    }
  }
  return true;
}

void nothingToUndo(HWND hWnd) {
  WinMessageBox(HWND_DESKTOP, hWnd, "There is no Save to undo.", "Warning", 0, MB_OK | MB_WARNING | MB_MOVEABLE);
}

MRESULT MainUndo(HWND hWnd, ULONG, MPARAM, MPARAM) {
  if (HistoryEmpty()) {
    nothingToUndo(hWnd);
    return 0;
  }
  const SaveStep &step = History().back();
  if (putBack(hWnd, {{step.files[0], step.files[0].after}, {step.files[1], step.files[1].after}})) {
    History().pop_back();
    refreshPages(hWnd);
    ShowFileStatus(hWnd);
  }
  return 0;
}

// Every file this run saved goes back to what it held before the first Save.
MRESULT MainUndoAll(HWND hWnd, ULONG, MPARAM, MPARAM) {
  if (HistoryEmpty()) {
    nothingToUndo(hWnd);
    return 0;
  }
  if (WinMessageBox(HWND_DESKTOP, hWnd,
                    "Undo every Save since Qarnwell started, and put CONFIG.SYS and AUTOEXEC.BAT back as they were?",
                    "Warning", 0, MB_YESNO | MB_QUERY | MB_MOVEABLE) == MBID_NO)
    return 0;
  std::vector<std::pair<FileChange, std::optional<std::string>>> files;
  for (const SaveStep &step : History())
    for (const FileChange &f : step.files) {
      auto known = std::find_if(files.begin(), files.end(), [&f](const auto &p) { return p.first.file == f.file; });
      if (known == files.end()) files.emplace_back(f, f.after);
      else known->second = f.after;  // the earliest before, the latest after
    }
  if (putBack(hWnd, files)) {
    HistoryClear();
    refreshPages(hWnd);
    ShowFileStatus(hWnd);
  }
  return 0;
}

// Where the choosers open: beside the CONFIG.SYS named now, else in the
// current folder (the home folder when started from the desktop).
std::string chooserStart() {
  std::error_code ec;
  if (std::optional<std::filesystem::path> host = HostPath(szConfigFile);
      host && std::filesystem::is_directory(host->parent_path(), ec))
    return std::filesystem::absolute(host->parent_path(), ec).string();
  return std::filesystem::current_path(ec).string();
}

MRESULT MainOpenFile(HWND hWnd, ULONG, MPARAM, MPARAM) {
  std::string chosen = PmChooseFile(hWnd, "Open CONFIG.SYS", chooserStart(), "CONFIG.SYS (CONFIG.SYS)");
  if (chosen.empty()) return 0;
  OpenedFiles files = FilesOfConfig(chosen);
  UserPageTakeFiles(files.configFile, files.aeFile);
  return 0;
}

MRESULT MainOpenDrive(HWND hWnd, ULONG, MPARAM, MPARAM) {
  std::string chosen = PmChooseFolder(hWnd, "Open the folder of an OS/2 drive", chooserStart());
  if (chosen.empty()) return 0;
  std::optional<OpenedFiles> files = FilesOfDrive(chosen);
  if (!files) {
    PageError(hWnd, ("There is no CONFIG.SYS in " + chosen + ".").c_str());
    return 0;
  }
  // The drive is remembered with the names, as one given on the command line.
  if (!std::strchr(szCmdLineDrives, files->bootDrive) && std::strlen(szCmdLineDrives) + 1 < sizeof szCmdLineDrives)
    std::strncat(szCmdLineDrives, &files->bootDrive, 1);
  UserPageTakeFiles(files->configFile, files->aeFile);
  return 0;
}

// The restart command of the system these files belong to: never this
// machine's own unless the user set it so.
std::string restartCommand() {
  if (const char *env = std::getenv("QARN_RESTART_COMMAND"); env && *env) return env;
  std::string value;
  if (HINI hini = PrfOpenProfile(hab, pszIniFile)) {
    value = profileValue(hini, pszShortAppName, "RESTART", "");
    PrfCloseProfile(hini);
  }
  return value;
}

MRESULT MainRestart(HWND hWnd, ULONG, MPARAM, MPARAM) {
  std::string command = restartCommand();
  if (command.empty()) {
    WinMessageBox(HWND_DESKTOP, hWnd,
                  "No restart command is set, so Qarnwell cannot restart the system these files belong to. "
                  "Set QARN_RESTART_COMMAND in the environment, or RESTART=command in the [QARN] section of "
                  "QARN.INI, to the command that restarts that system (for example: virsh reboot os2vm).",
                  "Warning", 0, MB_OK | MB_WARNING | MB_MOVEABLE);
    return 0;
  }
  if (WinMessageBox(HWND_DESKTOP, hWnd, "Restart the system now, so that the saved settings take effect?\n\n" + command,
                    "Warning", 0, MB_YESNO | MB_QUERY | MB_MOVEABLE) == MBID_NO)
    return 0;
  if (PmStartCommand(command) != NO_ERROR) PageError(hWnd, "Unable to run the restart command.");
  return 0;
}

}  // namespace
