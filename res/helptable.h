// Help tables: which help panel explains which window.
#pragma once

#include <cstddef>

struct HelpTableRow {
  unsigned short window;     // dialog id
  unsigned short subtable;   // help for single controls (all empty)
  unsigned short extPanel;   // the window's extended help panel
};

// The rows of help table `id`, or nullptr when there is no such table.
const HelpTableRow *QarnHelpTable(unsigned id, std::size_t *count);
