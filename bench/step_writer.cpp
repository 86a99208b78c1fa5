// Writes STEP files with OpenCascade's writer, the fixtures of the STEP
// reader's tests and the plates of its benchmark:
//   step_writer FOLDER            the fixtures, each shape twice: NAME.stp as
//                                 the writer's defaults give it (edges over
//                                 SURFACE_CURVE, seams over SEAM_CURVE, with
//                                 pcurves) and NAME_plain.stp with
//                                 write.surfacecurve.mode 0 (3D curves alone)
//   step_writer --plate N FILE    a plate with N cylindrical through-holes
//                                 (N a square number) without pcurves: with
//                                 them, 10,000 holes take 120,000 points,
//                                 more than the reader's point table holds
//   step_writer --mixed N FILE    a plate with N through-holes (N a square
//                                 number) of three diameters, every third
//                                 countersunk (a cone above its cylinder),
//                                 in tiles of at most 10 by 10 holes,
//                                 without pcurves (the reader's tests hold
//                                 its 36 holes as plate_mixed_36.stp)
//   step_writer --filleted N FILE a plate with N through-holes (N a square
//                                 number), the edge of each in its top
//                                 face rounded: a torus a hole
//   step_writer --turned N FILE   a turned part whose side is N spline bulges
//                                 turned about Z: N surfaces of revolution
//   step_writer --profile N FILE  a turned part whose side is one surface of
//                                 revolution over a spline of N control
//                                 points: one face of thousands of points
//   step_writer --shaft FILE      a shaft to turn along X, 60 long: a chamfered
//                                 Ø20 thread section, a thread relief groove,
//                                 a shoulder to Ø30 (the turning road's part)
//   step_writer --filleted-shaft FILE
//                                 a shaft whose edges are rounded into its
//                                 faces, with a groove, a shoulder, a collar
//   step_writer --fused-shaft FILE
//                                 a shaft fused from cylinders, its end faces
//                                 in pieces
//   step_writer --compare FOLDER  the side-by-side fixtures: each shape as
//                                 NAME.stp, FOLDER/occt_areas.txt with
//                                 OpenCascade's exact area per surface kind
//                                 and the box diagonal of the file read
//                                 back, and FOLDER/occt_boxes.txt with that
//                                 box and the faces of each kind
// Only the benchmark build makes it, and only where OpenCascade is found.
#include <BRepAlgoAPI_Common.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepBndLib.hxx>
#include <BRepGProp.hxx>
#include <Bnd_Box.hxx>
#include <GProp_GProps.hxx>
#include <STEPControl_Reader.hxx>
#include <gp_Dir.hxx>
#include <BRep_Builder.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepFilletAPI_MakeFillet.hxx>
#include <BRep_Tool.hxx>
#include <BRepOffsetAPI_ThruSections.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCone.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRepPrimAPI_MakeRevol.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRepPrimAPI_MakeTorus.hxx>
#include <GeomAPI_Interpolate.hxx>
#include <GeomAPI_PointsToBSpline.hxx>
#include <GeomAPI_PointsToBSplineSurface.hxx>
#include <Geom_BSplineSurface.hxx>
#include <ShapeFix_Shape.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <TColgp_HArray1OfPnt.hxx>
#include <Geom_BSplineCurve.hxx>
#include <IFSelect_ReturnStatus.hxx>
#include <Interface_Static.hxx>
#include <STEPControl_Writer.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Shape.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Ax1.hxx>
#include <gp_Ax2.hxx>
#include <gp_Circ.hxx>
#include <gp_Elips.hxx>
#include <gp_Pnt.hxx>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

bool Write(const TopoDS_Shape& shape, const std::string& file, bool surfaceCurves) {
  STEPControl_Writer writer;
  // The writer sets its parameters up when it is made; the mode stays for
  // the whole process, so it is set for every file.
  Interface_Static::SetIVal("write.surfacecurve.mode", surfaceCurves ? 1 : 0);
  if (writer.Transfer(shape, STEPControl_AsIs) != IFSelect_RetDone) return false;
  return writer.Write(file.c_str()) == IFSelect_RetDone;
}

TopoDS_Wire CircleWire(double x, double y, double z, double radius) {
  const gp_Circ circle(gp_Ax2(gp_Pnt(x, y, z), gp::DZ()), radius);
  return BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(circle)).Wire();
}

// The rectangle from (X0, Y0) to (X1, Y1) at z = 0.
TopoDS_Wire RectangleOutline(double x0, double y0, double x1, double y1) {
  BRepBuilderAPI_MakePolygon outline;
  outline.Add(gp_Pnt(x0, y0, 0));
  outline.Add(gp_Pnt(x1, y0, 0));
  outline.Add(gp_Pnt(x1, y1, 0));
  outline.Add(gp_Pnt(x0, y1, 0));
  outline.Close();
  return outline.Wire();
}

// The square from the origin to (10 N, 10 N) with N x N circles of radius 3 cut
// out, on a grid of pitch 10.
TopoDS_Face HoledSquare(int holesPerSide) {
  BRepBuilderAPI_MakeFace face(RectangleOutline(0, 0, 10.0 * holesPerSide, 10.0 * holesPerSide), true);
  for (int i = 0; i < holesPerSide; ++i)
    for (int j = 0; j < holesPerSide; ++j) {
      TopoDS_Wire hole = CircleWire(5 + 10 * i, 5 + 10 * j, 0, 3);
      hole.Reverse();
      face.Add(hole);
    }
  return face.Face();
}

