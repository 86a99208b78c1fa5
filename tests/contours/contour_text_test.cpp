/*
 * Tests that contour elements are exported both as text lines (ContourToText) and as ISO G-code
 * subprograms (ContourToGCode), comparing the output line by line. Each Fixture owns a World that
 * creates one TFormaDaten and one TFormaGeom. Tests either append line and arc elements through
 * the helpers or compile contour text with CompileContours, then export. A round-trip test writes
 * every contour back as text, recompiles it and compares element snapshots. Two tests, skipped
 * when rs274 is absent, run the G-code inside a generated main program, sample the tool-centre
 * path it prints, and check the tool keeps its radius from the outline and stays on its own side.
 */
#include <gtest/gtest.h>

#include <array>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "contours/geom_form.h"
#include "core/daten_form.h"
#include "core/geometry_kernel.h"
#include "core/novalue.h"
#include "core/settings_form.h"
#include "support/world.h"

namespace contour_text_test {

using Lines = std::vector<std::string>;
// Arc elements hold their start and end angles in radians, so every arc case is written in
// multiples of pi.
constexpr double pi = std::numbers::pi;
// The comment after an export's G40 block when no language gave its text.
constexpr const char* kLeave = "The calling program's next move must leave the contour before the tool lifts";
// Wrapped in brackets, as the export writes it as a comment block, so it can stand in an expected
// list as a whole line.
const std::string kLeaveLine = "(" + std::string(kLeave) + ")";

// Each test or case builds a fresh Fixture so no elements carry over. Members initialise in
// declaration order, so world exists before the two references call world.create.
struct Fixture {
  World world;
  TFormaDaten& daten = world.create<TFormaDaten>();
  TFormaGeom& geom = world.create<TFormaGeom>();

