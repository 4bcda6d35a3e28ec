// OS/2 file names on a Linux host.
#include "host/hostpath.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::map<char, fs::path>& DriveTable() {
  static std::map<char, fs::path> table;
  return table;
}

char Upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

bool IsDriveLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool HasDrive(std::string_view name) { return name.size() >= 2 && IsDriveLetter(name[0]) && name[1] == ':'; }

// OS/2 itself takes '/' as well as '\' between the parts of a name.
bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (Upper(a[i]) != Upper(b[i])) return false;
  return true;
}

std::vector<std::string> SplitParts(std::string_view rest) {
  std::vector<std::string> parts;
  std::string part;
  for (char c : rest) {
    if (IsSeparator(c)) {
      if (!part.empty()) parts.push_back(part);
      part.clear();
    } else {
      part += c;
    }
  }
  if (!part.empty()) parts.push_back(part);
  return parts;
}

// The entry of `dir` spelt like `part` in any case; the lowest name wins
// when several spellings exist, so the choice does not depend on the
// order the directory happens to list them in.
std::optional<std::string> FindIgnoringCase(const fs::path& dir, const std::string& part) {
  std::error_code ec;
  fs::directory_iterator it(dir.empty() ? fs::path(".") : dir, ec);
  if (ec) return std::nullopt;
  std::optional<std::string> found;
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) break;
    std::string entry = it->path().filename().string();
    if (SameIgnoringCase(entry, part) && (!found || entry < *found)) found = entry;
  }
  return found;
}

// Walks `parts` from `base`. "." and ".." are taken as names, as OS/2 does;
// ".." never climbs above a drive's folder.
fs::path Resolve(fs::path base, const std::vector<std::string>& parts, bool onDrive) {
  std::vector<std::string> done;
  for (const std::string& part : parts) {
    if (part == ".") continue;
    if (part == "..") {
      if (!done.empty() && done.back() != "..")
        done.pop_back();
      else if (!onDrive)
        done.push_back(part);
      continue;
    }
    done.push_back(part);
  }

  fs::path result = std::move(base);
  bool lookUp = true;  // once a part is missing, nothing below it can exist
  for (const std::string& part : done) {
    if (part == ".." || !lookUp) {
      result /= part;
      continue;
    }
    std::error_code ec;
    if (fs::exists(fs::symlink_status(result / part, ec))) {
      result /= part;
    } else if (auto found = FindIgnoringCase(result, part)) {
      result /= *found;
    } else {
      result /= part;
      lookUp = false;
    }
  }
  return result;
}

// A file search pattern: '*' any run of characters, '?' one character,
// letters in any case.
bool GlobMatch(std::string_view pattern, std::string_view name) {
  std::size_t p = 0, n = 0, starP = std::string_view::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starN = n;
    } else if (p < pattern.size() && (pattern[p] == '?' || Upper(pattern[p]) == Upper(name[n]))) {
      ++p;
      ++n;
    } else if (starP != std::string_view::npos) {
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

// As on OS/2, "NAME.*" also finds NAME without an extension ("*.*" finds all).
bool SearchMatch(std::string_view pattern, std::string_view name) {
  if (GlobMatch(pattern, name)) return true;
  if (pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*")
    return name.find('.') == std::string_view::npos && GlobMatch(pattern.substr(0, pattern.size() - 2), name);
  return false;
}

bool IsOrdinaryFile(const fs::path& p) {
  std::string leaf = p.filename().string();
  if (leaf.empty() || leaf[0] == '.') return false;
  std::error_code ec;
  return fs::is_regular_file(fs::status(p, ec));
}

}  // namespace

void SetDriveMap(char drive, const fs::path& folder) {
  if (IsDriveLetter(drive)) DriveTable()[Upper(drive)] = folder;
}

void ClearDriveMap() { DriveTable().clear(); }

std::optional<fs::path> DriveFolder(char drive) {
  auto it = DriveTable().find(Upper(drive));
  if (it == DriveTable().end()) return std::nullopt;
  return it->second;
}

std::optional<fs::path> HostPath(std::string_view name) {
  if (name.empty()) return std::nullopt;
  if (HasDrive(name)) {
    auto folder = DriveFolder(name[0]);
    if (!folder) return std::nullopt;
    // "C:NAME" is taken from the drive's root: there is no current
    // directory per drive on the host.
    return Resolve(*folder, SplitParts(name.substr(2)), true);
  }
  if (name.find('\\') == std::string_view::npos) return fs::path(name);
  // "\NAME" or "\\SERVER\SHARE" would need a current drive or a network:
  // neither exists here.
  if (IsSeparator(name[0])) return std::nullopt;
  return Resolve(fs::path(), SplitParts(name), false);
}

bool HostFileExists(std::string_view name) {
  std::size_t cut = name.find_last_of(HasDrive(name) || name.find('\\') != std::string_view::npos ? "\\/" : "/");
  if (cut == std::string_view::npos && HasDrive(name)) cut = 1;  // "C:*.SYS"
  std::string_view dir = cut == std::string_view::npos ? std::string_view() : name.substr(0, cut + 1);
  std::string_view leaf = cut == std::string_view::npos ? name : name.substr(cut + 1);

  if (leaf.find_first_of("*?") == std::string_view::npos) {
    auto host = HostPath(name);
    return host && IsOrdinaryFile(*host);
  }

  std::optional<fs::path> folder = dir.empty() ? fs::path() : HostPath(dir);
  if (!folder) return false;
  std::error_code ec;
  fs::directory_iterator it(folder->empty() ? fs::path(".") : *folder, ec);
  if (ec) return false;
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) return false;
    if (SearchMatch(leaf, it->path().filename().string()) && IsOrdinaryFile(it->path())) return true;
  }
  return false;
}

bool HostPathExists(std::string_view name) {
  auto host = HostPath(name);
  if (!host) return false;
  std::error_code ec;
  return fs::exists(fs::status(*host, ec));
}

std::optional<fs::path> AbsoluteHostPath(std::string_view name) {
  std::optional<fs::path> host = HostPath(name);
  if (!host) return host;
  std::error_code ec;
  fs::path full = fs::absolute(*host, ec);
  return ec ? *host : full;
}