// A plate 10 thick with holes of radius 3 on a grid of pitch 10.
TopoDS_Shape Plate(int holesPerSide, bool byCut) {
  const double side = 10.0 * holesPerSide;
  if (byCut) {
    TopoDS_Shape plate = BRepPrimAPI_MakeBox(side, side, 10).Shape();
    for (int i = 0; i < holesPerSide; ++i)
      for (int j = 0; j < holesPerSide; ++j) {
        const gp_Ax2 axis(gp_Pnt(5 + 10 * i, 5 + 10 * j, -1), gp::DZ());
        plate = BRepAlgoAPI_Cut(plate, BRepPrimAPI_MakeCylinder(axis, 3, 12).Shape()).Shape();
      }
    return plate;
  }
  // Thousands of holes: a face with a circle wire per hole, extruded.
  return BRepPrimAPI_MakePrism(HoledSquare(holesPerSide), gp_Vec(0, 0, 10)).Shape();
}

// The plate of Plate(N, false) with the edge of every hole in its top face
// rounded with radius 1: a torus a hole. (OpenCascade's fillet fails at the
// corners of the outer square, so its edges stay sharp.)
TopoDS_Shape FilletedPlate(int holesPerSide) {
  BRepPrimAPI_MakePrism prism(HoledSquare(holesPerSide), gp_Vec(0, 0, 10));
  BRepFilletAPI_MakeFillet fillet(prism.Shape());
  for (TopExp_Explorer e(prism.LastShape(), TopAbs_EDGE); e.More(); e.Next())
    if (BRep_Tool::IsClosed(TopoDS::Edge(e.Current()))) fillet.Add(1.0, TopoDS::Edge(e.Current()));
  fillet.Build();
  return fillet.Shape();
}

// One tile of the benchmark's machined plate: holes I0..I1-1 by J0..J1-1 of
// a plate HOLESPERSIDE holes wide, 10 thick on a grid of pitch 10, holes of
// radius 1.5, 2.5 and 3.5 in turn; every third hole has a 90 degree
// countersink 1 deep at the top. The holes are wires of the bottom face,
// extruded; the countersinks are cut in one pass with all their cones.
TopoDS_Shape MixedTile(int holesPerSide, int i0, int i1, int j0, int j1) {
  BRepBuilderAPI_MakeFace face(RectangleOutline(10.0 * i0, 10.0 * j0, 10.0 * i1, 10.0 * j1), true);
  TopTools_ListOfShape sinks;
  for (int i = i0; i < i1; ++i)
    for (int j = j0; j < j1; ++j) {
      const int n = i * holesPerSide + j;
      const double x = 5 + 10 * i, y = 5 + 10 * j, radius = 1.5 + (n % 3);
      TopoDS_Wire hole = CircleWire(x, y, 0, radius);
      hole.Reverse();
      face.Add(hole);
      // A cone from radius r at depth 1 below the top to r + 1.5 above it.
      if (n % 3 == 2) {
        const gp_Ax2 axis(gp_Pnt(x, y, 9), gp::DZ());
        sinks.Append(BRepPrimAPI_MakeCone(axis, radius, radius + 1.5, 1.5).Shape());
      }
    }
  const TopoDS_Shape plate = BRepPrimAPI_MakePrism(face.Face(), gp_Vec(0, 0, 10)).Shape();
  if (sinks.IsEmpty()) return plate;
  BRepAlgoAPI_Cut cut;
  TopTools_ListOfShape arguments;
  arguments.Append(plate);
  cut.SetArguments(arguments);
  cut.SetTools(sinks);
  cut.SetRunParallel(true);
  cut.Build();
  return cut.Shape();
}

// The benchmark's machined plate, in tiles of at most 10 by 10 holes laid
// side by side (one solid each, together one compound). One face holding
// thousands of hole wires makes OpenCascade's healing on reading, and its
// Boolean on writing, grow with the square of the holes: a 2,500-hole plate
// took more than 14 processor minutes to transfer. Tiles keep both linear,
// which is how a real drawing of many holes behaves.
TopoDS_Shape MixedPlate(int holesPerSide) {
  constexpr int kTile = 10;
  if (holesPerSide <= kTile) return MixedTile(holesPerSide, 0, holesPerSide, 0, holesPerSide);
  TopoDS_Compound plate;
  BRep_Builder builder;
  builder.MakeCompound(plate);
  for (int i0 = 0; i0 < holesPerSide; i0 += kTile)
    for (int j0 = 0; j0 < holesPerSide; j0 += kTile)
      builder.Add(plate, MixedTile(holesPerSide, i0, std::min(i0 + kTile, holesPerSide), j0,
                                   std::min(j0 + kTile, holesPerSide)));
  return plate;
}

Handle(Geom_BSplineCurve) Spline(const std::vector<gp_Pnt>& points) {
  TColgp_Array1OfPnt array(1, static_cast<int>(points.size()));
  for (std::size_t i = 0; i < points.size(); ++i) array.SetValue(static_cast<int>(i) + 1, points[i]);
  return GeomAPI_PointsToBSpline(array).Curve();
}

