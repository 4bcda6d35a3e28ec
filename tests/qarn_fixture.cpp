/*
 * Runs the program in-process for each test, inside a fresh temporary folder that becomes the
 * current folder and also holds the window's saved size and place. SetUp installs hooks that
 * record every message box and file or folder chooser, and answer them from the `answers` and
 * `chosen` queues. Start parses a word list as the command line, locates the files and runs
 * StartUp. Stop runs the program's global TearDown at most once, and the fixture's TearDown calls
 * it before removing the hooks, restoring the folder and environment, and deleting the folder. The
 * remaining helpers read and drive controls through the PM message calls.
 */
#include "qarn_fixture.h"

#include <unistd.h>

#include <csignal>
#include <cstdlib>

#include <fstream>
#include <sstream>

Options Parse(std::vector<std::string> args) {
  // The program name goes in as argv[0], so ParseArgs sees the given words as argv[1] onward; the
  // pointers point into `args`, which outlives the call, and the array ends with a null pointer as
  // a real argv does.
  args.insert(args.begin(), "qarn");
  std::vector<char *> argv;
  for (std::string &w : args) argv.push_back(w.data());
  argv.push_back(nullptr);
  return ParseArgs(static_cast<int>(args.size()), argv.data());
}

std::vector<ULONG> NotebookPages() {
  std::vector<ULONG> ids;
  // Walks from the first page (BKA_FIRST) through BKA_NEXT until the query answers 0.
  for (ULONG id = LONGFROMMR(WinSendMsg(hNotebook, BKM_QUERYPAGEID, 0, MPFROM2SHORT(BKA_FIRST, 0))); id;
       id = LONGFROMMR(WinSendMsg(hNotebook, BKM_QUERYPAGEID, id, MPFROM2SHORT(BKA_NEXT, 0))))
    ids.push_back(id);
  return ids;
}

FileSizeLimit::FileSizeLimit(rlim_t bytes) {
  getrlimit(RLIMIT_FSIZE, &old_);
  // SIGXFSZ is ignored so that a write past the limit fails with an error, as on a full disk,
  // instead of ending the process.
  oldSignal_ = std::signal(SIGXFSZ, SIG_IGN);
  // Only the soft limit is lowered; the hard limit stays as it was, so the destructor can raise
  // the soft limit again.
  rlimit r = old_;
  r.rlim_cur = bytes;
  setrlimit(RLIMIT_FSIZE, &r);
}

FileSizeLimit::~FileSizeLimit() {
  setrlimit(RLIMIT_FSIZE, &old_);
  std::signal(SIGXFSZ, oldSignal_);
}

void QarnTest::SetUp() {
  oldCwd = std::filesystem::current_path();
  std::string tmpl = (std::filesystem::temp_directory_path() / "qarn-test-XXXXXX").string();
  // mkdtemp fills in the XXXXXX of `tmpl` in place; a failed ASSERT returns from SetUp.
  ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
  dir = tmpl;
  std::filesystem::current_path(dir);
  // The window keeps its size and place in the user's configuration folder: here, this one.
  if (const char *config = std::getenv("XDG_CONFIG_HOME")) oldConfigHome = config;
  setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
  PmSetMessageBoxHook([this](HWND owner, const std::string &text, const std::string &caption, ULONG style) {
    boxes.push_back({owner, text, caption, style});
    // The low four bits of the style hold the button set; only Yes/No and Yes/No/Cancel questions
    // take an answer from the queue.
    if ((style & 0x000F) == MB_YESNO || (style & 0x000F) == MB_YESNOCANCEL) {
      ULONG answer = answers.empty() ? MBID_YES : answers.front();
      if (!answers.empty()) answers.pop_front();
      return answer;
    }
    return MBID_OK;
  });
  PmSetChooserHook([this](PmChooser kind, const std::string &title, const std::string &startFolder) {
    choosers.push_back({kind, title, startFolder});
    if (chosen.empty()) return std::string();
    std::string answer = chosen.front();
    chosen.pop_front();
    return answer;
  });
}

