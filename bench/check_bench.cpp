// The boot check of a generated CONFIG.SYS of 100 to 10,000 lines (with the
// sample AUTOEXEC.BAT) on a drive C: that holds what the sample names,
// beside the read of the same file in the same run. The generated driver
// and program lines name files that are not there, so every one of them is
// looked up on the disk and reported: the dearest case.
//
// The files live in $QARN_BENCH_DIR, else in the temporary folder.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/genconfig.h"
#include "check/bootcheck.h"
#include "host/hostpath.h"
#include "store/qarnfunc.h"
#include "tests/check_tree.h"

namespace {

namespace fs = std::filesystem;

struct Scratch {
  fs::path dir, config, autoexec;

  explicit Scratch(std::size_t lines) {
    const char *base = std::getenv("QARN_BENCH_DIR");
    std::string tmpl = ((base && *base ? fs::path(base) : fs::temp_directory_path()) / "qarn-check-XXXXXX").string();
    if (!::mkdtemp(tmpl.data()) || !checktree::MakeSampleTree(fs::path(tmpl) / "C")) std::abort();
    dir = tmpl;
    config = dir / "CONFIG.SYS";
    autoexec = dir / "AUTOEXEC.BAT";
    std::ofstream(config, std::ios::binary)
        << genconfig::Generate(genconfig::SampleLines(QARN_EXAMPLES_DIR "/CONFIG.SYS"), lines);
    std::ofstream(autoexec, std::ios::binary) << checktree::ReadSample("AUTOEXEC.BAT");
    ClearDriveMap();
    SetDriveMap('C', dir / "C");
  }
  ~Scratch() {
    ClearDriveMap();
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
};

// Reading both files, as the check must first.
void ReadFiles(benchmark::State &state) {
  Scratch s(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    auto config = ReadFileBytes(s.config.string());
    auto autoexec = ReadFileBytes(s.autoexec.string());
    if (!config || !autoexec) state.SkipWithError("cannot read the files");
    benchmark::DoNotOptimize(config);
  }
  state.counters["bytes"] = static_cast<double>(fs::file_size(s.config));
}

// Reading both files and checking them, as qarnctl check does.
void ReadAndCheck(benchmark::State &state) {
  Scratch s(static_cast<std::size_t>(state.range(0)));
  auto cp = LoadCodePage(850);
  if (!cp) state.SkipWithError("code page 850 cannot be loaded");
  std::size_t findings = 0;
  for (auto _ : state) {
    auto config = ReadFileBytes(s.config.string());
    auto autoexec = ReadFileBytes(s.autoexec.string());
    if (!config || !autoexec || !cp) break;
    BootCheck check = CheckStartupFiles(*config, *autoexec, *cp, 'C');
    findings = check.findings.size();
    benchmark::DoNotOptimize(check);
  }
  state.counters["bytes"] = static_cast<double>(fs::file_size(s.config));
  state.counters["findings"] = static_cast<double>(findings);
}

}  // namespace

BENCHMARK(ReadFiles)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ReadAndCheck)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
