// Editing in the window as a person does it: keys pressed in the middle of a
// field, its undo, and leaving with changes not yet saved.
#include <filesystem>
#include <string>
#include <vector>

#include "qarn_fixture.h"

namespace {

constexpr ULONG kLibpath = 4;  // on the Paths page
const std::string kLibpathValue = ".;C:\\OS2\\DLL;C:\\OS2\\MDOS;C:\\;C:\\OS2\\APPS\\DLL;C:\\MMOS2\\DLL;C:\\TOOLS\\DLL;";

class EditingTest : public QarnTest {
 protected:
  HWND field() const { return WinWindowFromID(hPathPage, kLibpath); }
  // Presses each key in turn ("Right*3" presses Right three times).
  void Keys(std::initializer_list<std::string> keys) const {
    for (const std::string &key : keys) {
      std::size_t star = key.find('*');
      int times = star == std::string::npos ? 1 : std::stoi(key.substr(star + 1));
      for (int i = 0; i < times; ++i) ASSERT_TRUE(PmPressKey(field(), key.substr(0, star))) << key;
    }
  }
  void StartOnSamples() {
    UseSamples();
    Start({"CONFIG.SYS", "AUTOEXEC.BAT"});
    TurnTo(hPathPage);
  }
};

// Typing, deleting, replacing a selection and pasting where the cursor
// stands change the text there and nowhere else, and the field's undo
// (Ctrl+Z) puts it back.
TEST_F(EditingTest, KeysChangeTheTextWhereTheCursorStands) {
  const struct {
    const char *name;
    std::vector<std::string> keys;  // before the text
    const char *typed;               // typed after the keys; "" for none
    const char *pasted;              // then pasted with Ctrl+V; nullptr for none
    std::string shown;
  } cases[] = {
      {"at the start", {"Home"}, "X:\\A;", nullptr, "X:\\A;" + kLibpathValue},
      {"in the middle", {"Home", "Right*2"}, "C:\\NEW;", nullptr,
       ".;C:\\NEW;C:\\OS2\\DLL;C:\\OS2\\MDOS;C:\\;C:\\OS2\\APPS\\DLL;C:\\MMOS2\\DLL;C:\\TOOLS\\DLL;"},
      {"over a selection", {"Home", "Right*2", "Shift+Right*10"}, "D:\\LIB", nullptr,
       ".;D:\\LIB;C:\\OS2\\MDOS;C:\\;C:\\OS2\\APPS\\DLL;C:\\MMOS2\\DLL;C:\\TOOLS\\DLL;"},
      {"Delete in the middle", {"Home", "Right*2", "Delete*11"}, "", nullptr,
       ".;C:\\OS2\\MDOS;C:\\;C:\\OS2\\APPS\\DLL;C:\\MMOS2\\DLL;C:\\TOOLS\\DLL;"},
      {"Backspace in the middle", {"Home", "Right*13", "Backspace*11"}, "", nullptr,
       ".;C:\\OS2\\MDOS;C:\\;C:\\OS2\\APPS\\DLL;C:\\MMOS2\\DLL;C:\\TOOLS\\DLL;"},
      {"paste in the middle", {"Home", "Right*2"}, "", "E:\\X;", ".;E:\\X;C:\\OS2\\DLL;C:\\OS2\\MDOS;C:\\;C:\\OS2\\APPS\\DLL;C:\\MMOS2\\DLL;C:\\TOOLS\\DLL;"},
      {"paste over a selection", {"Home", "Right*2", "Shift+Right*10"}, "", "E:\\X",
       ".;E:\\X;C:\\OS2\\MDOS;C:\\;C:\\OS2\\APPS\\DLL;C:\\MMOS2\\DLL;C:\\TOOLS\\DLL;"},
      {"paste of lines in the middle", {"Home", "Right*2"}, "", "E:\\X;\r\nF:\\Y;\n",
       ".;E:\\X;F:\\Y;C:\\OS2\\DLL;C:\\OS2\\MDOS;C:\\;C:\\OS2\\APPS\\DLL;C:\\MMOS2\\DLL;C:\\TOOLS\\DLL;"},
      {"typing after a paste", {"Home", "Right*2"}, "Q", "E:\\X;", ".;QE:\\X;C:\\OS2\\DLL;C:\\OS2\\MDOS;C:\\;C:\\OS2\\APPS\\DLL;C:\\MMOS2\\DLL;C:\\TOOLS\\DLL;"},
  };
  StartOnSamples();
  ASSERT_EQ(Field(hPathPage, kLibpath), kLibpathValue);
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    SetField(hPathPage, kLibpath, kLibpathValue);
    for (const std::string &k : c.keys) Keys({k});
    if (*c.typed) {
      ASSERT_TRUE(PmTypeHere(field(), c.typed));
    }
    if (c.pasted) {
      ASSERT_TRUE(PmSetClipboardText(c.pasted));
      Keys({"Ctrl+V"});
    }
    EXPECT_EQ(Field(hPathPage, kLibpath), c.shown);
    // Undo goes back step by step to what the file holds.
    for (int i = 0; i < 3 && Field(hPathPage, kLibpath) != kLibpathValue; ++i) Keys({"Ctrl+Z"});
    EXPECT_EQ(Field(hPathPage, kLibpath), kLibpathValue);
  }
  // What was typed in the middle is what Save writes.
  SetField(hPathPage, kLibpath, kLibpathValue);
  Keys({"Home", "Right*2"});
  ASSERT_TRUE(PmTypeHere(field(), "C:\\NEW;"));
  MainSave();
  EXPECT_NE(Read("CONFIG.SYS").find("\r\nLIBPATH=.;C:\\NEW;C:\\OS2\\DLL;C:\\OS2\\MDOS;"), std::string::npos);
  EXPECT_TRUE(boxes.empty());
}

