// The window in German: forms, tabs, message boxes and the status line from
// the catalogue built into the program. The other tests run in English.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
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

// The German letters, as the English ones: what is in view at once (the
// main buttons and the page on top) never shares a letter, and every
// control that holds a setting keeps one.
TEST_F(GermanWindow, MnemonicsAreUniqueOnEveryPage) {
  Start({});
  for (ULONG id : NotebookPages()) {
    HWND page = static_cast<HWND>(WinSendMsg(hNotebook, BKM_QUERYPAGEWINDOWHWND, MPFROMLONG(id), 0));
    TurnTo(page);
    SCOPED_TRACE(TabOf(page));
    std::map<char, std::string> seen;
    for (const PMMNEMONIC &m : PmQueryMnemonics(hMainDlg)) {
      auto [at, fresh] = seen.emplace(m.letter, m.text);
      EXPECT_TRUE(fresh) << "Alt+" << m.letter << ": \"" << at->second << "\" and \"" << m.text << "\"";
    }
    EXPECT_EQ(seen['S'], "Speichern");
    for (const PMCONTROLINFO &c : PmQueryControls(page)) EXPECT_NE(c.mnemonic, 0) << c.label;
  }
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
            "Nicht gespeichert: System (Der Wert von BUFFERS darf nicht über 100 liegen.). "
            "Prüfung: keine Probleme gefunden");

  boxes.clear();
  SetField(hUserPage, 5, "MISSING.SYS");
  WinSendMsg(hUserPage, WM_COMMAND, MPFROMSHORT(8), 0);  // Save settings
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(Utf8(boxes[0].text), "Die angegebene Datei CONFIG.SYS wurde nicht gefunden.");
  SetField(hUserPage, 5, "CONFIG.SYS");
}

// Texts put together from parts: the check's summary in each number form,
// the review's marks, the first-run status line and a question naming a file.
TEST_F(GermanWindow, ComposedTexts) {
  Start({});
  const std::pair<const char *, const char *> cases[] = {
      {"Check: no problems found", "Prüfung: keine Probleme gefunden"},
      {"Check: 1 error, 1 warning", "Prüfung: 1 Fehler, 1 Warnung"},
      {"Check: 1 error, 2 warnings", "Prüfung: 1 Fehler, 2 Warnungen"},
      {"Check: 2 errors, 1 warning", "Prüfung: 2 Fehler, 1 Warnung"},
      {"Check: 0 errors, 12 warnings", "Prüfung: 0 Fehler, 12 Warnungen"},
      {"Saved: CONFIG.SYS unchanged; AUTOEXEC.BAT unchanged. Check: no problems found",
       "Gespeichert: CONFIG.SYS unverändert; AUTOEXEC.BAT unverändert. Prüfung: keine Probleme gefunden"},
      {"@@ near line 12 @@", "@@ bei Zeile 12 @@"},
      {"AUTOEXEC.BAT: C:\\AUTOEXEC.BAT: no change", "AUTOEXEC.BAT: C:\\AUTOEXEC.BAT: keine Änderung"},
      {"CONFIG.SYS not found: choose Open to pick the file or the OS/2 drive.",
       "CONFIG.SYS nicht gefunden: wählen Sie mit Öffnen die Datei oder das OS/2-Laufwerk."},
      {"C:\\OS2\\HPFS386.IFS is not the HPFS driver HPFS.IFS. Write it as the IFS file all the same?",
       "C:\\OS2\\HPFS386.IFS ist nicht der HPFS-Treiber HPFS.IFS. Trotzdem als IFS-Datei schreiben?"},
  };
  for (const auto &[english, german] : cases) {
    WinSetDlgItemText(hMainDlg, 996, english);
    EXPECT_EQ(PmControlTextUnicode(hMainDlg, 996), german) << english;
  }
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
