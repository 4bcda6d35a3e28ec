// `qarnctl show` against the window itself: the window runs in this
// process on the same files, qarnctl in its own.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "ctl_run.h"
#include "qarn_fixture.h"
#include "store/qarnfunc.h"

namespace {

class CtlShow : public QarnTest {
 protected:
  // What the window's pages show, control by control, in the shape
  // qarnctl prints: the values read through the fixture, not the helper.
  std::string WindowView() const {
    std::string out;
    for (ULONG id : NotebookPages()) {
      HWND page = static_cast<HWND>(WinSendMsg(hNotebook, BKM_QUERYPAGEWINDOWHWND, MPFROMLONG(id), 0));
      char tab[64] = "";
      BOOKTEXT bt{tab, sizeof tab};
      WinSendMsg(hNotebook, BKM_QUERYTABTEXT, MPFROMLONG(id), MPFROMP(&bt));
      std::vector<PMCONTROLINFO> controls = PmQueryControls(page);
      if (controls.empty()) continue;
      if (!out.empty()) out += "\n";
      out += "[" + std::string(tab) + "]\n";
      for (const PMCONTROLINFO &c : controls) {
        std::string label = c.label;
        while (!label.empty() && (label.back() == ':' || label.back() == ' ')) label.pop_back();
        out += (label.empty() ? tab : label) + ": ";
        out += c.kind == PmControlKind::EntryField ? PmControlTextUnicode(page, c.id)
                                                   : (Checked(page, c.id) ? "on" : "off");
        out += "\n";
      }
    }
    return out;
  }

  std::set<std::string> Names() const {
    std::set<std::string> names;
    for (const auto &e : std::filesystem::directory_iterator(dir)) names.insert(e.path().filename().string());
    return names;
  }

  CtlResult Show(std::vector<std::string> args) const {
    args.push_back("show");
    return CtlRun(QARNCTL, args);
  }
};

const std::vector<std::string> kFiles = {"--config", "CONFIG.SYS", "--autoexec", "AUTOEXEC.BAT"};

std::vector<std::string> With(std::vector<std::string> a, const std::vector<std::string> &b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST_F(CtlShow, SamplesShowAsTheWindowShowsThem) {
  UseSamples();
  const std::string config = Read("CONFIG.SYS"), autoexec = Read("AUTOEXEC.BAT");
  Start({"CONFIG.SYS", "AUTOEXEC.BAT"});
  const std::set<std::string> names = Names();
  CtlResult r = Show(kFiles);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, WindowView());

  // Known values of the samples, labels as the forms give them.
  for (const char *line : {
           "[Shell]\nWorkplace Shell: C:\\OS2\\PMSHELL.EXE\nCOMSPEC: C:\\OS2\\CMD.EXE\n",
           "Library path(LIBPATH): .;C:\\OS2\\DLL;C:\\OS2\\MDOS;C:\\;C:\\OS2\\APPS\\DLL;C:\\MMOS2\\DLL;C:\\TOOLS\\DLL;\n",
           "[Task Settings]\nMax. wait: 3\n",
           "Dynamic: on\nAbsolute: off\n",
           "[SwapFile]\nSwapFile: C:\\OS2\\SYSTEM 2048 4096\n",
           "[FAT Cache]\nEnabled: on\nSize: 512\nThreshold: 32\nAutocheck: D\nLazyWrite enabled: on\n",
           "DOS=High: on\nUMB's: on\n",
           "[User Settings]\nCONFIG.SYS File: CONFIG.SYS\nAUTOEXEC.BAT File: AUTOEXEC.BAT\n",
       })
    EXPECT_NE(r.out.find(line), std::string::npos) << line;
  std::vector<std::string> tabs;
  for (std::size_t at = r.out.find('['); at != std::string::npos; at = r.out.find("\n[", at + 1))
    tabs.push_back(r.out.substr(r.out.find('[', at) + 1, r.out.find(']', at) - r.out.find('[', at) - 1));
  EXPECT_EQ(tabs, (std::vector<std::string>{"Shell", "Startup", "Task Settings", "Paths", "System", "SwapFile",
                                            "FAT Cache", "HPFS Cache", "DOS Settings", "User Settings"}));

  // Showing writes nothing: no profile, no temporary copies.
  EXPECT_EQ(Names(), names);
  EXPECT_EQ(Read("CONFIG.SYS"), config);
  EXPECT_EQ(Read("AUTOEXEC.BAT"), autoexec);
}

TEST_F(CtlShow, JsonHoldsEveryControl) {
  UseSamples();
  CtlResult r = Show(With(kFiles, {"--json"}));
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out.rfind("{\"config\": \"CONFIG.SYS\", \"autoexec\": \"AUTOEXEC.BAT\", \"codepage\": 850, \"pages\": [", 0),
            0u)
      << r.out;
  for (const char *item : {
           "{\"id\": 4, \"kind\": \"field\", \"label\": \"Library path(LIBPATH)\", \"value\": "
           "\".;C:\\\\OS2\\\\DLL;C:\\\\OS2\\\\MDOS;C:\\\\;C:\\\\OS2\\\\APPS\\\\DLL;C:\\\\MMOS2\\\\DLL;C:\\\\TOOLS\\\\DLL;\", "
           "\"enabled\": true}",
           "{\"id\": 4, \"kind\": \"radio\", \"label\": \"Dynamic\", \"group\": \"Priority\", \"value\": true, "
           "\"enabled\": true}",
           "{\"id\": 3, \"kind\": \"checkbox\", \"label\": \"Programs\", \"group\": \"Autostart\", \"value\": true, "
           "\"enabled\": true}",
           "{\"id\": 5, \"kind\": \"field\", \"label\": \"SwapFile\", \"value\": \"C:\\\\OS2\\\\SYSTEM 2048 4096\", "
           "\"enabled\": true}",
       })
    EXPECT_NE(r.out.find(item), std::string::npos) << item;
  std::size_t pages = 0;
  for (std::size_t at = r.out.find("{\"page\": "); at != std::string::npos; at = r.out.find("{\"page\": ", at + 1))
    ++pages;
  EXPECT_EQ(pages, 10u);
  EXPECT_EQ(r.out.substr(r.out.size() - 4), "\n]}\n");
}

