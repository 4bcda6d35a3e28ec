// The main Save as one batch: one write per changed file, the status line,
// backups and undo per file, and the review before saving.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <map>

#include "app/history.h"
#include "app/review.h"
#include "qarn_fixture.h"

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

class SaveTest : public SamplesTest {
 protected:
  void TearDown() override {
    PmSetReviewHook(nullptr);
    SamplesTest::TearDown();
  }
  // Fields on several pages of both files changed.
  void ChangeMany() const {
    SetField(hPathPage, 3, "C:\\OS2;C:\\NEW");
    SetField(hPathPage, 4, ".;C:\\OS2\\DLL;C:\\NEW\\DLL;");
    SetField(hSystemPage, 3, "50");
    SetField(hDOSSettingsPage, 4, "$p$g");
  }
  // Answers every review with `answer`, keeping what it showed.
  void AnswerReviews(std::deque<ULONG> answer) {
    reviewAnswers = std::move(answer);
    PmSetReviewHook([this](const std::string &title, const std::string &text) {
      reviews.push_back(text);
      reviewTitle = title;
      if (onReview) onReview();
      ULONG a = reviewAnswers.empty() ? MBID_NO : reviewAnswers.front();
      if (!reviewAnswers.empty()) reviewAnswers.pop_front();
      return a;
    });
  }
  // The review text of the samples' files going from what they held to
  // what they hold now.
  std::string ExpectedReview(const std::string &configBefore, const std::string &aeBefore) const {
    std::vector<ReviewFile> files = {{"CONFIG.SYS", Path("CONFIG.SYS").string(), configBefore, Read("CONFIG.SYS")},
                                     {"AUTOEXEC.BAT", Path("AUTOEXEC.BAT").string(), aeBefore, Read("AUTOEXEC.BAT")}};
    std::string text;
    for (const ReviewLine &l : ReviewLines({}, files)) text += l.text + "\n";
    return text;
  }

  std::deque<ULONG> reviewAnswers;
  std::vector<std::string> reviews;
  std::string reviewTitle;
  std::function<void()> onReview;
};

// Writes into the folder while it lives: per name, how often a file was
// put in place by a rename, and how often written in place.
class FolderWatch {
 public:
  explicit FolderWatch(const std::filesystem::path &dir) : fd_(inotify_init1(IN_NONBLOCK)) {
    if (fd_ >= 0) inotify_add_watch(fd_, dir.c_str(), IN_MOVED_TO | IN_MODIFY);
  }
  ~FolderWatch() {
    if (fd_ >= 0) ::close(fd_);
  }
  bool Ok() const { return fd_ >= 0; }
  std::map<std::string, int> Writes() {
    std::map<std::string, int> n;
    alignas(inotify_event) char buf[8192];
    for (;;) {
      ssize_t got = ::read(fd_, buf, sizeof buf);
      if (got <= 0) break;
      for (char *p = buf; p < buf + got;) {
        auto *e = reinterpret_cast<inotify_event *>(p);
        if (e->len) ++n[std::string(e->mask & IN_MOVED_TO ? "renamed " : "modified ") + e->name];
        p += sizeof(inotify_event) + e->len;
      }
    }
    return n;
  }

 private:
  int fd_;
};

TEST_F(SaveTest, ASaveWritesEachChangedFileOnce) {
  StartOnSamples();
  MainSave();  // the samples' own normal forms first
  ChangeMany();
  FolderWatch watch(dir);
  ASSERT_TRUE(watch.Ok());
  MainSave();
  std::map<std::string, int> writes = watch.Writes();
  EXPECT_EQ(writes["renamed CONFIG.SYS"], 1);
  EXPECT_EQ(writes["renamed AUTOEXEC.BAT"], 1);
  EXPECT_EQ(writes.count("modified CONFIG.SYS"), 0u);
  EXPECT_EQ(writes.count("modified AUTOEXEC.BAT"), 0u);
  EXPECT_THAT(Read("CONFIG.SYS"), HasSubstr("\r\nBUFFERS=50\r\n"));
  EXPECT_THAT(Read("AUTOEXEC.BAT"), HasSubstr("\r\nPROMPT $p$g\r\n"));
  // tmp holds the file's whole new text.
  EXPECT_EQ(Read("~CONFIG.TMP"), Read("CONFIG.SYS"));
  // A Save that changes nothing writes nothing.
  MainSave();
  EXPECT_TRUE(watch.Writes().empty());
}

