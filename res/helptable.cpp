#include "res/helptable.h"

namespace {
// The SwapFile (4) and About (12) pages have no row: their Help buttons show
// their panels directly.
constexpr HelpTableRow kTable1[] = {
    {1, 1, 1}, {11, 11, 11}, {3, 3, 3}, {6, 6, 6}, {5, 5, 5},
    {7, 7, 7}, {8, 8, 8},    {9, 9, 9}, {10, 10, 10}, {2, 2, 2},
};
}  // namespace

const HelpTableRow *QarnHelpTable(unsigned id, std::size_t *count) {
  if (id != 1) return nullptr;
  *count = sizeof kTable1 / sizeof kTable1[0];
  return kTable1;
}
