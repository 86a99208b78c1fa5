// The turning path check on a stepped shaft (Ø20 over 30 mm in front of Ø40
// to Z-80) in a Ø44 blank: the questions it asks of points and moves, and
// the verdict it gives on hand-made paths, one row for each fault it must
// find and for the sound paths it must pass.
#include <cmath>
#include <vector>

#include "machining/turn_path_check.h"
#include "turn_test_support.h"

namespace turn_path_check_test {

using namespace turntest;
using turn_check::PartT;
using turn_check::Point;
using turn_check::Segment;

const std::vector<El> kShaft = {L(0, 10, -30, 10), L(-30, 10, -30, 20), L(-30, 20, -80, 20)};
const TurnBlank kBlank{true, -80, 0, 0, 22};

// The part of a profile turned with g42, the tool on the right of the
// travel and the part below it.
PartT Part(Fixture& f, const std::vector<El>& profile, const TurnBlank& blank = kBlank) {
  PutAll(f.turn.InputElements, profile);
  return turn_check::PartOf(f.turn.InputElements, 0, 0, 2, blank);
}

TEST(TurnPathCheck, APointIsInThePartBelowItsProfile) {
  struct Case {
    const char* name;
    Point q;
    bool in;
  };
  const Case cases[] = {
      {"under the Ø20 collar", {-15, 5}, true},
      {"over the collar, in the stock", {-15, 15}, false},
      {"under the Ø40 shoulder", {-50, 15}, true},
      {"over the shoulder", {-50, 25}, false},
      {"in front of the face", {5, 5}, false},
      {"below the axis", {-15, -1}, false},
  };
  Fixture f;
  const PartT part = Part(f, kShaft);
  ASSERT_TRUE(part.valid);
  for (const Case& c : cases) EXPECT_EQ(turn_check::InPart(part, c.q), c.in) << c.name;
}

TEST(TurnPathCheck, AMoveEntersThePartOnlyDeeperThanTheTouch) {
  struct Case {
    const char* name;
    Point from, to;
    bool enters;
  };
  const Case cases[] = {
      {"along the collar's surface", {0, 10}, {-30, 10}, false},
      // Half and twice the touch: a touch ten times looser or tighter
      // turns one of the two.
      {"within the touch of it", {0, 9.9995}, {-30, 9.9995}, false},
      {"twice the touch into it", {0, 9.998}, {-30, 9.998}, true},
      {"down the shoulder's face from outside", {-30, 25}, {-30, 10}, false},
      {"across the shoulder", {-20, 15}, {-40, 15}, true},
      {"through the face into the collar", {5, 5}, {-1, 5}, true},
  };
  Fixture f;
  const PartT part = Part(f, kShaft);
  for (const Case& c : cases)
    EXPECT_EQ(turn_check::EntersPart(part, kernel::LineSegment(c.from, c.to)), c.enters) << c.name;
}

TEST(TurnPathCheck, StockIsUncutUntilACutTakesIt) {
  Fixture f;
  const PartT part = Part(f, kShaft);
  turn_check::StockT stock = turn_check::StockOf(part);
  struct StartCase {
    const char* name;
    Point q;
    bool inStock;
  };
  const StartCase starts[] = {
      {"in the stock over the collar", {-10, 21}, true},
      {"on the collar under its stock", {-10, 10}, true},
      {"over the blank", {-10, 23}, false},
      {"in front of the blank's face", {5, 21}, false},
      {"on the blank's end", {-80, 21}, false},
  };
  for (const StartCase& c : starts) EXPECT_EQ(turn_check::StartsInStock(part, stock, c.q), c.inStock) << c.name;
  // A cut at radius 21 over the whole length takes the stock above it.
  const Segment level = kernel::LineSegment({0, 21}, {-80, 21});
  const Segment above = kernel::LineSegment({-70, 21.5}, {-10, 21.5});
  const Segment below = kernel::LineSegment({-70, 20.5}, {-10, 20.5});
  EXPECT_TRUE(turn_check::CrossesStock(part, stock, above));
  turn_check::Clear(part, stock, level);
  EXPECT_FALSE(turn_check::CrossesStock(part, stock, above));
  EXPECT_TRUE(turn_check::CrossesStock(part, stock, below));
  EXPECT_FALSE(turn_check::StartsInStock(part, stock, {-10, 21.5}));
  // Far beyond the blank's ends: a start is outside it, a rapid from there
  // to far beyond the other end crosses what stock is left.
  EXPECT_FALSE(turn_check::StartsInStock(part, stock, {1e13, 20.7}));
  EXPECT_FALSE(turn_check::StartsInStock(part, stock, {-1e13, 20.7}));
  EXPECT_TRUE(turn_check::CrossesStock(part, stock, kernel::LineSegment({1e13, 20.7}, {-1e13, 20.7})));
}

TEST(TurnPathCheck, ACountIsHeldWithinItsRangeBeforeItBecomesAnInt) {
  struct Case {
    double v;
    int want;
  };
  const Case cases[] = {{3, 3}, {-1, -1}, {-5, -1}, {-1e300, -1}, {70, 64}, {1e300, 64}, {std::nan(""), -1}};
  for (const Case& c : cases) EXPECT_EQ(turn_check::HeldWithin(c.v, -1, 64), c.want) << c.v;
}

// A shaft whose Ø40 ends at a face towards the chuck, as a profile chained
// from a drawing ends on what is left of that face.
const std::vector<El> kChuckFace = {L(0, 10, -30, 10), L(-30, 10, -30, 20), L(-30, 20, -60, 20),
                                    L(-60, 20, -60, 10), L(-60, 10, -80, 10)};
// The collar 1e-8 higher beyond Z-10.
const std::vector<El> kNanometreStep = {L(0, 10, -10, 10), L(-10, 10, -10, 10 + 1e-8),
                                        L(-10, 10 + 1e-8, -30, 10 + 1e-8), L(-30, 10 + 1e-8, -30, 20),
                                        L(-30, 20, -80, 20)};

// Each row a path that must be refused with its fault at its move, or a
// sound one that must pass; the check is run as a cycle run gives it, with
// the nose radius of a row's tool where one is given.
TEST(TurnPathCheck, EachFaultIsFoundAtItsMove) {
  const double max = Rapid;
  struct Case {
    const char* guards;
    const std::vector<El>& profile;
    std::vector<El> path;
    double allowance;
    double nose;
    TurnFault fault;
    int move;
  };
  const Case cases[] = {
      {"a rapid across the shaft", kShaft, {L(5, 15, -60, 15, max)}, 0, 0, TurnFault::RapidThroughPart, 1},
      {"a rapid into uncut stock", kShaft, {L(5, 25, 5, 21, max), L(5, 21, -60, 21, max)}, 0, 0,
       TurnFault::RapidThroughStock, 2},
      {"a cut 0.5 inside a 1.0 allowance", kShaft, {L(5, 25, 5, 10.5, max), L(5, 10.5, -25, 10.5, 0.2)}, 1, 0,
       TurnFault::CutIntoPart, 2},
      {"a cut on the 1.0 allowance passes", kShaft, {L(5, 25, 5, 11, max), L(5, 11, -25, 11, 0.2)}, 1, 0,
       TurnFault::None, 0},
      {"the tool on the part's side", kShaft,
       {L(5, 25, 5, 10, max), L(5, 10, 0, 10, 0.2, 1), L(0, 10, -30, 10, 0.2, 1)}, 0, 0, TurnFault::CutIntoPart, 3},
      {"the same pass with the tool on its own side passes", kShaft,
       {L(5, 25, 5, 10, max), L(5, 10, 0, 10, 0.2, 2), L(0, 10, -30, 10, 0.2, 2)}, 0, 0, TurnFault::None, 0},
      {"a start inside the blank", kShaft, {L(-10, 21, -10, 25, max), L(-10, 25, 5, 25, max)}, 0, 0,
       TurnFault::StartInBlank, 1},
      {"a level cut through the stock and a rapid back over it pass", kShaft,
       {L(5, 25, 5, 21, max), L(5, 21, -80, 21, 0.2), L(-80, 21, -80, 25, max), L(-80, 25, 5, 25, max)}, 0, 0,
       TurnFault::None, 0},
      // A 0.2 stub of the face left on the profile: the 0.4 nose cannot
      // reach into the corner the approach makes with it.
      {"a step smaller than the nose", kShaft,
       {L(5, 25, 2, 9.8, max), L(2, 9.8, 0, 9.8, 0.2, 2), L(0, 9.8, 0, 10, 0.2, 2), L(0, 10, -30, 10, 0.2, 2)}, 0,
       0.4, TurnFault::CutIntoPart, 3},
      {"the same step with a nose smaller than it passes", kShaft,
       {L(5, 25, 2, 9.8, max), L(2, 9.8, 0, 9.8, 0.2, 2), L(0, 9.8, 0, 10, 0.2, 2), L(0, 10, -30, 10, 0.2, 2)}, 0,
       0.1, TurnFault::None, 0},
      // Down 0.4 of the face and back up it under g42: the tool's side
      // lies in the Ø40 edge over the first 0.4 of the departure only.
      {"a departure that turns back along the face under compensation", kChuckFace,
       {L(5, 25, 5, 20, max), L(5, 20, -60, 20, 0.2, 2), L(-60, 20, -60, 19.6, 0.2, 2),
        L(-60, 19.6, -60, 23, 0.2, 2)},
       0, 0, TurnFault::CutIntoPart, 4},
      {"a departure straight up the face passes", kChuckFace,
       {L(5, 25, 5, 20, max), L(5, 20, -60, 20, 0.2, 2), L(-60, 20, -60, 23, 0.2, 2)}, 0, 0, TurnFault::None, 0},
      {"a cut into a profile with a nanometre step", kNanometreStep, {L(-15, 25, -15, 5, 0.2)}, 0, 0,
       TurnFault::CutIntoPart, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.guards);
    Fixture f;
    const PartT part = Part(f, c.profile);
    PutAll(f.turn.PathElements, c.path);
    const TurnVerdict verdict = turn_check::CheckPath(part, f.turn.PathElements, c.allowance, c.nose);
    EXPECT_EQ(verdict.Fault, c.fault) << static_cast<int>(verdict.Fault);
    EXPECT_EQ(verdict.Move, c.move);
  }
}

// A profile whose extent across the axis is a few nanometres: every move far
// from it is still looked at against it.
TEST(TurnPathCheck, ANanometreStepIsIndexedLikeAnyOther) {
  struct Case {
    const char* guards;
    std::vector<El> profile;
    TurnFault fault;
  };
  const Case cases[] = {
      {"a cut down into a profile whose second half is 1e-8 higher",
       {L(0, 10, -10, 10), L(-10, 10, -10, 10 + 1e-8), L(-10, 10 + 1e-8, -20, 10 + 1e-8)}, TurnFault::CutIntoPart},
      {"the same into a profile of one radius", {L(0, 10, -10, 10), L(-10, 10, -20, 10)}, TurnFault::CutIntoPart},
      {"the same into a profile with a step of 0.001",
       {L(0, 10, -10, 10), L(-10, 10, -10, 10.001), L(-10, 10.001, -20, 10.001)}, TurnFault::CutIntoPart},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.guards);
    Fixture f;
    const PartT part = Part(f, c.profile, {});
    PutAll(f.turn.PathElements, {L(-15, 20, -15, 5, 0.2)});
    EXPECT_EQ(turn_check::CheckPath(part, f.turn.PathElements, 0).Fault, c.fault);
  }
}

TEST(TurnPathCheck, TheBlankMustHoldThePartAndMaterialRoundIt) {
  struct Case {
    const char* name;
    TurnBlank blank;
    TurnFault fault;
  };
  const Case cases[] = {
      {"a Ø44 blank", kBlank, TurnFault::None},
      {"a blank thinner than the shoulder", {true, -80, 0, 0, 15}, TurnFault::BlankSmaller},
      {"a blank shorter than the part", {true, -40, 0, 0, 22}, TurnFault::BlankSmaller},
      {"a tube whose bore is wider than the part", {true, -80, 0, 21, 30}, TurnFault::NoMaterial},
      {"no blank", {}, TurnFault::None},
  };
  for (const Case& c : cases) {
    Fixture f;
    EXPECT_EQ(turn_check::CheckBlank(Part(f, kShaft, c.blank)), c.fault) << c.name;
  }
}

}  // namespace turn_path_check_test
