/*
 * Splits a list value at its separator into items, edits the items, and joins them back, keeping a
 * separator that ended the value. Items are compared by SameName: ASCII letters without case, and
 * one trailing backslash dropped unless the name is a root. Adding an item that is already there,
 * or removing one that is not, returns the value byte for byte, so an unchanged value is never
 * re-joined.
 */
#include "ctl/listvalue.h"

#include <vector>

namespace {

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// "C:\OS2\" becomes "C:\OS2", while "C:\" and "\" stay as they are, so a root never compares equal
// to a bare drive letter.
std::string_view withoutEndSlash(std::string_view name) {
  bool root = name == "\\" || (name.size() == 3 && name[1] == ':' && name[2] == '\\');
  if (!root && !name.empty() && name.back() == '\\') name.remove_suffix(1);
  return name;
}

// The items, and whether the value ended in a separator (LIBPATH=.;C:\OS2;).
struct Items {
  std::vector<std::string> items;
  bool endSep = false;
};

// An empty value gives no items. "A;B;" gives A and B with endSep set, while "A;;B" keeps its
// empty middle item.
Items split(std::string_view value, char sep) {
  Items l;
  if (value.empty()) return l;
  std::size_t start = 0;
  for (;;) {
    std::size_t end = value.find(sep, start);
    l.items.emplace_back(value.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  if (l.items.size() > 1 && l.items.back().empty()) {
    l.items.pop_back();
    l.endSep = true;
  }
  return l;
}

std::string join(const Items &l, char sep) {
  std::string out;
  for (std::size_t i = 0; i < l.items.size(); ++i) {
    if (i) out += sep;
    out += l.items[i];
  }
  if (l.endSep && !l.items.empty()) out += sep;
  return out;
}

}  // namespace

bool SameName(std::string_view a, std::string_view b) {
  a = withoutEndSlash(a);
  b = withoutEndSlash(b);
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (upper(a[i]) != upper(b[i])) return false;
  return true;
}

std::string ItemProblem(std::string_view item, char sep) {
  // An item of blanks and tabs alone counts as empty.
  if (item.find_first_not_of(" \t") == std::string_view::npos) return "the item is empty";
  if (item.find(sep) != std::string_view::npos)
    return std::string("the item holds the separator ") + sep + ": give one item";
  return {};
}

std::string ListAdd(std::string_view value, std::string_view item, char sep, const ListPlace &place,
                    std::string &problem) {
  Items l = split(value, sep);
  for (const std::string &i : l.items)
    if (SameName(i, item)) return std::string(value);
  std::size_t at = l.items.size();
  if (place.where == ListPlace::First) at = 0;
  if (place.where == ListPlace::Before || place.where == ListPlace::After) {
    // size()+1 marks the anchor as not yet found, and the loop stops at the first match. For items
    // [A,B], Before B gives 1 and After B gives 2.
    at = l.items.size() + 1;
    for (std::size_t i = 0; i < l.items.size() && at > l.items.size(); ++i)
      if (SameName(l.items[i], place.anchor)) at = place.where == ListPlace::Before ? i : i + 1;
    if (at > l.items.size()) {
      problem = "not in the list";
      return std::string(value);
    }
  }
  // A value that is one empty item ("LIBPATH=") has no item to keep.
  if (l.items.size() == 1 && l.items[0].empty()) l.items.clear(), at = 0;
  l.items.insert(l.items.begin() + static_cast<std::ptrdiff_t>(at), std::string(item));
  return join(l, sep);
}

std::string ListRemove(std::string_view value, std::string_view item, char sep) {
  Items l = split(value, sep);
  std::size_t before = l.items.size();
  std::erase_if(l.items, [&](const std::string &i) { return SameName(i, item); });
  // When nothing matched, the original value is returned instead of a re-join.
  if (l.items.size() == before) return std::string(value);
  return join(l, sep);
}
