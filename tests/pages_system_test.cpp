// The System page: BUFFERS, SET PROMPT, PROTECTONLY, PRIORITY_DISK_IO,
// SET KEYS and SET DELDIR of CONFIG.SYS.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <vector>

#include "qarn_fixture.h"

namespace {

// Control ids on the System page: three fields and four switch boxes.
constexpr ULONG kBuffers = 3, kProtectOnly = 5, kDiskIO = 7, kKeys = 8, kUndelete = 9, kPrompt = 10;
constexpr ULONG kWarningStyle = MB_OK | MB_WARNING | MB_MOVEABLE;

class SystemPageTest : public QarnTest {
 protected:
  void StartOn(const std::string &config) {
    Write("CONFIG.SYS", config);
    // AUTOEXEC.BAT holds a SET DELDIR of its own, which a later test checks is never changed.
    Write("AUTOEXEC.BAT", "SET DELDIR=C:\\DOS,1;\r\n");
    Start({"CONFIG.SYS", "AUTOEXEC.BAT"});
  }
  // Reload rewrites CONFIG.SYS and runs WM_INITDLG again within the same run, clearing boxes so
  // that each case counts only its own messages.
  void Reload(const std::string &config) {
    Write("CONFIG.SYS", config);
    boxes.clear();
    WinSendMsg(hSystemPage, WM_INITDLG, 0, 0);
  }
  // Save sends command 990 to the System page.
  void Save() { WinSendMsg(hSystemPage, WM_COMMAND, MPFROMSHORT(990), 0); }
};

TEST_F(SystemPageTest, AbsentStatementsShowDefaultsAndSaveAddsThem) {
  StartOn("REM x\r\n");
  EXPECT_EQ(Field(hSystemPage, kBuffers), "30");
  EXPECT_EQ(Field(hSystemPage, kPrompt), "$i[$p]");
  for (ULONG box : {kProtectOnly, kDiskIO, kKeys, kUndelete}) EXPECT_FALSE(Checked(hSystemPage, box)) << box;
  Save();
  EXPECT_EQ(Read("CONFIG.SYS"),
            "REM x\r\nBUFFERS=30\r\nSET PROMPT=$i[$p]\r\nPROTECTONLY=NO\r\nPRIORITY_DISK_IO=NO\r\nSET KEYS=OFF\r\n");
  EXPECT_TRUE(boxes.empty());
}

TEST_F(SystemPageTest, UntouchedSaveWritesBackWhatTheFileHeld) {
  const std::string config =
      "BUFFERS=90\r\nSET PROMPT=$i[$p] a=b\r\nPROTECTONLY=YES\r\nPRIORITY_DISK_IO=YES\r\nSET KEYS=ON\r\n"
      "REM SET DELDIR=C:\\DELETE,512;\r\nSET DELDIR=C:\\DELETE,512;\r\n";
  StartOn(config);
  EXPECT_EQ(Field(hSystemPage, kPrompt), "$i[$p] a=b");
  // The box for SET DELDIR is checked here, with the others that read YES or ON.
  for (ULONG box : {kProtectOnly, kDiskIO, kKeys, kUndelete}) EXPECT_TRUE(Checked(hSystemPage, box)) << box;
  Save();
  // An untouched save gives back the same bytes, including the '=' inside the prompt.
  EXPECT_EQ(Read("CONFIG.SYS"), config);
  EXPECT_TRUE(boxes.empty());
}

TEST_F(SystemPageTest, SwitchesAreOnOnlyForTheirWord) {
  const struct {
    const char *line;
    ULONG box;
    bool on;
    const char *saved;
  } cases[] = {
      {"SET KEYS=on", kKeys, true, "SET KEYS=ON"},
      {"SET KEYS=ON ", kKeys, false, "SET KEYS=OFF"},
      {"SET KEYS=ONE", kKeys, false, "SET KEYS=OFF"},
      {"PROTECTONLY=yes", kProtectOnly, true, "PROTECTONLY=YES"},
      {"PROTECTONLY=YES ", kProtectOnly, false, "PROTECTONLY=NO"},
      {"PRIORITY_DISK_IO=Yes", kDiskIO, true, "PRIORITY_DISK_IO=YES"},
      {"PRIORITY_DISK_IO=YES ", kDiskIO, false, "PRIORITY_DISK_IO=NO"},
      {"PRIORITY_DISK_IO=", kDiskIO, false, "PRIORITY_DISK_IO=NO"},
  };
  const std::string others = "BUFFERS=30\r\nSET PROMPT=$p\r\nPROTECTONLY=NO\r\nPRIORITY_DISK_IO=NO\r\nSET KEYS=OFF\r\n";
  StartOn("");
  for (auto c : cases) {
    Reload(std::string(c.line) + "\r\n" + others);
    EXPECT_EQ(Checked(hSystemPage, c.box), c.on) << c.line;
    Save();
    std::string saved = Read("CONFIG.SYS");
    // Only the first line, the switch under test, is compared.
    EXPECT_EQ(saved.substr(0, saved.find("\r\n")), c.saved) << c.line;
  }
}

TEST_F(SystemPageTest, BuffersAboveTheLimitAreRefusedAndNothingIsWritten) {
  const struct {
    const char *buffers;
    const char *line;  // nullptr: refused
  } cases[] = {
      {"100", "BUFFERS=100"}, {"101", nullptr},         {"101abc", nullptr},     {"99999999999", nullptr},
      {"-5", "BUFFERS=-5"},   {"abc", "BUFFERS=abc"},   {" 100x", "BUFFERS= 100x"}, {"", "BUFFERS="},
  };
  const std::string config = "BUFFERS=30\r\nSET PROMPT=$p\r\nPROTECTONLY=NO\r\nPRIORITY_DISK_IO=NO\r\nSET KEYS=OFF\r\n";
  StartOn(config);
  for (auto c : cases) {
    Reload(config);
    SetField(hSystemPage, kBuffers, c.buffers);
    SetField(hSystemPage, kPrompt, "$g");
    Save();
    if (!c.line) {
      // Nothing is written, not even the new prompt, so BUFFERS is checked before any statement is
      // stored.
      EXPECT_EQ(Read("CONFIG.SYS"), config) << c.buffers;
      ASSERT_EQ(boxes.size(), 1u) << c.buffers;
      EXPECT_EQ(boxes[0].text, "BUFFERS value must not be over 100.");
      EXPECT_EQ(boxes[0].caption, "Error");
      EXPECT_EQ(boxes[0].style, kErrorStyle);
      EXPECT_EQ(boxes[0].owner, hSystemPage);
    } else {
      const std::string rest = "\r\nSET PROMPT=$g\r\nPROTECTONLY=NO\r\nPRIORITY_DISK_IO=NO\r\nSET KEYS=OFF\r\n";
      EXPECT_EQ(Read("CONFIG.SYS"), c.line + rest) << c.buffers;
      EXPECT_TRUE(boxes.empty()) << c.buffers;
    }
  }
}

TEST_F(SystemPageTest, StoreFailureStopsTheLaterStatementsWithTheStepsOwnMessage) {
  // Each step adds one line to a file that holds none of them; the file
  // may grow by all lines before the failing one, not by that one.
  const std::string base = "REM SET DELDIR=C:\\D;\r\n";
  const struct {
    const char *line;
    const char *message;
  } steps[] = {
      {"BUFFERS=30\r\n", "Error writing BUFFERS setting to CONFIG.SYS file."},
      {"SET PROMPT=$i[$p]\r\n", "Error writing PROMPT setting to CONFIG.SYS file."},
      {"PROTECTONLY=NO\r\n", "Error writing PROTECTONLY setting to CONFIG.SYS file."},
      {"PRIORITY_DISK_IO=NO\r\n", "Error writing PRIORITY_DISK_IO setting to CONFIG.SYS file."},
      {"SET KEYS=OFF\r\n", "Error writing SET KEYS setting to CONFIG.SYS file."},
      {"SET DELDIR=C:\\D;\r\n", "Error writing SET DELDIR setting to CONFIG.SYS file."},
  };
  StartOn("");
  std::string before = base;
  for (auto step : steps) {
    Reload(base);
    // Checking the box makes the last step write SET DELDIR, taking its value from the REM line in
    // base.
    SetCheck(hSystemPage, kUndelete, true);
    {
      // The limit allows the file one byte more than the lines stored so far, so the next step's
      // line cannot fit; the inner block ends the limit before the file is read back.
      FileSizeLimit limit(before.size() + 1);
      Save();
    }
    EXPECT_EQ(Read("CONFIG.SYS"), before) << step.message;
    ASSERT_EQ(boxes.size(), 1u) << step.message;
    EXPECT_EQ(boxes[0].text, step.message);
    EXPECT_EQ(boxes[0].caption, "Error");
    // before gains one line each round, so in the next round the steps up to and including this
    // one succeed.
    before += step.line;
  }
  // Without a limit every step goes through.
  Reload(base);
  SetCheck(hSystemPage, kUndelete, true);
  Save();
  EXPECT_EQ(Read("CONFIG.SYS"), before);
  EXPECT_TRUE(boxes.empty());
}

TEST_F(SystemPageTest, ReadOnlyFileIsReportedAndUnchanged) {
  const std::string config = "BUFFERS=30\r\n";
  StartOn(config);
  std::filesystem::permissions(Path("CONFIG.SYS"), std::filesystem::perms::owner_read);
  Save();
  EXPECT_EQ(Read("CONFIG.SYS"), config);
  ASSERT_EQ(boxes.size(), 1u);
  // BUFFERS is the first step, so its message is the only one shown.
  EXPECT_EQ(boxes[0].text, "Error writing BUFFERS setting to CONFIG.SYS file.");
}

TEST_F(SystemPageTest, UndeleteTakesTheRemLineOrWritesNothing) {
  const std::string front = "BUFFERS=30\r\nSET PROMPT=$p\r\nPROTECTONLY=NO\r\nPRIORITY_DISK_IO=NO\r\nSET KEYS=OFF\r\n";
  const struct {
    const char *lines;
    std::optional<bool> set;  // the box as the user leaves it; none: as Init set it
    bool warned;
    const char *after;
  } cases[] = {
      {"REM SET DELDIR=C:\\DELETE,512;\r\nSET DELDIR=D:\\OLD,1;\r\n", std::nullopt, false,
       "REM SET DELDIR=C:\\DELETE,512;\r\nSET DELDIR=C:\\DELETE,512;\r\n"},
      {"REM SET DELDIR=C:\\DELETE,512;\r\n", true, false,
       "REM SET DELDIR=C:\\DELETE,512;\r\nSET DELDIR=C:\\DELETE,512;\r\n"},
      // No usable template: the statement is neither written nor removed.
      {"SET DELDIR=D:\\OLD,1;\r\n", std::nullopt, true, "SET DELDIR=D:\\OLD,1;\r\n"},
      {"REM SET DELDIR=\r\n", true, true, "REM SET DELDIR=\r\n"},
      {"REM SET DELDIR=C:\\X;\r\nSET DELDIR=C:\\X;\r\nset deldir=D:\\Y;\r\n", false, false,
       "REM SET DELDIR=C:\\X;\r\n"},
  };
  StartOn("");
  for (auto c : cases) {
    Reload(front + c.lines);
    if (c.set) SetCheck(hSystemPage, kUndelete, *c.set);
    SetField(hSystemPage, kBuffers, "40");  // written before the warning
    Save();
    // front.substr(10) drops the 10 characters of "BUFFERS=30", so the expected file starts with
    // the new BUFFERS=40.
    EXPECT_EQ(Read("CONFIG.SYS"), "BUFFERS=40" + front.substr(10) + c.after) << c.lines;
    // The save never changes the box, not even after the warning.
    EXPECT_EQ(Checked(hSystemPage, kUndelete), c.set.value_or(true)) << c.lines;
    // AUTOEXEC.BAT's SET DELDIR is not this page's.
    EXPECT_EQ(Read("AUTOEXEC.BAT"), "SET DELDIR=C:\\DOS,1;\r\n");
    if (c.warned) {
      ASSERT_EQ(boxes.size(), 1u) << c.lines;
      EXPECT_EQ(boxes[0].text, "REM SET DELDIR statement not found in CONFIG.SYS; Please see online Help.");
      EXPECT_EQ(boxes[0].caption, "Warning");
      EXPECT_EQ(boxes[0].style, kWarningStyle);
    } else {
      EXPECT_TRUE(boxes.empty()) << c.lines;
    }
  }
}

TEST_F(SystemPageTest, LongValuesAreShownAndSavedWhole) {
  const std::string prompt = "$i[$p]" + std::string(400, '=');
  // The BUFFERS line with 50 trailing blanks and the 406-character prompt both come back
  // unchanged.
  const std::string config = "BUFFERS=30" + std::string(50, ' ') + "\r\nSET PROMPT=" + prompt +
                             "\r\nPROTECTONLY=NO\r\nPRIORITY_DISK_IO=NO\r\nSET KEYS=OFF\r\n";
  StartOn(config);
  EXPECT_EQ(Field(hSystemPage, kPrompt), prompt);
  Save();
  EXPECT_EQ(Read("CONFIG.SYS"), config);
}

TEST_F(SystemPageTest, FieldsRefuseTypingBeyondTheirStatement) {
  StartOn("");
  const struct {
    ULONG field;
    std::size_t limit;
  } cases[] = {{kBuffers, 3}, {kPrompt, 240}};
  // BUFFERS stops at 3 typed characters and the prompt at 240.
  for (auto c : cases) ExpectTypingStopsAt(hSystemPage, c.field, c.limit);
}

TEST_F(SystemPageTest, HelpShowsPanel7) {
  StartOn("");
  // The page's help must be panel 7, checked here with the text "PRIORITY_DISK_IO".
  ExpectHelpPanel(hSystemPage, 7, "PRIORITY_DISK_IO");
}

}  // namespace
