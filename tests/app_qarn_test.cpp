// Start-up, the main window and the page framework.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <regex>
#include <cstring>
#include <fstream>

#include "app/help.h"
#include "app/pmfuncs.h"
#include "host/hostpath.h"
#include "qarn_fixture.h"

namespace {

// Small CONFIG.SYS with CRLF line ends, compared byte for byte after tests that must not write it.
const char kConfig[] =
    "REM a small CONFIG.SYS\r\n"
    "LIBPATH=.;C:\\OS2\\DLL;\r\n"
    "SET PATH=C:\\OS2;C:\\OS2\\SYSTEM\r\n"
    "SET DPATH=C:\\OS2\\SYSTEM\r\n";

// ---- Which files: command line, then profile, then the defaults.

struct LocateCase {
  // Also the test's name, through the name generator of the instantiation.
  const char *name;
  std::vector<std::string> args;
  const char *profile;  // nullptr: no QARN.INI
  const char *config;
  const char *autoexec;
};

// Taken whole into szConfigFile, not cut to a shorter length.
const std::string kLongName(150, 'A');

class LocateFilesTest : public QarnTest, public ::testing::WithParamInterface<LocateCase> {};

TEST_P(LocateFilesTest, DecidesEachFileOnItsOwn) {
  const LocateCase &c = GetParam();
  if (c.profile) Write("QARN.INI", c.profile);
  LocateFiles(Parse(c.args));
  EXPECT_STREQ(szConfigFile, c.config);
  EXPECT_STREQ(szAEFile, c.autoexec);
}

const char kBothKeys[] = "[QARN]\nCONFIG.SYS=D:\\CONFIG.SYS\nAUTOEXEC.BAT=D:\\AUTOEXEC.BAT\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, LocateFilesTest,
    ::testing::Values(
        LocateCase{"NoArgumentsNoProfile", {}, nullptr, "C:\\CONFIG.SYS", "C:\\AUTOEXEC.BAT"},
        LocateCase{"NoArgumentsProfile", {}, kBothKeys, "D:\\CONFIG.SYS", "D:\\AUTOEXEC.BAT"},
        LocateCase{"OneArgumentProfile", {"E:\\CONFIG.SYS"}, kBothKeys, "E:\\CONFIG.SYS", "D:\\AUTOEXEC.BAT"},
        LocateCase{"OneArgumentNoProfile", {"E:\\CONFIG.SYS"}, nullptr, "E:\\CONFIG.SYS", "C:\\AUTOEXEC.BAT"},
        LocateCase{"TwoArguments", {"E:\\CONFIG.SYS", "E:\\AUTOEXEC.BAT"}, kBothKeys, "E:\\CONFIG.SYS",
                   "E:\\AUTOEXEC.BAT"},
        LocateCase{"ProfileWithAutoexecOnly", {}, "[QARN]\nAUTOEXEC.BAT=D:\\DOS\\AUTOEXEC.BAT\n", "C:\\CONFIG.SYS",
                   "D:\\DOS\\AUTOEXEC.BAT"},
        LocateCase{"OtherSectionsIgnored", {}, "[OTHER]\nCONFIG.SYS=X:\\NO\n", "C:\\CONFIG.SYS", "C:\\AUTOEXEC.BAT"},
        LocateCase{"LongArgumentIsTakenWhole", {kLongName}, nullptr, kLongName.c_str(),
                   "C:\\AUTOEXEC.BAT"}),
    [](const auto &param_info) { return std::string(param_info.param.name); });

// The comment line before the section is skipped, and the doubled backslash is kept as written.
TEST_F(QarnTest, ProfileValuesAreTakenVerbatim) {
  Write("QARN.INI", "; kept\n[QARN]\nCONFIG.SYS=C:\\\\odd\\path\\CONFIG.SYS\n");
  LocateFiles(Options{});
  EXPECT_STREQ(szConfigFile, "C:\\\\odd\\path\\CONFIG.SYS");
}

