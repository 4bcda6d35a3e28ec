// Kernel file queries on OS/2 names, answered from the host's files.
#include <cstring>
#include <filesystem>
#include <system_error>

#include "host/hostpath.h"
#include "pm/pm.h"

// Only FIL_STANDARD is answered, into a buffer of at least sizeof(FILESTATUS3). The reply is a
// zeroed FILESTATUS3 with FILE_DIRECTORY set for a directory, or the size set for anything else.
APIRET DosQueryPathInfo(std::string_view pszPathName, ULONG ulInfoLevel, void *pInfoBuf, ULONG cbInfoBuf) {
  if (ulInfoLevel != FIL_STANDARD) return ERROR_INVALID_LEVEL;
  if (!pInfoBuf || cbInfoBuf < sizeof(FILESTATUS3)) return ERROR_BUFFER_OVERFLOW;
  auto host = HostPath(pszPathName);
  std::error_code ec;
  // A name HostPath cannot map is a missing path. A failed status or an absent file is a missing
  // file.
  if (!host) return ERROR_PATH_NOT_FOUND;
  auto status = std::filesystem::status(*host, ec);
  if (ec || !std::filesystem::exists(status)) return ERROR_FILE_NOT_FOUND;
  FILESTATUS3 info{};
  if (std::filesystem::is_directory(status)) info.attrFile = FILE_DIRECTORY;
  else if (auto size = std::filesystem::file_size(*host, ec); !ec) info.cbFile = static_cast<ULONG>(size);
  std::memcpy(pInfoBuf, &info, sizeof info);
  return NO_ERROR;
}
