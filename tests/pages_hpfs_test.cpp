// The HPFS cache page: the IFS statement that loads HPFS.IFS, and lazy
// writing on the cache program's RUN= line.
#include <gtest/gtest.h>

#include "qarn_fixture.h"

namespace {

// Control ids on the HPFS page. kLazy and kEnabled are check boxes, kIFSFile holds the driver
// path, and kSize, kCrecl and kAutoCk hold switch values.
constexpr ULONG kLazy = 3, kEnabled = 4, kSize = 5, kAutoCk = 7, kCrecl = 8, kIFSFile = 9;

// These are the same helpers as in the FAT tests, aimed at hHPFSCachePage. They add a check for
// the no-statement state and one for a single error box.
class HPFSPageTest : public QarnTest {
 protected:
  void Reload(const std::string &config) {
    Write("CONFIG.SYS", config);
    // WM_INITDLG reads CONFIG.SYS again, including the cache program's RUN= line that the lazy box
    // follows.
    WinSendMsg(hHPFSCachePage, WM_INITDLG, 0, 0);
  }
  void Save() { WinSendMsg(hHPFSCachePage, WM_COMMAND, MPFROMSHORT(990), 0); }
  void ExpectFieldsEnabled(bool on) {
    // The driver field and the four cache controls follow kEnabled together.
    for (ULONG id : {kIFSFile, kSize, kCrecl, kAutoCk, kLazy}) EXPECT_EQ(Enabled(hHPFSCachePage, id), on) << id;
    EXPECT_TRUE(Enabled(hHPFSCachePage, kEnabled));
  }
  // A missing statement clears both boxes, empties every field and disables the fields.
  void ExpectAbsent() {
    EXPECT_FALSE(Checked(hHPFSCachePage, kEnabled));
    EXPECT_FALSE(Checked(hHPFSCachePage, kLazy));
    for (ULONG id : {kIFSFile, kSize, kCrecl, kAutoCk}) EXPECT_EQ(Field(hHPFSCachePage, id), "") << id;
    ExpectFieldsEnabled(false);
  }
  // ASSERT stops the test before boxes[0] is read if the count is not exactly one.
  void ExpectOneError(const char *text) {
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, text);
    EXPECT_EQ(boxes[0].caption, "Error");
    EXPECT_EQ(boxes[0].style, kErrorStyle);
    EXPECT_EQ(boxes[0].owner, hHPFSCachePage);
  }
};

