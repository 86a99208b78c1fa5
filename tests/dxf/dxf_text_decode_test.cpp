// Decoding a drawing's texts: their formatting codes as the characters and
// fractions the drawing shows.
#include "dxf/dxf_text_decode.h"

#include <gtest/gtest.h>

#include <string>

namespace dxf_text_decode_test {

TEST(DxfTextDecode, CodesBecomeWhatTheDrawingShows) {
  struct Case {
    const char* text;
    std::int32_t codePage;
    const char* decoded;
    const char* upper = "";
    const char* lower = "";
  } cases[] = {
      // The diameter character of each code page, by every code that means it.
      {"%%C20", 1251, "ф20"},
      {"%%c20", 1252, "D20"},
      {"%%C20", 0, "Ø20"},
      {"&C10", 1251, "ф10"},
      {"\\U+00D8 5", 1251, "ф 5"},
      {"\\u+2205 5", 1252, "D 5"},
      {"\\FGDT;n10\\FGDT;", 1252, "D10"},
      {"n", 1251, "ф"},
      {"N", 1251, "N"},
      {"ø10", 1252, "D10"},
      {"ø10", 1251, "ø10"},
      // Other special characters.
      {"\\U+00B110", 1252, "±10"},
      {"\\U+00b0 \\U+00A7\\U+00C4\\U+00fc\\U+00DF", 1251, "° §Äüß"},
      {"\\U+0416", 0, "Ж"},
      {"\\U+12", 0, "\\U+12"},
      {"\\U+0000x", 0, "\\U+0000x"},
      {"&B &E &D", 1252, "° x ±"},
      {"%%U50%%d %%p1 %%\u00B0", 1252, "50° ±1 °"},
      {"%%%%UU", 1252, ""},
      {"\\FGDT;~5", 1252, "°5"},
      {"\\FGDT5", 1252, "±5"},
      // Colour, height, font and the other codes go; text without a code
      // end stays.
      {"\\C1;{Word}", 1252, "Word"},
      {"\\c5;\\C1;A", 1252, "A"},
      {"\\C1", 1252, "\\C1"},
      {"\\H2.5x;Big", 1252, "Big"},
      {"\\H2;\\h3;A", 1252, "A"},
      {"Ends\\fArial|b0;", 1252, "Ends"},
      {"Text\\P", 1252, "Text\\P"},
      // A ";" that ends no code is a character, also after a code.
      {"a;b\\", 1252, "a;b"},
      {"M6;M8", 1252, "M6;M8"},
      {"\\fArial|b0;10;20", 1252, "10;20"},
      {"{\\C1;M6};M8", 1252, "M6;M8"},
      {"\\", 1252, ""},
      {"Hello\\", 1252, "Hello"},
      {"C:\\Path\\", 1252, "C:\\Path"},
      {"`a` \\Lund\\l", 1252, "a und"},
      {"{}", 1252, ""},
      {"  padded  ", 1252, "padded"},
      // Stacked fractions.
      {"\\S1^2;", 1252, "", "1", "2"},
      {"{\\A1;\\S1^ab;}mm", 1252, "mm", "1", "AB"},
      {"\\A1ß\\S 3 ^ 4 ;", 1252, "", "3", "4"},
      {"x\\S1^ab", 1252, "x\\S1^ab", "1", "AB"},
      {"\\S12", 1252, "\\S12"},
      {"\\S1^я;", 1251, "", "1", "Я"},
  };
  for (const Case& c : cases) {
    const dxf::DecodedText d = dxf::DecodeFormattedText(c.text, c.codePage);
    EXPECT_EQ(d.Text, c.decoded) << c.text << " " << c.codePage;
    EXPECT_EQ(d.UpperText, c.upper) << c.text << " " << c.codePage;
    EXPECT_EQ(d.LowerText, c.lower) << c.text << " " << c.codePage;
  }
}

}  // namespace dxf_text_decode_test
