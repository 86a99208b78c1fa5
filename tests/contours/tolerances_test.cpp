#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "compile_helpers.h"
#include "core/tolerances.h"

// The contour code's named tolerances, each probed from just inside (half
// the tolerance) and just outside (twice it), so that a tolerance loosened or
// tightened tenfold turns one of the two answers.
namespace tolerances_test {

using namespace compiletest;
// The values pinned, written out here rather than read from the header:
// a constant changed there no longer sits between its two probes.
constexpr double kJoinGap = 0.001;
constexpr double kShortestFillet = 0.001;
constexpr double kOnAxis = 1e-4;
constexpr double kPerpendicularChord = 0.001;
constexpr double kVanishing = 1e-7;
constexpr double kSameDirection = 1e-7;
constexpr double kShortestSweep = 0.01;
constexpr double kSlotAxis = 0.01;
constexpr double kIsoCoordinateChange = 0.001;

bool HasLine(const std::vector<std::string>& lines, const std::string& want) {
  return std::find(lines.begin(), lines.end(), want) != lines.end();
}

bool Contains(const std::vector<std::string>& lines, const std::string& part) {
  return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; });
}

// A number as contour text, exactly enough for a probe.
std::string Num(double v) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.12f", v);
  return buffer;
}

// Compiles a text; true when it compiled without an error.
bool CompilesCleanly(Fixture& f, const std::string& text) {
  EXPECT_EQ(f.Compile(text), CompileStatus::Done);
  return f.error.empty();
}

int ElementsIn(const TFormaGeom& geom) {
  int n = 0;
  for (std::int32_t i = 1; i <= geom.ElementCount; ++i) n += geom.Element(i) != nullptr;
  return n;
}

struct Probe {
  const char* name;
  std::function<bool(Fixture& f, double at)> answer;
  bool inside, outside;
};