// A profile in the XZ plane, a spline between two straight sides and the
// axis, turned a whole turn about Z: a solid whose side is a surface of
// revolution over the spline.
TopoDS_Shape RevolvedSpline() {
  const gp_Pnt a(0, 0, 0), b(10, 0, 0), c(6, 0, 20), d(0, 0, 20);
  const Handle(Geom_BSplineCurve) spline = Spline({b, gp_Pnt(14, 0, 6), gp_Pnt(8, 0, 14), c});
  BRepBuilderAPI_MakeWire wire(BRepBuilderAPI_MakeEdge(a, b), BRepBuilderAPI_MakeEdge(spline),
                               BRepBuilderAPI_MakeEdge(c, d), BRepBuilderAPI_MakeEdge(d, a));
  const TopoDS_Face face = BRepBuilderAPI_MakeFace(wire.Wire(), true).Face();
  return BRepPrimAPI_MakeRevol(face, gp_Ax1(gp::Origin(), gp::DZ())).Shape();
}

TopoDS_Shape ExtrudedEllipse() {
  const gp_Elips ellipse(gp_Ax2(gp::Origin(), gp::DZ()), 12, 6);
  const TopoDS_Wire wire = BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(ellipse)).Wire();
  return BRepPrimAPI_MakePrism(BRepBuilderAPI_MakeFace(wire, true).Face(), gp_Vec(0, 0, 15)).Shape();
}

// Half an ellipse closed by its major axis, extruded: the curved side is
// an extrusion face bounded by two elliptic arcs and two straight edges.
TopoDS_Shape ExtrudedHalfEllipse() {
  const gp_Elips ellipse(gp_Ax2(gp::Origin(), gp::DZ()), 12, 6);
  const gp_Pnt a(12, 0, 0), b(-12, 0, 0);
  BRepBuilderAPI_MakeWire wire(BRepBuilderAPI_MakeEdge(ellipse, 0, M_PI), BRepBuilderAPI_MakeEdge(b, a));
  return BRepPrimAPI_MakePrism(BRepBuilderAPI_MakeFace(wire.Wire(), true).Face(), gp_Vec(0, 0, 15)).Shape();
}

// A turned part: a profile of BULGES spline bulges of height 2 up the side
// of a shaft of radius 10, turned a whole turn about Z.
TopoDS_Shape TurnedPart(int bulges) {
  const double top = 2.0 * bulges;
  BRepBuilderAPI_MakeWire wire;
  wire.Add(BRepBuilderAPI_MakeEdge(gp_Pnt(0, 0, 0), gp_Pnt(10, 0, 0)).Edge());
  for (int k = 0; k < bulges; ++k) {
    const double z = 2.0 * k;
    wire.Add(BRepBuilderAPI_MakeEdge(Spline({gp_Pnt(10, 0, z), gp_Pnt(11, 0, z + 1), gp_Pnt(10, 0, z + 2)})).Edge());
  }
  wire.Add(BRepBuilderAPI_MakeEdge(gp_Pnt(10, 0, top), gp_Pnt(0, 0, top)).Edge());
  wire.Add(BRepBuilderAPI_MakeEdge(gp_Pnt(0, 0, top), gp_Pnt(0, 0, 0)).Edge());
  const TopoDS_Face face = BRepBuilderAPI_MakeFace(wire.Wire(), true).Face();
  return BRepPrimAPI_MakeRevol(face, gp_Ax1(gp::Origin(), gp::DZ())).Shape();
}

// A closed spline through eight points of the ellipse of semi-axes rx, ry
// at height z.
TopoDS_Wire SplineSection(double z, double rx, double ry) {
  std::vector<gp_Pnt> points;
  for (int k = 0; k <= 8; ++k) {
    const double t = 2 * M_PI * (k % 8) / 8;
    points.emplace_back(rx * std::cos(t), ry * std::sin(t), z);
  }
  return BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(Spline(points))).Wire();
}

// A shaft of radius about 10 whose side is one spline of POLES control
// points, 0.25 apart in height and alternately 0.5 apart in radius, turned
// about Z.
TopoDS_Shape ProfiledShaft(int poles) {
  TColgp_Array1OfPnt points(1, poles);
  for (int k = 0; k < poles; ++k) points.SetValue(k + 1, gp_Pnt(10 + 0.5 * (k % 2), 0, 0.25 * k));
  const int degree = 3, knots = poles - degree + 1;
  TColStd_Array1OfReal values(1, knots);
  TColStd_Array1OfInteger multiplicities(1, knots);
  for (int k = 1; k <= knots; ++k) {
    values.SetValue(k, k - 1);
    multiplicities.SetValue(k, k == 1 || k == knots ? degree + 1 : 1);
  }
  const Handle(Geom_BSplineCurve) side = new Geom_BSplineCurve(points, values, multiplicities, degree);
  const gp_Pnt bottom(10, 0, 0), top = points.Value(poles);
  BRepBuilderAPI_MakeWire wire;
  wire.Add(BRepBuilderAPI_MakeEdge(gp::Origin(), bottom).Edge());
  wire.Add(BRepBuilderAPI_MakeEdge(side).Edge());
  wire.Add(BRepBuilderAPI_MakeEdge(top, gp_Pnt(0, 0, top.Z())).Edge());
  wire.Add(BRepBuilderAPI_MakeEdge(gp_Pnt(0, 0, top.Z()), gp::Origin()).Edge());
  const TopoDS_Face face = BRepBuilderAPI_MakeFace(wire.Wire(), true).Face();
  return BRepPrimAPI_MakeRevol(face, gp_Ax1(gp::Origin(), gp::DZ())).Shape();
}

