#include <gtest/gtest.h>

#include <array>
#include <clocale>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "contours/geom_form.h"
#include "core/daten_form.h"
#include "core/novalue.h"
#include "support/world.h"

namespace contour_text_test {

using Lines = std::vector<std::string>;
constexpr double pi = std::numbers::pi;

struct Fixture {
  World world;
  TFormaDaten& daten = world.create<TFormaDaten>();
  TFormaGeom& geom = world.create<TFormaGeom>();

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
  TFormaGeom::GeomT& Line(int contour, double x1, double y1, double x2, double y2, std::uint8_t kind = 0,
                          double feed = 0) {
    return Add(contour, 1, x1, y1, x2, y2, 0, kind, feed);
  }
  TFormaGeom::GeomT& Arc(int contour, double cx, double cy, double r, double a1, double a2, std::uint8_t kind = 0,
                         double feed = 0) {
    return Add(contour, 2, cx, cy, r, a1, a2, kind, feed);
  }
  // The square of (0, 0), (10, 0), (10, 10), (0, 10) as contour 5, G41, feed 200, named P.
  void Square() {
    Line(5, 0, 0, 10, 0, 1, 200).ContourName = "P";
    Line(5, 10, 0, 10, 10, 1, 200).ContourName = "P";
    Line(5, 10, 10, 0, 10, 1, 200).ContourName = "P";
    Line(5, 0, 10, 0, 0, 1, 200).ContourName = "P";
  }
};

std::string Show(const Lines& lines) {
  std::string s;
  for (const auto& l : lines) s += "[" + l + "]\n";
  return s;
}

TEST(ContourText, SquareAsTextAndAsIsoCode) {
  Fixture f;
  f.Square();
  Lines text, iso;
  ASSERT_TRUE(f.geom.ContourToText(5, 3, text, "", "P"));
  EXPECT_EQ(text, (Lines{"(P)", "g41", "x0 y0", "x10", "y10", "x0", "y0"})) << Show(text);
  ASSERT_TRUE(f.geom.ContourToGCode(iso, 5, 17));
  EXPECT_EQ(iso, (Lines{"%", "SPF5", "(P)", "G0 X0 Y0", "G1 X10 F200 g41", "G1 Y10", "G1 X0", "G1 Y0 G40", "M17"}))
      << Show(iso);
}

TEST(ContourText, EmptyListOrNegativeContourLeavesTheCallersLines) {
  Fixture f;
  Lines lines{"keep"};
  EXPECT_FALSE(f.geom.ContourToText(1, 3, lines, "", "n"));
  EXPECT_FALSE(f.geom.ContourToGCode(lines, 1, 17));
  EXPECT_EQ(lines, Lines{"keep"});
  f.Line(-1, 0, 0, 1, 0);
  EXPECT_FALSE(f.geom.ContourToText(-1, 3, lines, "", "n"));
  EXPECT_FALSE(f.geom.ContourToGCode(lines, -1, 17));
  EXPECT_FALSE(f.geom.ContourToGCode(lines, 0, 20));
  EXPECT_EQ(lines, Lines{"keep"});
  // A contour without elements clears the lines and writes nothing.
  EXPECT_FALSE(f.geom.ContourToText(3, 3, lines, "", "n"));
  EXPECT_TRUE(lines.empty());
}

TEST(ContourText, TextLinesForElements) {
  struct Element {
    double type, v1, v2, v3, v4, v5;
    int contour = 1;
    std::uint8_t kind = 0;
  };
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
  for (const auto& c : cases) {
    Fixture f;
    for (const auto& e : c.elements) f.Add(e.contour, e.type, e.v1, e.v2, e.v3, e.v4, e.v5, e.kind, 0);
    Lines lines{"old"};
    EXPECT_TRUE(f.geom.ContourToText(c.contour, c.dialect, lines, c.extra, c.name)) << c.what;
    EXPECT_EQ(lines, c.want) << c.what << "\n" << Show(lines);
  }
}

TEST(ContourText, IsoBlocksForElements) {
  struct Element {
    double type, v1, v2, v3, v4, v5;
    std::uint8_t kind = 0;
    double feed = 0;
    int contour = 3;
  };
  struct Case {
    const char* what;
    std::vector<Element> elements;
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
       .want = {"%", "SPF3", "G0 X0 Y0", "G0 X5", "G1 X10 F100 g42", "G1 Y5 F150", "G1 Y9 G40", "M17"}},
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
  for (const auto& c : cases) {
    Fixture f;
    for (const auto& e : c.elements) f.Add(e.contour, e.type, e.v1, e.v2, e.v3, e.v4, e.v5, e.kind, e.feed);
    Lines lines{"old"};
    EXPECT_TRUE(f.geom.ContourToGCode(lines, c.contour, c.plane)) << c.what;
    EXPECT_EQ(lines, c.want) << c.what << "\n" << Show(lines);
  }
}

TEST(ContourText, NameOfIsoSubprogramIsTheLastNameMet) {
  Fixture f;
  f.Line(2, 0, 0, 1, 0).ContourName = "A";
  f.Line(2, 1, 0, 2, 0);
  f.Line(2, 2, 0, 3, 0).ContourName = "B";
  Lines lines;
  ASSERT_TRUE(f.geom.ContourToGCode(lines, 2, 17));
  EXPECT_EQ(lines[2], "(B)");
}

TEST(ContourText, WritersIgnoreTheProcessLocale) {
  const char* old = std::setlocale(LC_ALL, nullptr);
  const std::string saved = old ? old : "C";
  if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) GTEST_SKIP() << "no German locale";
  Fixture f;
  f.Line(1, 0, 0, 2.5, 0.125, 0, 12.5);
  f.Line(1, 2.5, 0.125, 3.75, 0.125, 0, 12.5);
  Lines text, iso;
  EXPECT_TRUE(f.geom.ContourToText(1, 3, text, "", ""));
  EXPECT_TRUE(f.geom.ContourToGCode(iso, 1, 17));
  std::setlocale(LC_ALL, saved.c_str());
  EXPECT_EQ(text, (Lines{"()", "g40", "x0 y0", "x2.5 y0.125", "x3.75"}));
  EXPECT_EQ(iso, (Lines{"%", "SPF1", "G0 X0 Y0", "G1 X2.5 Y0.125 F12.5", "G1 X3.75", "M17"}));
}

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