// C: comes from the command line over the profile, while D:, named only in the profile, still
// comes from it.
TEST_F(QarnTest, DrivesComeFromCommandLineOverProfile) {
  std::filesystem::create_directories(Path("cli"));
  std::filesystem::create_directories(Path("ini"));
  Write("QARN.INI", "[DRIVES]\nC:=" + Path("ini").string() + "\nD:=" + Path("ini").string() + "\n");
  Options o;
  o.drives = {{'C', Path("cli").string()}};
  LocateFiles(o);
  EXPECT_EQ(DriveFolder('C'), Path("cli"));
  EXPECT_EQ(DriveFolder('D'), Path("ini"));
}

// The LIBPATH of a CONFIG.SYS given as a host path names E:, so its folder becomes drive E and C:
// stays unmapped.
TEST_F(QarnTest, HostConfigSysBringsItsBootDrive) {
  std::filesystem::create_directories(Path("image/OS2"));
  Write("image/CONFIG.SYS", "LIBPATH=.;E:\\OS2\\DLL;E:\\MMOS2\\DLL\r\nSET PATH=E:\\OS2;\r\n");
  Options o;
  o.files = {Path("image/CONFIG.SYS").string()};
  LocateFiles(o);
  EXPECT_EQ(DriveFolder('E'), Path("image"));
  EXPECT_FALSE(DriveFolder('C'));

  std::filesystem::create_directories(Path("plain"));
  Write("plain/CONFIG.SYS", "REM nothing that names a drive\r\n");
  // When a file names no drive at all, its folder becomes drive C, even from a relative path.
  o.files = {"plain/CONFIG.SYS"};
  LocateFiles(o);
  EXPECT_EQ(DriveFolder('C'), Path("plain"));
}

// ok means Parse left error empty; the counts of files and drives are checked only then.
struct ArgsCase {
  std::vector<std::string> args;
  bool ok;
  size_t files;
  size_t drives;
};

TEST(ParseArgs, Forms) {
  // A third file, a drive without its colon, --drive without a value and unknown options are all
  // refused; after "--" every word is a file, even "-v" or "--drive".
  const ArgsCase cases[] = {
      {{}, true, 0, 0},
      {{"A", "B"}, true, 2, 0},
      {{"A", "B", "C"}, false, 0, 0},
      {{"--drive", "C:=/mnt/os2", "A"}, true, 1, 1},
      {{"--drive=d:=/x", "--drive", "C:=/y"}, true, 0, 2},
      {{"--drive", "C=/mnt"}, false, 0, 0},
      {{"--drive"}, false, 0, 0},
      {{"--bogus"}, false, 0, 0},
      {{"-v"}, false, 0, 0},
      {{"A", "-x"}, false, 0, 0},
      {{"--", "--drive"}, true, 1, 0},
      {{"--", "-v", "-x"}, true, 2, 0},
      {{"--drive", "C:=/x", "A", "--drive=D:=/y", "B"}, true, 2, 2},
      {{"--codepage", "437", "A"}, true, 1, 0},
      {{"--codepage", "932"}, false, 0, 0},  // not one byte a character
      {{"--codepage", "0"}, false, 0, 0},
      {{"--codepage", "x"}, false, 0, 0},
  };
  for (const ArgsCase &c : cases) {
    Options o = Parse(c.args);
    std::string what = ::testing::PrintToString(c.args);
    EXPECT_EQ(o.error.empty(), c.ok) << what;
    if (!c.ok) continue;
    EXPECT_EQ(o.files.size(), c.files) << what;
    EXPECT_EQ(o.drives.size(), c.drives) << what;
  }
  // A lower-case drive letter is stored in upper case.
  EXPECT_EQ(Parse({"--drive=d:=/x"}).drives.at(0).first, 'D');
}

// ---- The main window.

