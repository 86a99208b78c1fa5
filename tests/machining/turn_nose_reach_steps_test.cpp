// The steps of the nose reach, each over a table: the pieces an element is
// cut into, a piece's point at a place in closed form, what stands before a
// place, the stretches that stay clear and the bridges over the others.
// The profiles run from the face (x = 0) towards the chuck, so that u = -x.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "machining/turn_nose_reach.h"
#include "turn_test_support.h"

namespace turn_nose_reach_steps_test {

using namespace turntest;
using nose_reach::Point;

TFormaTurn::ElementT Element(const El& e) {
  TFormaTurn::ElementT x;
  x.ElementType = e.type;
  for (int k = 0; k < 5; ++k) x.Geometry[static_cast<std::size_t>(k)] = e.g[k];
  x.Compensation = static_cast<std::uint8_t>(e.comp);
  return x;
}

nose_reach::Contour ContourOf(const std::vector<El>& elements) {
  std::vector<TFormaTurn::ElementT> list;
  for (const El& e : elements) list.push_back(Element(e));
  const auto contour = nose_reach::ContourOf(list);
  EXPECT_TRUE(contour.has_value());
  return contour.value_or(nose_reach::Contour{});
}

std::string Show(Point p) {
  std::ostringstream s;
  s.precision(12);
  s << "(" << p.x << ", " << p.y << ")";
  return s.str();
}

bool Near(Point a, Point b, double tolerance = 1e-8) {
  return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance;
}

// A groove behind a collar: Ø8 from the face, a collar Ø12 from Z-10 to -15,
// the recess Ø6 to Z-25, a shoulder Ø16 to Z-30.
const std::vector<El> kCollar = {L(0, 4, -10, 4),   L(-10, 4, -10, 6), L(-10, 6, -15, 6), L(-15, 6, -15, 3),
                                 L(-15, 3, -25, 3), L(-25, 3, -25, 8), L(-25, 8, -30, 8)};

TEST(NoseReachSteps, AnElementIsCutIntoPiecesAlongWhichBothCoordinatesRunOneWay) {
  struct Case {
    const char* name;
    El element;
    nose_reach::Frame frame;
    // Per piece: its ends in the frame, forward, how v goes with u.
    struct Want {
      Point a, b;
      bool forward;
      int vWithU;
    };
    std::vector<Want> want;
  };
  const double r2 = std::sqrt(0.5) * 2;
  const Case cases[] = {
      {"a taper towards the chuck and outward is one piece the nose follows",
       L(0, 4, -5, 6), {-1, 1}, {{{0, 4}, {5, 6}, true, 1}}},
      {"a wall falling to the axis is not followed", L(-5, 6, -5, 2), {-1, 1}, {{{5, 6}, {5, 2}, false, 0}}},
      {"an arc over the top of its circle is cut where it turns along the axis",
       A(-5, 4, 2, 0, pi), {-1, 1}, {{{3, 4}, {5, 6}, true, 1}, {{5, 6}, {7, 4}, false, -1}}},
      {"an arc over a quarter and a half is cut at each axis it passes",
       A(0, 0, 2, pi / 4, 2 * pi), {1, 1},
       {{{r2, r2}, {0, 2}, false, -1}, {{0, 2}, {-2, 0}, false, 1}, {{-2, 0}, {0, -2}, false, -1},
        {{0, -2}, {2, 0}, true, 1}}},
      {"a bore's wall rising towards the axis is followed in a bore's frame",
       L(0, 8, -5, 6), {-1, -1}, {{{0, -8}, {5, -6}, true, 1}}},
      {"a sweep ending on an axis is not cut there", A(0, 0, 2, 0, pi / 2), {1, 1}, {{{2, 0}, {0, 2}, false, -1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TFormaTurn::ElementT e = Element(c.element);
    const nose_reach::Source source{e, e.ElementType == 2 ? turn::Sweep(e) : 0};
    const std::vector<nose_reach::Piece> pieces = nose_reach::PiecesOf(source, 0, c.frame);
    ASSERT_EQ(pieces.size(), c.want.size());
    for (std::size_t k = 0; k < pieces.size(); ++k) {
      EXPECT_TRUE(Near(pieces[k].a, c.want[k].a, 1e-12)) << k << " starts at " << Show(pieces[k].a);
      EXPECT_TRUE(Near(pieces[k].b, c.want[k].b, 1e-12)) << k << " ends at " << Show(pieces[k].b);
      EXPECT_EQ(pieces[k].forward, c.want[k].forward) << k;
      EXPECT_EQ(pieces[k].vWithU, c.want[k].vWithU) << k;
    }
  }
}

TEST(NoseReachSteps, APiecesPointAtAPlaceIsFoundInClosedForm) {
  // The element, the frame, and a point on it: the piece's point at its u
  // and at its v is that point, and its share gives it back.
  struct Case {
    const char* name;
    El element;
    nose_reach::Frame frame;
    Point on;  // in the turning plane
  };
  const Case cases[] = {
      {"a quarter below its centre takes the lower root", A(0, 0, 5, pi, 1.5 * pi), {-1, 1}, {-3, -4}},
      {"a quarter above its centre takes the upper root", A(0, 0, 5, 0, pi / 2), {1, 1}, {3, 4}},
      {"a clockwise quarter in a bore's frame", A(-10, 20, -5, pi, pi / 2), {-1, -1}, {-14, 23}},
      {"a quarter across the seam of the turn", A(1, 1, 2, 1.5 * pi, 2 * pi), {-1, 1},
       {1 + std::sqrt(2.0), 1 - std::sqrt(2.0)}},
      {"a taper", L(0, 4, -8, 6), {-1, 1}, {-2, 4.5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const nose_reach::Contour contour = [&] {
      nose_reach::Contour x;
      x.frame = c.frame;
      const TFormaTurn::ElementT e = Element(c.element);
      x.sources.push_back({e, e.ElementType == 2 ? turn::Sweep(e) : 0});
      x.pieces = nose_reach::PiecesOf(x.sources[0], 0, c.frame);
      return x;
    }();
    ASSERT_EQ(contour.pieces.size(), 1u);
    const nose_reach::Piece& p = contour.pieces[0];
    const Point q = c.frame.Of(c.on);
    EXPECT_TRUE(Near(nose_reach::PointAtU(p, q.x), q, 1e-12)) << Show(nose_reach::PointAtU(p, q.x));
    EXPECT_TRUE(Near(nose_reach::PointAtV(p, q.y), q, 1e-12)) << Show(nose_reach::PointAtV(p, q.y));
    const double s = nose_reach::ShareOf(contour, p, q);
    EXPECT_TRUE(Near(nose_reach::PointAt(contour, p, s), q, 1e-12)) << s;
  }
  // A wall at one place along the axis has no point at u but its start.
  const nose_reach::Contour wall = ContourOf({L(0, 2, -5, 2), L(-5, 2, -5, 6), L(-5, 6, -9, 6)});
  EXPECT_TRUE(Near(nose_reach::PointAtU(wall.pieces[1], 5), {5, 2}, 0));
}

TEST(NoseReachSteps, WhatStandsBeforeAPlaceHidesWhatLiesBelowIt) {
  const nose_reach::Contour contour = ContourOf(kCollar);
  const nose_reach::Shadow shadow(contour.pieces);
  const struct {
    const char* name;
    Point at;  // in the turning plane
    bool hidden;
  } cases[] = {
      {"the recess floor behind the collar", {-20, 3}, true},
      {"the collar's back wall", {-15, 4}, true},
      {"the shoulder below the collar's height", {-25, 5}, true},
      {"the shoulder at the collar's height: only what stands higher hides", {-25, 6}, false},
      {"the shoulder above the collar", {-25, 6.5}, false},
      {"the collar's top", {-12, 6}, false},
      {"the face's land before the collar", {-5, 4}, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(shadow.Hidden(contour.frame.Of(c.at)), c.hidden) << c.name;

  // The highest point of a piece before a place: none before it, the
  // height at the place along a rising taper, its top once past it or
  // along a piece that falls.
  const nose_reach::Contour taper = ContourOf({L(0, 4, -10, 6), L(-10, 6, -14, 2), L(-14, 2, -20, 9)});
  const nose_reach::Shadow before(taper.pieces);
  const struct {
    const char* name;
    std::size_t piece;
    double u;
    double highest;
  } heights[] = {
      {"a taper before its start", 0, 0, nose_reach::kNothing},
      {"a taper along it", 0, 5, 5},
      {"a taper past its end", 0, 12, 6},
      {"a falling wall from its start on", 1, 10.5, 6},
      {"a steep taper along it", 2, 17, 5.5},
  };
  for (const auto& h : heights)
    EXPECT_DOUBLE_EQ(before.HighestBefore(h.piece, h.u), h.highest) << h.name;
}

TEST(NoseReachSteps, AStretchIsClearWhereNothingBeforeItStandsHigher) {
  struct Case {
    const char* name;
    std::vector<El> contour;
    std::size_t piece;
    std::vector<std::pair<Point, Point>> clear;  // in the turning plane
  };
  const Case cases[] = {
      {"a wall rising past the collar is clear from the collar's height on", kCollar, 5, {{{-25, 6}, {-25, 8}}}},
      {"the recess floor is hidden throughout", kCollar, 4, {}},
      {"a taper rising out of a groove is clear above the land before it",
       {L(0, 4, -5, 4), L(-5, 4, -5, 2), L(-5, 2, -9, 6)}, 2, {{{-7, 4}, {-9, 6}}}},
      {"an arc rising out of a groove is clear above the land before it",
       {L(0, 4, -5, 4), L(-5, 4, -5, 2), A(-9, 2, 4, 0, pi / 2)}, 2,
       {{{-9 + std::sqrt(12.0), 4}, {-9, 6}}}},
      {"a long slow taper behind a collar is clear from the collar's height on, far from its ends",
       {L(0, 1, -10, 1.5), L(-10, 1.5, -10, 3), L(-10, 3, -11, 3), L(-11, 3, -11, 1.6), L(-11, 1.6, -40, 4.5)}, 4,
       {{{-25, 3}, {-40, 4.5}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const nose_reach::Contour contour = ContourOf(c.contour);
    const nose_reach::Shadow shadow(contour.pieces);
    const std::vector<nose_reach::Stretch> clear = nose_reach::ClearOn(contour, shadow, c.piece);
    ASSERT_EQ(clear.size(), c.clear.size());
    for (std::size_t k = 0; k < clear.size(); ++k) {
      const Point from = contour.frame.Of(clear[k].from), to = contour.frame.Of(clear[k].to);
      // A point is hidden only by what stands kSame higher: along a slow
      // taper that moves its clear end ten times as far.
      EXPECT_TRUE(Near(from, c.clear[k].first, 1e-7)) << k << " from " << Show(from);
      EXPECT_TRUE(Near(to, c.clear[k].second, 1e-7)) << k << " to " << Show(to);
    }
  }
}

TEST(NoseReachSteps, APieceThatCrossesOneRisingBeforeItBreaksAtTheCrossings) {
  // Not a contour a profile makes, but one a drawing can: a taper passing a
  // ten-thousandth of a millimetre under the circle of an arc that rises
  // over the same stretch of the axis. It lies below the arc over 0.04 mm of
  // its 4: no sampling of the taper would come upon that.
  nose_reach::Contour c;
  c.frame = {1, 1};
  const double tangent = 5 * std::sqrt(2.0) - 5, under = 1e-4;
  for (const El& e : {A(5, 0, -5, pi, pi / 2), L(0.5, 0.5 + tangent - under, 4.5, 4.5 + tangent - under)}) {
    const TFormaTurn::ElementT x = Element(e);
    c.sources.push_back({x, x.ElementType == 2 ? turn::Sweep(x) : 0});
    const auto pieces = nose_reach::PiecesOf(c.sources.back(), c.sources.size() - 1, c.frame);
    c.pieces.insert(c.pieces.end(), pieces.begin(), pieces.end());
  }
  ASSERT_EQ(c.pieces.size(), 2u);
  const nose_reach::Shadow shadow(c.pieces);
  const auto onCircle = [](Point p) { return std::fabs(std::hypot(p.x - 5, p.y) - 5) < 1e-6; };
  const std::vector<nose_reach::Stretch> clear = nose_reach::ClearOn(c, shadow, 1);
  ASSERT_EQ(clear.size(), 2u);
  EXPECT_TRUE(onCircle(clear[0].to)) << Show(clear[0].to);
  EXPECT_TRUE(onCircle(clear[1].from)) << Show(clear[1].from);
  // The chord of the circle a distance under/√2 inside its tangent, along
  // the axis.
  const double halfChord = std::sqrt(2 * 5 * under / std::sqrt(2.0));
  EXPECT_NEAR(clear[1].from.x - clear[0].to.x, 2 * halfChord / std::sqrt(2.0), 1e-6);
}

TEST(NoseReachSteps, ABridgeGoesAlongTheAxisAtTheHeightReachedThenAcrossIt) {
  const struct {
    const char* name;
    Point a, b;
    std::vector<Point> corners;
  } cases[] = {
      {"over a groove to a wall standing higher: along, then up", {5, 4}, {8, 6}, {{5, 4}, {8, 4}, {8, 6}}},
      {"over a recess to a wall at the same height: along", {5, 4}, {8, 4}, {{5, 4}, {8, 4}}},
      {"up a face an undercut leans under: across", {5, 4}, {5, 5}, {{5, 4}, {5, 5}}},
      {"between two points that are one: none", {5, 4}, {5, 4 + 1e-12}, {{5, 4}}},
  };
  for (const auto& c : cases) {
    const std::vector<Point> corners = nose_reach::BridgeOver(c.a, c.b);
    ASSERT_EQ(corners.size(), c.corners.size()) << c.name;
    for (std::size_t k = 0; k < corners.size(); ++k) EXPECT_TRUE(Near(corners[k], c.corners[k], 0)) << c.name;
  }
}

// The whole contour's clear stretches in order from the start, and the
// bridge after each: none where the next stretch goes on from its end,
// along and across over what is hidden, and past the last the height kept
// out to the contour's end. A bridge names the stretch of the contour it
// passes over (source index plus t).
TEST(NoseReachSteps, TheClearStretchesFollowOneAnotherWithABridgeAfterEach) {
  struct Want {
    Point from, to;  // the stretch, in the turning plane
    std::vector<Point> corners;  // the bridge after it, in the turning plane
    double over0, over1;
  };
  struct Case {
    const char* name;
    std::vector<El> contour;
    std::vector<Want> want;
  };
  const Case cases[] = {
      {"a recess behind a collar: across it along the collar's height",
       kCollar,
       {{{0, 4}, {-10, 4}, {{-10, 4}}, 1, 1},
        {{-10, 4}, {-10, 6}, {{-10, 6}}, 2, 2},
        {{-10, 6}, {-15, 6}, {{-15, 6}, {-25, 6}}, 3, 5.6},
        {{-25, 6}, {-25, 8}, {{-25, 8}}, 6, 6},
        {{-25, 8}, {-30, 8}, {{-30, 8}}, 7, 7}}},
      {"a wall leaning back over the land: the land ends under the wall's top, then straight up",
       {L(0, 4, -10, 4), L(-10, 4, -8, 6), L(-8, 6, -15, 6)},
       {{{0, 4}, {-8, 4}, {{-8, 4}, {-8, 6}}, 0.8, 2}, {{-8, 6}, {-15, 6}, {{-15, 6}}, 3, 3}}},
      {"a fall at the end: the height kept out to the end",
       {L(0, 4, -5, 4), L(-5, 4, -5, 8), L(-5, 8, -8, 8), L(-8, 8, -8, 6), L(-8, 6, -10, 6)},
       {{{0, 4}, {-5, 4}, {{-5, 4}}, 1, 1},
        {{-5, 4}, {-5, 8}, {{-5, 8}}, 2, 2},
        {{-5, 8}, {-8, 8}, {{-8, 8}, {-10, 8}}, 3, 5}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const nose_reach::Contour contour = ContourOf(c.contour);
    const nose_reach::Shadow shadow(contour.pieces);
    const std::vector<nose_reach::Stretch> stretches = nose_reach::ClearStretches(contour, shadow);
    const std::vector<nose_reach::Bridge> bridges = nose_reach::Bridges(contour, stretches);
    ASSERT_EQ(stretches.size(), c.want.size());
    ASSERT_EQ(bridges.size(), c.want.size());
    // A point is hidden only by what stands kSame higher: the stretches
    // end that near their walls.
    for (std::size_t k = 0; k < c.want.size(); ++k) {
      const Want& w = c.want[k];
      const Point from = contour.frame.Of(stretches[k].from), to = contour.frame.Of(stretches[k].to);
      EXPECT_TRUE(Near(from, w.from, 1e-8)) << k << " from " << Show(from);
      EXPECT_TRUE(Near(to, w.to, 1e-8)) << k << " to " << Show(to);
      ASSERT_EQ(bridges[k].corners.size(), w.corners.size()) << k;
      for (std::size_t n = 0; n < w.corners.size(); ++n) {
        const Point corner = contour.frame.Of(bridges[k].corners[n]);
        EXPECT_TRUE(Near(corner, w.corners[n], 1e-8)) << k << " corner " << n << " " << Show(corner);
      }
      EXPECT_NEAR(bridges[k].from, w.over0, 1e-8) << k;
      EXPECT_NEAR(bridges[k].to, w.over1, 1e-8) << k;
    }
  }
}

// What each bridge leaves, as the form keeps it: where along the axis the
// bridge and the contour under it lie, the diameter of the surface the
// roughing leaves there, and the stock's depth: across the axis under a
// line along it, along the axis beyond a line across it.
TEST(NoseReachSteps, EachBridgeLeavesTheStockUnderIt) {
  struct Case {
    const char* name;
    std::vector<El> contour;
    std::vector<TurnLeftover> want;
  };
  const Case cases[] = {
      {"a shaft that only rises leaves nothing", {L(0, 4, -10, 4), L(-10, 4, -10, 8), L(-10, 8, -20, 8)}, {}},
      {"a recess behind a collar: its depth under the collar's height", kCollar, {{-15, -25, 12, 3, 0, false}}},
      {"a groove's far wall: the groove's depth, not half its width",
       {L(0, 4, -5, 4), L(-5, 4, -5, 1), L(-5, 1, -7, 1), L(-7, 1, -7, 6), L(-7, 6, -12, 6)},
       {{-5, -7, 8, 3, 0, false}}},
      {"an undercut in a shoulder's face: its depth along the axis",
       {L(0, 8, -10, 8), L(-10, 8, -13, 9), L(-13, 9, -10, 10), L(-10, 10, -10, 14), L(-10, 14, -20, 14)},
       {{-10, -13, 20, 3, 0, false}}},
      {"a taper falling towards the chuck: its fall under its top",
       {L(0, 4, -4, 4), L(-4, 4, -6, 6), L(-6, 6, -9, 5), L(-9, 5, -9, 8), L(-9, 8, -12, 8)},
       {{-6, -9, 12, 1, 0, false}}},
      {"a fall at the end: under the height kept out to the end",
       {L(0, 4, -5, 4), L(-5, 4, -5, 8), L(-5, 8, -8, 8), L(-8, 8, -8, 6), L(-8, 6, -10, 6)},
       {{-8, -10, 16, 2, 0, false}}},
      {"a bore's groove: the stock lies outward of the surface",
       {L(0, 6, -5, 6, 0, 1), L(-5, 6, -5, 8, 0, 1), L(-5, 8, -8, 8, 0, 1), L(-8, 8, -8, 4, 0, 1),
        L(-8, 4, -12, 4, 0, 1)},
       {{-5, -8, 12, 2, 0, true}}},
      {"an arc leaning back over the start: the deeper of the stock under and beyond the bridge",
       {A(-2, 4, -2, 0, pi / 2), L(-2, 6, -6, 6)}, {{0, -4, 12, 2, 0, false}}},
      {"two recesses: one each",
       {L(0, 4, -4, 4), L(-4, 4, -4, 6), L(-4, 6, -6, 6), L(-6, 6, -6, 3), L(-6, 3, -9, 3), L(-9, 3, -9, 7),
        L(-9, 7, -11, 7), L(-11, 7, -11, 5), L(-11, 5, -13, 5), L(-13, 5, -13, 9), L(-13, 9, -16, 9)},
       {{-6, -9, 12, 3, 0, false}, {-11, -13, 14, 2, 0, false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f;
    PutAll(f.turn.ContourElements, c.contour);
    ASSERT_TRUE(f.turn.KeepContourInNoseReach());
    const std::vector<TurnLeftover>& got = f.turn.RoughingLeaves;
    ASSERT_EQ(got.size(), c.want.size());
    for (std::size_t k = 0; k < got.size(); ++k) {
      const TurnLeftover &g = got[k], &w = c.want[k];
      EXPECT_NEAR(g.Z1, w.Z1, 1e-7) << k;
      EXPECT_NEAR(g.Z2, w.Z2, 1e-7) << k;
      EXPECT_NEAR(g.X, w.X, 1e-7) << k;
      EXPECT_NEAR(g.Depth, w.Depth, 1e-7) << k;
      EXPECT_EQ(g.Bore, w.Bore) << k;
    }
  }
}

}  // namespace turn_nose_reach_steps_test
