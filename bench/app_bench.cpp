// The whole program without a display (Qt's offscreen platform): start-up
// to the main window with all eleven pages filled, and the main Save of all
// pages, on the sample files and on a CONFIG.SYS of 10,000 lines.
//
// A Save is measured twice: untouched (every statement is written back as
// the file holds it, so no file is replaced), and with every statement of
// the pages changed on disk beneath them (the file is given back between
// rounds, outside the timed part). The `rewrites` counters tell how many
// times a round replaced CONFIG.SYS and AUTOEXEC.BAT, `flushes` how many
// times it flushed a file or folder; the floor of one atomic rewrite of each
// file is measured in the same run, for the ratio.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/globals.h"
#include "app/history.h"
#include "app/qarn.h"
#include "bench/genconfig.h"
#include "bench/readfile.h"
#include "pm/pm.h"
#include "tests/proof_text.h"

#ifndef QARN_EXAMPLES_DIR
#define QARN_EXAMPLES_DIR "examples/C"
#endif

namespace fs = std::filesystem;

// Every rename the store makes to put a new CONFIG.SYS or AUTOEXEC.BAT in
// place is one replace of the file, and every fsync one flush (the program
// is linked with --wrap for rename, renameat and fsync).
namespace {
long gConfigRenames = 0, gAERenames = 0, gFlushes = 0;
bool EndsWith(const char *s, const char *end) {
  std::size_t n = std::strlen(s), m = std::strlen(end);
  return n >= m && std::strcmp(s + n - m, end) == 0;
}
void CountRename(const char *to) {
  if (std::strcmp(to, "CONFIG.SYS") == 0 || EndsWith(to, "/CONFIG.SYS")) ++gConfigRenames;
  if (std::strcmp(to, "AUTOEXEC.BAT") == 0 || EndsWith(to, "/AUTOEXEC.BAT")) ++gAERenames;
}
}  // namespace

extern "C" int __real_rename(const char *from, const char *to);
extern "C" int __wrap_rename(const char *from, const char *to) {
  CountRename(to);
  return __real_rename(from, to);
}
extern "C" int __real_renameat(int fromDir, const char *from, int toDir, const char *to);
extern "C" int __wrap_renameat(int fromDir, const char *from, int toDir, const char *to) {
  CountRename(to);
  return __real_renameat(fromDir, from, toDir, to);
}
extern "C" int __real_fsync(int fd);
extern "C" int __wrap_fsync(int fd) {
  ++gFlushes;
  return __real_fsync(fd);
}