// Each row is an IFS line and what the page shows for it. With no cache program line, lazy shows
// checked unless the line has /LAZY:OFF. Switches match in any case, "/C:64" does not count as
// /CACHE, and unknown switches such as /F:2 and /X are skipped. Blanks or tabs around '=' still
// make the line the statement.
TEST_F(HPFSPageTest, ShowsTheStatementAndAnUntouchedSaveLeavesIt) {
  const struct {
    const char *line, *ifsFile, *size, *crecl, *autoCk;
    bool lazy;
  } cases[] = {
      {"IFS=C:\\OS2\\HPFS.IFS /CACHE:512 /CRECL:4 /AUTOCHECK:CD", "C:\\OS2\\HPFS.IFS", "512", "4", "CD", true},
      {"IFS=C:\\OS2\\HPFS.IFS", "C:\\OS2\\HPFS.IFS", "", "", "", true},
      {"IFS=C:\\OS2\\HPFS.IFS /cache:512", "C:\\OS2\\HPFS.IFS", "512", "", "", true},
      {"IFS=C:\\OS2\\HPFS.IFS /CACHE:512 /LAZY:OFF", "C:\\OS2\\HPFS.IFS", "512", "", "", false},
      {"IFS=C:\\OS2\\HPFS.IFS /CRECL:64 /CACHE:256", "C:\\OS2\\HPFS.IFS", "256", "64", "", true},
      {"IFS=C:\\OS2\\HPFS.IFS /F:2 /CACHE:64", "C:\\OS2\\HPFS.IFS", "64", "", "", true},
      {"ifs=c:\\os2\\hpfs.ifs /C:64 /autocheck:c  /lazy:off /X", "c:\\os2\\hpfs.ifs", "", "", "c", false},
      // Nothing is cut to the old buffer sizes.
      {"IFS=D:\\SYSTEM\\FILESYS\\HPFS.IFS /CACHE:20480 /CRECL:64000 /AUTOCHECK:CDEFGHIJKLMNOPQRSTUVWXYZ",
       "D:\\SYSTEM\\FILESYS\\HPFS.IFS", "20480", "64000", "CDEFGHIJKLMNOPQRSTUVWXYZ", true},
      {"IFS \t= C:\\OS2\\HPFS.IFS  /CACHE:64 ", "C:\\OS2\\HPFS.IFS", "64", "", "", true},
      // A switch without a value shows nothing; a later one with a value fills the field.
      {"IFS=HPFS.IFS /AUTOCHECK: /CACHE: /CACHE:32", "HPFS.IFS", "32", "", "", true},
  };
  StartOn("REM\r\n");
  for (auto c : cases) {
    SCOPED_TRACE(c.line);
    // The REM lines on both sides check that the statement is rewritten in place.
    const std::string before = std::string("REM first\r\n") + c.line + "\r\nREM last\r\n";
    Reload(before);
    EXPECT_TRUE(Checked(hHPFSCachePage, kEnabled));
    EXPECT_EQ(Field(hHPFSCachePage, kIFSFile), c.ifsFile);
    EXPECT_EQ(Field(hHPFSCachePage, kSize), c.size);
    EXPECT_EQ(Field(hHPFSCachePage, kCrecl), c.crecl);
    EXPECT_EQ(Field(hHPFSCachePage, kAutoCk), c.autoCk);
    EXPECT_EQ(Checked(hHPFSCachePage, kLazy), c.lazy);
    ExpectFieldsEnabled(true);
    Save();
    // An untouched Save writes nothing new, so case, extra blanks, trailing blanks and empty
    // switches all stay.
    EXPECT_EQ(Read("CONFIG.SYS"), before);
  }
  EXPECT_TRUE(boxes.empty());
}