// The field's context menu undoes and pastes too; its Undo is grey until
// there is something to undo.
TEST_F(EditingTest, ContextMenuUndoAndPaste) {
  StartOnSamples();
  EXPECT_FALSE(PmContextMenuAction(field(), "Undo"));
  Keys({"Home", "Right*2"});
  ASSERT_TRUE(PmTypeHere(field(), "C:\\NEW;"));
  ASSERT_TRUE(PmContextMenuAction(field(), "Undo"));
  EXPECT_EQ(Field(hPathPage, kLibpath), kLibpathValue);
  ASSERT_TRUE(PmSetClipboardText("G:\\P;\r\n"));
  Keys({"Home", "Right*2"});
  ASSERT_TRUE(PmContextMenuAction(field(), "Paste"));
  EXPECT_EQ(Field(hPathPage, kLibpath), ".;G:\\P;" + kLibpathValue.substr(2));
  ASSERT_TRUE(PmContextMenuAction(field(), "Undo"));
  EXPECT_EQ(Field(hPathPage, kLibpath), kLibpathValue);
}

// The limit refuses what goes beyond it wherever the cursor stands, and
// keeps the cursor there; a longer value from the file stays whole, takes
// nothing more, and its deletions can be undone.
TEST_F(EditingTest, LimitHoldsInTheMiddleOfTheText) {
  const std::string near = std::string(129, 'a') + std::string(129, 'b');  // 258 of 260
  const std::string longer = ".;" + std::string(298, 'L');                // 300
  StartOn("SET PATH=A\r\nLIBPATH=" + near + "\r\nSET DPATH=C\r\n");
  TurnTo(hPathPage);
  Keys({"Home", "Right*129"});
  ASSERT_TRUE(PmTypeHere(field(), "XYZ"));
  EXPECT_EQ(Field(hPathPage, kLibpath), std::string(129, 'a') + "XY" + std::string(129, 'b'));
  ASSERT_TRUE(PmTypeHere(field(), "-"));  // the cursor stayed after "XY"; still full
  Keys({"Backspace"});
  ASSERT_TRUE(PmTypeHere(field(), "Q"));
  EXPECT_EQ(Field(hPathPage, kLibpath), std::string(129, 'a') + "XQ" + std::string(129, 'b'));
  // A paste takes what fits.
  SetField(hPathPage, kLibpath, near);
  Keys({"Home", "Right*129"});
  ASSERT_TRUE(PmSetClipboardText("123"));
  Keys({"Ctrl+V"});
  EXPECT_EQ(Field(hPathPage, kLibpath), std::string(129, 'a') + "12" + std::string(129, 'b'));

  SetField(hPathPage, kLibpath, longer);
  Keys({"Home", "Right*2"});
  ASSERT_TRUE(PmTypeHere(field(), "X"));
  EXPECT_EQ(Field(hPathPage, kLibpath), longer);
  Keys({"Delete*3"});
  ASSERT_TRUE(PmTypeHere(field(), "XYZW"));
  EXPECT_EQ(Field(hPathPage, kLibpath), ".;XYZ" + std::string(295, 'L'));
  for (int i = 0; i < 3 && Field(hPathPage, kLibpath) != longer; ++i) Keys({"Ctrl+Z"});
  EXPECT_EQ(Field(hPathPage, kLibpath), longer);
}