TEST_F(SaveTest, StatusLineSaysWhichPageDidNotSave) {
  StartOnSamples();
  MainSave();
  SetField(hSystemPage, 3, "120");
  SetField(hPathPage, 3, "C:\\OS2;C:\\NEW");
  MainSave();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "BUFFERS value must not be over 100.");
  EXPECT_EQ(Status(),
            "Saved: CONFIG.SYS, 1 line changed; AUTOEXEC.BAT unchanged. "
            "Not saved: System (BUFFERS value must not be over 100.). Check: 0 errors, 1 warning");
  // A question answered No stops its page too.
  SetField(hShellPage, 3, "C:\\OS2\\NOSHELL.EXE");
  answers = {MBID_NO};
  MainSave();
  EXPECT_THAT(Status(), HasSubstr("Not saved: Shell ("));
  EXPECT_THAT(Read("CONFIG.SYS"), Not(HasSubstr("NOSHELL")));
}

TEST_F(SaveTest, UndoLeavesAFileTheSaveDidNotChange) {
  StartOnSamples();
  MainSave();
  SetField(hPathPage, 3, "C:\\ONE");
  const std::string configBefore = Read("CONFIG.SYS");
  MainSave();
  ASSERT_EQ(Read("AUTOEXEC.BAT"), autoexec);
  const std::string edited = autoexec + "REM added in the editor\r\n";
  Write("AUTOEXEC.BAT", edited);
  boxes.clear();
  ASSERT_TRUE(PmClickControl(hMainDlg, 992));
  EXPECT_TRUE(boxes.empty());  // no question about a file this Save left alone
  EXPECT_EQ(Read("CONFIG.SYS"), configBefore);
  EXPECT_EQ(Read("AUTOEXEC.BAT"), edited);
}

TEST_F(SaveTest, EachFileIsBackedUpBeforeTheFirstSaveThatChangesIt) {
  StartOnSamples();
  SetField(hPathPage, 3, "C:\\ONE");
  MainSave();
  EXPECT_EQ(Read("CONFIG.SAV"), config);
  EXPECT_FALSE(std::filesystem::exists(Path("AUTOEXEC.SAV")));  // not changed yet
  const std::string aeBefore = Read("AUTOEXEC.BAT");
  SetField(hDOSSettingsPage, 4, "$n$g");
  MainSave();
  EXPECT_EQ(Read("AUTOEXEC.SAV"), aeBefore);
  EXPECT_EQ(Read("CONFIG.SAV"), config);  // taken once
  // A file chosen later on the User settings page gets its backup too.
  Write("OTHER.BAT", "PROMPT $g\r\n");
  SetField(hUserPage, 6, "OTHER.BAT");
  WinSendMsg(hUserPage, WM_COMMAND, MPFROMSHORT(7), 0);
  SetField(hDOSSettingsPage, 4, "$p$g");
  MainSave();
  EXPECT_THAT(Read("OTHER.BAT"), HasSubstr("PROMPT $p$g"));
  EXPECT_EQ(Read("AUTOEXEC.SAV"), "PROMPT $g\r\n");
}

TEST_F(SaveTest, ReviewShowsExactlyWhatSaveThenWrites) {
  StartOnSamples();
  ChangeMany();
  AnswerReviews({MBID_YES});
  ASSERT_TRUE(PmClickControl(hMainDlg, 997));
  ASSERT_EQ(reviews.size(), 1u);
  // The check of the texts to be written, then the changes.
  const std::string expected = ExpectedReview(config, autoexec);
  ASSERT_GE(reviews[0].size(), expected.size());
  EXPECT_EQ(reviews[0].substr(reviews[0].size() - expected.size()), expected);
  EXPECT_EQ(reviews[0].substr(0, reviews[0].find('\n')), "Check: 0 errors, 2 warnings");
  EXPECT_THAT(reviews[0], HasSubstr("SET PATH=C:\\OS2;C:\\NEW: folder C:\\NEW not found on drive C:"));
  EXPECT_THAT(reviews[0], HasSubstr("+ BUFFERS=50"));
  EXPECT_THAT(reviews[0], HasSubstr("- PROMPT $i$p$g"));
  EXPECT_THAT(Status(), HasSubstr("Saved: CONFIG.SYS, "));
  EXPECT_FALSE(HistoryEmpty());  // Undo last takes it back
  ASSERT_TRUE(PmClickControl(hMainDlg, 992));
  EXPECT_EQ(Read("CONFIG.SYS"), config);
  EXPECT_EQ(Read("AUTOEXEC.BAT"), autoexec);
}

TEST_F(SaveTest, ClosingTheReviewWritesNothing) {
  StartOnSamples();
  ChangeMany();
  AnswerReviews({MBID_NO});
  FolderWatch watch(dir);
  ASSERT_TRUE(PmClickControl(hMainDlg, 997));
  ASSERT_EQ(reviews.size(), 1u);
  EXPECT_TRUE(watch.Writes().empty());
  EXPECT_EQ(Read("CONFIG.SYS"), config);
  EXPECT_EQ(Status(), "Review closed: nothing was written.");
  // A file that stays is named as such.
  SetField(hDOSSettingsPage, 4, "$i$p$g");
  MainSave();
  SetField(hPathPage, 3, "C:\\TWO");
  AnswerReviews({MBID_NO});
  ASSERT_TRUE(PmClickControl(hMainDlg, 997));
  EXPECT_THAT(reviews.back(), HasSubstr("AUTOEXEC.BAT: " + Path("AUTOEXEC.BAT").string() + ": no change"));
}