  // Appends an element through NewElement and fills it through CurrentElement. The five geometry
  // values mean different things per type, as Line and Arc below show.
  TFormaGeom::GeomT& Add(int contour, double type, double v1, double v2, double v3, double v4, double v5,
                         std::uint8_t kind, double feed) {
    EXPECT_TRUE(geom.NewElement());
    TFormaGeom::GeomT& e = *geom.CurrentElement;
    e.Contour = contour;
    e.ElementType = type;
    e.Geometry = {v1, v2, v3, v4, v5};
    e.Kind = kind;
    e.Feed = feed;
    return e;
  }
  // Type 1: the start point (x1, y1), then the end point (x2, y2); the fifth value is left 0.
  TFormaGeom::GeomT& Line(int contour, double x1, double y1, double x2, double y2, std::uint8_t kind = 0,
                          double feed = 0) {
    return Add(contour, 1, x1, y1, x2, y2, 0, kind, feed);
  }
  // Type 2: centre, radius, then start and end angle. The cases below show the radius sign
  // choosing the direction: positive is counter-clockwise, negative clockwise.
  TFormaGeom::GeomT& Arc(int contour, double cx, double cy, double r, double a1, double a2, std::uint8_t kind = 0,
                         double feed = 0) {
    return Add(contour, 2, cx, cy, r, a1, a2, kind, feed);
  }
  // The square of (0, 0), (10, 0), (10, 10), (0, 10) as contour 5, G41, feed 200, named P.
  void Square() {
    // Every side carries the name, so the name comment reads P whichever element supplies it.
    Line(5, 0, 0, 10, 0, 1, 200).ContourName = "P";
    Line(5, 10, 0, 10, 10, 1, 200).ContourName = "P";
    Line(5, 10, 10, 0, 10, 1, 200).ContourName = "P";
    Line(5, 0, 10, 0, 0, 1, 200).ContourName = "P";
  }
};

// Splits on '\n' and keeps a trailing empty piece: "a\n" gives {"a", ""}, and "" gives {""}.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // The <= lets the loop run once more when the text ends in '\n' (start then equals size), which
  // yields the empty last piece.
  while (start <= text.size()) {
    const std::size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

// Brackets each line so that leading and trailing spaces, as in " x20  y0 ", show up in failure
// messages.
std::string Show(const Lines& lines) {
  std::string s;
  for (const auto& l : lines) s += "[" + l + "]\n";
  return s;
}

// Dialect 3 writes lower-case x/y words. After the name and kind lines, each block holds only the
// coordinates that changed. (10, 0) after (0, 0) is therefore just "x10".
TEST(ContourText, SquareAsTextAndAsIsoCode) {
  Fixture f;
  f.Square();
  Lines text, iso;
  ASSERT_TRUE(f.geom.ContourToText(5, 3, text, "", "P"));
  EXPECT_EQ(text, (Lines{"(P)", "g41", "x0 y0", "x10", "y10", "x0", "y0"})) << Show(text);
  // Compensation is switched on by the move onto the contour and off by a
  // block of its own after it.
  ASSERT_TRUE(f.geom.ContourToGCode(iso, 5, 17));
  // It starts in a corner, so the export enters it in the middle of its
  // first side and runs round to there.
  EXPECT_EQ(iso, (Lines{"%", "SPF5", "(P)", "G0 X5 Y0 g41", "G1 X10 F200", "G1 Y10", "G1 X0", "G1 Y0", "G1 X5",
                        "G40", "(" + std::string(kLeave) + ")", "M17"}))
      << Show(iso);
}

// The writers refuse bad requests without touching the caller's vector, but clear it for a valid
// contour that has no elements.
TEST(ContourText, EmptyListOrNegativeContourLeavesTheCallersLines) {
  Fixture f;
  Lines lines{"keep"};
  // No elements at all: both writers return false and "keep" survives.
  EXPECT_FALSE(f.geom.ContourToText(1, 3, lines, "", "n"));
  EXPECT_FALSE(f.geom.ContourToGCode(lines, 1, 17));
  EXPECT_EQ(lines, Lines{"keep"});
  // An element in contour -1 now exists, yet negative contour numbers are still refused.
  f.Line(-1, 0, 0, 1, 0);
  EXPECT_FALSE(f.geom.ContourToText(-1, 3, lines, "", "n"));
  EXPECT_FALSE(f.geom.ContourToGCode(lines, -1, 17));
  // Contour 0 with plane 17 succeeds in a later case, so this false return comes from plane 20.
  EXPECT_FALSE(f.geom.ContourToGCode(lines, 0, 20));
  EXPECT_EQ(lines, Lines{"keep"});
  // A contour without elements clears the lines and writes nothing.
  EXPECT_FALSE(f.geom.ContourToText(3, 3, lines, "", "n"));
  // Contour 3 is a valid request but matches none of the elements (only contour -1 exists), so the
  // old line is removed.
  EXPECT_TRUE(lines.empty());
}

// Each case fills a fresh fixture, exports one contour in one dialect and compares every line.
TEST(ContourText, TextLinesForElements) {
  // contour defaults to 1 and kind to 0, which the writer shows as g40; type 1 is a line, type 2
  // an arc.
  struct Element {
    double type, v1, v2, v3, v4, v5;
    int contour = 1;
    std::uint8_t kind = 0;
  };
  // extra is written after the kind line, prefixed with d, for the hole kind (kind 4, g81); name
  // becomes the first line in brackets with its % signs dropped and its ends trimmed: " 50% Bolt
  // %" gives "(50 Bolt)".
  struct Case {
    const char* what;
    std::vector<Element> elements;
    int contour, dialect;
    std::string extra, name;
    Lines want;
  } cases[] = {
      {.what = "quarter arc counter-clockwise",
       .elements = {{2, 0, 0, 10, 0, pi / 2}},
       .contour = 1,
       .dialect = 3,
       .extra = "",
       .name = "Arc",
       .want = {"(Arc)", "g40", "x10 y0", "x0 y10 b10"}},
      {.what = "clockwise arc over half a turn",
       .elements = {{2, 0, 0, -5, 0, pi / 2}},
       .contour = 1,
       .dialect = 3,
       .extra = "",
       .name = "",
       .want = {"()", "g40", "x5 y0", "x0 y5 b-5 2"}},
      {.what = "counter-clockwise arc over half a turn",
       .elements = {{2, 5, 0, 5, pi, pi / 2}},
       .contour = 1,
       .dialect = 3,
       .extra = "",
       .name = "",
       .want = {"()", "g40", "x0 y0", "x5 y5 b5 2"}},
      {.what = "two pieces",
       .elements = {{1, 0, 0, 10, 0, 0}, {1, 20, 0, 30, 0, 0}},
       .contour = 1,
       .dialect = 3,
       .extra = "",
       .name = "",
       .want = {"()", "g40", "x0 y0", "x10", "|", " x20  y0 ", "x30"}},
      {.what = "a gap below 0.001 is no break",
       .elements = {{1, 0, 0, 10, 0, 0}, {1, 10.0009, 0, 20, 0, 0}},
       .contour = 1,
       .dialect = 3,
       .extra = "",
       .name = "",
       .want = {"()", "g40", "x0 y0", "x10", "x20"}},
      {.what = "turning words double Y, not the radius",
       .elements = {{1, 0, 10, -20, 10, 0}, {2, -20, 15, -5, 3 * pi / 2, pi}},
       .contour = 1,
       .dialect = 2,
       .extra = "",
       .name = "",
       .want = {"()", "g40", "v0 w20", "v-20", "v-25 w30 b-5"}},
      {.what = "hole diameters and the name without %",
       .elements = {{1, 0, 0, 0, 0, 0, 4, 3}, {1, 0, 0, 10.5, 0, 0, 4, 3}},
       .contour = 4,
       .dialect = 3,
       .extra = "5 8.5",
       .name = " 50% Bolt %",
       .want = {"(50 Bolt)", "g81", "d5 8.5", "x0 y0", "x10.5"}},
      {.what = "zero-length elements after the first and zero arcs are skipped",
       .elements = {{1, 1, 1, 1, 1, 0}, {1, 1, 1, 1, 1, 0}, {2, 1, 1, 0, 0, 1}, {1, 1, 1, 2, 1, 0}},
       .contour = 1,
       .dialect = 3,
       .extra = "",
       .name = "",
       .want = {"()", "g40", "x1 y1", "x2"}},
      {.what = "contour 0 means elements numbered 0",
       .elements = {{1, 0, 0, 1, 0, 0, 1}, {1, 5, 5, 6.1234567, 5, 0, 0}},
       .contour = 0,
       .dialect = 3,
       .extra = "",
       .name = "",
       .want = {"()", "g40", "x5 y5", "x6.123457"}},
      {.what = "the kind line comes from the first written element",
       .elements = {{1, 0, 0, 1, 0, 0, 1, 2}, {1, 1, 0, 1, 1, 0, 1, 1}},
       .contour = 1,
       .dialect = 3,
       .extra = "",
       .name = "",
       .want = {"()", "g42", "x0 y0", "x1", "y1"}},
  };
  // Worked cases: a gap of 0.001 or more between one end and the next start writes "|" and
  // restarts with both words padded, as in " x20  y0 ". A gap of 0.0009 is joined. Arcs sweeping
  // over half a turn get a trailing " 2". Coordinates keep six decimals, so 6.1234567 becomes
  // 6.123457.
  for (const auto& c : cases) {
    Fixture f;
    // Feed is always 0 here; the text writer shows no feed.
    for (const auto& e : c.elements) f.Add(e.contour, e.type, e.v1, e.v2, e.v3, e.v4, e.v5, e.kind, 0);
    // The pre-filled "old" line must disappear, so each expectation is the writer's whole output.
    Lines lines{"old"};
    // Dialect 2 doubles Y into w but leaves the arc radius alone. The arc with centre (-20, 15),
    // radius -5 and angles 3pi/2 to pi runs from (-20, 10) to (-25, 15). It is written "v-25 w30
    // b-5".
    EXPECT_TRUE(f.geom.ContourToText(c.contour, c.dialect, lines, c.extra, c.name)) << c.what;
    EXPECT_EQ(lines, c.want) << c.what << "\n" << Show(lines);
  }
}

// Each case exports through ContourToGCode with a plane number and compares the whole block list
// from "%" and "SPF<n>" to "M17".
TEST(ContourText, IsoBlocksForElements) {
  struct Element {
    double type, v1, v2, v3, v4, v5;
    std::uint8_t kind = 0;
    double feed = 0;
    // Elements default to contour 3, the contour most cases export.
    int contour = 3;
  };
  struct Case {
    const char* what;
    std::vector<Element> elements;
    // In G18 the element's x is written as Z and its y, doubled, as X. The arc centred at (-10,
    // 5), radius -5, from pi/2 to pi, starts at (-10, 10) and ends at (-15, 5), giving "Z-15 X10".
    // Its offsets, centre minus start, are K0 I-5 and are not doubled.
    double contour, plane;
    Lines want;
  } cases[] = {
      {.what = "clockwise arc in G18: X doubled, offsets not",
       .elements = {{1, 0, 10, -10, 10, 0}, {2, -10, 5, -5, pi / 2, pi}},
       .contour = 3,
       .plane = 18,
       .want = {"%", "SPF3", "G0 Z0 X20", "G1 Z-10", "G2 Z-15 X10 K0 I-5", "M17"}},
      {.what = "G19 words and a counter-clockwise arc",
       .elements = {{2, 0, 0, 2, 0, pi / 2}},
       .contour = 3,
       .plane = 19,
       .want = {"%", "SPF3", "G0 Y2 Z0", "G3 Y0 Z2 J-2 K0", "M17"}},
      {.what = "a full circle writes no block",
       .elements = {{2, 0, 0, 5, 0, 2 * pi}},
       .contour = 3,
       .plane = 17,
       .want = {"%", "SPF3", "G0 X5 Y0", "M17"}},
      {.what = "every hole of a drilling contour, bare",
       .elements = {{1, 0, 0, 10, 0, 0, 3, 100}, {1, 10, 0, 10, 10, 0, 3, 100}, {1, 30, 5, 30, 5, 0, 3, 100}},
       .contour = 3,
       .plane = 17,
       .want = {"%", "SPF3", "X0 Y0", "X10", "Y10", "X30 Y5", "M17"}},
      {.what = "rapid and feed changes, compensation ends at the G40 element",
       .elements = {{1, 0, 0, 5, 0, 0, 0, NoValue},
                    {1, 5, 0, 10, 0, 0, 2, 100},
                    {1, 10, 0, 10, 5, 0, 2, 150},
                    {1, 10, 5, 10, 9, 0, 0, 150},
                    {1, 10, 9, 10, 9.0005, 0, 0, 150}},
       .contour = 3,
       .plane = 17,
       .want = {"%", "SPF3", "G0 X0 Y0", "G0 X5 g42", "G1 X10 F100", "G1 Y5 F150", "G40", kLeaveLine, "G1 Y9",
                "M17"}},
      {.what = "contour 0 writes every element",
       .elements = {{1, 0, 0, 1, 0, 0, 0, 0, 1}, {1, 1, 0, 1, 1, 0, 0, 0, 2}},
       .contour = 0,
       .plane = 17,
       .want = {"%", "SPF0", "G0 X0 Y0", "G1 X1", "G1 Y1", "M17"}},
      {.what = "three decimals",
       .elements = {{1, 0.00049, 0, 1.23456, 2.0004, 0}},
       .contour = 3,
       .plane = 17,
       .want = {"%", "SPF3", "G0 X0 Y0", "G1 X1.235 Y2", "M17"}},
  };
  // More worked cases. A G19 arc of radius 2 from 0 to pi/2 writes Y and Z words, with offsets J-2
  // K0 from (2, 0) to the centre. A full circle adds no block after its G0. Drilling kind 3 writes
  // bare coordinates, even for the zero-length hole at (30, 5). A NoValue feed makes a G0, and F
  // is written only when the feed changes. A move of 0.0005 is dropped. Three decimals turn
  // 1.23456 into 1.235.
  for (const auto& c : cases) {
    Fixture f;
    // Unlike the text writer, contour 0 here writes the elements of contours 1 and 2 alike.
    for (const auto& e : c.elements) f.Add(e.contour, e.type, e.v1, e.v2, e.v3, e.v4, e.v5, e.kind, e.feed);
    Lines lines{"old"};
    // The plane is passed as a double, as the Case field holds it.
    EXPECT_TRUE(f.geom.ContourToGCode(lines, c.contour, c.plane)) << c.what;
    EXPECT_EQ(lines, c.want) << c.what << "\n" << Show(lines);
  }
}

// Compensation goes on with the straight move onto the contour's first
// point and off in a block of its own after the last element, followed by
// the comment that the next move must leave the contour; a contour's own
// FL or FRL lines switch it as they stand.
TEST(ContourText, IsoCompensationIsSwitchedOffTheContour) {
  // Leads come from the fl, frl and fr lines, which compile into extra elements. When such a lead
  // carries the G40 itself, no separate G40 block or comment follows.
  struct Case {
    const char* what;
    const char* text;
    Lines want;
  } cases[] = {
      {"a contour that starts with an arc",
       "%1\ng42\nx35 y0\nx40 y5 b5\nx40 y40\nx0 y40\nx0 y0\nx35 y0",
       {"%", "SPF1", "G0 X35 Y0 g42", "G3 X40 Y5 I0 J5", "G1 Y40", "G1 X0", "G1 Y0", "G1 X35", "G40", kLeaveLine,
        "M17"}},
      {"a contour of one element", "%1\ng41\nx0 y0\nx40 y0", {"%", "SPF1", "G0 X0 Y0 g41", "G1 X40", "G40", kLeaveLine, "M17"}},
      {"FL lines kept as written",
       "%1\ng41\nx30 y0\nx60 y0\nx60 y40\nx0 y40\nx0 y0\nx30 y0\nfl 10 90 10 90",
       {"%", "SPF1", "G0 X30 Y10", "G1 Y0 g41", "G1 X60", "G1 Y40", "G1 X0", "G1 Y0", "G1 X30", "G1 Y10 G40",
        "M17"}},
      {"an FL line in front only: off after the contour",
       "%1\ng41\nx30 y0\nx60 y0\nx60 y40\nfl 10 90",
       {"%", "SPF1", "G0 X30 Y10", "G1 Y0 g41", "G1 X60", "G1 Y40", "G40", kLeaveLine, "M17"}},
      {"FRL lines kept as written",
       "%1\ng42\nx0 y0\nx40 y0\nx40 y40\nx0 y40\nx0 y0\nfrl 10 90 10 90",
       {"%", "SPF1", "G0 X0 Y-10", "G1 X-10 g42", "G2 X0 Y0 I10 J0", "G1 X40", "G1 Y40", "G1 X0", "G1 Y0",
        "G2 X-10 Y-10 I-10 J0", "G1 Y0 G40", "M17"}},
      {"FR arcs: on before the approach arc, off after the departure arc",
       "%1\ng42\nx0 y0\nx60 y0\nx60 y40\nx0 y40\nx0 y0\nfr -10 180 -10 270",
       {"%", "SPF1", "G0 X-10 Y-10 g42", "G2 X0 Y0 I10 J0", "G1 X60", "G1 Y40", "G1 X0", "G1 Y0",
        "G2 X-10 Y-10 I-10 J0", "G40", kLeaveLine, "M17"}},
      {"compensated behind the first point: on with the straight move onto the first compensated element",
       "%1\nx0 y0\nx10 y0\ng41\nx20 y0\nx20 y10\ng40\nx30 y10",
       {"%", "SPF1", "G0 X0 Y0", "G1 X10 g41", "G1 X20", "G1 Y10", "G40", kLeaveLine, "G1 X30", "M17"}},
      {"no compensation, no G40", "%1\nx0 y0\nx40 y0\nx45 y5 b5", {"%", "SPF1", "G0 X0 Y0", "G1 X40", "G3 X45 Y5 I0 J5", "M17"}},
  };
  for (const Case& c : cases) {
    Fixture f;
    std::string error;
    // Asserting Done and an empty error first keeps a compile failure from showing up as a
    // confusing export mismatch.
    ASSERT_EQ(f.geom.CompileContours(SplitLines(c.text), error), CompileStatus::Done) << c.what;
    ASSERT_EQ(error, "") << c.what;
    Lines lines;
    // Every case exports contour 1 in the XY plane (17).
    EXPECT_TRUE(f.geom.ContourToGCode(lines, 1, 17)) << c.what;
    EXPECT_EQ(lines, c.want) << c.what << "\n" << Show(lines);
  }
}

// A closed compensated contour is entered where no control cuts a corner:
// one that starts in a corner from the middle of its longest line, one with
// no line runs on over its start to the middle of its first element; open
// contours, contours without compensation and those with their own leads
// are written as they stand.
TEST(ContourText, IsoClosedContourStartsWhereNoCornerIsCut) {
  // Worked entry points. The square from (0, 0) has four equal sides and is entered in the middle
  // of the first, at (5, 0). In the second case the sides are 4, 20, about 5.66 and 24 long, so
  // the entry is the middle of the last, (12, 0). The lens arcs of radius 10 through (0, 0) and
  // (10, 0) are centred at (5, -8.66). The first arc's middle is therefore (5, 10 - 8.66) = (5,
  // 1.34).
  struct Case {
    const char* what;
    const char* text;
    Lines want;
  } cases[] = {
      {"a square started in a corner: cut into its first wall at the end",
       "%1\ng41\nx0 y0\nx10 y0\nx10 y10\nx0 y10\nx0 y0",
       {"%", "SPF1", "G0 X5 Y0 g41", "G1 X10", "G1 Y10", "G1 X0", "G1 Y0", "G1 X5", "G40", kLeaveLine, "M17"}},
      {"the longest line is the last: entered in its middle, not on the first line",
       "%1\ng42\nx0 y0\ny4\nx20\nx24 y0\nx0",
       {"%", "SPF1", "G0 X12 Y0 g42", "G1 X0", "G1 Y4", "G1 X20", "G1 X24 Y0", "G1 X12", "G40", kLeaveLine,
        "M17"}},
      {"a corner between a line and an arc: entered on the line, the arc kept whole",
       "%1\ng41\nx0 y0\nx20 y0\nx0 y0 b10",
       {"%", "SPF1", "G0 X10 Y0 g41", "G1 X20", "G3 X0 I-10 J0", "G1 X10", "G40", kLeaveLine, "M17"}},
      {"two arcs meeting in corners: no line, entered in the middle of the first longest arc (a lead onto a "
       "corner passes the corner within the tool's radius)",
       "%1\ng41\nx0 y0\nx10 y0 b-10\nx0 y0 b-10",
       {"%", "SPF1", "G0 X5 Y1.34 g41", "G2 X10 Y0 I0 J-10", "G2 X0 I-5 J8.66", "G2 X5 Y1.34 I5 J-8.66", "G40",
        kLeaveLine, "M17"}},
      {"a closed contour that starts smoothly keeps its start",
       "%1\ng41\nx5 y0\nx10 y0\nx10 y10\nx0 y10\nx0 y0\nx5 y0",
       {"%", "SPF1", "G0 X5 Y0 g41", "G1 X10", "G1 Y10", "G1 X0", "G1 Y0", "G1 X5", "G40", kLeaveLine, "M17"}},
      {"an open contour starting in a corner keeps its start",
       "%1\ng41\nx0 y0\nx10 y0\nx10 y10\nx0 y10",
       {"%", "SPF1", "G0 X0 Y0 g41", "G1 X10", "G1 Y10", "G1 X0", "G40", kLeaveLine, "M17"}},
      {"a closed contour without compensation keeps its start",
       "%1\nx0 y0\nx10 y0\nx10 y10\nx0 y0",
       {"%", "SPF1", "G0 X0 Y0", "G1 X10", "G1 Y10", "G1 X0 Y0", "M17"}},
      {"a closed contour with its own FRL leads keeps them",
       "%1\ng42\nx0 y0\nx40 y0\nx40 y40\nx0 y40\nx0 y0\nfrl 10 90 10 90",
       {"%", "SPF1", "G0 X0 Y-10", "G1 X-10 g42", "G2 X0 Y0 I10 J0", "G1 X40", "G1 Y40", "G1 X0", "G1 Y0",
        "G2 X-10 Y-10 I-10 J0", "G1 Y0 G40", "M17"}},
  };
  // Same compile, assert and export steps as the previous test; only the expected start changes.
  for (const Case& c : cases) {
    Fixture f;
    std::string error;
    ASSERT_EQ(f.geom.CompileContours(SplitLines(c.text), error), CompileStatus::Done) << c.what;
    ASSERT_EQ(error, "") << c.what;
    Lines lines;
    EXPECT_TRUE(f.geom.ContourToGCode(lines, 1, 17)) << c.what;
    EXPECT_EQ(lines, c.want) << c.what << "\n" << Show(lines);
  }
}

// The comment is written in the language the program is set to.
TEST(ContourText, IsoCommentInTheSetLanguage) {
  // Creating a TFormaSettings in the same world and choosing language 0 is what makes the export
  // pick up its IsoLeaveContour text.
  Fixture f;
  TFormaSettings& settings = f.world.create<TFormaSettings>();
  settings.SetLanguage(0);
  ASSERT_FALSE(settings.Messages.IsoLeaveContour.empty());
  // Kind 2 puts g42 on the move onto the line, so the G40 block and the comment follow.
  f.Line(1, 0, 0, 10, 0, 2);
  Lines lines;
  ASSERT_TRUE(f.geom.ContourToGCode(lines, 1, 17));
  EXPECT_EQ(lines, (Lines{"%", "SPF1", "G0 X0 Y0 g42", "G1 X10", "G40", "(" + settings.Messages.IsoLeaveContour + ")", "M17"}));
  // The setting's text must differ from the fallback, otherwise the comparison above could not
  // tell the two sources apart.
  EXPECT_NE(settings.Messages.IsoLeaveContour, kLeave);
}

// The middle element has no name, and the comment after "%" and "SPF2" still shows B, the last
// name set in the contour.
TEST(ContourText, NameOfIsoSubprogramIsTheLastNameMet) {
  Fixture f;
  f.Line(2, 0, 0, 1, 0).ContourName = "A";
  f.Line(2, 1, 0, 2, 0);
  f.Line(2, 2, 0, 3, 0).ContourName = "B";
  Lines lines;
  ASSERT_TRUE(f.geom.ContourToGCode(lines, 2, 17));
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[2], "(B)");
}

TEST(ContourText, WritersIgnoreTheProcessLocale) {
  // A null argument only queries the current locale.
  const char* old = std::setlocale(LC_ALL, nullptr);
  // Copied at once, since the next setlocale call may overwrite the string the pointer refers to.
  const std::string saved = old ? old : "C";
  // A failed setlocale leaves the locale unchanged, so skipping needs no restore.
  if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) GTEST_SKIP() << "no German locale";
  Fixture f;
  // Values like 2.5 and 12.5 would be written with a comma under the German locale if the writers
  // used it.
  f.Line(1, 0, 0, 2.5, 0.125, 0, 12.5);
  f.Line(1, 2.5, 0.125, 3.75, 0.125, 0, 12.5);
  Lines text, iso;
  EXPECT_TRUE(f.geom.ContourToText(1, 3, text, "", ""));
  EXPECT_TRUE(f.geom.ContourToGCode(iso, 1, 17));
  // Restored before any comparison, so later tests run in the saved locale whatever the results.
  std::setlocale(LC_ALL, saved.c_str());
  EXPECT_EQ(text, (Lines{"()", "g40", "x0 y0", "x2.5 y0.125", "x3.75"}));
  // F12.5 appears once because the second move keeps the same feed.
  EXPECT_EQ(iso, (Lines{"%", "SPF1", "G0 X0 Y0", "G1 X2.5 Y0.125 F12.5", "G1 X3.75", "M17"}));
}