// A cache that is off shows its fields empty and disabled, as in the window.
TEST_F(CtlShow, DisabledFieldsAreSaidSo) {
  Write("CONFIG.SYS", "REM no cache\r\n");
  Write("AUTOEXEC.BAT", "@ECHO OFF\r\n");
  Start({"CONFIG.SYS", "AUTOEXEC.BAT"});
  ASSERT_FALSE(Enabled(hFATCachePage, 5));
  CtlResult r = Show(With(kFiles, {"--json"}));
  EXPECT_NE(r.out.find("{\"id\": 5, \"kind\": \"field\", \"label\": \"Size\", \"value\": \"\", \"enabled\": false}"),
            std::string::npos)
      << r.out;
  EXPECT_EQ(Show(kFiles).out, WindowView());
}

// What one side writes, the other shows.
TEST_F(CtlShow, ChangesOnEitherSideAgree) {
  UseSamples();
  Start({"CONFIG.SYS", "AUTOEXEC.BAT"});
  ASSERT_EQ(CtlRun(QARNCTL, With(kFiles, {"set", "LIBPATH", "C:\\FROM\\CTL"})).status, 0);
  ASSERT_EQ(CtlRun(QARNCTL, With(kFiles, {"delete", "PRIORITY"})).status, 0);
  WinSendMsg(hUserPage, WM_COMMAND, MPFROMSHORT(7), 0);  // Refresh
  EXPECT_EQ(Field(hPathPage, 4), "C:\\FROM\\CTL");
  EXPECT_EQ(Show(kFiles).out, WindowView());

  SetField(hSystemPage, 3, "55");
  MainSave();
  EXPECT_TRUE(boxes.empty()) << boxes.front().text;
  CtlResult r = Show(kFiles);
  EXPECT_NE(r.out.find("[System]\nBuffers: 55\n"), std::string::npos) << r.out;
  EXPECT_EQ(r.out, WindowView());
}

// The file's code page, as the window takes it.
TEST_F(CtlShow, CodePageAsInTheWindow) {
  Write("CONFIG.SYS", "SET PROMPT=\x9b \x82\r\nBUFFERS=30\r\n");
  Write("AUTOEXEC.BAT", "PROMPT \x9b\r\n");
  Start({"--codepage", "437", "CONFIG.SYS", "AUTOEXEC.BAT"});
  CtlResult r = Show(With({"--codepage", "437"}, kFiles));
  EXPECT_NE(r.out.find("[System]\nBuffers: 30\nPrompt: \xc2\xa2 \xc3\xa9\n"), std::string::npos) << r.out;
  EXPECT_EQ(r.out, WindowView());
  Stop();
  Write("QARN.INI", "[QARN]\nCODEPAGE=437\n");
  Start({"CONFIG.SYS", "AUTOEXEC.BAT"});
  EXPECT_EQ(Show(kFiles).out, WindowView());
}