// Each row types into one field, and only that switch changes. A changed switch takes the page's
// spelling, so "/crecl:4" becomes "/CRECL:8", while the rest of the line keeps its case. An
// emptied field removes its switch together with the blanks before it, so a trailing blank stays.
// A new switch goes after the nearest earlier item in the order driver, /CACHE, /CRECL,
// /AUTOCHECK.
TEST_F(HPFSPageTest, AChangedItemIsWrittenInItsPlaceAndTheRestStaysAsItStood) {
  const struct {
    const char *line;
    ULONG field;
    const char *text;
    const char *saved;
  } cases[] = {
      {"IFS=C:\\OS2\\HPFS.IFS /F:2 /CACHE:64", kSize, "128", "IFS=C:\\OS2\\HPFS.IFS /F:2 /CACHE:128"},
      {"ifs=c:\\os2\\hpfs.ifs /cache:64 /crecl:4", kCrecl, "8", "ifs=c:\\os2\\hpfs.ifs /cache:64 /CRECL:8"},
      {"IFS \t= C:\\OS2\\HPFS.IFS  /CACHE:64  /AUTOCHECK:C ", kAutoCk, "", "IFS \t= C:\\OS2\\HPFS.IFS  /CACHE:64 "},
      {"IFS=C:\\OS2\\HPFS.IFS /CACHE:64 /F:2", kSize, "", "IFS=C:\\OS2\\HPFS.IFS /F:2"},
      // A new switch follows the item before it in the page's order.
      {"IFS=C:\\OS2\\HPFS.IFS /F:2 /AUTOCHECK:C", kSize, "64", "IFS=C:\\OS2\\HPFS.IFS /CACHE:64 /F:2 /AUTOCHECK:C"},
      {"IFS=C:\\OS2\\HPFS.IFS /CACHE:64 /F:2", kAutoCk, "CD", "IFS=C:\\OS2\\HPFS.IFS /CACHE:64 /AUTOCHECK:CD /F:2"},
      {"IFS=C:\\OS2\\HPFS.IFS /AUTOCHECK: /CACHE:64", kCrecl, "4", "IFS=C:\\OS2\\HPFS.IFS /AUTOCHECK: /CACHE:64 /CRECL:4"},
      // Only the switch the field shows changes; a repeat stays.
      {"IFS=C:\\OS2\\HPFS.IFS /CACHE: /CACHE:64 /CACHE:32", kSize, "128",
       "IFS=C:\\OS2\\HPFS.IFS /CACHE: /CACHE:128 /CACHE:32"},
      {"IFS=C:\\OS2\\HPFS.IFS -lazy:on /CACHE:64", kIFSFile, "D:\\OS2\\HPFS.IFS",
       "IFS=D:\\OS2\\HPFS.IFS -lazy:on /CACHE:64"},
  };
  StartOn("REM\r\n");
  for (auto c : cases) {
    SCOPED_TRACE(c.line);
    // With /CACHE repeated, the field holds the first one that has a value, and Save rewrites only
    // that one.
    Reload(std::string("REM first\r\n") + c.line + "\r\nREM last\r\n");
    SetField(hHPFSCachePage, c.field, c.text);
    Save();
    const std::string after = std::string("REM first\r\n") + c.saved + "\r\nREM last\r\n";
    EXPECT_EQ(Read("CONFIG.SYS"), after);
    // What the page wrote it shows again, and a second Save leaves it.
    WinSendMsg(hHPFSCachePage, WM_INITDLG, 0, 0);
    // The reloaded field must show exactly the typed text, so what was written reads back the
    // same.
    EXPECT_EQ(Field(hHPFSCachePage, c.field), c.text);
    Save();
    EXPECT_EQ(Read("CONFIG.SYS"), after);
  }
  EXPECT_TRUE(boxes.empty());
}

