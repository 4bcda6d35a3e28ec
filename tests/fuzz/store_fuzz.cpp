// Fuzzes the entry store: random file contents (carriage returns, line
// feeds, Ctrl-Z, NUL, very long lines, no final line end) and random
// keywords and values, a few operations in a row on a real file, each
// result checked byte for byte against a small model of what the store
// promises, written here plainly and apart from the store's own code.
#include <fcntl.h>
#include <fuzzer/FuzzedDataProvider.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "store/qarnfunc.h"
#include "tests/proof_text.h"

namespace fs = std::filesystem;

namespace {

const char *const kRefused = "The new entry holds a line break, Ctrl-Z or NUL character; nothing was written.";

fs::path gDir, gFile, gTmp;

// ---------------------------------------------------------------- the model

using prooftext::Text;
using prooftext::TextLine;

std::string KeywordOf(const std::string &token) {
  std::string k = token.substr(0, token.find('\0'));
  return k.substr(0, 31);
}

bool Clean(const std::string &s) {
  for (char c : s)
    if (c == '\r' || c == '\n' || c == '\x1a' || c == '\0') return false;
  return true;
}

std::string Join(const std::vector<TextLine> &lines, const std::string &tail) {
  std::string out;
  for (const TextLine &l : lines) out += l.text + (l.hasEnd ? "\r\n" : "");
  return out + tail;
}

std::string ModelRead(const std::string &bytes, const std::string &token, char sep) {
  std::string k = KeywordOf(token);
  for (const TextLine &l : prooftext::Parse(bytes).lines) {
    if (!prooftext::BeginsWith(l.text, k)) continue;
    std::size_t at = l.text.find(sep);
    if (at != std::string::npos) return l.text.substr(at + 1);
  }
  return "";
}

struct Pick {
  int kind;  // 0: every line, 1: lines holding `byte`, 2: lines of odd length
  char byte;
  bool operator()(std::string_view line) const {
    if (kind == 1) return line.find(byte) != std::string_view::npos;
    if (kind == 2) return line.size() % 2 == 1;
    return true;
  }
};

// Replaces the lines chosen (every match, or the first picked) by `entry`,
// or appends `entry` on a line of its own when none is.
std::string ModelReplace(const std::string &bytes, const std::string &token, const std::string &entry, bool firstOnly,
                         const Pick *pick) {
  Text t = prooftext::Parse(bytes);
  std::string k = KeywordOf(token);
  bool any = false;
  for (TextLine &l : t.lines) {
    if (firstOnly && any) break;
    if (prooftext::BeginsWith(l.text, k) && (!pick || (*pick)(l.text))) {
      l = {entry, true};
      any = true;
    }
  }
  if (!any) {
    if (!t.lines.empty()) t.lines.back().hasEnd = true;
    t.lines.push_back({entry, true});
  }
  return Join(t.lines, t.tail);
}

std::string ModelDelete(const std::string &bytes, const std::string &token, bool firstOnly, const Pick *pick) {
  Text t = prooftext::Parse(bytes);
  std::string k = KeywordOf(token);
  std::vector<TextLine> kept;
  bool dropped = false;
  for (const TextLine &l : t.lines) {
    bool chosen = prooftext::BeginsWith(l.text, k) && (!pick || (*pick)(l.text)) && !(firstOnly && dropped);
    if (chosen) dropped = true;
    else kept.push_back(l);
  }
  return Join(kept, t.tail);
}

std::string ModelInsert(const std::string &bytes, const std::string &entry) {
  Text t = prooftext::Parse(bytes);
  t.lines.insert(t.lines.begin(), {entry, true});
  return Join(t.lines, t.tail);
}

// `entry` in front of the first line chosen (behind it with `after`), or
// on a line of its own at the end when none is.
std::string ModelInsertLine(const std::string &bytes, const std::string &token, const std::string &entry,
                            const Pick &pick, bool after) {
  Text t = prooftext::Parse(bytes);
  std::string k = KeywordOf(token);
  for (std::size_t i = 0; i < t.lines.size(); ++i) {
    if (!prooftext::BeginsWith(t.lines[i].text, k) || !pick(t.lines[i].text)) continue;
    if (after) t.lines[i].hasEnd = true;
    t.lines.insert(t.lines.begin() + static_cast<std::ptrdiff_t>(after ? i + 1 : i), {entry, true});
    return Join(t.lines, t.tail);
  }
  if (!t.lines.empty()) t.lines.back().hasEnd = true;
  t.lines.push_back({entry, true});
  return Join(t.lines, t.tail);
}

std::string ModelFind(const std::string &bytes, const std::string &token, const Pick &pick) {
  std::string k = KeywordOf(token);
  for (const TextLine &l : prooftext::Parse(bytes).lines)
    if (prooftext::BeginsWith(l.text, k) && pick(l.text)) return l.text;
  return "";
}

// ---------------------------------------------------------------- checks

std::optional<std::string> Slurp(const fs::path &p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void Put(const fs::path &p, const std::string &bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

[[noreturn]] void Fail(const char *op, const std::string &what) {
  std::fprintf(stderr, "store_fuzz: %s: %s\n", op, what.c_str());
  std::abort();
}

struct FileId {
  ino_t ino;
  struct timespec mtime;
};

FileId IdOf(const fs::path &p) {
  struct stat st {};
  ::stat(p.c_str(), &st);
  return {st.st_ino, st.st_mtim};
}

// A rewrite gave `result`; the model says the file should now hold
// `expected` (no value: the call is refused and nothing changes).
void CheckRewrite(const char *op, const std::string &result, const std::string &before,
                  const std::optional<std::string> &tmpBefore, const FileId &idBefore,
                  const std::optional<std::string> &expected) {
  auto now = Slurp(gFile);
  auto tmpNow = Slurp(gTmp);
  if (!expected) {
    if (result != kRefused) Fail(op, "not refused: \"" + result + "\"");
    if (now != before) Fail(op, "refused, yet the file changed");
    if (tmpNow != tmpBefore) Fail(op, "refused, yet the temporary file changed");
    return;
  }
  if (!result.empty()) Fail(op, "failed: " + result);
  if (now != *expected) Fail(op, "file differs from the model");
  if (tmpNow != *expected) Fail(op, "temporary file differs from the model");
  FileId id = IdOf(gFile);
  bool same = id.ino == idBefore.ino && id.mtime.tv_sec == idBefore.mtime.tv_sec &&
              id.mtime.tv_nsec == idBefore.mtime.tv_nsec;
  if (*expected == before && !same) Fail(op, "an unchanged text replaced the file");
  for (const auto &e : fs::directory_iterator(gDir)) {
    std::string name = e.path().filename().string();
    if (name != "CONFIG.SYS" && name != "~CONFIG.TMP") Fail(op, "left behind: " + name);
  }
}

// A keyword: random bytes, or the start of a line of the file with its
// letters' case changed at random (so that it matches now and then).
std::string TokenFrom(FuzzedDataProvider &fdp, const std::string &bytes) {
  if (fdp.ConsumeBool()) return fdp.ConsumeRandomLengthString(40);
  Text t = prooftext::Parse(bytes);
  if (t.lines.empty()) return fdp.ConsumeRandomLengthString(40);
  const std::string &line = t.lines[fdp.ConsumeIntegralInRange<std::size_t>(0, t.lines.size() - 1)].text;
  std::string token = line.substr(0, fdp.ConsumeIntegralInRange<std::size_t>(0, std::min<std::size_t>(line.size(), 40)));
  for (char &c : token)
    if (fdp.ConsumeBool()) c = static_cast<char>(c ^ ((c | 32) >= 'a' && (c | 32) <= 'z' ? 32 : 0));
  if (fdp.ConsumeBool()) token += fdp.ConsumeBool() ? "=" : " ";
  return token;
}

const char *const kOps[] = {"ReadEntry",   "ReadAEEntry", "FindLine",   "DeleteEntry",       "WriteEntry",
                            "InsertEntry", "ReplaceLine", "DeleteLine", "InsertLine before", "InsertLine after"};

// The reading calls (kind 0 to 2) and what the model says they give.
std::optional<std::string> Read(int kind, const std::string &file, const std::string &token, const Pick &pick) {
  if (kind == 0) return ReadEntry(file, token);
  if (kind == 1) return ReadAEEntry(file, token);
  return FindLine(file, token, pick);
}

std::string ModelAnswer(int kind, const std::string &bytes, const std::string &token, const Pick &pick) {
  if (kind == 0) return ModelRead(bytes, token, '=');
  if (kind == 1) return ModelRead(bytes, token, ' ');
  return ModelFind(bytes, token, pick);
}

// The rewrites (kind 3 to 9) and the text the model says they leave; no
// value when the call must be refused.
std::string Rewrite(int kind, const std::string &file, const std::string &tmp, const std::string &token,
                    const std::string &stg, const Pick &pick) {
  switch (kind) {
    case 3: return DeleteEntry(file, tmp, token);
    case 4: return WriteEntry(file, tmp, token, stg);
    case 5: return InsertEntry(file, tmp, token, stg);
    case 6: return ReplaceLine(file, tmp, token, pick, stg);
    case 7: return DeleteLine(file, tmp, token, pick);
    default: return InsertLine(file, tmp, token, pick, stg, kind == 9);
  }
}

std::optional<std::string> Expected(int kind, const std::string &bytes, const std::string &token,
                                    const std::string &stg, const Pick &pick) {
  bool clean = Clean(token) && (kind == 3 || kind == 7 || Clean(stg));
  if (!clean) return std::nullopt;
  switch (kind) {
    case 3: return ModelDelete(bytes, token, false, nullptr);
    case 4: return ModelReplace(bytes, token, token + stg, false, nullptr);
    case 5: return ModelInsert(bytes, token + stg);
    case 6: return ModelReplace(bytes, token, stg, true, &pick);
    case 7: return ModelDelete(bytes, token, true, &pick);
    default: return ModelInsertLine(bytes, token, stg, pick, kind == 9);
  }
}

// Up to eight calls in one batch, checked against the model as they go;
// the file changes only at Commit, and then to the model's text, in one
// replace (none when the text did not change).
void RunBatch(FuzzedDataProvider &fdp, const std::string &bytes) {
  const std::string file = gFile.string(), tmp = gTmp.string();
  FileId idBefore = IdOf(gFile);
  std::string model = bytes;
  {
    StoreBatch batch;
    int ops = fdp.ConsumeIntegralInRange(1, 8);
    for (int i = 0; i < ops && fdp.remaining_bytes() > 0; ++i) {
      int kind = fdp.ConsumeIntegralInRange(0, 10);
      std::string token = TokenFrom(fdp, model);
      std::string stg = fdp.ConsumeRandomLengthString(60);
      Pick pick{fdp.ConsumeIntegralInRange(0, 2), fdp.ConsumeIntegral<char>()};
      if (kind <= 2) {
        if (Read(kind, file, token, pick) != ModelAnswer(kind, model, token, pick))
          Fail(kOps[kind], "differs from the model in a batch");
      } else if (kind == 10) {
        if (ReadFileBytes(file) != model) Fail("ReadFileBytes", "bytes differ in a batch");
        if (!ReplaceFile(file, tmp, stg).empty()) Fail("ReplaceFile", "failed in a batch");
        model = stg;
      } else {
        std::string result = Rewrite(kind, file, tmp, token, stg, pick);
        std::optional<std::string> expected = Expected(kind, model, token, stg, pick);
        if (!expected && result != kRefused) Fail(kOps[kind], "not refused in a batch");
        if (expected && !result.empty()) Fail(kOps[kind], ("failed in a batch: " + result).c_str());
        if (expected) model = *expected;
      }
      if (*Slurp(gFile) != bytes) Fail("batch", "the file changed before Commit");
    }
    if (ReadFileBytes(file) != model) Fail("batch", "its text differs from the model");
    std::string failed = batch.Commit();
    if (!failed.empty()) Fail("Commit", failed);
  }
  if (*Slurp(gFile) != model) Fail("Commit", "file differs from the model");
  FileId id = IdOf(gFile);
  bool same = id.ino == idBefore.ino && id.mtime.tv_sec == idBefore.mtime.tv_sec &&
              id.mtime.tv_nsec == idBefore.mtime.tv_nsec;
  if ((model == bytes) != same) Fail("Commit", model == bytes ? "an unchanged text replaced the file" : "not written");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
  std::string tmpl = (base / "qarn-store-fuzz-XXXXXX").string();
  if (!::mkdtemp(tmpl.data())) std::abort();
  gDir = tmpl;
  gFile = gDir / "CONFIG.SYS";
  gTmp = gDir / "~CONFIG.TMP";
  std::atexit([] {
    std::error_code ec;
    fs::remove_all(gDir, ec);
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  FuzzedDataProvider fdp(data, size);
  std::string bytes = fdp.ConsumeRandomLengthString(8192);
  // Now and then a very long line somewhere.
  if (fdp.ConsumeBool() && fdp.ConsumeBool()) {
    std::size_t at = fdp.ConsumeIntegralInRange<std::size_t>(0, bytes.size());
    std::size_t len = fdp.ConsumeIntegralInRange<std::size_t>(200, 70000);
    bytes.insert(at, std::string(len, fdp.ConsumeIntegral<char>()));
  }
  std::error_code ec;
  fs::remove(gTmp, ec);
  Put(gFile, bytes);

  // Half the inputs run their calls in a batch: each call must see and
  // make the text as it would on the file, and only Commit writes it.
  if (fdp.ConsumeBool()) {
    RunBatch(fdp, bytes);
    return 0;
  }
  int ops = fdp.ConsumeIntegralInRange(1, 4);
  for (int i = 0; i < ops && fdp.remaining_bytes() > 0; ++i) {
    std::string before = *Slurp(gFile);
    auto tmpBefore = Slurp(gTmp);
    FileId idBefore = IdOf(gFile);
    int kind = fdp.ConsumeIntegralInRange(0, 10);
    std::string token = TokenFrom(fdp, before);
    std::string stg = fdp.ConsumeRandomLengthString(60);
    Pick pick{fdp.ConsumeIntegralInRange(0, 2), fdp.ConsumeIntegral<char>()};
    const std::string file = gFile.string(), tmp = gTmp.string();
    if (kind <= 2) {
      if (Read(kind, file, token, pick) != ModelAnswer(kind, before, token, pick)) Fail(kOps[kind], "differs from the model");
    } else if (kind == 10) {
      // Whole files go back exactly as given, no text rules applied.
      if (ReadFileBytes(file) != before) Fail("ReadFileBytes", "bytes differ");
      CheckRewrite("ReplaceFile", ReplaceFile(file, tmp, stg), before, tmpBefore, idBefore, stg);
    } else {
      CheckRewrite(kOps[kind], Rewrite(kind, file, tmp, token, stg, pick), before, tmpBefore, idBefore,
                   Expected(kind, before, token, stg, pick));
    }
  }
  return 0;
}
