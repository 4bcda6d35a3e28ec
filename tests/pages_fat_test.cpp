// The FAT cache page: the DISKCACHE statement.
#include <gtest/gtest.h>

#include "qarn_fixture.h"

namespace {

// Control ids on the FAT page. kLazy and kEnabled are check boxes read with Checked; kSize,
// kThresh and kAutoCk are entry fields read with Field.
constexpr ULONG kLazy = 3, kEnabled = 4, kSize = 5, kThresh = 6, kAutoCk = 7;

// Each helper sends messages straight to hFATCachePage, so the tests reach the same handlers a
// user's actions do.
class FATPageTest : public QarnTest {
 protected:
  // Gives the page a new file to show, as a refresh does.
  void Reload(const std::string &config) {
    Write("CONFIG.SYS", config);
    // WM_INITDLG makes the page read CONFIG.SYS again, so the new text has to be written before
    // the message is sent.
    WinSendMsg(hFATCachePage, WM_INITDLG, 0, 0);
  }
  // WM_COMMAND 990 is the command these tests use to make the page store its values; each test
  // then reads CONFIG.SYS to see what was written.
  void Save() { WinSendMsg(hFATCachePage, WM_COMMAND, MPFROMSHORT(990), 0); }
  void ExpectFieldsEnabled(bool on) {
    // The four dependent controls must all be in the same state; streaming the id names the
    // control that differs.
    for (ULONG id : {kSize, kThresh, kAutoCk, kLazy}) EXPECT_EQ(Enabled(hFATCachePage, id), on) << id;
    // kEnabled itself is never greyed out, so a statement that was switched off can be switched on
    // again.
    EXPECT_TRUE(Enabled(hFATCachePage, kEnabled));
  }
};

// Each row gives a DISKCACHE value and what the page shows for it. A zero threshold shows as
// "default". Everything after AC: is shown upper-cased up to the end of the value, so "AC:cd,x"
// shows "CD,X".
TEST_F(FATPageTest, ShowsTheValueAndAnUntouchedSaveLeavesIt) {
  const struct {
    const char *value, *size, *thresh, *autoCk;
    bool lazy;
  } cases[] = {
      {"1024,LW,32,AC:CD", "1024", "32", "CD", true},
      {"512,lw,ac:c", "512", "default", "C", true},
      {"512,64", "512", "64", "", false},
      {"512,0", "512", "default", "", false},
      {"512,64,LW", "512", "64", "", true},  // a threshold before LW counts
      {"1024", "1024", "default", "", false},
      {"1024,LW,32,AC:cd,x", "1024", "32", "CD,X", true},
      {"512, lw ,64", "512", "64", "", true},
      // Items the page does not know are kept; a number after them is the threshold.
      {"512,lw64", "512", "default", "", false},
      {"512,X,LW,64", "512", "64", "", true},
      // Nothing is cut to the old buffer sizes.
      {"1234567,LW,12345,AC:CDEFGHIJKLMNOP", "1234567", "12345", "CDEFGHIJKLMNOP", true},
  };
  // The page starts on a file with no statement, and each case then reloads its own text.
  StartOn("REM\r\n");
  for (auto c : cases) {
    SCOPED_TRACE(c.value);
    // The lowercase keyword between two REM lines checks that the match ignores case and that the
    // lines around it do not move.
    const std::string before = std::string("REM first\r\ndiskcache=") + c.value + "\r\nREM last\r\n";
    Reload(before);
    EXPECT_TRUE(Checked(hFATCachePage, kEnabled));
    EXPECT_EQ(Field(hFATCachePage, kSize), c.size);
    EXPECT_EQ(Field(hFATCachePage, kThresh), c.thresh);
    EXPECT_EQ(Field(hFATCachePage, kAutoCk), c.autoCk);
    EXPECT_EQ(Checked(hFATCachePage, kLazy), c.lazy);
    ExpectFieldsEnabled(true);
    Save();
    // An untouched Save must give back the file byte for byte, including "0", blanks, lowercase
    // items and unknown items.
    EXPECT_EQ(Read("CONFIG.SYS"), before);
  }
  EXPECT_TRUE(boxes.empty());
}

TEST_F(FATPageTest, WithoutASizeNothingIsWritten) {
  const std::string before = "REM first\r\nDISKCACHE=,LW\r\n";
  // This value starts with a comma, so it has no size; the page still shows LW and the default
  // threshold.
  StartOn(before);
  EXPECT_EQ(Field(hFATCachePage, kSize), "");
  EXPECT_EQ(Field(hFATCachePage, kThresh), "default");
  EXPECT_TRUE(Checked(hFATCachePage, kLazy));
  // Save refuses the blank size, so the file stays as it was and exactly one error box appears.
  Save();
  EXPECT_EQ(Read("CONFIG.SYS"), before);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "FAT Cache Size field cannot be blank.");
  EXPECT_EQ(boxes[0].caption, "Error");
  EXPECT_EQ(boxes[0].style, kErrorStyle);
  EXPECT_EQ(boxes[0].owner, hFATCachePage);
}

