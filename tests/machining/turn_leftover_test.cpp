// What a roughing leaves, named: which bridges are named, the note a path's
// text carries and its reading back, and the stock the rows after a
// roughing cut down.
#include "machining/turn_leftover.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "contours/geom_form.h"
#include "core/daten_form.h"
#include "support/world.h"

namespace turn_leftover_test {

constexpr double pi = 3.14159265358979323846;

// The recess behind the new user's collar as the roughing with e3=0.5 and
// m1 leaves it: Z-20.5 to -49.5 under Ø31, 4.5 deep.
const TurnLeftover kRecess{-20.5, -49.5, 31, 4.5, 1, false};

TEST(TurnLeftover, OnlyWhatLiesDeeperThanTheAllowanceAndAStepIsNamed) {
  // Each bridge's depth measured to the contour, which stands the
  // allowance off the profile.
  const struct {
    const char* name;
    double depth, allowance, step;
    bool named;
    double told;
  } cases[] = {
      {"the recess behind the collar", 4, 0.5, 1, true, 4.5},
      {"as deep as the allowance and a step: the finishing takes one step more than it should, no more", 1, 0.5, 1,
       false, 0},
      {"a thousandth deeper: told as the same depth", 1.0009, 0.5, 1, false, 0},
      {"under g40 no allowance is left", 1.5, 0, 1, true, 1.5},
      {"a step larger than the recess", 4, 0.5, 5, false, 0},
  };
  for (const auto& c : cases) {
    const std::vector<TurnLeftover> named =
        leftover::Named({{-20, -50, 31, c.depth, 0, false}}, c.allowance, c.step);
    ASSERT_EQ(named.size(), c.named ? 1u : 0u) << c.name;
    if (!c.named) continue;
    EXPECT_DOUBLE_EQ(named[0].Depth, c.told) << c.name;
    EXPECT_EQ(named[0].Step, c.step) << c.name;
  }
}

TEST(TurnLeftover, APathsTextNamesWhatItLeavesInACommentThatReadsBack) {
  const struct {
    const char* name;
    TurnLeftover left;
    const char* line;
  } cases[] = {
      {"a recess behind a collar", kRecess, "; left z-20.5 z-49.5 x31 d4.5 m1"},
      {"a bore's groove: the depth outward", {-5, -8, 12.25, 2.125, 0.5, true}, "; left z-5 z-8 x12.25 d-2.125 m0.5"},
      {"at the face", {0, -4, 12, 2, 2.5, false}, "; left z0 z-4 x12 d2 m2.5"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(leftover::NoteLine(c.left), c.line) << c.name;
    const auto read = leftover::ReadNote(c.line);
    ASSERT_TRUE(read.has_value()) << c.name;
    EXPECT_EQ(leftover::NoteLine(*read), c.line) << c.name;
    EXPECT_EQ(read->Bore, c.left.Bore) << c.name;
  }
  // Other lines of a contour text name nothing.
  for (const char* line : {"g40", "v0 w20 max", "; a comment of the operator", "; left z-20 x31 d4 m1",
                           "; left z-20 z-50 x31 d4", "v-10 w30 ; left z-20 z-50 x31 d4 m1", "; left za zb xc dd me"})
    EXPECT_FALSE(leftover::ReadNote(line).has_value()) << line;
}

TEST(TurnLeftover, TheNotesInFrontOfAPathCompileAsTheContourTheyComeWith) {
  World world;
  world.create<TFormaDaten>();
  TFormaGeom& geom = world.create<TFormaGeom>();
  std::vector<std::string> path = {"g40", "v0 w20 max", "v-10 w20 f0.2", "v-10 w30", "g40"};
  leftover::AddNotes(path, {kRecess, {-60, -70, 40, 3, 1, false}});
  ASSERT_EQ(path.size(), 7u);
  EXPECT_EQ(leftover::NotesOf(path).size(), 2u);
  std::vector<std::string> text = {"%1"};
  text.insert(text.end(), path.begin(), path.end());
  std::string error;
  ASSERT_EQ(geom.CompileContours(text, error), CompileStatus::Done);
  EXPECT_EQ(error, "");
  int elements = 0;
  geom.WalkElements([&](TFormaGeom::GeomT& e, std::int32_t) {
    elements += e.Contour == 1;
    return true;
  });
  EXPECT_EQ(elements, 2);
  EXPECT_EQ(geom.ContourNames[1], "");
}

// A row's move in the turning plane.
struct Move {
  double type;
  std::array<double, 5> g;
};
Move Line(double x1, double y1, double x2, double y2) { return {1, {x1, y1, x2, y2, 0}}; }

TEST(TurnLeftover, TheRowsAfterARoughingCutItsStockDown) {
  // The most each move meets in one cut, in turn.
  struct Case {
    const char* name;
    TurnLeftover left;
    std::vector<Move> moves;
    std::vector<double> met;
  };
  const Case cases[] = {
      {"the finishing pass turns the recess to its floor in one cut", kRecess,
       {Line(2, 10, 0, 10), Line(0, 10, -10, 10), Line(-10, 10, -10, 15), Line(-10, 15, -20, 15),
        Line(-20, 15, -20, 11), Line(-20, 11, -50, 11), Line(-50, 11, -50, 18)},
       {0, 0, 0, 0, 0, 4.5, 0}},
      {"levels a step apart meet a step each, and what is cut stays cut", kRecess,
       {Line(-20, 14.5, -50, 14.5), Line(-20, 13.5, -50, 13.5), Line(-20, 14, -50, 14), Line(-20, 11, -50, 11)},
       {1, 1, 0, 2.5}},
      {"a move past the stock along the axis meets none of it", kRecess, {Line(-60, 5, -80, 5)}, {0}},
      {"a move below the stock meets all of it, not more", kRecess, {Line(-30, 2, -40, 2)}, {4.5}},
      {"an arc meets the stock where it dips deepest",
       kRecess, {{2, {-35, 15.5, 3, pi, 2 * pi}}}, {3}},
      {"a bore's stock lies outward of its surface", {-5, -8, 12, 2, 0.5, true},
       {Line(-5, 6.5, -8, 6.5), Line(-5, 8, -8, 8), Line(-5, 5, -8, 5)}, {0.5, 1.5, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    leftover::Stock stock(c.left);
    ASSERT_EQ(c.moves.size(), c.met.size());
    // The columns are a tenth wide: an arc is met at their middles.
    for (std::size_t k = 0; k < c.moves.size(); ++k)
      EXPECT_NEAR(stock.Cut(c.moves[k].type, c.moves[k].g), c.met[k], 1e-3) << "move " << k;
  }
}

TEST(TurnLeftover, APlaceIsToldAlongTheAxisAndOnTheDiameter) {
  EXPECT_EQ(leftover::PlaceText(kRecess), "Z-20.5…-49.5 Ø31: 4.5 mm");
  // A program's comment keeps to the characters every control reads.
  EXPECT_EQ(leftover::ProgramPlaceText(kRecess), "Z-20.5..-49.5 X31: 4.5 mm");
  EXPECT_EQ(leftover::MetText(kRecess, 3.25), "Z-20.5…-49.5 Ø31: 3.25 mm > m1");
}

}  // namespace turn_leftover_test