// A closed periodic spline through twelve points of the ellipse of
// semi-axes rx, ry at height z: smooth all round, without the loops that
// one Bézier through them makes.
TopoDS_Wire SmoothSection(double z, double rx, double ry) {
  Handle(TColgp_HArray1OfPnt) points = new TColgp_HArray1OfPnt(1, 12);
  for (int k = 0; k < 12; ++k) {
    const double t = 2 * M_PI * k / 12;
    points->SetValue(k + 1, gp_Pnt(rx * std::cos(t), ry * std::sin(t), z));
  }
  GeomAPI_Interpolate interpolate(points, true, 1e-9);
  interpolate.Perform();
  return BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(interpolate.Curve())).Wire();
}

// Three smooth sections lofted into a solid whose side bends both ways.
TopoDS_Shape LoftedSmooth() {
  BRepOffsetAPI_ThruSections loft(true, false);
  loft.AddWire(SmoothSection(0, 10, 6));
  loft.AddWire(SmoothSection(10, 6, 7));
  loft.AddWire(SmoothSection(20, 5, 8));
  loft.Build();
  return loft.Shape();
}

// Two closed spline sections lofted into a solid: its side is one B-spline
// surface, its ends are planes.
TopoDS_Shape LoftedSpline() {
  BRepOffsetAPI_ThruSections loft(true, false);
  loft.AddWire(SplineSection(0, 10, 6));
  loft.AddWire(SplineSection(20, 5, 8));
  loft.Build();
  return loft.Shape();
}

// A sheet bent along X (height bend·sin(π x / 20)) and straight along Y, 20
// by 10: one B-spline face bounded by two splines along X and two straight
// edges along Y; flat when bend is 0.
TopoDS_Shape BentSheet(double bend) {
  const auto height = [bend](double x) { return bend * std::sin(M_PI * x / 20); };
  TColgp_Array2OfPnt grid(1, 11, 1, 3);
  for (int i = 1; i <= 11; ++i)
    for (int j = 1; j <= 3; ++j) grid.SetValue(i, j, gp_Pnt(2.0 * (i - 1), 5.0 * (j - 1), height(2.0 * (i - 1))));
  const Handle(Geom_BSplineSurface) surface = GeomAPI_PointsToBSplineSurface(grid).Surface();
  const auto along = [&](double y, bool back) {
    std::vector<gp_Pnt> points;
    for (int i = 0; i <= 10; ++i) {
      const double x = back ? 20.0 - 2 * i : 2.0 * i;
      points.emplace_back(x, y, height(x));
    }
    return BRepBuilderAPI_MakeEdge(Spline(points)).Edge();
  };
  BRepBuilderAPI_MakeWire wire;
  wire.Add(along(0, false));
  wire.Add(BRepBuilderAPI_MakeEdge(gp_Pnt(20, 0, height(20)), gp_Pnt(20, 10, height(20))).Edge());
  wire.Add(along(10, true));
  wire.Add(BRepBuilderAPI_MakeEdge(gp_Pnt(0, 10, 0), gp_Pnt(0, 0, 0)).Edge());
  ShapeFix_Shape fix(BRepBuilderAPI_MakeFace(surface, wire.Wire(), true).Face());
  fix.Perform();
  return fix.Shape();
}

struct Fixture {
  const char* name;
  std::function<TopoDS_Shape()> make;
};

// A plate 10 thick, NX by NY holes of radius 3 on a grid of pitch 10.
TopoDS_Shape HoledPlate(int nx, int ny) {
  BRepBuilderAPI_MakeFace face(RectangleOutline(0, 0, 10.0 * nx, 10.0 * ny), true);
  for (int i = 0; i < nx; ++i)
    for (int j = 0; j < ny; ++j) {
      TopoDS_Wire hole = CircleWire(5 + 10 * i, 5 + 10 * j, 0, 3);
      hole.Reverse();
      face.Add(hole);
    }
  return BRepPrimAPI_MakePrism(face.Face(), gp_Vec(0, 0, 10)).Shape();
}

