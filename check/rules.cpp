// The statements of CONFIG.SYS and the rules for their values. The ranges
// are those the pages and their help panels give (the pages hold theirs
// inside the window code, so they are named here once more).
#include "check/rules.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace bootcheck {

namespace {

// Every statement OS/2 reads from CONFIG.SYS besides SET and REM.
constexpr std::string_view kKeywords[] = {
    "AUTOFAIL",   "BASEDEV",     "BREAK",       "BUFFERS",      "CALL",           "CLOCKSCALE",
    "CLOSEFILES", "CODEPAGE",    "COUNTRY",     "DEVICE",       "DEVICEHIGH",     "DEVINFO",
    "DISKCACHE",  "DLLBASING",   "DOS",         "DUMPPROCESS",  "EARLYMEMINIT",   "FAKEISS",
    "FCBS",       "FILES",       "I13PAGES",    "IFS",          "IOPL",           "LASTDRIVE",
    "LIBPATH",    "MAXWAIT",     "MEMMAN",      "NDWTIMER",     "PAUSEONERROR",   "PRINTMONBUFSIZE",
    "PRIORITY",   "PRIORITY_DISK_IO", "PROTECTONLY", "PROTSHELL", "PSD",           "RASKDATA",
    "REIPL",      "RESERVEDRIVELETTER", "RMSIZE", "RUN",          "SHELL",          "SUPPRESSPOPUPS",
    "SWAPPATH",   "SXFAKEHWFPU", "THREADS",     "TIMESLICE",    "TRACE",          "TRACEBUF",
    "TRAPDUMP",   "TRUEMODE",    "VIRTUALADDRESSLIMIT", "VME",
};

// Variables the system, its shell and the pages use.
constexpr std::string_view kSetNames[] = {
    "AUTOSTART", "BEGINLIBPATH", "BOOKSHELF",      "COMSPEC",   "DELDIR",     "DIRCMD",    "DPATH",
    "ENDLIBPATH", "EPMPATH",     "GLOSSARY",       "HELP",      "IPF_KEYS",   "KEYS",      "LANG",
    "OS2_SHELL",  "PATH",        "PROMPT",         "RESTARTOBJECTS", "RUNWORKPLACE", "SYSTEM_INI",
    "TEMP",       "TMP",         "USER_INI",       "VIDEO_DEVICES",
};

// Taken once: a later statement of the same keyword replaces an earlier one.
// DEVICE, BASEDEV, IFS, RUN, CALL, DEVINFO, PSD and TRACE may stand many times.
constexpr std::string_view kOnce[] = {
    "AUTOFAIL", "BREAK",     "BUFFERS",  "CLOCKSCALE",  "CODEPAGE",  "COUNTRY",       "DISKCACHE",
    "DLLBASING", "DOS",      "FCBS",     "FILES",       "IOPL",      "LASTDRIVE",     "LIBPATH",
    "MAXWAIT",  "MEMMAN",    "PAUSEONERROR", "PRIORITY", "PRIORITY_DISK_IO", "PROTECTONLY", "PROTSHELL",
    "REIPL",    "RMSIZE",    "SHELL",    "SUPPRESSPOPUPS", "SWAPPATH", "THREADS",      "TIMESLICE",
    "TRACEBUF", "VIRTUALADDRESSLIMIT",
};

// Each rule is checked by Number below: a whole decimal number from min to max inclusive, with the
// page named in the advice. FILES=10, for example, gives "10 is outside the range 20 to 255".
const std::vector<NumberRule> kNumbers = {
    {"BUFFERS", 1, 100, "System"},         {"FILES", 20, 255, "DOS Settings"},
    {"RMSIZE", 128, 640, "DOS Settings"},  {"MAXWAIT", 1, 255, "Task Settings"},
    {"THREADS", 64, 4095, "Task Settings"},
};

// A keyword whose value must be one of exactly two words. CheckValue compares them after trimming
// and upper-casing, so "dynamic" passes for PRIORITY.
struct WordRule {
  std::string_view keyword;
  std::array<std::string_view, 2> words;
  const char *page;
};
constexpr WordRule kWords[] = {
    {"PRIORITY", {"ABSOLUTE", "DYNAMIC"}, "Task Settings"},
    {"PROTECTONLY", {"YES", "NO"}, "System"},
    {"PRIORITY_DISK_IO", {"YES", "NO"}, "System"},
    {"BREAK", {"ON", "OFF"}, "DOS Settings"},
};

constexpr long kTimesliceMin = 32;      // milliseconds, the shortest
constexpr long kTimesliceMax = 65535;   // below 65536
constexpr long kThresholdMin = 4;       // DISKCACHE threshold, in sectors
constexpr long kThresholdMax = 128;
constexpr long kHpfsCacheMin = 1;       // /CACHE: in KB
constexpr long kHpfsCacheMax = 2048;
// The size must also be even; Hpfs checks that only after the range.
constexpr long kCreclMin = 2;           // /CRECL: in KB, even
constexpr long kCreclMax = 64;

// The cast to unsigned char keeps bytes above 127 of the code page from reaching toupper as
// negative values. What it does to such bytes depends on the C locale.
char Upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

std::string UpperCase(std::string_view s) {
  std::string out(s);
  for (char &c : out) c = Upper(c);
  return out;
}

// Only spaces and tabs are removed from either end, nothing else.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// Only s is upper-cased, so prefix must be given in capitals. Every call here passes "AC:",
// "/CACHE:" or "/CRECL:".
bool StartsNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (Upper(s[i]) != prefix[i]) return false;
  return true;
}