// The element fields the round trip must preserve, copied out so the geometry can be recompiled
// over them.
struct Snapshot {
  double type;
  std::array<double, 5> g;
  int contour, kind;
  std::string name;
};

// Walks element numbers 1 to ElementCount and skips numbers for which Element returns null.
std::vector<Snapshot> Take(const TFormaGeom& geom) {
  std::vector<Snapshot> s;
  for (int i = 1; i <= geom.ElementCount; ++i)
    if (const auto* e = geom.Element(i))
      s.push_back({e->ElementType, e->Geometry, e->Contour, e->Kind, e->ContourName});
  return s;
}

// The source mixes named and compensated contours, arcs over half a turn, breaks ("|"),
// incremental ix/iy words, a g81 hole contour and a single point. Writing each contour and
// compiling the result must reproduce every element.
TEST(ContourText, WrittenContoursCompileToTheSameElements) {
  const std::string text =
      "%1\n(Outline)\ng41\nx0 y0\nx20 y0\nx20 y10 b5\nx0 y10 b-10 2\ny0\n"
      "%2\nx0 y0\nx10 y0 b-7 2\n|\nx30 y0\nx40 y5\nx40 y20 b10\nx30 y20 b-6\n|\nx50 y50\nix5\niy-5 b3 2\n"
      "%3\ng42\nx0 y0\nx15 y0\nx15 y15 b15\nx-5 y15 b-10\n"
      "%4\ng81\nx0 y0\nx10 y0\nx10 y10\n"
      "%5\nx1 y2\n";
  // Both dialects must round-trip, including the doubled Y words of dialect 2.
  for (int dialect : {3, 2}) {
    Fixture f;
    std::vector<std::string> source = SplitLines(text);
    std::string error;
    ASSERT_EQ(f.geom.CompileContours(source, error), CompileStatus::Done);
    ASSERT_EQ(error, "");
    const std::vector<Snapshot> before = Take(f.geom);
    // The element count is checked first, so a compile change fails here rather than in the
    // comparisons below.
    ASSERT_EQ(before.size(), 16u);

    std::vector<std::string> written;
    for (int n = 1; n <= 5; ++n) {
      Lines lines;
      // ContourNames is indexed by contour number, so "(Outline)" is written back and must
      // reappear in the snapshot's name.
      ASSERT_TRUE(f.geom.ContourToText(n, dialect, lines, "", f.geom.ContourNames[n])) << n;
      // Each contour's lines are preceded by its "%n" header so recompiling assigns the same
      // contour numbers.
      written.push_back("%" + std::to_string(n));
      written.insert(written.end(), lines.begin(), lines.end());
    }
    // The same geom compiles again. Comparing sizes means the new elements must replace the old
    // ones rather than be appended to them.
    ASSERT_EQ(f.geom.CompileContours(written, error), CompileStatus::Done) << Show(written);
    ASSERT_EQ(error, "");
    const std::vector<Snapshot> after = Take(f.geom);
    ASSERT_EQ(after.size(), before.size()) << Show(written);
    for (std::size_t k = 0; k < before.size(); ++k) {
      EXPECT_EQ(after[k].type, before[k].type) << k << "\n" << Show(written);
      EXPECT_EQ(after[k].contour, before[k].contour) << k;
      EXPECT_EQ(after[k].kind, before[k].kind) << k;
      EXPECT_EQ(after[k].name, before[k].name) << k;
      // Geometry is compared within 1e-9; type, contour, kind and name must match exactly.
      for (int j = 0; j < 5; ++j) EXPECT_NEAR(after[k].g[j], before[k].g[j], 1e-9) << k << " value " << j;
    }
  }
}

