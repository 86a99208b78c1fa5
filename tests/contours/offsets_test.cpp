/*
 * Tests the offsetting of contours: TFormaGeom::OffsetContour called directly on elements put into
 * contour 5, and the compiled words fe (equidistant) and frepe (radial passes), which write into a
 * derived contour numbered 1000 above the source (1 to 1001, 3 to 1003). Each case builds a fresh
 * Fixture, runs one operation and compares the whole element list, in order, against expected
 * lines L and arcs A. A refused word is seen only in the fixture's error text, which names the
 * contour number and the word. Every compile case also checks that the scratch contours 1000, 2000
 * and 2001 are gone afterwards.
 */
#include <cmath>
#include <string>
#include <vector>

#include "compile_helpers.h"

namespace offsets_test {

using namespace compiletest;

using GeomT = TFormaGeom::GeomT;

// The Offset field of every element numbered n, in list order.
std::vector<double> Offsets(const TFormaGeom& geom, int n) {
  std::vector<double> v;
  // Element indices run from 1 to ElementCount inclusive; an index for which Element returns null
  // is skipped, so the result holds only present elements of contour n.
  for (int i = 1; i <= geom.ElementCount; ++i)
    if (const auto* e = geom.Element(i); e && e->Contour == n) v.push_back(e->Offset);
  return v;
}

// One compile case: the program text, the full element list expected afterwards, and the expected
// error text, whose empty default means the text compiles with no refusal.
struct CompileCase {
  const char* text;
  std::vector<Elem> want;
  std::string error = "";
};

// Every case compiles in its own Fixture and must reach CompileStatus::Done even when an error is
// expected, so a refused word shows up in f.error rather than by stopping the compilation.
void CheckCompiled(const std::vector<CompileCase>& cases) {
  for (const auto& c : cases) {
    Fixture f;
    EXPECT_EQ(f.Compile(c.text), CompileStatus::Done) << c.text;
    EXPECT_EQ(f.error, c.error) << c.text;
    EXPECT_TRUE(SameElements(f.geom, c.want)) << c.text;
    // Whatever happened, no scratch contour is left.
    for (int scratch : {1000, 2000, 2001}) EXPECT_FALSE(f.geom.ContourExists(scratch)) << c.text << " " << scratch;
  }
}

TEST(OffsetContour, LinesArcsAndJoins) {
  // s and t are the x values where the lines y = -0.5 and y = 0.03 meet the circle of radius 6
  // about the origin, which is where the lines stop in the two cases whose arc is removed; for s,
  // 35.75 + 0.25 = 36.
  const double s = std::sqrt(35.75), t = std::sqrt(36 - 0.03 * 0.03);
  // The circles of radius 8 about (0, 0) and (10, 10) cross at (cx, cy),
  // nearer to (10, 2).
  const double half = std::sqrt(64.0 - 50.0) / std::sqrt(2.0);
  // Half the distance between the centres is sqrt(50), so half the chord is sqrt(64 - 50) =
  // sqrt(14); going that far from the midpoint (5, 5) along (1, -1)/sqrt(2) gives about (7.65,
  // 2.35).
  const double cx = 5 + half, cy = 5 - half;
  // A line leaving (10, 0) at a slant of 1e-5 rad: its offset start stays
  // within 0.001 of the end of the line before it and is not joined.
  const double a = std::atan2(1e-4, 10);
  // (mx, my) is the step of length 2 to the left of the slanted line, perpendicular to it; the
  // expected end y below adds the slope's rise over the run from 10 + mx to 20.
  const double mx = -2 * std::sin(a), my = 2 * std::cos(a);
  // source goes into the store in order, offset is the distance passed to OffsetContour, result
  // its expected return value and want the whole element list afterwards.
  struct Case {
    const char* name;
    std::vector<Elem> source;
    double offset;
    bool result;
    std::vector<Elem> want;
  } cases[] = {
      {"U at the end of the list: the middle line moves, the outer lines keep their outer ends",
       {L(0, 10, 0, 0, 5, 1), L(0, 0, 20, 0, 5, 1), L(20, 0, 20, 10, 5, 1)},
       2,
       true,
       {L(0, 10, 0, 2, 1005, 1), L(0, 2, 20, 2, 1005, 1), L(20, 2, 20, 10, 1005, 1)}},
      {"G42 offsets to the right",
       {L(0, 10, 0, 0, 5, 2), L(0, 0, 20, 0, 5, 2), L(20, 0, 20, 10, 5, 2)},
       2,
       true,
       {L(0, 10, 0, -2, 1005, 2), L(0, -2, 20, -2, 1005, 2), L(20, -2, 20, 10, 1005, 2)}},
      {"G40 moves the elements unchanged",
       {L(0, 10, 0, 0, 5, 0), A(5, 0, 5, pi, 0, 5, 0), L(10, 0, 10, 10, 5, 0)},
       2,
       true,
       {L(0, 10, 0, 0, 1005, 0), A(5, 0, 5, pi, 0, 1005, 0), L(10, 0, 10, 10, 1005, 0)}},
      {"a last line that is not last in the list moves too",
       {L(0, 10, 0, 0, 5, 1), L(0, 0, 20, 0, 5, 1), L(20, 0, 20, 10, 5, 1), L(50, 50, 60, 50, 7)},
       2,
       true,
       {L(50, 50, 60, 50, 7), L(0, 10, 0, 2, 1005, 1), L(0, 2, 18, 2, 1005, 1), L(18, 2, 18, 10, 1005, 1)}},
      {"other contours' elements are neither taken nor moved",
       {L(0, 0, 5, 5, 6), L(0, 10, 0, 0, 5, 1), L(0, 0, 20, 0, 5, 1), L(20, 0, 20, 10, 5, 1)},
       2,
       true,
       {L(0, 0, 5, 5, 6), L(0, 10, 0, 2, 1005, 1), L(0, 2, 20, 2, 1005, 1), L(20, 2, 20, 10, 1005, 1)}},
      {"an arc shrinks; the lines meet its circle at the crossings nearer to them",
       {L(-10, 0, 0, 0, 5, 1), A(10, 0, 10, pi, 0, 5, 1), L(20, 0, 30, 0, 5, 1)},
       2,
       true,
       {L(-10, 0, 2, 0, 1005, 1), A(10, 0, 8, pi, 0, 1005, 1), L(18, 0, 30, 0, 1005, 1)}},
      {"two arcs meet where their circles cross; lines missing a tangent arc's circle stay apart",
       {L(-10, -10, 0, -10, 5, 1), A(0, 0, 10, 3 * pi / 2, 2 * pi, 5, 1), A(10, 10, 10, 3 * pi / 2, 2 * pi, 5, 1),
        L(20, 10, 20, 20, 5, 1)},
       2,
       true,
       {L(-10, -10, 0, -10, 1005, 1), A(0, 0, 8, 3 * pi / 2, std::atan2(cy, cx), 1005, 1),
        A(10, 10, 8, std::atan2(cy - 10, cx - 10) + 2 * pi, 2 * pi, 1005, 1), L(20, 10, 20, 20, 1005, 1)}},
      {"ends within 0.001 of each other are left apart",
       {L(0, -10, 0, 0, 5, 1), L(0, 0, 10, 0, 5, 1), L(10, 0, 20, 1e-4, 5, 1), L(20, 1e-4, 20, 10, 5, 1)},
       2,
       true,
       {L(0, -10, 0, 2, 1005, 1), L(0, 2, 10, 2, 1005, 1),
        L(10 + mx, my, 20, my + (20 - 10 - mx) * std::tan(a), 1005, 1),
        L(20, my + (20 - 10 - mx) * std::tan(a), 20, 10, 1005, 1)}},
      {"an arc whose sweep comes to nothing is dropped, and the next element joins the one before it",
       {L(10, 10, 10, 1, 5, 1), L(10, 1, 7, 1, 5, 1), A(0, 0, -5, pi / 2, 0, 5, 1), L(5, 0, 5, -10, 5, 1)},
       1,
       true,
       {L(10, 10, 10, 0, 1005, 1), L(10, 0, 5, 0, 1005, 1), L(5, 0, 5, -10, 1005, 1)}},
      {"a full circle and a point are left in place",
       {A(0, 0, 5, 0, 2 * pi, 5, 1), L(3, 3, 3, 3, 5, 1)},
       2,
       true,
       {A(0, 0, 5, 0, 2 * pi, 5, 1), L(3, 3, 3, 3, 5, 1)}},
      {"an arc turned inside out is removed and stops the offset",
       {L(10, 10, 10, 0.5, 5, 1), L(10, 0.5, 7, 0.5, 5, 1), A(0, 0, -5, pi / 2, 0, 5, 1), L(5, 0, 5, -10, 5, 1)},
       1,
       false,
       {L(5, 0, 5, -10, 5, 1), L(10, 10, 10, -0.5, 1005, 1), L(10, -0.5, s, -0.5, 1005, 1)}},
      {"an arc shorter than 0.01 rad is removed and stops the offset",
       {L(10, 10, 10, 1.03, 5, 1), L(10, 1.03, 7, 1.03, 5, 1), A(0, 0, -5, pi / 2, 0, 5, 1),
        L(5, 0, 5, -10, 5, 1)},
       1,
       false,
       {L(5, 0, 5, -10, 5, 1), L(10, 10, 10, 0.03, 1005, 1), L(10, 0.03, t, 0.03, 1005, 1)}},
      {"an arc whose radius would change its sign stops the offset",
       {L(-10, 0, 0, 0, 5, 1), A(5, 0, 5, pi, 0, 5, 1), L(10, 0, 20, 0, 5, 1)},
       6,
       false,
       {L(10, 0, 20, 0, 5, 1), L(-10, 0, 0, 0, 1005, 1)}},
      {"a path that starts with an arc stops after writing it",
       {A(0, 0, 5, 0, pi / 2, 5, 1), L(0, 5, -10, 5, 5, 1)},
       1,
       false,
       {L(0, 5, -10, 5, 5, 1), A(0, 0, 4, 0, pi / 2, 1005, 1)}},
      {"a path that ends with an arc last in the list stops",
       {L(-10, 0, 0, 0, 5, 1), A(0, 5, 5, 3 * pi / 2, 0, 5, 1)},
       1,
       false,
       {L(-10, 0, 0, 0, 1005, 1), A(0, 5, 4, 3 * pi / 2, 0, 1005, 1)}},
      {"opposite lines cannot be joined",
       {L(0, 0, 10, 0, 5, 1), L(10, 0, 0, 0, 5, 1), L(0, 0, 0, 10, 5, 1)},
       2,
       false,
       {L(0, 0, 0, 10, 5, 1), L(0, 0, 10, 0, 1005, 1), L(10, -2, 0, -2, 1005, 1)}},
      {"a line that misses an arc's circle, not at a right angle to it, stops the offset",
       {L(0, 0, 10, 0, 5, 1), A(30, 20, 10, pi, 3 * pi / 2, 5, 1), L(30, 10, 40, 10, 5, 1)},
       2,
       false,
       {L(30, 10, 40, 10, 5, 1), L(0, 0, 10, 0, 1005, 1), A(30, 20, 8, pi, 3 * pi / 2, 1005, 1)}},
  };
  for (const auto& c : cases) {
    // A fresh Fixture per case keeps elements from one case out of the next.
    Fixture f;
    for (const Elem& e : c.source) PutElement(f.geom, e);
    // The failing cases show what a stop leaves: elements written before it stay in contour 1005,
    // placed after the source elements it did not reach, which stay in contour 5.
    EXPECT_EQ(f.geom.OffsetContour(5, 1005, c.offset), c.result) << c.name;
    EXPECT_TRUE(SameElements(f.geom, c.want)) << c.name;
  }
}

// The first line is G42 and the others G41, yet every written element gets kind 2 and offset -2,
// so the first element's kind picks the side for the whole contour and a right-hand offset is
// stored as a negative value.
TEST(OffsetContour, WrittenElementsCarryTheOffsetTheKindAndTheMark) {
  Fixture f;
  PutElement(f.geom, L(0, 10, 0, 0, 5, 2));
  PutElement(f.geom, L(0, 0, 20, 0, 5, 1));
  // Only the middle element is marked; the marks 0, 1, 0 below show that each written element
  // keeps the mark of its own source element.
  f.geom.CurrentElement->Marked = 1;
  PutElement(f.geom, L(20, 0, 20, 10, 5, 1));
  // A negative source number names the same contour; the target is rounded.
  ASSERT_TRUE(f.geom.OffsetContour(-5, 1004.6, 2));
  EXPECT_EQ(Offsets(f.geom, 1005), (std::vector<double>{-2, -2, -2}));
  std::vector<int> kinds, marks;
  for (int i = 1; i <= f.geom.ElementCount; ++i)
    if (const auto* e = f.geom.Element(i)) kinds.push_back(e->Kind), marks.push_back(e->Marked);
  EXPECT_EQ(kinds, (std::vector<int>{2, 2, 2}));
  EXPECT_EQ(marks, (std::vector<int>{0, 1, 0}));
  // NoValue as offset is no offset.
  Fixture g;
  PutElement(g.geom, L(0, 10, 0, 0, 5, 1));
  PutElement(g.geom, L(0, 0, 20, 0, 5, 1));
  PutElement(g.geom, L(20, 0, 20, 10, 5, 1));
  // With NoValue the call still succeeds and moves the three lines into contour 1005 with their
  // points unchanged.
  ASSERT_TRUE(g.geom.OffsetContour(5, 1005, NoValue));
  EXPECT_TRUE(SameElements(g.geom, {L(0, 10, 0, 0, 1005, 1), L(0, 0, 20, 0, 1005, 1), L(20, 0, 20, 10, 1005, 1)}));
}

TEST(OffsetContour, AFullStoreStopsIt) {
  Fixture f;
  PutElement(f.geom, L(0, 10, 0, 0, 5, 1));
  PutElement(f.geom, L(0, 0, 20, 0, 5, 1));
  while (f.geom.ElementCount < TFormaGeom::MaxElements) PutElement(f.geom, L(0, 0, 1, 1, 6));
  // With the store filled to MaxElements by contour 6 lines, the call fails and, unlike the
  // geometric stops above, leaves no contour 1005 at all.
  EXPECT_FALSE(f.geom.OffsetContour(5, 1005, 2));
  EXPECT_FALSE(f.geom.ContourExists(1005));
}

// fe N offsets the contour by N into the contour number plus 1000 (contour 1 when no % line is
// given); the source elements stay and the derived ones follow them in the list, before any later
// contour.
TEST(EquidistantWord, BuildsTheDerivedContourPieceByPiece) {
  CheckCompiled({
      {"g41\nx0 y10\nx0 y0\nx20 y0\nx20 y10\nfe 2",
       {L(0, 10, 0, 0, 1, 1), L(0, 0, 20, 0, 1, 1), L(20, 0, 20, 10, 1, 1), L(0, 10, 0, 2, 1001, 1),
        L(0, 2, 20, 2, 1001, 1), L(20, 2, 20, 10, 1001, 1)}},
      {"g42\nx0 y10\nx0 y0\nx20 y0\nx20 y10\nfe 2",
       {L(0, 10, 0, 0, 1, 2), L(0, 0, 20, 0, 1, 2), L(20, 0, 20, 10, 1, 2), L(0, 10, 0, -2, 1001, 2),
        L(0, -2, 20, -2, 1001, 2), L(20, -2, 20, 10, 1001, 2)}},
      // A closed square: its first and last line are the path's way in and out.
      {"g41\nx0 y0\nx20 y0\nx20 y20\nx0 y20\nx0 y0\nfe 2",
       {L(0, 0, 20, 0, 1, 1), L(20, 0, 20, 20, 1, 1), L(20, 20, 0, 20, 1, 1), L(0, 20, 0, 0, 1, 1),
        L(0, 0, 18, 0, 1001, 1), L(18, 0, 18, 18, 1001, 1), L(18, 18, 0, 18, 1001, 1), L(0, 18, 0, 0, 1001, 1)}},
      {"g41\nx-10 y0\nx0 y0\nx20 y0 b10\nx30 y0\nfe 2",
       {L(-10, 0, 0, 0, 1, 1), A(10, 0, 10, pi, 0, 1, 1), L(20, 0, 30, 0, 1, 1), L(-10, 0, 2, 0, 1001, 1),
        A(10, 0, 8, pi, 0, 1001, 1), L(18, 0, 30, 0, 1001, 1)}},
      // Two pieces, each offset with its own way in and out.
      {"g41\nx0 y10\nx0 y0\nx20 y0\nx20 y10\n|\nx40 y10\nx40 y0\nx60 y0\nx60 y10\nfe 2",
       {L(0, 10, 0, 0, 1, 1), L(0, 0, 20, 0, 1, 1), L(20, 0, 20, 10, 1, 1), L(40, 10, 40, 0, 1, 1),
        L(40, 0, 60, 0, 1, 1), L(60, 0, 60, 10, 1, 1), L(0, 10, 0, 2, 1001, 1), L(0, 2, 20, 2, 1001, 1),
        L(20, 2, 20, 10, 1001, 1), L(40, 10, 40, 2, 1001, 1), L(40, 2, 60, 2, 1001, 1), L(60, 2, 60, 10, 1001, 1)}},
      // The kind given after the first point, the same for all elements.
      {"x0 y10\ng41\nx0 y0\nx20 y0\nx20 y10\nfe 2",
       {L(0, 10, 0, 0, 1, 1), L(0, 0, 20, 0, 1, 1), L(20, 0, 20, 10, 1, 1), L(0, 10, 0, 2, 1001, 1),
        L(0, 2, 20, 2, 1001, 1), L(20, 2, 20, 10, 1001, 1)}},
      // Each contour gets its own derived contour; the next line goes on
      // from the end of the equidistant.
      {"%3\ng41\nx0 y10\nx0 y0\nx20 y0\nx20 y10\nfe 1\n%4\ng42\nx0 y10\nx0 y0\nx20 y0\nx20 y10\nfe 1\nx30 y10",
       {L(0, 10, 0, 0, 3, 1), L(0, 0, 20, 0, 3, 1), L(20, 0, 20, 10, 3, 1), L(0, 10, 0, 1, 1003, 1),
        L(0, 1, 20, 1, 1003, 1), L(20, 1, 20, 10, 1003, 1), L(0, 10, 0, 0, 4, 2), L(0, 0, 20, 0, 4, 2),
        L(20, 0, 20, 10, 4, 2), L(0, 10, 0, -1, 1004, 2), L(0, -1, 20, -1, 1004, 2), L(20, -1, 20, 10, 1004, 2),
        L(20, 10, 30, 10, 4, 2)}},
  });
}

// Every refusal leaves the contour's elements as they were, and its error text names the contour
// number rather than the text line: 2 for the empty contour after %2, 1 in every other case.
TEST(EquidistantWord, RefusalsLeaveTheEarlierLinesAndNoDerivedOrScratchContour) {
  // u is the U with kind 1 as g41 leaves it; u0 holds the same lines with kind 0 when no kind word
  // is given.
  const std::vector<Elem> u{L(0, 10, 0, 0, 1, 1), L(0, 0, 20, 0, 1, 1), L(20, 0, 20, 10, 1, 1)};
  const std::vector<Elem> u0{L(0, 10, 0, 0, 1, 0), L(0, 0, 20, 0, 1, 0), L(20, 0, 20, 10, 1, 0)};
  const std::string text = "g41\nx0 y10\nx0 y0\nx20 y0\nx20 y10\n";
  CheckCompiled({
      {"x0 y10\nx0 y0\nx20 y0\nx20 y10\nfe 2", u0, "1   :   ( fe 2 )"},
      {"%2\ng41\nfe 2", {}, "2   :   ( fe 2 )"},
      {(text + "fe").c_str(), u, "1   :   ( fe )"},
      {(text + "fe 0").c_str(), u, "1   :   ( fe 0 )"},
      {(text + "fe -2").c_str(), u, "1   :   ( fe -2 )"},
      {"g41\nx0 y0\nx10 y0\nfe 2", {L(0, 0, 10, 0, 1, 1)}, "1   :   ( fe 2 )"},
      // Only contours without feeds can be offset.
      {"g41\nx0 y10 f100\nx0 y0\nx20 y0\nx20 y10\nfe 2",
       {L(0, 10, 0, 0, 1, 1, 100), L(0, 0, 20, 0, 1, 1, 100), L(20, 0, 20, 10, 1, 1, 100)},
       "1   :   ( fe 2 )"},
      {"g41\nx0 y10\nx0 y0 max\nx20 y0\nx20 y10\nfe 2",
       {L(0, 10, 0, 0, 1, 1, NoValue), L(0, 0, 20, 0, 1, 1), L(20, 0, 20, 10, 1, 1)},
       "1   :   ( fe 2 )"},
      // The offset takes one side for the whole contour.
      {"x0 y10\ng41\nx0 y0\ng42\nx20 y0\nx20 y10\nfe 2",
       {L(0, 10, 0, 0, 1, 1), L(0, 0, 20, 0, 1, 2), L(20, 0, 20, 10, 1, 2)},
       "1   :   ( fe 2 )"},
      {(text + "fe 2\nfe 1").c_str(),
       {L(0, 10, 0, 0, 1, 1), L(0, 0, 20, 0, 1, 1), L(20, 0, 20, 10, 1, 1), L(0, 10, 0, 2, 1001, 1),
        L(0, 2, 20, 2, 1001, 1), L(20, 2, 20, 10, 1001, 1)},
       "1   :   ( fe 1 )"},
      // The offset itself fails: a piece that begins with an arc. The first
      // piece's offset, made by the same line, goes again.
      {"g41\nx0 y0\nx10 y0 b5\nx20 y0\nfe 2",
       {A(5, 0, 5, pi, 0, 1, 1), L(10, 0, 20, 0, 1, 1)},
       "1   :   ( fe 2 )"},
      {"g41\nx0 y10\nx0 y0\nx20 y0\n|\nx40 y0\nx50 y0 b5\nx60 y0\nfe 2",
       {L(0, 10, 0, 0, 1, 1), L(0, 0, 20, 0, 1, 1), A(45, 0, 5, pi, 0, 1, 1), L(50, 0, 60, 0, 1, 1)},
       "1   :   ( fe 2 )"},
  });
}

TEST(EquidistantWord, AfterItTheDerivedContourWordsAreRefused) {
  const std::string text = "g41\nx0 y10\nx0 y0\nx20 y0\nx20 y10\nfe 2\n";
  // Once fe has written contour 1001, a further fe, frepz or frepe on the same contour is refused
  // and the three derived elements stay.
  for (const char* word : {"fe 1", "frepz 0 0 -10 2", "frepe 5"}) {
    Fixture f;
    f.Compile(text + word);
    EXPECT_EQ(f.error, std::string("1   :   ( ") + word + " )") << word;
    EXPECT_EQ(Offsets(f.geom, 1001).size(), 3u) << word;
  }
}

TEST(EquidistantWord, IsPassedOverWhileApproachMovesAreOff) {
  Fixture f;
  // With ApproachEnabled at 0 the fe words are passed over unchecked, so even fe 0 draws no error
  // and no derived contour is written.
  f.geom.ApproachEnabled = 0;
  f.Compile("g41\nx0 y10\nx0 y0\nx20 y0\nx20 y10\nfe 2\nfe 0");
  EXPECT_EQ(f.error, "");
  EXPECT_TRUE(SameElements(f.geom, {L(0, 10, 0, 0, 1, 1), L(0, 0, 20, 0, 1, 1), L(20, 0, 20, 10, 1, 1)}));
  // For one compilation only.
  EXPECT_EQ(f.geom.ApproachEnabled, 1);
  // On the next compilation approach moves are back on and fe writes its three derived lines as
  // usual.
  f.Compile("g41\nx0 y10\nx0 y0\nx20 y0\nx20 y10\nfe 2");
  EXPECT_EQ(Offsets(f.geom, 1001).size(), 3u);
}

TEST(EquidistantWord, AFullStoreIsAnErrorOfTheLine) {
  Fixture f;
  std::string text = "g41\nx0 y10\n";
  // After the starting point (0, 10) each loop pass adds two elements and the last two points add
  // two more, 2 × (MaxElements / 2 − 1) + 2, which is MaxElements when it is even, so the store is
  // full when fe runs.
  for (int i = 0; i < TFormaGeom::MaxElements / 2 - 1; ++i) text += "x0 y0\nx0 y10\n";
  f.Compile(text + "x0 y0\nx20 y0\nfe 2");
  EXPECT_EQ(f.error, "1   :   ( fe 2 )");
  EXPECT_FALSE(f.geom.ContourExists(1001));
  EXPECT_FALSE(f.geom.ContourExists(1000));
  // The source elements stay in the store; the failed fe removed none of them.
  EXPECT_EQ(f.geom.ElementCount, TFormaGeom::MaxElements);
}

TEST(RadialPassesWord, PassesFromTheFirstLineInwards) {
  // The first line is 20.001 long: passes at 20, 15, 10 and 5; with the
  // allowance 1 the last one is at 5 + 1. An open contour is cut back and
  // forth, the first pass backwards; a closed one always forwards.
  const std::vector<Elem> open{L(0, 0, 20.001, 0, 1, 1), L(20.001, 0, 20.001, 20, 1, 1), L(20.001, 20, 0, 20, 1, 1)};
  // The four passes at 20, 15, 10 and 5, each the three source lines with the first line cut to
  // 20.001 minus the pass value; they alternate in direction, the first running from (0, 20) back
  // to (0, 0).
  const std::vector<Elem> passes{
      L(0, 20, 0.001, 20, 1001), L(0.001, 20, 0.001, 0, 1001), L(0.001, 0, 0, 0, 1001),
      L(0, 0, 5.001, 0, 1001),   L(5.001, 0, 5.001, 20, 1001), L(5.001, 20, 0, 20, 1001),
      L(0, 20, 10.001, 20, 1001), L(10.001, 20, 10.001, 0, 1001), L(10.001, 0, 0, 0, 1001),
      L(0, 0, 15.001, 0, 1001),  L(15.001, 0, 15.001, 20, 1001), L(15.001, 20, 0, 20, 1001)};
  // a is taken by value, so appending leaves the caller's vector unchanged.
  auto join = [](std::vector<Elem> a, const std::vector<Elem>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  std::vector<Elem> afterOverride = open;
  afterOverride[0].kind = afterOverride[1].kind = afterOverride[2].kind = 1;
  // In the closed case with allowance 1 the last pass is at 6, not 5, so its lines reach 20.001 −
  // 6 = 14.001, and each pass returns to (0, 0).
  CheckCompiled({
      {"g41\nx0 y0\nx20.001 y0\nx20.001 y20\nx0 y20\nfrepe 5", join(open, passes)},
      {"g41\nx0 y0\nx20.001 y0\nx20.001 y20\nx0 y20\nfrepe -5", join(open, passes)},
      // The kind given after the first point gives the side too.
      {"x0 y0\ng41\nx20.001 y0\nx20.001 y20\nx0 y20\nfrepe 5", join(afterOverride, passes)},
      // Elements of other kinds after the passes' source stay in the contour.
      {"x0 y0\ng41\nx20.001 y0\nx20.001 y20\nx0 y20\ng40\nx0 y30\nfrepe 5",
       join(join(afterOverride, {L(0, 20, 0, 30, 1, 0)}), passes)},
      {"g41\nx0 y0\nx20.001 y0\nx20.001 y20\nx0 y20\nx0 y0\nfrepe 5 1",
       {L(0, 0, 20.001, 0, 1, 1), L(20.001, 0, 20.001, 20, 1, 1), L(20.001, 20, 0, 20, 1, 1), L(0, 20, 0, 0, 1, 1),
        L(0, 0, 0.001, 0, 1001), L(0.001, 0, 0, 0, 1001),
        L(0, 0, 5.001, 0, 1001), L(5.001, 0, 5.001, 5, 1001), L(5.001, 5, 0, 5, 1001), L(0, 5, 0, 0, 1001),
        L(0, 0, 10.001, 0, 1001), L(10.001, 0, 10.001, 10, 1001), L(10.001, 10, 0, 10, 1001), L(0, 10, 0, 0, 1001),
        L(0, 0, 14.001, 0, 1001), L(14.001, 0, 14.001, 14, 1001), L(14.001, 14, 0, 14, 1001),
        L(0, 14, 0, 0, 1001)}},
  });
  Fixture f;
  f.Compile("g41\nx0 y0\nx20.001 y0\nx20.001 y20\nx0 y20\nfrepe 5\nx0 y40");
  EXPECT_EQ(f.error, "");
  // The Offset field of each pass's three lines holds its pass value, from the outermost 20 down
  // to 5.
  EXPECT_EQ(Offsets(f.geom, 1001), (std::vector<double>{20, 20, 20, 15, 15, 15, 10, 10, 10, 5, 5, 5}));
  // The passes took the contour's kind away: the line after them, from the
  // end of the last pass, stays G40 when the contour ends.
  const auto* last = f.geom.Element(f.geom.ElementCount);
  ASSERT_NE(last, nullptr);
  EXPECT_TRUE(SameElements(f.geom, join(join(open, passes), {L(0, 20, 0, 40, 1, 0)})));
}

TEST(RadialPassesWord, Refusals) {
  // Expected for refusals made after the contour's kind has reached its elements; the refusals
  // without g41 or without a value keep kind 0.
  const std::vector<Elem> square{L(0, 0, 20.001, 0, 1, 1), L(20.001, 0, 20.001, 20, 1, 1)};
  CheckCompiled({
      {"x0 y0\nx20 y0\nx20 y20\nfrepe 5", {L(0, 0, 20, 0), L(20, 0, 20, 20)}, "1   :   ( frepe 5 )"},
      // Refused before the contour's kind reached its elements.
      {"g41\nx0 y0\nx20.001 y0\nx20.001 y20\nfrepe", {L(0, 0, 20.001, 0), L(20.001, 0, 20.001, 20)},
       "1   :   ( frepe )"},
      {"g41\nx0 y0\nx20.001 y0\nx20.001 y20\nfrepe 0", square, "1   :   ( frepe 0 )"},
      {"%2\ng41\nfrepe 5", {}, "2   :   ( frepe 5 )"},
      // The first line is too short for one pass, or is an arc.
      {"g41\nx0 y0\nx5 y0\nx5 y20\nfrepe 5 1", {L(0, 0, 5, 0, 1, 1), L(5, 0, 5, 20, 1, 1)}, "1   :   ( frepe 5 1 )"},
      {"g41\nx0 y0\nx10 y0 b5\nx20 y0\nfrepe 2",
       {A(5, 0, 5, pi, 0, 1, 1), L(10, 0, 20, 0, 1, 1)},
       "1   :   ( frepe 2 )"},
      // A pass cannot be offset: the arc would pass through its centre.
      {"g41\nx0 y0\nx30 y0\nx40 y0 b5\nx50 y0\nx50 y10\nfrepe 10",
       {L(0, 0, 30, 0, 1, 1), A(35, 0, 5, pi, 0, 1, 1), L(40, 0, 50, 0, 1, 1), L(50, 0, 50, 10, 1, 1)},
       "1   :   ( frepe 10 )"},
  });
}

TEST(RadialPassesWord, KeepsTheDerivedContoursOfEarlierContours) {
  Fixture f;
  // Contour 2's passes go to contour 1002 while contour 1's equidistant in 1001 keeps its three
  // lines; 12 is four passes of three lines for a first line of 20.001 and step 5.
  f.Compile("%1\ng41\nx0 y10\nx0 y0\nx20 y0\nx20 y10\nfe 2\n%2\ng41\nx0 y0\nx20.001 y0\nx20.001 y20\nx0 y20\nfrepe 5");
  EXPECT_EQ(f.error, "");
  EXPECT_EQ(Offsets(f.geom, 1001).size(), 3u);
  EXPECT_EQ(Offsets(f.geom, 1002).size(), 12u);
}

TEST(RadialPassesWord, PassesThatFillTheStoreAreAnErrorAndGoAgain) {
  // So many passes that their copies alone cannot fit, and fewer, whose
  // offsets fill the store on the way.
  for (const char* word : {"frepe 0.1", "frepe 1"}) {
    Fixture f;
    // The first line is 20,000 long, so step 0.1 asks for about 200,000 passes and step 1 for
    // about 20,000, each of three lines; after either error only the three source elements remain.
    f.Compile(std::string("g41\nx0 y0\nx20000 y0\nx20000 y20\nx0 y20\n") + word);
    EXPECT_EQ(f.error, std::string("1   :   ( ") + word + " )");
    EXPECT_FALSE(f.geom.ContourExists(1001)) << word;
    EXPECT_FALSE(f.geom.ContourExists(1000)) << word;
    EXPECT_FALSE(f.geom.ContourExists(2001)) << word;
    EXPECT_EQ(f.geom.ElementCount, 3) << word;
  }
}

}  // namespace offsets_test