TEST_F(QarnTest, MainWindowTitleTabsAndWindowListEntry) {
  Write("CONFIG.SYS", kConfig);
  Start({"CONFIG.SYS", "AUTOEXEC.BAT"});
  char title[64];
  WinQueryWindowText(hMainDlg, sizeof title, title);
  EXPECT_STREQ(title, "Qarnwell");
  // The window list entry must point at the main dialog and carry an icon.
  SWCNTRL entry{};
  ASSERT_TRUE(WinQuerySwitchEntry(hSwitch, &entry));
  EXPECT_STREQ(entry.szSwtitle, "Qarnwell");
  EXPECT_EQ(entry.hwnd, hMainDlg);
  EXPECT_NE(entry.hwndIcon, 0u);

  std::vector<std::string> tabs;
  for (ULONG id : NotebookPages()) {
    char text[64];
    BOOKTEXT bt{text, sizeof text};
    // Each page id from NotebookPages gives the tab text in a fixed buffer of 64.
    WinSendMsg(hNotebook, BKM_QUERYTABTEXT, id, MPFROMP(&bt));
    tabs.emplace_back(text);
  }
  EXPECT_EQ(tabs, (std::vector<std::string>{"Shell", "Startup", "Task Settings", "Paths", "System", "SwapFile",
                                            "FAT Cache", "HPFS Cache", "DOS Settings", "User Settings", "About"}));
}

TEST_F(QarnTest, MainWindowIsCentred) {
  Start({});
  LONG x, y, cx, cy;
  ASSERT_TRUE(WinQueryWindowPos(hMainDlg, &x, &y, &cx, &cy));
  // Centred by integer halving of the spare screen space, e.g. a screen of 1024 and a width of 600
  // give x = 212.
  EXPECT_EQ(x, (WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN) - cx) / 2);
  EXPECT_EQ(y, (WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN) - cy) / 2);
}

// Every page writes its statements again. On the samples that changes
// nothing but the pages' own normal forms: dynamic priority is the system's
// default, said by leaving PRIORITY out, and the swap folder ends in a
// backslash. A second Save changes nothing at all.
TEST_F(QarnTest, UntouchedSaveOfTheSamplesKeepsThem) {
  // The sample files, saved without a change, should come back with only the two normal forms
  // named above.
  UseSamples();
  std::string config = Read("CONFIG.SYS");
  const std::string autoexec = Read("AUTOEXEC.BAT");
  Start({"CONFIG.SYS", "AUTOEXEC.BAT"});
  MainSave();
  EXPECT_TRUE(boxes.empty()) << boxes.front().text;
  // Dynamic priority loses its line, and the swap folder gains a trailing backslash.
  for (auto [from, to] : {std::pair<std::string, std::string>{"PRIORITY=DYNAMIC\r\n", ""},
                          {"SWAPPATH=C:\\OS2\\SYSTEM 2048", "SWAPPATH=C:\\OS2\\SYSTEM\\ 2048"}}) {
    ASSERT_NE(config.find(from), std::string::npos) << from;
    config.replace(config.find(from), from.size(), to);
  }
  EXPECT_EQ(Read("CONFIG.SYS"), config);
  EXPECT_EQ(Read("AUTOEXEC.BAT"), autoexec);
  // The second Save must be a fixed point.
  MainSave();
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(Read("CONFIG.SYS"), config);
  EXPECT_EQ(Read("AUTOEXEC.BAT"), autoexec);
}

