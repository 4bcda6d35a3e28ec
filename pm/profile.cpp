// Profiles as plain INI files that a person can read and edit. Values are kept
// verbatim (a backslash is just a character). A write changes the one line
// of the value and nothing else: comments, lines without '=', duplicate keys
// and unknown sections stay byte for byte. The file is replaced as carefully
// as a start-up file (host/safefile.h), and only when a value changes.
#define SI_NO_CONVERSION  // bytes in, bytes out
#include <SimpleIni.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>

#include "host/hostpath.h"
#include "host/safefile.h"
#include "pm/internal.h"

namespace fs = std::filesystem;

namespace {

struct Profile {
  fs::path path;
  bool writable = false;
  std::string text;  // the file as it stands, changed line by line
  CSimpleIniA ini{false, false, false};
};

std::map<HINI, std::unique_ptr<Profile>> g_profiles;

bool writable(const fs::path &p) {
  struct stat st {};
  if (::stat(p.c_str(), &st) != 0) return false;
  // Root may write anything; a file without write bits still counts as read-only.
  return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0 && ::access(p.c_str(), W_OK) == 0;
}

Profile *find(HINI h) {
  auto it = g_profiles.find(h);
  return it == g_profiles.end() ? nullptr : it->second.get();
}

std::string trim(std::string_view s) {
  std::size_t b = s.find_first_not_of(" \t"), e = s.find_last_not_of(" \t\r");
  return b == std::string_view::npos ? std::string() : std::string(s.substr(b, e - b + 1));
}

bool sameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// Sets `key` in `section` in the text of an INI file: the value of its last
// line there (the one a reader takes) is replaced; a missing key goes
// behind the section's last line, a missing section at the end.
std::string withValue(const std::string &text, std::string_view section, std::string_view key, std::string_view value) {
  const std::string eol = text.find("\r\n") != std::string::npos ? "\r\n" : "\n";
  std::size_t keyLine = std::string::npos, keyEq = 0;  // the key's last line, and its '='
  std::size_t sectionEnd = std::string::npos;          // behind the section's last non-blank line
  bool inSection = false;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = text.find('\n', at);
    std::size_t next = end == std::string::npos ? text.size() : end + 1;
    std::string line = trim(std::string_view(text).substr(at, next - at));
    if (!line.empty() && line.front() == '[') {
      std::size_t close = line.find(']');
      inSection = close != std::string::npos && sameName(trim(line.substr(1, close - 1)), section);
    } else if (inSection && !line.empty()) {
      sectionEnd = next;
      std::size_t eq = text.find('=', at);
      if (line[0] != ';' && line[0] != '#' && eq < next && sameName(trim(std::string_view(text).substr(at, eq - at)), key)) {
        keyLine = at;
        keyEq = eq;
      }
    }
    if (inSection && !line.empty() && line.front() == '[') sectionEnd = next;
    at = next;
  }
  if (keyLine != std::string::npos) {
    std::size_t end = text.find('\n', keyEq);
    std::size_t valueEnd = end == std::string::npos ? text.size() : (end > keyEq && text[end - 1] == '\r' ? end - 1 : end);
    std::size_t valueStart = std::min(text.find_first_not_of(" \t", keyEq + 1), valueEnd);  // blanks before it stay
    return text.substr(0, valueStart) + std::string(value) + text.substr(valueEnd);
  }
  std::string entry = std::string(key) + "=" + std::string(value) + eol;
  if (sectionEnd != std::string::npos) {
    std::string before = text.substr(0, sectionEnd);
    if (!before.empty() && before.back() != '\n') before += eol;
    return before + entry + text.substr(sectionEnd);
  }
  std::string out = text;
  if (!out.empty() && out.back() != '\n') out += eol;
  if (!out.empty()) out += eol;
  return out + "[" + std::string(section) + "]" + eol + entry;
}

}  // namespace

HINI PrfOpenProfile(HAB, std::string_view filename) {
  auto host = HostPath(filename);
  if (!host) return 0;
  auto p = std::make_unique<Profile>();
  p->path = *host;
  std::error_code ec;
  if (fs::exists(fs::symlink_status(p->path, ec))) {
    // A profile that can only be read still tells what it holds.
    auto text = safefile::ReadRegular(p->path);
    if (!text) return 0;
    p->writable = writable(p->path);
    p->text = std::move(*text);
    if (p->ini.LoadData(p->text) < 0) return 0;
  } else {
    fs::path dir = p->path.parent_path().empty() ? fs::path(".") : p->path.parent_path();
    if (!fs::is_directory(dir, ec) || !writable(dir)) return 0;
    p->writable = true;
  }
  HINI h = PmNewHandle();
  g_profiles[h] = std::move(p);
  return h;
}

BOOL PrfCloseProfile(HINI hini) { return g_profiles.erase(hini) ? TRUE : FALSE; }

ULONG PrfQueryProfileString(HINI hini, std::string_view app, std::string_view key,
                            std::string_view defaultValue, char *pBuffer, ULONG cchBufferMax) {
  if (!pBuffer || cchBufferMax == 0) return 0;
  std::string value(defaultValue);
  if (Profile *p = find(hini)) {
    if (const char *v = p->ini.GetValue(std::string(app).c_str(), std::string(key).c_str(), nullptr))
      value = v;
  }
  std::size_t n = std::min<std::size_t>(value.size(), cchBufferMax - 1);
  value.copy(pBuffer, n);
  pBuffer[n] = '\0';
  return static_cast<ULONG>(n + 1);
}

BOOL PrfWriteProfileString(HINI hini, std::string_view app, std::string_view key, std::string_view value) {
  Profile *p = find(hini);
  if (!p || !p->writable) return FALSE;
  // A line break would start another key or section of its own.
  for (std::string_view s : {app, key, value})
    if (s.find_first_of(std::string_view("\r\n\x1a\0", 4)) != std::string_view::npos) return FALSE;
  // A value already there is not written again: a Save rewrites no profile.
  const char *now = p->ini.GetValue(std::string(app).c_str(), std::string(key).c_str(), nullptr);
  if (now && std::string_view(now) == value) return TRUE;
  std::string text = withValue(p->text, app, key, value);
  if (!safefile::WriteWhole(p->path, text, 0666)) return FALSE;
  p->text = std::move(text);
  p->ini.Reset();
  return p->ini.LoadData(p->text) < 0 ? FALSE : TRUE;
}
