// The way to the files when none is found: the status line says so, Open
// picks a CONFIG.SYS or the folder of an OS/2 drive, and the User settings
// page browses for each file name.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "host/hostpath.h"
#include "qarn_fixture.h"

namespace {

// Control ids of the main window, its Open menu and the DOS settings page, as the tests below
// press and read them.
constexpr ULONG kStatusLine = 996;
constexpr ULONG kOpenButton = 989;
constexpr ULONG kOpenFile = 988;
constexpr ULONG kOpenDrive = 987;
constexpr ULONG kDosFiles = 9;  // DOS settings page
constexpr ULONG kDosPath = 3;
// Only the status line's first line is compared with this, since the status may go on to further
// lines after a line break.
constexpr const char *kNotFound = "CONFIG.SYS not found: choose Open to pick the file or the OS/2 drive.";

// Adds a file helper that returns full paths, which are the strings szConfigFile and szAEFile must
// then equal, and shortcuts for the status line and the Open menu.
class OpenTest : public QarnTest {
 protected:
  // A file in a folder of the scratch folder, the folders made as needed.
  std::string Put(const std::string &name, const std::string &bytes) const {
    std::filesystem::create_directories(Path(name).parent_path());
    Write(name, bytes);
    return Path(name).string();
  }
  std::string Status() const { return Field(hMainDlg, kStatusLine); }
  // The chooser that the menu item opens answers with what the test put in chosen beforehand; each
  // chooser shown is recorded in choosers.
  bool Open(ULONG item) const { return PmChooseMenuItem(hMainDlg, kOpenButton, item) != 0; }
};

TEST_F(OpenTest, StatusLineLeadsToOpenOnlyWhenConfigSysIsNotFound) {
  Start({});
  EXPECT_EQ(Status().substr(0, Status().find('\n')), kNotFound);
  // The item texts keep their ~ mnemonic markers, and each item ends in a line break.
  EXPECT_EQ(PmMenuItemsText(hMainDlg, kOpenButton), "CONFIG.SYS ~file…\nOS/2 ~drive folder…\n");
  EXPECT_TRUE(boxes.empty());
  Stop();

  // Once a CONFIG.SYS is found at start, the status line no longer points to Open.
  StartOn("FILES=20\r\n");
  EXPECT_EQ(Status().find("not found"), std::string::npos) << Status();
}

TEST_F(OpenTest, OpenedConfigSysFindsItsAutoexecAndIsRemembered) {
  struct Case {
    const char *what;
    std::string config;
    const char *autoexec;  // where AUTOEXEC.BAT lies; the name expected
    std::vector<std::string> args;
  };
  // The AUTOEXEC.BAT is found beside the chosen file, also with lower-case names, or at the root
  // of the drive that the file's LIBPATH names (D:), mapped here with --drive.
  const Case cases[] = {
      {"beside it", "a/CONFIG.SYS", "a/AUTOEXEC.BAT", {}},
      {"beside it, lower case", "b/config.sys", "b/autoexec.bat", {}},
      {"on its boot drive", "d/copies/CONFIG.SYS", "d/AutoExec.Bat", {"--drive", "D:=" + Path("d").string()}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts without a profile, so file names remembered by the previous case cannot
    // carry over.
    std::filesystem::remove(Path("QARN.INI"));
    std::string config = Put(c.config, "LIBPATH=.;D:\\OS2\\DLL;\r\nFILES=42\r\n");
    std::string autoexec = Put(c.autoexec, "PATH D:\\OS2;D:\\TOOLS\r\n");
    Options options = Parse(c.args);
    LocateFiles(options);
    ASSERT_TRUE(StartUp());
    // StartUp runs directly on the case's own options, so the started flag that Start keeps is set
    // by hand.
    started = true;
    // Before Open, nothing was read, so FILES is empty.
    ASSERT_EQ(Field(hDOSSettingsPage, kDosFiles), "");

    chosen = {config};
    ASSERT_TRUE(Open(kOpenFile));
    ASSERT_EQ(choosers.size(), 1u);
    EXPECT_EQ(choosers[0].kind, PmChooser::File);
    EXPECT_EQ(choosers[0].startFolder, dir.string());  // nothing found: the current folder
    EXPECT_STREQ(szConfigFile, config.c_str());
    EXPECT_STREQ(szAEFile, autoexec.c_str());
    // FILES from the chosen CONFIG.SYS and PATH from its AUTOEXEC.BAT show that both files were
    // read after Open.
    EXPECT_EQ(Field(hDOSSettingsPage, kDosFiles), "42");
    EXPECT_EQ(Field(hDOSSettingsPage, kDosPath), "D:\\OS2;D:\\TOOLS");
    EXPECT_EQ(Status().find("not found"), std::string::npos) << Status();
    EXPECT_TRUE(boxes.empty());

    // The next start, without arguments, works on the same files.
    Stop();
    // Without arguments the names come from the profile that Open wrote.
    Start({});
    EXPECT_STREQ(szConfigFile, config.c_str());
    EXPECT_STREQ(szAEFile, autoexec.c_str());
    EXPECT_EQ(Field(hDOSSettingsPage, kDosPath), "D:\\OS2;D:\\TOOLS");
    Stop();
    // Cleared so that the next case's chooser count starts at zero.
    choosers.clear();
  }
}

TEST_F(OpenTest, OpenedConfigSysWithoutAutoexecNamesOneBesideIt) {
  // Only a look-alike AUTOEXEC.BAT.OLD lies beside it, and it must not be taken.
  std::string config = Put("e/CONFIG.SYS", "FILES=42\r\n");
  Put("e/AUTOEXEC.BAT.OLD", "PATH X\r\n");
  Start({});
  chosen = {config};
  ASSERT_TRUE(Open(kOpenFile));
  EXPECT_STREQ(szAEFile, Path("e/AUTOEXEC.BAT").c_str());
  EXPECT_EQ(Field(hDOSSettingsPage, kDosPath), "No path");
  // The status names both files and marks the absent AUTOEXEC.BAT.
  EXPECT_EQ(Status(), "CONFIG.SYS: " + config + "\nAUTOEXEC.BAT: " + Path("e/AUTOEXEC.BAT").string() + " (missing)");
}

TEST_F(OpenTest, OpenedDriveFolderIsTheBootDriveFromNowOn) {
  // LIBPATH names E:, so the chosen folder becomes drive E; the mixed-case Config.Sys must still
  // be found.
  std::string config = Put("mnt/os2/Config.Sys", "LIBPATH=.;E:\\OS2\\DLL;\r\nFILES=30\r\n");
  std::string autoexec = Put("mnt/os2/autoexec.bat", "PATH E:\\OS2\r\n");
  // An empty file, only there to test that an OS/2 path on E: reaches the chosen folder.
  Put("mnt/os2/OS2/DLL/PMWIN.DLL", "");
  Start({});
  chosen = {Path("mnt/os2").string()};
  ASSERT_TRUE(Open(kOpenDrive));
  ASSERT_EQ(choosers.size(), 1u);
  EXPECT_EQ(choosers[0].kind, PmChooser::Folder);
  EXPECT_STREQ(szConfigFile, config.c_str());
  EXPECT_STREQ(szAEFile, autoexec.c_str());
  EXPECT_EQ(DriveFolder('E'), Path("mnt/os2"));
  EXPECT_TRUE(HostFileExists("E:\\OS2\\DLL\\PMWIN.DLL"));
  EXPECT_EQ(Field(hDOSSettingsPage, kDosFiles), "30");
  EXPECT_TRUE(boxes.empty());

  Stop();
  // With the map cleared, the next start restores drive E from the profile alone.
  ClearDriveMap();
  Start({});
  EXPECT_STREQ(szConfigFile, config.c_str());
  EXPECT_EQ(DriveFolder('E'), Path("mnt/os2"));
}

TEST_F(OpenTest, FolderWithoutConfigSysChangesNothing) {
  StartOn("FILES=20\r\n");
  // A snapshot of the profile, to show that the failed Open did not write it.
  std::string before = Read("QARN.INI");
  // An AUTOEXEC.BAT on its own does not make a folder acceptable.
  Put("empty/AUTOEXEC.BAT", "");
  chosen = {Path("empty").string()};
  ASSERT_TRUE(Open(kOpenDrive));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "There is no CONFIG.SYS in " + Path("empty").string() + ".");
  EXPECT_STREQ(szConfigFile, "CONFIG.SYS");
  EXPECT_EQ(Read("QARN.INI"), before);
}

TEST_F(OpenTest, CancelledChooserChangesNothing) {
  StartOn("FILES=20\r\n");
  // chosen stays empty, so each chooser comes back cancelled.
  for (ULONG item : {kOpenFile, kOpenDrive}) {
    ASSERT_TRUE(Open(item));
    EXPECT_STREQ(szConfigFile, "CONFIG.SYS");
    EXPECT_EQ(Field(hDOSSettingsPage, kDosFiles), "20");
  }
  EXPECT_EQ(choosers.size(), 2u);
  // Nothing was opened, so no profile was written.
  EXPECT_FALSE(std::filesystem::exists(Path("QARN.INI")));
  EXPECT_TRUE(boxes.empty());
}

TEST_F(OpenTest, BrowseFillsTheFieldBesideIt) {
  Write("AUTOEXEC.BAT", "");
  StartOn("FILES=20\r\n");
  std::string config = Put("other/CONFIG.SYS", "FILES=99\r\n");
  std::string autoexec = Put("other/AUTOEXEC.BAT", "");
  // The two answers are used in order, one for each Browse click: 10 for CONFIG.SYS, then 11 for
  // AUTOEXEC.BAT.
  chosen = {config, autoexec};
  Click(hUserPage, 10);
  Click(hUserPage, 11);
  ASSERT_EQ(choosers.size(), 2u);
  EXPECT_EQ(choosers[0].kind, PmChooser::File);
  EXPECT_EQ(choosers[0].startFolder, dir.string());  // where the file named now lies
  EXPECT_EQ(Field(hUserPage, 5), config);
  EXPECT_EQ(Field(hUserPage, 6), autoexec);
  // As typed names: in force with Refresh.
  EXPECT_STREQ(szConfigFile, "CONFIG.SYS");
  // Command 7 is the Refresh that puts the typed names in force and reads the files again.
  WinSendMsg(hUserPage, WM_COMMAND, MPFROMSHORT(7), 0);
  EXPECT_STREQ(szConfigFile, config.c_str());
  EXPECT_EQ(Field(hDOSSettingsPage, kDosFiles), "99");

  // Cancelled, the field keeps its name.
  Click(hUserPage, 10);
  EXPECT_EQ(Field(hUserPage, 5), config);
  // A chooser starts in the folder of the file its field names now.
  EXPECT_EQ(choosers.back().startFolder, Path("other").string());
}

}  // namespace