// Statements a page appends land in the order in which Save reaches the
// pages: Shell, Startup, Paths, System, Tasking, SwapFile, FAT, HPFS, DOS.
TEST_F(QarnTest, SaveWritesPagesInOrderAndAppendsInThatOrder) {
  // A nearly empty pair of files, so that each page's statements are appended rather than
  // replaced.
  Write("CONFIG.SYS", "REM nothing yet\r\n");
  Write("AUTOEXEC.BAT", "@ECHO OFF\r\n");
  // The shell and command processor must exist for Save to accept the Shell page quietly.
  std::filesystem::create_directories(Path("OS2/SYSTEM"));
  Write("OS2/PMSHELL.EXE", "");
  Write("OS2/CMD.EXE", "");
  Start({"CONFIG.SYS", "AUTOEXEC.BAT"});
  SetField(hShellPage, 3, "C:\\OS2\\PMSHELL.EXE");
  SetField(hShellPage, 4, "C:\\OS2\\CMD.EXE");
  Click(hStartupPage, 5);  // Folders, so that nothing is asked
  SetField(hPathPage, 3, "C:\\OS2");
  SetField(hPathPage, 4, "C:\\OS2\\DLL");
  SetField(hPathPage, 5, "C:\\OS2\\HELP");
  SetField(hSwapFilePage, 5, "C:\\OS2\\SYSTEM 2048 4096");
  Click(hFATCachePage, 4);  // Enabled
  SetField(hFATCachePage, 5, "512");
  MainSave();
  EXPECT_TRUE(boxes.empty()) << boxes.front().text;
  std::vector<std::string> keywords;
  std::string text = Read("CONFIG.SYS");
  // Collects each line's first word, up to the first '=' or blank.
  for (std::size_t at = 0; at < text.size(); at = text.find('\n', at) + 1)
    keywords.push_back(text.substr(at, text.find_first_of("= ", at) - at));
  // After the REM already present, the keywords follow the page order in the comment above; the
  // pages add SET lines between them.
  EXPECT_EQ(keywords, (std::vector<std::string>{"REM", "SET", "SET", "SET", "SET", "LIBPATH", "SET", "BUFFERS", "SET",
                                                "PROTECTONLY", "PRIORITY_DISK_IO", "SET", "MAXWAIT", "THREADS",
                                                "SWAPPATH", "DISKCACHE", "RMSIZE", "BREAK", "DOS"}))
      << text;
}

TEST_F(QarnTest, ExitLeavesWithoutWriting) {
  Write("CONFIG.SYS", kConfig);
  Write("AUTOEXEC.BAT", "@ECHO OFF\r\n");
  Start({"CONFIG.SYS", "AUTOEXEC.BAT"});
  SetField(hPathPage, 3, "Z:\\CHANGED");
  // 993 is Exit; the typed change must not reach the files.
  ASSERT_TRUE(PmClickControl(hMainDlg, 993));
  EXPECT_FALSE(WinIsWindowVisible(hMainDlg));
  EXPECT_EQ(WinProcessDlg(hMainDlg), DID_CANCEL);  // the dialog loop ends at once
  Stop();
  EXPECT_EQ(Read("CONFIG.SYS"), kConfig);
  EXPECT_EQ(Read("AUTOEXEC.BAT"), "@ECHO OFF\r\n");
}

// The Help button and F1 show the panel of the page on top, on every page,
// and Escape closes the help window again.
TEST_F(QarnTest, HelpButtonAndF1ShowThePanelOfThePageOnTop) {
  Start({});
  ASSERT_NE(hHelpInst, 0u);
  for (HWND page : {hShellPage, hStartupPage, hTaskingPage, hPathPage, hSystemPage, hSwapFilePage, hFATCachePage,
                    hHPFSCachePage, hDOSSettingsPage, hUserPage, hAboutPage}) {
    const ULONG panel = WinQueryWindowUShortId(page);  // panels are numbered after the dialogs
    TurnTo(page);
    ASSERT_TRUE(PmClickControl(hMainDlg, 998));
    EXPECT_EQ(PmHelpPanelShown(hHelpInst), panel);
    // Escape closes the help window, and 0 means no panel is shown.
    ASSERT_TRUE(PmPressKey(hHelpInst, "Escape"));
    EXPECT_EQ(PmHelpPanelShown(hHelpInst), 0u);
    // F1 pressed on the page itself reaches the same panel as the Help button.
    ASSERT_TRUE(PmPressKey(page, "F1"));
    EXPECT_EQ(PmHelpPanelShown(hHelpInst), panel);
    ASSERT_TRUE(PmPressKey(hHelpInst, "Escape"));
  }
  TurnTo(hPathPage);
  PmClickControl(hMainDlg, 998);
  // The Paths panel's text explains LIBPATH.
  EXPECT_NE(PmHelpPanelText(hHelpInst).find("LIBPATH"), std::string::npos);
  EXPECT_TRUE(boxes.empty());
}

