// OS/2 names resolved against a real folder tree.
#include "host/hostpath.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace fs = std::filesystem;

namespace {

// root/
//   c/         drive C:  config.sys STARTUP.CMD NODOT ro.txt(0444) .hidden
//                        os2/{README, readme, dll/pmwin.dll}  empty/{sub/, .dot}
//   work/      current directory: sub/File.txt
class HostPathTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char name[] = "/tmp/qarnhostXXXXXX";
    ASSERT_NE(::mkdtemp(name), nullptr);
    root_ = name;
    for (const char* d : {"c/os2/dll", "c/empty/sub", "work/sub"}) fs::create_directories(root_ / d);
    for (const char* f : {"c/config.sys", "c/STARTUP.CMD", "c/NODOT", "c/ro.txt", "c/.hidden", "c/os2/README",
                          "c/os2/readme", "c/os2/dll/pmwin.dll", "c/empty/.dot", "work/sub/File.txt"})
      std::ofstream(root_ / f) << "x\n";
    fs::permissions(root_ / "c/ro.txt", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    SetDriveMap('c', root_ / "c");  // either case of the letter will do
    saved_ = fs::current_path();
    fs::current_path(root_ / "work");
  }
  void TearDown() override {
    fs::current_path(saved_);
    ClearDriveMap();
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  // "@" stands for the scratch root.
  std::string Expand(const std::string& s) const {
    auto at = s.find('@');
    return at == std::string::npos ? s : s.substr(0, at) + root_.string() + s.substr(at + 1);
  }

  fs::path root_, saved_;
};

struct NameCase {
  const char* name;
  std::optional<std::string> host;  // nullopt: names no file
};

TEST_F(HostPathTest, ResolvesNames) {
  const NameCase cases[] = {
      {"C:\\config.sys", "@/c/config.sys"},
      {"C:\\CONFIG.SYS", "@/c/config.sys"},
      {"c:\\OS2\\DLL\\PMWIN.DLL", "@/c/os2/dll/pmwin.dll"},  // several parts looked up
      {"C:/os2/Dll/pmwin.dll", "@/c/os2/dll/pmwin.dll"},
      {"C:\\OS2\\readme", "@/c/os2/readme"},  // the exact spelling wins
      {"C:\\OS2\\NEW.TXT", "@/c/os2/NEW.TXT"},  // a new file keeps its case
      {"C:\\NOSUCH\\DIR\\X.TXT", "@/c/NOSUCH/DIR/X.TXT"},
      {"C:\\", "@/c"},
      {"C:", "@/c"},
      {"C:STARTUP.CMD", "@/c/STARTUP.CMD"},  // drive-relative: from the drive's root
      {"C:\\..\\..\\config.sys", "@/c/config.sys"},  // never above the drive's folder
      {"C:\\OS2\\.\\DLL\\..\\README", "@/c/os2/README"},
      {"E:\\CONFIG.SYS", std::nullopt},
      {"E:", std::nullopt},
      {".\\SUB\\FILE.TXT", "sub/File.txt"},
      {"SUB\\file.txt", "sub/File.txt"},
      {".\\~CONFIG.TMP", "~CONFIG.TMP"},
      {"..\\WORK\\SUB", "../work/sub"},
      {"sub/FILE.TXT", "sub/FILE.TXT"},  // host paths are used as they are
      {"examples/C/CONFIG.SYS", "examples/C/CONFIG.SYS"},
      {"@/c/CONFIG.SYS", "@/c/CONFIG.SYS"},
      {"QARN.INI", "QARN.INI"},
      {"\\CONFIG.SYS", std::nullopt},  // no current drive on the host
      {"", std::nullopt},
  };
  for (const NameCase& c : cases) {
    std::string name = Expand(c.name);
    SCOPED_TRACE(name);
    auto host = HostPath(name);
    ASSERT_EQ(host.has_value(), c.host.has_value());
    if (host) {
      EXPECT_EQ(host->string(), Expand(*c.host));
    }
  }
}

TEST_F(HostPathTest, FileSearch) {
  const std::pair<const char*, bool> cases[] = {
      {"C:\\CONFIG.SYS", true},
      {"C:\\RO.TXT", true},  // read-only counts
      {"C:\\OS2", false},    // a directory does not
      {"C:\\OS2\\DLL\\", false},
      {"C:\\.hidden", false},
      {"C:\\MISSING.SYS", false},
      {"C:\\CONFIG.SYS\\X", false},
      {"E:\\CONFIG.SYS", false},
      {".\\SUB\\FILE.TXT", true},
      {"sub/File.txt", true},
      {"sub/FILE.TXT", false},  // host path: exact case
      {"C:\\*.SYS", true},
      {"C:*.sys", true},
      {"C:\\CONF?G.SYS", true},
      {"C:\\?ONFIG.SYS", true},
      {"C:\\CONFIG.?", false},
      {"C:\\*.XYZ", false},
      {"c:\\os2\\dll\\*.DLL", true},
      {"C:\\STARTUP.*", true},
      {"C:\\NODOT.*", true},  // "NAME.*" finds NAME without an extension
      {"C:\\EMPTY\\*", false},  // only a directory and a dot file there
      {"C:\\EMPTY\\*.*", false},
      {"C:\\.*", false},
      {"C:\\NOSUCH\\*", false},
      {"E:\\*", false},
      {"SUB\\*.txt", true},
      {"sub/*.TXT", true},
      {"*", false},  // the current directory holds only a folder
  };
  for (const auto& [name, exists] : cases) {
    SCOPED_TRACE(name);
    EXPECT_EQ(HostFileExists(name), exists);
  }
}

TEST_F(HostPathTest, PathExistsForFilesAndFolders) {
  EXPECT_TRUE(HostPathExists("C:\\OS2"));
  EXPECT_TRUE(HostPathExists("C:\\"));
  EXPECT_TRUE(HostPathExists("c:\\Config.Sys"));
  EXPECT_TRUE(HostPathExists(".\\SUB"));
  EXPECT_FALSE(HostPathExists("C:\\NOTHING"));
  EXPECT_FALSE(HostPathExists("E:\\"));
}

TEST_F(HostPathTest, DriveMapTable) {
  EXPECT_EQ(DriveFolder('C'), root_ / "c");
  EXPECT_EQ(DriveFolder('c'), root_ / "c");
  EXPECT_FALSE(DriveFolder('D').has_value());
  SetDriveMap('1', root_);  // not a drive letter
  EXPECT_FALSE(DriveFolder('1').has_value());
  SetDriveMap('C', root_ / "work");  // a later mapping replaces the earlier
  EXPECT_EQ(HostPath("C:\\SUB")->string(), (root_ / "work/sub").string());
  ClearDriveMap();
  EXPECT_FALSE(DriveFolder('C').has_value());
  EXPECT_FALSE(HostPath("C:\\CONFIG.SYS").has_value());
}

}  // namespace
