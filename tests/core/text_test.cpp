#include "core/text.h"

#include <gtest/gtest.h>

namespace text_test {

TEST(Text, PositionsCountCharactersNotBytes) {
  struct Case {
    std::string s;
    std::size_t chars;
  } cases[] = {{"", 0}, {"L X10", 5}, {"Kontur Äußere", 13}, {"Контур", 6}, {"a€b", 3}, {"😀x", 2}};
  for (const auto& c : cases) EXPECT_EQ(text::CharCount(c.s), c.chars) << c.s;

  std::string s = "Ф1 ä€😀z";
  // characters: Ф 1 ' ' ä € 😀 z
  EXPECT_EQ(text::ByteIndex(s, 0), 0u);
  EXPECT_EQ(text::ByteIndex(s, 1), 2u);
  EXPECT_EQ(text::ByteIndex(s, 4), 6u);
  EXPECT_EQ(text::ByteIndex(s, 6), 13u);
  EXPECT_EQ(text::ByteIndex(s, 99), s.size());
  EXPECT_EQ(text::CharIndex(s, 6), 4u);
  EXPECT_EQ(text::CharIndex(s, 1000), 7u);
  // Qt counts the emoji as two UTF-16 units.
  EXPECT_EQ(text::QtIndex(s, 13), 7u);
  EXPECT_EQ(text::QtIndex(s, s.size()), 8u);
  // The character before a byte index starts where no character is split.
  for (auto [bytes, start] : {std::pair{0u, 0u}, {1u, 0u}, {2u, 0u}, {3u, 2u}, {6u, 4u}, {9u, 6u}, {13u, 9u}, {99u, 13u}})
    EXPECT_EQ(text::PreviousCharStart(s, bytes), start) << bytes;
}

TEST(Text, Utf8Validity) {
  struct Case {
    std::string s;
    bool valid;
  } cases[] = {{"plain", true},           {"Größe", true},          {"\xC4nderung", false},
               {"\xC3", false},            {"\xE2\x82", false},      {"\xC0\x80", false},
               {"\xED\xA0\x80", false},    {"\xF4\x90\x80\x80", false}, {"\xF0\x9F\x98\x80", true}};
  for (const auto& c : cases) EXPECT_EQ(text::IsValidUtf8(c.s), c.valid) << c.s;
}

TEST(Text, UpperCasingIsAsciiOnly) {
  EXPECT_EQ(text::UpperAscii("g41 x10 äöü ф"), "G41 X10 äöü ф");
  EXPECT_EQ(text::LowerAscii("STEP.Ä"), "step.Ä");
  EXPECT_TRUE(text::EqualsIgnoreCaseAscii("Color_Default", "COLOR_default"));
  EXPECT_FALSE(text::EqualsIgnoreCaseAscii("Ä", "ä"));
}

TEST(Text, TrimRemovesBlanksAndControlCharacters) {
  EXPECT_EQ(text::Trim(" \t x y \r\n"), "x y");
  EXPECT_EQ(text::TrimLeft("  x "), "x ");
  EXPECT_EQ(text::TrimRight("  x \x01"), "  x");
  EXPECT_EQ(text::Trim("   "), "");
}

TEST(Text, UpperTextCoversTheCodePagesLetters) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"tool call 1 z s2000", "TOOL CALL 1 Z S2000"},
      {"; Bohrer ä ö ü é ñ ø þ", "; BOHRER Ä Ö Ü É Ñ Ø Þ"},
      {"straße", "STRAßE"},  // "ß" has no single upper-case letter in the code page
      {"; сверло ё щ я", "; СВЕРЛО Ё Щ Я"},
      {"ÿ œ š ž ґ і ў", "Ÿ Œ Š Ž Ґ І Ў"},
      {"× ÷ µ € ½", "× ÷ µ € ½"},  // no letters with a case here
      {"\xFF\xE4x", "\xFF\xE4X"},  // bytes that are not UTF-8 stay
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(text::UpperText(c.in), c.out) << c.in;
}

TEST(Text, AppendUtf8WritesEachLengthAtItsBoundaries) {
  struct Case {
    char32_t c;
    std::string utf8;
  } cases[] = {
      {U'\0', std::string(1, '\0')}, {0x7F, "\x7F"},    {0x80, "\u0080"},     {0x7FF, "\u07FF"},
      {0x800, "\u0800"},             {0xFFFF, "\uFFFF"}, {0x10000, "\U00010000"}, {0x10FFFF, "\U0010FFFF"},
  };
  for (const auto& c : cases) {
    std::string out = "a";
    text::AppendUtf8(out, c.c);
    EXPECT_EQ(out, "a" + c.utf8) << static_cast<unsigned>(c.c);
  }
}

}  // namespace text_test