TEST_F(QarnTest, UndoWaitsForASaveAndRestartIsAlwaysThere) {
  Start({});
  // Both Undo buttons stay disabled until a Save, while Save, Exit, Help and Restart are enabled
  // from the start.
  for (ULONG id : {992u, 995u}) EXPECT_FALSE(Enabled(hMainDlg, id)) << id;
  for (ULONG id : {990u, 993u, 998u, 994u}) EXPECT_TRUE(Enabled(hMainDlg, id)) << id;
}

// ---- Profile.

// A line break in a value would start a key or section of its own.
TEST_F(QarnTest, ProfileRefusesLineBreaks) {
  const std::string before = "[QARN]\nCONFIG.SYS=A\n";
  Write("QARN.INI", before);
  HINI hini = PrfOpenProfile(0, pszIniFile);
  ASSERT_NE(hini, 0u);
  // A line feed, a carriage return, Ctrl+Z and an embedded NUL (the three-byte string keeps it);
  // each is refused both as a value and as a key.
  for (const std::string &bad : {std::string("X\n[DRIVES]\nC:=/"), std::string("X\rY"), std::string("X\x1a"), std::string("X\0Y", 3)}) {
    EXPECT_FALSE(PrfWriteProfileString(hini, pszShortAppName, "CONFIG.SYS", bad));
    EXPECT_FALSE(PrfWriteProfileString(hini, pszShortAppName, bad, "x"));
  }
  PrfCloseProfile(hini);
  // Refused writes leave the file byte for byte as it was.
  EXPECT_EQ(Read("QARN.INI"), before);
}

// A value the profile already holds is not written again, so a Save with
// the same file names leaves QARN.INI as it is.
TEST_F(QarnTest, ProfileIsNotRewrittenForTheSameValue) {
  Write("QARN.INI", "[QARN]\nCONFIG.SYS=A\n");
  // Setting the time to the clock's epoch makes any rewrite visible.
  std::filesystem::last_write_time(Path("QARN.INI"), std::filesystem::file_time_type{});
  HINI hini = PrfOpenProfile(0, pszIniFile);
  ASSERT_NE(hini, 0u);
  EXPECT_TRUE(PrfWriteProfileString(hini, pszShortAppName, "CONFIG.SYS", "A"));
  EXPECT_EQ(std::filesystem::last_write_time(Path("QARN.INI")), std::filesystem::file_time_type{});
  EXPECT_TRUE(PrfWriteProfileString(hini, pszShortAppName, "CONFIG.SYS", "B"));
  PrfCloseProfile(hini);
  EXPECT_EQ(Read("QARN.INI"), "[QARN]\nCONFIG.SYS=B\n");
}

// ---- Helpers.

TEST(Helpers, StripEndBlanks) {
  const struct {
    const char *in, *out;
  } cases[] = {{" \tA  B  ", "A  B"}, {"", ""}, {" \t \t", ""}, {"X", "X"}};
  for (auto c : cases) {
    char buf[32];
    std::strcpy(buf, c.in);
    EXPECT_STREQ(StripEndBlanks(buf), c.out) << '"' << c.in << '"';
  }
}

TEST_F(QarnTest, ShowHelpPanelWithoutHelpSaysSo) {
  // A null help instance yields an error box owned by the desktop, not a crash.
  ShowHelpPanel(0, 6);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Help no available.");
  EXPECT_EQ(boxes[0].caption, "Error");
  EXPECT_EQ(boxes[0].style, kErrorStyle);
  EXPECT_EQ(boxes[0].owner, HWND_DESKTOP);
}

TEST_F(QarnTest, ShowHelpPanelThatDoesNotExistSaysSo) {
  Start({});
  // 99 is not a panel of the help library.
  ShowHelpPanel(hHelpInst, 99);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Unable to display Help!");
  EXPECT_EQ(boxes[0].style, kErrorStyle);
}

