// Which start-up files to work on and where the OS/2 drives are on this
// host: the command line, then the profile .\QARN.INI, then the defaults.
// Standard library only, so that the command-line tool decides as the
// window does without loading the window system.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The profile's value of `key` in `section`, else `defaultValue`, as
// PrfQueryProfileString gives it (a key that is there but empty gives "").
using ProfileQuery =
    std::function<std::string(std::string_view section, std::string_view key, std::string_view defaultValue)>;

struct FileChoice {
  std::string configFile;
  std::string aeFile;
  unsigned codePage = 0;  // the command line's, else the profile's; 0 when neither names one
  std::string problem;    // a profile CODEPAGE that cannot be used, said in words
};

// Decides the two files and the code page asked for, and sets the drive
// map (host/hostpath.h): the profile's [DRIVES], the command line's drives
// over them, and the boot drive of a CONFIG.SYS named by its host path.
// `drives` are the command line's X:=FOLDER pairs in the order given.
FileChoice ChooseFiles(const std::optional<std::string> &configFile, const std::optional<std::string> &aeFile,
                       const std::vector<std::pair<char, std::string>> &drives, unsigned codePage,
                       const ProfileQuery &profile);

// The drive letter a CONFIG.SYS's own system paths use: the X of X:\OS2
// in its LIBPATH or SET PATH; C when neither names one.
char BootDriveOf(std::string_view configFile);

// The files of a system the user opened by hand: a CONFIG.SYS by its host
// path, or the folder of a mounted OS/2 drive.
struct OpenedFiles {
  std::string configFile;  // host paths, as found on the disk
  std::string aeFile;
  char bootDrive = 'C';    // the drive CONFIG.SYS names for its system
};

// AUTOEXEC.BAT beside the CONFIG.SYS, else in the root of its boot drive,
// in any case of letters; the name beside it when there is none. The boot
// drive is mapped to the file's folder when it has no folder yet.
OpenedFiles FilesOfConfig(const std::string &configFile);

// The drive's CONFIG.SYS and AUTOEXEC.BAT in any case of letters; no value
// when it holds no CONFIG.SYS. The boot drive is mapped to the folder.
std::optional<OpenedFiles> FilesOfDrive(const std::string &folder);
