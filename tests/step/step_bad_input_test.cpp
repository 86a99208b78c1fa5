// Files that are wrong in one place: each is refused, or read with a
// load-error line for what it could not use, or read whole; none hangs,
// crashes or leaves a value in the model that is not finite.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <string>

#include "step_forms.h"

namespace step_bad_input_test {

using steptest::Fixture;
using steptest::StepForms;

std::string Text(const std::string& name) {
  std::ifstream in(Fixture(name), std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// The text with the first match of a pattern replaced (every match when
// all is set); the pattern must be there.
std::string Replaced(const std::string& text, const std::string& pattern, const std::string& by, bool all = false) {
  const std::regex re(pattern);
  EXPECT_TRUE(std::regex_search(text, re)) << pattern;
  return std::regex_replace(text, re, by, all ? std::regex_constants::format_default
                                              : std::regex_constants::format_first_only);
}

bool Finite(double v) { return std::isfinite(v) && std::fabs(v) < 1e15; }
bool Finite(const ModelArrays::PointT& p) { return Finite(p.X) && Finite(p.Y) && Finite(p.Z); }

// Every coordinate the load wrote.
int NonFiniteValues(const TFormaModel& m) {
  int bad = 0;
  for (int i = 1; i <= m.LoopVertexCount; ++i) {
    const auto& v = m.LoopVertices[i];
    bad += !Finite(v.X) || !Finite(v.Y) || !Finite(v.Z);
  }
  for (int i = 1; i <= m.MeshFacetCount; ++i) {
    const auto& f = m.MeshFacets[i];
    bad += !Finite(f.Normal);
    for (int k = 0; k < (f.Quad ? 4 : 3); ++k) bad += !Finite(f.Vertices[k]);
  }
  for (int i = 1; i <= m.CircleEdgeCount; ++i) {
    const auto& e = m.CircleEdges[i];
    bad += !Finite(e.Center) || !Finite(e.Start) || !Finite(e.End) || !Finite(e.Radius) || !Finite(e.Sweep);
  }
  for (int i = 1; i <= m.LineEdgeCount; ++i) bad += !Finite(m.LineEdges[i].Start) || !Finite(m.LineEdges[i].End);
  for (int i = 1; i <= m.FaceCount; ++i)
    for (std::size_t k = 1; k <= 10; ++k) bad += !Finite(m.Faces[i].SurfaceValues[k]);
  return bad;
}

enum class Outcome { Refused, ErrorLine, Read };

// The extruded spline's first profile curve made rational with weights w.
std::string Rational(const std::string& w) {
  return Replaced(Text("occt_extruded_spline.stp"),
                  R"(#33 = B_SPLINE_CURVE_WITH_KNOTS\('',8,(\([^)]*\)),\.UNSPECIFIED\.,\.T\.,\.F\.,\(9,9\),\(0\.,1\.\),\.PIECEWISE_BEZIER_KNOTS\.\);)",
                  "#33 = ( BOUNDED_CURVE() B_SPLINE_CURVE(8,$1,.UNSPECIFIED.,.T.,.F.) B_SPLINE_CURVE_WITH_KNOTS((9,9),"
                  "(0.,1.),.PIECEWISE_BEZIER_KNOTS.) CURVE() GEOMETRIC_REPRESENTATION_ITEM() RATIONAL_B_SPLINE_CURVE((" +
                      w + ")) REPRESENTATION_ITEM('') );");
}

TEST(StepBadInput, EachWrongFileIsRefusedOrToldAndLeavesOnlyFiniteValues) {
  const std::string torus = Text("occt_torus.stp");
  const std::string spline = Text("occt_extruded_spline.stp");
  // One B-spline written in several lines: joined for the patterns.
  const std::string splineJoined = std::regex_replace(spline, std::regex(",\n    "), ",");
  std::string shell = "#16 = CLOSED_SHELL('',(#17";
  for (int k = 0; k < 100'000; ++k) shell += ",#17";
  shell += "));";
  const std::string longLine = "#900 = CARTESIAN_POINT('" + std::string(65u << 20, 'A') + "',(0.,0.,0.));";

  const struct Case {
    const char* name;
    std::function<std::string()> text;
    Outcome outcome;
  } cases[] = {
      {"a torus of minor radius 0", [&] { return Replaced(torus, R"(TOROIDAL_SURFACE\('',#32,20\.,5\.\))", "TOROIDAL_SURFACE('',#32,20.,0.)"); },
       Outcome::Refused},
      {"a torus wider than its ring", [&] { return Replaced(torus, R"(TOROIDAL_SURFACE\('',#32,20\.,5\.\))", "TOROIDAL_SURFACE('',#32,20.,25.)"); },
       Outcome::Refused},
      {"a B-spline of degree 0", [&] { return Replaced(splineJoined, R"(WITH_KNOTS\('',8,)", "WITH_KNOTS('',0,", true); },
       Outcome::ErrorLine},
      {"a B-spline of degree 25", [&] { return Replaced(splineJoined, R"(WITH_KNOTS\('',8,)", "WITH_KNOTS('',25,", true); },
       Outcome::ErrorLine},
      {"knots not ascending", [&] { return Replaced(splineJoined, R"(\(9,9\),\(0\.,1\.\))", "(9,9),(1.,0.)", true); },
       Outcome::ErrorLine},
      {"multiplicities that do not add up", [&] { return Replaced(splineJoined, R"(\(9,9\),\(0\.,1\.\))", "(9,8),(0.,1.)", true); },
       Outcome::ErrorLine},
      {"a weight of 0", [&] { return Rational("1.,1.,0.,1.,1.,1.,1.,1.,1."); }, Outcome::ErrorLine},
      {"a negative weight", [&] { return Rational("1.,1.,-2.,1.,1.,1.,1.,1.,1."); }, Outcome::ErrorLine},
      {"a boundary that does not close", [&] { return Replaced(Text("occt_extruded_spline.stp"), R"(#19 = EDGE_LOOP\('',\(#20,#58,#96,#97\)\);)", "#19 = EDGE_LOOP('',(#20,#58,#97));"); },
       Outcome::ErrorLine},
      {"an axis of length 0", [&] { return Replaced(torus, R"(#34 = DIRECTION\('',\(0\.,0\.,1\.\)\);)", "#34 = DIRECTION('',(0.,0.,0.));"); },
       Outcome::Refused},
      {"an axis not finite", [&] { return Replaced(torus, R"(#34 = DIRECTION\('',\(0\.,0\.,1\.\)\);)", "#34 = DIRECTION('',(0.,0.,1.E400));"); },
       Outcome::Refused},
      {"a row of 100,000 values", [&] { return Replaced(torus, R"(#16 = CLOSED_SHELL\('',\(#17\)\);)", shell); },
       Outcome::Read},
      {"a line longer than 64 MB", [&] { return Replaced(torus, R"(#33 = CARTESIAN_POINT)", longLine + "\n#33 = CARTESIAN_POINT"); },
       Outcome::Refused},
      {"points only", [] { return std::string("ISO-10303-21;\nDATA;\n#1 = CARTESIAN_POINT('',(1.,2.,3.));\nENDSEC;\n"); },
       Outcome::Refused},
      {"a file without \";\"", [&] { return std::regex_replace(torus, std::regex(";"), ""); }, Outcome::Refused},
  };
  for (const Case& c : cases) {
    StepForms f;
    const std::string text = c.text();
    const bool loaded = f.step.LoadStepText(text);
    const TFormaModel& m = f.model;
    switch (c.outcome) {
      case Outcome::Refused: EXPECT_FALSE(loaded) << c.name; break;
      case Outcome::ErrorLine:
        EXPECT_TRUE(loaded) << c.name;
        EXPECT_FALSE(m.LoadErrors.empty()) << c.name;
        break;
      case Outcome::Read:
        EXPECT_TRUE(loaded) << c.name;
        EXPECT_TRUE(m.LoadErrors.empty()) << c.name;
        EXPECT_GT(m.MeshFacetCount, 0) << c.name;
        break;
    }
    EXPECT_EQ(NonFiniteValues(m), 0) << c.name;
  }
}

TEST(StepBadInput, ALineTooLongNamesItsLineAndTheModelSaysSo) {
  StepForms f;
  const std::string text = "ISO-10303-21;\nDATA;\n#1 = CARTESIAN_POINT('',(1.,2.,3.));\n#2 = CARTESIAN_POINT('" +
                           std::string(65u << 20, 'B') + "',(0.,0.,0.));\nENDSEC;\n";
  EXPECT_FALSE(f.step.LoadStepText(text));
  EXPECT_EQ(f.model.LoadReport.LineTooLong, 4);
  EXPECT_EQ(f.model.LoopVertexCount, 0);
}

}  // namespace step_bad_input_test
