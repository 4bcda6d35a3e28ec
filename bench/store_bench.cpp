// How long one read and one rewrite of a start-up file take, for the sample
// CONFIG.SYS and for a file a hundred times its size.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "store/qarnfunc.h"

#ifndef QARN_EXAMPLES_DIR
#define QARN_EXAMPLES_DIR "examples"
#endif

namespace {

namespace fs = std::filesystem;

struct Scratch {
  fs::path dir;
  fs::path file;
  fs::path tmp;
  explicit Scratch(int copies) {
    std::string tmpl = (fs::temp_directory_path() / "qarn-bench-XXXXXX").string();
    dir = mkdtemp(tmpl.data());
    file = dir / "CONFIG.SYS";
    tmp = dir / "~CONFIG.TMP";
    std::ifstream in(fs::path(QARN_EXAMPLES_DIR) / "CONFIG.SYS", std::ios::binary);
    std::stringstream sample;
    sample << in.rdbuf();
    std::ofstream out(file, std::ios::binary);
    for (int i = 0; i < copies; ++i) out << sample.str();
  }
  ~Scratch() { fs::remove_all(dir); }
};

void BM_ReadEntry(benchmark::State &state) {
  Scratch s(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(ReadEntry(s.file.string(), "SET DPATH"));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(fs::file_size(s.file)));
}

void BM_WriteEntry(benchmark::State &state) {
  Scratch s(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    std::string err = WriteEntry(s.file.string(), s.tmp.string(), "SET DPATH=", "C:\\OS2;C:\\OS2\\SYSTEM");
    if (!err.empty()) state.SkipWithError(err.c_str());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(fs::file_size(s.file)));
}

BENCHMARK(BM_ReadEntry)->Arg(1)->Arg(100);
BENCHMARK(BM_WriteEntry)->Arg(1)->Arg(100);

}  // namespace

BENCHMARK_MAIN();
