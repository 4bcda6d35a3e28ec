// OS/2 file names on a Linux host.
//
// The program is given OS/2 paths (C:\CONFIG.SYS, .\~CONFIG.TMP) and must find
// the files on a host where the OS/2 system is a folder or a mounted image.
// Standard library only, so the entry store can use it.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

// Drive letters map to host folders; a drive without a mapping names no file.
void SetDriveMap(char drive, const std::filesystem::path& folder);
void ClearDriveMap();
std::optional<std::filesystem::path> DriveFolder(char drive);

// The host file that `name` stands for.
// - "X:\A\B": X's folder, then A/B; no value when X has no mapping.
// - ".\NAME" or "A\B": relative to the current directory.
// - anything without a drive or backslash ("/mnt/os2/CONFIG.SYS",
//   "examples/C/CONFIG.SYS") is a host path, used as it is.
// OS/2 names ignore case: where the exact name does not exist, each part is
// looked up without regard to case. A part that is not found keeps the case
// it was given, so a file that is created is named as the caller spelt it.
std::optional<std::filesystem::path> HostPath(std::string_view name);

// The same made absolute, as the user is shown it (as it is when the
// current folder is gone); no value when its drive is not mapped.
std::optional<std::filesystem::path> AbsoluteHostPath(std::string_view name);

// An ordinary file of that name: read-only counts, a directory or a hidden
// (dot) file does not. `*` and `?` in the last part match as a file search.
bool HostFileExists(std::string_view name);

// Something of that name exists: a file or a directory.
bool HostPathExists(std::string_view name);
