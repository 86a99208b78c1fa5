// Roughing levels are written without compensation: a control moves the
// tool's imaginary tip along them and the round nose rides beside it, its
// centre the nose radius towards the side the row starts from and the nose
// radius outward. The contour the levels follow is cut back to what that
// nose reaches without cutting into the allowance, and the new user's shaft,
// whose levels ran down a groove's wall and put a 0.8 nose 1.1 mm into the
// shoulder, keeps the allowance for noses of any radius.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "turn_test_support.h"

namespace turn_nose_reach_test {

using namespace turntest;

struct ReachCase {
  const char* name;  // the fault the row guards
  std::vector<El> contour;
  std::vector<El> want;
};

TEST(TurnNoseReach, BridgesWhatTheNoseWouldReachOver) {
  const std::vector<ReachCase> cases = {
      {"a shaft that only rises towards the chuck is followed as it is",
       {L(0, 4, -10, 4, 0, 2), A(-10, 6, -2, 1.5 * pi, pi, 0, 2), L(-12, 6, -12, 8, 0, 2), L(-12, 8, -20, 8, 0, 2)},
       {L(0, 4, -10, 4, 0, 2), A(-10, 6, -2, 1.5 * pi, pi, 0, 2), L(-12, 6, -12, 8, 0, 2), L(-12, 8, -20, 8, 0, 2)}},
      {"a groove's far wall is not followed down: the groove is bridged at the height before it",
       {L(0, 4, -5, 4, 0, 2), L(-5, 4, -5, 2, 0, 2), L(-5, 2, -8, 2, 0, 2), L(-8, 2, -8, 6, 0, 2),
        L(-8, 6, -12, 6, 0, 2)},
       {L(0, 4, -5, 4, 0, 2), L(-5, 4, -8, 4, 0, 2), L(-8, 4, -8, 6, 0, 2), L(-8, 6, -12, 6, 0, 2)}},
      {"an undercut behind a shoulder's face is left: the face is climbed where it stands",
       {L(0, 4, -5, 4), L(-5, 4, -5.5, 3.5), L(-5.5, 3.5, -5.5, 4.5), L(-5.5, 4.5, -5, 5), L(-5, 5, -5, 8),
        L(-5, 8, -10, 8)},
       {L(0, 4, -5, 4), L(-5, 4, -5, 5), L(-5, 5, -5, 8), L(-5, 8, -10, 8)}},
      {"an arc that leans back over the start side is not passed under",
       {A(-2, 4, -2, 0, pi / 2), L(-2, 6, -6, 6)},
       {L(0, 4, -2, 4), L(-2, 4, -2, 6), L(-2, 6, -6, 6)}},
      {"a taper falling towards the chuck is bridged at its top",
       {L(0, 4, -4, 4), L(-4, 4, -6, 6), L(-6, 6, -9, 5), L(-9, 5, -9, 8), L(-9, 8, -12, 8)},
       {L(0, 4, -4, 4), L(-4, 4, -6, 6), L(-6, 6, -9, 6), L(-9, 6, -9, 8), L(-9, 8, -12, 8)}},
      {"a fall at the end is not followed: the height is kept out to the end",
       {L(0, 4, -5, 4), L(-5, 4, -5, 8), L(-5, 8, -8, 8), L(-8, 8, -8, 6), L(-8, 6, -10, 6)},
       {L(0, 4, -5, 4), L(-5, 4, -5, 8), L(-5, 8, -8, 8), L(-8, 8, -10, 8)}},
      {"a bore's groove is bridged towards the axis",
       {L(0, 6, -5, 6, 0, 1), L(-5, 6, -5, 8, 0, 1), L(-5, 8, -8, 8, 0, 1), L(-8, 8, -8, 4, 0, 1),
        L(-8, 4, -12, 4, 0, 1)},
       {L(0, 6, -5, 6, 0, 1), L(-5, 6, -8, 6, 0, 1), L(-8, 6, -8, 4, 0, 1), L(-8, 4, -12, 4, 0, 1)}},
      {"a row from the chuck has its nose towards the chuck: the groove's wall nearer the face is the one left",
       {L(-12, 4, -7, 4, 0, 1), L(-7, 4, -7, 2, 0, 1), L(-7, 2, -4, 2, 0, 1), L(-4, 2, -4, 6, 0, 1),
        L(-4, 6, 0, 6, 0, 1)},
       {L(-12, 4, -7, 4, 0, 1), L(-7, 4, -4, 4, 0, 1), L(-4, 4, -4, 6, 0, 1), L(-4, 6, 0, 6, 0, 1)}},
  };
  for (const ReachCase& c : cases) {
    Fixture f;
    PutAll(f.turn.ContourElements, c.contour);
    ASSERT_TRUE(f.turn.KeepContourInNoseReach()) << c.name;
    EXPECT_TRUE(SameElements(f.turn.ContourElements, c.want, 1e-7)) << c.name;
  }
}

// The profile in the turning plane, as points close enough that a chord
// stays within a micrometre of it.
std::vector<turn::Point> Polyline(const std::vector<El>& profile) {
  std::vector<turn::Point> points;
  for (const El& e : profile) {
    if (e.type == 1) {
      points.push_back({e.g[0], e.g[1]});
      points.push_back({e.g[2], e.g[3]});
      continue;
    }
    double sweep = e.g[4] - e.g[3];
    if (e.g[2] > 0)
      while (sweep <= 0) sweep += 2 * pi;
    else
      while (sweep >= 0) sweep -= 2 * pi;
    const double r = std::fabs(e.g[2]);
    const int n = std::max(8, static_cast<int>(std::fabs(sweep) * r / 0.01));
    for (int k = 0; k <= n; ++k) {
      const double a = e.g[3] + sweep * k / n;
      points.push_back({e.g[0] + r * std::cos(a), e.g[1] + r * std::sin(a)});
    }
  }
  return points;
}

double DistanceToPolyline(const std::vector<turn::Point>& line, turn::Point p) {
  double best = 1e300;
  for (std::size_t i = 1; i < line.size(); ++i) {
    const turn::Point a = line[i - 1], b = line[i];
    const double dx = b.x - a.x, dy = b.y - a.y, l2 = dx * dx + dy * dy;
    const double t = l2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / l2, 0.0, 1.0) : 0;
    best = std::min(best, std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy));
  }
  return best;
}