// Each row edits one control, and the rest of the value keeps its text. A new threshold goes after
// the size or LW and before unknown items, so "512,lw64" becomes "512,32,lw64". An existing
// threshold is replaced where it stands, and "default" removes it. Clearing auto-check removes the
// whole "AC:cd,x", because the trailing item is part of its value.
TEST_F(FATPageTest, AChangedItemIsWrittenInItsPlaceAndUnknownItemsStay) {
  const struct {
    const char *value;
    ULONG control;
    const char *text;  // nullptr: the box is clicked
    const char *saved;
  } cases[] = {
      {"512,lw64", kSize, "1024", "1024,lw64"},
      {"512,lw64", kLazy, nullptr, "512,LW,lw64"},
      {"512,lw64", kThresh, "32", "512,32,lw64"},
      {"512,LW,lw64", kThresh, "32", "512,LW,32,lw64"},
      {"512,X,LW,64", kThresh, "32", "512,X,LW,32"},
      {"512,lw,0", kThresh, "16", "512,lw,16"},
      {"512,LW,32,AC:D", kThresh, "default", "512,LW,AC:D"},
      {"512,64,LW,ac:c", kLazy, nullptr, "512,64,ac:c"},
      {"512,FOO", kAutoCk, "CD", "512,FOO,AC:CD"},
      {"1024,LW,32,AC:cd,x", kAutoCk, "E", "1024,LW,32,AC:E"},
      {"1024,LW,32,AC:cd,x", kAutoCk, "", "1024,LW,32"},
  };
  StartOn("REM\r\n");
  for (auto c : cases) {
    SCOPED_TRACE(std::string(c.value) + " " + (c.text ? c.text : "click"));
    Reload(std::string("REM first\r\nDISKCACHE=") + c.value + "\r\nREM last\r\n");
    // Rows with text type into the field; rows with nullptr click the check box instead.
    if (c.text) SetField(hFATCachePage, c.control, c.text);
    else Click(hFATCachePage, c.control);
    Save();
    const std::string after = std::string("REM first\r\nDISKCACHE=") + c.saved + "\r\nREM last\r\n";
    EXPECT_EQ(Read("CONFIG.SYS"), after);
    // What the page wrote it shows again, and a second Save leaves it.
    WinSendMsg(hFATCachePage, WM_INITDLG, 0, 0);
    // Reading the file again and saving once more must not move or re-case anything the first Save
    // wrote.
    Save();
    EXPECT_EQ(Read("CONFIG.SYS"), after);
  }
  EXPECT_TRUE(boxes.empty());
}

