// A compensated contour as a control reads it back from the written
// program: numbers as the writers' formatter writes them, coordinates left
// out where they barely change, arc centres written from their starts, the
// turn between two written elements, and what the written numbers leave in
// doubt. Each row names the mistake it would catch.
#include "machining/written_text.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <numbers>
#include <random>
#include <sstream>
#include <string>

#include "core/data_text.h"

namespace written_text_test {

using kernel::Point;
constexpr double pi = std::numbers::pi;

ElementGeometry Line(Point a, Point b) { return {kLineType, a.x, a.y, b.x, b.y, 0}; }
// An arc about c of signed radius r from angle a1 to a2.
ElementGeometry Arc(Point c, double r, double a1, double a2) { return {kArcType, c.x, c.y, r, a1, a2}; }

std::string Describe(const ElementGeometry& e) {
  std::ostringstream out;
  out.precision(12);
  out << (e.Type == kLineType ? "line " : "arc ") << e.V1 << " " << e.V2 << " " << e.V3 << " " << e.V4 << " " << e.V5;
  return out.str();
}

// What the writers' text stands for.
double FormattedAndRead(double v, int decimals) {
  const std::string text = DataTextServices::FormatNumber(decimals, v);
  double read = 0;
  std::from_chars(text.data(), text.data() + text.size(), read);
  return read;
}

TEST(WrittenText, NumbersAreReadBackAsTheWritersWriteThem) {
  const struct Case {
    const char* name;
    double v;
    int decimals;
    double written;
  } cases[] = {
      {"to the nearest thousandth", 12.3456, 3, 12.346},
      {"a negative number the same way round", -12.3456, 3, -12.346},
      {"a half whose double lies below it is written down (scaling by 1000 first rounds it up)", 0.0055, 3, 0.005},
      {"a half whose double lies above it is written up (scaling first rounds it to the even 2)", 0.0025, 3, 0.003},
      {"the midpoint of two written points, as an entry in the middle of a line has it", 5.0015, 3, 5.002},
      {"a half that the double holds exactly goes to the even neighbour", 1.0625, 3, 1.062},
      {"a magnitude below a millionth is written 0 at any decimals", 9e-7, 6, 0},
      {"more decimals than a coordinate has, as a refusal's comparison writes them", 7.9995996, 6, 7.9996},
      {"a number too large to scale exactly is left to the formatter (its double lies below the half)",
       123456789.0005, 3, 123456789},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(written::Number(c.v, c.decimals), c.written);
    EXPECT_EQ(written::Number(c.v, c.decimals), FormattedAndRead(c.v, c.decimals));
  }
  // Every half of the last decimal, where a rounding of its own parts from
  // the writers' most often, reads as the writers' text.
  for (int k = -3000; k <= 3000; ++k)
    for (int decimals : {3, 4}) {
      const double v = (k + 0.5) / std::pow(10.0, decimals);
      ASSERT_EQ(written::Number(v, decimals), FormattedAndRead(v, decimals)) << v << " to " << decimals;
    }
}

TEST(WrittenText, AMoveEndsWhereItsWrittenWordsTakeTheControl) {
  const Point from{40.001, 0.0004};
  const struct Case {
    const char* name;
    ElementGeometry move;
    bool leavesOut;
    Point end;
  } cases[] = {
      {"each coordinate rounded", Line({40, 0}, {50.0004, 10.0006}), false, {50, 10.001}},
      {"a Y that changes by no more than 0.001 is left out: the control keeps the Y it stands at",
       Line({40, 0}, {50, 0.0009}), true, {50, 0.0004}},
      {"a Y that changes by more is written", Line({40, 0}, {50, 0.0011}), false, {50, 0.001}},
      {"an X left out likewise", Line({40, 0}, {40.0009, 30}), true, {40.001, 30}},
      {"an arc's end is rounded like a line's", Arc({40, 10}, 10, -pi / 2, 0), false, {50, 10}},
      {"a half circle whose ends lie at one Y leaves Y out", Arc({30, 10}, -10, 0, pi), true, {20, 0.0004}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(written::LeavesOut(c.move), c.leavesOut);
    const Point end = written::End(c.move, from);
    EXPECT_NEAR(end.x, c.end.x, 1e-12);
    EXPECT_NEAR(end.y, c.end.y, 1e-12);
  }
}

TEST(WrittenText, AnElementIsReadFromWhereTheControlStands) {
  const struct Case {
    const char* name;
    ElementGeometry move;
    Point from;
    ElementGeometry read;
  } cases[] = {
      {"a line from where the move before ended as written, not from its own start", Line({10.0004, 0}, {20, 0.0002}),
       {10.001, 0.002}, Line({10.001, 0.002}, {20, 0.002})},
      // I and J are written from the programmed start: the centre moves
      // with the control's position.
      {"an arc's centre is where the control stands moved by the written I and J",
       Arc({0.00049, 10.00049}, 10, -pi / 2, 0), {0.001, 0.001},
       Arc({0.001, 10.001}, 10, 3 * pi / 2, 2 * pi + std::atan2(10 - 10.001, 10 - 0.001))},
      {"a clockwise arc keeps its direction at the radius the control starts at", Arc({0, 0}, -5, pi / 2, 0),
       {0.0004, 5.0004}, Arc({0.0004, 0.0004}, -5, pi / 2, 2 * pi + std::atan2(-0.0004, 4.9996))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ElementGeometry read = written::Element(c.move, c.from);
    SCOPED_TRACE(Describe(read) + " against " + Describe(c.read));
    EXPECT_EQ(read.Type, c.read.Type);
    for (auto v : {&ElementGeometry::V1, &ElementGeometry::V2, &ElementGeometry::V3, &ElementGeometry::V4,
                   &ElementGeometry::V5})
      EXPECT_NEAR(read.*v, c.read.*v, 1e-9);
  }
}

TEST(WrittenText, TheTurnBetweenTwoElementsIsPositiveToTheLeft) {
  const ElementGeometry east = Line({0, 0}, {10, 0});
  const struct Case {
    const char* name;
    ElementGeometry a, b;
    double turn;
    bool slight;
  } cases[] = {
      {"straight on", east, Line({10, 0}, {20, 0}), 0, true},
      {"a slight left kink", east, Line({10, 0}, {20, 10 * std::tan(0.049)}), 0.049, true},
      {"a right kink just too large to be slight", east, Line({10, 0}, {20, -10 * std::tan(0.05)}), -0.05, false},
      {"a square corner to the left", east, Line({10, 0}, {10, 5}), pi / 2, false},
      {"onto a counter-clockwise arc starting along the line", east, Arc({10, 5}, 5, -pi / 2, 0), 0, true},
      {"off a clockwise arc turning down onto a line along -Y", Arc({0, 0}, -5, pi / 2, 0), Line({5, 0}, {5, -9}),
       0, true},
      {"straight back", east, Line({10, 0}, {0, 0}), pi, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const double turn = written::Turn(c.a, c.b);
    EXPECT_NEAR(std::fabs(turn) == pi ? pi : turn, c.turn, 1e-9);
    EXPECT_EQ(written::Slight(turn), c.slight);
  }
}

// The programmed turn may rule a slight kink out before anything is
// written only where the written numbers cannot bring it under the limit:
// a short line or a small arc may be written at almost any direction.
TEST(WrittenText, AKinkIsRuledOutOnlyWhereItsWrittenNumbersCannotMakeItSlight) {
  const ElementGeometry east = Line({0, 0}, {100, 0});
  const struct Case {
    const char* name;
    ElementGeometry a, b;
    bool maybe;
  } cases[] = {
      {"a slight kink between long lines", east, Line({100, 0}, {200, 100 * std::tan(0.049)}), true},
      {"a corner of 0.06 between long lines is no slight kink", east, Line({100, 0}, {200, 100 * std::tan(0.06)}),
       false},
      {"a corner of 0.06 onto a line of 0.2: its written direction is in doubt", east,
       Line({100, 0}, {100.2 * std::cos(0.06), 0.2 * std::sin(0.06)}), true},
      {"a corner of 0.3 onto a line of 0.01 may be written as any", east,
       Line({100, 0}, {100 + 0.01 * std::cos(0.3), 0.01 * std::sin(0.3)}), true},
      {"onto an arc of radius 0.3 at 0.1: its written centre leaves its tangent in doubt", east,
       Arc({100 - 0.3 * std::sin(0.1), 0.3 * std::cos(0.1)}, 0.3, 0.1 - pi / 2, 0.1), true},
      {"onto an arc of radius 100 at 0.1", east, Arc({100 - 100 * std::sin(0.1), 100 * std::cos(0.1)}, 100,
                                                       0.1 - pi / 2, 0.1),
       false},
      {"a square corner", east, Line({100, 0}, {100, 50}), false},
  };
  for (const Case& c : cases) EXPECT_EQ(written::MaybeSlight(c.a, c.b), c.maybe) << c.name;

  // Lines and arcs of 0.05 to 50 meeting at 0 to 0.1 either way, their
  // points off the grid of the written numbers: wherever the written turn
  // is slight, the programmed one was not ruled out.
  std::mt19937 random(125);
  std::uniform_real_distribution<double> u(0, 1);
  int slight = 0;
  for (int n = 0; n < 20000; ++n) {
    const double la = 0.05 * std::pow(1000, u(random)), lb = 0.05 * std::pow(1000, u(random));
    const double heading = 2 * pi * u(random), kink = (u(random) < 0.5 ? -1 : 1) * 0.1 * u(random);
    const Point corner{100 * u(random), 100 * u(random)};
    const ElementGeometry a = Line({corner.x - la * std::cos(heading), corner.y - la * std::sin(heading)}, corner);
    ElementGeometry b = Line(corner, {corner.x + lb * std::cos(heading + kink), corner.y + lb * std::sin(heading + kink)});
    if (u(random) < 0.5) {
      // An arc leaving the corner along heading + kink, either way round.
      const double r = (u(random) < 0.5 ? -1 : 1) * lb;
      const double normal = heading + kink + (r > 0 ? pi / 2 : -pi / 2);
      const Point c{corner.x + lb * std::cos(normal), corner.y + lb * std::sin(normal)};
      const double start = normal + pi;
      b = Arc(c, r, start, start + (r > 0 ? 1 : -1) * u(random));
    }
    const Point from = written::At({a.V1, a.V2});
    const ElementGeometry wa = written::Element(a, from);
    const ElementGeometry wb = written::Element(b, written::End(a, from));
    if (!written::Slight(written::Turn(wa, wb))) continue;
    ++slight;
    ASSERT_TRUE(written::MaybeSlight(a, b)) << Describe(a) << " then " << Describe(b);
  }
  EXPECT_GT(slight, 5000);
}

TEST(WrittenText, AnArcTheToolStandsInsideMustBeWiderThanTheStepAcrossTheTurnBeforeIt) {
  const struct Case {
    const char* name;
    double turn, r, doubt;
  } cases[] = {
      {"no turn: the written radius's own doubt", 0, 5, 0.002},
      // Step 5 · 9.95e-5 = 0.000497, over 1/40 is 0.0199, with half the
      // radius's doubt 0.0209: up to 0.021.
      {"a turn of 0.0057 degrees under Mill 10", 0.0057 * pi / 180, 5, 0.021},
      {"the step grows with the tool", 0.0057 * pi / 180, 8, 0.033},
      {"a turn too small to step beyond the radius's doubt", 1e-6, 5, 0.002},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(written::StepDoubt(c.turn, c.r), c.doubt) << c.name;
}

}  // namespace written_text_test
