// Text of the start-up files in their code page: OS/2 and DOS write them
// one byte a character. The byte-to-character table comes from the C
// library's iconv; a byte it does not know stands for a character of the
// private use area (U+F700 + byte), so every byte comes back as it was.
// Standard library and iconv only: the window and the command-line tool
// convert alike.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

struct CodePageTable {
  unsigned number = 0;                                 // 0: none loaded
  std::array<char16_t, 256> toChar{};                  // byte -> character
  std::unordered_map<char16_t, unsigned char> toByte;  // character -> byte
};

// The table of a code page; no value when this host cannot convert it,
// when it is not one byte a character, or when it is not ASCII-based.
std::optional<CodePageTable> LoadCodePage(unsigned number);

// Bytes in the code page as UTF-8.
std::string DecodeToUtf8(const CodePageTable &cp, std::string_view bytes);

// The length of the well-formed UTF-8 sequence at `at`, 0 when there is
// none (a stray byte, an overlong form, a surrogate).
std::size_t Utf8Length(std::string_view s, std::size_t at);

// UTF-8 as bytes in the code page. No value when the text is not UTF-8
// (`refused` then holds U+FFFD) or holds a character the code page has no
// byte for (`refused` then holds that character).
std::optional<std::string> EncodeFromUtf8(const CodePageTable &cp, std::string_view utf8,
                                          char32_t *refused = nullptr);
