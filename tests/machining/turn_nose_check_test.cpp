// The round nose under compensation on hand-made paths along a shaft turned
// with g42 towards the chuck (the tool above the travel): where the nose's
// centre cannot follow the programmed path, and what the refusal says.
#include <string>
#include <vector>

#include "machining/refusal_checks.h"
#include "machining/turn_nose_check.h"
#include "turn_test_support.h"

namespace turn_nose_check_test {

using namespace turntest;
using turn_check::NoseFault;

std::vector<TFormaTurn::ElementT> Moves(const std::vector<El>& path) {
  TFormaTurn::ElementList list;
  PutAll(list, path);
  std::vector<TFormaTurn::ElementT> moves;
  for (std::int32_t i = 1; i <= list.Count; ++i) moves.push_back(*list.Element(i));
  return moves;
}

TEST(TurnNoseCheck, TheNoseIsRefusedWhereItsCentreCannotFollowThePath) {
  struct Case {
    const char* guards;
    std::vector<El> path;
    double nose;
    NoseFault fault;
    std::size_t move;
    std::string text;  // the refusal's text, where the row checks it
  };
  const double f = 0.2;
  // An approach along the axis onto a 0.2 stub of the face, then the collar.
  const std::vector<El> stub = {L(2, 9.8, 0, 9.8, f, 2), L(0, 9.8, 0, 10, f, 2), L(0, 10, -30, 10, f, 2)};
  // The collar into the shoulder's face over a hollow fillet of radius r.
  auto filletOf = [f](double r) {
    return std::vector<El>{L(0, 10, -30 + r, 10, f, 2), A(-30 + r, 10 + r, -r, -pi / 2, pi, f, 2),
                           L(-30, 10 + r, -30, 20, f, 2)};
  };
  const std::vector<El> fillet = filletOf(0.3);
  // Up the shoulder's face and round its edge of R0.3 onto the Ø40.
  const std::vector<El> edge = {L(-30, 10, -30, 19.7, f, 2), A(-30.3, 19.7, 0.3, 0, pi / 2, f, 2),
                                L(-30.3, 20, -60, 20, f, 2)};
  // An undercut under the Ø15 collar, its mouth 1.31 wide.
  const std::vector<El> undercut = {L(0, 7.5, -3.037, 7.5, f, 2), L(-3.037, 7.5, -2.237, 5.568, f, 2),
                                    L(-2.237, 5.568, -4.348, 5.568, f, 2), L(-4.348, 5.568, -4.348, 7.5, f, 2),
                                    L(-4.348, 7.5, -10, 7.5, f, 2)};
  const Case cases[] = {
      {"a recess whose mouth the nose reaches across going round its edge", undercut, 0.8, NoseFault::NoRoom, 0,
       "step or recess at v-3.037 w15, tool on the right (R0.8)"},
      {"a recess the nose enters", undercut, 0.4, NoseFault::None, 0, ""},
      // Going round the collar's edge, the centre of a nose of radius r
      // passes 1.311 - r from the far wall's top: r = 0.6557 leaves 0.6553,
      // nearer than r by less than the touch; r = 0.658 leaves 0.653, nearer
      // by 0.005.
      {"a nose whose swing round the edge only touches the far wall", undercut, 0.6557, NoseFault::None, 0, ""},
      {"a nose whose swing round the edge comes nearer to the far wall than the touch", undercut, 0.658,
       NoseFault::NoRoom, 0, ""},
      {"a nose of no radius follows the tip path, as without one", stub, 0, NoseFault::None, 0, ""},
      {"a step smaller than the nose", stub, 0.4, NoseFault::NoRoom, 1,
       "step or recess at v0 w19.8, tool on the right (R0.4)"},
      {"a step larger than the nose", stub, 0.1, NoseFault::None, 0, ""},
      {"a hollow arc smaller than the nose", fillet, 0.4, NoseFault::ArcSmallerThanNose, 1,
       "arc at v-29.912 w20.176, tool on the right: R0.3 < R0.4"},
      {"a hollow arc as small as the nose, to within the turning touch: the same, not larger", filletOf(0.4005), 0.4,
       NoseFault::ArcSmallerThanNose, 1, "arc at v-29.883 w20.235, tool on the right: R0.4 = R0.4"},
      {"a hollow arc larger than the nose", fillet, 0.2, NoseFault::None, 0, ""},
      {"an edge rounded smaller than the nose is gone round", edge, 0.8, NoseFault::None, 0, ""},
      {"a departure that turns back along the face under compensation",
       {L(0, 20, -60, 20, f, 2), L(-60, 20, -60, 19.6, f, 2), L(-60, 19.6, -60, 23, f, 2)}, 0.4,
       NoseFault::TurnsBack, 2, "turn back at v-60 w39.2, tool on the right (R0.4)"},
      {"the same departure with compensation switched off on its way back: a turn back all the same",
       {L(0, 20, -60, 20, f, 2), L(-60, 20, -60, 19.6, f, 2), L(-60, 19.6, -60, 23, f, 0)}, 0.4, NoseFault::TurnsBack,
       2, "turn back at v-60 w39.2, tool on the right (R0.4)"},
      {"a nose larger than every element",
       {L(0, 10, -0.5, 10, f, 2), L(-0.5, 10, -0.5, 10.5, f, 2), L(-0.5, 10.5, -1, 10.5, f, 2),
        L(-1, 10.5, -1, 11, f, 2)},
       5, NoseFault::NoRoom, 0, ""},
      {"a profile of one element", {L(0, 10, -30, 10, f, 2)}, 0.8, NoseFault::None, 0, ""},
      {"a step without compensation is the programmer's",
       {L(2, 9.8, 0, 9.8, f), L(0, 9.8, 0, 10, f), L(0, 10, -30, 10, f)}, 0.4, NoseFault::None, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.guards);
    const turn_check::NoseVerdict verdict = turn_check::CheckNose(Moves(c.path), c.nose);
    EXPECT_EQ(verdict.Fault, c.fault) << static_cast<int>(verdict.Fault);
    if (c.fault == NoseFault::None) continue;
    EXPECT_EQ(verdict.Move, c.move);
    if (!c.text.empty()) {
      const std::string text = turn_check::NoseFaultText(verdict, c.nose);
      EXPECT_EQ(text, c.text);
      EXPECT_TRUE(refusalcheck::NamesRadius(text, c.nose));
      if (c.fault == NoseFault::ArcSmallerThanNose) {
        EXPECT_TRUE(refusalcheck::Holds(text));
      }
    }
  }
}

// Moves written without compensation are cut with the nose of an external
// tool set at its imaginary tip: its centre the nose radius outward and the
// nose radius towards the face (a path from the face) or the chuck (a path
// from the chuck). The part is what the path's cuts leave below them.
TEST(TurnNoseCheck, TheNoseAtTheTipOfAnUncompensatedPathStaysOutOfThePart) {
  struct Case {
    const char* guards;
    std::vector<El> path;
    double nose;
    NoseFault fault;
    std::size_t move;
    std::string text;
  };
  const double f = 0.2;
  // A Ø20 collar from the face, a groove 5 wide and 3 deep, the Ø20 again.
  const std::vector<El> groove = {L(0, 10, -20, 10, f), L(-20, 10, -20, 7, f), L(-20, 7, -25, 7, f),
                                  L(-25, 7, -25, 10, f), L(-25, 10, -40, 10, f)};
  std::vector<El> fromChuck;
  for (auto it = groove.rbegin(); it != groove.rend(); ++it)
    fromChuck.push_back(L(it->g[2], it->g[3], it->g[0], it->g[1], f));
  // The same, back to where it began at a rapid, as a roughing ends.
  std::vector<El> fromChuckAndBack = fromChuck;
  fromChuckAndBack.push_back(L(0, 10, -40, 10.5, Rapid));
  // Up the face, along the Ø20, up a shoulder to the Ø30.
  const std::vector<El> shaft = {L(0, 0, 0, 10, f), L(0, 10, -20, 10, f), L(-20, 10, -20, 15, f),
                                 L(-20, 15, -40, 15, f)};
  // Roughing levels 1 apart down to the Ø34 under a shoulder at -30, each
  // level's cut followed by the piece of the wall up to the level above and
  // a lift-off: the levels above are cut away before the nose gets there.
  const std::vector<El> levels = {
      L(2, 19, -30, 19, f),        L(-30, 19, -29.5, 19.5, Rapid), L(-29.5, 19.5, 2, 19.5, Rapid),
      L(2, 19.5, 2, 18, Rapid),    L(2, 18, -30, 18, f),           L(-30, 18, -30, 19, f),
      L(-30, 19, -29.5, 19.5, Rapid), L(-29.5, 19.5, 2, 19.5, Rapid), L(2, 19.5, 2, 17, Rapid),
      L(2, 17, -30, 17, f),        L(-30, 17, -30, 18, f),         L(-30, 18, -29.5, 18.5, Rapid)};
  // A roughing level that follows the contour down into a groove, its wall
  // facing the chuck.
  const std::vector<El> intoGroove = {L(2, 10, -20, 10, f), L(-20, 10, -20, 8, f), L(-20, 8, -19.5, 8.5, Rapid)};
  const Case cases[] = {
      {"a g40 path down a wall facing the chuck puts the nose into the collar", groove, 0.8, NoseFault::TipInPart, 1,
       "cut without compensation at v-19.2 w19.6, on the part's side (R0.8)"},
      {"the same groove cut from the chuck puts the nose into the collar on the other side", fromChuck, 0.8,
       NoseFault::TipInPart, 1, "cut without compensation at v-25.8 w19.6, on the part's side (R0.8)"},
      {"a path from the chuck that returns to where it began is still cut from the chuck", fromChuckAndBack, 0.8,
       NoseFault::TipInPart, 1, "cut without compensation at v-25.8 w19.6, on the part's side (R0.8)"},
      {"a roughing level that follows the contour down a groove's far wall", intoGroove, 0.8, NoseFault::TipInPart,
       1, "cut without compensation at v-19.2 w19.6, on the part's side (R0.8)"},
      {"a shaft stepping up towards the chuck: the nose at the tip touches face, diameters and shoulder", shaft,
       0.8, NoseFault::None, 0, ""},
      {"levels a step apart smaller than twice the nose: the stock between them is no part", levels, 0.8,
       NoseFault::None, 0, ""},
      {"a taper falling towards the chuck takes the nose into it", {L(0, 15, -10, 10, f), L(-10, 10, -30, 10, f)},
       0.8, NoseFault::TipInPart, 0, ""},
      {"a taper rising towards the chuck leaves stock, which is the finishing's",
       {L(0, 10, -10, 15, f), L(-10, 15, -30, 15, f)}, 0.8, NoseFault::None, 0, ""},
      {"a move that turns straight back along the cut before it, without compensation",
       {L(0, 20, -60, 20, f), L(-60, 20, -50, 20, f)}, 0.4, NoseFault::TurnsBack, 1,
       "turn back at v-60 w40, on the contour (R0.4)"},
      // Two tapers crossing at v-10 w20 leave a ridge there, the floor
      // falling 0.05 within 0.1 of it either side: a nose centred 0.1 short
      // of the ridge and 0.04 below its top reaches 0.034 into it, between
      // the places a nose's depth is looked at along each taper.
      {"a nose under the ridge where two cuts cross away from their ends",
       {L(5, 20, 5, 19, f), L(5, 19, -9.5, 19, Rapid), L(-9.5, 19, -9.5, 10.25, Rapid), L(-9.5, 10.25, -10.3, 9.85, f),
        L(-10.3, 9.85, -10.3, 15, Rapid), L(-10.3, 15, -7, 15, Rapid), L(-7, 15, -7, 8.5, Rapid),
        L(-7, 8.5, -10.3, 10.15, f), L(-10.3, 10.15, -10.3, 15, Rapid), L(-10.3, 15, -10.9, 15, Rapid),
        L(-10.9, 15, -10.9, 9.96, Rapid)},
       0.8, NoseFault::TipInPart, 10, ""},
      {"a rapid back along the last cut is no cut", {L(0, 20, -60, 20, f), L(-60, 20, 0, 20, Rapid)}, 0.4,
       NoseFault::None, 0, ""},
      {"a step facing the chuck no deeper than the turning touch",
       {L(0, 10, -20, 10, f), L(-20, 10, -20, 9.9991, f), L(-20, 9.9991, -30, 9.9991, f)}, 0.8, NoseFault::None, 0,
       ""},
      {"a step facing the chuck deeper than the turning touch",
       {L(0, 10, -20, 10, f), L(-20, 10, -20, 9.998, f), L(-20, 9.998, -30, 9.998, f)}, 0.8, NoseFault::TipInPart, 1,
       ""},
      // The shoulder leans 1e-8 towards the chuck; the rapid stops 5e-9 past
      // its foot, the nose's side 4.2 below its top. Taken as a slope, the
      // shoulder would stand 7.5 high there and the nose 0.7 deep in it.
      {"a rapid stopping beside a shoulder leaning less than the across-axis tolerance: a wall, not a slope",
       {L(0, 5, -10, 5, f), L(-10, 5, -10 - 1e-8, 10, f), L(-10 - 1e-8, 10, -20, 10, f), L(-20, 10, -20, 12, Rapid),
        L(-20, 12, 0, 12, Rapid), L(0, 12, 0, 6, Rapid), L(0, 6, -10 - 5e-9, 6, Rapid),
        L(-10 - 5e-9, 6, -10 - 5e-9, 12, Rapid)},
       0.8, NoseFault::None, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.guards);
    const turn_check::NoseVerdict verdict = turn_check::CheckNose(Moves(c.path), c.nose);
    EXPECT_EQ(verdict.Fault, c.fault) << static_cast<int>(verdict.Fault);
    if (c.fault == NoseFault::None) continue;
    EXPECT_EQ(verdict.Move, c.move);
    const std::string text = turn_check::NoseFaultText(verdict, c.nose);
    if (!c.text.empty()) {
      EXPECT_EQ(text, c.text);
    }
    EXPECT_TRUE(refusalcheck::NamesRadius(text, c.nose)) << text;
  }
}

// A move shorter than a control makes is left out of the program, and the
// control goes on to the next move's end from where it stands: the cuts on
// either side of it are one cut, and a level cut before them above is no
// part between them. Roughing levels from the face under g40, each cut below
// a level at 10.5 cut before it.
TEST(TurnNoseCheck, TheCutRunsOnWhereTheControlGoesOnPastAMoveLeftOut) {
  const double f = 0.2;
  auto below = [&](std::vector<El> cut) {
    std::vector<El> path = {L(2, 10.5, -40, 10.5, f), L(-40, 10.5, -39.5, 11, Rapid), L(-39.5, 11, 2, 11, Rapid),
                            L(2, 11, 2, cut.front().g[1], Rapid)};
    path.insert(path.end(), cut.begin(), cut.end());
    path.push_back(L(path.back().g[2], path.back().g[3], path.back().g[2] + 0.5, path.back().g[3] + 0.5, Rapid));
    return path;
  };
  const struct {
    const char* guards;
    std::vector<El> path;
    NoseFault fault;
    std::size_t move;
  } cases[] = {
      {"pieces of one level that meet", below({L(2, 10, -15, 10, f), L(-15, 10, -40, 10, f)}), NoseFault::None, 0},
      {"pieces of one level a move left out apart along the axis: not the level above between them",
       below({L(2, 10, -15, 10, f), L(-15.0001, 10, -40, 10, f)}), NoseFault::None, 0},
      {"nearly collinear pieces, the move left out a little along and down",
       below({L(2, 10, -15, 10, f), L(-15.0006, 9.9997, -40, 9.9997, f)}), NoseFault::None, 0},
      {"a wall leaning along the axis by less than the across-axis tolerance: its foot under all of it",
       below({L(2, 8, -20, 8, f), L(-20, 8, -20.00000005, 10, f), L(-20.00000005, 10, -40, 10, f)}), NoseFault::None,
       0},
      {"a groove's wall facing the chuck just past a move left out still takes the nose into the collar",
       below({L(2, 10, -20, 10, f), L(-20.0001, 10, -20.0001, 7, f), L(-20.0001, 7, -25, 7, f), L(-25, 7, -25, 10, f),
              L(-25, 10, -40, 10, f)}),
       NoseFault::TipInPart, 5},
      {"a taper falling towards the chuck just past a move left out still takes the nose into it",
       below({L(2, 10, -10, 10, f), L(-10.0001, 10, -20, 7, f), L(-20, 7, -40, 7, f)}), NoseFault::TipInPart, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.guards);
    const turn_check::NoseVerdict verdict = turn_check::CheckNose(Moves(c.path), 0.8);
    EXPECT_EQ(verdict.Fault, c.fault) << static_cast<int>(verdict.Fault) << " at move " << verdict.Move << ", "
                                      << turn_check::NoseFaultText(verdict, 0.8);
    if (c.fault != NoseFault::None) {
      EXPECT_EQ(verdict.Move, c.move);
    }
  }
}

}  // namespace turn_nose_check_test