namespace {


// Read the file, write a new one, flush it, rename it over the old one;
// `durable` then flushes the folder too, as the store does.
bool AtomicRewrite(const fs::path &file, const std::string *bytes = nullptr, bool durable = false) {
  std::string data = benchfile::ReadBytes(file);
  fs::path next = file.parent_path() / ".floor.new";
  int fd = ::open(next.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  const std::string &out = bytes ? *bytes : data;
  bool ok = ::write(fd, out.data(), out.size()) == static_cast<ssize_t>(out.size()) && __real_fsync(fd) == 0;
  ok = ::close(fd) == 0 && ok;
  if (!ok || __real_rename(next.c_str(), file.c_str()) != 0) return false;
  if (!durable) return true;
  int dir = ::open(file.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ok = dir >= 0 && __real_fsync(dir) == 0;
  if (dir >= 0) ::close(dir);
  return ok;
}

// Every line a page deals with, its value changed: a Save of what the pages
// show then has something to write for each of them.
std::string Changed(const std::string &text) {
  std::string out;
  for (const prooftext::TextLine &l : prooftext::Parse(text).lines)
    out += l.text + (prooftext::PagesLine(l.text) ? "1" : "") + "\r\n";
  return out;
}

// A folder with the start-up files and the programs they name, the current
// folder while it lives.
struct Files {
  fs::path dir, config, ae, oldCwd;
  std::string configText, aeText;

  explicit Files(long lines) {
    const char *base = std::getenv("QARN_BENCH_DIR");
    std::string tmpl = ((base && *base ? fs::path(base) : fs::temp_directory_path()) / "qarn-app-bench-XXXXXX").string();
    if (!::mkdtemp(tmpl.data())) std::abort();
    dir = tmpl;
    config = dir / "CONFIG.SYS";
    ae = dir / "AUTOEXEC.BAT";
    configText = lines ? genconfig::Generate(genconfig::SampleLines(QARN_EXAMPLES_DIR "/CONFIG.SYS"),
                                             static_cast<std::size_t>(lines))
                       : benchfile::ReadBytes(QARN_EXAMPLES_DIR "/CONFIG.SYS");
    aeText = benchfile::ReadBytes(QARN_EXAMPLES_DIR "/AUTOEXEC.BAT");
    fs::copy(QARN_EXAMPLES_DIR, dir, fs::copy_options::recursive);
    AtomicRewrite(config, &configText);
    AtomicRewrite(ae, &aeText);
    oldCwd = fs::current_path();
    fs::current_path(dir);
  }
  ~Files() {
    fs::current_path(oldCwd);
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  void Locate() const {
    std::vector<std::string> args = {"qarn", config.string(), ae.string()};
    std::vector<char *> argv;
    for (std::string &a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    LocateFiles(ParseArgs(static_cast<int>(args.size()), argv.data()));
  }
};

std::vector<std::string> gErrors;

void Describe(benchmark::State &state, const Files &f) {
  state.counters["bytes"] = static_cast<double>(f.configText.size());
  if (!gErrors.empty()) state.SkipWithError(("a page said: " + gErrors.front()).c_str());
  gErrors.clear();
}

void BM_StartUp(benchmark::State &state, long lines) {
  Files f(lines);
  for (auto _ : state) {
    f.Locate();
    if (!StartUp()) state.SkipWithError("no window system");
    PmProcessEvents();
    state.PauseTiming();
    TearDown();
    state.ResumeTiming();
  }
  Describe(state, f);
}

void Save() { WinSendMsg(hMainDlg, WM_COMMAND, MPFROMSHORT(990), 0); }

// Every page reads its statements again, as at the end of a Save: what a
// Save costs at the least.
void BM_Refresh(benchmark::State &state, long lines) {
  Files f(lines);
  f.Locate();
  StartUp();
  for (auto _ : state) WinSendMsg(hUserPage, WM_COMMAND, MPFROMSHORT(7), 0);
  TearDown();
  Describe(state, f);
}

void BM_SaveUntouched(benchmark::State &state, long lines) {
  Files f(lines);
  f.Locate();
  StartUp();
  Save();  // the first Save of a run also takes the backup copies
  struct stat before {};
  ::stat(f.config.c_str(), &before);
  long renames = gConfigRenames + gAERenames;
  for (auto _ : state) {
    Save();
    state.PauseTiming();
    PmProcessEvents();  // the check the Save posts, measured apart (check_bench)
    HistoryClear();
    state.ResumeTiming();
  }
  struct stat after {};
  ::stat(f.config.c_str(), &after);
  if (after.st_ino != before.st_ino) state.SkipWithError("an untouched Save replaced CONFIG.SYS");
  state.counters["rewrites"] =
      benchmark::Counter(static_cast<double>(gConfigRenames + gAERenames - renames), benchmark::Counter::kAvgIterations);
  TearDown();
  Describe(state, f);
}

void BM_SaveChanged(benchmark::State &state, long lines) {
  Files f(lines);
  const std::string config1 = Changed(f.configText), ae1 = Changed(f.aeText);
  f.Locate();
  StartUp();
  Save();
  long configRenames = 0, aeRenames = 0, flushes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    PmProcessEvents();  // the check the last Save posted, measured apart (check_bench)
    HistoryClear();
    AtomicRewrite(f.config, &config1);
    AtomicRewrite(f.ae, &ae1);
    long c0 = gConfigRenames, a0 = gAERenames, f0 = gFlushes;
    state.ResumeTiming();
    Save();
    configRenames += gConfigRenames - c0;
    aeRenames += gAERenames - a0;
    flushes += gFlushes - f0;
  }
  if (configRenames == 0 || aeRenames == 0) state.SkipWithError("a changed Save replaced no file: nothing counted");
  state.counters["rewrites_config"] =
      benchmark::Counter(static_cast<double>(configRenames), benchmark::Counter::kAvgIterations);
  state.counters["rewrites_autoexec"] =
      benchmark::Counter(static_cast<double>(aeRenames), benchmark::Counter::kAvgIterations);
  state.counters["flushes"] = benchmark::Counter(static_cast<double>(flushes), benchmark::Counter::kAvgIterations);
  TearDown();
  Describe(state, f);
}

void BM_FloorConfig(benchmark::State &state, long lines) {
  Files f(lines);
  for (auto _ : state)
    if (!AtomicRewrite(f.config)) state.SkipWithError("atomic rewrite failed");
  Describe(state, f);
}

void BM_FloorAutoexec(benchmark::State &state, long lines) {
  Files f(lines);
  for (auto _ : state)
    if (!AtomicRewrite(f.ae)) state.SkipWithError("atomic rewrite failed");
  Describe(state, f);
}

void BM_FloorDurableConfig(benchmark::State &state, long lines) {
  Files f(lines);
  for (auto _ : state)
    if (!AtomicRewrite(f.config, nullptr, true)) state.SkipWithError("atomic rewrite failed");
  Describe(state, f);
}

void BM_FloorDurableAutoexec(benchmark::State &state, long lines) {
  Files f(lines);
  for (auto _ : state)
    if (!AtomicRewrite(f.ae, nullptr, true)) state.SkipWithError("atomic rewrite failed");
  Describe(state, f);
}

}  // namespace

int main(int argc, char **argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  unsetenv("VISUAL");
  unsetenv("EDITOR");
  PmSetMessageBoxHook([](HWND, const std::string &text, const std::string &caption, ULONG style) {
    if (caption == "Error") gErrors.push_back(text);
    return (style & 0x000F) == MB_YESNO ? ULONG(MBID_YES) : ULONG(MBID_OK);
  });
  const struct {
    const char *name;
    void (*fn)(benchmark::State &, long);
  } benches[] = {
      {"FloorConfig", BM_FloorConfig},
      {"FloorAutoexec", BM_FloorAutoexec},
      {"FloorDurableConfig", BM_FloorDurableConfig},
      {"FloorDurableAutoexec", BM_FloorDurableAutoexec},
      {"StartUp", BM_StartUp},
      {"Refresh", BM_Refresh},
      {"SaveUntouched", BM_SaveUntouched},
      {"SaveChanged", BM_SaveChanged},
  };
  // 0 lines: the sample files as they are.
  for (long lines : {0L, 10000L})
    for (const auto &b : benches)
      benchmark::RegisterBenchmark((std::string(b.name) + (lines ? "/10000" : "/sample")).c_str(), b.fn, lines)
          ->UseRealTime()
          ->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
