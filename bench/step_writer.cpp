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
// Only the benchmark build makes it, and only where OpenCascade is found.
#include <BRepAlgoAPI_Cut.hxx>
#include <BRep_Builder.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepOffsetAPI_ThruSections.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCone.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRepPrimAPI_MakeRevol.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRepPrimAPI_MakeTorus.hxx>
#include <GeomAPI_PointsToBSpline.hxx>
#include <Geom_BSplineCurve.hxx>
#include <IFSelect_ReturnStatus.hxx>
#include <Interface_Static.hxx>
#include <STEPControl_Writer.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TopTools_ListOfShape.hxx>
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
  BRepBuilderAPI_MakeFace face(RectangleOutline(0, 0, side, side), true);
  for (int i = 0; i < holesPerSide; ++i)
    for (int j = 0; j < holesPerSide; ++j) {
      TopoDS_Wire hole = CircleWire(5 + 10 * i, 5 + 10 * j, 0, 3);
      hole.Reverse();
      face.Add(hole);
    }
  return BRepPrimAPI_MakePrism(face.Face(), gp_Vec(0, 0, 10)).Shape();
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

// Two closed spline sections lofted into a solid: its side is one B-spline
// surface, its ends are planes.
TopoDS_Shape LoftedSpline() {
  auto section = [](double z, double rx, double ry) {
    std::vector<gp_Pnt> points;
    for (int k = 0; k <= 8; ++k) {
      const double t = 2 * M_PI * (k % 8) / 8;
      points.emplace_back(rx * std::cos(t), ry * std::sin(t), z);
    }
    return BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(Spline(points))).Wire();
  };
  BRepOffsetAPI_ThruSections loft(true, false);
  loft.AddWire(section(0, 10, 6));
  loft.AddWire(section(20, 5, 8));
  loft.Build();
  return loft.Shape();
}

struct Fixture {
  const char* name;
  std::function<TopoDS_Shape()> make;
};

}  // namespace

int main(int argc, char** argv) {
  const bool mixed = argc == 4 && std::string(argv[1]) == "--mixed";
  if (argc == 4 && (mixed || std::string(argv[1]) == "--plate")) {
    const int holes = std::atoi(argv[2]);
    const int side = static_cast<int>(std::lround(std::sqrt(holes)));
    if (holes < 1 || side * side != holes) return 2;
    return Write(mixed ? MixedPlate(side) : Plate(side, false), argv[3], false) ? 0 : 1;
  }
  if (argc != 2) {
    std::fprintf(stderr, "usage: step_writer FOLDER | step_writer --plate|--mixed N FILE\n");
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
