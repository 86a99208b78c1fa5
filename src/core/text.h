#pragma once
// Text inside the program is UTF-8. Positions that users see (carets, error
// markers, column widths) count characters; these helpers convert between
// character, byte and Qt (UTF-16) positions. Upper-casing in readers is
// ASCII-only, so a Cyrillic or German word is never changed by it.
#include <cstddef>
#include <string>
#include <string_view>

namespace text {

// The number of characters (code points) in a UTF-8 text.
std::size_t CharCount(std::string_view s);
// The byte index of character number `chars` (0-based); the text's size when
// it has fewer characters.
std::size_t ByteIndex(std::string_view s, std::size_t chars);
// The number of characters before byte index `bytes`.
std::size_t CharIndex(std::string_view s, std::size_t bytes);
// The byte index where the character before byte index `bytes` begins (0
// at the start), so that a cut there never splits a character.
std::size_t PreviousCharStart(std::string_view s, std::size_t bytes);
// The UTF-16 index (as Qt counts) of byte index `bytes`.
std::size_t QtIndex(std::string_view s, std::size_t bytes);

bool IsValidUtf8(std::string_view s);
// Appends code point c (at most 0x10FFFF) in UTF-8.
void AppendUtf8(std::string& out, char32_t c);
bool IsAscii(std::string_view s);

constexpr char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
std::string UpperAscii(std::string_view s);
constexpr char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
std::string LowerAscii(std::string_view s);
bool EqualsIgnoreCaseAscii(std::string_view a, std::string_view b);
// Upper case of a whole text for output, not for reading: ASCII, the Latin
// letters of Windows-1252 (umlauts, accented letters; "ß" has no single
// upper-case letter there and stays) and Cyrillic. Other characters and
// bytes that are not UTF-8 are copied unchanged.
std::string UpperText(std::string_view s);

// Trimming removes blanks and control characters (every byte up to 0x20).
// Inline: the readers trim every line they read.
constexpr std::string_view TrimLeft(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size() && static_cast<unsigned char>(s[i]) <= ' ') ++i;
  return s.substr(i);
}
constexpr std::string_view TrimRight(std::string_view s) {
  std::size_t n = s.size();
  while (n > 0 && static_cast<unsigned char>(s[n - 1]) <= ' ') --n;
  return s.substr(0, n);
}
constexpr std::string_view Trim(std::string_view s) { return TrimRight(TrimLeft(s)); }

}  // namespace text
