// The checks of the selected contours: the test program whose tool-centre
// path shows the compensation, and the smallest arc radius.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "contour_world.h"
#include "core/novalue.h"
#include "ncoutput/stringgrid_form.h"
#include "support/input_answer.h"

namespace contour_checks_test {

using namespace contourtest;

// One program element as the table below writes it: type, X1, Y1, X2, Y2,
// Z1, Z2, rapid, compensation.
struct Move {
  double type, x1, y1, x2, y2, z1, z2;
  bool rapid;
  int compensation;
  bool operator==(const Move&) const = default;
};

std::string Describe(const std::vector<Move>& moves) {
  std::string s;
  for (const Move& m : moves) {
    s += "\n  " + std::to_string(static_cast<int>(m.type));
    for (double v : {m.x1, m.y1, m.x2, m.y2, m.z1, m.z2}) s += " " + DataTextServices::FormatNumber(4, v);
    s += m.rapid ? " rapid" : " feed";
    s += " G4" + std::to_string(m.compensation);
  }
  return s;
}

std::vector<Move> Program(const TForma& main) {
  std::vector<Move> moves;
  for (std::int32_t i = 1; i <= main.ProgramElementCount; ++i)
    if (const TForma::GeomT* e = main.ProgramElement(i))
      moves.push_back({e->ElementType, e->X1, e->Y1, e->X2, e->Y2, e->Z1, e->Z2, e->Feed == NoValue,
                       e->Compensation});
  return moves;
}

// Asks for the radius with the answers given, the last one taken.
void RunCheck(ContourWorld& w, const std::vector<std::optional<std::string>>& answers) {
  for (const auto& a : answers) w.world.Platform.expectModal([&w, a](ui::Form&) { AnswerInput(w.input, a); });
  w.main.ActionKonturEquidistTestExecute();
}

TEST(ContourCheck, TheTestProgramRunsTheSelectedContoursInOrderWithRapidLinks) {
  constexpr double up = 0.001;
  // Contour 2 runs from (100, 10) to (140, 10); contour 5 from (100, 60) up to
  // (100, 80), both G40, so the path check leaves them as they are.
  const Move plunge2{1, 100, 10, 100, 10, up, 0, true, 0}, line2{1, 100, 10, 140, 10, 0, 0, false, 0},
      retract2{1, 140, 10, 140, 10, 0, up, true, 0}, plunge5{1, 100, 60, 100, 60, up, 0, true, 0},
      line5{1, 100, 60, 100, 80, 0, 0, false, 0}, retract5{1, 100, 80, 100, 80, 0, up, true, 0};
  struct Case {
    const char* name;
    std::vector<std::int32_t> selection;
    std::vector<Move> program;
  };
  const Case cases[] = {
      {"one contour", {2}, {plunge2, line2, retract2}},
      {"two contours linked at the lifted height",
       {2, 5},
       {plunge2, line2, retract2, {1, 140, 10, 100, 60, up, up, true, 0}, plunge5, line5, retract5}},
      {"in selection order",
       {5, 2},
       {plunge5, line5, retract5, {1, 100, 80, 100, 10, up, up, true, 0}, plunge2, line2, retract2}},
      {"a reversed entry matches nothing", {-2, 5}, {plunge5, line5, retract5}},
  };
  for (const Case& c : cases) {
    ContourWorld w;
    w.geom.ContourTexts[5] = {"(Up)", "g40", "x100 y60", "y80"};
    // A compilation under way is cancelled, not waited for.
    w.geom.Busy = 1;
    w.Select(c.selection);
    RunCheck(w, {"2"});
    const std::vector<Move> got = Program(w.main);
    EXPECT_EQ(got, c.program) << c.name << Describe(got) << "\nwanted" << Describe(c.program);
    for (std::int32_t i = 1; i <= w.main.ProgramElementCount; ++i) {
      const TForma::GeomT& e = *w.main.ProgramElement(i);
      EXPECT_EQ(e.ToolNumber, 1) << c.name << " " << i;
      EXPECT_EQ(e.ToolShape, 1) << c.name << " " << i;
      EXPECT_EQ(e.ToolRadius, 2) << c.name << " " << i;
    }
    EXPECT_EQ(w.main.ActionKonturEquidistTest.Tag, 1) << c.name;
  }
}

TEST(ContourCheck, AG41ContourShowsItsToolCentrePathAndTheBufferClearEndsIt) {
  ContourWorld w;
  w.world.create<TFormaStringGrid>();
  w.main.ProjectType = 3;
  w.Select({1});
  RunCheck(w, {"-1"});
  // The square from (10, 10) run counter-clockwise with the tool on its
  // left: its right side's centre path lies 1 inside.
  const std::vector<Move> got = Program(w.main);
  ASSERT_EQ(got.size(), 6u) << Describe(got);
  EXPECT_EQ(got[1].compensation, 1);
  EXPECT_NEAR(got[2].x1, 49, 1e-9) << Describe(got);
  EXPECT_NEAR(got[2].x2, 49, 1e-9) << Describe(got);
  EXPECT_EQ(w.main.ActionKonturEquidistTest.Tag, 1);
  EXPECT_EQ(w.main.Texts["ActionKonturEquidistTest"].Hint, "-1");

  w.main.SpeedButtonBufferClearClick();
  EXPECT_EQ(w.main.ActionKonturEquidistTest.Tag, 0);
}

TEST(ContourCheck, TheRadiusIsAskedAgainWithoutANumberAndZeroOrCancelEndsIt) {
  struct Case {
    const char* name;
    std::vector<std::optional<std::string>> answers;
    bool built;
    std::string hint;
  };
  const Case cases[] = {
      {"asked again", {"r", "", "3"}, true, "3"},
      {"zero", {"0"}, false, "last"},
      {"cancel", {"x", std::nullopt}, false, "last"},
  };
  for (const Case& c : cases) {
    ContourWorld w;
    w.main.Texts["ActionKonturEquidistTest"].Hint = "last";
    std::vector<std::string> starts;
    for (const auto& a : c.answers)
      w.world.Platform.expectModal([&w, a, &starts](ui::Form&) {
        starts.push_back(w.input.Edit.Text);
        AnswerInput(w.input, a);
      });
    w.Select({2});
    w.main.ActionKonturEquidistTestExecute();
    EXPECT_EQ(starts.front(), "last") << c.name;
    EXPECT_EQ(w.main.ProgramElementCount > 0, c.built) << c.name;
    EXPECT_EQ(w.main.Texts["ActionKonturEquidistTest"].Hint, c.hint) << c.name;
  }
}

TEST(ContourCheck, TheSmallestArcRadiusOfTheSelectedContours) {
  struct Case {
    const char* name;
    std::vector<std::int32_t> selection;
    std::string shown;
  };
  const Case cases[] = {
      {"the smallest of both turns", {6}, "2.125"},
      {"only the chosen contours", {6, 7}, "0.5"},
      {"without arcs", {1, 2}, "0"},
      {"a reversed entry matches nothing", {-7}, "0"},
  };
  for (const Case& c : cases) {
    ContourWorld w;
    w.geom.ContourTexts[6] = {"()", "g40", "x300 y0", "x310 b5", "x314 b-3", "x318.25 b-2.125"};
    w.geom.ContourTexts[7] = {"()", "g40", "x300 y100", "x301 b0.5"};
    w.Compile();
    w.Select(c.selection);
    w.world.Platform.answerMessage(ui::idOk);
    w.main.ActionKonturRadiusTestExecute();
    ASSERT_FALSE(w.world.Platform.AskedLog.empty()) << c.name;
    EXPECT_EQ(w.world.Platform.AskedLog.back().text, c.shown) << c.name;
  }
}

}  // namespace contour_checks_test