TEST_F(QarnTest, ExistTakesOrdinaryFilesOnly) {
  Write("CONFIG.SYS", "x");
  Write("RO.SYS", "x");
  std::filesystem::permissions(Path("RO.SYS"), std::filesystem::perms::owner_read);
  std::filesystem::create_directories(Path("DIR"));
  Write(".hidden", "x");
  // A read-only file, a name in another case and a wildcard all count as present; a folder, a dot
  // file and a missing name do not.
  EXPECT_EQ(Exist(".\\CONFIG.SYS"), 1);
  EXPECT_EQ(Exist(".\\config.sys"), 1);
  EXPECT_EQ(Exist(".\\RO.SYS"), 1);
  EXPECT_EQ(Exist(".\\*.SYS"), 1);
  EXPECT_EQ(Exist(".\\DIR"), 0);
  EXPECT_EQ(Exist(".\\.hidden"), 0);
  EXPECT_EQ(Exist(".\\MISSING.SYS"), 0);
}

// ---- Framework dispatch, on the Paths page.

// A typed change shows whether any of these reached the page's Save.
TEST_F(QarnTest, DispatchFollowsTheTables) {
  Write("CONFIG.SYS", kConfig);
  Start({"CONFIG.SYS"});
  SetField(hPathPage, 3, "Z:\\CHANGED");
  // WM_NULL and commands 0 and 7 return 0, and DID_CANCEL returns 1 while keeping the page alive;
  // the unchanged file shows that none reached Save.
  EXPECT_EQ(WinSendMsg(hPathPage, WM_NULL, 0, 0), 0u);
  EXPECT_EQ(WinSendMsg(hPathPage, WM_COMMAND, MPFROMSHORT(0), 0), 0u);
  EXPECT_EQ(WinSendMsg(hPathPage, WM_COMMAND, MPFROMSHORT(7), 0), 0u);
  EXPECT_EQ(WinSendMsg(hPathPage, WM_COMMAND, MPFROMSHORT(DID_CANCEL), 0), 1u);
  EXPECT_TRUE(WinIsWindow(hab, hPathPage));
  EXPECT_EQ(Read("CONFIG.SYS"), kConfig);
  EXPECT_TRUE(boxes.empty());
}

TEST_F(QarnTest, OkDestroysThePathsPageAndItNoLongerSaves) {
  UseSamples();
  Start({"CONFIG.SYS", "AUTOEXEC.BAT"});
  SetField(hPathPage, 3, "Z:\\NEW");
  ULONG pages = LONGFROMMR(WinSendMsg(hNotebook, BKM_QUERYPAGECOUNT, 0, 0));
  // DID_OK destroys the page window but keeps its tab.
  EXPECT_EQ(WinSendMsg(hPathPage, WM_COMMAND, MPFROMSHORT(DID_OK), 0), 1u);
  EXPECT_FALSE(WinIsWindow(hab, hPathPage));
  EXPECT_EQ(LONGFROMMR(WinSendMsg(hNotebook, BKM_QUERYPAGECOUNT, 0, 0)), pages);  // the tab stays
  // The Paths tab, the fourth, now has no window behind it.
  EXPECT_EQ(WinSendMsg(hNotebook, BKM_QUERYPAGEWINDOWHWND, NotebookPages().at(3), 0), 0u);
  MainSave();
  EXPECT_EQ(Read("CONFIG.SYS").find("Z:\\NEW"), std::string::npos);
  // The file keeps its own PATH, since the destroyed page no longer takes part in Save.
  EXPECT_NE(Read("CONFIG.SYS").find("\r\nSET PATH=C:\\OS2;C:\\OS2\\SYSTEM;"), std::string::npos);
  EXPECT_TRUE(boxes.empty());
}

TEST_F(QarnTest, KeysNeverMakeAPageVanish) {
  UseSamples();
  Start({"CONFIG.SYS", "AUTOEXEC.BAT"});
  // Return and Escape reach both the page and the main window, and the events they queue are then
  // processed.
  for (const char *key : {"Return", "Escape"}) {
    PmPressKey(hPathPage, key);
    PmPressKey(hMainDlg, key);
  }
  PmProcessEvents();
  EXPECT_TRUE(WinIsWindow(hab, hPathPage));
  // Save still works afterwards, without an error box.
  PmClickControl(hMainDlg, 990);
  EXPECT_TRUE(boxes.empty());
}

