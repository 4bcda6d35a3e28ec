// The whole program against faults: a disk that fills up under a Save, and
// start-up files that are binary, huge, a folder, a pipe, unreadable, or
// removed while the program runs. Each time: a clear message, no crash, no
// hang, nothing lost.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <string>
#include <vector>

#include "qarn_fixture.h"
#include "tests/proof_fs.h"
#include "tests/proof_text.h"

extern char **environ;

namespace {

namespace fs = std::filesystem;
using ::testing::Contains;
using ::testing::Each;

using ::testing::HasSubstr;

constexpr ULONG kLibPathField = 4;  // on the Paths page
constexpr ULONG kStatusLine = 996;  // under the notebook

class FaultTest : public QarnTest {
 protected:
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const ShownBox &b : boxes) texts.push_back(b.text);
    return texts;
  }
  // Every box shown was an error, or one of the pages' own warnings and
  // questions, with a text.
  void ExpectKnownBoxes() const {
    for (const ShownBox &b : boxes) {
      EXPECT_THAT(b.caption, ::testing::AnyOf("Error", "Warning", "WARNING")) << b.text;
      if (b.caption == "Error") {
        EXPECT_EQ(b.style, kErrorStyle) << b.text;
      }
      EXPECT_FALSE(b.text.empty());
    }
  }
  // The sample drive: the start-up files and the programs they name, in `folder`.
  void SamplesIn(const fs::path &folder) const {
    fs::copy(QARN_EXAMPLES_DIR, folder, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  }
};

// ---------------------------------------------------------------- a full disk

// The disk holding CONFIG.SYS fills up before a Save: the page shows the
// store's message, the files keep their text, and once there is room the
// same Save goes through.
TEST_F(FaultTest, SaveOnAFullDiskKeepsTheFilesAndSucceedsOnceThereIsRoom) {
  prooffs::SmallDisk disk(Path("C"), "256k");
  if (!disk.mounted()) GTEST_SKIP() << prooffs::SmallDisk::kSkipReason;
  SamplesIn(Path("C"));
  const std::string config = Read("C/CONFIG.SYS"), ae = Read("C/AUTOEXEC.BAT");
  Start({Path("C/CONFIG.SYS").string(), Path("C/AUTOEXEC.BAT").string()});
  ASSERT_THAT(Texts(), ::testing::IsEmpty());
  const std::string libpath = ".;C:\\OS2\\DLL;C:\\OS2\\MDOS;C:\\;C:\\OS2\\APPS\\DLL;C:\\MMOS2\\DLL;C:\\TOOLS\\DLL;D:\\DLL;";
  SetField(hPathPage, kLibPathField, libpath);
  disk.Fill();

  MainSave();
  EXPECT_THAT(boxes, Contains(::testing::Field(&ShownBox::text, "Error writing entry to file.")));
  ExpectKnownBoxes();
  EXPECT_EQ(Read("C/CONFIG.SYS"), config);
  EXPECT_EQ(Read("C/AUTOEXEC.BAT"), ae);
  EXPECT_EQ(prooffs::Others(Path("C"), {"CONFIG.SYS", "AUTOEXEC.BAT", "OS2", "TOOLS", "MMOS2", "FILLER"}), std::set<std::string>{});
  // The pages show the files as they stand, not the texts that could not
  // be written, and the status line says so.
  EXPECT_NE(Field(hPathPage, kLibPathField), libpath);
  EXPECT_THAT(Status(), HasSubstr("CONFIG.SYS unchanged; AUTOEXEC.BAT unchanged. Not written: Error writing entry to file."));

  disk.Free();
  boxes.clear();
  SetField(hPathPage, kLibPathField, libpath);  // the failed Save showed the file again
  MainSave();
  EXPECT_THAT(Texts(), ::testing::IsEmpty());
  EXPECT_THAT(Read("C/CONFIG.SYS"), HasSubstr("\r\nLIBPATH=" + libpath + "\r\n"));
  EXPECT_EQ(Field(hPathPage, kLibPathField), libpath);
}

// ---------------------------------------------------------------- odd contents