// Decimal digits and nothing else; no value for anything else or for a
// number too long to mean anything here.
std::optional<long> WholeNumber(std::string_view s) {
  // Nine digits at most keep n at or below 999999999, which fits any long (at least 32 bits), so
  // the loop cannot overflow. A sign, a blank inside or "12a" gives no value.
  s = Trim(s);
  if (s.empty() || s.size() > 9 || s.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
  long n = 0;
  for (char c : s) n = n * 10 + (c - '0');
  return n;
}

std::string Range(long min, long max) { return std::to_string(min) + " to " + std::to_string(max); }

// An exact, case-sensitive match: the lists hold capitals, so callers pass words already
// upper-cased.
template <std::size_t N>
bool Among(const std::string_view (&list)[N], std::string_view word) {
  return std::find(std::begin(list), std::end(list), word) != std::end(list);
}

template <std::size_t N>
std::string Nearest(const std::string_view (&list)[N], std::string_view word) {
  // A word that is empty or already known has no nearer one.
  if (word.empty() || Among(list, word)) return {};
  std::string best;
  // This starts above the largest limit (2), so the first candidate within its limit is always
  // taken. After that only a strictly smaller distance replaces it, so on a tie the earlier word
  // in the list wins.
  std::size_t bestDistance = 3;
  for (std::string_view known : list) {
    // Known words of three letters or fewer, such as DOS, RUN or IFS, are never offered.
    if (known.size() <= 3) continue;
    // One edit is allowed up to five letters, two for longer words. BUFERS is 1 from BUFFERS (7
    // letters, limit 2), so it gives BUFFERS; SHEL is 1 from SHELL (5 letters, limit 1), so it
    // gives SHELL.
    std::size_t limit = known.size() <= 5 ? 1 : 2;
    std::size_t d = EditDistance(word, known, limit);
    if (d <= limit && d < bestDistance) {
      best = known;
      bestDistance = d;
    }
  }
  return best;
}

// Checks in order and reports one problem at most: a blank value, then a value that is not a whole
// number, then one out of range. The advice always names the full range and the page.
void Number(std::vector<ValueProblem> &out, std::string_view value, const NumberRule &rule, const ShowText &show) {
  std::string advice = std::string("Write a number from ") + Range(rule.min, rule.max) + " (the " + rule.page +
                       " page's range).";
  std::optional<long> n = WholeNumber(value);
  if (Trim(value).empty())
    out.push_back({"the value is empty", advice});
  else if (!n)
    out.push_back({show(Trim(value)) + " is not a whole number", advice});
  else if (*n < rule.min || *n > rule.max)
    out.push_back({std::to_string(*n) + " is outside the range " + Range(rule.min, rule.max), advice});
}

void Timeslice(std::vector<ValueProblem> &out, std::string_view value, const ShowText &show) {
  const std::string advice = "Write TIMESLICE=x,y in milliseconds, x at least " + std::to_string(kTimesliceMin) +
                             ", y not less than x and at most " + std::to_string(kTimesliceMax) +
                             " (the Task Settings page's range), or remove the line for the system's default.";
  std::size_t comma = value.find(',');
  std::optional<long> x = WholeNumber(value.substr(0, comma));
  // With no comma both numbers are the first: TIMESLICE=32 makes x and y 32, and it passes.
  std::optional<long> y = comma == std::string_view::npos ? x : WholeNumber(value.substr(comma + 1));
  if (!x || !y) {
    out.push_back({show(Trim(value)) + " is not one or two whole numbers separated by a comma", advice});
    return;
  }
  // Only the first problem is reported. TIMESLICE=40,20 passes the lower bound and then gives "the
  // longest timeslice 20 is below the shortest, 40".
  if (*x < kTimesliceMin)
    out.push_back({"the shortest timeslice " + std::to_string(*x) + " is below " + std::to_string(kTimesliceMin),
                   advice});
  else if (*y < *x)
    out.push_back({"the longest timeslice " + std::to_string(*y) + " is below the shortest, " + std::to_string(*x),
                   advice});
  else if (*y > kTimesliceMax)
    out.push_back({std::to_string(*y) + " is above " + std::to_string(kTimesliceMax), advice});
}

// size[,LW][,threshold][,AC:drives], as the FAT Cache page writes it; the
// size may be D, the system's default.
void DiskCache(std::vector<ValueProblem> &out, std::string_view value, const ShowText &show) {
  const std::string advice =
      "Write DISKCACHE=size[,LW][,threshold][,AC:drives], for example 1024,LW,32,AC:C (the FAT Cache page's form); "
      "the threshold is " + Range(kThresholdMin, kThresholdMax) + ".";
  std::vector<std::string_view> items;
  // Items are split at commas and trimmed. The loop pushes at least one item, even for an empty
  // value, so items.front() below always exists. 1024,LW,32,AC:CD gives 1024, LW, 32 and AC:CD.
  for (std::size_t at = 0;;) {
    std::size_t comma = value.find(',', at);
    // AC: takes the rest, commas and all.
    if (StartsNoCase(Trim(value.substr(at)), "AC:")) comma = std::string_view::npos;
    items.push_back(Trim(value.substr(at, comma == std::string_view::npos ? std::string_view::npos : comma - at)));
    if (comma == std::string_view::npos) break;
    at = comma + 1;
  }
  // The first item is the size: any number WholeNumber accepts, or D in either case.
  std::string_view size = items.front();
  if (size.empty())
    out.push_back({"the cache size is missing", advice});
  else if (!WholeNumber(size) && UpperCase(size) != "D")
    out.push_back({"the cache size " + show(size) + " is not a number", advice});
  // Later items may come in any order and may repeat. Each is LW, AC: with letters, a threshold
  // number, or else unknown.
  for (std::size_t i = 1; i < items.size(); ++i) {
    std::string_view item = items[i];
    std::string upper = UpperCase(item);
    if (upper == "LW") continue;
    if (StartsNoCase(item, "AC:")) {
      std::string_view drives = item.substr(3);
      // Only ASCII letters count, since isalpha alone may accept bytes above 127 in some locales.
      // AC: with nothing after it is reported as well.
      bool letters = !drives.empty() && std::all_of(drives.begin(), drives.end(), [](char c) {
        return std::isalpha(static_cast<unsigned char>(c)) && static_cast<unsigned char>(c) < 0x80;
      });
      if (!letters) out.push_back({"AC: takes drive letters alone, not " + show(drives), advice});
      continue;
    }
    // Any whole number after the size is taken as the threshold and checked against 4 to 128.
    if (std::optional<long> t = WholeNumber(item)) {
      if (*t < kThresholdMin || *t > kThresholdMax)
        out.push_back({"the threshold " + std::to_string(*t) + " is outside the range " +
                           Range(kThresholdMin, kThresholdMax),
                       advice});
      continue;
    }
    out.push_back({"unknown item " + show(item), advice});
  }
}

// HIGH or LOW, UMB or NOUMB, separated by a comma.
void Dos(std::vector<ValueProblem> &out, std::string_view value, const ShowText &show) {
  const std::string advice = "Write DOS=HIGH or LOW, then ,UMB or ,NOUMB: DOS=HIGH,UMB (the DOS Settings page's form).";
  // Counts rather than flags, so DOS=HIGH,LOW or DOS=UMB,NOUMB is caught. Neither part is
  // required, so DOS=HIGH alone passes.
  int load = 0, umb = 0;
  for (std::size_t at = 0;;) {
    std::size_t comma = value.find(',', at);
    std::string_view item = Trim(value.substr(at, comma == std::string_view::npos ? std::string_view::npos : comma - at));
    // An empty item, as after the comma in DOS=HIGH, is reported as empty rather than as unknown.
    std::string upper = UpperCase(item);
    if (upper == "HIGH" || upper == "LOW")
      ++load;
    else if (upper == "UMB" || upper == "NOUMB")
      ++umb;
    else
      out.push_back({item.empty() ? "an item is empty" : "unknown item " + show(item), advice});
    if (comma == std::string_view::npos) break;
    at = comma + 1;
  }
  if (load > 1) out.push_back({"HIGH or LOW is given more than once", advice});
  if (umb > 1) out.push_back({"UMB or NOUMB is given more than once", advice});
}

// The switches of the IFS line that loads HPFS.IFS, as the HPFS Cache page
// shows them.
void Hpfs(std::vector<ValueProblem> &out, std::string_view value, const ShowText &show) {
  value = Trim(value);
  std::size_t blank = value.find_first_of(" \t");
  // The driver is the first word. Its name after the last \, / or : must be HPFS.IFS in any case,
  // or nothing is checked; C:\OS2\HPFS.IFS and hpfs.ifs both pass.
  std::string driver = UpperCase(value.substr(0, blank));
  std::size_t slash = driver.find_last_of("\\/:");
  if ((slash == std::string::npos ? driver : driver.substr(slash + 1)) != "HPFS.IFS") return;
  std::string_view rest = blank == std::string_view::npos ? std::string_view() : value.substr(blank);
  // Words are split at blanks and tabs. Switches other than /CACHE: and /CRECL: are skipped, and
  // each of these two is checked every time it stands.
  while (!rest.empty()) {
    rest = Trim(rest);
    std::size_t end = rest.find_first_of(" \t");
    std::string_view word = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end);
    bool cache = StartsNoCase(word, "/CACHE:"), crecl = StartsNoCase(word, "/CRECL:");
    if (!cache && !crecl) continue;
    std::string_view number = word.substr(7);  // both switch names have 7 characters
    long min = cache ? kHpfsCacheMin : kCreclMin, max = cache ? kHpfsCacheMax : kCreclMax;
    std::string advice = std::string(cache ? "Write /CACHE: with a size in KB from " : "Write /CRECL: with an even size in KB from ") +
                         Range(min, max) + " (the HPFS Cache page's range).";
    // /CACHE:4096 gives "/CACHE:4096: 4096 is outside the range 1 to 2048". /CRECL:33 is in range
    // but odd, so it gets the evenness problem.
    std::optional<long> n = WholeNumber(number);
    if (!n)
      out.push_back({show(word) + " does not give a whole number", advice});
    else if (*n < min || *n > max)
      out.push_back({show(word) + ": " + std::to_string(*n) + " is outside the range " + Range(min, max), advice});
    else if (crecl && *n % 2)
      out.push_back({show(word) + ": the record size must be even", advice});
  }
}

}  // namespace