// ---- Leaving with changes.

class LeavingTest : public EditingTest {
 protected:
  void Show() const { WinSetWindowPos(hMainDlg, HWND_TOP, 0, 0, 0, 0, SWP_SHOW); }
  bool Left() const { return !WinIsWindowVisible(hMainDlg); }
};

constexpr ULONG kQuestionStyle = MB_YESNOCANCEL | MB_QUERY | MB_MOVEABLE;

// With nothing changed, Exit and closing the window leave at once.
// A file name typed on the User settings page and taken with Refresh is
// what the pages show now: nothing is left to ask about.
TEST_F(LeavingTest, RefreshTakesTheTypedNames) {
  StartOnSamples();
  ASSERT_TRUE(PmTypeText(hUserPage, 6, "X"));
  EXPECT_TRUE(PmIsWindowModified(hMainDlg));
  WinSendMsg(hUserPage, WM_COMMAND, MPFROMSHORT(7), 0);
  EXPECT_FALSE(PmIsWindowModified(hMainDlg));
}

TEST_F(LeavingTest, NothingChangedLeavesWithoutAQuestion) {
  for (bool exitButton : {true, false}) {
    SCOPED_TRACE(exitButton ? "Exit" : "close");
    Stop();
    StartOnSamples();
    const std::string before = Read("CONFIG.SYS");
    Show();
    // A change taken back again is no change.
    Keys({"Home"});
    ASSERT_TRUE(PmTypeHere(field(), "X"));
    EXPECT_TRUE(PmIsWindowModified(hMainDlg));
    Keys({"Backspace"});
    EXPECT_FALSE(PmIsWindowModified(hMainDlg));
    EXPECT_EQ(PmWindowTitleShown(hMainDlg), "Qarnwell");
    if (exitButton) {
      Click(hMainDlg, 993);
    } else {
      ASSERT_TRUE(PmCloseWindow(hMainDlg));
    }
    EXPECT_TRUE(Left());
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(Read("CONFIG.SYS"), before);
    EXPECT_FALSE(std::filesystem::exists(Path("CONFIG.SAV")));
  }
}