// A file of random bytes (NUL, CR, LF, Ctrl-Z and the rest): the program
// starts and saves; every line no page deals with stays, and a second Save
// changes nothing more.
TEST_F(FaultTest, BinaryFileKeepsEveryLineNoPageDealsWith) {
  std::mt19937 random(1607);
  std::string binary(64 * 1024, '\0');
  for (char &c : binary) c = static_cast<char>(random());
  UseSamples();  // drive C: with its programs
  Write("CONFIG.SYS", binary);
  const std::string ae = Read("AUTOEXEC.BAT");
  Start({Path("CONFIG.SYS").string(), Path("AUTOEXEC.BAT").string()});
  MainSave();
  ExpectKnownBoxes();
  std::string once = Read("CONFIG.SYS");
  EXPECT_EQ(prooftext::LostText(binary, once), "");
  EXPECT_EQ(Read("AUTOEXEC.BAT"), ae);
  MainSave();
  EXPECT_EQ(Read("CONFIG.SYS"), once);
}

// A NUL byte inside a statement a page shows: the value is neither cut at
// the NUL nor written with it. The store refuses it, the page says so, and
// the line stays as it was.
TEST_F(FaultTest, NulInsideAStatementIsNeitherCutNorWritten) {
  UseSamples();
  std::string config = Read("CONFIG.SYS");
  const std::string line = "LIBPATH=.;C:\\OS2\\DLL;";
  std::size_t at = config.find(line);
  ASSERT_NE(at, std::string::npos);
  config.insert(at + line.size() - 4, 1, '\0');  // LIBPATH=.;C:\OS2\<NUL>DLL;...
  const std::string withNul = config.substr(at, config.find('\n', at) + 1 - at);
  Write("CONFIG.SYS", config);
  Start({Path("CONFIG.SYS").string(), Path("AUTOEXEC.BAT").string()});
  MainSave();
  EXPECT_THAT(Read("CONFIG.SYS"), HasSubstr(withNul));
  EXPECT_THAT(Texts(), ::testing::ElementsAre(
                           "The new entry holds a line break, Ctrl-Z or NUL character; nothing was written."));
  ExpectKnownBoxes();
}

// Found by the pages' fuzz target: a second untouched Save must not change
// what the first one wrote. An HPFS switch written empty (/CRECL:) and
// again with a value further on: the empty one is dropped and the later one
// fills the field at once, so the second Save has nothing left to move.
TEST_F(FaultTest, SecondUntouchedSaveChangesNothing) {
  UseSamples();
  Write("CONFIG.SYS", "IFS=C:\\OS2\\HPFS.IFS /CRECL: /X /CRECL:4\r\nSET PATH=C:\\OS2\r\n");
  Start({Path("CONFIG.SYS").string(), Path("AUTOEXEC.BAT").string()});
  MainSave();
  const std::string once = Read("CONFIG.SYS");
  MainSave();
  EXPECT_EQ(Read("CONFIG.SYS"), once);
}

// A CONFIG.SYS of 100 MB (the sample's statements, then a hole of NUL
// bytes) is far more than a start-up file can be: the status line says it
// was not read, a Save says so in the store's words, and the file stays as
// it is, still sparse.
TEST_F(FaultTest, OversizedFileIsRefusedAndKept) {
  UseSamples();
  const std::string sample = Read("CONFIG.SYS");
  ASSERT_EQ(::truncate(Path("CONFIG.SYS").c_str(), 100 << 20), 0);
  struct stat before {};
  ::stat(Path("CONFIG.SYS").c_str(), &before);
  auto t0 = std::chrono::steady_clock::now();
  Start({Path("CONFIG.SYS").string(), Path("AUTOEXEC.BAT").string()});
  EXPECT_THAT(Field(hMainDlg, kStatusLine), HasSubstr("(larger than 64 MB: not read)"));
  EXPECT_EQ(Field(hPathPage, kLibPathField), "");
  MainSave();
  EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(10));
  EXPECT_THAT(Texts(), Contains("The file is larger than 64 MB, more than a start-up file can be; it was not read."));
  struct stat after {};
  ::stat(Path("CONFIG.SYS").c_str(), &after);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_size, off_t{100} << 20);
  EXPECT_EQ(after.st_blocks, before.st_blocks);
  EXPECT_EQ(Read("CONFIG.SYS").substr(0, sample.size()), sample);
}

