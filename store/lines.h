// A start-up file's text as the store works on it: its lines, without
// their line ends, up to the first Ctrl-Z, and the Ctrl-Z with everything
// behind it (the tail). The rewrites change the lines; Join gives the text
// the file then holds: every line ended by CR LF, except a last line that
// had no end and kept it so, and the tail put back unchanged.
//
// A line ends at LF or CR LF; a carriage return that does not end a line
// is part of the line's text. Lines read are views into the text given to
// the constructor, which must outlive this; lines written are kept here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class TextLines {
 public:
  static constexpr std::size_t npos = static_cast<std::size_t>(-1);

  explicit TextLines(std::string_view text);

  std::size_t size() const { return lines_.size(); }
  std::string_view operator[](std::size_t i) const { return lines_[i]; }

  // The first line from `from` on that begins with `keyword` (only A-Z and
  // a-z are equal across case), or npos.
  std::size_t Next(std::string_view keyword, std::size_t from = 0) const;

  // Line `i` becomes `line`, ended by CR LF.
  void Replace(std::size_t i, std::string line);
  void Erase(std::size_t i);
  // Every line that begins with `keyword` goes.
  void EraseAll(std::string_view keyword);
  // `line`, ended by CR LF, in front of line `i` (i == size(): at the end).
  void Insert(std::size_t i, std::string line);
  // `line` on a line of its own at the end: a last line without an end
  // gets one first.
  void Append(std::string line);

  // The text, and where a line added by Append begins in it (for the
  // message when writing it fails; npos when none was), counting the line
  // end put behind a last line that had none.
  std::string Join(std::size_t* appendedAt = nullptr) const;

 private:
  std::string_view keep(std::string line);

  std::vector<std::string_view> lines_;
  // The first eight bytes of each line, letters in upper case: most lines
  // are passed over by one comparison.
  std::vector<std::uint64_t> keys_;
  std::deque<std::string> owned_;
  bool lastHasEnd_ = true;
  std::string_view text_;  // as read, up to the tail
  std::string_view tail_;
  std::size_t appended_ = npos;        // the line Append added
  bool appendedAfterOpenLine_ = false;  // behind a last line that had no end
};