// Values are written as typed and not checked: "-5x" goes in as it is and "cd" stays lowercase. A
// threshold of "", "0", "default" or "defaul" is left out, and an empty auto-check adds no AC:
// item.
TEST_F(FATPageTest, WritesTheFieldsAsTyped) {
  const struct {
    const char *size, *thresh, *autoCk;
    bool lazy;
    const char *saved;
  } cases[] = {
      {"2048", "default", "", false, "2048"},
      {"2048", "0", "", true, "2048,LW"},
      {"2048", "", "cd", false, "2048,AC:cd"},
      {"2048", "-5x", "", false, "2048,-5x"},
      {"2048", "defaul", "E", true, "2048,LW,AC:E"},
      {"1234567890", "1234567890", "ABCDEFGHIJKLMNOPQRSTUVWXYZ", true,
       "1234567890,LW,1234567890,AC:ABCDEFGHIJKLMNOPQRSTUVWXYZ"},
  };
  // The file holds only the statement, so after each Save it must equal the new line alone; every
  // row sets all four controls.
  StartOn("DISKCACHE=512\r\n");
  for (auto c : cases) {
    SCOPED_TRACE(c.saved);
    SetField(hFATCachePage, kSize, c.size);
    SetField(hFATCachePage, kThresh, c.thresh);
    SetField(hFATCachePage, kAutoCk, c.autoCk);
    SetCheck(hFATCachePage, kLazy, c.lazy);
    Save();
    EXPECT_EQ(Read("CONFIG.SYS"), std::string("DISKCACHE=") + c.saved + "\r\n");
  }
  EXPECT_TRUE(boxes.empty());
}

TEST_F(FATPageTest, FieldsRefuseTypingBeyondTheirLimits) {
  StartOn("DISKCACHE=512\r\n");
  const struct {
    ULONG id;
    std::size_t limit;
  } cases[] = {{kSize, 10}, {kThresh, 10}, {kAutoCk, 26}};
  // Typing '7' stops at 10 characters for the size and threshold fields and at 26 for auto-check.
  for (auto c : cases) ExpectTypingStopsAt(hFATCachePage, c.id, c.limit, '7');
}

TEST_F(FATPageTest, MissingStatementDisablesAndEmptiesTheFieldsUntilOneIsFound) {
  StartOn("DISKCACHE=1024,LW,32,AC:CD\r\n");
  // DISKCACHEX has no '=', so it is not a statement.
  const std::string without = "REM no cache\r\nDISKCACHEX\r\n";
  Reload(without);
  // Without a statement both boxes are cleared and the fields are emptied, not left holding the
  // previous file's values.
  EXPECT_FALSE(Checked(hFATCachePage, kEnabled));
  EXPECT_FALSE(Checked(hFATCachePage, kLazy));
  for (ULONG id : {kSize, kThresh, kAutoCk}) EXPECT_EQ(Field(hFATCachePage, id), "") << id;
  ExpectFieldsEnabled(false);
  Save();  // deletes nothing
  EXPECT_EQ(Read("CONFIG.SYS"), without);
  EXPECT_TRUE(boxes.empty());

  // An empty value counts as no statement.
  Reload("DISKCACHE=\r\n");
  EXPECT_FALSE(Checked(hFATCachePage, kEnabled));
  ExpectFieldsEnabled(false);

  // When a statement is found again the fields are enabled, and a missing threshold shows as
  // "default".
  Reload("DISKCACHE=256\r\n");
  EXPECT_TRUE(Checked(hFATCachePage, kEnabled));
  EXPECT_EQ(Field(hFATCachePage, kSize), "256");
  EXPECT_EQ(Field(hFATCachePage, kThresh), "default");
  EXPECT_EQ(Field(hFATCachePage, kAutoCk), "");
  ExpectFieldsEnabled(true);
}