TEST_F(HPFSPageTest, ARenamedDriverStaysThePagesStatementUntilDeleted) {
  // The JFS line comes first, yet the page picks the HPFS.IFS line. After Yes, the new path
  // replaces the old one on that same line and the rest of the line stays.
  const std::string jfs = "IFS=C:\\OS2\\JFS.IFS /CACHE:1024\r\n";
  StartOn(jfs + "IFS=C:\\OS2\\HPFS.IFS /CACHE:64\r\nREM end\r\n");
  SetField(hHPFSCachePage, kIFSFile, "C:\\IBM386FS\\HPFS386.IFS");
  // This reply answers the warning that Save raises for a driver other than HPFS.IFS.
  answers = {MBID_YES};
  Save();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text,
            "C:\\IBM386FS\\HPFS386.IFS is not the HPFS driver HPFS.IFS. Write it as the IFS file all the same?");
  EXPECT_EQ(boxes[0].caption, "Warning");
  // The warning is a movable Yes/No query box owned by the page.
  EXPECT_EQ(boxes[0].style, MB_YESNO | MB_QUERY | MB_MOVEABLE);
  EXPECT_EQ(boxes[0].owner, hHPFSCachePage);
  const std::string renamed = "IFS=C:\\IBM386FS\\HPFS386.IFS /CACHE:64\r\n";
  EXPECT_EQ(Read("CONFIG.SYS"), jfs + renamed + "REM end\r\n");

  // Lines added above it do not lose it; an untouched Save asks nothing.
  Write("CONFIG.SYS", "REM new\r\n" + jfs + renamed + "REM end\r\n");
  WinSendMsg(hHPFSCachePage, WM_INITDLG, 0, 0);
  // After the reload the page still takes the HPFS386.IFS line as its statement, even though a JFS
  // line comes first.
  EXPECT_TRUE(Checked(hHPFSCachePage, kEnabled));
  EXPECT_EQ(Field(hHPFSCachePage, kIFSFile), "C:\\IBM386FS\\HPFS386.IFS");
  EXPECT_EQ(Field(hHPFSCachePage, kSize), "64");
  // Clearing the earlier warning means the next check counts only this Save's boxes.
  boxes.clear();
  SetField(hHPFSCachePage, kSize, "128");
  Save();
  // The driver came from the file unchanged, so no warning is raised for it.
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(Read("CONFIG.SYS"), "REM new\r\n" + jfs + "IFS=C:\\IBM386FS\\HPFS386.IFS /CACHE:128\r\nREM end\r\n");

  // Enabled off removes it, and only it.
  WinSendMsg(hHPFSCachePage, WM_INITDLG, 0, 0);
  Click(hHPFSCachePage, kEnabled);
  Save();
  EXPECT_EQ(Read("CONFIG.SYS"), "REM new\r\n" + jfs + "REM end\r\n");

  // On again: one statement, at the top.
  WinSendMsg(hHPFSCachePage, WM_INITDLG, 0, 0);
  // After the delete no line counts as the statement, so the page shows it as absent.
  EXPECT_FALSE(Checked(hHPFSCachePage, kEnabled));
  Click(hHPFSCachePage, kEnabled);
  SetField(hHPFSCachePage, kIFSFile, "C:\\OS2\\HPFS.IFS");
  Save();
  // A new statement goes at the top of the file and holds just the driver, since no other field
  // has a value.
  EXPECT_EQ(Read("CONFIG.SYS"), "IFS=C:\\OS2\\HPFS.IFS\r\nREM new\r\n" + jfs + "REM end\r\n");
  EXPECT_TRUE(boxes.empty());
}

TEST_F(HPFSPageTest, ARenamedLineIsNotLookedForInAnotherFile) {
  // The page keeps track of a renamed line only within the file it was written to.
  StartOn("IFS=C:\\OS2\\HPFS.IFS /CACHE:64\r\n");
  SetField(hHPFSCachePage, kIFSFile, "C:\\OS2\\JFS.IFS");
  Save();  // answered Yes
  ASSERT_EQ(Read("CONFIG.SYS"), "IFS=C:\\OS2\\JFS.IFS /CACHE:64\r\n");
  Write("OTHER.SYS", "IFS=C:\\OS2\\JFS.IFS /CACHE:64\r\nIFS=C:\\OS2\\HPFS.IFS /CACHE:32\r\n");
  SetField(hUserPage, 5, "OTHER.SYS");
  WinSendMsg(hUserPage, WM_COMMAND, MPFROMSHORT(7), 0);  // Refresh
  // After the refresh onto OTHER.SYS, the page shows that file's HPFS.IFS line, not the JFS.IFS
  // line that matches the name written last.
  EXPECT_EQ(Field(hHPFSCachePage, kIFSFile), "C:\\OS2\\HPFS.IFS");
  EXPECT_EQ(Field(hHPFSCachePage, kSize), "32");
}

