// qarnctl check as a script runs it: the sample files on a drive tree in a
// scratch folder, the seeded faults, and a FAT image mounted through FUSE.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ctl_run.h"
#include "tests/check_tree.h"

namespace fs = std::filesystem;

namespace {

// The lines of `out` that are findings (the advice lines are indented).
std::vector<std::string> FindingLines(const std::string &out) {
  // Splits on '\n' and keeps each non-empty line whose first character is not a space; a last line
  // without a newline still counts, so "A\n  advice\nB" gives {"A", "B"}.
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < out.size();) {
    std::size_t end = out.find('\n', at);
    if (end == std::string::npos) end = out.size();
    std::string line = out.substr(at, end - at);
    if (!line.empty() && line[0] != ' ') lines.push_back(line);
    // Past the last newline `end` is out.size(), so `at` moves beyond the end and the loop stops.
    at = end + 1;
  }
  return lines;
}

// A program on the PATH, "" when there is none.
std::string Program(const std::string &name) {
  // Only these four folders are searched, never the PATH variable; the first executable hit wins.
  for (const char *dir : {"/usr/bin", "/bin", "/usr/sbin", "/sbin"}) {
    fs::path p = fs::path(dir) / name;
    if (access(p.c_str(), X_OK) == 0) return p.string();
  }
  return {};
}

