// Whole files through the face assembly: the faces, boundary points, edge
// records and shell stamps they leave in the model.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <tuple>
#include <vector>

#include "step_forms.h"

namespace step_faces_test {

using namespace steptest;
using Point = ModelArrays::PointT;
constexpr double pi = std::numbers::pi;

// Every face, point and edge carries the shell's number.
void ExpectStamped(const StepForms& f, int shell, const std::string& name) {
  const auto& m = f.model;
  for (int i = 1; i <= m.FaceCount; ++i) EXPECT_EQ(m.Faces[i].Shell, shell) << name << " face " << i;
  for (int i = 1; i <= m.LoopVertexCount; ++i) EXPECT_EQ(m.LoopVertices[i].Shell, shell) << name << " point " << i;
  for (int i = 1; i <= m.LineEdgeCount; ++i) EXPECT_EQ(m.LineEdges[i].Shell, shell) << name << " line " << i;
  for (int i = 1; i <= m.CircleEdgeCount; ++i) EXPECT_EQ(m.CircleEdges[i].Shell, shell) << name << " circle " << i;
  for (int i = 1; i <= m.MeshFacetCount; ++i) EXPECT_EQ(m.MeshFacets[i].Shell, shell) << name << " facet " << i;
}

// What a load made, without the instance numbers that differ between the
// writer's two settings.
struct Made {
  std::vector<std::tuple<double, double, double, double, int, int>> points;  // X, Y, Z, kind, inner, outer
  std::vector<std::tuple<double, double, double, double, double, double>> lines;
  std::vector<std::tuple<double, double, double, double>> circles;  // sweep, start angle, radius, middle X
  std::vector<std::tuple<double, double, double, int, int>> faces;  // normal, planar, cylindrical
  friend bool operator==(const Made&, const Made&) = default;
};
Made MadeBy(const StepForms& f) {
  const auto& m = f.model;
  Made made;
  for (int i = 1; i <= m.LoopVertexCount; ++i) {
    const auto& v = m.LoopVertices[i];
    made.points.emplace_back(v.X, v.Y, v.Z, v.PointKind, v.InnerBound, v.OuterBound);
  }
  for (int i = 1; i <= m.LineEdgeCount; ++i) {
    const auto& e = m.LineEdges[i];
    made.lines.emplace_back(e.Start.X, e.Start.Y, e.Start.Z, e.End.X, e.End.Y, e.End.Z);
  }
  for (int i = 1; i <= m.CircleEdgeCount; ++i) {
    const auto& e = m.CircleEdges[i];
    made.circles.emplace_back(e.Sweep, e.StartAngle, e.Radius, e.Middle.X);
  }
  for (int i = 1; i <= m.FaceCount; ++i) {
    const auto& face = m.Faces[i];
    made.faces.emplace_back(face.Normal.X, face.Normal.Y, face.Normal.Z, face.Planar, face.Cylindrical);
  }
  return made;
}

// One model window at a time: the reader writes into the latest.
Made MadeFrom(const char* file) {
  StepForms f;
  EXPECT_TRUE(f.step.LoadStepFile(Fixture(file))) << file;
  return MadeBy(f);
}

TEST(StepFaces, TheBoxIsSixPlaneFacesOfFourLineEdgesEach) {
  for (const char* file : {"box.stp", "box_plain.stp"}) {
    StepForms f;
    ASSERT_TRUE(f.step.LoadStepFile(Fixture(file))) << file;
    const auto& m = f.model;
    ASSERT_EQ(m.FaceCount, 6) << file;
    EXPECT_EQ(m.LineEdgeCount, 24) << file;
    EXPECT_EQ(m.CircleEdgeCount, 0) << file;
    EXPECT_TRUE(m.LoadErrors.empty()) << file;
    for (int i = 1; i <= m.FaceCount; ++i) {
      const auto& face = m.Faces[i];
      EXPECT_EQ(face.Planar, 1) << file;
      EXPECT_EQ(face.FaceId, face.FaceNumber) << file;
      EXPECT_NEAR(std::fabs(face.Normal.X) + std::fabs(face.Normal.Y) + std::fabs(face.Normal.Z), 1, 1e-12) << file;
      // Each face's line edges, and its points that end them.
      int lines = 0, points = 0;
      for (int k = 1; k <= m.LineEdgeCount; ++k) lines += m.LineEdges[k].Face == face.FaceId;
      for (int k = 1; k <= m.LoopVertexCount; ++k) {
        const auto& v = m.LoopVertices[k];
        if (v.Face != face.FaceId) continue;
        ++points;
        EXPECT_EQ(v.Planar, 1) << file;
        if (v.PointKind == 1) {
          EXPECT_EQ(m.LineEdges[v.LineEdgeIndex].Face, face.FaceId) << file;
        }
      }
      EXPECT_EQ(lines, 4) << file;
      // Both ends of each edge: the loop closes on its first point.
      EXPECT_EQ(points, 8) << file;
    }
    ExpectStamped(f, 16, file);
    // The face records are written and gone; the tables are empty after.
    EXPECT_EQ(f.step.AdvancedFaces.Count, 0) << file;
  }
  EXPECT_TRUE(MadeFrom("box.stp") == MadeFrom("box_plain.stp"));
}

TEST(StepFaces, APlateWithAHoleHasItsCirclesAsHalfRecords) {
  for (const char* file : {"plate_1_hole.stp", "plate_1_hole_plain.stp"}) {
    StepForms f;
    ASSERT_TRUE(f.step.LoadStepFile(Fixture(file))) << file;
    const auto& m = f.model;
    EXPECT_EQ(m.FaceCount, 7) << file;
    // Two circles, each walked by a plane face and by the cylinder.
    ASSERT_EQ(m.CircleEdgeCount, 8) << file;
    for (int i = 1; i <= m.CircleEdgeCount; i += 2) {
      const auto &first = m.CircleEdges[i], &second = m.CircleEdges[i + 1];
      EXPECT_NEAR(std::fabs(first.Sweep), pi, 1e-12) << file << i;
      EXPECT_EQ(first.Sweep, second.Sweep) << file << i;
      EXPECT_EQ(first.StartAngle, second.StartAngle) << file << i;
      EXPECT_EQ(first.OrientedEdge, second.OrientedEdge) << file << i;
      EXPECT_EQ(first.Radius, 3) << file << i;
      EXPECT_EQ(first.FromSpline, 0) << file << i;
    }
    for (int i = 1; i <= m.LoopVertexCount; ++i) {
      const auto& v = m.LoopVertices[i];
      if (v.PointKind != 2) continue;
      const auto& circle = m.CircleEdges[v.CircleEdgeIndex];
      EXPECT_EQ(circle.OrientedEdge, v.OrientedEdge) << file << i;
      EXPECT_NEAR(std::hypot(v.X - circle.Center.X, v.Y - circle.Center.Y, v.Z - circle.Center.Z), 3, 1e-9)
          << file << i;
    }
    EXPECT_TRUE(m.LoadErrors.empty()) << file;
    int cylinders = 0;
    for (int i = 1; i <= m.FaceCount; ++i) {
      cylinders += m.Faces[i].Cylindrical;
      if (m.Faces[i].Cylindrical) {
        EXPECT_EQ(m.Faces[i].Radius, 3) << file;
      }
    }
    EXPECT_EQ(cylinders, 1) << file;
    ExpectStamped(f, 16, file);
  }
  EXPECT_TRUE(MadeFrom("plate_1_hole.stp") == MadeFrom("plate_1_hole_plain.stp"));
}

// A square face of four line edges in the plane z = 0; Extra goes into the
// data section after it.
std::string Square(const std::string& placement, const std::string& sense, const std::string& extra = "") {
  return "ISO-10303-21;\nDATA;\n"
         "#1=CARTESIAN_POINT('',(0.,0.,0.));\n#2=CARTESIAN_POINT('',(10.,0.,0.));\n"
         "#3=CARTESIAN_POINT('',(10.,10.,0.));\n#4=CARTESIAN_POINT('',(0.,10.,0.));\n"
         "#5=VERTEX_POINT('',#1);\n#6=VERTEX_POINT('',#2);\n#7=VERTEX_POINT('',#3);\n#8=VERTEX_POINT('',#4);\n"
         "#9=DIRECTION('',(1.,0.,0.));\n#10=VECTOR('',#9,1.);\n#11=LINE('',#1,#10);\n"
         "#12=EDGE_CURVE('',#5,#6,#11,.T.);\n#13=EDGE_CURVE('',#6,#7,#11,.T.);\n"
         "#14=EDGE_CURVE('',#7,#8,#11,.T.);\n#15=EDGE_CURVE('',#8,#5,#11,.T.);\n"
         "#16=ORIENTED_EDGE('',*,*,#12,.T.);\n#17=ORIENTED_EDGE('',*,*,#13,.T.);\n"
         "#18=ORIENTED_EDGE('',*,*,#14,.T.);\n#19=ORIENTED_EDGE('',*,*,#15,.T.);\n"
         "#20=EDGE_LOOP('',(#16,#17,#18,#19));\n#21=FACE_OUTER_BOUND('',#20,.T.);\n"
         "#22=DIRECTION('',(0.,0.,1.));\n#23=" +
         placement + ";\n#24=PLANE('',#23);\n#25=ADVANCED_FACE('',(#21),#24," + sense + ");\n" + extra +
         "ENDSEC;\nEND-ISO-10303-21;\n";
}

TEST(StepFaces, PlaneFacesAreSetUpOrDroppedByTheirPlacement) {
  const struct Case {
    const char* name;
    std::string text;
    int faces;
    Point normal;
    int points;
    std::vector<std::string> errors;
  } cases[] = {
      {"a plane", Square("AXIS2_PLACEMENT_3D('',#1,#22,#9)", ".T."), 1, {0, 0, 1}, 8, {}},
      {"against its sense", Square("AXIS2_PLACEMENT_3D('',#1,#22,#9)", ".F."), 1, {0, 0, -1}, 8, {}},
      // A dropped face is told with its surface's kind.
      {"no reference direction", Square("AXIS2_PLACEMENT_3D('',#1,#22,$)", ".T."), 0, {}, 0,
       {"#25   \" Plane \""}},
      // The loop walked before the drop is not; the face's points stay only
      // when the surface was set up.
      {"no placement", Square("DIRECTION('',(0.,1.,0.))", ".T."), 0, {}, 0, {"#25   \" Plane \""}},
  };
  for (const auto& c : cases) {
    StepForms f;
    // A load that builds nothing says so.
    ASSERT_EQ(f.step.LoadStepText(c.text), c.points > 0) << c.name;
    ASSERT_EQ(f.model.FaceCount, c.faces) << c.name;
    EXPECT_EQ(f.model.LoopVertexCount, c.points) << c.name;
    EXPECT_EQ(f.model.LoadErrors, c.errors) << c.name;
    if (c.faces == 0) continue;
    const auto& face = f.model.Faces[1];
    EXPECT_EQ(face.Normal, c.normal) << c.name;
    EXPECT_EQ(face.FaceId, 25) << c.name;
    EXPECT_EQ(face.FaceNumber, 25) << c.name;
    EXPECT_EQ(face.Shell, 0) << c.name;  // listed by no shell
    for (int i = 1; i <= f.model.LoopVertexCount; ++i) {
      EXPECT_EQ(f.model.LoopVertices[i].OuterBound, 1) << c.name;
      EXPECT_EQ(f.model.LoopVertices[i].Loop, 20) << c.name;
    }
  }
}

// The text with each pair's first part replaced by its second.
std::string Edited(std::string text, const std::vector<std::pair<std::string, std::string>>& edits) {
  for (const auto& [from, to] : edits) {
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
  }
  return text;
}

TEST(StepFaces, LoopsCloseOnTheirFirstPointAndOnePointMakesNoFace) {
  const std::string square = Square("AXIS2_PLACEMENT_3D('',#1,#22,#9)", ".T.");
  const std::string threeEdges = "#20=EDGE_LOOP('',(#16,#17,#18));";
  const struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> edits;
    int faces;
    std::vector<double> kinds;  // of the points in order
  } cases[] = {
      {"a closed square", {}, 1, {1, 1, 1, 1, 1, 1, 1, 1}},
      {"three edges of it", {{"#20=EDGE_LOOP('',(#16,#17,#18,#19));", threeEdges}}, 1, {1, 1, 1, 1, 1, 1, 3}},
      {"three edges ending 0.0005 from the start",
       {{"#20=EDGE_LOOP('',(#16,#17,#18,#19));", threeEdges},
        {"#4=CARTESIAN_POINT('',(0.,10.,0.));", "#4=CARTESIAN_POINT('',(0.0005,0.,0.));"}},
       1,
       {1, 1, 1, 1, 1, 1}},
      {"a vertex loop alone",
       {{"#21=FACE_OUTER_BOUND('',#20,.T.);", "#21=FACE_OUTER_BOUND('',#26,.T.);\n#26=VERTEX_LOOP('',#5);"}},
       0,
       {4}},
      {"no bound at all", {{"#25=ADVANCED_FACE('',(#21),", "#25=ADVANCED_FACE('',(),"}}, 1, {}},
  };
  for (const auto& c : cases) {
    StepForms f;
    const bool loaded = f.step.LoadStepText(Edited(square, c.edits));
    // A load that builds nothing says so.
    EXPECT_EQ(loaded, f.model.LoopVertexCount > 0) << c.name;
    EXPECT_EQ(f.model.FaceCount, c.faces) << c.name;
    std::vector<double> kinds;
    for (int i = 1; i <= f.model.LoopVertexCount; ++i) kinds.push_back(f.model.LoopVertices[i].PointKind);
    EXPECT_EQ(kinds, c.kinds) << c.name;
    if (!kinds.empty() && kinds.back() == 3) {
      const auto& closing = f.model.LoopVertices[f.model.LoopVertexCount];
      EXPECT_EQ(Point(closing.X, closing.Y, closing.Z), Point(0, 0, 0)) << c.name;
    }
  }
}

