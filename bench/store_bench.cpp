// The store's operations on generated CONFIG.SYS files of 100 to 100,000
// lines, each beside two baselines measured in the same run on the same
// file: the floor of one atomic rewrite (read the file, write a new file,
// flush it to disk, rename it over the old one), and `sed -i` making the
// same one-statement change.
//
// Every timed rewrite really changes the file: the replace alternates
// between two values, and the operations that would change the file again
// on the next round (append, delete, insert) get the old file back between
// rounds, outside the timed part.
//
// The files live in $QARN_BENCH_DIR, else in the temporary folder.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "bench/genconfig.h"
#include "bench/readfile.h"
#include "host/safefile.h"
#include "store/qarnfunc.h"

#ifndef QARN_EXAMPLES_DIR
#define QARN_EXAMPLES_DIR "examples/C"
#endif

extern char **environ;

namespace {

namespace fs = std::filesystem;

constexpr const char *kDPathA = "C:\\OS2;C:\\OS2\\SYSTEM;C:\\OS2\\INSTALL;C:\\;C:\\OS2\\BITMAP;";
constexpr const char *kDPathB = "C:\\OS2;C:\\OS2\\SYSTEM;C:\\OS2\\INSTALL;C:\\;C:\\OS2\\BITMAP;D:\\DATA;";

// The whole file, read straight into a string of its size.

bool WriteBytes(int fd, const std::string &data) {
  for (std::size_t done = 0; done < data.size();) {
    ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// The floor: what any program must do at the least to replace a file so
// that a crash leaves the old or the new text whole. `bytes` stands in for
// the new text; null writes back what was read. `durable` also flushes the
// folder after the rename, so that the new text survives a power cut too,
// as the store does.
bool AtomicRewrite(const fs::path &file, const std::string *bytes = nullptr, bool durable = false) {
  std::string data = benchfile::ReadBytes(file);
  fs::path next = file.parent_path() / ".floor.new";
  int fd = ::open(next.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  bool ok = WriteBytes(fd, bytes ? *bytes : data) && ::fsync(fd) == 0;
  ok = ::close(fd) == 0 && ok;
  if (!ok || ::rename(next.c_str(), file.c_str()) != 0) return false;
  if (!durable) return true;
  int dir = ::open(file.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ok = dir >= 0 && ::fsync(dir) == 0;
  if (dir >= 0) ::close(dir);
  return ok;
}

// sed, started as a program with its arguments (no shell between), its
// output thrown away; true when it ended well.
bool RunSed(const std::vector<std::string> &args) {
  std::vector<char *> argv;
  std::vector<std::string> words = args;
  words.insert(words.begin(), "sed");
  for (std::string &w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, "sed", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return false;
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A backslash stands for itself in a sed replacement only when doubled.
std::string SedText(const std::string &s) {
  std::string out;
  for (char c : s) {
    if (c == '\\' || c == '/' || c == '&') out += '\\';
    out += c;
  }
  return out;
}

struct Scratch {
  fs::path dir, file, tmp;
  std::string original;

  explicit Scratch(std::size_t lines) {
    const char *base = std::getenv("QARN_BENCH_DIR");
    std::string tmpl = ((base && *base ? fs::path(base) : fs::temp_directory_path()) / "qarn-bench-XXXXXX").string();
    if (!::mkdtemp(tmpl.data())) std::abort();
    dir = tmpl;
    file = dir / "CONFIG.SYS";
    tmp = dir / "~CONFIG.TMP";
    original = genconfig::Generate(genconfig::SampleLines(QARN_EXAMPLES_DIR "/CONFIG.SYS"), lines);
    Restore();
  }
  ~Scratch() {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  // The file as it was at the start, flushed, so no dirty pages of ours are
  // left for the next timed round to wait for.
  void Restore() const {
    if (!AtomicRewrite(file, &original)) std::abort();
  }
  std::string File() const { return file.string(); }
  std::string Tmp() const { return tmp.string(); }
};

void Describe(benchmark::State &state, const Scratch &s) {
  state.counters["lines"] = static_cast<double>(state.range(0));
  state.counters["bytes"] = static_cast<double>(s.original.size());
}

// ---------------------------------------------------------------- baselines

void BM_Floor(benchmark::State &state) {
  Scratch s(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state)
    if (!AtomicRewrite(s.file)) state.SkipWithError("atomic rewrite failed");
  Describe(state, s);
}

void BM_FloorDurable(benchmark::State &state) {
  Scratch s(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state)
    if (!AtomicRewrite(s.file, nullptr, true)) state.SkipWithError("atomic rewrite failed");
  Describe(state, s);
}

// One sed change of the file; `undo` says whether the file must be given
// back between rounds. The change is first checked against the store's:
// both must leave the same bytes.
void SedBench(benchmark::State &state, const std::vector<std::string> &script, bool undo,
              const std::function<std::string(const Scratch &)> &storeDoes) {
  Scratch s(static_cast<std::size_t>(state.range(0)));
  if (storeDoes) {
    if (!storeDoes(s).empty()) return state.SkipWithError("store failed");
    std::string byStore = benchfile::ReadBytes(s.file);
    s.Restore();
    if (!RunSed({"-i", "-e", script[0], s.File()}) || benchfile::ReadBytes(s.file) != byStore)
      return state.SkipWithError("sed does not make the store's change");
    s.Restore();
  }
  std::size_t round = 0;
  for (auto _ : state) {
    const std::string &e = script[round++ % script.size()];
    if (!RunSed({"-i", "-e", e, s.File()})) state.SkipWithError("sed failed");
    if (undo) {
      state.PauseTiming();
      s.Restore();
      state.ResumeTiming();
    }
  }
  Describe(state, s);
}

std::string SedReplace(const char *value) { return "s/^SET DPATH=.*/SET DPATH=" + SedText(value) + "\r/I"; }

void BM_SedReplace(benchmark::State &state) {
  SedBench(state, {SedReplace(kDPathB), SedReplace(kDPathA)}, false,
           [](const Scratch &s) { return WriteEntry(s.File(), s.Tmp(), "SET DPATH=", kDPathB); });
}

void BM_SedAppend(benchmark::State &state) {
  SedBench(state, {"$a SET QBENCH=ON\r"}, true,
           [](const Scratch &s) { return WriteEntry(s.File(), s.Tmp(), "SET QBENCH=", "ON"); });
}

void BM_SedDelete(benchmark::State &state) {
  SedBench(state, {"/^SET DPATH/Id"}, true, [](const Scratch &s) { return DeleteEntry(s.File(), s.Tmp(), "SET DPATH"); });
}

void BM_SedInsert(benchmark::State &state) {
  SedBench(state, {"1i IFS=HPFS.IFS /CACHE:64\r"}, true,
           [](const Scratch &s) { return InsertEntry(s.File(), s.Tmp(), "IFS=", "HPFS.IFS /CACHE:64"); });
}

void BM_SedRead(benchmark::State &state) {
  SedBench(state, {"/^SET DPATH=/I{s/^[^=]*=//p;q}"}, false, nullptr);
}

// ---------------------------------------------------------------- the store

void BM_ReadEntry(benchmark::State &state) {
  Scratch s(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    auto value = ReadEntry(s.File(), "SET DPATH");
    if (!value || value->empty()) state.SkipWithError("statement not found");
    benchmark::DoNotOptimize(value);
  }
  Describe(state, s);
}

void BM_WriteReplace(benchmark::State &state) {
  Scratch s(static_cast<std::size_t>(state.range(0)));
  std::size_t round = 0;
  for (auto _ : state) {
    std::string err = WriteEntry(s.File(), s.Tmp(), "SET DPATH=", round++ % 2 ? kDPathA : kDPathB);
    if (!err.empty()) state.SkipWithError(err.c_str());
  }
  Describe(state, s);
}

// A rewrite that is undone between rounds.
void Undone(benchmark::State &state, const std::function<std::string(const Scratch &)> &op) {
  Scratch s(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    std::string err = op(s);
    if (!err.empty()) state.SkipWithError(err.c_str());
    state.PauseTiming();
    s.Restore();
    state.ResumeTiming();
  }
  Describe(state, s);
}

void BM_WriteAppend(benchmark::State &state) {
  Undone(state, [](const Scratch &s) { return WriteEntry(s.File(), s.Tmp(), "SET QBENCH=", "ON"); });
}

void BM_DeleteEntry(benchmark::State &state) {
  Undone(state, [](const Scratch &s) { return DeleteEntry(s.File(), s.Tmp(), "SET DPATH"); });
}

void BM_InsertEntry(benchmark::State &state) {
  Undone(state, [](const Scratch &s) { return InsertEntry(s.File(), s.Tmp(), "IFS=", "HPFS.IFS /CACHE:64"); });
}

// An unchanged rewrite: the store leaves the file alone.
void BM_WriteUnchanged(benchmark::State &state) {
  Scratch s(static_cast<std::size_t>(state.range(0)));
  std::string value = *ReadEntry(s.File(), "SET DPATH");
  for (auto _ : state) {
    std::string err = WriteEntry(s.File(), s.Tmp(), "SET DPATH=", value);
    if (!err.empty()) state.SkipWithError(err.c_str());
  }
  Describe(state, s);
}

// What the lock costs: opening and reading the file as a rewrite does
// (locked, the name checked again after the lock) against as a read does.
void OpenBench(benchmark::State &state, bool lock) {
  Scratch s(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    safefile::OpenError error;
    auto f = safefile::Open(s.file, lock, error);
    if (!f) state.SkipWithError("open failed");
    benchmark::DoNotOptimize(f);
  }
  Describe(state, s);
}

void BM_OpenLocked(benchmark::State &state) { OpenBench(state, true); }
void BM_OpenUnlocked(benchmark::State &state) { OpenBench(state, false); }

}  // namespace

int main(int argc, char **argv) {
  // store_bench --generate LINES FILE writes the generated file of that
  // length, for the benchmarks of whole programs (bench/run).
  if (argc == 4 && std::string(argv[1]) == "--generate") {
    std::string text = genconfig::Generate(genconfig::SampleLines(QARN_EXAMPLES_DIR "/CONFIG.SYS"),
                                           std::strtoul(argv[2], nullptr, 10));
    return AtomicRewrite(argv[3], &text) ? 0 : 1;
  }
  // Each size in turn, so that the store and its baselines meet the disk in
  // the same state.
  const struct {
    const char *name;
    void (*fn)(benchmark::State &);
  } benches[] = {
      {"Floor", BM_Floor},
      {"FloorDurable", BM_FloorDurable},
      {"SedRead", BM_SedRead},
      {"ReadEntry", BM_ReadEntry},
      {"SedReplace", BM_SedReplace},
      {"WriteReplace", BM_WriteReplace},
      {"WriteUnchanged", BM_WriteUnchanged},
      {"SedAppend", BM_SedAppend},
      {"WriteAppend", BM_WriteAppend},
      {"SedDelete", BM_SedDelete},
      {"DeleteEntry", BM_DeleteEntry},
      {"SedInsert", BM_SedInsert},
      {"InsertEntry", BM_InsertEntry},
      {"OpenUnlocked", BM_OpenUnlocked},
      {"OpenLocked", BM_OpenLocked},
  };
  for (long lines : {100L, 1000L, 10000L, 100000L})
    for (const auto &b : benches)
      benchmark::RegisterBenchmark(b.name, b.fn)->Arg(lines)->UseRealTime()->Unit(benchmark::kMicrosecond);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