void QarnTest::TearDown() {
  // Stop runs while the hooks are still installed, so any box shown while the program shuts down
  // is still answered and recorded.
  Stop();
  PmSetMessageBoxHook(nullptr);
  PmSetChooserHook(nullptr);
  std::filesystem::current_path(oldCwd);
  if (oldConfigHome) setenv("XDG_CONFIG_HOME", oldConfigHome->c_str(), 1);
  else unsetenv("XDG_CONFIG_HOME");
  std::error_code ec;
  // Giving the owner full rights first lets a test that made the folder read-only still have it
  // removed; the error_code forms keep failures from throwing here.
  std::filesystem::permissions(dir, std::filesystem::perms::owner_all, ec);
  std::filesystem::remove_all(dir, ec);
}

void QarnTest::Start(std::initializer_list<std::string> args) {
  Options options = Parse(args);
  ASSERT_TRUE(options.error.empty()) << options.error;
  LocateFiles(options);
  // A failed ASSERT returns before `started` is set, so Stop will then not run the program's
  // TearDown.
  ASSERT_TRUE(StartUp());
  started = true;
  ASSERT_NE(hMainDlg, 0u);
}

void QarnTest::StartOn(const std::string &config) {
  Write("CONFIG.SYS", config);
  Start({"CONFIG.SYS", "AUTOEXEC.BAT"});
}

void QarnTest::Stop() {
  // The flag lets a test call Stop itself without the fixture's TearDown leaving the program a
  // second time.
  if (!started) return;
  started = false;
  ::TearDown();
}

void QarnTest::Write(const std::string &name, const std::string &bytes) const {
  std::ofstream out(dir / name, std::ios::binary);
  out << bytes;
}

void QarnTest::UseSamples() const {
  std::filesystem::copy(QARN_EXAMPLES_DIR, dir,
                        std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
}

std::string QarnTest::Read(const std::string &name) const {
  std::ifstream in(dir / name, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string QarnTest::Field(HWND page, ULONG id) const {
  // Starts empty, so a query that writes nothing gives ""; longer texts come back cut to the
  // buffer.
  char buf[1024] = "";
  WinQueryDlgItemText(page, id, sizeof buf, buf);
  return buf;
}

void QarnTest::SetField(HWND page, ULONG id, const std::string &text) const {
  WinSetDlgItemText(page, id, text);
}

bool QarnTest::Checked(HWND page, ULONG id) const {
  return SHORT1FROMMP(WinSendDlgItemMsg(page, id, BM_QUERYCHECK, 0, 0)) != 0;
}

void QarnTest::SetCheck(HWND page, ULONG id, bool on) const {
  WinSendDlgItemMsg(page, id, BM_SETCHECK, MPFROMSHORT(on ? 1 : 0), 0);
}

void QarnTest::Click(HWND page, ULONG id) const { EXPECT_TRUE(PmClickControl(page, id)) << "control " << id; }

bool QarnTest::Enabled(HWND page, ULONG id) const { return WinIsWindowEnabled(WinWindowFromID(page, id)) != 0; }

void QarnTest::MainSave() const {
  // 990 is the id of the main window's Save button.
  EXPECT_TRUE(PmClickControl(hMainDlg, 990));
  PmProcessEvents();  // what the Save posts: the check in the status line
}

void QarnTest::TurnTo(HWND page) const {
  for (ULONG id : NotebookPages()) {
    if (static_cast<HWND>(WinSendMsg(hNotebook, BKM_QUERYPAGEWINDOWHWND, id, 0)) == page) {
      WinSendMsg(hNotebook, BKM_TURNTOPAGE, id, 0);
      return;
    }
  }
  ADD_FAILURE() << "page not in the notebook";
}

void QarnTest::ExpectTypingStopsAt(HWND page, ULONG id, std::size_t limit, char c) const {
  SetField(page, id, "");
  ASSERT_TRUE(PmTypeText(page, id, std::string(limit + 1, c))) << "control " << id;
  EXPECT_EQ(Field(page, id), std::string(limit, c)) << "control " << id;
}

void QarnTest::ExpectHelpPanel(HWND page, ULONG panel, const std::string &mentions) const {
  TurnTo(page);
  // 998 is the main window's Help; TurnTo comes first because the panel shown depends on the page
  // on top.
  ASSERT_TRUE(PmClickControl(hMainDlg, 998));
  EXPECT_EQ(PmHelpPanelShown(hHelpInst), panel);
  EXPECT_NE(PmHelpPanelText(hHelpInst).find(mentions), std::string::npos) << mentions;
}
