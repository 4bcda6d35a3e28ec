// Values that are lists of names: LIBPATH, SET PATH, SET DPATH, SET HELP,
// SET BOOKSHELF, PATH of AUTOEXEC.BAT. Items stand between separators and
// are compared as OS/2 compares names.
#pragma once

#include <string>
#include <string_view>

// Case ignored (A-Z), and a trailing backslash ignored, unless it is all
// of a root ("C:\", "\").
bool SameName(std::string_view a, std::string_view b);

// Why `item` cannot be added or removed ("" when it can).
std::string ItemProblem(std::string_view item, char sep);

struct ListPlace {
  enum Where { Last, First, Before, After } where = Last;
  std::string anchor;  // for Before and After
};

// `value` with `item` added: unchanged when it is there already; else in
// its place, never making an empty item, existing items (".", empty ones)
// kept as they are, a separator at the end kept at the end. An anchor that
// is not in the list sets `problem` and gives the value as it is.
std::string ListAdd(std::string_view value, std::string_view item, char sep, const ListPlace &place,
                    std::string &problem);

// `value` without any item that names `item`; unchanged when none does.
std::string ListRemove(std::string_view value, std::string_view item, char sep);