// A face bounded by one closed circle of radius 10 about Z, on the surface
// that Surface (instance #12) gives.
std::string CircleFace(const std::string& surface) {
  return "ISO-10303-21;\nDATA;\n"
         "#1=CARTESIAN_POINT('',(10.,0.,0.));\n#2=VERTEX_POINT('',#1);\n#3=CARTESIAN_POINT('',(0.,0.,0.));\n"
         "#4=DIRECTION('',(0.,0.,1.));\n#5=DIRECTION('',(1.,0.,0.));\n#6=AXIS2_PLACEMENT_3D('',#3,#4,#5);\n"
         "#7=CIRCLE('',#6,10.);\n#8=EDGE_CURVE('',#2,#2,#7,.T.);\n#9=ORIENTED_EDGE('',*,*,#8,.T.);\n"
         "#10=EDGE_LOOP('',(#9));\n#11=FACE_OUTER_BOUND('',#10,.T.);\n#12=" +
         surface + ";\n#13=ADVANCED_FACE('',(#11),#12,.T.);\n#14=CLOSED_SHELL('',(#13));\nENDSEC;\nEND-ISO-10303-21;\n";
}

TEST(StepFaces, CurvedFacesAreWrittenWithTheirKindAndALoadErrorWhenNoBuilderCoversThem) {
  const struct Case {
    const char* surface;
    int faces;
    std::string error;  // the kind text of the load error, if any
    int points;         // of the closed circle: 120 segments, 360 on a torus
    int cylindrical, conical, toroidal, degenerate;  // flags of the face
    double radius, minorRadius, semiAngle;
  } cases[] = {
      // All its points lie at one level: the cylinder has no axis stretch.
      {"CYLINDRICAL_SURFACE('',#6,10.)", 1, "Cylindrical_Surface", 121, 1, 0, 0, 0, 10, 0, 0},
      {"TOROIDAL_SURFACE('',#6,20.,10.)", 1, "Toroidal_Surface", 361, 0, 0, 1, 0, 0, 10, 0},
      // A degenerate torus is a surface of its own kind: its face is no
      // toroidal face for the edges, so its circle gets the sweep's count.
      {"DEGENERATE_TOROIDAL_SURFACE('',#6,5.,10.,.T.)", 1, "Degenerate_Toroidal_Surface", 121, 0, 0, 0, 1, 0, 10, 0},
      // Dropped at the set-up: nothing walked, and told. A degenerate torus
      // takes a tube wider than its ring; a torus does not.
      {"DEGENERATE_TOROIDAL_SURFACE('',#6,0.,10.,.T.)", 0, "Degenerate_Toroidal_Surface", 0, 0, 0, 0, 0, 0, 0, 0},
      {"TOROIDAL_SURFACE('',#6,20.,0.)", 0, "Toroidal_Surface", 0, 0, 0, 0, 0, 0, 0, 0},
      // A surface of a kind the reader does not read: the boundary is
      // walked, no face is written, and the kind is told.
      {"OFFSET_SURFACE('',#99,1.,.F.)", 0, "OFFSET_SURFACE", 121, 0, 0, 0, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    StepForms f;
    const bool loaded = f.step.LoadStepText(CircleFace(c.surface));
    const auto& m = f.model;
    EXPECT_EQ(loaded, c.points > 0) << c.surface;
    EXPECT_EQ(m.LoopVertexCount, c.points) << c.surface;
    EXPECT_EQ(m.CircleEdgeCount, c.points ? 2 : 0) << c.surface;
    if (c.error.empty()) {
      EXPECT_TRUE(m.LoadErrors.empty()) << c.surface;
    } else {
      ASSERT_EQ(m.LoadErrors.size(), 1u) << c.surface;
      EXPECT_NE(m.LoadErrors[0].find("13"), std::string::npos) << c.surface;
      EXPECT_NE(m.LoadErrors[0].find(c.error), std::string::npos) << c.surface;
    }
    for (int i = 1; i <= m.LoopVertexCount; ++i) {
      const auto& v = m.LoopVertices[i];
      EXPECT_EQ(v.PointKind, 2) << c.surface;
      EXPECT_EQ(v.CircleEdgeIndex, 1) << c.surface;
      EXPECT_EQ(v.Cylindrical, c.cylindrical) << c.surface;
      EXPECT_EQ(v.Conical, c.conical) << c.surface;
      EXPECT_EQ(v.Toroidal, c.toroidal) << c.surface;
      EXPECT_EQ(v.Planar + v.Spherical, 0) << c.surface;
      EXPECT_TRUE(std::isfinite(v.X) && std::isfinite(v.Y) && std::isfinite(v.Z)) << c.surface;
    }
    ASSERT_EQ(m.FaceCount, c.faces) << c.surface;
    if (c.faces == 0) continue;
    const auto& face = m.Faces[1];
    EXPECT_EQ(face.FaceId, 13) << c.surface;
    EXPECT_EQ(face.Shell, 14) << c.surface;
    EXPECT_EQ(face.Normal, Point(0, 0, 1)) << c.surface;
    EXPECT_EQ(face.Origin, Point(0, 0, 0)) << c.surface;
    EXPECT_EQ(std::make_tuple(face.Cylindrical, face.Conical, face.Toroidal, face.DegenerateToroidal, face.Planar),
              std::make_tuple(c.cylindrical, c.conical, c.toroidal, c.degenerate, 0))
        << c.surface;
    EXPECT_EQ(face.Radius, c.radius) << c.surface;
    EXPECT_EQ(face.MinorRadius, c.minorRadius) << c.surface;
    EXPECT_EQ(face.SemiAngle, c.semiAngle) << c.surface;
    EXPECT_EQ(face.ConeAngle, c.semiAngle) << c.surface;
    for (std::size_t k = 1; k <= 10; ++k) EXPECT_EQ(face.SurfaceValues[k], 0) << c.surface;
  }
}

// A whole sphere is one face bounded by a vertex loop: its one point, and a
// spherical face of its radius about its centre.
TEST(StepFaces, AWholeSphereIsOneFaceAboutItsCentre) {
  for (const char* file : {"sphere.stp", "sphere_plain.stp"}) {
    StepForms f;
    ASSERT_TRUE(f.step.LoadStepFile(Fixture(file))) << file;
    const auto& m = f.model;
    ASSERT_EQ(m.FaceCount, 1) << file;
    const auto& face = m.Faces[1];
    EXPECT_EQ(std::make_tuple(face.Spherical, face.Planar, face.Toroidal), std::make_tuple(1, 0, 0)) << file;
    EXPECT_EQ(face.Radius, 10) << file;
    EXPECT_EQ(face.Origin, Point(0, 0, 0)) << file;
    EXPECT_EQ(face.Normal, Point(0, 0, 1)) << file;
    EXPECT_EQ(face.Shell, 16) << file;
    ASSERT_EQ(m.LoopVertexCount, 1) << file;
    EXPECT_EQ(m.LoopVertices[1].PointKind, 4) << file;
    EXPECT_EQ(m.LoopVertices[1].Spherical, 1) << file;
    EXPECT_NEAR(m.LoopVertices[1].Z, -10, 1e-12) << file;
    EXPECT_EQ(m.LineEdgeCount + m.CircleEdgeCount, 0) << file;
    EXPECT_GT(m.MeshFacetCount, 0) << file;
    EXPECT_TRUE(m.LoadErrors.empty()) << file;
  }
}

// The box read into a model whose faces or loop vertices are all but full.
TEST(StepFaces, AFullFaceArrayEndsTheLoadAndFullLoopVerticesOnlyStopThePoints) {
  const std::string box = Fixture("box_plain.stp");
  const auto facesOf = [](const ModelArrays& m, int face) {
    int n = 0;
    for (int i = 1; i <= m.LoopVertexCount; ++i) n += m.LoopVertices[i].Face == face;
    return n;
  };
  {
    // Room for two faces: the third is refused, and with it the load ends
    // before the next face and the stamping; what was written stays.
    StepForms f;
    while (f.model.FaceCount < ModelArrays::ArrayLimit - 2) ASSERT_TRUE(f.model.AppendFace());
    ASSERT_TRUE(f.step.LoadStepFile(box));
    const auto& m = f.model;
    ASSERT_EQ(m.FaceCount, ModelArrays::ArrayLimit);
    EXPECT_EQ(m.Faces[ModelArrays::ArrayLimit - 1].FaceId, 17);
    EXPECT_EQ(m.Faces[ModelArrays::ArrayLimit].FaceId, 57);
    EXPECT_EQ(m.Faces[ModelArrays::ArrayLimit].Planar, 1);
    EXPECT_EQ(facesOf(m, 97), 8);  // walked before the refusal
    EXPECT_EQ(facesOf(m, 119), 0);
    EXPECT_EQ(m.LineEdgeCount, 12);
    EXPECT_EQ(m.Faces[ModelArrays::ArrayLimit].Shell, 0);
    EXPECT_EQ(m.LoadReport.StoreFull, std::vector<std::string>{"Faces"});
    EXPECT_TRUE(TablesEmpty(f.step));
  }
  {
    // Room for five points: the first face keeps five, the others none and
    // are written all the same; the records and stamps all come.
    StepForms f;
    while (f.model.LoopVertexCount < ModelArrays::ArrayLimit - 5) ASSERT_TRUE(f.model.AppendLoopVertex());
    ASSERT_TRUE(f.step.LoadStepFile(box));
    const auto& m = f.model;
    EXPECT_EQ(m.LoopVertexCount, ModelArrays::ArrayLimit);
    EXPECT_EQ(m.FaceCount, 6);
    EXPECT_EQ(m.LineEdgeCount, 24);
    EXPECT_EQ(facesOf(m, 17), 5);
    for (int i = ModelArrays::ArrayLimit - 4; i <= ModelArrays::ArrayLimit; ++i) {
      const auto& v = m.LoopVertices[i];
      EXPECT_EQ(v.PointKind, 1) << i;
      EXPECT_EQ(v.Shell, 16) << i;
      EXPECT_TRUE(std::isfinite(v.X) && std::isfinite(v.Y) && std::isfinite(v.Z)) << i;
    }
    EXPECT_EQ(m.LoopVertices[ModelArrays::ArrayLimit - 5].Shell, 0);
    for (int i = 1; i <= m.FaceCount; ++i) EXPECT_EQ(m.Faces[i].Shell, 16) << i;
    for (int i = 1; i <= m.LineEdgeCount; ++i) EXPECT_EQ(m.LineEdges[i].Shell, 16) << i;
    EXPECT_EQ(m.LoadReport.StoreFull, std::vector<std::string>{"LoopVertices"});
  }
}

// A vertex loop's point is added before its bound's loop and flags are set:
// it carries those of the bound walked before it, nothing for the first.
TEST(StepFaces, AVertexLoopPointCarriesTheBoundWalkedBeforeIt) {
  const std::string placement = "AXIS2_PLACEMENT_3D('',#1,#22,#9)";
  const std::string apex = "#26=CARTESIAN_POINT('',(5.,5.,0.));\n#27=VERTEX_POINT('',#26);\n#28=VERTEX_LOOP('',#27);\n";
  using Flags = std::tuple<double, int, int, int>;  // kind, loop, inner, outer
  const Flags square{1, 20, 0, 1}, inner{1, 20, 1, 0};
  const struct Case {
    const char* name;
    std::string text;
    std::vector<Flags> points;
  } cases[] = {
      {"after the outer bound",
       Edited(Square(placement, ".T.", apex + "#29=FACE_BOUND('',#28,.T.);\n"),
              {{"ADVANCED_FACE('',(#21)", "ADVANCED_FACE('',(#21,#29)"}}),
       {square, square, square, square, square, square, square, square, {4, 20, 0, 1}}},
      {"the face's first bound",
       Edited(Square(placement, ".T.", apex + "#29=FACE_OUTER_BOUND('',#28,.T.);\n"),
              {{"#21=FACE_OUTER_BOUND", "#21=FACE_BOUND"}, {"ADVANCED_FACE('',(#21)", "ADVANCED_FACE('',(#21,#29)"}}),
       {{4, 0, 0, 0}, inner, inner, inner, inner, inner, inner, inner, inner}},
  };
  for (const auto& c : cases) {
    StepForms f;
    ASSERT_TRUE(f.step.LoadStepText(c.text)) << c.name;
    EXPECT_EQ(f.model.FaceCount, 1) << c.name;
    std::vector<Flags> points;
    for (int i = 1; i <= f.model.LoopVertexCount; ++i) {
      const auto& v = f.model.LoopVertices[i];
      points.emplace_back(v.PointKind, v.Loop, v.InnerBound, v.OuterBound);
      EXPECT_EQ(v.Face, 25) << c.name;
    }
    EXPECT_EQ(points, c.points) << c.name;
  }
}

// The angles of a face's axis stay for the next faces that have none, but
// only within one load: a new load starts from 0.
TEST(StepFaces, SurfaceAnglesCarryOverFacesButNotLoads) {
  const std::string tilted = Square("AXIS2_PLACEMENT_3D('',#1,#26,#9)", ".T.", "#26=DIRECTION('',(0.6,0.,0.8));\n");
  const std::string sphere = CircleFace("SPHERICAL_SURFACE('',#6,10.)");
  StepForms f;
  ASSERT_TRUE(f.step.LoadStepText(tilted));
  const auto angles = f.step.WorkingState.SurfaceAngles;
  EXPECT_NE(angles, (std::array<double, 3>{0, 0, 0}));
  // A face without an axis keeps what the face before it left.
  ASSERT_TRUE(f.step.LoadStepText(
      Square("AXIS2_PLACEMENT_3D('',#1,#26,#9)", ".T.",
             "#26=DIRECTION('',(0.6,0.,0.8));\n#30=ADVANCED_FACE('',(#21),#31,.T.);\n#31=SPHERICAL_SURFACE('',#23,5.);\n")));
  EXPECT_EQ(f.step.WorkingState.SurfaceAngles, angles);
  ASSERT_TRUE(f.step.LoadStepText(sphere));
  EXPECT_EQ(f.step.WorkingState.SurfaceAngles, (std::array<double, 3>{0, 0, 0}));
}

TEST(StepFaces, ShellsStampTheirFacesAndTheLastShellWins) {
  const std::string placement = "AXIS2_PLACEMENT_3D('',#1,#22,#9)";
  const struct Case {
    const char* name;
    std::string shells;
    int shell;
  } cases[] = {
      {"one shell", "#30=CLOSED_SHELL('',(#25));\n", 30},
      {"two shells", "#30=CLOSED_SHELL('',(#25));\n#31=CLOSED_SHELL('',(#99,#25));\n", 31},
      {"a shell of other faces", "#30=CLOSED_SHELL('',(#99));\n", 0},
  };
  for (const auto& c : cases) {
    StepForms f;
    ASSERT_TRUE(f.step.LoadStepText(Square(placement, ".T.", c.shells))) << c.name;
    ASSERT_EQ(f.model.FaceCount, 1) << c.name;
    ExpectStamped(f, c.shell, c.name);
  }
}

}  // namespace step_faces_test