// What LinuxCNC's rs274 made of a program: the tool centre's points along
// each move (every 0.02) with the lowest Z of the move, whether the program
// ran to its end, and every line of its output that is no canonical call.
struct Rs274Path {
  // One entry per traversal or feed move: its sampled points and the lower of its start and end Z.
  std::vector<std::pair<std::vector<kernel::Point>, double>> moves;
  bool ended = false;
  std::string complaints;
};

// Parses rs274's canonical-call output. The tool is assumed to start at (0, 0) and Z 0, and each
// move is sampled from the previous end point.
Rs274Path ReadRs274Output(const std::string& output) {
  Rs274Path path;
  kernel::Point at{0, 0};
  double z = 0;
  std::istringstream in(output);
  for (std::string line; std::getline(in, line);) {
    // Blank lines and the "executing" banner are neither moves nor complaints.
    if (line.empty() || line == "executing") continue;
    // Only lines carrying this marker count as canonical calls; everything else is collected as a
    // complaint.
    const std::size_t mark = line.find(" N..... ");
    if (mark == std::string::npos) {
      path.complaints += line + "\n";
      continue;
    }
    // 8 is the length of " N..... ", so call starts at the call's name.
    const std::string call = line.substr(mark + 8);
    if (call.starts_with("PROGRAM_END")) path.ended = true;
    const bool arc = call.starts_with("ARC_FEED(");
    // Other canonical calls (tool change, feed rate, program end) are read only for PROGRAM_END
    // and draw no points.
    if (!arc && !call.starts_with("STRAIGHT_FEED(") && !call.starts_with("STRAIGHT_TRAVERSE(")) continue;
    std::vector<double> v;
    // Reads the comma-separated numbers in the brackets. Each step skips spaces, parses one value
    // and jumps over the separator, stopping at the first token that isn't a number.
    for (std::size_t from = call.find('(') + 1; from < call.size();) {
      while (from < call.size() && call[from] == ' ') ++from;
      double value = 0;
      const auto read = std::from_chars(call.data() + from, call.data() + call.size(), value);
      if (read.ec != std::errc()) break;
      v.push_back(value);
      from = static_cast<std::size_t>(read.ptr - call.data()) + 1;
    }
    std::vector<kernel::Point> points;
    double endZ = 0;
    // ARC_FEED's values are end x, end y, centre x, centre y, turn and Z, so six are needed.
    if (arc && v.size() >= 6) {
      // End, centre, turn (positive counter-clockwise), then the Z.
      const kernel::Point centre{v[2], v[3]};
      const double r = kernel::Distance(at, centre);
      const double from = std::atan2(at.y - centre.y, at.x - centre.x);
      // The raw angle difference is then pushed into (0, 2pi] for a positive turn or [-2pi, 0) for
      // a negative one. An end equal to the start becomes a full circle.
      double sweep = std::atan2(v[1] - centre.y, v[0] - centre.x) - from;
      while (v[4] > 0 && sweep <= 1e-9) sweep += 2 * pi;
      while (v[4] < 0 && sweep >= -1e-9) sweep -= 2 * pi;
      // Samples about every 0.02 along the arc: a quarter turn of radius 5 is about 7.85 long,
      // giving 392 segments.
      const int n = std::max(1, static_cast<int>(std::fabs(sweep) * r / 0.02));
      for (int k = 0; k <= n; ++k)
        points.push_back({centre.x + r * std::cos(from + sweep * k / n), centre.y + r * std::sin(from + sweep * k / n)});
      at = {v[0], v[1]};
      endZ = v[5];
    } else if (!arc && v.size() >= 3) {
      const kernel::Point to{v[0], v[1]};
      const int n = std::max(1, static_cast<int>(kernel::Distance(at, to) / 0.02));
      for (int k = 0; k <= n; ++k) points.push_back({at.x + (to.x - at.x) * k / n, at.y + (to.y - at.y) * k / n});
      at = to;
      endZ = v[2];
    } else {
      // A move call with too few numbers is reported instead of being drawn.
      path.complaints += "unread: " + line + "\n";
      continue;
    }
    // Taking the lower of the start and end Z makes a plunge to Z-2 count as cutting, while the
    // moves at Z5 count as above the part.
    path.moves.emplace_back(std::move(points), std::min(z, endZ));
    z = endZ;
  }
  return path;
}

