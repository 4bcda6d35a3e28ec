/*
 * Decides which CONFIG.SYS and AUTOEXEC.BAT to use and their code page, taking the command line
 * first, then the profile, then fixed defaults. It also fills the shared drive map that turns OS/2
 * drive letters into host folders. ChooseFiles runs at start-up: it maps the profile's drives,
 * lets the command-line drives replace them, then maps a host-path CONFIG.SYS's boot drive if that
 * drive is still unmapped. FilesOfConfig and FilesOfDrive serve files opened later by hand. Both
 * rely on BootDriveOf and on fileNoCase, which finds a name in any letter case.
 */
#include "app/filechoice.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>

#include "host/hostpath.h"
#include "store/codepage.h"
#include "store/qarnfunc.h"

namespace {

constexpr const char *kAppSection = "QARN";  // the profile's application name
constexpr const char *kDriveSection = "DRIVES";

bool isDriveName(std::string_view name) {
  // Only the first two characters count, so "C:\CONFIG.SYS" and "d:" are both drive names.
  return name.size() >= 2 && std::isalpha(static_cast<unsigned char>(name[0])) && name[1] == ':';
}

bool isHostName(std::string_view name) {
  // A name with neither a drive nor a backslash, such as "/mnt/os2/CONFIG.SYS" or a bare
  // "CONFIG.SYS", is read as a host path.
  return !isDriveName(name) && name.find('\\') == std::string_view::npos;
}

// The ordinary file `name` in `folder`, its name in any case of letters.
std::optional<std::filesystem::path> fileNoCase(const std::filesystem::path &folder, std::string_view name) {
  auto sameName = [name](const std::string &other) {
    return other.size() == name.size() &&
           std::equal(other.begin(), other.end(), name.begin(), [](char a, char b) {
             return std::toupper(static_cast<unsigned char>(a)) == std::toupper(static_cast<unsigned char>(b));
           });
  };
  std::error_code ec;
  // The exact name is tried first, so the folder is listed only when that fails; a listing error
  // ends the search with no value.
  if (std::filesystem::is_regular_file(folder / name, ec)) return folder / name;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (sameName(it->path().filename().string()) && it->is_regular_file(ec)) return it->path();
  return std::nullopt;
}

}  // namespace

char BootDriveOf(std::string_view configFile) {
  for (const char *token : {"LIBPATH", "SET PATH"}) {
    std::optional<std::string> value = ReadEntry(configFile, token);
    if (!value) return 'C';
    std::string upper = *value;
    for (char &c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // Example: with LIBPATH=.;D:\OS2\DLL; the upper-cased text holds ":\OS2" after D and a
    // backslash follows, so D is given. ":\OS2X" would not count, nor a match at the very start
    // with no letter before it.
    for (std::size_t at = upper.find(":\\OS2"); at != std::string::npos; at = upper.find(":\\OS2", at + 1)) {
      std::size_t end = at + 5;
      bool wholeName = end == upper.size() || upper[end] == '\\' || upper[end] == ';';
      if (at > 0 && wholeName && std::isalpha(static_cast<unsigned char>(upper[at - 1]))) return upper[at - 1];
    }
  }
  return 'C';
}

FileChoice ChooseFiles(const std::optional<std::string> &configFile, const std::optional<std::string> &aeFile,
                       const std::vector<std::pair<char, std::string>> &drives, unsigned codePage,
                       const ProfileQuery &profile) {
  FileChoice choice;
  choice.configFile = configFile ? *configFile : profile(kAppSection, "CONFIG.SYS", "C:\\CONFIG.SYS");
  choice.aeFile = aeFile ? *aeFile : profile(kAppSection, "AUTOEXEC.BAT", "C:\\AUTOEXEC.BAT");
  choice.codePage = codePage;
  if (!choice.codePage) {
    std::string text = profile(kAppSection, "CODEPAGE", "");
    if (!text.empty()) {
      // Digits alone and within range: strtoul would wrap 4294967733 to 437.
      bool digits = text.size() <= 5 && text.find_first_not_of("0123456789") == std::string::npos;
      unsigned long n = digits ? std::strtoul(text.c_str(), nullptr, 10) : 0;
      if (n > 0 && LoadCodePage(static_cast<unsigned>(n)))
        choice.codePage = static_cast<unsigned>(n);
      else
        choice.problem = "CODEPAGE=" + text + " in QARN.INI is not a code page that can be used here";
    }
  }

  ClearDriveMap();
  for (char d = 'A'; d <= 'Z'; ++d) {
    const char key[] = {d, ':', '\0'};
    std::string folder = profile(kDriveSection, key, "");
    if (!folder.empty()) SetDriveMap(d, folder);
  }
  // The command line's drives hold over the profile's.
  for (const auto &[drive, folder] : drives) {
    std::error_code ec;  // a current folder that is gone leaves the name as given
    std::filesystem::path full = std::filesystem::absolute(folder, ec);
    SetDriveMap(drive, ec ? std::filesystem::path(folder) : full);
  }

  // A CONFIG.SYS given by its host path brings its drive along: a mounted
  // disk image then works without any settings.
  if (isHostName(choice.configFile)) {
    // The boot drive is mapped to the file's folder only when neither the profile nor the command
    // line mapped it and the absolute path could be formed.
    char boot = BootDriveOf(choice.configFile);
    std::error_code ec;
    std::filesystem::path file = std::filesystem::absolute(choice.configFile, ec);
    if (!DriveFolder(boot) && !ec) SetDriveMap(boot, file.parent_path());
  }
  return choice;
}

OpenedFiles FilesOfConfig(const std::string &configFile) {
  OpenedFiles files;
  files.configFile = configFile;
  files.bootDrive = BootDriveOf(configFile);
  std::error_code ec;
  std::filesystem::path full = std::filesystem::absolute(configFile, ec);
  // When the absolute path cannot be formed, the name as given supplies the folder.
  std::filesystem::path folder = (ec ? std::filesystem::path(configFile) : full).parent_path();
  if (!DriveFolder(files.bootDrive)) SetDriveMap(files.bootDrive, folder);
  std::optional<std::filesystem::path> ae = fileNoCase(folder, "AUTOEXEC.BAT");
  if (!ae) ae = fileNoCase(*DriveFolder(files.bootDrive), "AUTOEXEC.BAT");
  files.aeFile = (ae ? *ae : folder / "AUTOEXEC.BAT").string();
  return files;
}

std::optional<OpenedFiles> FilesOfDrive(const std::string &folder) {
  std::optional<std::filesystem::path> config = fileNoCase(folder, "CONFIG.SYS");
  if (!config) return std::nullopt;
  // The boot drive is mapped here whatever it held before, so FilesOfConfig finds it set and keeps
  // this folder.
  SetDriveMap(BootDriveOf(config->string()), folder);
  return FilesOfConfig(config->string());
}