TEST_F(SaveTest, ReviewShownAgainWhenAFileChangedMeanwhile) {
  StartOnSamples();
  MainSave();
  SetField(hPathPage, 3, "C:\\NEW");
  const std::string outside = Read("CONFIG.SYS") + "REM added meanwhile\r\n";
  int shown = 0;
  onReview = [&] {
    if (++shown == 1) Write("CONFIG.SYS", outside);
  };
  AnswerReviews({MBID_YES, MBID_YES});
  boxes.clear();
  ASSERT_TRUE(PmClickControl(hMainDlg, 997));
  ASSERT_EQ(reviews.size(), 2u);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_THAT(boxes[0].text, HasSubstr("has been changed since the review was made"));
  // The second review is made on the new text, and saving keeps that text.
  EXPECT_THAT(Read("CONFIG.SYS"), HasSubstr("REM added meanwhile\r\n"));
  EXPECT_THAT(Read("CONFIG.SYS"), HasSubstr("SET PATH=C:\\NEW\r\n"));
}

TEST_F(SaveTest, ReviewSettingSendsSaveThroughTheReview) {
  StartOnSamples();
  Click(hUserPage, 9);
  ASSERT_TRUE(Checked(hUserPage, 9));
  EXPECT_THAT(Read("QARN.INI"), HasSubstr("REVIEW=1"));
  SetField(hPathPage, 3, "C:\\NEW");
  AnswerReviews({MBID_NO});
  MainSave();
  EXPECT_EQ(reviews.size(), 1u);
  EXPECT_EQ(Read("CONFIG.SYS"), config);
  // The choice is remembered by the next run.
  Stop();
  Start({"CONFIG.SYS", "AUTOEXEC.BAT"});
  EXPECT_TRUE(Checked(hUserPage, 9));
}

// What would stop the machine booting shows above the changes, errors
// first, also when nothing changed: the review is then the check.
TEST_F(SaveTest, ReviewShowsWhatTheCheckFinds) {
  const struct {
    const char *line;     // added to CONFIG.SYS
    const char *finding;  // what the review says of it
  } faults[] = {
      {"DEVICE=C:\\OS2\\BOOT\\MISSING.SYS", "error: DEVICE=C:\\OS2\\BOOT\\MISSING.SYS: "},
      {"BASEDEV=NOWHERE.ADD", "error: BASEDEV=NOWHERE.ADD: not found"},
      {"LIBAPTH=C:\\OS2\\DLL", "warning: LIBAPTH=C:\\OS2\\DLL: "},
      {"CALL=C:\\TOOLS\\NOSUCH.EXE", "error: CALL=C:\\TOOLS\\NOSUCH.EXE: "},
  };
  std::string text = config;
  for (const auto &f : faults) text += std::string(f.line) + "\r\n";
  Write("CONFIG.SYS", text);
  StartOnSamples();
  AnswerReviews({MBID_NO});
  ASSERT_TRUE(PmClickControl(hMainDlg, 997));
  ASSERT_EQ(reviews.size(), 1u);
  const std::string &r = reviews[0];
  EXPECT_THAT(r, HasSubstr("Check: 3 errors, "));
  for (const auto &f : faults) EXPECT_THAT(r, HasSubstr(f.finding)) << f.line;
  EXPECT_LT(r.find(": error: "), r.find(": warning: "));  // errors first
  // The samples name drive D:, which has no folder here.
  EXPECT_THAT(r, HasSubstr("Not checked: the names on drive D:"));
}

// The review window itself, driven by keys as a person drives it.
TEST_F(SaveTest, ReviewWindowTakesEscapeAndEnter) {
  StartOnSamples();
  SetField(hPathPage, 3, "C:\\NEW");
  PmPressKeyInNextReview("Escape");
  ASSERT_TRUE(PmClickControl(hMainDlg, 997));
  EXPECT_EQ(Read("CONFIG.SYS"), config);
  EXPECT_EQ(PmReviewFocusName(), "Changes");  // the diff has the focus, by name
  PmPressKeyInNextReview("Return");
  ASSERT_TRUE(PmClickControl(hMainDlg, 997));
  EXPECT_THAT(Read("CONFIG.SYS"), HasSubstr("SET PATH=C:\\NEW\r\n"));
}

}  // namespace
