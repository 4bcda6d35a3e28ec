// The User settings page and the About page.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "app/pmfuncs.h"
#include "qarn_fixture.h"

namespace {

class UserPageTest : public QarnTest {
 protected:
  void StartWithFiles() {
    Write("CONFIG.SYS", "SET PATH=A\r\nLIBPATH=B\r\nSET DPATH=C\r\n");
    Write("AUTOEXEC.BAT", "@ECHO OFF\r\n");
    Start({"CONFIG.SYS", "AUTOEXEC.BAT"});
  }
  MRESULT Command(USHORT id) { return WinSendMsg(hUserPage, WM_COMMAND, MPFROMSHORT(id), 0); }
  std::string Profile() const { return Read("QARN.INI"); }
};

TEST_F(UserPageTest, ShowsTheWorkingNames) {
  Start({});
  EXPECT_EQ(Field(hUserPage, 5), "C:\\CONFIG.SYS");
  EXPECT_EQ(Field(hUserPage, 6), "C:\\AUTOEXEC.BAT");
}

TEST_F(UserPageTest, SaveSettingsWithMissingConfigSys) {
  StartWithFiles();
  Write("QARN.INI", "[QARN]\nCONFIG.SYS=OLD.SYS\nAUTOEXEC.BAT=OLD.BAT\n");
  SetField(hUserPage, 5, "MISSING.SYS");
  SetField(hUserPage, 6, "OTHER.BAT");
  Command(8);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Unable to locate the specified CONFIG.SYS file.");
  EXPECT_EQ(boxes[0].style, kErrorStyle);
  EXPECT_EQ(boxes[0].owner, hUserPage);
  EXPECT_EQ(Profile(), "[QARN]\nCONFIG.SYS=OLD.SYS\nAUTOEXEC.BAT=OLD.BAT\n");
  EXPECT_STREQ(szConfigFile, "MISSING.SYS");
  EXPECT_STREQ(szAEFile, "AUTOEXEC.BAT");
  SetField(hUserPage, 5, "CONFIG.SYS");  // so that leaving says nothing
  SetField(hUserPage, 6, "AUTOEXEC.BAT");
}

TEST_F(UserPageTest, SaveSettingsWithMissingAutoexecWritesTheFirstKey) {
  StartWithFiles();
  Write("QARN.INI", "; my profile\n[QARN]\nCONFIG.SYS=OLD.SYS\nAUTOEXEC.BAT=OLD.BAT\n[DRIVES]\nC:=/x\n");
  Write("NEW.SYS", "");
  SetField(hUserPage, 5, "NEW.SYS");
  SetField(hUserPage, 6, "MISSING.BAT");
  Command(8);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Unable to locate the specified AUTOEXEC.BAT file.");
  // Only the value's own line changes.
  EXPECT_EQ(Profile(), "; my profile\n[QARN]\nCONFIG.SYS=NEW.SYS\nAUTOEXEC.BAT=OLD.BAT\n[DRIVES]\nC:=/x\n");
  EXPECT_STREQ(szAEFile, "MISSING.BAT");
  SetField(hUserPage, 6, "AUTOEXEC.BAT");
}

TEST_F(UserPageTest, SaveWritesBothKeysForFilesThatDoNotExist) {
  StartWithFiles();
  SetField(hUserPage, 5, "C:\\NO\\CONFIG.SYS");
  SetField(hUserPage, 6, "C:\\NO\\AUTOEXEC.BAT");
  Command(990);
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(Profile(), "[QARN]\nCONFIG.SYS=C:\\NO\\CONFIG.SYS\nAUTOEXEC.BAT=C:\\NO\\AUTOEXEC.BAT\n");
  EXPECT_STREQ(szConfigFile, "C:\\NO\\CONFIG.SYS");
  SetField(hUserPage, 5, "CONFIG.SYS");
  SetField(hUserPage, 6, "AUTOEXEC.BAT");
}

TEST_F(UserPageTest, RefreshTakesAMissingNameWithoutAMessage) {
  StartWithFiles();
  SetField(hUserPage, 5, "MISSING.SYS");
  Command(7);
  EXPECT_TRUE(boxes.empty());
  EXPECT_STREQ(szConfigFile, "MISSING.SYS");
  EXPECT_EQ(Field(hPathPage, 3), "A");  // a file that cannot be read leaves the fields
  SetField(hUserPage, 5, "CONFIG.SYS");
}

TEST_F(UserPageTest, LeavingWithAMissingFileSaysSoThen) {
  StartWithFiles();
  SetField(hUserPage, 6, "MISSING.BAT");
  EXPECT_EQ(Command(DID_OK), 1u);
  EXPECT_FALSE(WinIsWindow(hab, hUserPage));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Unable to locate the specified AUTOEXEC.BAT file.");
  EXPECT_EQ(Profile(), "[QARN]\nCONFIG.SYS=CONFIG.SYS\n");
}

TEST_F(UserPageTest, ProgramEndRunsSaveSettings) {
  StartWithFiles();
  SetField(hUserPage, 5, "MISSING.SYS");
  Stop();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Unable to locate the specified CONFIG.SYS file.");
}

TEST_F(UserPageTest, MainSaveWritesTheOldFilesThenShowsTheNewOnes) {
  UseSamples();
  Start({"CONFIG.SYS", "AUTOEXEC.BAT"});
  const std::string other = "SET PATH=OTHER\r\nLIBPATH=OTHERLIB\r\nSET DPATH=OTHERDATA\r\n";
  Write("OTHER.SYS", other);
  SetField(hPathPage, 3, "NEWPATH");
  SetField(hUserPage, 5, "OTHER.SYS");
  MainSave();
  EXPECT_TRUE(boxes.empty());
  EXPECT_NE(Read("CONFIG.SYS").find("\r\nSET PATH=NEWPATH\r\n"), std::string::npos);
  EXPECT_EQ(Read("OTHER.SYS"), other);
  EXPECT_EQ(Field(hPathPage, 3), "OTHER");
  EXPECT_EQ(Field(hPathPage, 5), "OTHERDATA");
  EXPECT_EQ(Profile(), "[QARN]\nCONFIG.SYS=OTHER.SYS\nAUTOEXEC.BAT=AUTOEXEC.BAT\n");
  SetField(hUserPage, 5, "CONFIG.SYS");
}

TEST_F(UserPageTest, ChoiceIsFoundAgainAtTheNextStart) {
  StartWithFiles();
  Write("OTHER.SYS", "SET PATH=OTHER\r\n");
  SetField(hUserPage, 5, "OTHER.SYS");
  Command(8);
  Stop();
  Start({});
  EXPECT_STREQ(szConfigFile, "OTHER.SYS");
  EXPECT_EQ(Field(hPathPage, 3), "OTHER");
}

struct UnwritableProfile {
  const char *name;
  void (*make)(const std::filesystem::path &);
};

class UnwritableProfileTest : public UserPageTest, public ::testing::WithParamInterface<UnwritableProfile> {};

TEST_P(UnwritableProfileTest, SaveAndSaveSettingsEndSilently) {
  StartWithFiles();
  GetParam().make(Path("QARN.INI"));
  SetField(hUserPage, 5, "MISSING.SYS");
  Command(990);
  Command(8);
  EXPECT_TRUE(boxes.empty());
  EXPECT_STREQ(szConfigFile, "CONFIG.SYS");
  std::error_code ec;
  if (std::filesystem::is_regular_file(Path("QARN.INI"), ec)) {
    EXPECT_EQ(Profile(), "[QARN]\nCONFIG.SYS=RO\n");
  }
  SetField(hUserPage, 5, "CONFIG.SYS");
}

INSTANTIATE_TEST_SUITE_P(
    Faults, UnwritableProfileTest,
    ::testing::Values(UnwritableProfile{"Directory",
                                        [](const std::filesystem::path &p) { std::filesystem::create_directory(p); }}),
    [](const auto &param_info) { return std::string(param_info.param.name); });

// A long name is taken whole, never cut to another file's name.
TEST_F(UserPageTest, FieldsHoldWhatTheWorkingNamesHold) {
  StartWithFiles();
  SetField(hUserPage, 5, "");
  PmTypeText(hUserPage, 5, std::string(300, 'N'));
  EXPECT_EQ(Field(hUserPage, 5), std::string(300, 'N'));
  Command(7);
  EXPECT_EQ(std::string(szConfigFile), std::string(300, 'N'));
  SetField(hUserPage, 5, "CONFIG.SYS");
}

// A name longer than 143 characters (CONFIG.SYS.NEW in a deep folder) is
// used whole: shown, saved to, and written to the profile whole.
TEST_F(UserPageTest, LongNameIsUsedWhole) {
  std::filesystem::path deep = Path(std::string(120, 'd'));
  std::filesystem::create_directory(deep);
  const std::string config = (deep / "CONFIG.SYS.NEW").string(), ae = (deep / "AUTOEXEC.BAT").string();
  ASSERT_GT(config.size(), 147u);
  Write("CONFIG.SYS", "BUFFERS=30\r\n");
  std::filesystem::copy_file(Path("CONFIG.SYS"), config);
  Write(std::string(120, 'd') + "/AUTOEXEC.BAT", "@ECHO OFF\r\n");
  Start({config, ae});
  EXPECT_EQ(Field(hUserPage, 5), config);
  SetField(hSystemPage, 3, "40");  // Buffers
  MainSave();
  EXPECT_EQ(Read("CONFIG.SYS"), "BUFFERS=30\r\n");
  EXPECT_THAT(Read(std::string(120, 'd') + "/CONFIG.SYS.NEW"), ::testing::HasSubstr("BUFFERS=40\r\n"));
  Command(990);
  EXPECT_THAT(Profile(), ::testing::HasSubstr("CONFIG.SYS=" + config + "\n"));
  Stop();
  // Longer than this host takes: refused, with the reason.
  Options o = Parse({std::string(5000, 'L')});
  EXPECT_THAT(LocateFiles(o), ::testing::HasSubstr("file name longer than 4095 characters"));
}

// The profile is written only when a value changes, and then only the
// value's line: comments, lines without '=', duplicate keys and other
// sections stay byte for byte.
TEST_F(UserPageTest, ProfileKeepsEveryLineItDoesNotChange) {
  StartWithFiles();
  const std::string profile =
      "; kept\r\n[QARN]\r\njust words\r\nCONFIG.SYS=OLD.SYS\r\nCONFIG.SYS = CONFIG.SYS\r\n"
      "AUTOEXEC.BAT=AUTOEXEC.BAT\r\n\r\n[Other]\r\nX=1\r\nX=2\r\n";
  Write("QARN.INI", profile);
  struct stat before {};
  ::stat(Path("QARN.INI").c_str(), &before);
  Command(990);  // values as they stand: nothing written
  struct stat same {};
  ::stat(Path("QARN.INI").c_str(), &same);
  EXPECT_EQ(same.st_ino, before.st_ino);
  EXPECT_EQ(Profile(), profile);
  Write("NEW.SYS", "");
  SetField(hUserPage, 5, "NEW.SYS");
  Command(990);
  std::string expected = profile;
  expected.replace(expected.find("CONFIG.SYS = CONFIG.SYS"), 23, "CONFIG.SYS = NEW.SYS");
  EXPECT_EQ(Profile(), expected);
  SetField(hUserPage, 5, "CONFIG.SYS");
}

// A profile that is a symbolic link planted by another user is never
// written through; the window's close writes nothing to its target.
TEST_F(UserPageTest, PlantedProfileLinkIsNotWrittenThrough) {
  if (::geteuid() != 0) GTEST_SKIP() << "making a link of another user needs root";
  Write("victim", "precious\n");
  std::filesystem::create_symlink(Path("victim"), Path("QARN.INI"));
  ASSERT_EQ(::lchown(Path("QARN.INI").c_str(), 65534, 65534), 0);
  StartWithFiles();
  Write("NEW.SYS", "");
  SetField(hUserPage, 5, "NEW.SYS");
  Command(990);
  Stop();
  EXPECT_EQ(Read("victim"), "precious\n");
  EXPECT_TRUE(std::filesystem::is_symlink(Path("QARN.INI")));
}

// A read-only profile still says which files to work on; only writing it
// needs write access, and it is never changed.
TEST_F(UserPageTest, ReadOnlyProfileIsReadButNotWritten) {
  Write("RO.SYS", "SET PATH=RO\r\n");
  const std::string profile = "[QARN]\nCONFIG.SYS=RO.SYS\n";
  Write("QARN.INI", profile);
  std::filesystem::permissions(Path("QARN.INI"), std::filesystem::perms::owner_read);
  Start({});
  EXPECT_STREQ(szConfigFile, "RO.SYS");
  EXPECT_EQ(Field(hPathPage, 3), "RO");
  SetField(hUserPage, 5, "CONFIG.SYS");
  Command(990);
  Command(8);
  EXPECT_EQ(Profile(), profile);
}

// Drives given on the command line are remembered with the names that
// need them, so the next start without --drive finds the same files.
TEST_F(UserPageTest, CommandLineDrivesAreSavedWithTheNames) {
  std::filesystem::create_directories(Path("disk"));
  Write("disk/CONFIG.SYS", "SET PATH=D\r\n");
  Write("disk/AUTOEXEC.BAT", "PATH D\r\n");
  Start({"--drive", "E:=" + Path("disk").string(), "E:\\CONFIG.SYS", "E:\\AUTOEXEC.BAT"});
  Command(8);
  EXPECT_THAT(Profile(), ::testing::HasSubstr("\n[DRIVES]\nE:=" + Path("disk").string() + "\n"));
  Stop();
  Start({});
  EXPECT_EQ(Field(hPathPage, 3), "D");
}

// A stand-in editor that writes down the arguments it was given.
class EditorTest : public UserPageTest {
 protected:
  void SetUp() override {
    UserPageTest::SetUp();
    script = Path("editor.sh");
    Write("editor.sh", "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" + Path("args.txt").string() +
                           ".part\"\nmv \"" + Path("args.txt").string() + ".part\" \"" + Path("args.txt").string() +
                           "\"\n");
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    setenv("VISUAL", script.c_str(), 1);
  }
  void TearDown() override {
    unsetenv("VISUAL");
    UserPageTest::TearDown();
  }
  std::string Arguments() {
    for (int i = 0; i < 200 && !std::filesystem::exists(Path("args.txt")); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
    return Read("args.txt");
  }
  std::filesystem::path script;
};

TEST_F(EditorTest, FileNameWithBlanksAndShellCharactersIsOneArgument) {
  StartWithFiles();
  const std::string name = "my config; touch HACKED.sys";
  Write(name, "SET PATH=X\r\n");
  SetField(hUserPage, 5, name);
  Command(3);
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(Arguments(), Path(name).string() + "\n");
  EXPECT_STREQ(szConfigFile, name.c_str());
  EXPECT_FALSE(std::filesystem::exists(Path("HACKED.sys")));
  SetField(hUserPage, 5, "CONFIG.SYS");
}

// A name that looks like an option reaches the editor as a path.
TEST_F(EditorTest, NameLikeAnOptionIsNeverTakenForOne) {
  StartWithFiles();
  for (const std::string name : {"-v", "+cmd"}) {
    Write(name, "SET PATH=X\r\n");
    std::filesystem::remove(Path("args.txt"));
    SetField(hUserPage, 5, name);
    Command(3);
    EXPECT_EQ(Arguments(), Path(name).string() + "\n");
  }
  SetField(hUserPage, 5, "CONFIG.SYS");
}

TEST_F(EditorTest, EachEditButtonOpensTheFileBesideIt) {
  StartWithFiles();
  SetField(hUserPage, 6, "C:\\DOS\\AUTOEXEC.BAT");
  ASSERT_TRUE(PmClickControl(hUserPage, 4));
  EXPECT_TRUE(boxes.empty());
  EXPECT_STREQ(szAEFile, "C:\\DOS\\AUTOEXEC.BAT");
  EXPECT_EQ(Arguments(), Path("DOS/AUTOEXEC.BAT").string() + "\n");  // drive C: is this folder
  SetField(hUserPage, 6, "AUTOEXEC.BAT");
}

TEST_F(EditorTest, StartSplitsTheProgramFromItsTrimmedArgument) {
  StartWithFiles();
  EXPECT_EQ(::Start("E.EXE  C:\\MY DIR\\CONFIG.SYS \t "), 1);
  EXPECT_EQ(Arguments(), Path("MY DIR/CONFIG.SYS").string() + "\n");
  std::filesystem::remove(Path("args.txt"));
  EXPECT_EQ(::Start("E.EXE"), 1);
  EXPECT_EQ(Arguments(), "");
}

// An editor setting of blanks alone is no setting: the desktop's opener
// gets the file, which is never itself run as the program (files on FAT
// mounts often carry exec bits).
TEST_F(EditorTest, BlankEditorSettingIsNoSetting) {
  StartWithFiles();
  Write("CONFIG.SYS", "#!/bin/sh\ntouch \"" + Path("HACKED").string() + "\"\n");
  std::filesystem::permissions(Path("CONFIG.SYS"), std::filesystem::perms::owner_all);
  std::filesystem::create_directory(Path("bin"));
  std::filesystem::copy_file(script, Path("bin/xdg-open"));
  const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  setenv("PATH", (Path("bin").string() + ":" + oldPath).c_str(), 1);
  setenv("VISUAL", "   ", 1);
  setenv("EDITOR", " \t", 1);
  Command(3);
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(Arguments(), Path("CONFIG.SYS").string() + "\n");
  setenv("PATH", oldPath.c_str(), 1);
  unsetenv("EDITOR");
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(std::filesystem::exists(Path("HACKED")));
}

TEST_F(EditorTest, EditorThatCannotStartIsReported) {
  StartWithFiles();
  setenv("VISUAL", Path("no-such-editor").c_str(), 1);
  Command(3);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Unable to start the editor.");
  EXPECT_EQ(boxes[0].style, kErrorStyle);

  boxes.clear();
  setenv("VISUAL", script.c_str(), 1);
  SetField(hUserPage, 5, "Q:\\CONFIG.SYS");  // a drive with no folder
  Command(3);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Unable to start the editor.");
  SetField(hUserPage, 5, "CONFIG.SYS");
}

// ---- About.

TEST_F(UserPageTest, AboutPageTakesPartInNothing) {
  UseSamples();
  Start({"CONFIG.SYS", "AUTOEXEC.BAT"});
  HWND icon = WinWindowFromID(hAboutPage, 1);
  EXPECT_NE(icon, 0u);
  EXPECT_EQ(WinSendMsg(hAboutPage, WM_COMMAND, MPFROMSHORT(990), 0), 0u);
  EXPECT_EQ(WinSendMsg(hAboutPage, WM_COMMAND, MPFROMSHORT(DID_OK), 0), 1u);
  EXPECT_EQ(WinSendMsg(hAboutPage, WM_COMMAND, MPFROMSHORT(DID_CANCEL), 0), 1u);
  EXPECT_EQ(WinSendMsg(hAboutPage, WM_COMMAND, MPFROMSHORT(7), 0), 0u);
  PmClickControl(hMainDlg, 990);
  EXPECT_TRUE(WinIsWindow(hab, hAboutPage));
  EXPECT_EQ(WinWindowFromID(hAboutPage, 1), icon);
  EXPECT_TRUE(boxes.empty());
}

// File names are the host's, in UTF-8, whatever code page the files'
// contents are in: the fields, the status line and the profile show and keep
// them as they are, even a name the code page has no characters for.
TEST_F(UserPageTest, FileNamesKeepTheHostsEncoding) {
  struct Case {
    const char *codePage;
    const char *folder;
  };
  for (const Case &c : {Case{"850", "Grüße"}, Case{"437", "Grüße"}, Case{"866", "Grüße"}, Case{"850", "Привет 日本"}}) {
    SCOPED_TRACE(std::string(c.codePage) + " " + c.folder);
    std::filesystem::create_directories(Path(c.folder));
    Write(std::string(c.folder) + "/CONFIG.SYS", "LIBPATH=.;C:\\OS2\\DLL;\r\n");
    Write(std::string(c.folder) + "/AUTOEXEC.BAT", "@ECHO OFF\r\n");
    const std::string config = Path(c.folder).string() + "/CONFIG.SYS";
    const std::string autoexec = Path(c.folder).string() + "/AUTOEXEC.BAT";
    Start({"--codepage", c.codePage, config, autoexec});
    EXPECT_EQ(PmControlTextUnicode(hUserPage, 5), config);
    EXPECT_EQ(PmControlTextUnicode(hUserPage, 6), autoexec);
    EXPECT_EQ(PmControlTextUnicode(hMainDlg, 996), "CONFIG.SYS: " + config + "\nAUTOEXEC.BAT: " + autoexec);
    // Taken back from the fields byte for byte, and remembered so.
    Command(7);
    EXPECT_EQ(szConfigFile, config);
    EXPECT_EQ(szAEFile, autoexec);
    Command(8);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(Profile(), "[QARN]\nCONFIG.SYS=" + config + "\nAUTOEXEC.BAT=" + autoexec + "\n");
    Stop();
    std::filesystem::remove(Path("QARN.INI"));
  }
}

// A message that names a file shows the name as the host has it, around
// the program's text (the About page's version line stands in for a box:
// message boxes show their text through the same translation).
TEST_F(UserPageTest, NamesInMessagesKeepTheHostsEncoding) {
  Start({});
  const std::string name = Path("Grüße").string() + "/CONFIG.SAV";
  for (const std::string &text : {"Error writing the backup file " + name + ".",
                                  name + " has been changed outside Qarnwell since it was saved. Undo anyway, and "
                                         "lose that change?"}) {
    WinSetDlgItemText(hAboutPage, 13, text);
    EXPECT_EQ(PmControlTextUnicode(hAboutPage, 13), text);
  }
}

// A name typed into a field may hold any character; one that is not UTF-8
// on the host (a byte from another encoding) still names the same file.
TEST_F(UserPageTest, FieldsTakeAnyNameTheHostHas) {
  Write("CONFIG.SYS", "");
  Write("AUTOEXEC.BAT", "");
  Write("CODE\xE4.SYS", "");  // Latin-1, not UTF-8
  Start({"--codepage", "437", "CONFIG.SYS", "AUTOEXEC.BAT"});
  SetField(hUserPage, 5, "");
  ASSERT_TRUE(PmTypeUnicode(hUserPage, 5, "Привет.SYS"));
  EXPECT_EQ(Field(hUserPage, 5), "Привет.SYS");
  SetField(hUserPage, 5, "CODE\xE4.SYS");
  EXPECT_EQ(Field(hUserPage, 5), "CODE\xE4.SYS");
  Command(7);
  EXPECT_STREQ(szConfigFile, "CODE\xE4.SYS");
  EXPECT_THAT(PmControlTextUnicode(hMainDlg, 996), ::testing::Not(::testing::HasSubstr("(missing)")));
  SetField(hUserPage, 5, "CONFIG.SYS");
}

// The limit of a name field counts the bytes the name takes on the host.
TEST_F(UserPageTest, NameFieldLimitCountsBytes) {
  Start({});
  SetField(hUserPage, 5, "");
  std::string name;
  for (std::size_t i = 0; i < CCHMAXPATHBUF / 2; ++i) name += "ü";  // two bytes each
  ASSERT_TRUE(PmTypeUnicode(hUserPage, 5, name));
  Command(7);
  std::string kept = szConfigFile;
  EXPECT_EQ(kept.size(), CCHMAXPATHBUF - 2);  // the last one no longer fits
  EXPECT_EQ(kept, name.substr(0, kept.size()));
  SetField(hUserPage, 5, "C:\\CONFIG.SYS");
}

}  // namespace