struct Snapshot {
  double type;
  std::array<double, 5> g;
  int contour, kind;
  std::string name;
};

std::vector<Snapshot> Take(const TFormaGeom& geom) {
  std::vector<Snapshot> s;
  for (int i = 1; i <= geom.ElementCount; ++i)
    if (const auto* e = geom.Element(i))
      s.push_back({e->ElementType, e->Geometry, e->Contour, e->Kind, e->ContourName});
  return s;
}

TEST(ContourText, WrittenContoursCompileToTheSameElements) {
  const std::string text =
      "%1\n(Outline)\ng41\nx0 y0\nx20 y0\nx20 y10 b5\nx0 y10 b-10 2\ny0\n"
      "%2\nx0 y0\nx10 y0 b-7 2\n|\nx30 y0\nx40 y5\nx40 y20 b10\nx30 y20 b-6\n|\nx50 y50\nix5\niy-5 b3 2\n"
      "%3\ng42\nx0 y0\nx15 y0\nx15 y15 b15\nx-5 y15 b-10\n"
      "%4\ng81\nx0 y0\nx10 y0\nx10 y10\n"
      "%5\nx1 y2\n";
  for (int dialect : {3, 2}) {
    Fixture f;
    std::vector<std::string> source = SplitLines(text);
    std::string error;
    ASSERT_EQ(f.geom.CompileContours(source, error), CompileStatus::Done);
    ASSERT_EQ(error, "");
    const std::vector<Snapshot> before = Take(f.geom);
    ASSERT_EQ(before.size(), 16u);

    std::vector<std::string> written;
    for (int n = 1; n <= 5; ++n) {
      Lines lines;
      ASSERT_TRUE(f.geom.ContourToText(n, dialect, lines, "", f.geom.ContourNames[n])) << n;
      written.push_back("%" + std::to_string(n));
      written.insert(written.end(), lines.begin(), lines.end());
    }
    ASSERT_EQ(f.geom.CompileContours(written, error), CompileStatus::Done) << Show(written);
    ASSERT_EQ(error, "");
    const std::vector<Snapshot> after = Take(f.geom);
    ASSERT_EQ(after.size(), before.size()) << Show(written);
    for (std::size_t k = 0; k < before.size(); ++k) {
      EXPECT_EQ(after[k].type, before[k].type) << k << "\n" << Show(written);
      EXPECT_EQ(after[k].contour, before[k].contour) << k;
      EXPECT_EQ(after[k].kind, before[k].kind) << k;
      EXPECT_EQ(after[k].name, before[k].name) << k;
      for (int j = 0; j < 5; ++j) EXPECT_NEAR(after[k].g[j], before[k].g[j], 1e-9) << k << " value " << j;
    }
  }
}

}  // namespace contour_text_test