// A changed field marks the title; Exit and closing ask, and Yes saves as
// Save does and leaves, No leaves with nothing written, Cancel stays.
TEST_F(LeavingTest, ChangesAreSavedLeftOrKeptOnTheUsersWord) {
  const struct {
    ULONG answer;
    bool saved;
    bool left;
  } cases[] = {{MBID_YES, true, true}, {MBID_NO, false, true}, {MBID_CANCEL, false, false}};
  for (const auto &c : cases) {
    for (bool exitButton : {true, false}) {
      SCOPED_TRACE(std::to_string(c.answer) + (exitButton ? " Exit" : " close"));
      Stop();
      std::filesystem::remove(Path("CONFIG.SAV"));
      StartOnSamples();
      const std::string before = Read("CONFIG.SYS");
      Show();
      EXPECT_EQ(PmWindowTitleShown(hMainDlg), "Qarnwell");
      Keys({"Home", "Right*2"});
      ASSERT_TRUE(PmTypeHere(field(), "C:\\NEW;"));
      EXPECT_EQ(PmWindowTitleShown(hMainDlg), "Qarnwell*");
      boxes.clear();
      answers = {c.answer};
      if (exitButton) {
        Click(hMainDlg, 993);
      } else {
        ASSERT_TRUE(PmCloseWindow(hMainDlg));
      }
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_EQ(boxes[0].text, "Save changes to the start-up files?");
      EXPECT_EQ(boxes[0].style, kQuestionStyle);
      EXPECT_EQ(boxes[0].owner, hMainDlg);
      EXPECT_EQ(Left(), c.left);
      if (c.saved) {
        EXPECT_NE(Read("CONFIG.SYS").find("\r\nLIBPATH=.;C:\\NEW;C:\\OS2\\DLL;"), std::string::npos);
        EXPECT_EQ(Read("CONFIG.SAV"), before);  // as Save does: the backup first
      } else {
        EXPECT_EQ(Read("CONFIG.SYS"), before);
        EXPECT_FALSE(std::filesystem::exists(Path("CONFIG.SAV")));
      }
      if (!c.left) {
        EXPECT_EQ(Field(hPathPage, kLibpath), ".;C:\\NEW;" + kLibpathValue.substr(2));
        EXPECT_TRUE(PmIsWindowModified(hMainDlg));
      }
    }
  }
}

// Check boxes and every page count, and a Save (or the fields of the User
// settings page it takes) leaves nothing to ask about.
TEST_F(LeavingTest, ASaveLeavesNothingToAskAbout) {
  StartOnSamples();
  Show();
  Click(hSystemPage, 5);  // Protected mode Only
  EXPECT_TRUE(PmIsWindowModified(hMainDlg));
  Click(hSystemPage, 5);
  EXPECT_FALSE(PmIsWindowModified(hMainDlg));
  // The same file under another name: the User settings page takes it at Save.
  HWND configName = WinWindowFromID(hUserPage, 5);
  ASSERT_TRUE(PmPressKey(configName, "Home"));
  ASSERT_TRUE(PmTypeHere(configName, "./"));
  EXPECT_TRUE(PmIsWindowModified(hMainDlg));
  MainSave();
  EXPECT_STREQ(szConfigFile, "./CONFIG.SYS");
  EXPECT_FALSE(PmIsWindowModified(hMainDlg));
  EXPECT_EQ(PmWindowTitleShown(hMainDlg), "Qarnwell");
  boxes.clear();
  Click(hMainDlg, 993);
  EXPECT_TRUE(boxes.empty());
  EXPECT_TRUE(Left());
}

// When Yes meets a Save that stops before anything is written (its backup
// cannot be written), the window stays with the changes in it.
TEST_F(LeavingTest, YesStaysWhenTheSaveStops) {
  std::filesystem::create_directory(Path("CONFIG.SAV"));
  StartOnSamples();
  Show();
  const std::string before = Read("CONFIG.SYS");
  Keys({"End"});
  ASSERT_TRUE(PmTypeHere(field(), "D:\\X;"));
  answers = {MBID_YES};
  Click(hMainDlg, 993);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[1].text, "Error writing the backup file .\\CONFIG.SAV. Nothing was saved.");
  EXPECT_FALSE(Left());
  EXPECT_EQ(Read("CONFIG.SYS"), before);
  EXPECT_TRUE(PmIsWindowModified(hMainDlg));
}

}  // namespace