// SET and REM are known but kept out of kKeywords, so NearestKeyword never offers them.
bool IsKnownKeyword(std::string_view keyword) { return keyword == "SET" || keyword == "REM" || Among(kKeywords, keyword); }

bool IsKnownSetName(std::string_view name) { return Among(kSetNames, name); }

std::string NearestKeyword(std::string_view word) { return Nearest(kKeywords, word); }

std::string NearestSetName(std::string_view name) { return Nearest(kSetNames, name); }

// Every SET statement, whatever its name, is taken once; the caller passes it as "SET NAME".
bool TakenOnce(std::string_view keyword) { return keyword.starts_with("SET ") || Among(kOnce, keyword); }

std::size_t EditDistance(std::string_view a, std::string_view b, std::size_t limit) {
  // The distance is at least the difference in length, so a larger gap ends at once: BUFFERS
  // against BUF differ by 4, which with limit 2 gives 3 without a table.
  if ((a.size() > b.size() ? a.size() - b.size() : b.size() - a.size()) > limit) return limit + 1;
  // Three rows of the optimal string alignment table.
  std::vector<std::size_t> before(b.size() + 1), last(b.size() + 1), row(b.size() + 1);
  // last starts as row 0, the cost of j insertions. before holds the row above last, for swaps.
  for (std::size_t j = 0; j <= b.size(); ++j) last[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    row[0] = i;
    std::size_t least = row[0];
    for (std::size_t j = 1; j <= b.size(); ++j) {
      std::size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
      row[j] = std::min({last[j] + 1, row[j - 1] + 1, last[j - 1] + cost});
      // A swap of the two letters just read costs one. BRAEK against BREAK gives 1 through the
      // swap, where changes alone would give 2.
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) row[j] = std::min(row[j], before[j - 2] + 1);
      least = std::min(least, row[j]);
    }
    // When every cell of the row is above limit, counting stops and gives limit + 1.
    if (least > limit) return limit + 1;
    // Rotates the buffers: before gets the old last, last the new row, and row the oldest buffer
    // to overwrite.
    std::swap(before, last);
    std::swap(last, row);
  }
  // last now holds the final row; its end is the distance, capped at limit + 1.
  return std::min(last[b.size()], limit + 1);
}

