/*
 * Runs the program in a fixed order: arguments are parsed and the files located before any window
 * opens. Argument and file problems exit with 2, help and version with 0, and a missing display
 * with 1.
 */
#include <cstdio>

#include "app/qarn.h"

int main(int argc, char **argv) {
  Options options = ParseArgs(argc, argv);
  if (!options.error.empty()) {
    std::fprintf(stderr, "qarn: %s\n%s", options.error.c_str(), UsageText().c_str());
    return 2;
  }
  if (options.help) {
    std::fputs(UsageText().c_str(), stdout);
    return 0;
  }
  if (options.version) {
    std::printf("qarn (Qarnwell) %s\n", QARN_VERSION);
    return 0;
  }
  if (std::string problem = LocateFiles(options); !problem.empty()) {
    std::fprintf(stderr, "qarn: %s\n", problem.c_str());
    return 2;
  }
  if (!StartUp()) {
    std::fputs("qarn: no display to open: set DISPLAY, or run with QT_QPA_PLATFORM=vnc and connect a VNC viewer\n",
               stderr);
    return 1;
  }
  RunMainWindow();
  TearDown();
  return 0;
}
