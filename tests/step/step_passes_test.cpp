// The entity passes: the records and links they leave for the face assembly,
// on files of a real writer and on hand-written instances.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "step_forms.h"

namespace step_passes_test {

using namespace steptest;
using T = TFormaStep;

// The tables that a writer's pcurves (the 2D curves of the edges on each
// surface) add to: their lines, circles, ellipses and B-splines with their
// points, directions and vectors, and the surface and seam curves that hold
// them. Everything else does not depend on whether pcurves are written.
Tables WithoutPcurveTables(Tables t) {
  // Counts is edited on the by-value copy, so the caller's Tables stay intact. Erasing a kind a
  // file never has, such as Ellipse for the box, leaves the map unchanged, so one list serves
  // every case.
  for (const char* kind : {"Cartesian_Point", "Direction", "Vector", "Line", "Circle", "Ellipse",
                           "B_Spline_Curve_With_Knots", "Surface_Curve"})
    t.Counts.erase(kind);
  // Only Counts loses keys. EdgeGeometry, FaceSurfaces and the link totals come back as loaded, so
  // a difference in those links between the two files of a case still fails the comparison.
  return t;
}

// Each case is loaded from two files, name.stp and name_plain.stp, and both must match one
// expected Tables once the pcurve kinds are dropped. Fields a case leaves out of its designated
// initializer keep their defaults. So the sphere also expects the default EdgeGeometry and edge
// totals, and only revolved_spline expects a non-default PlacedWithoutRefDirection.
TEST(StepPasses, FilesOfARealWriterGiveTheSameLinksWithAndWithoutPcurves) {
  using M = std::map<std::string, int>;
  // The box case is a worked check of the totals. Its 12 edge curves appear 24 times as oriented
  // edges, all 24 of them in loops. Its 6 faces give 6 face bounds, each with its loop.
  const struct Case {
    // Over the box, plate_1_hole adds one cylinder face and three edge curves, two circles and a
    // line, giving 15 edge curves of which 13 are lines. It has 9 bounds for 7 faces, so some
    // faces carry more than one bound.
    const char* name;
    // Compared with == as a whole, so every field of Tables counts: a case states its value or
    // accepts the default.
    Tables expected;
  } cases[] = {
      {"box",
       {.Counts = M{{"Advanced_Face", 6}, {"Axis2_Placement_3D", 7}, {"Closed_Shell", 1}, {"Edge_Curve", 12},
                    {"Edge_Loop", 6}, {"Face_Bound", 6}, {"Oriented_Edge", 24}, {"Plane", 6}, {"Vertex_Point", 8}},
        .EdgeGeometry = M{{"Line", 12}}, .EdgesWithVertexPoints = 12, .OrientedEdgesLinked = 24, .LoopEdges = 24,
        .FaceSurfaces = M{{"Plane", 6}}, .FaceBounds = 6, .BoundsWithLoop = 6, .FullyPlaced = 6,
        .ShellSizes = {6}, .ShellFacesFound = 6}},
      {"plate_1_hole",
       {.Counts = M{{"Advanced_Face", 7}, {"Axis2_Placement_3D", 10}, {"Closed_Shell", 1},
                    {"Cylindrical_Surface", 1}, {"Edge_Curve", 15}, {"Edge_Loop", 9}, {"Face_Bound", 9},
                    {"Oriented_Edge", 30}, {"Plane", 6}, {"Vertex_Point", 10}},
        .EdgeGeometry = M{{"Circle", 2}, {"Line", 13}}, .EdgesWithVertexPoints = 15, .OrientedEdgesLinked = 30,
        .LoopEdges = 30, .FaceSurfaces = M{{"Cylinder", 1}, {"Plane", 6}}, .FaceBounds = 9, .BoundsWithLoop = 9,
        .FullyPlaced = 9, .ShellSizes = {7}, .ShellFacesFound = 7}},
      {"plate_4_holes",
       {.Counts = M{{"Advanced_Face", 10}, {"Axis2_Placement_3D", 19}, {"Closed_Shell", 1},
                    {"Cylindrical_Surface", 4}, {"Edge_Curve", 24}, {"Edge_Loop", 18}, {"Face_Bound", 18},
                    {"Oriented_Edge", 48}, {"Plane", 6}, {"Vertex_Point", 16}},
        .EdgeGeometry = M{{"Circle", 8}, {"Line", 16}}, .EdgesWithVertexPoints = 24, .OrientedEdgesLinked = 48,
        .LoopEdges = 48, .FaceSurfaces = M{{"Cylinder", 4}, {"Plane", 6}}, .FaceBounds = 18, .BoundsWithLoop = 18,
        .FullyPlaced = 18, .ShellSizes = {10}, .ShellFacesFound = 10}},
      {"cylinder",
       {.Counts = M{{"Advanced_Face", 3}, {"Axis2_Placement_3D", 6}, {"Closed_Shell", 1},
                    {"Cylindrical_Surface", 1}, {"Edge_Curve", 3}, {"Edge_Loop", 3}, {"Face_Bound", 3},
                    {"Oriented_Edge", 6}, {"Plane", 2}, {"Vertex_Point", 2}},
        .EdgeGeometry = M{{"Circle", 2}, {"Line", 1}}, .EdgesWithVertexPoints = 3, .OrientedEdgesLinked = 6,
        .LoopEdges = 6, .FaceSurfaces = M{{"Cylinder", 1}, {"Plane", 2}}, .FaceBounds = 3, .BoundsWithLoop = 3,
        .FullyPlaced = 5, .ShellSizes = {3}, .ShellFacesFound = 3}},
      {"cone",
       {.Counts = M{{"Advanced_Face", 3}, {"Axis2_Placement_3D", 6}, {"Closed_Shell", 1}, {"Conical_Surface", 1},
                    {"Edge_Curve", 3}, {"Edge_Loop", 3}, {"Face_Bound", 3}, {"Oriented_Edge", 6}, {"Plane", 2},
                    {"Vertex_Point", 2}},
        .EdgeGeometry = M{{"Circle", 2}, {"Line", 1}}, .EdgesWithVertexPoints = 3, .OrientedEdgesLinked = 6,
        .LoopEdges = 6, .FaceSurfaces = M{{"Cone", 1}, {"Plane", 2}}, .FaceBounds = 3, .BoundsWithLoop = 3,
        .FullyPlaced = 5, .ShellSizes = {3}, .ShellFacesFound = 3}},
      {"cone_tip",
       {.Counts = M{{"Advanced_Face", 2}, {"Axis2_Placement_3D", 4}, {"Closed_Shell", 1}, {"Conical_Surface", 1},
                    {"Edge_Curve", 2}, {"Edge_Loop", 2}, {"Face_Bound", 2}, {"Oriented_Edge", 4}, {"Plane", 1},
                    {"Vertex_Point", 2}},
        .EdgeGeometry = M{{"Circle", 1}, {"Line", 1}}, .EdgesWithVertexPoints = 2, .OrientedEdgesLinked = 4,
        .LoopEdges = 4, .FaceSurfaces = M{{"Cone", 1}, {"Plane", 1}}, .FaceBounds = 2, .BoundsWithLoop = 2,
        .FullyPlaced = 3, .ShellSizes = {2}, .ShellFacesFound = 2}},
      {"torus",
       {.Counts = M{{"Advanced_Face", 1}, {"Axis2_Placement_3D", 4}, {"Closed_Shell", 1}, {"Edge_Curve", 2},
                    {"Edge_Loop", 1}, {"Face_Bound", 1}, {"Oriented_Edge", 4}, {"Toroidal_Surface", 1},
                    {"Vertex_Point", 1}},
        .EdgeGeometry = M{{"Circle", 2}}, .EdgesWithVertexPoints = 2, .OrientedEdgesLinked = 4, .LoopEdges = 4,
        .FaceSurfaces = M{{"Torus", 1}}, .FaceBounds = 1, .BoundsWithLoop = 1, .FullyPlaced = 3,
        .ShellSizes = {1}, .ShellFacesFound = 1}},
      // A whole sphere: its face bounded by a vertex loop alone.
      {"sphere",
       {.Counts = M{{"Advanced_Face", 1}, {"Axis2_Placement_3D", 2}, {"Closed_Shell", 1}, {"Face_Bound", 1},
                    {"Spherical_Surface", 1}, {"Vertex_Loop", 1}, {"Vertex_Point", 1}},
        .FaceSurfaces = M{{"Sphere", 1}}, .FaceBounds = 1, .BoundsWithLoop = 1, .FullyPlaced = 1,
        .ShellSizes = {1}, .ShellFacesFound = 1}},
      // The surface of revolution stands on an AXIS1_PLACEMENT.
      {"revolved_spline",
       {.Counts = M{{"Advanced_Face", 3}, {"Axis2_Placement_3D", 6}, {"Closed_Shell", 1}, {"Edge_Curve", 3},
                    {"Edge_Loop", 3}, {"Face_Bound", 3}, {"Oriented_Edge", 6}, {"Plane", 2},
                    {"Revolution_Surface", 1}, {"Vertex_Point", 2}},
        .EdgeGeometry = M{{"BSpline", 1}, {"Circle", 2}}, .EdgesWithVertexPoints = 3, .OrientedEdgesLinked = 6,
        .LoopEdges = 6, .FaceSurfaces = M{{"Plane", 2}, {"Revolution", 1}}, .FaceBounds = 3, .BoundsWithLoop = 3,
        .FullyPlaced = 4, .PlacedWithoutRefDirection = 1, .ShellSizes = {3}, .ShellFacesFound = 3}},
      {"extruded_ellipse",
       {.Counts = M{{"Advanced_Face", 3}, {"Axis2_Placement_3D", 6}, {"Closed_Shell", 1}, {"Edge_Curve", 3},
                    {"Edge_Loop", 3}, {"Face_Bound", 3}, {"Oriented_Edge", 6}, {"Plane", 2},
                    {"Surface_of_Linear_Extrusion", 1}, {"Vertex_Point", 2}},
        .EdgeGeometry = M{{"Ellipse", 2}, {"Line", 1}}, .EdgesWithVertexPoints = 3, .OrientedEdgesLinked = 6,
        .LoopEdges = 6, .FaceSurfaces = M{{"Extrusion", 1}, {"Plane", 2}}, .FaceBounds = 3, .BoundsWithLoop = 3,
        .FullyPlaced = 5, .ShellSizes = {3}, .ShellFacesFound = 3}},
      // Both sections and the seam are B-spline edges.
      {"lofted_spline",
       {.Counts = M{{"Advanced_Face", 3}, {"Axis2_Placement_3D", 3}, {"Closed_Shell", 1}, {"Edge_Curve", 3},
                    {"Edge_Loop", 3}, {"Face_Bound", 3}, {"Oriented_Edge", 6}, {"Plane", 2}, {"Vertex_Point", 2}},
        .EdgeGeometry = M{{"BSpline", 3}}, .EdgesWithVertexPoints = 3, .OrientedEdgesLinked = 6, .LoopEdges = 6,
        .FaceSurfaces = M{{"BSpline", 1}, {"Plane", 2}}, .FaceBounds = 3, .BoundsWithLoop = 3, .FullyPlaced = 2,
        .ShellSizes = {3}, .ShellFacesFound = 3}},
  };
  // Only EXPECT is used in this loop, so a failing file does not stop the rest, and each failure
  // carries the file name.
  for (const Case& c : cases) {
    for (const char* suffix : {".stp", "_plain.stp"}) {
      // A new PassesOnly for each file, so no record of one load is counted in the next.
      PassesOnly f;
      const std::string file = c.name + std::string(suffix);
      const Load load = LoadFile(f, Fixture(file));
      EXPECT_TRUE(load.Result) << file;
      EXPECT_EQ(WithoutPcurveTables(load.At), c.expected) << file;
      // The step tables are expected empty once the load returns. The record checks further down
      // therefore run inside the Inspect callback, while the tables are still filled.
      EXPECT_TRUE(TablesEmpty(f.step)) << file;
      // ValuesSkipped counts the numbers the reader did not take (five in the last test of this
      // file); a real writer's files must give none.
      EXPECT_EQ(f.model.LoadReport.ValuesSkipped, 0) << file;
      EXPECT_TRUE(f.model.LoadReport.StoreFull.empty()) << file;
    }
  }
}

// box.stp has 24 more lines and 24 more points than box_plain.stp (36 against 12, 51 against 27),
// as many as the box's 24 oriented edges. The plain file's 12 lines match its 12 line edges.
TEST(StepPasses, PcurvesAddTheirOwnLinesAndPoints) {
  const struct Case {
    const char* file;
    int lines, points;
  } cases[] = {{"box.stp", 36, 51}, {"box_plain.stp", 12, 27}};
  for (const Case& c : cases) {
    PassesOnly f;
    const Load load = LoadFile(f, Fixture(c.file));
    // Counts.at throws std::out_of_range if the kind is missing, which gtest reports as a failure
    // of the test rather than as a wrong count.
    EXPECT_EQ(load.At.Counts.at("Line"), c.lines) << c.file;
    EXPECT_EQ(load.At.Counts.at("Cartesian_Point"), c.points) << c.file;
  }
}

// Each lambda receives the step tables while they are filled. Records are read with at(i), where 1
// is the first record of that kind in file order.
TEST(StepPasses, SurfacesAndCurvesKeepTheirNumbers) {
  struct Case {
    const char* file;
    Inspect check;
  };
  const Case cases[] = {
      {"cylinder.stp",
       [](T& s) {
         const auto& c = *s.CylindricalSurfaces.at(1);
         // An exact comparison of doubles, so the radius written as 5 must be kept unchanged.
         EXPECT_EQ(c.Radius, 5);
         // An ASSERT in the lambda returns only from the lambda, so a missing placement ends this
         // case's checks before any null pointer is dereferenced.
         ASSERT_TRUE(c.Placement && c.Placement->Axis);
         EXPECT_EQ(c.Placement->Axis->Z, 1);
       }},
      {"cone_tip_plain.stp",
       [](T& s) {
         const auto& c = *s.ConicalSurfaces.at(1);
         EXPECT_EQ(c.Radius, 10);
         // atan(0.5) is about 0.4636; a tolerance is used because the file writes the angle with
         // finite digits.
         EXPECT_NEAR(c.SemiAngle, std::atan(0.5), 1e-9);  // radians as written
       }},
      {"torus_plain.stp",
       [](T& s) {
         const auto& t = *s.ToroidalSurfaces.at(1);
         EXPECT_EQ(t.MajorRadius, 20);
         EXPECT_EQ(t.MinorRadius, 5);
       }},
      {"extruded_ellipse_plain.stp",
       [](T& s) {
         const auto& x = *s.Extrusions.at(1);
         // All three links are checked before use, since a link to an instance that was not read
         // stays null.
         ASSERT_TRUE(x.SweptCurve && x.ExtrusionVector && x.ExtrusionVector->Direction);
         EXPECT_EQ(x.SweptCurve->SemiAxis1, 12);
         EXPECT_EQ(x.SweptCurve->SemiAxis2, 6);
         EXPECT_EQ(x.ExtrusionVector->Direction->Z, -1);  // as written
       }},
      {"revolved_spline.stp",
       [](T& s) {
         const auto& r = *s.RevolutionSurfaces.at(1);
         ASSERT_TRUE(r.AxisPlacement && r.AxisPlacement->Location && r.AxisPlacement->Axis);
         // An AXIS1_PLACEMENT has no ref direction; this is the one placement counted by
         // PlacedWithoutRefDirection = 1 above.
         EXPECT_EQ(r.AxisPlacement->RefDirection, nullptr);
         EXPECT_EQ(r.AxisPlacement->Axis->Z, 1);
         // The spline edge: four control points from (10, 0, 0) to (6, 0, 20).
         for (int i = 1; i <= s.EdgeCurves.Count; ++i) {
           const auto* b = s.EdgeCurves.at(i)->BSplineGeometry;
           if (!b) continue;
           // ControlPointHigh is the last index, so 3 means four points, ControlPoints[0] to [3].
           // The ASSERT keeps [3] in range.
           ASSERT_EQ(b->ControlPointHigh, 3);
           EXPECT_EQ(b->ControlPoints[0]->X, 10);
           EXPECT_EQ(b->ControlPoints[3]->Z, 20);
           EXPECT_EQ(b->Closed, 0);
         }
       }},
  };
  for (const Case& c : cases) {
    PassesOnly f;
    // The check is handed to LoadFile, which runs it on the tables during the load. Seen must be
    // true for each file, as well as the expectations inside the check.
    const Load load = LoadFile(f, Fixture(c.file), c.check);
    EXPECT_TRUE(load.Seen) << c.file;
  }
}

// Hand-written instances, for what no writer writes.
struct HandCase {
  // The name labels failures through SCOPED_TRACE, text is the STEP instances given to LoadText,
  // and check inspects the tables they produce.
  const char* name;
  std::string text;
  Inspect check;
};

void RunHandCases(const std::vector<HandCase>& cases) {
  for (const HandCase& c : cases) {
    // Adds the case name to every failure raised in this iteration, including those raised inside
    // the callback.
    SCOPED_TRACE(c.name);
    PassesOnly f;
    const Load load = LoadText(f, c.text, c.check);
    // Every hand case must load, reach its check and leave the tables empty, as the fixture files
    // do.
    EXPECT_TRUE(load.Result);
    EXPECT_TRUE(load.Seen);
    EXPECT_TRUE(TablesEmpty(f.step));
  }
}

// A point, two vertices on it and a placement, for the cases below.
const std::string kBase =
    "#1=CARTESIAN_POINT('',(0.,0.,0.));\n#2=CARTESIAN_POINT('',(1.,0.,0.));\n"
    "#3=VERTEX_POINT('',#1);\n#4=VERTEX_POINT('',#2);\n#5=DIRECTION('',(0.,0.,1.));\n"
    "#6=DIRECTION('',(1.,0.,0.));\n#7=AXIS2_PLACEMENT_3D('',#1,#5,#6);\n";

// Edge curves #30 to #33 reach a line, a circle, a B-spline and an ellipse through surface or seam
// curves #20 to #23. #34 names line #9 directly. #35 goes through #24, whose curve #77 does not
// exist, and #36 names an end vertex #88 that does not exist.
TEST(StepPasses, EdgeCurvesReachTheirCurvesDirectlyOrThroughSurfaceAndSeamCurves) {
  RunHandCases({{"edge curves",
                 kBase + "#8=VECTOR('',#6,1.);\n#9=LINE('',#1,#8);\n#10=CIRCLE('',#7,2.);\n"
                         "#11=B_SPLINE_CURVE_WITH_KNOTS('',1,(#1,#2),.UNSPECIFIED.,.F.,.F.,(2,2),(0.,1.),"
                         ".UNSPECIFIED.);\n#12=ELLIPSE('',#7,3.,1.);\n"
                         "#20=SURFACE_CURVE('',#9,(#99),.PCURVE_S1.);\n#21=SEAM_CURVE('',#10,(#99),.PCURVE_S1.);\n"
                         "#22=SURFACE_CURVE('',#11,(#99),.PCURVE_S1.);\n#23=SURFACE_CURVE('',#12,(#99),.PCURVE_S1.);\n"
                         "#24=SURFACE_CURVE('',#77,(#99),.PCURVE_S1.);\n"
                         "#30=EDGE_CURVE('',#3,#4,#20,.T.);\n#31=EDGE_CURVE('',#3,#4,#21,.T.);\n"
                         "#32=EDGE_CURVE('',#3,#4,#22,.F.);\n#33=EDGE_CURVE('',#3,#4,#23,.T.);\n"
                         "#34=EDGE_CURVE('',#3,#4,#9,.F.,.T.);\n#35=EDGE_CURVE('',#3,#4,#24,$);\n"
                         "#36=EDGE_CURVE('',#4,#88,#10,.T.);\n",
                 [](T& s) {
                   // All seven edge curves make records, including the ones with a missing curve
                   // or vertex.
                   ASSERT_EQ(s.EdgeCurves.Count, 7);
                   // edge returns a copy of the record; the pointer members being compared are
                   // copied with it.
                   auto edge = [&s](int i) { return *s.EdgeCurves.at(i); };
                   EXPECT_EQ(edge(1).LineGeometry, s.Lines.at(1));
                   EXPECT_EQ(edge(2).CircleGeometry, s.Circles.at(1));
                   EXPECT_EQ(edge(3).BSplineGeometry, s.BSplines.at(1));
                   EXPECT_EQ(edge(4).EllipseGeometry, s.Ellipses.at(1));
                   // Edge 5 (#34) names #9 directly and reaches the same line record that edge 1
                   // reaches through #20.
                   EXPECT_EQ(edge(5).LineGeometry, s.Lines.at(1));
                   // #24's curve #77 was never read, so edge 6 keeps a record with all four
                   // geometry pointers null.
                   const auto& none = edge(6);
                   EXPECT_TRUE(!none.LineGeometry && !none.CircleGeometry && !none.EllipseGeometry &&
                               !none.BSplineGeometry);
                   // Exactly one geometry each.
                   for (int i = 1; i <= 5; ++i) {
                     const auto& e = edge(i);
                     // !! turns each pointer into 0 or 1, so the sum counts the geometries that
                     // are set.
                     EXPECT_EQ(!!e.LineGeometry + !!e.CircleGeometry + !!e.EllipseGeometry + !!e.BSplineGeometry, 1)
                         << i;
                   }
                   EXPECT_EQ(edge(1).StartVertex, s.VertexPoints.at(1));
                   EXPECT_EQ(edge(1).EndVertex, s.VertexPoints.at(2));
                   EXPECT_EQ(edge(7).StartVertex, s.VertexPoints.at(2));
                   EXPECT_EQ(edge(7).EndVertex, nullptr);  // no instance #88
                   EXPECT_EQ(edge(7).CircleGeometry, s.Circles.at(1));
                   // #34 gives two values after its curve, .F. then .T., and its sense is "T".
                   // #35's $ gives the empty string.
                   const std::string senses[] = {"T", "T", "F", "T", "T", "", "T"};
                   for (int i = 1; i <= 7; ++i) EXPECT_EQ(edge(i).SameSense, senses[i - 1]) << i;
                   // The five are #20 to #24: seam curve #21 shares the table, and #24 is kept
                   // though its curve is unknown.
                   EXPECT_EQ(s.SurfaceCurves.Count, 5);
                   // The second record is seam curve #21, whose 3D curve is circle #10.
                   EXPECT_EQ(s.SurfaceCurves.at(2)->Curve3DId, 10);
                 }}});
}

// Cone #10 (radius and angle 0), cylinder #13 (radius 0) and cylinder #14 (no radius) make no
// record. Links to the missing #99 still leave a record.
TEST(StepPasses, PlacementsAndSurfacesTakeTheirOwnConditions) {
  RunHandCases(
      {{"placements and surfaces",
        kBase + "#8=AXIS2_PLACEMENT_3D('',#1,#5,$);\n#9=AXIS1_PLACEMENT('',#2,#6);\n"
                "#10=CONICAL_SURFACE('',#7,0.,0.);\n#11=CONICAL_SURFACE('',#7,0.,0.5);\n"
                "#12=CONICAL_SURFACE('',#7,5.);\n#13=CYLINDRICAL_SURFACE('',#7,0.);\n"
                "#14=CYLINDRICAL_SURFACE('',#7);\n#15=CYLINDRICAL_SURFACE('',#7,4.);\n"
                "#16=TOROIDAL_SURFACE('',#7,10.,2.);\n#17=DEGENERATE_TOROIDAL_SURFACE('',#8,2.,10.,.T.);\n"
                "#18=SURFACE_OF_REVOLUTION('',#99,#9);\n#19=PLANE('',#8);\n#20=VECTOR('',#5,2.);\n"
                "#21=ELLIPSE('',#7,3.,1.);\n#22=SURFACE_OF_LINEAR_EXTRUSION('',#21,#20);\n"
                "#30=ADVANCED_FACE('',(),#10,.T.);\n#31=ADVANCED_FACE('',(),#11,.F.);\n",
        [](T& s) {
          // The three are #7, #8 and AXIS1_PLACEMENT #9, which shares the table.
          ASSERT_EQ(s.Axis2Placements.Count, 3);
          const auto& full = *s.Axis2Placements.at(1);
          EXPECT_EQ(full.Location, s.CartesianPoints.at(1));
          EXPECT_EQ(full.Axis, s.Directions.at(1));
          EXPECT_EQ(full.RefDirection, s.Directions.at(2));
          EXPECT_EQ(s.Axis2Placements.at(2)->RefDirection, nullptr);  // "$"
          // The AXIS1 record keeps Id 9, location #2 and axis #6 (Directions.at(2)), with no ref
          // direction.
          const auto& axis1 = *s.Axis2Placements.at(3);
          EXPECT_EQ(axis1.Id, 9);
          EXPECT_EQ(axis1.Location, s.CartesianPoints.at(2));
          EXPECT_EQ(axis1.Axis, s.Directions.at(2));
          EXPECT_EQ(axis1.RefDirection, nullptr);
          // A cone needs a radius or an angle, a cylinder a radius.
          ASSERT_EQ(s.ConicalSurfaces.Count, 2);
          // Cone #10 made no record, so the first cone record is #11, kept for its angle 0.5
          // although its radius is 0.
          EXPECT_EQ(s.ConicalSurfaces.at(1)->Id, 11);
          EXPECT_EQ(s.ConicalSurfaces.at(1)->SemiAngle, 0.5);
          // #12 gives only a radius; its missing angle reads as 0.
          EXPECT_EQ(s.ConicalSurfaces.at(2)->Radius, 5);
          EXPECT_EQ(s.ConicalSurfaces.at(2)->SemiAngle, 0);
          EXPECT_EQ(s.ConicalSurfaces.at(2)->Placement, s.Axis2Placements.at(1));
          ASSERT_EQ(s.CylindricalSurfaces.Count, 1);
          // #15 is the only cylinder record, after #13 and #14 were turned down.
          EXPECT_EQ(s.CylindricalSurfaces.at(1)->Id, 15);
          EXPECT_EQ(s.CylindricalSurfaces.at(1)->Radius, 4);
          ASSERT_EQ(s.ToroidalSurfaces.Count, 1);
          EXPECT_EQ(s.ToroidalSurfaces.at(1)->MinorRadius, 2);
          ASSERT_EQ(s.DegenerateToroidalSurfaces.Count, 1);
          // #17 keeps its values in the order written, 2 as major and 10 as minor, on placement
          // #8, which has no ref direction.
          EXPECT_EQ(s.DegenerateToroidalSurfaces.at(1)->MajorRadius, 2);
          EXPECT_EQ(s.DegenerateToroidalSurfaces.at(1)->Placement, s.Axis2Placements.at(2));
          // &axis1 is the AXIS1 record itself. The revolution surface links to it although its
          // swept curve #99 does not exist.
          EXPECT_EQ(s.RevolutionSurfaces.at(1)->AxisPlacement, &axis1);
          EXPECT_EQ(s.Planes.at(1)->Placement, s.Axis2Placements.at(2));
          EXPECT_EQ(s.Extrusions.at(1)->SweptCurve, s.Ellipses.at(1));
          EXPECT_EQ(s.Extrusions.at(1)->ExtrusionVector, s.Vectors.at(1));
          EXPECT_EQ(s.Vectors.at(1)->Direction, s.Directions.at(1));
          // A face on a cone that made no record has no surface.
          ASSERT_EQ(s.AdvancedFaces.Count, 2);
          // Face #30 names cone #10, which made no record, so its cone link is null. Face #31
          // links cone #11.
          EXPECT_EQ(s.AdvancedFaces.at(1)->ConeSurface, nullptr);
          EXPECT_EQ(s.AdvancedFaces.at(2)->ConeSurface, s.ConicalSurfaces.at(1));
          // The lines no pass took stay until the load ends.
          int left = 0;
          // Counts the text lines that still hold a cone or a cylinder: the three turned down,
          // #10, #13 and #14. The lines of #11, #12 and #15, which made records, are gone from
          // TextLines.
          for (const std::string& line : s.TextLines) left += line.find("CONICAL") != std::string::npos ||
                                                              line.find("CYLINDRICAL") != std::string::npos;
          EXPECT_EQ(left, 3);
        }}});
}

TEST(StepPasses, BSplinesKeepTheirControlPointsUpToTheFirstBracket) {
  std::string points;
  // Points #1 to #16 each have an X equal to their number, so a control point can be identified by
  // its Id.
  for (int i = 1; i <= 16; ++i) points += "#" + std::to_string(i) + "=CARTESIAN_POINT('',(" + std::to_string(i) + ".,0.,0.));\n";
  RunHandCases(
      {{"B-splines",
        points +
            "#20=B_SPLINE_SURFACE_WITH_KNOTS('',3,3,((#1,#2,#3,#4),(#5,#6,#7,#8),(#9,#10,#11,#12),\n"
            "(#13,#14,#15,#16)),.UNSPECIFIED.,.F.,.F.,.F.,(4,4),(4,4),(0.,1.),(0.,1.),.UNSPECIFIED.);\n"
            "#21=(BOUNDED_CURVE()B_SPLINE_CURVE(2,(#5,#6,#7),.UNSPECIFIED.,.T.,.F.)B_SPLINE_CURVE_WITH_KNOTS((3,3),"
            "(0.,1.),.UNSPECIFIED.)CURVE()GEOMETRIC_REPRESENTATION_ITEM()RATIONAL_B_SPLINE_CURVE((1.,1.,1.))"
            "REPRESENTATION_ITEM(''));\n"
            "#22=B_SPLINE_CURVE_WITH_KNOTS('NONE',1,(#1,#99,#2),.UNSPECIFIED.,.F.,.T.,(2,1,2),(0.,0.5,1.),"
            ".UNSPECIFIED.);\n"
            "#1234567=B_SPLINE_CURVE_WITH_KNOTS('',1,(#1,#2),.UNSPECIFIED.,.F.,.F.,(2,2),(0.,1.),.UNSPECIFIED.);\n",
        [](T& s) {
          // The three are #20, #21 and #22; #1234567, a number the reader does not take, makes
          // none.
          ASSERT_EQ(s.BSplines.Count, 3);
          auto ids = [&s](int i) {
            std::vector<int> out;
            const auto& b = *s.BSplines.at(i);
            // For every record looked at, ControlPointHigh + 1 must equal the number of points
            // held.
            EXPECT_EQ(b.ControlPointHigh + 1, static_cast<int>(b.ControlPoints.size()));
            for (const auto* p : b.ControlPoints) out.push_back(p->Id);
            return out;
          };
          // A surface: the first row of its grid.
          EXPECT_EQ(s.BSplines.at(1)->Id, 20);
          // Surface #20's 4 by 4 grid keeps only its first row, #1 to #4.
          EXPECT_EQ(ids(1), (std::vector<int>{1, 2, 3, 4}));
          EXPECT_EQ(s.BSplines.at(1)->Closed, 0);
          // A complex instance; .T. between two parameters closes it.
          EXPECT_EQ(s.BSplines.at(2)->Id, 21);
          EXPECT_EQ(ids(2), (std::vector<int>{5, 6, 7}));
          EXPECT_EQ(s.BSplines.at(2)->Closed, 1);
          // A point that was not read adds nothing.
          EXPECT_EQ(ids(3), (std::vector<int>{1, 2}));
          // #22 lists #1, #99 and #2. Without #99 two points remain, so ControlPointHigh is 1 and
          // ids(3) is {1, 2}.
          EXPECT_EQ(s.BSplines.at(3)->ControlPointHigh, 1);
          // #22 is expected closed as well.
          EXPECT_EQ(s.BSplines.at(3)->Closed, 1);
        }}});
}

TEST(StepPasses, LoopsBoundsFacesAndShellsListTheirRecords) {
  // faceList holds #1000 to #1299. substr(1) drops its opening bracket, because #71's list is
  // already opened by "(#60,#61,#62,".
  std::string faceList = "(";
  for (int i = 0; i < 300; ++i) faceList += (i ? ",#" : "#") + std::to_string(1000 + i);
  faceList += ")";
  RunHandCases(
      {{"loops, bounds, faces and shells",
        kBase + "#8=VECTOR('',#6,1.);\n#9=LINE('',#1,#8);\n#10=PLANE('',#7);\n"
                "#11=B_SPLINE_CURVE_WITH_KNOTS('',1,(#1,#2),.UNSPECIFIED.,.F.,.F.,(2,2),(0.,1.),.UNSPECIFIED.);\n"
                "#12=PLANE('',#7);\n#12=B_SPLINE_SURFACE_WITH_KNOTS('',1,1,((#1,#2),(#1,#2)),.UNSPECIFIED.,.F.,.F.,"
                ".F.,(2,2),(2,2),(0.,1.),(0.,1.),.UNSPECIFIED.);\n"
                "#20=EDGE_CURVE('',#3,#4,#9,.T.);\n#21=EDGE_CURVE('',#4,#3,#9,.T.);\n"
                "#30=ORIENTED_EDGE('',*,*,#20,.T.);\n#31=ORIENTED_EDGE('',*,*,#21,.F.);\n"
                "#32=ORIENTED_EDGE('NONE',*,*,#20,$);\n#33=ORIENTED_EDGE('',*,*,#21,.F.,.T.);\n"
                "#40=EDGE_LOOP('',(#30,#31,#30,#99,#32));\n#41=VERTEX_LOOP('',#3);\n"
                "#50=FACE_BOUND('',#40,.T.);\n#51=FACE_OUTER_BOUND('',#41,.F.);\n#52=FACE_BOUND('',#41,#40,$);\n"
                "#53=FACE_OUTER_BOUND('',#40,.T.);\n"
                "#60=ADVANCED_FACE('',(#50,#51,#52,#53),#10,.F.);\n#61=ADVANCED_FACE('',(#52),#12,.T.);\n"
                "#62=ADVANCED_FACE('',(#50),#99);\n"
                "#70=CLOSED_SHELL('',(#60,#61,#62));\n#71=CLOSED_SHELL('',(#60,#61,#62," +
            faceList.substr(1) + ");\n",
        [](T& s) {
          // #32's $ is recorded as "*". #33, with .F. then .T., is recorded as "T".
          const std::string orientations[] = {"T", "F", "*", "T"};
          for (int i = 1; i <= 4; ++i) EXPECT_EQ(s.OrientedEdges.at(i)->Orientation, orientations[i - 1]) << i;
          EXPECT_EQ(s.OrientedEdges.at(2)->EdgeCurve, s.EdgeCurves.at(2));
          // The same edge twice is held twice; an unknown one is skipped.
          const auto& loop = *s.EdgeLoops.at(1);
          // #40 lists #30, #31, #30, #99 and #32, which gives four edges: #30 twice and #99
          // dropped.
          ASSERT_EQ(loop.EdgeCount, 4);
          const T::Oriented_EdgeT* listed[] = {s.OrientedEdges.at(1), s.OrientedEdges.at(2), s.OrientedEdges.at(1),
                                               s.OrientedEdges.at(3)};
          // Edges is indexed from 1, Edges[1] to Edges[EdgeCount].
          for (int i = 1; i <= 4; ++i) EXPECT_EQ(loop.Edges[i], listed[i - 1]) << i;
          EXPECT_EQ(s.VertexLoops.at(1)->VertexPoint, s.VertexPoints.at(1));
          // Bounds: an edge loop, else a vertex loop.
          const auto& inner = *s.FaceBounds.at(1);
          EXPECT_EQ(inner.EdgeLoop, &loop);
          EXPECT_EQ(inner.Orientation, "T");
          // #52 names vertex loop #41 and edge loop #40 and gives $, recorded as "*". Both loops
          // are linked.
          const auto& both = *s.FaceBounds.at(2);
          EXPECT_EQ(both.VertexLoop, s.VertexLoops.at(1));
          EXPECT_EQ(both.EdgeLoop, &loop);
          EXPECT_EQ(both.Orientation, "*");
          // FACE_OUTER_BOUND records go to their own table. #51 is the first, on a vertex loop
          // alone.
          EXPECT_EQ(s.FaceOuterBounds.at(1)->VertexLoop, s.VertexLoops.at(1));
          EXPECT_EQ(s.FaceOuterBounds.at(1)->EdgeLoop, nullptr);
          EXPECT_EQ(s.FaceOuterBounds.at(1)->Orientation, "F");
          // Faces: bounds in their lists, the first of each kind first.
          ASSERT_EQ(s.AdvancedFaces.Count, 3);
          const auto& face = *s.AdvancedFaces.at(1);
          EXPECT_EQ(face.SameSense, "F");
          EXPECT_EQ(face.PlaneSurface, s.Planes.at(1));
          // #60 lists #50, #51, #52 and #53. The FACE_BOUNDs #50 and #52 go to Bounds and the
          // FACE_OUTER_BOUNDs #51 and #53 go to OuterBounds, each in list order.
          ASSERT_EQ(face.BoundCount, 2);
          EXPECT_EQ(face.Bounds[1], s.FaceBounds.at(1));
          EXPECT_EQ(face.Bounds[2], s.FaceBounds.at(2));
          EXPECT_EQ(face.FirstBound, s.FaceBounds.at(1));
          ASSERT_EQ(face.OuterBoundCount, 2);
          EXPECT_EQ(face.OuterBounds[1], s.FaceOuterBounds.at(1));
          EXPECT_EQ(face.FirstOuterBound, s.FaceOuterBounds.at(1));
          // Two records numbered 12: the B-spline table is searched first.
          EXPECT_EQ(s.AdvancedFaces.at(2)->BSplineSurface, s.BSplines.at(2));
          EXPECT_EQ(s.AdvancedFaces.at(2)->PlaneSurface, nullptr);
          // #62 gives no sense, recorded as empty, and names a surface #99 that does not exist.
          EXPECT_EQ(s.AdvancedFaces.at(3)->SameSense, "");
          // Shells keep every face number of their row, however many.
          ASSERT_EQ(s.ClosedShells.Count, 2);
          const auto& shell = *s.ClosedShells.at(1);
          // FaceIds holds numbers, not links, indexed from 1.
          ASSERT_EQ(shell.FaceIdCount, 3);
          EXPECT_EQ(shell.FaceIds[1], 60);
          EXPECT_EQ(shell.FaceIds[3], 62);
          const auto& large = *s.ClosedShells.at(2);
          // 3 + 300 = 303. Index 253 is the 250th added number, 1000 + 249, and index 303 is the
          // last, 1299.
          ASSERT_EQ(large.FaceIdCount, 303);
          EXPECT_EQ(large.FaceIds[253], 1000 + 249);
          EXPECT_EQ(large.FaceIds[303], 1000 + 299);
          // The face lines stay for the shell stamping.
          int faces = 0;
          // All three ADVANCED_FACE lines remain in TextLines after the faces made their records.
          for (const std::string& line : s.TextLines) faces += line.find("ADVANCED_FACE") != std::string::npos;
          EXPECT_EQ(faces, 3);
        }}});
}

TEST(StepPasses, TheFirstRecordOfANumberIsTheOneLinked) {
  // Two instances numbered #1 on one line, two vertex points on the next, and #5 ending the text
  // without a semicolon.
  RunHandCases({{"duplicates, several instances on a line, a last instance without ;",
                 "#1=CARTESIAN_POINT('',(1.,0.,0.));#1=CARTESIAN_POINT('',(2.,0.,0.));\n"
                 "#3=VERTEX_POINT('',#1);#4=VERTEX_POINT('',#3);\n#5=VERTEX_POINT('',#1)",
                 [](T& s) {
                   // Both #1 make records. The first, with X = 1, is the one #3 links.
                   ASSERT_EQ(s.CartesianPoints.Count, 2);
                   ASSERT_EQ(s.VertexPoints.Count, 3);
                   EXPECT_EQ(s.VertexPoints.at(1)->Point, s.CartesianPoints.at(1));
                   EXPECT_EQ(s.CartesianPoints.at(1)->X, 1);
                   // A vertex point names no vertex point: only kinds read before it.
                   EXPECT_EQ(s.VertexPoints.at(2)->Point, nullptr);
                   // #5 is read although no semicolon ends it.
                   EXPECT_EQ(s.VertexPoints.at(3)->Id, 5);
                   EXPECT_EQ(s.VertexPoints.at(3)->Point, s.CartesianPoints.at(1));
                 }}});
}

TEST(StepPasses, InstanceNumber65535IsReadAndLinkedLikeAnyOther) {
  // A large file has an instance #65535; it ends no list that names it.
  RunHandCases({{"#65535",
                 "#65534=CARTESIAN_POINT('',(0.,0.,0.));\n#65535=CARTESIAN_POINT('',(65535.,0.,0.));\n"
                 "#65536=CARTESIAN_POINT('',(1.,0.,0.));\n"
                 "#1=VERTEX_POINT('',#65535);\n#2=VERTEX_POINT('',#65536);\n#3=LINE('',#65535,#1);\n"
                 "#4=EDGE_CURVE('',#1,#2,#3,.T.);\n#5=ORIENTED_EDGE('',*,*,#4,.T.);\n"
                 "#6=ORIENTED_EDGE('',*,*,#4,.F.);\n#7=EDGE_LOOP('',(#5,#65535,#6));\n"
                 "#8=CLOSED_SHELL('',(#9,#65535,#10));\n"
                 "#20=B_SPLINE_CURVE_WITH_KNOTS('',1,(#65534,#65535,#65536),.UNSPECIFIED.,.F.,.F.,(2,1,2),"
                 "(0.,0.5,1.),.UNSPECIFIED.);\n",
                 [](T& s) {
                   // The three points around 65535 each make a record, in file order.
                   ASSERT_EQ(s.CartesianPoints.Count, 3);
                   EXPECT_EQ(s.CartesianPoints.at(2)->Id, 65535);
                   EXPECT_EQ(s.VertexPoints.at(1)->Point, s.CartesianPoints.at(2));
                   // #7 lists #5, #65535 and #6. #65535 is a point, not an oriented edge, so it is
                   // skipped and the list goes on to #6, giving 2 edges.
                   EXPECT_EQ(s.EdgeLoops.at(1)->EdgeCount, 2);
                   const auto& shell = *s.ClosedShells.at(1);
                   // The shell keeps all three numbers, including #9 and #10, which have no
                   // instances, because FaceIds holds numbers rather than links.
                   ASSERT_EQ(shell.FaceIdCount, 3);
                   EXPECT_EQ(shell.FaceIds[2], 65535);
                   EXPECT_EQ(shell.FaceIds[3], 10);
                   // 2 means three points, #65534 to #65536, with #65535 among them.
                   EXPECT_EQ(s.BSplines.at(1)->ControlPointHigh, 2);
                 }}});
}

// 1e400 is beyond the largest double and 1e-400 below the smallest, and 1234567 is used both as a
// coordinate and as an instance number. #7's label contains a doubled quote.
TEST(StepPasses, NumbersTheReaderDoesNotTakeAreCountedAndUnstorableOnesMakeNoRecord) {
  PassesOnly f;
  const Load load = LoadText(f,
                             "#1=CARTESIAN_POINT('',(1.,2.,3.));\n#2=CARTESIAN_POINT('',(1.E400,2.,3.));\n"
                             "#3=CARTESIAN_POINT('',(1234567.,2.,3.));\n#1234567=CARTESIAN_POINT('',(1.,2.,3.));\n"
                             "#4=VERTEX_POINT('',#2);\n#5=VERTEX_POINT('',#1234567);\n"
                             "#6=CARTESIAN_POINT('',(1.E-400,2.,3.));\n#7=CARTESIAN_POINT('LABEL''S E',(1.,2.,3.));\n",
                             [](T& s) {
                               // The four records are #1, #3, #6 and #7; #2 and #1234567 make
                               // none.
                               ASSERT_EQ(s.CartesianPoints.Count, 4);
                               const int ids[] = {1, 3, 6, 7};
                               for (int i = 1; i <= 4; ++i) EXPECT_EQ(s.CartesianPoints.at(i)->Id, ids[i - 1]);
                               // The row ends at the number: the coordinates are not given.
                               const auto& cut = *s.CartesianPoints.at(2);
                               // #3 has 1234567 as its X, and all three coordinates are NoValue,
                               // not only X.
                               EXPECT_TRUE(cut.X == NoValue && cut.Y == NoValue && cut.Z == NoValue);
                               // at(3) is #6, whose 1e-400 leaves X as NoValue.
                               EXPECT_EQ(s.CartesianPoints.at(3)->X, NoValue);
                               // A label cut short by a doubled quote ends the row at its E.
                               EXPECT_EQ(s.CartesianPoints.at(4)->X, NoValue);
                               // Both vertex points make records, and both links are null, because
                               // #2 and #1234567 made no point.
                               ASSERT_EQ(s.VertexPoints.Count, 2);
                               EXPECT_EQ(s.VertexPoints.at(1)->Point, nullptr);
                               EXPECT_EQ(s.VertexPoints.at(2)->Point, nullptr);
                             });
  // The load still succeeds; the values it skips are only counted.
  EXPECT_TRUE(load.Result);
  // 1e400, the coordinate 1234567, the instance and the reference #1234567,
  // and 1e-400.
  EXPECT_EQ(f.model.LoadReport.ValuesSkipped, 5);
}

}  // namespace step_passes_test