// Each table and each special form is tried on its own. keyword is matched exactly, so it must
// arrive in capitals, and a keyword with no rule gives an empty list.
std::vector<ValueProblem> CheckValue(std::string_view keyword, std::string_view value, const ShowText &show) {
  std::vector<ValueProblem> out;
  for (const NumberRule &rule : kNumbers)
    if (keyword == rule.keyword) Number(out, value, rule, show);
  for (const WordRule &rule : kWords) {
    if (keyword != rule.keyword) continue;
    std::string upper = UpperCase(Trim(value));
    if (upper != rule.words[0] && upper != rule.words[1])
      out.push_back({Trim(value).empty() ? "the value is empty"
                                         : show(Trim(value)) + " is neither " + std::string(rule.words[0]) + " nor " +
                                               std::string(rule.words[1]),
                     "Write " + std::string(rule.words[0]) + " or " + std::string(rule.words[1]) + " (the " +
                         rule.page + " page's choice)."});
  }
  // IFS values are checked only when the line loads HPFS.IFS.
  if (keyword == "TIMESLICE") Timeslice(out, value, show);
  if (keyword == "DISKCACHE") DiskCache(out, value, show);
  if (keyword == "DOS") Dos(out, value, show);
  if (keyword == "IFS") Hpfs(out, value, show);
  return out;
}

// The same table CheckValue uses, so help and tests see the ranges that are enforced.
const std::vector<NumberRule> &NumberRules() { return kNumbers; }

}  // namespace bootcheck