// The contour's elements as points every 0.02, in order; its approach and
// departure elements left out.
std::vector<kernel::Point> Outline(const TFormaGeom& geom, int contour) {
  std::vector<kernel::Point> points;
  for (std::int32_t i = 1; i <= geom.ElementCount; ++i) {
    const TFormaGeom::GeomT* e = geom.Element(i);
    // Marked elements are left out, as well as elements of other contours and null entries.
    if (!e || e->Contour != contour || e->Marked) continue;
    const auto& g = e->Geometry;
    if (e->ElementType == 1) {
      const int n = std::max(1, static_cast<int>(std::hypot(g[2] - g[0], g[3] - g[1]) / 0.02));
      for (int k = 0; k <= n; ++k) points.push_back({g[0] + (g[2] - g[0]) * k / n, g[1] + (g[3] - g[1]) * k / n});
    } else if (e->ElementType == 2) {
      // The signed sweep comes from kernel::ShownArcSweep. The points use the absolute radius,
      // because a negative radius gives a clockwise arc, not a smaller one.
      const double sweep = kernel::ShownArcSweep(g[2], g[3], g[4]);
      const int n = std::max(1, static_cast<int>(std::fabs(sweep * g[2]) / 0.02));
      for (int k = 0; k <= n; ++k)
        points.push_back({g[0] + std::fabs(g[2]) * std::cos(g[3] + sweep * k / n),
                          g[1] + std::fabs(g[2]) * std::sin(g[3] + sweep * k / n)});
    }
  }
  return points;
}

