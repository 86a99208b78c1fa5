// What the markers show for the form's state, in their order, without a
// context.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "model_forms.h"

namespace model_markers_test {

using P = TFormaModel::PointT;
using MarkerT = TFormaModel::MarkerT;
using modeltest::ModelForms;

// Each colour differs from the others, so a marker's Colour shows which setting it came from: the
// brush for the dashed three-point segment, and X, Y or Z for the axis cylinders.
constexpr ui::Color kBrush = 0x111111, kX = 0x0000AA, kY = 0x00AA00, kZ = 0xAA0000;

// A plane face (id 7) with one straight edge and a cylinder face (id 8)
// with one circle.
struct Marked : ModelForms {
  TFormaModel& m = model;
  Marked() {
    settings.ColorModelBrush = kBrush;
    settings.ColorAxesX = kX;
    settings.ColorAxesY = kY;
    settings.ColorAxesZ = kZ;
    // The first appended face is read at index 1 and the second at index 2; the picked-face values
    // in the cases below (1 and 2) refer to these.
    m.AppendFace();
    m.Faces[1].FaceId = 7;
    m.Faces[1].Planar = 1;
    m.AppendFace();
    m.Faces[2].FaceId = 8;
    m.Faces[2].Cylindrical = 1;
    // The cylinder's axis runs along Z through (20, 0, 0), the same centre and axis as the circle
    // edge, so the found-circle case expects its dashed axis line at that point and direction.
    m.Faces[2].Normal = {0, 0, 1};
    m.Faces[2].Origin = {20, 0, 0};
    m.AppendLineEdge();
    m.LineEdges[1].Start = {0, 0, 0};
    m.LineEdges[1].End = {10, 0, 0};
    m.LineEdges[1].Middle = {5, 0, 0};
    m.AppendCircleEdge();
    TFormaModel::CircleEdgeT& c = m.CircleEdges[1];
    c.Center = {20, 0, 0};
    c.Axis = {0, 0, 1};
    c.Radius = 5;
    // Start and End coincide at (25, 0, 0) with Middle opposite at (15, 0, 0), so the
    // picked-circle case expects two spheres at one point and a third across the circle.
    c.Start = c.End = {25, 0, 0};
    c.Middle = {15, 0, 0};
  }
};

// Only Kind, Code, Size and Point are set; the other fields keep their defaults, so an expected
// sphere matches a produced one only if those are defaults too.
MarkerT Sphere(int code, double size, P p) { return {.Kind = MarkerT::Sphere, .Code = code, .Size = size, .Point = p}; }

// Prints only kind, code, size and point of each marker, so a failing comparison shows the
// produced plan's order and spheres, though not every field that may differ.
std::string Describe(const std::vector<MarkerT>& plan) {
  std::string text;
  for (const MarkerT& m : plan)
    text += std::to_string(m.Kind) + "/" + std::to_string(m.Code) + "/" + std::to_string(m.Size) + "(" +
            std::to_string(m.Point.X) + "," + std::to_string(m.Point.Y) + "," + std::to_string(m.Point.Z) + ") ";
  return text;
}

TEST(ModelMarkers, EachStateShowsItsMarkersInOrder) {
  const P origin{0, 0, 0};
  const struct Case {
    const char* name;
    std::function<void(TFormaModel&)> state;
    std::vector<MarkerT> expected;
  } cases[] = {
      {"nothing picked or fixed", [](TFormaModel&) {}, {}},
      {"a fixed point needs a selection mode",
       [](TFormaModel& m) { m.FixedPoint = {1, 2, 3}; }, {}},
      {"a fixed and a picked point in mode planes",
       [](TFormaModel& m) {
         m.SelectPlan.Checked = true;
         m.FixedPoint = {1, 2, 3};
         m.PickedPoint = {4, 5, 6};
       },
       {Sphere(3, 8, {1, 2, 3}), Sphere(4, 8, {4, 5, 6})}},
      {"the three-point placement joins the points that are set",
       [](TFormaModel& m) {
         m.PolyPoints[0].Point = {1, 0, 0};
         m.PolyPoints[1].Point = {2, 0, 0};
       },
       {Sphere(2, 10, {1, 0, 0}), Sphere(2, 10, {2, 0, 0}),
        {.Kind = MarkerT::Segment, .Size = 2, .Point = {1, 0, 0}, .End = {2, 0, 0}, .Dashed = true,
         .Colour = kBrush}}},
      {"the pole", [](TFormaModel& m) { m.Pole = {7, 8, 9}; }, {Sphere(3, 12, {7, 8, 9})}},
      {"the axes",
       [](TFormaModel& m) { m.CheckBoxAxes.Checked = true; },
       {{.Kind = MarkerT::AxisCylinder, .Direction = {1, 0, 0}, .Forward = 100, .Dashed = true, .Colour = kX},
        {.Kind = MarkerT::AxisCylinder, .Direction = {0, 1, 0}, .Forward = 100, .Dashed = true, .Colour = kY},
        {.Kind = MarkerT::AxisCylinder, .Direction = {0, 0, 1}, .Forward = 100, .Dashed = true, .Colour = kZ},
        Sphere(1, 8, origin)}},
      {"a picked loop of a plane face in mode contour",
       [](TFormaModel& m) {
         m.SelectBlock.Checked = true;
         m.PickedFace = 1;
         // A negative loop number is passed through unchanged: the expected LoopPolyline carries
         // Id -4.
         m.PickedLoop = -4;
         m.PickedPoint = {1, 1, 0};
       },
       {Sphere(0, 8, {1, 1, 0}), {.Kind = MarkerT::LoopPolyline, .Id = -4}, Sphere(0, 8, {1, 1, 0})}},
      {"a picked straight edge in mode points and edges",
       [](TFormaModel& m) {
         m.SelectLine.Checked = true;
         m.PickedLineEdge = 1;
         // The expected plan reads: picked point (code 4, size 8), edge start (code 2, size 6),
         // end and middle (code 1, size 4), the picked point again (code 0, size 8), then the edge
         // polyline with Id 31.
         m.PickedOrientedEdge = 31;
         m.PickedPoint = {10, 0, 0};
       },
       {Sphere(4, 8, {10, 0, 0}), Sphere(2, 6, {0, 0, 0}), Sphere(1, 4, {10, 0, 0}), Sphere(1, 4, {5, 0, 0}),
        Sphere(0, 8, {10, 0, 0}), {.Kind = MarkerT::EdgePolyline, .Id = 31}}},
      {"a picked circle edge",
       [](TFormaModel& m) {
         m.SelectLine.Checked = true;
         m.PickedCircleEdge = 1;
       },
       {Sphere(1, 4, {25, 0, 0}), Sphere(1, 4, {25, 0, 0}), Sphere(1, 4, {15, 0, 0})}},
      {"a circle found on a cylinder, with the cylinder's axis",
       [](TFormaModel& m) {
         m.SelectRot.Checked = true;
         m.PickedFace = 2;
         m.PickedCircleEdge = 1;
         // Expected: the circle of radius 5 about its centre, a small sphere at the centre, then
         // the cylinder's axis as a dashed line reaching 65535 both ways.
         m.CircleFound = 1;
       },
       {{.Kind = MarkerT::Circle, .Point = {20, 0, 0}, .Direction = {0, 0, 1}, .Radius = 5},
        Sphere(0, 4, {20, 0, 0}),
        {.Kind = MarkerT::Line, .Point = {20, 0, 0}, .Direction = {0, 0, 1}, .Forward = 65535, .Backward = 65535,
         .Dashed = true}}},
      {"a fixed edge, solid",
       [](TFormaModel& m) {
         m.FixedLinePoint = {1, 1, 1};
         // With no selection mode checked a fixed edge still shows, and without Dashed it is drawn
         // solid.
         m.FixedLineDirection = {0, 1, 0};
       },
       {{.Kind = MarkerT::Line, .Point = {1, 1, 1}, .Direction = {0, 1, 0}, .Forward = 65535, .Backward = 65535}}},
      {"the hole finder's holes", [](TFormaModel& m) { m.GroupBoxSelectDrill.Visible = true; },
       {{.Kind = MarkerT::HoleMarkers}}},
      {"nothing while a pick is requested",
       [](TFormaModel& m) {
         m.Pole = {7, 8, 9};
         m.CheckBoxAxes.Checked = true;
         // A pending pick request empties the plan even though the pole and the axes would
         // otherwise add markers.
         m.PickRequest = 1;
       },
       {}},
  };
  for (const Case& c : cases) {
    // A fresh fixture for each case keeps one case's state out of the next.
    Marked f;
    c.state(f.m);
    const std::vector<MarkerT> plan = f.m.MarkerPlan();
    EXPECT_EQ(plan, c.expected) << c.name << ": " << Describe(plan);
  }
}

}  // namespace model_markers_test