// A driver other than HPFS.IFS, even the near miss "HPFS.IF", is asked about before Save. The
// answer No leaves the file unchanged whether or not it had a statement.
TEST_F(HPFSPageTest, ADriverThatIsNotHPFSIsAskedAboutAndNoWritesNothing) {
  const struct {
    const char *config;  // the statement in the file, "" for none
    const char *driver;
    bool asked;
  } cases[] = {
      {"IFS=C:\\OS2\\HPFS.IFS /CACHE:64\r\n", "C:\\OS2\\HPFS.IF", true},
      {"IFS=C:\\OS2\\HPFS.IFS /CACHE:64\r\n", "C:\\OS2\\JFS.IFS", true},
      {"REM none\r\n", "HPFS386.IFS", true},
      // The HPFS driver in any folder and case is not asked about.
      {"IFS=C:\\OS2\\HPFS.IFS /CACHE:64\r\n", "d:\\os2\\hpfs.ifs", false},
      {"REM none\r\n", "HPFS.IFS", false},
  };
  StartOn("REM\r\n");
  for (auto c : cases) {
    SCOPED_TRACE(c.driver);
    Reload(c.config);
    // Enabled is set so that the rows with no statement also try to write.
    SetCheck(hHPFSCachePage, kEnabled, true);
    SetField(hHPFSCachePage, kIFSFile, c.driver);
    SetField(hHPFSCachePage, kSize, "64");
    boxes.clear();
    // Every box in this test gets the answer No.
    answers = {MBID_NO};
    Save();
    ASSERT_EQ(boxes.size(), c.asked ? 1u : 0u);
    if (c.asked) {
      EXPECT_EQ(boxes[0].text,
                std::string(c.driver) + " is not the HPFS driver HPFS.IFS. Write it as the IFS file all the same?");
      EXPECT_EQ(Read("CONFIG.SYS"), c.config);
    } else {
      // Rows that are not asked write the driver as typed, followed by the size switch.
      EXPECT_NE(Read("CONFIG.SYS").find(std::string("IFS=") + c.driver + " /CACHE:64\r\n"), std::string::npos);
    }
  }
}

TEST_F(HPFSPageTest, OnlyTheHPFSStatementAmongSeveralIFSLinesChanges) {
  // Only HPFS.IFS marks the statement. The HPFS386.IFS, JFS.IFS and CDFS.IFS lines are neither
  // shown nor changed, so auto-check shows empty even though other lines carry /AUTOCHECK.
  const std::string jfs = "IFS=C:\\OS2\\JFS.IFS /CACHE:1024 /AUTOCHECK:*\r\n";
  const std::string hpfs386 = "IFS=C:\\IBM386FS\\HPFS386.IFS /AUTOCHECK:E\r\n";
  const std::string cdfs = "IFS=C:\\OS2\\CDFS.IFS /Q\r\n";
  StartOn(jfs + hpfs386 + "IFS=C:\\OS2\\HPFS.IFS /CACHE:512 /CRECL:4\r\n" + cdfs);
  EXPECT_EQ(Field(hHPFSCachePage, kIFSFile), "C:\\OS2\\HPFS.IFS");
  EXPECT_EQ(Field(hHPFSCachePage, kSize), "512");
  EXPECT_EQ(Field(hHPFSCachePage, kAutoCk), "");

  SetField(hHPFSCachePage, kSize, "2048");
  Save();
  EXPECT_EQ(Read("CONFIG.SYS"), jfs + hpfs386 + "IFS=C:\\OS2\\HPFS.IFS /CACHE:2048 /CRECL:4\r\n" + cdfs);

  Click(hHPFSCachePage, kEnabled);
  // Switching off deletes the HPFS line and no other.
  Save();
  EXPECT_EQ(Read("CONFIG.SYS"), jfs + hpfs386 + cdfs);

  // Other file systems' lines do not count as the HPFS statement.
  WinSendMsg(hHPFSCachePage, WM_INITDLG, 0, 0);
  ExpectAbsent();
  // Switching on again enables the fields without a reload.
  Click(hHPFSCachePage, kEnabled);
  ExpectFieldsEnabled(true);
  SetField(hHPFSCachePage, kIFSFile, "C:\\OS2\\HPFS.IFS");
  SetField(hHPFSCachePage, kSize, "64");
  Save();
  // The new statement goes at the top, above every other IFS line.
  EXPECT_EQ(Read("CONFIG.SYS"), "IFS=C:\\OS2\\HPFS.IFS /CACHE:64\r\n" + jfs + hpfs386 + cdfs);
  EXPECT_TRUE(boxes.empty());
}