// A profile in the XZ plane whose outer side is a degree-2 spline, turned
// about Z by ANGLE.
TopoDS_Shape RevolvedQuadratic(double angle) {
  TColgp_Array1OfPnt poles(1, 3);
  poles.SetValue(1, gp_Pnt(10, 0, 0));
  poles.SetValue(2, gp_Pnt(16, 0, 10));
  poles.SetValue(3, gp_Pnt(8, 0, 20));
  TColStd_Array1OfReal knots(1, 2);
  knots.SetValue(1, 0), knots.SetValue(2, 1);
  TColStd_Array1OfInteger multiplicities(1, 2);
  multiplicities.SetValue(1, 3), multiplicities.SetValue(2, 3);
  const Handle(Geom_BSplineCurve) side = new Geom_BSplineCurve(poles, knots, multiplicities, 2);
  BRepBuilderAPI_MakeWire wire;
  wire.Add(BRepBuilderAPI_MakeEdge(gp_Pnt(0, 0, 0), gp_Pnt(10, 0, 0)).Edge());
  wire.Add(BRepBuilderAPI_MakeEdge(side).Edge());
  wire.Add(BRepBuilderAPI_MakeEdge(gp_Pnt(8, 0, 20), gp_Pnt(0, 0, 20)).Edge());
  wire.Add(BRepBuilderAPI_MakeEdge(gp_Pnt(0, 0, 20), gp_Pnt(0, 0, 0)).Edge());
  const TopoDS_Face face = BRepBuilderAPI_MakeFace(wire.Wire(), true).Face();
  return BRepPrimAPI_MakeRevol(face, gp_Ax1(gp::Origin(), gp::DZ()), angle).Shape();
}

// A closed spline section extruded 15 along Z.
TopoDS_Shape ExtrudedSpline() {
  return BRepPrimAPI_MakePrism(BRepBuilderAPI_MakeFace(SplineSection(0, 10, 6), true).Face(), gp_Vec(0, 0, 15))
      .Shape();
}

// A shaft of radius 10 and length 50 along X with a groove of radius 3 at
// x = 25, its arc in the XZ plane: turned about X.
TopoDS_Shape GroovedShaft() {
  BRepBuilderAPI_MakeWire wire;
  wire.Add(BRepBuilderAPI_MakeEdge(gp_Pnt(0, 0, 0), gp_Pnt(0, 0, 10)).Edge());
  wire.Add(BRepBuilderAPI_MakeEdge(gp_Pnt(0, 0, 10), gp_Pnt(22, 0, 10)).Edge());
  const gp_Circ groove(gp_Ax2(gp_Pnt(25, 0, 10), gp::DY()), 3);
  wire.Add(BRepBuilderAPI_MakeEdge(groove, gp_Pnt(22, 0, 10), gp_Pnt(28, 0, 10)).Edge());
  wire.Add(BRepBuilderAPI_MakeEdge(gp_Pnt(28, 0, 10), gp_Pnt(50, 0, 10)).Edge());
  wire.Add(BRepBuilderAPI_MakeEdge(gp_Pnt(50, 0, 10), gp_Pnt(50, 0, 0)).Edge());
  wire.Add(BRepBuilderAPI_MakeEdge(gp_Pnt(50, 0, 0), gp_Pnt(0, 0, 0)).Edge());
  const TopoDS_Face face = BRepBuilderAPI_MakeFace(wire.Wire(), true).Face();
  return BRepPrimAPI_MakeRevol(face, gp_Ax1(gp::Origin(), gp::DX())).Shape();
}

// A block 40 by 30 by 20 with every edge rounded with radius 4: planes,
// cylinders along the edges and a spherical patch at each corner.
TopoDS_Shape FilletedBlock() {
  const TopoDS_Shape block = BRepPrimAPI_MakeBox(40, 30, 20).Shape();
  BRepFilletAPI_MakeFillet fillet(block);
  for (TopExp_Explorer e(block, TopAbs_EDGE); e.More(); e.Next()) fillet.Add(4.0, TopoDS::Edge(e.Current()));
  fillet.Build();
  return fillet.Shape();
}

// An ellipse of semi-axes 15 and 8 about AXIS through (2, -3, 5), its major
// axis along REFERENCE (made square to the axis), extruded 20 along the
// axis.
TopoDS_Shape EllipticPrism(const gp_Dir& axis, const gp_Dir& reference) {
  const gp_Ax2 placement(gp_Pnt(2, -3, 5), axis, reference);
  const gp_Elips ellipse(placement, 15, 8);
  const TopoDS_Wire wire = BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(ellipse)).Wire();
  return BRepPrimAPI_MakePrism(BRepBuilderAPI_MakeFace(wire, true).Face(), gp_Vec(axis) * 20).Shape();
}

// A cone frustum from radius 15 to 6 over a height of 25 about AXIS.
TopoDS_Shape ObliqueCone(const gp_Dir& axis) {
  return BRepPrimAPI_MakeCone(gp_Ax2(gp_Pnt(1, 2, 3), axis), 15, 6, 25).Shape();
}

// A shaft turned about X from its face at x = 0 to its end at x = -60: a
// chamfer 1 × 45° onto Ø20, the Ø20 thread section to x = -19, a relief
// groove 4 wide down to Ø17, Ø20 again to x = -30, a shoulder up to Ø30.
TopoDS_Shape ThreadedShaft() {
  BRepBuilderAPI_MakePolygon outline;
  for (const auto& [x, r] : std::initializer_list<std::pair<double, double>>{
           {0, 0}, {0, 9}, {-1, 10}, {-19, 10}, {-19, 8.5}, {-23, 8.5}, {-23, 10}, {-30, 10}, {-30, 15}, {-60, 15},
           {-60, 0}})
    outline.Add(gp_Pnt(x, r, 0));
  outline.Close();
  const TopoDS_Face face = BRepBuilderAPI_MakeFace(outline.Wire(), true).Face();
  return BRepPrimAPI_MakeRevol(face, gp_Ax1(gp::Origin(), gp::DX())).Shape();
}

