// Profiles as plain INI files that a person can read and edit. Values are kept
// verbatim (a backslash is just a character), other sections and keys and
// their comments survive a write, and every write replaces the file whole.
#include <QSaveFile>
#include <QString>

#define SI_NO_CONVERSION  // bytes in, bytes out
#include <SimpleIni.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

#include "host/hostpath.h"
#include "pm/internal.h"

namespace fs = std::filesystem;

namespace {

struct Profile {
  fs::path path;
  bool writable = false;
  CSimpleIniA ini{false, false, false};
};

std::map<HINI, std::unique_ptr<Profile>> g_profiles;

bool writable(const fs::path &p) {
  std::error_code ec;
  auto perms = fs::status(p, ec).permissions();
  if (ec) return false;
  // Root may write anything; a file without write bits still counts as read-only.
  bool anyWrite = (perms & (fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write)) !=
                  fs::perms::none;
  return anyWrite && access(p.c_str(), W_OK) == 0;
}

Profile *find(HINI h) {
  auto it = g_profiles.find(h);
  return it == g_profiles.end() ? nullptr : it->second.get();
}

bool save(Profile &p) {
  std::string text;
  if (p.ini.Save(text) < 0) return false;
  QSaveFile out(QString::fromStdString(p.path.string()));
  out.setDirectWriteFallback(true);  // a bind-mounted profile cannot be renamed over
  if (!out.open(QIODevice::WriteOnly)) return false;
  if (out.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size())) {
    out.cancelWriting();
    return false;
  }
  return out.commit();
}

}  // namespace

HINI PrfOpenProfile(HAB, std::string_view filename) {
  auto host = HostPath(filename);
  if (!host) return 0;
  auto p = std::make_unique<Profile>();
  p->path = *host;
  p->ini.SetSpaces(false);
  std::error_code ec;
  if (fs::exists(p->path, ec)) {
    // A profile that can only be read still tells what it holds.
    if (!fs::is_regular_file(p->path, ec)) return 0;
    p->writable = writable(p->path);
    std::ifstream in(p->path, std::ios::binary);
    if (!in) return 0;
    std::ostringstream text;
    text << in.rdbuf();
    if (p->ini.LoadData(text.str()) < 0) return 0;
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
  if (p->ini.SetValue(std::string(app).c_str(), std::string(key).c_str(), std::string(value).c_str()) < 0)
    return FALSE;
  return save(*p) ? TRUE : FALSE;
}