TEST(ContourTolerances, EachToleranceHoldsAtItsBoundary) {
  const Probe probes[] = {
      {.name = "kJoinGap: elements a hair apart are written as one piece",
       .answer =
           [](Fixture& f, double at) {
             PutElement(f.geom, L(0, 0, 10, 0));
             PutElement(f.geom, L(10, at * kJoinGap, 20, at * kJoinGap));
             std::vector<std::string> lines;
             EXPECT_TRUE(f.geom.ContourToText(1, 3, lines, "", ""));
             return !HasLine(lines, "|");
           },
       .inside = true,
       .outside = false},
      {.name = "kIsoCoordinateChange: a coordinate that hardly changes is not written",
       .answer =
           [](Fixture& f, double at) {
             PutElement(f.geom, L(0, 0, 10, 0));
             PutElement(f.geom, L(10, 0, 20, at * kIsoCoordinateChange));
             std::vector<std::string> lines;
             EXPECT_TRUE(f.geom.ContourToGCode(lines, 1, 17));
             return !Contains(lines, "Y0.00");
           },
       .inside = true,
       .outside = false},
      {.name = "kSlotAxis: a slot's line a hair off the axis is still along it",
       .answer = [](Fixture& f, double at) {
         return CompilesCleanly(f, "x0 y" + Num(at * kSlotAxis) + "\nx-10 y0 slot m3 h2");
       },
       .inside = true,
       .outside = false},
      {.name = "kShortestFillet: a rounding whose arc would be shorter is left out",
       .answer =
           [](Fixture& f, double at) {
             // A corner turning by 0.1 rad: the fillet's chord is 2 r sin(0.05).
             const double r = at * kShortestFillet / (2 * std::sin(0.05));
             EXPECT_TRUE(CompilesCleanly(f, "x0 y0\nx10 y0 rd" + Num(r) + "\nx20 y" + Num(10 * std::tan(0.1))));
             return ElementsIn(f.geom) == 2;
           },
       .inside = true,
       .outside = false},
      {.name = "kOnAxis: a lead-in arc's centre a hair off the axis is put on it",
       .answer =
           [](Fixture& f, double at) {
             const std::string y = Num(-5 + at * kOnAxis);
             EXPECT_TRUE(CompilesCleanly(f, "g41\nx0 y" + y + "\nx10 y" + y + "\nfrl 5 1.5"));
             const auto* first = f.geom.Element(1);
             EXPECT_NE(first, nullptr);
             return first && first->Geometry[1] == 0;
           },
       .inside = true,
       .outside = false},
      {.name = "kVanishing: radial passes over a contour that ends less far from its start go round it",
       .answer =
           [](Fixture& f, double at) {
             // A closed contour's passes all run forwards from its start; an
             // open one's first pass runs back from its end.
             EXPECT_TRUE(CompilesCleanly(f, "g41\nx0 y0\nx20.001 y0\nx20.001 y20\nx0 y20\nx0 y" +
                                                Num(at * kVanishing) + "\nfrepe 5"));
             for (std::int32_t i = 1; i <= f.geom.ElementCount; ++i)
               if (const auto* e = f.geom.Element(i); e && e->Contour == 1001)
                 return e->Geometry[0] == 0 && e->Geometry[1] == 0;
             ADD_FAILURE() << "no passes: " << Describe(f.geom);
             return false;
           },
       .inside = true,
       .outside = false},
      {.name = "kSameDirection: offset lines that turn by less keep their ends apart",
       .answer =
           [](Fixture& f, double at) {
             // The middle lines turn by at·kSameDirection; offset by 1e5 their
             // ends lie 1e5 times that apart, more than the join gap.
             const double turn = at * kSameDirection;
             const std::string y1 = Num(10 * std::tan(turn)), y2 = Num(20 * std::tan(turn));
             EXPECT_TRUE(CompilesCleanly(f, "g41\nx-10 y0\nx0 y0\nx10 y0\nx20 y" + y1 + "\nx30 y" + y2 + "\nfe 100000"));
             std::vector<const TFormaGeom::GeomT*> offset;
             for (std::int32_t i = 1; i <= f.geom.ElementCount; ++i)
               if (const auto* e = f.geom.Element(i); e && e->Contour == 1001) offset.push_back(e);
             EXPECT_EQ(offset.size(), 4u) << Describe(f.geom);
             if (offset.size() != 4) return false;
             return offset[1]->Geometry[2] != offset[2]->Geometry[0] || offset[1]->Geometry[3] != offset[2]->Geometry[1];
           },
       .inside = true,
       .outside = false},
      {.name = "kShortestSweep: an offset arc left with a shorter sweep stops the offset",
       .answer =
           [](Fixture& f, double at) {
             // The way-in line x = c keeps its place and meets the arc's
             // circle, shrunk from radius 10 to 9, at 90° less the sweep s:
             // the arc is left sweeping s up to its end at 90°.
             const double s = at * kShortestSweep, c = 9 * std::sin(s), y = std::sqrt(100 - c * c);
             PutElement(f.geom, L(c, 0, c, y, 5, 1));
             PutElement(f.geom, A(0, 0, 10, std::atan2(y, c), pi / 2, 5, 1));
             PutElement(f.geom, L(0, 10, 0, 0, 5, 1));
             return f.geom.OffsetContour(5, 1005, 1);
           },
       .inside = false,
       .outside = true},
      {.name = "kPerpendicularChord: a line missing an arc's circle a hair off the right angle still joins it",
       .answer =
           [](Fixture& f, double at) {
             // The way-in line ends where the arc starts, at angle 0 on the
             // circle of radius 10, turned by d from upright; the offset
             // circle (radius 9) lies beyond its reach. Turned by d, the
             // directions' points on a circle of radius 100 lie 100·√2 plus
             // at times the tolerance apart.
             const double d = 2 * std::asin((100 * std::numbers::sqrt2 + at * kPerpendicularChord) / 200) - pi / 2;
             PutElement(f.geom, L(10 + 10 * std::sin(d), -10 * std::cos(d), 10, 0, 5, 1));
             PutElement(f.geom, A(0, 0, 10, 0, pi / 2, 5, 1));
             PutElement(f.geom, L(0, 10, -10, 10, 5, 1));
             return f.geom.OffsetContour(5, 1005, 1);
           },
       .inside = true,
       .outside = false},
  };
  for (const Probe& p : probes) {
    for (double at : {0.5, 2.0}) {
      Fixture f;
      EXPECT_EQ(p.answer(f, at), at < 1 ? p.inside : p.outside) << p.name << " at " << at << " times the tolerance";
    }
  }
}

}  // namespace tolerances_test