TEST_F(HPFSPageTest, MissingStatementDisablesTheFieldsAndIsInsertedAtTheTop) {
  StartOn("IFS=C:\\OS2\\HPFS.IFS /CACHE:512 /CRECL:4 /AUTOCHECK:C\r\n");
  // An empty value after "IFS=" or "IFS =" is not a statement, and neither is the IFSX= key; the
  // RUN= line alone does not make one either.
  const std::string without = "REM top\r\nIFS=\r\nIFS =\r\nIFSX=C:\\OS2\\HPFS.IFS\r\nRUN=C:\\OS2\\CACHE.EXE\r\n";
  Reload(without);
  ExpectAbsent();
  // The driver field's limit is 144 characters even while the field is disabled.
  EXPECT_EQ(WinSendDlgItemMsg(hHPFSCachePage, kIFSFile, EM_QUERYTEXTLIMIT, 0, 0), 144u);
  Save();  // deletes nothing
  EXPECT_EQ(Read("CONFIG.SYS"), without);

  Click(hHPFSCachePage, kEnabled);
  // With the page switched on and the driver field blank, Save refuses with an error and writes
  // nothing.
  Save();
  ExpectOneError("IFS File field cannot be blank.");
  EXPECT_EQ(Read("CONFIG.SYS"), without);

  SetField(hHPFSCachePage, kIFSFile, "C:\\OS2\\HPFS.IFS");
  SetField(hHPFSCachePage, kAutoCk, "CD");
  EXPECT_FALSE(Checked(hHPFSCachePage, kLazy));  // as the absent statement left it
  Click(hHPFSCachePage, kLazy);                  // so the cache program keeps lazy writing
  boxes.clear();
  Save();
  // Size and CRECL are blank and add no switches, so the inserted line holds only the driver and
  // /AUTOCHECK:CD, above all the old lines. The RUN= line is left as it was.
  EXPECT_EQ(Read("CONFIG.SYS"), "IFS=C:\\OS2\\HPFS.IFS /AUTOCHECK:CD\r\n" + without);
  EXPECT_TRUE(boxes.empty());

  // The next Init finds it and enables the fields again; switches it lacks are emptied.
  WinSendMsg(hHPFSCachePage, WM_INITDLG, 0, 0);
  EXPECT_TRUE(Checked(hHPFSCachePage, kEnabled));
  EXPECT_EQ(Field(hHPFSCachePage, kAutoCk), "CD");
  // Switches the line lacks come back as empty fields.
  EXPECT_EQ(Field(hHPFSCachePage, kSize), "");
  ExpectFieldsEnabled(true);
}

TEST_F(HPFSPageTest, BlankBeforeEqualsLineIsTheOneDeleted) {
  // Here the line with a blank before '=' is the statement: it is shown, and switching off deletes
  // it. The FAT page, by contrast, leaves such a line alone when saving.
  StartOn("IFS =C:\\OS2\\HPFS.IFS /CACHE:64\r\nIFS=C:\\OS2\\CDFS.IFS\r\n");
  EXPECT_EQ(Field(hHPFSCachePage, kSize), "64");
  Click(hHPFSCachePage, kEnabled);
  ExpectFieldsEnabled(false);
  Save();
  EXPECT_EQ(Read("CONFIG.SYS"), "IFS=C:\\OS2\\CDFS.IFS\r\n");
}