// Even-odd ray test towards +x over the sampled outline, closing from the last point back to the
// first. Each edge straddling p's height that crosses the ray to the right of p flips the result.
bool Inside(const std::vector<kernel::Point>& polygon, kernel::Point p) {
  bool inside = false;
  for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
    const kernel::Point a = polygon[i], b = polygon[j];
    if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (b.x - a.x) * (p.y - a.y) / (b.y - a.y)) inside = !inside;
  }
  return inside;
}

// Where an element starts or ends, and the unit normal there on the side
// the tool keeps to (kind 1 left, 2 right of the direction of travel).
std::pair<kernel::Point, kernel::Point> EndAndToolSide(const TFormaGeom::GeomT& e, bool atEnd) {
  const auto& g = e.Geometry;
  kernel::Point at, along;
  if (e.ElementType == 1) {
    at = atEnd ? kernel::Point{g[2], g[3]} : kernel::Point{g[0], g[1]};
    const double length = std::hypot(g[2] - g[0], g[3] - g[1]);
    along = {(g[2] - g[0]) / length, (g[3] - g[1]) / length};
  } else {
    const double angle = atEnd ? g[4] : g[3];
    at = {g[0] + std::fabs(g[2]) * std::cos(angle), g[1] + std::fabs(g[2]) * std::sin(angle)};
    const double turn = g[2] > 0 ? 1 : -1;
    along = {-turn * std::sin(angle), turn * std::cos(angle)};
  }
  const kernel::Point left{-along.y, along.x};
  // Only kind 1 takes the left normal; every other kind gets the right one.
  return {at, e.Kind == 1 ? left : kernel::Point{-left.x, -left.y}};
}

