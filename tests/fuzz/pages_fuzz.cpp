// Fuzzes what the pages make of a file: the program runs once, offscreen;
// each input becomes a CONFIG.SYS and an AUTOEXEC.BAT, every page reads
// them (its Init) and the main Save writes them back (each page's Save).
// The pages' parsing lives inside the page modules, bound to their
// controls, so it is reached here through the real pages.
//
// Checked after each Save: every line that no page deals with is still
// there, in its order, and what stands behind a Ctrl-Z is unchanged; and a
// second Save of what the first one wrote changes nothing.
//
// The input is CONFIG.SYS, then the four bytes FF FE FD FC, then
// AUTOEXEC.BAT.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/globals.h"
#include "app/history.h"
#include "app/qarn.h"
#include "pm/pm.h"
#include "tests/proof_text.h"

namespace fs = std::filesystem;

namespace {

const std::string kSplit = "\xff\xfe\xfd\xfc";
fs::path gDir;

std::string Slurp(const fs::path &p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void Put(const fs::path &p, const std::string &bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

[[noreturn]] void Fail(const std::string &what) {
  std::fprintf(stderr, "pages_fuzz: %s\n", what.c_str());
  std::abort();
}

void Save() {
  WinSendMsg(hMainDlg, WM_COMMAND, MPFROMSHORT(990), 0);
  HistoryClear();  // a long run would otherwise keep every file it saved
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  unsetenv("VISUAL");
  unsetenv("EDITOR");
  fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
  std::string tmpl = (base / "qarn-pages-fuzz-XXXXXX").string();
  if (!::mkdtemp(tmpl.data())) std::abort();
  gDir = tmpl;
  fs::current_path(gDir);
  // What the Shell and Swap file pages look for on drive C:.
  fs::create_directories(gDir / "OS2" / "SYSTEM");
  Put(gDir / "OS2" / "PMSHELL.EXE", "");
  Put(gDir / "OS2" / "CMD.EXE", "");
  Put(gDir / "CONFIG.SYS", "");
  Put(gDir / "AUTOEXEC.BAT", "");
  std::vector<std::string> args = {"qarn", (gDir / "CONFIG.SYS").string(), (gDir / "AUTOEXEC.BAT").string()};
  std::vector<char *> argv;
  for (std::string &a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  LocateFiles(ParseArgs(static_cast<int>(args.size()), argv.data()));
  PmSetMessageBoxHook([](HWND, const std::string &, const std::string &, ULONG style) {
    return (style & 0x000F) == MB_YESNO ? ULONG(MBID_YES) : ULONG(MBID_OK);
  });
  if (!StartUp()) std::abort();
  std::atexit([] {
    std::error_code ec;
    fs::remove_all(gDir, ec);
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  std::string input(reinterpret_cast<const char *>(data), size);
  std::size_t split = input.find(kSplit);
  std::string config = input.substr(0, split);
  std::string ae = split == std::string::npos ? "" : input.substr(split + kSplit.size());
  const fs::path configFile = gDir / "CONFIG.SYS", aeFile = gDir / "AUTOEXEC.BAT";
  Put(configFile, config);
  Put(aeFile, ae);

  WinSendMsg(hUserPage, WM_COMMAND, MPFROMSHORT(7), 0);  // every page reads the files anew
  Save();
  std::string config1 = Slurp(configFile), ae1 = Slurp(aeFile);
  if (std::string lost = prooftext::LostText(config, config1); !lost.empty()) Fail("CONFIG.SYS: " + lost);
  if (std::string lost = prooftext::LostText(ae, ae1); !lost.empty()) Fail("AUTOEXEC.BAT: " + lost);

  Save();
  if (Slurp(configFile) != config1) Fail("CONFIG.SYS: a second Save changed what the first one wrote");
  if (Slurp(aeFile) != ae1) Fail("AUTOEXEC.BAT: a second Save changed what the first one wrote");
  return 0;
}