// Below the profile and above the axis, between its ends along the axis.
bool InShaft(const std::vector<turn::Point>& line, turn::Point p) {
  std::vector<turn::Point> outline = line;
  outline.push_back({line.back().x, 0});
  outline.push_back({line.front().x, 0});
  bool inside = false;
  for (std::size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++) {
    const turn::Point a = outline[i], b = outline[j];
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
  }
  return inside;
}

// The nose of radius `nose` rides beside every point of every move of the
// path, its centre `nose` towards the face (+x here) and `nose` outward:
// the nearest it comes to the profile at a feed move, and whether it ever
// enters the shaft.
struct NoseWay {
  double nearestAtFeed = 1e300;
  turn::Point where;
  bool enters = false;
};

NoseWay Ride(const TFormaTurn::ElementList& path, const std::vector<turn::Point>& profile, double nose) {
  NoseWay way;
  for (std::int32_t i = 1; i <= path.Count; ++i) {
    const TFormaTurn::ElementT* e = path.Element(i);
    if (!e) continue;
    const auto& g = e->Geometry;
    std::vector<turn::Point> tips;
    if (e->ElementType == 1) {
      const int n = std::max(2, static_cast<int>(std::hypot(g[2] - g[0], g[3] - g[1]) / 0.05));
      for (int k = 0; k <= n; ++k) tips.push_back({g[0] + (g[2] - g[0]) * k / n, g[1] + (g[3] - g[1]) * k / n});
    } else {
      const auto arc = Polyline({A(g[0], g[1], g[2], g[3], g[4])});
      tips.insert(tips.end(), arc.begin(), arc.end());
    }
    for (const turn::Point t : tips) {
      const turn::Point centre{t.x + nose, t.y + nose};
      // The nearest point of the nose to the profile.
      const double d = DistanceToPolyline(profile, centre) - nose;
      if (InShaft(profile, centre) || d < -1e-3) way.enters = true;
      if (e->Feed != Rapid && d < way.nearestAtFeed) {
        way.nearestAtFeed = d;
        way.where = t;
      }
    }
  }
  return way;
}

// Ø30 thread section from the face at z50 to z20, a 5 mm groove to Ø25,
// Ø36 with an R2.5 fillet into the Ø48 shoulder at z0; the bar Ø52.
const std::vector<El> kShaft = {L(50, 15, 20, 15),        L(20, 15, 20, 12.5), L(20, 12.5, 15, 12.5),
                                L(15, 12.5, 15, 18),      L(15, 18, 2.5, 18),  A(2.5, 20.5, -2.5, -pi / 2, -pi),
                                L(0, 20.5, 0, 24),        L(0, 24, -10, 24)};

TEST(TurnNoseReach, TheNewUsersShaftKeepsTheAllowanceForTheNose) {
  const std::vector<turn::Point> profile = Polyline(kShaft);
  const TurnBlank bar{true, -10, 50, 0, 26};
  for (const int cycle : {1, 2}) {
    for (const int typ : {2, 0}) {
      SCOPED_TRACE("roughing (" + std::to_string(cycle) + ") g4" + std::to_string(typ));
      Fixture f;
      PutAll(f.turn.InputElements, kShaft);
      TurnCycleValues v;
      v.Cycle = cycle;
      v.Typ = typ;
      v.E3 = 0.5;
      v.M = 2;
      v.F = 0.3;
      // Off the shoulder, above the bar.
      v.L2 = 3;
      v.A2 = pi / 2;
      const TurnVerdict verdict = f.turn.RunTurnCycle(v, bar);
      ASSERT_EQ(verdict.Fault, TurnFault::None) << Describe(f.turn.PathElements);
      ASSERT_GT(f.turn.PathElements.Count, 10);
      // g40 leaves no allowance: the nose only stays out of the shaft.
      const double allowance = typ == 0 ? 0 : 0.5;
      for (const double nose : {0.4, 0.8, 1.6}) {
        const NoseWay way = Ride(f.turn.PathElements, profile, nose);
        EXPECT_FALSE(way.enters) << "nose " << nose << "\n" << Describe(f.turn.PathElements);
        EXPECT_GE(way.nearestAtFeed, allowance - 1e-3)
            << "nose " << nose << " at v" << way.where.x << " w" << 2 * way.where.y << "\n"
            << Describe(f.turn.PathElements);
      }
    }
  }
}

}  // namespace turn_nose_reach_test