// What rs274 prints for Program run with the tool table Tools of Folder;
// Name tells the run's files apart.
std::string RunRs274(const TempFolder& folder, const std::string& tools, const std::string& program,
                     const std::string& name) {
  // Each run writes its own program file so runs in one folder don't overwrite each other.
  const std::string file = folder.path(name + ".ngc");
  WriteFile(file, program);
  // A home of its own for each run: rs274 keeps its state there.
  const std::string home = folder.path("home-" + name);
  WriteFile(home + "/.keep", "");
  // 2>&1 merges error output into the read text, so a warning shows up as a complaint.
  const std::string command = "HOME=" + home + " rs274 -t " + folder.path(tools) + " -g " + file + " 2>&1";
  std::FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return "popen failed\n";
  std::string output;
  char buffer[4096];
  // Reads until fread returns 0, collecting all output before the pipe is closed.
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
  pclose(pipe);
  return output;
}

// The export's own lines, inside a calling program's.
std::string ExportBlocks(const Lines& iso) {
  std::string blocks;
  for (const std::string& line : iso)
    if (line != "%" && !line.starts_with("SPF") && line != "M17") blocks += line + "\n";
  return blocks;
}

// Where the export's first block puts the tool: the X and Y of its G0.
kernel::Point ExportStart(const Lines& iso) {
  for (const std::string& line : iso) {
    if (!line.starts_with("G0 ")) continue;
    kernel::Point p{0, 0};
    std::istringstream words(line.substr(3));
    for (std::string w; words >> w;) {
      // w is never empty here, since >> only yields non-empty words.
      if (w[0] == 'X') p.x = std::stod(w.substr(1));
      if (w[0] == 'Y') p.y = std::stod(w.substr(1));
    }
    return p;
  }
  return {0, 0};
}

// LinuxCNC's rs274, which applies the compensation itself, runs an exported
// contour inside a main program that puts the tool down off the contour on
// its side, 15 from its first point, and after the subprogram moves it off
// the contour's end the same way (a contour's own lead lines stand for both).
// It runs every program to its end without a word, and the Ø10 tool never
// comes into the part.
TEST(ContourText, Rs274RunsTheIsoExportWithoutEnteringThePart) {
  if (std::system("command -v rs274 > /dev/null 2>&1") != 0) GTEST_SKIP() << "rs274 is not installed";
  // Where the part's material lies relative to the outline; a single line has no area, so only the
  // distance is checked.
  enum class Part { Inside, Outside, Line };
  const struct {
    const char* what;
    const char* text;
    Part part;
  } cases[] = {
      {"a square outline", "%1\ng42\nx0 y0\nx40 y0\nx40 y40\nx0 y40\nx0 y0", Part::Inside},
      {"an outline that starts with an arc", "%1\ng42\nx35 y0\nx40 y5 b5\nx40 y40\nx0 y40\nx0 y0\nx35 y0",
       Part::Inside},
      {"a square pocket with its own FL lines", "%1\ng41\nx20 y0\nx40 y0\nx40 y40\nx0 y40\nx0 y0\nx20 y0\nfl 10 90 10 90",
       Part::Outside},
      {"a contour of one line", "%1\ng41\nx0 y0\nx40 y0", Part::Line},
  };
  // kRadius is half the 10 mm tool; kOff is how far the main program's lead points stand off the
  // contour.
  constexpr double kRadius = 5, kOff = 15;
  TempFolder folder;
  // Without a configuration its tool table is in inches: a diameter of 10 mm.
  WriteFile(folder.path("tool.tbl"), "T1 P1 D0.393700787 Z0 ;\n");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Fixture f;
    std::string error;
    ASSERT_EQ(f.geom.CompileContours(SplitLines(c.text), error), CompileStatus::Done);
    ASSERT_EQ(error, "");
    Lines iso;
    ASSERT_TRUE(f.geom.ContourToGCode(iso, 1, 17));
    // The first and last elements of contour 1, including Marked lead elements, fix where the main
    // program leads in and out.
    const TFormaGeom::GeomT* first = nullptr;
    const TFormaGeom::GeomT* last = nullptr;
    for (std::int32_t i = 1; i <= f.geom.ElementCount; ++i)
      if (const TFormaGeom::GeomT* e = f.geom.Element(i); e && e->Contour == 1) {
        if (!first) first = e;
        last = e;
      }
    ASSERT_TRUE(first && last);
    auto [start, startSide] = EndAndToolSide(*first, false);
    auto [end, endSide] = EndAndToolSide(*last, true);
    // A closed contour entered in the middle of a line is left there too,
    // square to that line.
    if (const kernel::Point entry = ExportStart(iso); kernel::Distance(entry, start) > 1e-6 && !first->Marked)
      for (std::int32_t i = 1; i <= f.geom.ElementCount; ++i) {
        const TFormaGeom::GeomT* e = f.geom.Element(i);
        if (!e || e->Contour != 1 || e->ElementType != 1) continue;
        const auto [from, side] = EndAndToolSide(*e, false);
        const kernel::Point to = EndAndToolSide(*e, true).first;
        if (std::fabs(kernel::Distance(from, entry) + kernel::Distance(entry, to) - kernel::Distance(from, to)) > 1e-6)
          continue;
        start = end = entry;
        startSide = endSide = side;
      }
    // A lead line already ends off the contour, so its start is used as it is; any other first
    // element is stepped off by kOff on the tool side.
    if (!(first->Marked && first->ElementType == 1)) start = {start.x + kOff * startSide.x, start.y + kOff * startSide.y};
    if (!(last->Marked && last->ElementType == 1)) end = {end.x + kOff * endSide.x, end.y + kOff * endSide.y};

    auto number = [](double v) { return TFormaDaten::FormatNumber(4, v); };
    // G17 G21 G90 G40 G49: XY plane, millimetres, absolute coordinates, no cutter compensation and
    // no tool length offset. The tool is then changed to T1, placed at the lead point above the
    // part and plunged to Z-2.
    std::string program = "G17 G21 G90 G40 G49\nT1 M6\nG0 X" + number(start.x) + " Y" + number(start.y) +
                          " Z5\nG1 Z-2 F100\n";
    program += ExportBlocks(iso);
    // Leads out at the feed the export left active, lifts to Z5 and ends with M2.
    program += "G1 X" + number(end.x) + " Y" + number(end.y) + "\nG0 Z5\nM2\n";
    // The case's index in the array gives each run its own file names.
    const std::string output = RunRs274(folder, "tool.tbl", program, "p" + std::to_string(&c - cases));
    const Rs274Path path = ReadRs274Output(output);
    EXPECT_EQ(path.complaints, "") << program;
    EXPECT_TRUE(path.ended) << program << output;
    const std::vector<kernel::Point> outline = Outline(f.geom, 1);
    double nearest = 1e300;
    int inPart = 0;
    for (const auto& [points, lowest] : path.moves) {
      // Moves that never go below Z 0 are above the part and cannot cut it.
      if (lowest >= 0) continue;
      for (const kernel::Point p : points) {
        for (const kernel::Point q : outline) nearest = std::min(nearest, kernel::Distance(p, q));
        // A sample on the part's side of the outline counts as entering the part.
        if (c.part != Part::Line && Inside(outline, p) == (c.part == Part::Inside)) ++inPart;
      }
    }
    EXPECT_EQ(inPart, 0) << program << output;
    // The centre must stay at least the radius from every outline sample, within 0.01.
    EXPECT_GE(nearest, kRadius - 0.01) << program << output;
  }
}

