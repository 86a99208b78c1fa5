// The stroke font reader, engraved text along a line and round a circle, and
// the ENGRAVING word of the contour language.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "compile_helpers.h"
#include "core/daten_form.h"
#include "core/textfile.h"

namespace engraving_test {

using namespace compiletest;

using Lines = std::vector<std::string>;

// A font whose "A" is the strokes (0, 0), (1, 2), (2, 0), with the spacing
// 0.5.
const Lines kFontA = {"% K32 0.5", "% K65", "X0 Y0", "X1 Y2", "X2 Y0 |"};

// An expected stroke: type 1 is a line (x1, y1, x2, y2, 0) and type 2 an arc (centre x, centre y,
// radius, start angle, end angle), all doubles as in GlyphElements.
struct Glyph {
  double code, type;
  double v1, v2, v3, v4, v5;
};

::testing::AssertionResult SameGlyphs(const TFormaGeom& geom, const std::vector<Glyph>& want) {
  // GlyphTop must be the last index, so an empty font has GlyphTop -1.
  if (geom.GlyphElements.size() != want.size() || geom.GlyphTop != static_cast<int>(want.size()) - 1)
    return ::testing::AssertionFailure() << "got " << geom.GlyphElements.size() << " strokes, top " << geom.GlyphTop;
  for (std::size_t k = 0; k < want.size(); ++k) {
    const auto& g = geom.GlyphElements[k];
    const Glyph& w = want[k];
    const double v[5] = {w.v1, w.v2, w.v3, w.v4, w.v5};
    bool same = g.Code == w.code && g.ElementType == w.type;
    // Each of the five geometry values must agree to within 1e-9.
    for (int j = 0; j < 5; ++j) same = same && std::fabs(g.Geometry[j] - v[j]) <= 1e-9;
    if (!same)
      return ::testing::AssertionFailure() << "stroke " << k + 1 << " is code " << g.Code << " type "
                                           << g.ElementType << " (" << g.Geometry[0] << ", " << g.Geometry[1]
                                           << ", " << g.Geometry[2] << ", " << g.Geometry[3] << ", "
                                           << g.Geometry[4] << ")";
  }
  return ::testing::AssertionSuccess();
}

// A fixture whose stroke font is the given lines.
struct FontFixture : Fixture {
  // ClearEngravingFont comes after the lines are replaced; the shipped-font test shows GlyphTop is
  // -1 before the first read.
  explicit FontFixture(const Lines& font) {
    geom.FontLines = font;
    geom.ClearEngravingFont();
  }
};

TEST(EngravingFont, ReaderCases) {
  struct Case {
    const char* what;
    Lines font;
    bool read;
    double spacing;
    std::vector<Glyph> want;
  } cases[] = {
      {"lines of one stroke", kFontA, true, 0.5, {{65, 1, 0, 0, 1, 2, 0}, {65, 1, 1, 2, 2, 0, 0}}},
      {"keywords in any case, blank lines skipped, a point repeated adds nothing",
       {"  % k66  ", "", "x0 y0", "x0 y0", "y1", "x1 |", "x5 y5", "x5 y6"},
       true,
       0,
       {{66, 1, 0, 0, 0, 1, 0}, {66, 1, 0, 1, 1, 1, 0}, {66, 1, 5, 5, 5, 6, 0}}},
      {"a bar ends a stroke only on a line that added a stroke",
       {"% K67", "X0 Y0 |", "X1 Y0", "X1 Y1 |", "X3 Y3", "X4 Y4"},
       true,
       0,
       {{67, 1, 0, 0, 1, 0, 0}, {67, 1, 1, 0, 1, 1, 0}, {67, 1, 3, 3, 4, 4, 0}}},
      {"a header starts a new stroke and codes above 255 are whole numbers",
       {"% K1046", "X0 Y0", "X1 Y0", "% K1047", "X2 Y0", "X3 Y0"},
       true,
       0,
       {{1046, 1, 0, 0, 1, 0, 0}, {1047, 1, 2, 0, 3, 0, 0}}},
      {"arcs by radius; the second number picks the other centre",
       {"% K68", "X0 Y0", "X2 Y0 B2 |", "X0 Y0", "x2 y0 b2 2", "X2 Y2 B-1"},
       true,
       0,
       {{68, 2, 1, std::sqrt(3), 2, 4 * pi / 3, 5 * pi / 3},
        {68, 2, 1, -std::sqrt(3), 2, 2 * pi / 3, pi / 3},
        {68, 2, 2, 1, -1, 1.5 * pi, 0.5 * pi}}},
      {"a point not yet complete starts nothing", {"% K69", "X0", "Y1", "X2"}, true, 0, {{69, 1, 0, 1, 2, 1, 0}}},
      {"the spacing alone counts as read", {"% K32 -0.3"}, true, 0.3, {}},
      {"reading stops at a header without code", {"% K70", "X0 Y0", "X1 Y0", "%K71", "X5 Y5", "X6 Y6"},
       true, 0, {{70, 1, 0, 0, 1, 0, 0}}},
      {"reading stops at the blank without spacing", {"% K70", "X0 Y0", "X1 Y0", "% K32", "% K71", "X5 Y5", "X6 Y6"},
       true, 0, {{70, 1, 0, 0, 1, 0, 0}}},
      {"reading stops at a coordinate without number", {"% K70", "X0 Y0", "X1 Y0", "X Y3", "X2 Y0"},
       true, 0, {{70, 1, 0, 0, 1, 0, 0}}},
      {"reading stops at an arc too small for its ends", {"% K70", "X0 Y0", "X1 Y0", "X5 Y0 B1", "X6 Y0"},
       true, 0, {{70, 1, 0, 0, 1, 0, 0}}},
      {"nothing read", {"%", "X0 Y0"}, false, 0, {}},
      {"no lines", {}, false, 0, {}},
  };
  // LetterSpacing starts at 7 so each case shows the reader overwrites it. It becomes 0 without a
  // blank header and the absolute value of a negative spacing. A stop still counts as read when
  // glyphs came before it; reading nothing gives false.
  for (const auto& c : cases) {
    FontFixture f(c.font);
    f.geom.LetterSpacing = 7;
    EXPECT_EQ(f.geom.ReadEngravingFont(), c.read) << c.what;
    EXPECT_EQ(f.geom.LetterSpacing, c.spacing) << c.what;
    EXPECT_TRUE(SameGlyphs(f.geom, c.want)) << c.what;
  }
}

TEST(EngravingFont, ShippedFontIsLoadedAtCreationAndReadToTheEnd) {
  Fixture f;
  Lines file;
  // The file is read by the test itself and compared line for line with what the geometry loaded
  // when it was created.
  ASSERT_TRUE(textfile::ReadLines(f.world.path("Default/Engraving.txt"), file));
  EXPECT_EQ(f.geom.FontLines, file);
  // Parsed only on first use.
  EXPECT_EQ(f.geom.GlyphTop, -1);
  ASSERT_TRUE(f.geom.ReadEngravingFont());
  EXPECT_EQ(f.geom.LetterSpacing, 0.25);
  // The last header's glyph was read: nothing in the file stopped the reader.
  const std::string lastHeader = *std::find_if(file.rbegin(), file.rend(), [](const std::string& l) {
    return !l.empty() && l[0] == '%';
  });
  // substr(3) skips "% K", so this assumes the last header has that form; its code must be on the
  // last stroke read.
  EXPECT_EQ(f.geom.GlyphElements.back().Code, std::stod(lastHeader.substr(3)));
  for (char32_t c : std::u32string(U"AzЖяßÄ"))
    EXPECT_TRUE(std::any_of(f.geom.GlyphElements.begin(), f.geom.GlyphElements.end(),
                            [&](const auto& g) { return g.Code == static_cast<double>(c); }))
        << static_cast<int>(c);
}

TEST(EngravingFont, MissingFileLeavesTheLinesEmpty) {
  World world;
  world.create<TFormaDaten>();
  // The file is removed between creating the data and the geometry, so the geometry finds no font
  // to load.
  std::filesystem::remove(world.path("Default/Engraving.txt"));
  auto& geom = world.create<TFormaGeom>();
  EXPECT_TRUE(geom.FontLines.empty());
  EXPECT_FALSE(geom.EngraveText("A", 1, 0, 0, 0, 0, 10, 1));
  EXPECT_EQ(geom.ElementCount, 0);
}

// EngraveText takes the text, contour, start x and y, angle, radius, height and k. With kFontA at
// height 10, an "A" is 20 wide and the spacing is 0.5 · 10 · k.
TEST(EngraveText, StraightText) {
  struct Case {
    const char* what;
    std::string text;
    double x, y, angle, height, k;
    std::vector<Elem> want;
  } cases[] = {
      {"one letter", "A", 0, 0, 0, 10, 1, {L(0, 0, 10, 20), L(10, 20, 20, 0)}},
      {"the pen advances by the width and the spacing", " AA ", 0, 0, 0, 10, 1,
       {L(0, 0, 10, 20), L(10, 20, 20, 0), L(25, 0, 35, 20), L(35, 20, 45, 0)}},
      {"a blank and a character without strokes advance by the spacing", "A a\tA", 0, 0, 0, 10, 1,
       {L(0, 0, 10, 20), L(10, 20, 20, 0), L(40, 0, 50, 20), L(50, 20, 60, 0)}},
      {"the height is at least 1; k at most 2", "AA", 0, 0, 0, 0.2, 3,
       {L(0, 0, 1, 2), L(1, 2, 2, 0), L(3, 0, 4, 2), L(4, 2, 5, 0)}},
      {"k 0 means 1, the height at most 500", "AA", 0, 0, 0, -600, 0,
       {L(0, 0, 500, 1000), L(500, 1000, 1000, 0), L(1250, 0, 1750, 1000), L(1750, 1000, 2250, 0)}},
      {"turned about the start point", "A", 5, 5, pi / 2, 10, 1, {L(5, 5, -15, 15), L(-15, 15, 5, 25)}},
  };
  for (auto& c : cases) {
    FontFixture f(kFontA);
    EXPECT_TRUE(f.geom.EngraveText(c.text, 3, c.x, c.y, c.angle, 0, c.height, c.k)) << c.what;
    // Every expected element belongs to contour 3, the contour passed to EngraveText.
    for (Elem& e : c.want) e.contour = 3;
    EXPECT_TRUE(SameElements(f.geom, c.want)) << c.what;
  }
}

TEST(EngraveText, ArcGlyphsAreWideAsTheirBulge) {
  // A half circle bulging to the right from (0, 0) to (0, 2): its width is
  // that of its extreme point (1, 1), not of its ends.
  FontFixture f({"% K32 0.5", "% K66", "X0 Y0", "X0 Y2 B1 |"});
  // The glyph is 10 wide at height 10, so the second B starts at 10 + 5 = 15.
  ASSERT_TRUE(f.geom.EngraveText("BB", 1, 0, 0, 0, 0, 10, 1));
  EXPECT_TRUE(SameElements(f.geom, {A(0, 10, 10, 1.5 * pi, 0.5 * pi), A(15, 10, 10, 1.5 * pi, 0.5 * pi)}));
}

TEST(EngraveText, TextOnACircleRunsClockwise) {
  FontFixture f(kFontA);
  // At 90° the first letter stands upright on top of the circle of radius
  // 50; the next turns by asin((spacing · h + centre of the glyph · h) /
  // (radius - h)) = asin(15 / 40).
  ASSERT_TRUE(f.geom.EngraveText("AA", 1, 0, 0, pi / 2, 50, 10, 1));
  // Clockwise means a negative turn, and every point of the second letter is the first letter's
  // point turned about the centre (0, 0).
  const double t = -std::asin(15.0 / 40.0);
  auto turn = [&](double x, double y, double& tx, double& ty) {
    tx = x * std::cos(t) - y * std::sin(t);
    ty = x * std::sin(t) + y * std::cos(t);
  };
  double a[6];
  turn(0, 50, a[0], a[1]);
  turn(10, 70, a[2], a[3]);
  turn(20, 50, a[4], a[5]);
  EXPECT_TRUE(SameElements(f.geom, {L(0, 50, 10, 70), L(10, 70, 20, 50), L(a[0], a[1], a[2], a[3]),
                                    L(a[2], a[3], a[4], a[5])}));

  // A radius above 999 means straight text.
  FontFixture g(kFontA);
  ASSERT_TRUE(g.geom.EngraveText("A", 1, 0, 0, 0, 1000, 10, 1));
  EXPECT_TRUE(SameElements(g.geom, {L(0, 0, 10, 20), L(10, 20, 20, 0)}));
}

// A refused text leaves ElementCount at 0.
TEST(EngraveText, RefusedTexts) {
  struct Case {
    const char* what;
    std::string text;
    double radius;
  } cases[] = {
      {"empty", "", 0},
      {"only blanks", "   ", 0},
      {"no character has strokes", "bc", 0},
      // (0.5 · 10 + 1 · 10) / (12 - 10) leaves the arcsine's range.
      {"a circle too small for the letters", "A", 12},
      {"a circle as small as the height", "A", 10},
  };
  for (const auto& c : cases) {
    FontFixture f(kFontA);
    EXPECT_FALSE(f.geom.EngraveText(c.text, 1, 0, 0, 0, c.radius, 10, 1)) << c.what;
    EXPECT_EQ(f.geom.ElementCount, 0) << c.what;
  }
  // A narrow letter keeps the arcsine in range on a circle inside the letter
  // height (0.1 · 10 / (5 - 10)), but would stand mirrored across the centre.
  FontFixture narrow({"% K32 0.1", "% K73", "X0 Y0", "X0 Y1 |"});
  // At radius 20 the argument is 0.1 · 10 / (20 - 10) = 0.1 and the letter is placed. FreeElements
  // clears it before the second try.
  EXPECT_TRUE(narrow.geom.EngraveText("I", 1, 0, 0, 0, 20, 10, 1));
  narrow.geom.FreeElements();
  EXPECT_FALSE(narrow.geom.EngraveText("I", 1, 0, 0, 0, 5, 10, 1));
  EXPECT_EQ(narrow.geom.ElementCount, 0);
}

// Compile returns Done even when the word is refused; the refusal shows up in error as "0   :   (
// <line> )" with no elements.
TEST(EngravingWord, CompilesWithTheValuesOutsideTheBraces) {
  struct Case {
    const char* text;
    std::vector<Elem> want;
    std::string error = "";
  } cases[] = {
      // Before any other element the strokes make contour 1; the next line
      // goes on from the end of the last stroke.
      {"engraving x0 y0 h10 {A}\nx30 y0", {L(0, 0, 10, 20), L(10, 20, 20, 0), L(20, 0, 30, 0)}},
      {"%4\nf100\nx-5 y0\nx0 y0\nengraving x0 y0 h10 { A }",
       {L(-5, 0, 0, 0, 4, 0, 100), L(0, 0, 10, 20, 4, 0, 100), L(10, 20, 20, 0, 4, 0, 100)}},
      // Angle and radius, in degrees; k 0 means 1, below 0.5 counts as 0.5.
      {"engraving x5 y5 a90 r0 h10 {A}", {L(5, 5, -15, 15), L(-15, 15, 5, 25)}},
      {"engraving x0 y0 h10 k0 {AA}", {L(0, 0, 10, 20), L(10, 20, 20, 0), L(25, 0, 35, 20), L(35, 20, 45, 0)}},
      {"engraving x0 y0 h10 k0.2 {AA}",
       {L(0, 0, 10, 20), L(10, 20, 20, 0), L(22.5, 0, 32.5, 20), L(32.5, 20, 42.5, 0)}},
      // A word inside the braces is text, not a value.
      {"engraving x0 y0 h10 { A 90 }", {L(0, 0, 10, 20), L(10, 20, 20, 0)}},
      {"engraving x0 y0 { A H 10 }", {}, "0   :   ( engraving x0 y0 { A H 10 } )"},
      // Missing braces, required values, empty text, letters without
      // strokes, and a circle too small are errors.
      {"engraving x0 y0 h10 A", {}, "0   :   ( engraving x0 y0 h10 A )"},
      {"engraving x0 y0 h10 }A{", {}, "0   :   ( engraving x0 y0 h10 }A{ )"},
      {"engraving y0 h10 {A}", {}, "0   :   ( engraving y0 h10 {A} )"},
      {"engraving x0 h10 {A}", {}, "0   :   ( engraving x0 h10 {A} )"},
      {"engraving x0 y0 h10 {  }", {}, "0   :   ( engraving x0 y0 h10 {  } )"},
      {"engraving x0 y0 h10 {bc}", {}, "0   :   ( engraving x0 y0 h10 {bc} )"},
      {"engraving x0 y0 r12 h10 {A}", {}, "0   :   ( engraving x0 y0 r12 h10 {A} )"},
  };
  for (const auto& c : cases) {
    FontFixture f(kFontA);
    EXPECT_EQ(f.Compile(c.text), CompileStatus::Done) << c.text;
    EXPECT_EQ(f.error, c.error) << c.text;
    EXPECT_TRUE(SameElements(f.geom, c.want)) << c.text;
  }
}

TEST(EngravingWord, ShippedFontEngravesEveryScript) {
  Fixture f;
  const std::string text = "Zarno Жя Äß";
  ASSERT_EQ(f.Compile("%2\nengraving x0 y0 h5 {" + text + "}"), CompileStatus::Done);
  EXPECT_EQ(f.error, "");
  std::size_t strokes = 0;
  // Each letter of the text occurs once, so the strokes of those glyphs must match the element
  // count one to one, and the blanks add none.
  for (char32_t c : std::u32string(U"ZarnoЖяÄß"))
    for (const auto& g : f.geom.GlyphElements) strokes += g.Code == static_cast<double>(c);
  EXPECT_GT(strokes, 20u);
  EXPECT_EQ(f.geom.ElementCount, static_cast<int>(strokes));
  // Elements are numbered from 1; each must lie in contour 2 and have finite geometry.
  for (int i = 1; i <= f.geom.ElementCount; ++i) {
    const auto* e = f.geom.Element(i);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->Contour, 2);
    for (double v : e->Geometry) EXPECT_TRUE(std::isfinite(v));
  }
}

TEST(EngravingWord, KeepsTheDerivedContoursOfEarlierContours) {
  FontFixture f(kFontA);
  // g41 and "fe 2" give contour 1 the derived contour 1001, which must survive engraving into
  // contour 2.
  ASSERT_EQ(f.Compile("%1\ng41\nx0 y0\nx20 y0\nx20 y20\nfe 2\n%2\nengraving x0 y0 h10 {A}"), CompileStatus::Done);
  EXPECT_EQ(f.error, "");
  EXPECT_TRUE(f.geom.ContourExists(1001));
  EXPECT_TRUE(f.geom.ContourExists(2));
}

}  // namespace engraving_test