class CtlCheckTest : public ::testing::Test {
 protected:
  // Each test gets its own scratch folder as working directory, so the relative CONFIG.SYS and
  // AUTOEXEC.BAT that Check passes resolve there.
  void SetUp() override {
    oldCwd_ = fs::current_path();
    std::string tmpl = (fs::temp_directory_path() / "qarnctl-check-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in the buffer itself, which is why `tmpl` becomes the folder's
    // name on the next line.
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    fs::current_path(dir_);
    ASSERT_TRUE(checktree::MakeSampleTree(dir_ / "C"));
    // The pristine samples are kept so each test can rewrite the files from them rather than from
    // an earlier test's edits.
    config_ = checktree::ReadSample("CONFIG.SYS");
    autoexec_ = checktree::ReadSample("AUTOEXEC.BAT");
    Write("CONFIG.SYS", config_);
    Write("AUTOEXEC.BAT", autoexec_);
  }
  void TearDown() override {
    // The old directory is restored before removal so the process is not left inside a deleted
    // folder; the error_code overload keeps a failed cleanup from throwing.
    fs::current_path(oldCwd_);
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  void Write(const std::string &name, const std::string &bytes) const {
    std::ofstream(dir_ / name, std::ios::binary | std::ios::trunc) << bytes;
  }
  // The program's options before the command, the command's own after it.
  CtlResult Check(const std::vector<std::string> &args = {}) const {
    std::vector<std::string> all = {"--drive", "C:=" + (dir_ / "C").string(), "--config", "CONFIG.SYS",
                                    "--autoexec", "AUTOEXEC.BAT"};
    std::vector<std::string> own = {"check"};
    // Only --errors-only goes after "check"; everything else goes before it. Check({"--json",
    // "--errors-only"}) runs: --drive C:=... --config CONFIG.SYS --autoexec AUTOEXEC.BAT --json
    // check --errors-only.
    for (const std::string &a : args) (a == "--errors-only" ? own : all).push_back(a);
    all.insert(all.end(), own.begin(), own.end());
    return CtlRun(QARNCTL, all);
  }

  fs::path dir_, oldCwd_;
  std::string config_, autoexec_;
};

TEST_F(CtlCheckTest, CleanTreeChecksClean) {
  CtlResult r = Check();
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(r.out, "");
  // Even a clean run reports on stderr what it could not check, and this does not change the
  // status.
  EXPECT_NE(r.err.find("not checked: the names on drive D:"), std::string::npos) << r.err;
  r = Check({"--json"});
  EXPECT_EQ(r.status, 0);
  // With no findings, the JSON form is still an array, printed as "[]" and a newline.
  EXPECT_EQ(r.out, "[]\n");
}

// The samples with the drive tree they ship with, once it is there.
TEST_F(CtlCheckTest, SamplesShippedTreeChecksClean) {
  fs::path examples = QARN_EXAMPLES_DIR;
  // The test skips, rather than fails, when the shipped drive tree is missing.
  if (!fs::is_directory(examples / "C")) GTEST_SKIP() << "examples/C is not in this tree";
  CtlResult r = CtlRun(QARNCTL, {"--drive", "C:=" + (examples / "C").string(), "--config",
                                 (examples / "CONFIG.SYS").string(), "--autoexec",
                                 (examples / "AUTOEXEC.BAT").string(), "check"});
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(r.out, "");
}

TEST_F(CtlCheckTest, EachSeededFaultIsPrinted) {
  for (const checktree::SeededFault &fault : checktree::kSeededFaults) {
    SCOPED_TRACE(fault.name);
    // Only one of the two files gets the fault; the other is written back from the sample, so
    // faults from earlier rounds never carry over.
    Write("CONFIG.SYS", fault.autoexec ? config_ : checktree::WithLine(config_, fault.line, fault.text));
    Write("AUTOEXEC.BAT", fault.autoexec ? checktree::WithLine(autoexec_, fault.line, fault.text) : autoexec_);
    CtlResult r = Check();
    std::vector<std::string> expected;
    // An empty `expected` text means this fault must produce no finding line at all.
    if (*fault.expected) expected.push_back(checktree::Expand(fault.expected, (dir_ / "C").string()));
    EXPECT_EQ(FindingLines(r.out), expected);
    // The status is 1 when there are findings and 0 when there are none.
    EXPECT_EQ(r.status, expected.empty() ? 0 : 1);
  }
}

TEST_F(CtlCheckTest, ErrorsOnlyLeavesWarningsOut) {
  Write("CONFIG.SYS", checktree::WithLine(config_, 25, "BUFFERS=500"));
  CtlResult r = Check({"--errors-only"});
  // A lone warning is filtered out entirely by --errors-only, yet without the option the same
  // warning alone still ends with status 1.
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(Check().status, 1);

  Write("CONFIG.SYS", checktree::WithLine(checktree::WithLine(config_, 25, "BUFFERS=500"), 42, "BASEDEV=GONE.ADD"));
  r = Check({"--errors-only"});
  EXPECT_EQ(r.status, 1);
  ASSERT_EQ(FindingLines(r.out).size(), 1u);
  // Only the first 30 characters are compared, which is exactly "CONFIG.SYS:42: error: BASEDEV=".
  EXPECT_EQ(FindingLines(r.out)[0].substr(0, 30), "CONFIG.SYS:42: error: BASEDEV=");
}

TEST_F(CtlCheckTest, JsonIsAnArrayErrorsFirst) {
  Write("CONFIG.SYS", checktree::WithLine(checktree::WithLine(config_, 25, "BUFFERS=500"), 51, "DEVICE=C:\\X\\Y.SYS"));
  CtlResult r = Check({"--json"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out,
            "[{\"file\": \"CONFIG.SYS\", \"line\": 51, \"severity\": \"error\", \"statement\": \"DEVICE=C:\\\\X\\\\Y.SYS\", "
            "\"problem\": \"file not found on drive C: (" +
                (dir_ / "C").string() +
                ")\", \"advice\": \"Put the driver there, correct the name, or remove the line.\"},\n"
                " {\"file\": \"CONFIG.SYS\", \"line\": 25, \"severity\": \"warning\", \"statement\": \"BUFFERS=500\", "
                "\"problem\": \"500 is outside the range 1 to 100\", \"advice\": \"Write a number from 1 to 100 (the "
                "System page's range).\"}]\n");
}

TEST_F(CtlCheckTest, UnreadableFileEndsWithTwo) {
  fs::remove(dir_ / "AUTOEXEC.BAT");
  CtlResult r = Check();
  // A missing input file ends with status 2 and empty stdout, and stderr names the file.
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find("AUTOEXEC.BAT"), std::string::npos) << r.err;
  // A directory in the file's place is also unreadable and gives status 2, in JSON mode too.
  fs::create_directory(dir_ / "AUTOEXEC.BAT");
  EXPECT_EQ(Check({"--json"}).status, 2);
}

// A FAT image, as a disk image of an OS/2 machine is mounted on the host:
// CONFIG.SYS named by its path there brings its boot drive along.
TEST_F(CtlCheckTest, FatImageMountedThroughFuse) {
  std::string mkfs = Program("mkfs.vfat"), fusefat = Program("fusefat"), fusermount = Program("fusermount");
  if (mkfs.empty() || fusefat.empty() || fusermount.empty())
    GTEST_SKIP() << "mkfs.vfat, fusefat or fusermount is not installed";
  if (access("/dev/fuse", R_OK | W_OK) != 0) GTEST_SKIP() << "/dev/fuse cannot be used here";
  fs::path image = dir_ / "os2.img", mnt = dir_ / "mnt";
  fs::create_directory(mnt);
  { std::ofstream(image, std::ios::binary); }
  fs::resize_file(image, 16 * 1024 * 1024);
  ASSERT_EQ(CtlRun(mkfs, {"-F", "16", image.string()}).status, 0);
  CtlResult mounted = CtlRun(fusefat, {"-o", "rw+", image.string(), mnt.string()});
  // A mount that fails is treated as an environment limit and skips the test.
  if (mounted.status != 0) GTEST_SKIP() << "fusefat cannot mount here: " << mounted.err;
  struct Unmount {
    std::string fusermount;
    fs::path mnt;
    // The destructor also runs when an ASSERT below returns early, so the image is unmounted
    // before TearDown removes the scratch folder.
    ~Unmount() { CtlRun(fusermount, {"-u", mnt.string()}); }
  } unmount{fusermount, mnt};

  ASSERT_TRUE(checktree::MakeSampleTree(mnt));
  std::ofstream(mnt / "CONFIG.SYS", std::ios::binary) << config_;
  std::ofstream(mnt / "AUTOEXEC.BAT", std::ios::binary) << autoexec_;
  // No --drive is given; the expected message shows that drive C: is taken from the folder holding
  // CONFIG.SYS.
  std::vector<std::string> args = {"--config", (mnt / "CONFIG.SYS").string(), "--autoexec",
                                   (mnt / "AUTOEXEC.BAT").string(), "check"};
  CtlResult r = CtlRun(QARNCTL, args);
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(r.out, "");

  fs::remove(mnt / "OS2" / "BOOT" / "IBM1S506.ADD");
  r = CtlRun(QARNCTL, args);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(FindingLines(r.out), std::vector<std::string>{"CONFIG.SYS:42: error: BASEDEV=IBM1S506.ADD: not found in the "
                                                          "root, \\OS2\\BOOT or \\OS2 of drive C: (" +
                                                          mnt.string() + ")"});
}

}  // namespace