// File names are the host's, UTF-8, whatever the files' code page: the JSON
// names the files as they are and shows the User settings fields so, and a
// file that cannot be read is named so on standard error.
TEST_F(CtlShow, FileNamesKeepTheHostsEncoding) {
  std::filesystem::create_directories(Path("Grüße"));
  Write("Grüße/CONFIG.SYS", "BUFFERS=30\r\n");
  const std::string config = "Grüße/CONFIG.SYS", autoexec = "Grüße/AUTOEXEC.BAT";
  for (const char *codePage : {"850", "866"}) {
    SCOPED_TRACE(codePage);
    CtlResult r = Show({"--codepage", codePage, "--config", config, "--autoexec", autoexec, "--json"});
    EXPECT_EQ(r.out.rfind("{\"config\": \"" + config + "\", \"autoexec\": \"" + autoexec + "\", \"codepage\": " + codePage, 0), 0u)
        << r.out;
    EXPECT_NE(r.out.find("\"label\": \"CONFIG.SYS File\", \"value\": \"" + config + "\""), std::string::npos) << r.out;
    EXPECT_EQ(r.err, "qarnctl: " + autoexec + ": Error opening file for reading.\n");
    EXPECT_EQ(r.status, 2);
  }
  Start({"--codepage", "866", config, autoexec});
  EXPECT_EQ(Show({"--codepage", "866", "--config", config, "--autoexec", autoexec}).out, WindowView());
}

// OS/2 names on a mapped drive, the map given on qarnctl's command line.
TEST_F(CtlShow, DrivesReachThePages) {
  UseSamples();
  std::string drive = "C:=" + dir.string();
  Start({"--drive", drive, "C:\\CONFIG.SYS", "C:\\AUTOEXEC.BAT"});
  CtlResult r = Show({"--drive", drive, "--config", "C:\\CONFIG.SYS", "--autoexec", "C:\\AUTOEXEC.BAT"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("CONFIG.SYS File: C:\\CONFIG.SYS\n"), std::string::npos);
  EXPECT_NE(r.out.find("Workplace Shell: C:\\OS2\\PMSHELL.EXE\n"), std::string::npos);
  EXPECT_EQ(r.out, WindowView());
}

// A file that cannot be read: the pages show what the window shows
// without it, and the exit status says so.
TEST_F(CtlShow, UnreadableFileIsSaid) {
  UseSamples();
  Start({"CONFIG.SYS", "MISSING.BAT"});
  CtlResult r = Show({"--config", "CONFIG.SYS", "--autoexec", "MISSING.BAT"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "qarnctl: MISSING.BAT: Error opening file for reading.\n");
  EXPECT_EQ(r.out, WindowView());
}

}  // namespace

// One page, named as its tab in either case; options behind the command.
TEST_F(CtlShow, OnePage) {
  UseSamples();
  CtlResult all = Show(kFiles);
  ASSERT_EQ(all.status, 0) << all.err;
  std::size_t from = all.out.find("[Paths]\n");
  ASSERT_NE(from, std::string::npos) << all.out;
  std::string paths = all.out.substr(from, all.out.find("\n\n", from) - from + 1);
  CtlResult one = CtlRun(QARNCTL, With(kFiles, {"show", "--page", "paths"}));
  EXPECT_EQ(one.status, 0) << one.err;
  EXPECT_EQ(one.out, paths);
  CtlResult json = CtlRun(QARNCTL, With(kFiles, {"show", "--json", "--page=Paths"}));
  EXPECT_EQ(json.out.find("\"page\": \"Shell\""), std::string::npos);
  EXPECT_NE(json.out.find("\"page\": \"Paths\""), std::string::npos) << json.out;
  CtlResult none = CtlRun(QARNCTL, With(kFiles, {"show", "--page", "Nothing", "--json"}));
  EXPECT_EQ(none.status, 2);
  EXPECT_EQ(none.out.rfind("{\"error\": \"there is no page Nothing; the pages are: Shell, ", 0), 0u) << none.out;
}
