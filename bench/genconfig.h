// Generated CONFIG.SYS files of any length for the benchmarks and tests:
// the statements of the sample file spread evenly through the lines, with
// driver, daemon, variable and comment lines of a large installation
// between them, every line ending in CR LF. The same length always gives
// the same bytes.
#pragma once

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace genconfig {

// The sample file's lines, without their line ends.
inline std::vector<std::string> SampleLines(const std::string &sampleFile) {
  std::ifstream in(sampleFile, std::ios::binary);
  std::string text(std::istreambuf_iterator<char>(in), {});
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    at = end + 1;
  }
  return lines;
}

// A filler line. None begins with a keyword that a page reads or writes.
inline std::string FillerLine(std::uint32_t n) {
  std::uint32_t h = n * 2654435761u;
  char buf[160];
  switch (h % 7) {
    case 0:
      std::snprintf(buf, sizeof buf, "DEVICE=C:\\DRIVERS\\DRV%05u.SYS /P:%u /Q", n, h % 997);
      break;
    case 1:
      std::snprintf(buf, sizeof buf, "BASEDEV=ADAPT%04u.ADD /A:%u /V", n % 10000, h % 4);
      break;
    case 2:
      std::snprintf(buf, sizeof buf, "REM Site %u: keep this block in step with the install log", n);
      break;
    case 3:
      std::snprintf(buf, sizeof buf, "SET APP%u_HOME=D:\\APPS\\APP%u;D:\\APPS\\APP%u\\BIN", n, n, n);
      break;
    case 4:
      std::snprintf(buf, sizeof buf, "RUN=C:\\TOOLS\\DAEMON%u.EXE /INTERVAL:%u", n, h % 3600);
      break;
    case 5:
      std::snprintf(buf, sizeof buf, "DEVICE=C:\\OS2\\MDOS\\VDRV%u.SYS", n);
      break;
    default:
      std::snprintf(buf, sizeof buf, "IFS=C:\\NET\\NETFS%u.IFS /SRV:HOST%u /SHARE:VOL%u", n % 100, h % 64, n);
      break;
  }
  return buf;
}

// A file of `lines` lines (at least the sample's).
inline std::string Generate(const std::vector<std::string> &sample, std::size_t lines) {
  if (lines < sample.size()) lines = sample.size();
  std::string out;
  out.reserve(lines * 48);
  std::size_t next = 0;
  for (std::size_t i = 0; i < lines; ++i) {
    // Sample line k stands at line k * lines / sample.size().
    if (next < sample.size() && i >= next * lines / sample.size()) out += sample[next++];
    else out += FillerLine(static_cast<std::uint32_t>(i));
    out += "\r\n";
  }
  return out;
}

}  // namespace genconfig