TEST_F(HPFSPageTest, LazyWriteFollowsTheCacheProgramsLine) {
  // Each row puts a cache program line after an unrelated RUN= line. A CACHE.EXE line in any path
  // and any case decides the box: it shows checked unless the line has /LAZY:OFF or -lazy:off.
  // When the box agrees with the line, nothing is written. With no switch on the line, on writes
  // nothing and off appends " /LAZY:OFF". A switch that disagrees is replaced in place by
  // "/LAZY:ON" or "/LAZY:OFF".
  const struct {
    const char *run, *ifsSwitch;
    bool shown;
    bool set;
    const char *saved;  // the RUN line after Save with the box set
  } cases[] = {
      {"RUN=C:\\OS2\\CACHE.EXE /LAZY:ON /MAXAGE:5000", "", true, false,
       "RUN=C:\\OS2\\CACHE.EXE /LAZY:OFF /MAXAGE:5000"},
      {"RUN=C:\\OS2\\CACHE.EXE /LAZY:ON /MAXAGE:5000", "", true, true, "RUN=C:\\OS2\\CACHE.EXE /LAZY:ON /MAXAGE:5000"},
      // A switch that says what the box says keeps its spelling.
      {"RUN=C:\\OS2\\CACHE.EXE -lazy:on", "", true, true, "RUN=C:\\OS2\\CACHE.EXE -lazy:on"},
      {"RUN=C:\\OS2\\CACHE.EXE -Lazy:Off", "", false, false, "RUN=C:\\OS2\\CACHE.EXE -Lazy:Off"},
      {"run =c:\\os2\\cache.exe /maxage:5000", "", true, true, "run =c:\\os2\\cache.exe /maxage:5000"},
      {"run =c:\\os2\\cache.exe /maxage:5000", "", true, false, "run =c:\\os2\\cache.exe /maxage:5000 /LAZY:OFF"},
      {"RUN=CACHE.EXE /lazy:off", "", false, true, "RUN=CACHE.EXE /LAZY:ON"},
      {"RUN=D:\\OS2\\CACHE.EXE -lazy:off /MAXAGE:5000", "", false, true,
       "RUN=D:\\OS2\\CACHE.EXE /LAZY:ON /MAXAGE:5000"},
      // The program's line rules over a switch in the IFS statement.
      {"RUN=C:\\OS2\\CACHE.EXE", " /LAZY:OFF", true, true, "RUN=C:\\OS2\\CACHE.EXE"},
      // Not the cache program: no lazy-write setting is written.
      {"RUN=C:\\TOOLS\\MYCACHE.EXE /LAZY:ON", " /lazy:off", false, true, "RUN=C:\\TOOLS\\MYCACHE.EXE /LAZY:ON"},
      {"RUN=C:\\TOOLS\\MYCACHE.EXE /LAZY:ON", "", true, false, "RUN=C:\\TOOLS\\MYCACHE.EXE /LAZY:ON"},
  };
  StartOn("REM\r\n");
  for (auto c : cases) {
    SCOPED_TRACE(std::string(c.run) + (c.set ? " on" : " off"));
    const std::string ifs = std::string("IFS=C:\\OS2\\HPFS.IFS /CACHE:512") + c.ifsSwitch + "\r\n";
    const std::string other = "RUN=C:\\OS2\\SYSTEM\\LOGDAEM.EXE\r\n";
    // For MYCACHE.EXE the box follows the IFS line's switch instead, and Save changes neither
    // line.
    Reload(ifs + other + c.run + "\r\n");
    EXPECT_EQ(Checked(hHPFSCachePage, kLazy), c.shown);
    SetCheck(hHPFSCachePage, kLazy, c.set);
    Save();
    // The IFS line and the LOGDAEM line must come back unchanged in every row.
    EXPECT_EQ(Read("CONFIG.SYS"), ifs + other + c.saved + "\r\n");
  }
  EXPECT_TRUE(boxes.empty());
}