// ---------------------------------------------------------------- files that cannot be read

struct UnreadableCase {
  const char *name;
  void (*make)(const fs::path &file);  // turns the sample CONFIG.SYS into the odd thing
  bool (*stillThere)(const fs::path &file);
};

void PrintTo(const UnreadableCase &c, std::ostream *os) { *os << c.name; }

class Unreadable : public FaultTest, public ::testing::WithParamInterface<UnreadableCase> {};

// CONFIG.SYS cannot be read: the status line says so, a Save says so in
// the store's words, nothing is written where it stands, and AUTOEXEC.BAT
// is saved as usual.
TEST_P(Unreadable, SaveSaysSoAndWritesNothing) {
  const UnreadableCase &c = GetParam();
  if (std::string(c.name) == "NoReadPermission" && ::geteuid() == 0) {
    // root reads any file: run this test again as nobody.
    std::string filter = "--gtest_filter=" + std::string(::testing::UnitTest::GetInstance()->current_test_suite()->name()) +
                         "." + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::vector<std::string> env = {"QARN_FAULT_RUN_AS=65534", "QT_QPA_PLATFORM=offscreen"};
    for (char **e = environ; *e; ++e) env.emplace_back(*e);
    std::vector<char *> envp, argv;
    for (std::string &s : env) envp.push_back(s.data());
    envp.push_back(nullptr);
    std::string self = fs::read_symlink("/proc/self/exe");
    argv = {self.data(), filter.data(), nullptr};
    pid_t pid = 0;
    fs::current_path(oldCwd);  // ours is root's alone
    ASSERT_EQ(posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv.data(), envp.data()), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the test as nobody failed";
    return;
  }
  UseSamples();
  const fs::path file = Path("CONFIG.SYS");
  const std::string ae = Read("AUTOEXEC.BAT");
  if (std::string(c.name) != "RemovedAfterStart") c.make(file);
  Start({file.string(), Path("AUTOEXEC.BAT").string()});
  if (std::string(c.name) == "RemovedAfterStart") c.make(file);
  else EXPECT_THAT(Field(hMainDlg, kStatusLine), ::testing::AnyOf(HasSubstr("(cannot be read)"), HasSubstr("(missing)")));
  boxes.clear();

  auto t0 = std::chrono::steady_clock::now();
  MainSave();
  EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(10));
  EXPECT_THAT(Texts(), Contains("Error opening file for reading."));
  ExpectKnownBoxes();
  EXPECT_TRUE(c.stillThere(file));
  EXPECT_EQ(Read("AUTOEXEC.BAT"), ae);
  EXPECT_FALSE(fs::exists(Path("~CONFIG.TMP")));
}

INSTANTIATE_TEST_SUITE_P(
    Faults, Unreadable,
    ::testing::Values(
        UnreadableCase{"Folder",
                       [](const fs::path &f) {
                         fs::remove(f);
                         fs::create_directory(f);
                       },
                       [](const fs::path &f) { return fs::is_directory(f) && fs::is_empty(f); }},
        UnreadableCase{"Pipe",
                       [](const fs::path &f) {
                         fs::remove(f);
                         ::mkfifo(f.c_str(), 0600);
                       },
                       [](const fs::path &f) { return fs::is_fifo(f); }},
        UnreadableCase{"NoReadPermission", [](const fs::path &f) { fs::permissions(f, fs::perms::none); },
                       [](const fs::path &f) {
                         fs::permissions(f, fs::perms::owner_read);
                         return prooffs::Slurp(f) == prooffs::Slurp(fs::path(QARN_EXAMPLES_DIR) / "CONFIG.SYS");
                       }},
        UnreadableCase{"RemovedAfterStart", [](const fs::path &f) { fs::remove(f); },
                       [](const fs::path &f) { return !fs::exists(fs::symlink_status(f)); }}),
    [](const auto &p) { return std::string(p.param.name); });

}  // namespace