// A shaft turned about X from its face at x = 0 to its chuck end at
// x = -60, with fillets into its faces: the face's edge rounded with radius
// 0.5 onto Ø20, Ø20 to x = -12, a groove 4 wide down to Ø16, Ø20 to a fillet
// of radius 1 into the shoulder at x = -24, the shoulder up to Ø30, a collar
// Ø36 from x = -34 to x = -40, Ø30 to the chuck end, whose edge is rounded
// with radius 0.4 into the chuck-side face.
TopoDS_Shape FilletedShaft() {
  BRepBuilderAPI_MakeWire wire;
  const auto line = [&](double x1, double r1, double x2, double r2) {
    wire.Add(BRepBuilderAPI_MakeEdge(gp_Pnt(x1, r1, 0), gp_Pnt(x2, r2, 0)).Edge());
  };
  // The arc about (cx, cr) counter-clockwise from (x1, r1) to (x2, r2) in
  // the XY plane.
  const auto arc = [&](double cx, double cr, double radius, double x1, double r1, double x2, double r2) {
    const gp_Circ circle(gp_Ax2(gp_Pnt(cx, cr, 0), gp::DZ()), radius);
    wire.Add(BRepBuilderAPI_MakeEdge(circle, gp_Pnt(x1, r1, 0), gp_Pnt(x2, r2, 0)).Edge());
  };
  line(0, 0, 0, 9.5);
  arc(-0.5, 9.5, 0.5, 0, 9.5, -0.5, 10);
  line(-0.5, 10, -12, 10);
  line(-12, 10, -12, 8);
  line(-12, 8, -16, 8);
  line(-16, 8, -16, 10);
  line(-16, 10, -23, 10);
  arc(-23, 11, 1, -24, 11, -23, 10);
  line(-24, 11, -24, 15);
  line(-24, 15, -34, 15);
  line(-34, 15, -34, 18);
  line(-34, 18, -40, 18);
  line(-40, 18, -40, 15);
  line(-40, 15, -59.6, 15);
  arc(-59.6, 14.6, 0.4, -59.6, 15, -60, 14.6);
  line(-60, 14.6, -60, 0);
  line(-60, 0, 0, 0);
  const TopoDS_Face face = BRepBuilderAPI_MakeFace(wire.Wire(), true).Face();
  return BRepPrimAPI_MakeRevol(face, gp_Ax1(gp::Origin(), gp::DX())).Shape();
}

// A shaft 80 long fused from cylinders along X, as a modeller builds one
// from its sections: a core of radius 10.29, an end ring of radius 10.5 over
// its last 20, a section of radius 19.6 from its chuck end to 30 and a collar
// of radius 20 over its first 10. Where cylinders end in one plane their
// faces stay apart, so each end face comes in pieces: the face at x = 80 up
// to 10.29 and on to 10.5, the one at x = 0 up to 10.29, to 19.6 and to 20.
TopoDS_Shape FusedShaft() {
  const auto cylinder = [](double x0, double x1, double r) {
    return BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(x0, 0, 0), gp::DX()), r, x1 - x0).Shape();
  };
  TopoDS_Shape shaft = BRepAlgoAPI_Fuse(cylinder(0, 80, 10.29), cylinder(60, 80, 10.5)).Shape();
  shaft = BRepAlgoAPI_Fuse(shaft, cylinder(0, 30, 19.6)).Shape();
  return BRepAlgoAPI_Fuse(shaft, cylinder(0, 10, 20)).Shape();
}

// A ball of radius 25 about the origin, its poles on Z, with a hole of
// radius 5 drilled along AXIS through FROM: through when DEPTH reaches out
// of the far side, else blind, DEPTH deep from where it enters above FROM.
TopoDS_Shape DrilledBall(const gp_Pnt& from, const gp_Dir& axis, double depth) {
  const gp_Ax2 drill(from.Translated(gp_Vec(axis) * 30), axis.Reversed());
  return BRepAlgoAPI_Cut(BRepPrimAPI_MakeSphere(25).Shape(), BRepPrimAPI_MakeCylinder(drill, 5, depth).Shape()).Shape();
}

// The ball of DrilledBall kept on one side of the plane square to AXIS at
// HEIGHT along it: cut flat there, or (KEEPABOVE) a cap beyond it.
TopoDS_Shape CutBall(const gp_Dir& axis, double height, bool keepAbove) {
  const gp_Ax2 placement(gp::Origin().Translated(gp_Vec(axis) * height), axis);
  gp_Ax2 corner = placement;
  corner.SetLocation(placement.Location().Translated(gp_Vec(placement.XDirection()) * -30 +
                                                     gp_Vec(placement.YDirection()) * -30));
  const TopoDS_Shape half = BRepPrimAPI_MakeBox(corner, 60, 60, 30).Shape();
  const TopoDS_Shape ball = BRepPrimAPI_MakeSphere(25).Shape();
  return keepAbove ? BRepAlgoAPI_Common(ball, half).Shape() : BRepAlgoAPI_Cut(ball, half).Shape();
}

