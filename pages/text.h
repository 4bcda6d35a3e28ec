// Small text helpers the pages share. Standard library only.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// Upper case for a-z only; every other byte stays as it is, whatever the
// locale.
std::string UpperCase(std::string_view s);

// Comparisons in which only a-z and A-Z are equal across case.
bool EqualsNoCase(std::string_view a, std::string_view b);
bool StartsWithNoCase(std::string_view s, std::string_view prefix);
bool ContainsNoCase(std::string_view s, std::string_view what);

// Without the blanks and tabs at either end; other white space stays.
std::string_view TrimBlanks(std::string_view s);

// The number at the start of a text as the C library's atoi reads it:
// blanks skipped, a sign, the digits up to the first other character, 0
// without digits. Held wide, so a long run of digits cannot wrap round.
long long AtoiValue(std::string_view s);

// A value, or `def` when there is none or it is empty (a statement missing,
// or a file that cannot be read).
std::string ValueOr(const std::optional<std::string> &value, const char *def);
