// The window in German: forms, tabs, message boxes and the status line from
// the catalogue built into the program. The other tests run in English.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

#include "qarn_fixture.h"
#include "res/messages.h"
#include "store/codepage.h"

namespace {

using ::testing::HasSubstr;

class GermanWindow : public QarnTest {
 protected:
  void SetUp() override {
    QarnTest::SetUp();
    PmSetLanguage("de");
  }
  void TearDown() override {
    QarnTest::TearDown();
    PmSetLanguage("en");
  }
  // Texts cross the layer in the files' code page, 850 here.
  static std::string Utf8(const std::string &bytes) { return DecodeToUtf8(*LoadCodePage(850), bytes); }
  std::vector<std::string> Labels(HWND page) const {
    std::vector<std::string> out;
    for (const PMCONTROLINFO &c : PmQueryControls(page)) out.push_back(c.label);
    return out;
  }
  std::string TabOf(HWND page) const {
    for (ULONG id : NotebookPages()) {
      if (static_cast<HWND>(WinSendMsg(hNotebook, BKM_QUERYPAGEWINDOWHWND, MPFROMLONG(id), 0)) != page) continue;
      char text[64] = "";
      BOOKTEXT bt{text, sizeof text};
      WinSendMsg(hNotebook, BKM_QUERYTABTEXT, MPFROMLONG(id), MPFROMP(&bt));
      return Utf8(text);
    }
    return "";
  }
};

TEST_F(GermanWindow, PageLabelsTabsAndButtons) {
  UseSamples();
  Start({"CONFIG.SYS", "AUTOEXEC.BAT"});
  EXPECT_THAT(Labels(hSystemPage),
              ::testing::ElementsAre("Puffer: ", "Eingabeaufforderung:", "Nur geschützter Modus", "Platten-E/A mit Vorrang",
                                     "Tastenpuffer an", "Gelöschte wiederherstellbar"));
  EXPECT_EQ(TabOf(hSystemPage), "System");
  EXPECT_EQ(TabOf(hUserPage), "Benutzer");
  EXPECT_EQ(TabOf(hSwapFilePage), "Auslagerung");
  EXPECT_EQ(Utf8(Field(hMainDlg, 990)), "~Speichern");
  EXPECT_EQ(Utf8(Field(hUserPage, 8)), "Einstellungen ~merken");
  // What the pages hold stays as the files have it.
  EXPECT_EQ(Field(hSystemPage, 3), "90");
}

TEST_F(GermanWindow, MessagesAndStatusLine) {
  UseSamples();
  Start({"CONFIG.SYS", "AUTOEXEC.BAT"});
  // A text put together from parts: each part in German, the names as they are.
  SetField(hSystemPage, 3, "101");
  SetField(hPathPage, 4, "C:\\OS2\\DLL;");
  MainSave();
  ASSERT_FALSE(boxes.empty());
  EXPECT_EQ(Utf8(boxes[0].text), "Der Wert von BUFFERS darf nicht über 100 liegen.");
  EXPECT_EQ(Utf8(boxes[0].caption), "Fehler");
  EXPECT_EQ(PmControlTextUnicode(hMainDlg, 996),
            "Gespeichert: CONFIG.SYS, 3 Zeilen geändert; AUTOEXEC.BAT unverändert. "
            "Nicht gespeichert: System (Der Wert von BUFFERS darf nicht über 100 liegen.)");

  boxes.clear();
  SetField(hUserPage, 5, "MISSING.SYS");
  WinSendMsg(hUserPage, WM_COMMAND, MPFROMSHORT(8), 0);  // Save settings
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(Utf8(boxes[0].text), "Die angegebene Datei CONFIG.SYS wurde nicht gefunden.");
  SetField(hUserPage, 5, "CONFIG.SYS");
}

// Every text the program shows outside its forms has its German text.
TEST_F(GermanWindow, CatalogueHoldsEveryMessage) {
  Start({});
  std::set<std::string> same = {"Shell", "System"};  // the same word in German
  for (const char *text : QarnMessageTexts()) {
    WinSetDlgItemText(hMainDlg, 996, text);  // the status line shows what it is given, translated
    if (!same.count(text)) EXPECT_NE(PmControlTextUnicode(hMainDlg, 996), text) << text;
  }
}

}  // namespace