TEST_F(QarnTest, ControlsBehaveAsTheirKinds) {
  Start({});
  char text[32];
  WinQueryWindowText(WinWindowFromID(hMainDlg, 990), sizeof text, text);
  EXPECT_STREQ(text, "~Save");  // the mnemonic marker survives the trip through Qt
  WinQueryWindowText(WinWindowFromID(hMainDlg, 995), sizeof text, text);
  EXPECT_STREQ(text, "Undo ~all");
  // A buffer that is too small gets what fits and a terminator.
  EXPECT_EQ(WinQueryWindowText(WinWindowFromID(hMainDlg, 993), 3, text), 2);
  EXPECT_STREQ(text, "E~");

  // A disabled control takes no input.
  EXPECT_FALSE(PmClickControl(hMainDlg, 992));
  HWND field = WinWindowFromID(hPathPage, 3);
  WinEnableWindow(field, FALSE);
  PmTypeText(hPathPage, 3, "typed");
  EXPECT_EQ(Field(hPathPage, 3), "");
  WinEnableWindow(field, TRUE);
  PmTypeText(hPathPage, 3, "typed");
  EXPECT_EQ(Field(hPathPage, 3), "typed");
  // The entry field takes at most 260 characters.
  EXPECT_EQ(LONGFROMMR(WinSendMsg(field, EM_QUERYTEXTLIMIT, 0, 0)), 260u);
}

// A disk image with its names in lower case: the OS/2 names in the files
// and in the program find them all, and the temporary copy stays here.
TEST_F(QarnTest, OS2NamesFindTheFilesOnAMappedDrive) {
  UseSamples();
  std::filesystem::create_directories(Path("disk/os2/system"));
  std::filesystem::rename(Path("CONFIG.SYS"), Path("disk/config.sys"));
  std::filesystem::rename(Path("AUTOEXEC.BAT"), Path("disk/autoexec.bat"));
  Write("disk/os2/pmshell.exe", "");
  Write("disk/os2/cmd.exe", "");
  // Only the lower-case folders inside the image can now satisfy the checks on the shell and
  // command processor.
  std::filesystem::remove_all(Path("OS2"));
  // Only a drive map is given, so the files are found as C:\CONFIG.SYS through it.
  Start({"--drive", "C:=" + Path("disk").string()});
  EXPECT_STREQ(szConfigFile, "C:\\CONFIG.SYS");
  EXPECT_EQ(Field(hPathPage, 4), ".;C:\\OS2\\DLL;C:\\OS2\\MDOS;C:\\;C:\\OS2\\APPS\\DLL;C:\\MMOS2\\DLL;C:\\TOOLS\\DLL;");
  SetField(hPathPage, 5, "C:\\OS2");
  MainSave();
  EXPECT_TRUE(boxes.empty());  // shell, command processor and swap folder all found
  const std::string config = Read("disk/config.sys");
  EXPECT_NE(config.find("\r\nSET DPATH=C:\\OS2\r\n"), std::string::npos);
  // The temporary copy is made in the scratch folder and equals what was written.
  EXPECT_EQ(Read("~CONFIG.TMP"), config);
  // AUTOEXEC.BAT did not change: it is neither rewritten nor copied.
  EXPECT_FALSE(std::filesystem::exists(Path("~AUTOEXE.TMP")));
}

TEST_F(QarnTest, HelpLibraryThatCannotBeFoundGivesNoHelp) {
  Start({});
  HELPINIT init;
  // A missing help library gives 0, while init still has its size filled in.
  EXPECT_EQ(IPFInit(hab, &init, 1, "Qarnwell", "MISSING.HLP"), 0u);
  EXPECT_EQ(init.cb, sizeof(HELPINIT));
  EXPECT_EQ(init.phtHelpTable, 0xFFFF0001u);
  EXPECT_EQ(IPFInit(hab, &init, 2, "Qarnwell", "QARN.HLP"), 0u);  // no help table 2
  EXPECT_NE(IPFInit(hab, &init, 1, "Qarnwell", "QARN.HLP"), 0u);
}

}  // namespace
