// The steps of the turning contour transformation, each on a contour made
// for it: the shift and the offset of one element, the join to the previous
// one, the lines the joins turn round, the arc round an outside corner and
// past a vanished hollow arc, and the approach and departure lines.
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "machining/turn_contour_steps.h"
#include "turn_test_support.h"

namespace turn_contour_steps_test {

using namespace turntest;
using turn_contour::Corner;
using turn_contour::DraftT;
using ElementT = TFormaTurn::ElementT;

ElementT Element(const El& e) {
  ElementT x;
  x.ElementType = e.type;
  for (int k = 0; k < 5; ++k) x.Geometry[static_cast<std::size_t>(k)] = e.g[k];
  x.Compensation = static_cast<std::uint8_t>(e.comp);
  return x;
}

// A draft whose contour already holds these elements, each written in the
// direction given (for a line; an arc has none).
struct Contour {
  Fixture f;
  // The fixture is declared before the draft so that, with members built in declaration order,
  // f.turn.InputElements exists when the draft is made from it.
  DraftT draft{f.turn.InputElements};
  Contour(const std::vector<El>& elements, const std::vector<turn::Point>& directions, double allowance) {
    PutAll(draft.contour, elements);
    draft.allowance = allowance;
    // The compensation follows the allowance's sign: negative gives 2, positive 1, zero 0, so the
    // allowance of -0.9 used below gives 2.
    draft.compensation = allowance < 0 ? 2 : allowance > 0 ? 1 : 0;
    // The directions are appended, one per element in the same order, after any the draft already
    // holds.
    draft.programmed.insert(draft.programmed.end(), directions.begin(), directions.end());
  }
};

// Shifted moves one input element by shiftX and shiftY and reports its sweep, then Offset moves
// the element by the allowance; each row is checked through both steps.
TEST(TurnContourSteps, ShiftAndOffsetMoveOneElement) {
  struct Case {
    const char* name;
    El input;
    double shiftX, shiftY, allowance;
    bool kept;     // not left out by the shift
    bool offset;   // no arc vanished
    El want;
  };
  // Worked row: L(0,10,-10,10) shifted by (1,2) lies at y 12; it travels towards -x, so its left
  // is -y, and an allowance of 1 brings it to y 11. The allowance of -1 in the next row moves the
  // line to its right, up to 11. A counter-clockwise arc of radius 5 with an allowance of 1
  // shrinks to 4; a radius of 2 with 3 would become -1, and Offset reports that with false.
  const Case cases[] = {
      {"a line shifted, then moved left of its travel", L(0, 10, -10, 10), 1, 2, 1, true, true, L(1, 11, -9, 11)},
      {"a line moved right of its travel", L(0, 10, -10, 10), 0, 0, -1, true, true, L(0, 11, -10, 11)},
      {"a line of no length is left out", L(-5, 10, -5, 10), 1, 0, 1, false, true, {}},
      {"an arc of no sweep is left out", A(0, 0, 3, 1, 1), 0, 0, 1, false, true, {}},
      {"an arc's centre shifts and its radius shrinks by an allowance inside it", A(0, 0, 5, 0, pi / 2), 1, 2, 1,
       true, true, A(1, 2, 4, 0, pi / 2)},
      {"a clockwise arc grows by an allowance outside it", A(0, 0, -10, 1, 0), 0, 0, 2, true, true,
       A(0, 0, -12, 1, 0)},
      {"an arc shrunk to radius 0 is kept", A(0, 0, 2, 0, pi / 2), 0, 0, 2, true, true, A(0, 0, 0, 0, pi / 2)},
      {"an arc whose radius changes sign vanishes", A(0, 0, 2, 0, pi / 2), 0, 0, 3, true, false,
       A(0, 0, -1, 0, pi / 2)},
      {"an element of another type is taken as it is", {3, {1, 2, 3, 4, 5}}, 1, 1, 1, true, true,
       {3, {1, 2, 3, 4, 5}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f;
    DraftT draft(f.turn.InputElements);
    draft.shiftX = c.shiftX;
    draft.shiftY = c.shiftY;
    // The sweep starts at 7 so the test sees that Shifted overwrites it: an arc must get its
    // input's sweep, any other kept element 0.
    double sweep = 7;
    std::optional<ElementT> e = turn_contour::Shifted(draft, Element(c.input), sweep);
    // ASSERT, not EXPECT, because *e is read below.
    ASSERT_EQ(e.has_value(), c.kept);
    if (!e) continue;
    EXPECT_EQ(sweep, c.input.type == 2 ? turn::Sweep(Element(c.input)) : 0);
    EXPECT_EQ(turn_contour::Offset(*e, c.allowance), c.offset);
    // Only type and geometry are copied into the list, so SameElements compares the offset element
    // on those alone.
    Put(f.turn.ContourElements, {e->ElementType, {e->Geometry[0], e->Geometry[1], e->Geometry[2], e->Geometry[3],
                                                  e->Geometry[4]}});
    EXPECT_TRUE(SameElements(f.turn.ContourElements, {c.want}));
  }
}

TEST(TurnContourSteps, JoinToThePreviousMeetsAtTheCrossingOrStops) {
  struct Case {
    const char* name;
    std::vector<El> contour;  // the last one just written
    double sweep;             // of the last one's input
    bool goesOn;
    std::vector<El> want;
  };
  // An arc of radius 4 about (15,0) meets the line y=1 at x = 15 ± √(16−1); the join keeps 15 −
  // √15, and the arc then starts at angle π − atan2(1,√15).
  const double root15 = std::sqrt(15.0);
  const Case cases[] = {
      {"two lines meet at their crossing", {L(0, 11, -9, 11, 0, 2), L(-9.5, 10, -9.5, 20, 0, 2)}, 0, true,
       {L(0, 11, -9.5, 11, 0, 2), L(-9.5, 11, -9.5, 20, 0, 2)}},
      {"ends that meet but for 1e-6 are joined too", {L(0, 11, -9, 11, 0, 2), L(-9, 11.000001, -9, 20, 0, 2)}, 0,
       true, {L(0, 11, -9, 11, 0, 2), L(-9, 11, -9, 20, 0, 2)}},
      {"a line and the arc after it: the arc starts at the crossing",
       {L(0, 1, 10, 1, 0, 1), A(15, 0, 4, pi, 3 * pi / 2, 0, 1)}, pi / 2, true,
       {L(0, 1, 15 - root15, 1, 0, 1), A(15, 0, 4, pi - std::atan2(1.0, root15), 3 * pi / 2, 0, 1)}},
      {"an arc the join moves across half a turn goes", {L(0, 1, 10, 1, 0, 1), A(15, 0, 4, pi, 2 * pi - 0.01, 0, 1)},
       pi - 0.01, true, {L(0, 1, 15 - root15, 1, 0, 1)}},
      {"opposite lines have no crossing: the transformation stops", {L(0, 0, 10, 0), L(9, 1, 0, 1)}, 0, false,
       {L(0, 0, 10, 0), L(9, 1, 0, 1)}},
      {"the first element has nothing to join", {L(0, 0, 10, 0)}, 0, true, {L(0, 0, 10, 0)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // An allowance of 1 gives compensation 1, and no directions are recorded for these contours.
    Contour k(c.contour, {}, 1);
    // The return says whether the transformation goes on; the row with opposite lines shows that a
    // false return leaves the contour as it was.
    EXPECT_EQ(turn_contour::JoinToPrevious(k.draft, c.sweep), c.goesOn);
    // The crossings involve square roots, so the elements are compared to 1e-9.
    EXPECT_TRUE(SameElements(k.draft.contour, c.want, 1e-9));
  }
}

// A shoulder offset by an allowance of 0.9 on its right: its lower line,
// joined to the face before it, now runs down from 6.2.
TEST(TurnContourSteps, LinesTheJoinsTurnRoundGo) {
  struct Case {
    const char* name;
    std::vector<El> contour;
    std::vector<turn::Point> directions;
    std::optional<El> appended;  // none: only the last lines are looked at
    std::vector<El> want;
  };
  // The face's second line runs down from 6.2 to 5.8, although its programmed direction in up is
  // (0,0.5), upwards: the join has turned it round.
  const std::vector<El> face = {L(0, 6.2, -4.1, 6.2, 0, 2), L(-4.1, 6.2, -4.1, 5.8, 0, 2)};
  const std::vector<turn::Point> up = {{-5, 0}, {0, 0.5}};
  const Case cases[] = {
      {"a line turned round by the join after it goes, its neighbours join", face, up, L(-4.1, 5.8, -4.1, 6.5),
       {L(0, 6.2, -4.1, 6.2, 0, 2), L(-4.1, 6.2, -4.1, 6.5, 0, 2)}},
      {"a line the join leaves in its direction stays", {L(0, 6.2, -4.1, 6.2, 0, 2), L(-4.1, 6.2, -4.1, 6.25, 0, 2)},
       up, L(-4.1, 6.25, -4.1, 6.5),
       {L(0, 6.2, -4.1, 6.2, 0, 2), L(-4.1, 6.2, -4.1, 6.25, 0, 2), L(-4.1, 6.25, -4.1, 6.5, 0, 2)}},
      {"the first line turned round goes, the next one stays first", {L(0, 6.2, -0.5, 6.2, 0, 2)}, {{-0.5, 0}},
       L(0.4, 5.3, 0.4, 10), {L(0.4, 6.2, 0.4, 10, 0, 2)}},
      {"the last line turned round goes", face, up, std::nullopt, {L(0, 6.2, -4.1, 6.2, 0, 2)}},
      {"a single line turned round stays: nothing would be left", {L(-4.1, 6.2, -4.1, 5.8, 0, 2)}, {{0, 0.5}},
       std::nullopt, {L(-4.1, 6.2, -4.1, 5.8, 0, 2)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // An allowance of -0.9 puts the offset on the right of the travel, with compensation 2.
    Contour k(c.contour, c.directions, -0.9);
    if (c.appended) {
      // The sweep of 0 goes with an appended line; AppendJoined joins the element and then looks
      // at the lines the join turned round.
      EXPECT_TRUE(turn_contour::AppendJoined(k.draft, Element(*c.appended), 0));
      // After each append the programmed directions are expected to number one more than the
      // elements kept.
      EXPECT_EQ(k.draft.programmed.size(), c.want.size() + 1);
    } else {
      // With nothing to append, only the lines at the end of the contour are checked for having
      // been turned round.
      turn_contour::DropTurnedLastLines(k.draft);
    }
    EXPECT_TRUE(SameElements(k.draft.contour, c.want, 1e-9));
  }
}

// A shaft's shoulder from Ø10 up to Ø16, its top edge an outside corner,
// turned with an allowance of 1 on the right of the travel.
TEST(TurnContourSteps, TheAllowanceGoesRoundAnOutsideCorner) {
  // The shoulder climbs from Ø10 to Ø16 at v-5 (+y) and the top then runs towards -x, a left turn
  // of π/2 at (-5,8).
  const El shoulder = L(-5, 5, -5, 8), top = L(-5, 8, -10, 8);
  struct CornerCase {
    const char* name;
    std::optional<El> before;
    El shifted;
    double allowance;
    std::optional<Corner> want;
    bool outside;
  };
  // From these rows: with the allowance on the right (-1), a turn of +π/2 is outside and one of
  // −π/2 inside, and an allowance of +1 swaps them; a turn of −π or 0 is never outside.
  const CornerCase corners[] = {
      {"the top edge of a shoulder stands out", shoulder, top, -1, Corner{{-5, 8}, pi / 2}, true},
      {"its foot is an inside corner", L(0, 5, -5, 5), shoulder, -1, Corner{{-5, 5}, -pi / 2}, false},
      {"with the allowance on the left the foot stands out", L(0, 5, -5, 5), shoulder, 1, Corner{{-5, 5}, -pi / 2},
       true},
      {"a line turned straight back is no corner to go round", L(0, 5, -5, 5), L(-5, 5, 0, 5), -1,
       Corner{{-5, 5}, -pi}, false},
      {"a tangent arc turns the travel by nothing", L(0, 5, -5, 5), A(-5, 6, -1, 3 * pi / 2, pi), -1,
       Corner{{-5, 5}, 0}, false},
      {"ends a micrometre apart form no corner", shoulder, L(-5, 8.000001, -10, 8), -1, std::nullopt, false},
      {"without an allowance there is no corner to go round", shoulder, top, 0, std::nullopt, false},
      {"the first element has no corner", std::nullopt, top, -1, std::nullopt, false},
  };
  for (const CornerCase& c : corners) {
    SCOPED_TRACE(c.name);
    Fixture f;
    DraftT draft(f.turn.InputElements);
    draft.allowance = c.allowance;
    // Left unset for the row where the element is the first, which has no corner.
    if (c.before) draft.before = Element(*c.before);
    const std::optional<Corner> corner = turn_contour::CornerBefore(draft, Element(c.shifted));
    // ASSERT because corner and want are dereferenced next.
    ASSERT_EQ(corner.has_value(), c.want.has_value());
    if (!corner) continue;
    EXPECT_NEAR(corner->at.x, c.want->at.x, 1e-12);
    EXPECT_NEAR(corner->at.y, c.want->at.y, 1e-12);
    EXPECT_NEAR(corner->turn, c.want->turn, 1e-12);
    EXPECT_EQ(turn_contour::OutsideCorner(draft, corner->turn), c.outside);
  }

  struct RoundCase {
    const char* name;
    std::vector<El> contour;  // the offsets so far
    El moved;                 // the offset of the element after the corner
    std::vector<El> want;
  };
  const RoundCase rounds[] = {
      {"an arc about the corner from the offset before to the next one", {L(-4, 5, -4, 8, 0, 2)}, L(-5, 9, -10, 9),
       {L(-4, 5, -4, 8, 0, 2), A(-5, 8, 1, 0, pi / 2, 0, 2)}},
      {"an offset end a join moved off the allowance's circle gets no arc", {L(-4, 5, -4, 8.5, 0, 2)},
       L(-5, 9, -10, 9), {L(-4, 5, -4, 8.5, 0, 2)}},
  };
  for (const RoundCase& c : rounds) {
    SCOPED_TRACE(c.name);
    // The single line before the corner is recorded as programmed upwards, with the allowance on
    // the right.
    Contour k(c.contour, {{0, 3}}, -1);
    // Worked row: with the corner at (-5,8) and an allowance of 1, the arc of radius 1 about it
    // runs from angle 0 at (-4,8), the offset's end, to π/2 at (-5,9), the moved element's start.
    // An end at (-4,8.5) lies √1.25 from the corner, off that circle, so no arc is added, yet the
    // call still returns true.
    EXPECT_TRUE(turn_contour::RoundCorner(k.draft, Corner{{-5, 8}, pi / 2}, Element(c.moved)));
    EXPECT_TRUE(SameElements(k.draft.contour, c.want, 1e-9));
  }
}

// A step of a shaft rounded by a hollow arc of 0.6, turned with an
// allowance of 1: the arc's offset vanishes, and the allowance goes round
// the corner after it instead.
TEST(TurnContourSteps, AHollowArcSmallerThanTheAllowanceGivesWay) {
  // The hollow arc has radius -0.6, clockwise about (-5,5.6), from (-5,5) at 3π/2 to (-5.6,5.6) at
  // π; offsetting it by 1 would flip its radius's sign.
  const El face = L(0, 5, -5, 5), arc = A(-5, 5.6, -0.6, 3 * pi / 2, pi), land = L(-5.6, 5.6, -10, 5.6);
  // The rounding arc of radius 1 about (-5.6,5.6) meets the offset face at y 6, 0.4 above the
  // centre, so at x = −5.6 + √(1−0.16); low is the size of that x.
  const double low = 5.6 - std::sqrt(0.84);
  struct Case {
    const char* name;
    std::vector<El> input;
    bool roundCorners;
    bool goesOn;
    std::vector<El> want;
  };
  const Case cases[] = {
      {"between two lines, the corner after it is rounded", {face, arc, land}, true, true,
       {L(0, 6, -low, 6, 0, 2), A(-5.6, 5.6, 1, std::atan2(0.4, std::sqrt(0.84)), pi / 2, 0, 2),
        L(-5.6, 6.6, -10, 6.6, 0, 2)}},
      {"without round corners it stops", {face, arc, land}, false, false, {L(0, 6, -5, 6, 0, 2)}},
      {"at the end of the profile it stops", {face, arc}, true, false, {L(0, 6, -5, 6, 0, 2)}},
      {"at the start of the profile it stops", {arc, land}, true, false, {}},
      {"next to another such arc it stops", {face, arc, A(-6.2, 5.6, -0.6, 0, 3 * pi / 2), L(-6.2, 5, -10, 5)}, true,
       false,
       {L(0, 6, -5, 6, 0, 2)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f;
    PutAll(f.turn.InputElements, c.input);
    DraftT draft(f.turn.InputElements);
    draft.allowance = -1;
    // Set by hand, since no Contour helper builds this draft: an allowance of -1 goes with
    // compensation 2.
    draft.compensation = 2;
    draft.roundCorners = c.roundCorners;
    // BuildContour runs the whole transformation; where it stops, the contour keeps what it had
    // written, as little as the face's offset or nothing.
    EXPECT_EQ(turn_contour::BuildContour(draft), c.goesOn);
    EXPECT_TRUE(SameElements(draft.contour, c.want, 1e-9));
  }
}

TEST(TurnContourSteps, ApproachAndDepartureLinesLeadOnAndOff) {
  struct Case {
    const char* name;
    double l1, a1, l2, a2;
    std::vector<El> want;
  };
  // Worked rows: an approach of length 2 at π/6 starts at (2·cos π/6, 10 + 2·sin π/6) = (√3, 11)
  // and ends at the contour's start. A departure of 3 at π/2 runs from (-10,10) up to (-10,13).
  // Negative lengths give the same lines as positive ones.
  const Case cases[] = {
      {"an approach along the axis goes first, a departure straight up last", 5, 0, 3, pi / 2,
       {L(5, 10, 0, 10, 0, 2), L(0, 10, -10, 10, 0, 2), L(-10, 10, -10, 13, 0, 2)}},
      {"lengths count by their size", -5, 0, -3, pi / 2,
       {L(5, 10, 0, 10, 0, 2), L(0, 10, -10, 10, 0, 2), L(-10, 10, -10, 13, 0, 2)}},
      {"an approach at an angle", 2, pi / 6, 0, 0, {L(std::sqrt(3.0), 11, 0, 10, 0, 2), L(0, 10, -10, 10, 0, 2)}},
      {"a length of 0 or none, or no angle, adds nothing", 0, 0, NoValue, 1, {L(0, 10, -10, 10, 0, 2)}},
      {"no angle adds nothing", 5, NoValue, 3, NoValue, {L(0, 10, -10, 10, 0, 2)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // One line travelling towards -x, offset on the right.
    Contour k({L(0, 10, -10, 10, 0, 2)}, {{-10, 0}}, -1);
    k.draft.approachLength = c.l1;
    k.draft.approachAngle = c.a1;
    k.draft.departureLength = c.l2;
    k.draft.departureAngle = c.a2;
    EXPECT_TRUE(turn_contour::AddApproachAndDeparture(k.draft));
    EXPECT_TRUE(SameElements(k.draft.contour, c.want, 1e-9));
  }
  // A full list takes no line.
  Fixture f;
  DraftT draft(f.turn.InputElements);
  // Fills the contour to exactly MaxElements lines, leaving no room for a departure line.
  for (int i = 0; i < TFormaTurn::MaxElements; ++i) Put(draft.contour, L(-i, 10, -i - 1, 10));
  draft.departureLength = 3;
  draft.departureAngle = pi / 2;
  // With the list full, the call fails and the count stays at the maximum.
  EXPECT_FALSE(turn_contour::AddApproachAndDeparture(draft));
  EXPECT_EQ(draft.contour.Count, TFormaTurn::MaxElements);
}

// Which build the contour list takes and which reason a refusal gives:
// each row names the contour the transformation would hand over, or the
// reason it would give, by mistake.
TEST(TurnContourSteps, TheBuildThatKeepsTheAllowanceWins) {
  using turn_contour::Build;
  using turn_contour::Choice;
  using turn_contour::Outcome;
  // A Choice names the build whose elements are handed over (none when empty), whether the contour
  // is refused, and which build's reason the refusal gives.
  const Choice joined{Build::Joined}, rounded{Build::Rounded};
  // Refused: the elements a stopped joined build wrote stay, or none; the
  // reason of the joined or the rounded build.
  const Choice stoppedJoinedWhy{Build::Joined, true, Build::Joined};
  const Choice stoppedRoundedWhy{Build::Joined, true, Build::Rounded};
  const Choice emptyJoinedWhy{std::nullopt, true, Build::Joined};
  const Choice emptyRoundedWhy{std::nullopt, true, Build::Rounded};
  struct Case {
    const char* name;
    Outcome joined;
    std::optional<Outcome> rounded;
    // The flag changes the outcome only in the rows where both builds failed.
    bool narrowRecess;  // the joined build found a recess narrower than twice the allowance
    Choice want;
  } cases[] = {
      {"a joined contour that keeps the allowance, the rounded one untried", Outcome::Kept, std::nullopt, false,
       joined},
      {"a joined contour that stopped and no other tried: its elements and its reason", Outcome::Stopped,
       std::nullopt, false, stoppedJoinedWhy},
      {"the rounded one keeps it where the joined one stopped", Outcome::Stopped, Outcome::Kept, false, rounded},
      {"the rounded one keeps it where the joined one stopped in a narrow recess", Outcome::Stopped, Outcome::Kept,
       true, rounded},
      {"the rounded one keeps it where the joined one came too near", Outcome::TooNear, Outcome::Kept, true, rounded},
      {"the rounded one keeps it where the joined one loops", Outcome::Loops, Outcome::Kept, false, rounded},
      {"a looping joined contour, not a looping rounded one", Outcome::Loops, Outcome::Loops, false, joined},
      {"a looping joined contour where the rounded one stopped", Outcome::Loops, Outcome::Stopped, false, joined},
      {"a looping joined contour where the rounded one came too near", Outcome::Loops, Outcome::TooNear, false,
       joined},
      {"a looping rounded contour, not a joined one too near", Outcome::TooNear, Outcome::Loops, true, rounded},
      {"a looping rounded contour, not a joined one that stopped", Outcome::Stopped, Outcome::Loops, false, rounded},
      {"both too near: nothing handed over, the rounded one's reason", Outcome::TooNear, Outcome::TooNear, true,
       emptyRoundedWhy},
      {"both stopped: the joined elements up to its stop, the rounded one's reason", Outcome::Stopped,
       Outcome::Stopped, false, stoppedRoundedWhy},
      {"both stopped, the joined one in a narrow recess: the rounded one stopped because of it", Outcome::Stopped,
       Outcome::Stopped, true, stoppedJoinedWhy},
      {"a joined one too near in a narrow recess where the rounded one stopped: the recess is the reason",
       Outcome::TooNear, Outcome::Stopped, true, emptyJoinedWhy},
      {"a joined lead too near where the rounded one stopped: the rounded one's reason", Outcome::TooNear,
       Outcome::Stopped, false, emptyRoundedWhy},
      {"a joined one stopped, the rounded one too near: the joined elements, the rounded one's reason",
       Outcome::Stopped, Outcome::TooNear, true, stoppedRoundedWhy},
  };
  // Used only to make a failure message readable.
  auto print = [](const Choice& c) {
    std::string s = c.elements ? (*c.elements == Build::Joined ? "joined" : "rounded") : "none";
    if (c.refused)
      s += std::string(", refused with the ") + (c.reason == Build::Joined ? "joined" : "rounded") + " reason";
    return s;
  };
  for (const Case& c : cases) {
    // Winner decides from the two outcomes and the recess flag alone; the elements of either build
    // are not involved.
    const Choice got = turn_contour::Winner(c.joined, c.rounded, c.narrowRecess);
    EXPECT_EQ(got, c.want) << c.name << ": " << print(got) << ", want " << print(c.want);
  }
}

}  // namespace turn_contour_steps_test
