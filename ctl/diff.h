// What a rewrite would change, shown as `diff -u` shows it.
#pragma once

#include <functional>
#include <string>
#include <string_view>

// A unified diff of two texts split at LF, with three lines of context;
// "" when they are the same. `show` turns a line's bytes (its CR, if any,
// included) into the text printed; line ends are LF.
std::string UnifiedDiff(std::string_view before, std::string_view after, std::string_view fromName,
                        std::string_view toName, const std::function<std::string(std::string_view)> &show);
