// Guards the shipped stroke font: its own small reader checks every line of
// the file, so a broken regeneration is caught before the engraving word
// silently stops at the first bad line.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/text.h"
#include "core/textfile.h"
#include "support/world.h"

namespace engraving_font_data_test {

// Bounding box and stroke count of one glyph. The box starts inverted, so the first point sets all
// four sides, and a glyph with no points keeps 1e9 as its left edge.
struct Glyph {
  int elements = 0;
  double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
};

// The map is keyed by the header's code, which the tests below use as a Unicode code point;
// spacing is the number after the blank header "% K32".
struct Font {
  std::map<int, Glyph> glyphs;
  double spacing = 0;
  std::string error;  // the first line that breaks the format
};

// Splits only at spaces and drops runs of them, so no word is ever empty; a tab stays inside a
// word.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  while (!line.empty()) {
    std::size_t start = line.find_first_not_of(' ');
    if (start == std::string_view::npos) break;
    line.remove_prefix(start);
    std::size_t end = line.find(' ');
    words.push_back(line.substr(0, end));
    line.remove_prefix(end == std::string_view::npos ? line.size() : end);
  }
  return words;
}

// A decimal number with a point and at most four decimals, no exponent: what
// the keyword reader accepts in any locale and the generator promises.
bool PlainNumber(std::string_view s, double& value) {
  // Everything after the leading sign and digits must be a point followed by one to four digits.
  // For "-0.25" the rest is ".25" and is accepted; "1.23456" and "1e5" are refused. A whole number
  // such as "5" leaves no rest and goes straight to from_chars.
  std::size_t digits = s.find_first_not_of("-0123456789");
  if (digits != std::string_view::npos) {
    std::string_view decimals = s.substr(digits);
    if (decimals.size() < 2 || decimals.size() > 5 || decimals[0] != '.' ||
        decimals.find_first_not_of("0123456789", 1) != std::string_view::npos)
      return false;
  }
  // The whole text must be consumed, so "--1" or "0.5x" fails here.
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  return ec == std::errc() && end == s.data() + s.size();
}

// An empty text, as after a bare "K", fails because from_chars reads nothing.
bool Code(std::string_view s, int& code) {
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), code);
  return ec == std::errc() && end == s.data() + s.size();
}

// Stops at the first line that breaks the format and records it in error; the glyphs read so far
// are kept. Trimmed blank lines are skipped.
Font ReadFont(const std::vector<std::string>& lines) {
  Font font;
  Glyph* glyph = nullptr;
  bool inStroke = false;
  double lastX = 0, lastY = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::string_view line = text::Trim(lines[i]);
    // Returns a copy of the font with the message "line <n>, <why>: <line>", counting lines from
    // 1.
    auto fail = [&](const char* why) {
      font.error = "line " + std::to_string(i + 1) + ", " + why + ": " + std::string(line);
      return font;
    };
    if (line.empty()) continue;
    std::vector<std::string_view> words = Words(line);
    // A header may not interrupt a stroke, and "%K65" without a space is refused because the first
    // word must be "%" alone.
    if (line[0] == '%') {
      if (inStroke) return fail("the stroke before it has no end");
      int code = 0;
      if (words.size() < 2 || words[0] != "%" || words[1][0] != 'K' || !Code(words[1].substr(1), code))
        return fail("header without \"% K<code>\"");
      // Only the blank carries a third word, the letter spacing; every other header is exactly two
      // words.
      if (code == 32) {
        if (words.size() != 3 || !PlainNumber(words[2], font.spacing)) return fail("blank without spacing");
      } else if (words.size() != 2) {
        return fail("extra words in a header");
      }
      if (font.glyphs.count(code)) return fail("code given twice");
      // Pointers into a std::map stay valid when later headers insert more entries.
      glyph = &font.glyphs[code];
      continue;
    }
    // A point line needs exactly "X.. Y..", optionally followed by "|"; the reader has no arcs, so
    // a "B" word fails here.
    if (!glyph) return fail("point before the first header");
    double x = 0, y = 0;
    bool ends = words.size() == 3 && words[2] == "|";
    if ((words.size() != 2 && !ends) || words[0][0] != 'X' || words[1][0] != 'Y' ||
        !PlainNumber(words[0].substr(1), x) || !PlainNumber(words[1].substr(1), y))
      return fail("not a point line");
    // The first point after a header or a "|" only starts a stroke, and a repeated point adds
    // nothing. For "X0 Y0", "X1 Y2", "X2 Y0 |" this counts 2 elements.
    bool added = inStroke && (x != lastX || y != lastY);
    if (added) ++glyph->elements;
    // A bar must close a stroke that has just grown by one element.
    if (ends && !added) return fail("\"|\" on a line that adds no element");
    inStroke = !ends;
    lastX = x;
    lastY = y;
    // Every point widens the box, including a stroke's starting point.
    glyph->minX = std::min(glyph->minX, x);
    glyph->maxX = std::max(glyph->maxX, x);
    glyph->minY = std::min(glyph->minY, y);
    glyph->maxY = std::max(glyph->maxY, y);
  }
  // At the end of the file the last stroke must also be closed; the glyphs stay readable in this
  // case.
  if (inStroke) font.error = "the last stroke has no end";
  return font;
}

