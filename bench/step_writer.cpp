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
// Only the benchmark build makes it, and only where OpenCascade is found.
#include <BRepAlgoAPI_Cut.hxx>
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
#include <TopoDS_Shape.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Ax1.hxx>
#include <gp_Ax2.hxx>
#include <gp_Circ.hxx>
#include <gp_Elips.hxx>
#include <gp_Pnt.hxx>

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
  BRepBuilderAPI_MakePolygon outline;
  outline.Add(gp_Pnt(0, 0, 0));
  outline.Add(gp_Pnt(side, 0, 0));
  outline.Add(gp_Pnt(side, side, 0));
  outline.Add(gp_Pnt(0, side, 0));
  outline.Close();
  BRepBuilderAPI_MakeFace face(outline.Wire(), true);
  for (int i = 0; i < holesPerSide; ++i)
    for (int j = 0; j < holesPerSide; ++j) {
      TopoDS_Wire hole = CircleWire(5 + 10 * i, 5 + 10 * j, 0, 3);
      hole.Reverse();
      face.Add(hole);
    }
  return BRepPrimAPI_MakePrism(face.Face(), gp_Vec(0, 0, 10)).Shape();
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
  if (argc == 4 && std::string(argv[1]) == "--plate") {
    const int holes = std::atoi(argv[2]);
    const int side = static_cast<int>(std::lround(std::sqrt(holes)));
    if (holes < 1 || side * side != holes) return 2;
    return Write(Plate(side, false), argv[3], false) ? 0 : 1;
  }
  if (argc != 2) {
    std::fprintf(stderr, "usage: step_writer FOLDER | step_writer --plate N FILE\n");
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