// A square exported with the tool inside and outside, R1 and R2, led in and
// out by a calling program from its middle or from outside, square to where
// the export enters: rs274 never brings the tool centre nearer the walls than
// its radius. Exported from its corner, the closing corner cut the radius
// into the first wall. A lens of two arcs, which has no line to be entered
// on, likewise: it is entered in the middle of an arc, along its radius.
TEST(ContourText, Rs274CutsTheExportedSquareWithoutCuttingItsCorner) {
  if (std::system("command -v rs274 > /dev/null 2>&1") != 0) GTEST_SKIP() << "rs274 is not installed";
  const struct {
    const char* what;
    const char* kind;
    bool inside;
  } sides[] = {{"tool inside", "g41", true}, {"tool outside", "g42", false}};
  const struct {
    const char* what;
    const char* contour;  // counter-clockwise: g41 keeps the tool inside
    kernel::Point middle;
  } shapes[] = {{"a square", "x0 y0\nx10 y0\nx10 y10\nx0 y10\nx0 y0", {5, 5}},
                {"a lens of two arcs", "x0 y0\nx20 y0 b15\nx0 y0 b15", {10, 0}}};
  TempFolder folder;
  for (const auto& shape : shapes)
    for (const double radius : {1.0, 2.0})
      for (const auto& side : sides) {
        // Kind, radius and shape index make the tool table and program names unique across the
        // loops.
        const std::string name = std::string(side.kind) + "-r" + std::to_string(static_cast<int>(radius)) + "-" +
                                 std::to_string(&shape - shapes);
        SCOPED_TRACE(std::string(shape.what) + ", " + side.what + ", R" + std::to_string(radius));
        // Without a configuration its tool table is in inches.
        WriteFile(folder.path(name + ".tbl"),
                  "T1 P1 D" + TFormaDaten::FormatNumber(9, 2 * radius / 25.4) + " Z0 ;\n");
        Fixture f;
        std::string error;
        ASSERT_EQ(f.geom.CompileContours(SplitLines("%1\n" + std::string(side.kind) + "\n" + shape.contour), error),
                  CompileStatus::Done);
        Lines iso;
        ASSERT_TRUE(f.geom.ContourToGCode(iso, 1, 17));
        // Inside from the middle; outside as far off the entry the other way.
        const kernel::Point middle = shape.middle;
        const kernel::Point entry = ExportStart(iso);
        // Outside, the lead is the middle mirrored through the entry. The square entered at (5, 0)
        // is led from (10 - 5, 0 - 5) = (5, -5), 5 below the wall.
        const kernel::Point lead = side.inside ? middle : kernel::Point{2 * entry.x - middle.x, 2 * entry.y - middle.y};
        auto number = [](double v) { return TFormaDaten::FormatNumber(4, v); };
        const std::string at = "X" + number(lead.x) + " Y" + number(lead.y);
        const std::string program = "G17 G21 G90 G40 G49\nT1 M6\nG0 " + at + " Z5\nG1 Z-2 F100\n" +
                                    ExportBlocks(iso) + "G1 " + at + "\nG0 Z5\nM2\n";
        const std::string output = RunRs274(folder, name + ".tbl", program, name);
        const Rs274Path path = ReadRs274Output(output);
        EXPECT_EQ(path.complaints, "") << program;
        EXPECT_TRUE(path.ended) << program << output;
        const std::vector<kernel::Point> outline = Outline(f.geom, 1);
        double nearest = 1e300;
        std::size_t cut = 0;
        for (const auto& [points, lowest] : path.moves) {
          if (lowest >= 0) continue;
          for (const kernel::Point p : points) {
            for (const kernel::Point q : outline) nearest = std::min(nearest, kernel::Distance(p, q));
            // Counts samples on the wrong side of the outline for this tool side.
            cut += Inside(outline, p) == side.inside ? 0 : 1;
          }
        }
        EXPECT_GE(nearest, radius - 0.01) << program << output;
        EXPECT_EQ(cut, 0u) << "the tool centre crossed the wall\n" << program << output;
      }
}

}  // namespace contour_text_test