TEST_F(HPFSPageTest, MainSaveWritesLazyWriteAndTheRefreshShowsIt) {
  // The main window's Save appends /LAZY:OFF after /MAXAGE:5000 on the CACHE.EXE line, and the
  // refresh shows the box cleared.
  StartOn("IFS=C:\\OS2\\HPFS.IFS /CACHE:512\r\nRUN=C:\\OS2\\CACHE.EXE /MAXAGE:5000\r\n");
  TurnTo(hHPFSCachePage);
  EXPECT_TRUE(Checked(hHPFSCachePage, kLazy));
  Click(hHPFSCachePage, kLazy);
  MainSave();
  EXPECT_NE(Read("CONFIG.SYS").find("RUN=C:\\OS2\\CACHE.EXE /MAXAGE:5000 /LAZY:OFF\r\n"), std::string::npos);
  EXPECT_FALSE(Checked(hHPFSCachePage, kLazy));
}

TEST_F(HPFSPageTest, StoreFailuresHaveThePagesMessages) {
  // The rows cover an update, an insert, a delete, and a lazy-off change that has to rewrite the
  // RUN= line. Each failure except the delete reports the writing message, and the delete reports
  // its own.
  const struct {
    const char *config;
    bool enabled;
    const char *text;
  } cases[] = {
      {"IFS=C:\\OS2\\HPFS.IFS /CACHE:512\r\n", true, "Error writing the HPFS cache settings to CONFIG.SYS file."},
      {"REM none\r\n", true, "Error writing the HPFS cache settings to CONFIG.SYS file."},
      {"IFS=C:\\OS2\\HPFS.IFS /CACHE:512\r\n", false, "Error deleting the HPFS settings from CONFIG.SYS file."},
      {"IFS=C:\\OS2\\HPFS.IFS\r\nRUN=C:\\OS2\\CACHE.EXE\r\n", true,
       "Error writing the HPFS cache settings to CONFIG.SYS file."},
  };
  StartOn("REM\r\n");
  for (auto c : cases) {
    SCOPED_TRACE(c.config);
    // Write permission is restored before Reload, which writes the case's file; only after that is
    // the file made read-only.
    std::filesystem::permissions(Path("CONFIG.SYS"), std::filesystem::perms::owner_all);
    Reload(c.config);
    std::filesystem::permissions(Path("CONFIG.SYS"), std::filesystem::perms::owner_read);
    SetCheck(hHPFSCachePage, kEnabled, c.enabled);
    SetField(hHPFSCachePage, kIFSFile, "C:\\OS2\\HPFS.IFS");
    SetField(hHPFSCachePage, kSize, "1024");
    // Clearing lazy means a RUN= change is needed in the row that has a CACHE.EXE line.
    SetCheck(hHPFSCachePage, kLazy, false);
    boxes.clear();
    Save();
    // The failed Save leaves the file exactly as it was loaded.
    EXPECT_EQ(Read("CONFIG.SYS"), c.config);
    ExpectOneError(c.text);
  }
}

TEST_F(HPFSPageTest, FieldsRefuseTypingBeyondTheirLimits) {
  StartOn("IFS=C:\\OS2\\HPFS.IFS\r\n");
  const struct {
    ULONG id;
    std::size_t limit;
  } cases[] = {{kIFSFile, 144}, {kSize, 10}, {kCrecl, 10}, {kAutoCk, 26}};
  // Typing 'C' stops at 144 characters for the driver and at 10, 10 and 26 for size, CRECL and
  // auto-check.
  for (auto c : cases) ExpectTypingStopsAt(hHPFSCachePage, c.id, c.limit, 'C');
}

TEST_F(HPFSPageTest, HelpShowsItsPanelAndOKClosesThePage) {
  StartOn("IFS=C:\\OS2\\HPFS.IFS\r\n");
  // Help panel 10 is expected to mention "/CACHE:". DID_OK then returns 1 and, unlike on the FAT
  // page, destroys the page window.
  ExpectHelpPanel(hHPFSCachePage, 10, "/CACHE:");
  EXPECT_EQ(WinSendMsg(hHPFSCachePage, WM_COMMAND, MPFROMSHORT(DID_OK), 0), 1u);
  EXPECT_FALSE(WinIsWindow(hab, hHPFSCachePage));
}

}  // namespace
