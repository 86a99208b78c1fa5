// Segment counts, axis ends and facets from corners, on the reader's working
// state and the model arrays.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "step_forms.h"

namespace step_facets_test {

using namespace steptest;
using Point = ModelArrays::PointT;
constexpr double pi = std::numbers::pi;

TEST(StepFacets, ArcSegmentCountIsThreeDegreesASegmentRoundedHalfToEven) {
  StepForms f;
  const struct Case {
    double angle;
    int count;
  } cases[] = {
      {0, 6},           {pi / 2, 30},         {-pi / 2, 30},
      {pi, 60},         {2 * pi, 120},        {0.2, 6},
      {8.5 * pi / 60, 8},   // halves go to the even neighbour
      {10.5 * pi / 60, 10}, {31.5 * pi / 60, 32}, {-30.5 * pi / 60, 30},
      {std::numeric_limits<double>::quiet_NaN(), 6},
  };
  for (const auto& c : cases) {
    // Seeding -1 makes a call that writes no count fail the check, rather than pass on a leftover
    // value from the case before.
    f.step.WorkingState.SegmentCount = -1;
    f.step.ArcSegmentCount(c.angle);
    EXPECT_EQ(f.step.WorkingState.SegmentCount, c.count) << "angle " << c.angle;
  }
}

// A corner equal to NoPoint stands for an absent fourth corner, so the corners give a triangle.
constexpr Point None = ModelArrays::NoPoint;

// Corners within 0.0005 of each other count as one, so the facet drops to the triangle of distinct
// corners. A corner with any coordinate set to NoValue counts as absent. The normal follows the
// winding: the reversed square faces -Z. Fewer than three distinct corners, or three on a line,
// make no facet.
TEST(StepFacets, AddFacetFromCornersMakesAQuadOrTheTriangleOfDistinctCorners) {
  const Point a{0, 0, 0}, b{1, 0, 0}, c{1, 1, 0}, d{0, 1, 0};
  const Point nearA{0.0005, 0, 0};
  const struct Case {
    const char* name;
    std::array<Point, 4> corners;
    bool made;
    int quad;
    std::vector<Point> vertices;  // those written
    Point normal;
  } cases[] = {
      {"a square", {a, b, c, d}, true, 1, {a, b, c, d}, {0, 0, 1}},
      {"the square reversed", {d, c, b, a}, true, 1, {d, c, b, a}, {0, 0, -1}},
      {"Q1 on Q0", {a, nearA, c, d}, true, 0, {a, c, d}, {0, 0, 1}},
      {"Q3 on Q0", {a, b, c, nearA}, true, 0, {a, b, c}, {0, 0, 1}},
      {"a triangle given", {a, b, c, None}, true, 0, {a, b, c}, {0, 0, 1}},
      {"Q3 with only Y missing", {a, b, c, {0, NoValue, 0}}, true, 0, {a, b, c}, {0, 0, 1}},
      {"all on one point", {a, nearA, {0, 0.0004, 0}, a}, false, 0, {}, {}},
      {"three on a line", {a, b, {2, 0, 0}, None}, false, 0, {}, {}},
      {"a line and a repeat", {a, b, b, {2, 0, 0}}, false, 0, {}, {}},
  };
  for (const auto& k : cases) {
    StepForms f;
    auto& w = f.step.WorkingState;
    // Distinct ids let each check see which working-state id lands in which facet field. Shell
    // stays 0 because only shell stamping sets it.
    w.CurrentFaceId = 40, w.CurrentEdgeId = 41, w.CurrentLoopId = 42;
    w.FacetCorners = k.corners;
    EXPECT_EQ(f.step.AddFacetFromCorners(), k.made) << k.name;
    ASSERT_EQ(f.model.MeshFacetCount, k.made ? 1 : 0) << k.name;
    if (!k.made) continue;
    const auto& facet = f.model.MeshFacets[1];
    EXPECT_EQ(facet.Quad, k.quad) << k.name;
    for (std::size_t i = 0; i < k.vertices.size(); ++i) EXPECT_EQ(facet.Vertices[i], k.vertices[i]) << k.name << i;
    EXPECT_NEAR(facet.Normal.X, k.normal.X, 1e-12) << k.name;
    EXPECT_NEAR(facet.Normal.Y, k.normal.Y, 1e-12) << k.name;
    EXPECT_NEAR(facet.Normal.Z, k.normal.Z, 1e-12) << k.name;
    EXPECT_EQ(facet.Face, 40) << k.name;
    EXPECT_EQ(facet.OrientedEdge, 41) << k.name;
    EXPECT_EQ(facet.Loop, 42) << k.name;
    EXPECT_EQ(facet.Shell, 0) << k.name;
  }
}

// A NaN, an infinite coordinate or one as far out as 1e15 refuses the whole facet and adds one to
// ValuesSkipped. A full array refuses it too, and is named in StoreFull.
TEST(StepFacets, AddFacetFromCornersLeavesOutInvalidNumbersAndAFullArrayAndTellsThem) {
  const double nan = std::nan("");
  const Point a{0, 0, 0}, b{1, 0, 0}, c{1, 1, 0};
  const struct Case {
    const char* name;
    std::array<Point, 4> corners;
  } cases[] = {
      {"no number in Q3", {a, b, c, Point{nan, 1, 0}}},
      {"no number in a triangle", {a, Point{nan, 0, 0}, c, None}},
      {"a corner too far", {a, b, c, Point{0, 1e15, 0}}},
      {"an infinite corner", {Point{-std::numeric_limits<double>::infinity(), 0, 0}, b, c, None}},
  };
  for (const auto& k : cases) {
    StepForms f;
    f.step.WorkingState.FacetCorners = k.corners;
    EXPECT_FALSE(f.step.AddFacetFromCorners()) << k.name;
    EXPECT_EQ(f.model.MeshFacetCount, 0) << k.name;
    EXPECT_EQ(f.model.LoadReport.ValuesSkipped, 1) << k.name;
  }
  // The facet array is filled to ArrayLimit so that the next facet has no room.
  StepForms f;
  while (f.model.MeshFacetCount < ModelArrays::ArrayLimit) ASSERT_TRUE(f.model.AppendMeshFacet());
  f.step.WorkingState.FacetCorners = {Point{0, 0, 0}, Point{1, 0, 0}, Point{1, 1, 0}, Point{0, 1, 0}};
  EXPECT_FALSE(f.step.AddFacetFromCorners());
  EXPECT_EQ(f.model.MeshFacetCount, ModelArrays::ArrayLimit);
  EXPECT_EQ(f.model.LoadReport.StoreFull, std::vector<std::string>{"MeshFacets"});
}

// The face's boundary points, as the edge handlers would have appended them.
void SetFacePoints(StepForms& f, const std::vector<Point>& points) {
  // FaceFirstVertex and FaceLastVertex bracket the current face's points, and readers of the face
  // scan only that range.
  f.step.WorkingState.FaceFirstVertex = f.model.LoopVertexCount + 1;
  for (const Point& p : points) {
    ASSERT_TRUE(f.model.AppendLoopVertex());
    auto& v = f.model.LoopVertices[f.model.LoopVertexCount];
    v.X = p.X, v.Y = p.Y, v.Z = p.Z;
  }
  f.step.WorkingState.FaceLastVertex = f.model.LoopVertexCount;
}

// Each point is projected onto the axis through the origin, and the ends are the axis points at
// the lowest and highest projection. On the slanted axis, (3s, 3s, 5) from (1, 2, 3) projects to
// 3, giving (1+3s, 2+3s, 3). Equal projections return false but still write that level. No points
// leaves both ends untouched.
TEST(StepFacets, FindAxisEndsSpansTheFacesPointsAlongTheAxis) {
  const double s = std::sqrt(0.5);
  const struct Case {
    const char* name;
    Point origin, axis;
    std::vector<Point> points;
    bool found;
    Point end1, end2;  // expected, or the values left in place
  } cases[] = {
      {"circles at 0 and 50",
       {0, 0, 0},
       {0, 0, 1},
       {{10, 0, 0}, {0, 10, 0}, {-10, 0, 0}, {10, 0, 50}, {0, -10, 50}, {0, 10, 25}},
       true,
       {0, 0, 0},
       {0, 0, 50}},
      {"the axis pointing down",
       {5, 5, 0},
       {0, 0, -1},
       {{15, 5, 0}, {15, 5, 50}, {5, 15, 20}},
       true,
       {5, 5, 50},
       {5, 5, 0}},
      {"a slanted axis off the points' origin",
       {1, 2, 3},
       {s, s, 0},
       {{1 + 3 * s, 2 + 3 * s, 8}, {1 - 7 * s, 2 - 7 * s, -4}},
       true,
       {1 - 7 * s, 2 - 7 * s, 3},
       {1 + 3 * s, 2 + 3 * s, 3}},
      {"all points on one level", {0, 0, 0}, {0, 0, 1}, {{10, 0, 7}, {0, 10, 7}}, false, {0, 0, 7}, {0, 0, 7}},
      {"no points", {0, 0, 0}, {0, 0, 1}, {}, false, {-1, -2, -3}, {-4, -5, -6}},
  };
  for (const auto& c : cases) {
    StepForms f;
    // This stray point sits before the face's range, so a scan that started from index 1 would
    // take it into the ends.
    SetFacePoints(f, {{99, 99, 99}});  // another face's point, before this one's
    SetFacePoints(f, c.points);
    auto& w = f.step.WorkingState;
    // FindAxisEnds takes the axis both as a vector and as the first two of these angles, so the
    // two must agree.
    TFormaStep::DirectionToAngles(c.axis.X, c.axis.Y, c.axis.Z, w.SurfaceAngles[0], w.SurfaceAngles[1],
                                  w.SurfaceAngles[2]);
    // These sentinels show whether a case that finds nothing leaves the ends as they were.
    Point e1{-1, -2, -3}, e2{-4, -5, -6};
    EXPECT_EQ(f.step.FindAxisEnds(c.origin.X, c.origin.Y, c.origin.Z, c.axis.X, c.axis.Y, c.axis.Z,
                                  w.SurfaceAngles[0], w.SurfaceAngles[1], e1.X, e1.Y, e1.Z, e2.X, e2.Y, e2.Z),
              c.found)
        << c.name;
    EXPECT_NEAR(e1.X, c.end1.X, 1e-9) << c.name;
    EXPECT_NEAR(e1.Y, c.end1.Y, 1e-9) << c.name;
    EXPECT_NEAR(e1.Z, c.end1.Z, 1e-9) << c.name;
    EXPECT_NEAR(e2.X, c.end2.X, 1e-9) << c.name;
    EXPECT_NEAR(e2.Y, c.end2.Y, 1e-9) << c.name;
    EXPECT_NEAR(e2.Z, c.end2.Z, 1e-9) << c.name;
  }
}

}  // namespace step_facets_test