TEST_F(FATPageTest, EnabledBoxSwitchesTheFieldsAndOffDeletesTheStatement) {
  // Only the first DISKCACHE= line is shown. Switching off deletes it and the lowercase line too,
  // while the REM line and the line with a blank before '=' stay.
  StartOn("DISKCACHE=512,LW\r\nREM DISKCACHE=64\r\ndiskcache=128\r\nDISKCACHE =256\r\nIFS=C:\\OS2\\HPFS.IFS\r\n");
  TurnTo(hFATCachePage);
  Click(hFATCachePage, kEnabled);
  EXPECT_FALSE(Checked(hFATCachePage, kEnabled));
  ExpectFieldsEnabled(false);
  EXPECT_EQ(Field(hFATCachePage, kSize), "512");  // switching off keeps what was shown
  Click(hFATCachePage, kEnabled);
  ExpectFieldsEnabled(true);
  // The third click leaves the box off, so Save takes the delete path.
  Click(hFATCachePage, kEnabled);
  Save();
  // Every DISKCACHE= line goes; a line with a blank before '=' is no such line.
  EXPECT_EQ(Read("CONFIG.SYS"), "REM DISKCACHE=64\r\nDISKCACHE =256\r\nIFS=C:\\OS2\\HPFS.IFS\r\n");
  EXPECT_TRUE(boxes.empty());
  // A click from any other control changes nothing.
  WinSendMsg(hFATCachePage, WM_CONTROL, MPFROM2SHORT(kLazy, BN_CLICKED), 0);
  ExpectFieldsEnabled(false);
}

TEST_F(FATPageTest, BlankBeforeEqualsIsShownButAnotherLineIsWritten) {
  // The line with a blank before '=' is read for display. Save finds no DISKCACHE= line to
  // replace, so it appends a new one at the end and keeps the old line.
  StartOn("DISKCACHE =256,LW\r\nREM end\r\n");
  EXPECT_TRUE(Checked(hFATCachePage, kEnabled));
  EXPECT_EQ(Field(hFATCachePage, kSize), "256");
  EXPECT_TRUE(Checked(hFATCachePage, kLazy));
  Save();
  EXPECT_EQ(Read("CONFIG.SYS"), "DISKCACHE =256,LW\r\nREM end\r\nDISKCACHE=256,LW\r\n");
}

TEST_F(FATPageTest, StoreFailuresHaveThePagesMessages) {
  const std::string text = "DISKCACHE=512,LW\r\n";
  StartOn(text);
  // A read-only file makes the Save with a changed size fail, and then the Save with the page
  // switched off; each failure has its own message and the text is unchanged.
  std::filesystem::permissions(Path("CONFIG.SYS"), std::filesystem::perms::owner_read);
  SetField(hFATCachePage, kSize, "1024");
  Save();
  // Switching off turns the second Save into a delete, which reports its own message.
  Click(hFATCachePage, kEnabled);
  Save();
  EXPECT_EQ(Read("CONFIG.SYS"), text);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].text, "Error writing the FAT cache settings to CONFIG.SYS file.");
  EXPECT_EQ(boxes[1].text, "Error deleting the FAT cache settings from CONFIG.SYS file.");
  for (const ShownBox &b : boxes) {
    EXPECT_EQ(b.caption, "Error");
    EXPECT_EQ(b.style, kErrorStyle);
    EXPECT_EQ(b.owner, hFATCachePage);
  }
}

TEST_F(FATPageTest, MainSaveWritesAndTheRefreshShowsIt) {
  StartOn("DISKCACHE=512,LW,32,AC:D\r\n");
  // The main window's Save also stores this page's edits: threshold 32 is replaced in place and LW
  // is dropped. The refresh that follows shows the stored values.
  SetField(hFATCachePage, kThresh, "64");
  Click(hFATCachePage, kLazy);
  MainSave();
  EXPECT_NE(Read("CONFIG.SYS").find("DISKCACHE=512,64,AC:D\r\n"), std::string::npos);
  EXPECT_EQ(Field(hFATCachePage, kThresh), "64");
  EXPECT_FALSE(Checked(hFATCachePage, kLazy));
}

TEST_F(FATPageTest, OKKeepsThePageAndHelpShowsItsPanel) {
  StartOn("DISKCACHE=512\r\n");
  // DID_OK returns 1 and leaves the page window open; help panel 2 is expected to mention
  // DISKCACHE.
  EXPECT_EQ(WinSendMsg(hFATCachePage, WM_COMMAND, MPFROMSHORT(DID_OK), 0), 1u);
  EXPECT_TRUE(WinIsWindow(hab, hFATCachePage));
  ExpectHelpPanel(hFATCachePage, 2, "DISKCACHE");
}

}  // namespace
