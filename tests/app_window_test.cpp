// The main window as a desktop user meets it again: its size and place
// kept between runs, and a status line that does not jump.
#include <filesystem>

#include "qarn_fixture.h"

namespace {

class WindowTest : public QarnTest {
 protected:
  void Show() const {
    WinSetWindowPos(hMainDlg, HWND_TOP, 0, 0, 0, 0, SWP_SHOW);
    PmProcessEvents();
  }
  RECTL Rect(HWND hwnd) const {
    RECTL r{};
    WinQueryWindowRect(hwnd, &r);
    return r;
  }
};

// Leaving keeps the window's size and place for this user (in the user's
// configuration folder); the next run opens it there.
TEST_F(WindowTest, KeepsItsSizeAndPlaceBetweenRuns) {
  UseSamples();
  Start({"CONFIG.SYS", "AUTOEXEC.BAT"});
  Show();
  LONG x0, y0, cx0, cy0;
  ASSERT_TRUE(WinQueryWindowPos(hMainDlg, &x0, &y0, &cx0, &cy0));
  ASSERT_TRUE(WinSetWindowPos(hMainDlg, HWND_TOP, 40, 50, cx0 + 120, cy0 + 80, SWP_MOVE | SWP_SIZE));
  PmProcessEvents();
  LONG x, y, cx, cy;
  ASSERT_TRUE(WinQueryWindowPos(hMainDlg, &x, &y, &cx, &cy));
  Click(hMainDlg, 993);
  ASSERT_FALSE(WinIsWindowVisible(hMainDlg));
  EXPECT_TRUE(std::filesystem::exists(Path("config/qarnwell/qarnwell.conf")));
  Stop();

  Start({"CONFIG.SYS", "AUTOEXEC.BAT"});
  Show();
  LONG x2, y2, cx2, cy2;
  ASSERT_TRUE(WinQueryWindowPos(hMainDlg, &x2, &y2, &cx2, &cy2));
  EXPECT_EQ(cx2, cx);
  EXPECT_EQ(cy2, cy);
  EXPECT_EQ(x2, x);
  EXPECT_EQ(y2, y);
  EXPECT_NE(cx2, cx0);
}

// The status line keeps its height whether it names the two files or says
// what a Save did, so nothing below it moves.
TEST_F(WindowTest, StatusLineKeepsItsHeightAfterASave) {
  UseSamples();
  Start({"CONFIG.SYS", "AUTOEXEC.BAT"});
  Show();
  const HWND status = WinWindowFromID(hMainDlg, 996);
  const RECTL before = Rect(status);
  LONG x, y, cx, cy;
  WinQueryWindowPos(WinWindowFromID(hMainDlg, 990), &x, &y, &cx, &cy);
  MainSave();
  PmProcessEvents();
  ASSERT_EQ(Field(hMainDlg, 996).find('\n'), std::string::npos);  // one line now
  EXPECT_EQ(Rect(status).yTop, before.yTop);
  LONG x2, y2, cx2, cy2;
  WinQueryWindowPos(WinWindowFromID(hMainDlg, 990), &x2, &y2, &cx2, &cy2);
  EXPECT_EQ(y2, y);  // Save stays where it was
  EXPECT_TRUE(boxes.empty());
}

}  // namespace