Font ShippedFont() {
  World world;
  std::vector<std::string> lines;
  EXPECT_TRUE(textfile::ReadLines(world.path("Default/Engraving.txt"), lines));
  return ReadFont(lines);
}

// Besides a clean read, the blank must exist with no strokes and a spacing between 0.1 and 0.5.
TEST(EngravingFontData, EveryLineFollowsTheFormat) {
  Font font = ShippedFont();
  EXPECT_EQ(font.error, "");
  EXPECT_GT(font.spacing, 0.1);
  EXPECT_LT(font.spacing, 0.5);
  ASSERT_TRUE(font.glyphs.count(32));
  EXPECT_EQ(font.glyphs[32].elements, 0);
}

TEST(EngravingFontData, EveryRequiredCharacterHasStrokes) {
  Font font = ShippedFont();
  // Adds printable ASCII from '!' to '~' and the contiguous Cyrillic range from А to я; each
  // character needs at least one element.
  std::u32string required = U"ÄÖÜäöüß°ЁёЙй";
  for (char32_t c = 33; c <= 126; ++c) required += c;
  for (char32_t c = U'А'; c <= U'я'; ++c) required += c;
  for (char32_t c : required) {
    auto glyph = font.glyphs.find(static_cast<int>(c));
    ASSERT_NE(glyph, font.glyphs.end()) << "code " << static_cast<int>(c);
    EXPECT_GE(glyph->second.elements, 1) << "code " << static_cast<int>(c);
  }
}

TEST(EngravingFontData, GlyphsStartAtZeroAndStandOnTheBaseLine) {
  Font font = ShippedFont();
  // Heights are in units of the capital height 1. small is the height of a letter without an
  // ascender, descender is the depth of g, p, q, y, р and у, and each bound allows 1e-3.
  const double small = 14.0 / 21.0, descender = -1.0 / 3.0;
  struct Case {
    const char* what;
    std::u32string_view chars;
    double topMin, topMax, bottomMin, bottomMax;
  } cases[] = {
      {"capitals and digits", U"ABCDEFGHIJKLMNOPRSTUVWXYZ0123456789АБВГЕЖЗИКЛМНОПРСТУФХЧШЪЫЬЭЮЯ", 1, 1, 0, 0},
      {"capitals with descenders", U"ДЦЩ", 1, 1, -0.25, -0.1},
      {"capitals with marks", U"ÄÖÜЁЙ", 1.05, 1.3, 0, 0},
      {"small letters", U"acemnorsuvwxzавгежзиклмнопстхчшъыьэюя", small, small, 0, 0},
      {"small letters with descenders", U"gpqyру", small, small, descender, descender},
      {"small letters with marks", U"äöüёй", 0.8, 1, 0, 0},
      {"small letters with ascenders", U"bdhkl", 1, 1, 0, 0},
  };
  for (const auto& c : cases) {
    for (char32_t ch : c.chars) {
      auto glyph = font.glyphs.find(static_cast<int>(ch));
      ASSERT_NE(glyph, font.glyphs.end()) << c.what << ", code " << static_cast<int>(ch);
      const Glyph& g = glyph->second;
      EXPECT_GE(g.maxY, c.topMin - 1e-3) << c.what << ", code " << static_cast<int>(ch);
      EXPECT_LE(g.maxY, c.topMax + 1e-3) << c.what << ", code " << static_cast<int>(ch);
      EXPECT_GE(g.minY, c.bottomMin - 1e-3) << c.what << ", code " << static_cast<int>(ch);
      EXPECT_LE(g.minY, c.bottomMax + 1e-3) << c.what << ", code " << static_cast<int>(ch);
    }
  }
  // Every glyph except the blank starts exactly at x 0. A glyph whose header has no points fails
  // here, because its minX is still 1e9.
  for (const auto& [code, g] : font.glyphs) {
    if (code == 32) continue;
    EXPECT_EQ(g.minX, 0) << "code " << code;
    EXPECT_LE(g.maxX, 1.2) << "code " << code;
    EXPECT_GE(g.minY, -0.5) << "code " << code;
    EXPECT_LE(g.maxY, 1.3) << "code " << code;
  }
}

}  // namespace engraving_font_data_test
