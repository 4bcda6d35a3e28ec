// The English texts the program shows outside its forms: the keys of the
// translation catalogues.
#pragma once

#include <vector>

std::vector<const char *> QarnMessageTexts();
