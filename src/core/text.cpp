/*
 * UTF-8 helpers: positions are converted by counting lead bytes and skipping continuation bytes,
 * texts are validated by decoding each sequence, and upper-casing maps ASCII bytes directly and
 * decodes, maps and re-encodes two-byte sequences.
 */
#include "core/text.h"

namespace text {
namespace {

// Continuation bytes have the bit form 10xxxxxx; every other byte starts a character.
bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

}  // namespace

std::size_t CharCount(std::string_view s) {
  std::size_t n = 0;
  // Counts lead bytes only, so a stray invalid byte counts as one character.
  for (unsigned char c : s) n += !IsContinuation(c);
  return n;
}

std::size_t ByteIndex(std::string_view s, std::size_t chars) {
  std::size_t i = 0;
  for (; i < s.size(); ++i) {
    if (IsContinuation(static_cast<unsigned char>(s[i]))) continue;
    // For "äb" (C3 A4 62) and chars 1, byte 0 uses up the count and byte 2 is returned.
    if (chars == 0) return i;
    --chars;
  }
  return s.size();
}

std::size_t CharIndex(std::string_view s, std::size_t bytes) {
  // A byte index past the end is clamped to the size.
  return CharCount(s.substr(0, bytes < s.size() ? bytes : s.size()));
}

std::size_t PreviousCharStart(std::string_view s, std::size_t bytes) {
  if (bytes > s.size()) bytes = s.size();
  if (bytes == 0) return 0;
  std::size_t i = bytes - 1;
  while (i > 0 && IsContinuation(static_cast<unsigned char>(s[i]))) --i;
  return i;
}

std::size_t QtIndex(std::string_view s, std::size_t bytes) {
  std::size_t units = 0;
  if (bytes > s.size()) bytes = s.size();
  for (std::size_t i = 0; i < bytes; ++i) {
    auto c = static_cast<unsigned char>(s[i]);
    if (IsContinuation(c)) continue;
    // For example, a four-byte emoji counts 2 units, "ä" counts 1.
    units += c >= 0xF0 ? 2 : 1;  // four-byte sequences are surrogate pairs
  }
  return units;
}

bool IsValidUtf8(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    auto c = static_cast<unsigned char>(s[i]);
    int more;
    unsigned min;
    unsigned cp;
    if (c < 0x80) {
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      more = 1, min = 0x80, cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      more = 2, min = 0x800, cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      more = 3, min = 0x10000, cp = c & 0x07;
    } else {
      // Bytes 80..BF as a lead and F8..FF are never lead bytes.
      return false;
    }
    // The last continuation byte sits at i + more, which must lie inside the text.
    if (i + more >= s.size()) return false;
    for (int k = 1; k <= more; ++k) {
      auto d = static_cast<unsigned char>(s[i + k]);
      if (!IsContinuation(d)) return false;
      cp = (cp << 6) | (d & 0x3F);
    }
    // Rejects overlong forms (C0 80 decodes to 0, below 0x80), values beyond Unicode and surrogate
    // halves.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += more + 1;
  }
  return true;
}

bool IsAscii(std::string_view s) {
  for (unsigned char c : s)
    if (c >= 0x80) return false;
  return true;
}

std::string UpperAscii(std::string_view s) {
  // Bytes of 0x80 and above are left as they are, so UTF-8 sequences survive.
  std::string r(s);
  for (char& c : r) c = UpperAscii(c);
  return r;
}

std::string LowerAscii(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = LowerAscii(c);
  return r;
}

namespace {

// The upper-case letter of code point c within the Latin-1 and Cyrillic
// letters that the code pages hold; c itself for every other.
char32_t UpperLetter(char32_t c) {
  if (c >= U'a' && c <= U'z') return c - 0x20;
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;  // à..þ but ÷
  if (c == 0xFF) return 0x178;                                // ÿ
  if (c == 0x153 || c == 0x161 || c == 0x17E) return c - 1;   // œ š ž
  if (c >= 0x430 && c <= 0x44F) return c - 0x20;              // а..я
  if (c >= 0x450 && c <= 0x45F) return c - 0x50;              // ѐ..џ (ё, і, ў …)
  if (c == 0x491) return 0x490;                               // ґ
  return c;
}

}  // namespace

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    // For 0xE4 ("ä"): 0xC0 | 3 gives C3, 0x80 | 0x24 gives A4.
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    // The lead byte holds the top three of 21 bits.
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::string UpperText(std::string_view s) {
  std::string r;
  r.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) {
      r += UpperAscii(s[i]);
      ++i;
      continue;
    }
    // Only two-byte sequences hold letters that change; they are decoded,
    // everything else is copied byte by byte.
    if ((b0 & 0xE0) == 0xC0 && b0 >= 0xC2 && i + 1 < s.size() &&
        (static_cast<unsigned char>(s[i + 1]) & 0xC0) == 0x80) {
      const char32_t c = (char32_t(b0 & 0x1F) << 6) | char32_t(static_cast<unsigned char>(s[i + 1]) & 0x3F);
      // Every mapped letter stays below 0x800 and is written again in two bytes, so the text keeps
      // its byte length.
      AppendUtf8(r, UpperLetter(c));
      i += 2;
      continue;
    }
    // Lead and continuation bytes of longer sequences, and stray bytes, pass through one at a time
    // unchanged.
    r += s[i];
    ++i;
  }
  return r;
}

bool EqualsIgnoreCaseAscii(std::string_view a, std::string_view b) {
  // Texts of different sizes fail before any byte is compared.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (UpperAscii(a[i]) != UpperAscii(b[i])) return false;
  return true;
}

}  // namespace text