// The name the reader's face records use for a surface kind.
const char* KindName(GeomAbs_SurfaceType type) {
  switch (type) {
    case GeomAbs_Plane: return "plane";
    case GeomAbs_Cylinder: return "cylinder";
    case GeomAbs_Cone: return "cone";
    case GeomAbs_Torus: return "torus";
    case GeomAbs_SurfaceOfRevolution: return "revolution";
    case GeomAbs_SurfaceOfExtrusion: return "extrusion";
    case GeomAbs_BSplineSurface: return "bspline";
    case GeomAbs_Sphere: return "sphere";
    default: return "other";
  }
}

// The side-by-side fixtures, and per file a line: name, box diagonal, then
// each surface kind with its exact area, of the file as OpenCascade reads it.
int WriteComparison(const std::string& folder) {
  const Fixture fixtures[] = {
      {"occt_torus", [] { return BRepPrimAPI_MakeTorus(20, 5).Shape(); }},
      {"occt_half_torus", [] { return BRepPrimAPI_MakeTorus(20, 5, M_PI).Shape(); }},
      {"occt_revolved_quadratic", [] { return RevolvedQuadratic(2 * M_PI); }},
      {"occt_revolved_270", [] { return RevolvedQuadratic(1.5 * M_PI); }},
      {"occt_extruded_ellipse", ExtrudedEllipse},
      {"occt_extruded_spline", ExtrudedSpline},
      {"occt_lofted_spline", LoftedSpline},
      {"occt_oblique_cylinder",
       [] { return BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(1, 2, 3), gp_Dir(1, 1, 1)), 6, 20).Shape(); }},
      {"occt_plate_300_holes", [] { return HoledPlate(15, 20); }},
      {"occt_grooved_shaft", GroovedShaft},
      {"occt_sphere", [] { return BRepPrimAPI_MakeSphere(gp_Pnt(3, -2, 1), 10).Shape(); }},
      {"occt_filleted_block", FilletedBlock},
      {"occt_oblique_cone", [] { return ObliqueCone(gp_Dir(1, 2, 2)); }},
      {"occt_elliptic_prism_45", [] { return EllipticPrism(gp::DZ(), gp_Dir(1, 1, 0)); }},
      {"occt_elliptic_prism_120", [] { return EllipticPrism(gp::DZ(), gp_Dir(-0.5, std::sqrt(3.0) / 2, 0)); }},
      {"occt_elliptic_prism_tilted", [] { return EllipticPrism(gp_Dir(1, 2, 2), gp_Dir(2, -2, 1)); }},
      {"occt_elliptic_prism_down", [] { return EllipticPrism(gp_Dir(0.3, -0.4, -0.866), gp_Dir(0, 1, -0.4)); }},
      {"occt_lofted_smooth", LoftedSmooth},
      {"occt_ball_hole_x", [] { return DrilledBall(gp::Origin(), gp::DX(), 60); }},
      {"occt_ball_hole_oblique", [] { return DrilledBall(gp::Origin(), gp_Dir(1, 2, 2), 60); }},
      {"occt_ball_hole_off_centre", [] { return DrilledBall(gp_Pnt(6, 8, -3), gp_Dir(2, -1, 2), 60); }},
      {"occt_ball_hole_z", [] { return DrilledBall(gp::Origin(), gp::DZ(), 60); }},
      {"occt_ball_blind_z", [] { return DrilledBall(gp::Origin(), gp::DZ(), 30); }},
      {"occt_ball_cut_top", [] { return CutBall(gp::DZ(), 15, false); }},
      {"occt_ball_cut_bottom", [] { return CutBall(gp::DZ().Reversed(), 15, false); }},
      {"occt_ball_cap_seam", [] { return CutBall(gp::DX(), 15, true); }},
  };
  const std::string tableName = folder + "/occt_areas.txt", boxesName = folder + "/occt_boxes.txt";
  FILE* table = std::fopen(tableName.c_str(), "w");
  FILE* boxes = std::fopen(boxesName.c_str(), "w");
  if (!table || !boxes) return 1;
  std::fprintf(table, "# file diagonal kind area ... (OpenCascade's exact values)\n");
  std::fprintf(boxes, "# file xmin ymin zmin xmax ymax zmax kind faces ... (OpenCascade's box and faces of the file read back)\n");
  for (const Fixture& f : fixtures) {
    const std::string file = folder + "/" + f.name + ".stp";
    // The plate's thousands of edges without pcurves: a third of the size.
    if (!Write(f.make(), file, std::string(f.name) != "occt_plate_300_holes")) {
      std::fprintf(stderr, "could not write %s\n", file.c_str());
      return 1;
    }
    STEPControl_Reader reader;
    if (reader.ReadFile(file.c_str()) != IFSelect_RetDone) return 1;
    reader.TransferRoots();
    const TopoDS_Shape shape = reader.OneShape();
    // The shape's optimal box leaves out the far section of a loft: the
    // edges' own boxes are added.
    Bnd_Box box;
    BRepBndLib::AddOptimal(shape, box, false, false);
    for (TopExp_Explorer e(shape, TopAbs_EDGE); e.More(); e.Next()) BRepBndLib::AddOptimal(e.Current(), box, false, false);
    double x0, y0, z0, x1, y1, z1;
    box.Get(x0, y0, z0, x1, y1, z1);
    std::fprintf(table, "%s.stp %.9f", f.name, std::hypot(x1 - x0, y1 - y0, z1 - z0));
    std::fprintf(boxes, "%s.stp %.9f %.9f %.9f %.9f %.9f %.9f", f.name, x0, y0, z0, x1, y1, z1);
    std::vector<std::pair<std::string, double>> areas;
    std::vector<std::pair<std::string, int>> faces;
    for (TopExp_Explorer e(shape, TopAbs_FACE); e.More(); e.Next()) {
      const TopoDS_Face face = TopoDS::Face(e.Current());
      GProp_GProps props;
      // The Gauss integration: the adaptive one with a tolerance gives
      // linear extrusions 1 % (an ellipse) to 6 % (a spline) off, against
      // both the Gauss integration and a fine mesh of OpenCascade's own.
      BRepGProp::SurfaceProperties(face, props);
      const std::string kind = KindName(BRepAdaptor_Surface(face).GetType());
      auto found = std::find_if(areas.begin(), areas.end(), [&](const auto& a) { return a.first == kind; });
      if (found == areas.end()) areas.emplace_back(kind, props.Mass());
      else found->second += props.Mass();
      auto counted = std::find_if(faces.begin(), faces.end(), [&](const auto& c) { return c.first == kind; });
      if (counted == faces.end()) faces.emplace_back(kind, 1);
      else ++counted->second;
    }
    for (const auto& [kind, area] : areas) std::fprintf(table, " %s %.9f", kind.c_str(), area);
    std::fprintf(table, "\n");
    for (const auto& [kind, count] : faces) std::fprintf(boxes, " %s %d", kind.c_str(), count);
    std::fprintf(boxes, "\n");
  }
  std::fclose(table);
  std::fclose(boxes);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string kind = argc == 4 ? argv[1] : "";
  if (kind == "--turned" || kind == "--profile") {
    const int count = std::atoi(argv[2]);
    if (count < (kind == "--turned" ? 1 : 4)) return 2;
    return Write(kind == "--turned" ? TurnedPart(count) : ProfiledShaft(count), argv[3], false) ? 0 : 1;
  }
  if (kind == "--mixed" || kind == "--plate" || kind == "--filleted") {
    const int holes = std::atoi(argv[2]);
    const int side = static_cast<int>(std::lround(std::sqrt(holes)));
    if (holes < 1 || side * side != holes) return 2;
    const TopoDS_Shape shape =
        kind == "--mixed" ? MixedPlate(side) : kind == "--plate" ? Plate(side, false) : FilletedPlate(side);
    return Write(shape, argv[3], false) ? 0 : 1;
  }
  if (argc == 3 && std::string(argv[1]) == "--compare") return WriteComparison(argv[2]);
  if (argc == 3 && std::string(argv[1]) == "--shaft") return Write(ThreadedShaft(), argv[2], true) ? 0 : 1;
  if (argc == 3 && std::string(argv[1]) == "--fused-shaft") return Write(FusedShaft(), argv[2], true) ? 0 : 1;
  if (argc == 3 && std::string(argv[1]) == "--filleted-shaft") return Write(FilletedShaft(), argv[2], true) ? 0 : 1;
  if (argc != 2) {
    std::fprintf(stderr, "usage: step_writer FOLDER | step_writer --plate|--mixed|--filleted|--turned|--profile N FILE | "
                         "step_writer --shaft|--filleted-shaft|--fused-shaft FILE\n");
    return 2;
  }
  const std::string folder = argv[1];
  const Fixture fixtures[] = {
      {"box", [] { return BRepPrimAPI_MakeBox(10, 20, 30).Shape(); }},
      {"plate_1_hole", [] { return Plate(1, true); }},
      {"plate_4_holes", [] { return Plate(2, true); }},
      {"cylinder", [] { return BRepPrimAPI_MakeCylinder(5, 20).Shape(); }},
      {"cone", [] { return BRepPrimAPI_MakeCone(10, 4, 20).Shape(); }},
      {"cone_tip", [] { return BRepPrimAPI_MakeCone(10, 0, 20).Shape(); }},
      {"torus", [] { return BRepPrimAPI_MakeTorus(20, 5).Shape(); }},
      {"sphere", [] { return BRepPrimAPI_MakeSphere(10).Shape(); }},
      {"revolved_spline", RevolvedSpline},
      {"extruded_ellipse", ExtrudedEllipse},
      {"lofted_spline", LoftedSpline},
      {"extruded_half_ellipse", ExtrudedHalfEllipse},
      {"bent_sheet", [] { return BentSheet(3); }},
      {"flat_sheet", [] { return BentSheet(0); }},
      {"plate_filleted_4", [] { return FilletedPlate(2); }},
      {"turned_3", [] { return TurnedPart(3); }},
  };
  for (const Fixture& f : fixtures) {
    const TopoDS_Shape shape = f.make();
    for (const bool surfaceCurves : {true, false}) {
      const std::string file = folder + "/" + f.name + (surfaceCurves ? "" : "_plain") + ".stp";
      if (!Write(shape, file, surfaceCurves)) {
        std::fprintf(stderr, "could not write %s\n", file.c_str());
        return 1;
      }
    }
  }
  // The mode stays for the process: back to the writer's default.
  Interface_Static::SetIVal("write.surfacecurve.mode", 1);
  return 0;
}
