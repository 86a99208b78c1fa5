/*
 * Loads arbitrary text through the STEP reader and checks what the load leaves behind. StepFile
 * clears the model, then hooks BeforeTablesCleared so that CheckTables sees the record tables at
 * the last moment they still hold records. After the load, the tables and the line list must be
 * empty and the model arrays storable. CheckPlacement then runs the box and centring steps on the
 * loaded model, and the arrays are checked again. Every array and table is walked from index 1 to
 * its count.
 */
#pragma once
// Any bytes read as the STEP reader reads a file's text. Invariants: at the
// end of the load every record holds storable numbers and well-formed lists
// and links only to records of the right kind; afterwards every table and
// the line list are empty, every value in the model arrays is storable, and
// the progress bar is out of sight; then placed as the finishing step
// places a model: every coordinate marked as not given keeps its mark, and
// the box after the centring is the box of the centred model.
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "checks.h"
#include "core/forms.h"
#include "model3d/model_form.h"
#include "step/step_form.h"

namespace fuzz {

// Each of the three coordinates must pass Storable; this check is shared by every point kind the
// model arrays hold.
inline void CheckPoint(const ModelArrays::PointT& p) {
  Check(Storable(p.X) && Storable(p.Y) && Storable(p.Z), "a model point not storable");
}

// Every value the load left in the model arrays.
inline void CheckModelArrays(const TFormaModel& m) {
  // Indices run from 1 to the count, so element 0 of each array is never read.
  for (std::int32_t i = 1; i <= m.LoopVertexCount; ++i) {
    const auto& v = m.LoopVertices[static_cast<std::size_t>(i)];
    Check(Storable(v.X) && Storable(v.Y) && Storable(v.Z) && Storable(v.PointKind), "a loop vertex not storable");
  }
  // A circle edge has three scalars and five points, including its axis.
  for (std::int32_t i = 1; i <= m.CircleEdgeCount; ++i) {
    const auto& e = m.CircleEdges[static_cast<std::size_t>(i)];
    Check(Storable(e.Sweep) && Storable(e.StartAngle) && Storable(e.Radius), "a circle edge not storable");
    for (const auto* p : {&e.Axis, &e.Center, &e.Start, &e.End, &e.Middle}) CheckPoint(*p);
  }
  // A face contributes its control points, surface values, four angles and radii, and five points:
  // normal, origin and three plane points.
  for (std::int32_t i = 1; i <= m.FaceCount; ++i) {
    const auto& f = m.Faces[static_cast<std::size_t>(i)];
    for (const auto& p : f.ControlPoints) CheckPoint(p);
    for (double v : f.SurfaceValues) Check(Storable(v), "a face value not storable");
    for (double v : {f.SemiAngle, f.MinorRadius, f.ConeAngle, f.Radius}) Check(Storable(v), "a face number not storable");
    for (const auto* p : {&f.Normal, &f.Origin, &f.PlanePoints[0], &f.PlanePoints[1], &f.PlanePoints[2]}) CheckPoint(*p);
  }
  for (std::int32_t i = 1; i <= m.FaceTriangleCount; ++i) {
    const auto& t = m.FaceTriangles[static_cast<std::size_t>(i)];
    for (const auto& p : t.Points) CheckPoint(p);
    CheckPoint(t.Normal);
  }
  for (std::int32_t i = 1; i <= m.LineEdgeCount; ++i) {
    const auto& e = m.LineEdges[static_cast<std::size_t>(i)];
    for (const auto* p : {&e.Start, &e.End, &e.Middle}) CheckPoint(*p);
  }
  for (std::int32_t i = 1; i <= m.MeshFacetCount; ++i) {
    const auto& f = m.MeshFacets[static_cast<std::size_t>(i)];
    CheckPoint(f.Normal);
    for (const auto& p : f.Vertices) CheckPoint(p);
  }
}

// A null link passes; a set link must carry exactly the given Kind string.
template <class Record>
void CheckLink(const Record* link, std::string_view kind) {
  Check(!link || link->Kind == kind, "a link to a record of another kind");
}

// The tables as the passes left them.
inline void CheckTables(TFormaStep& s) {
  // The generic lambda is applied to every table, so the same bounds rule holds for each record
  // type.
  s.ForEachTable([](auto& table) {
    Check(table.Count >= 0 && table.Count <= table.Limit(), "a table count out of its bounds");
    // Slots holds one more entry than Count, and records sit at 1..Count; 3 points give 4 slots.
    Check(table.Slots.size() == static_cast<std::size_t>(table.Count) + 1, "a table list and its count differ");
    // The face assembly disposes of each face record once it is built.
    for (std::int32_t i = 1; i <= table.Count; ++i)
      Check(!table.at(i) || table.at(i)->Kind == table.Kind(), "a record of another kind in a table");
  });
  // Gathers the storable check for record fields that are plain numbers.
  auto numbers = [](std::initializer_list<double> values) {
    for (double v : values) Check(Storable(v), "a record number not storable");
  };
  // Only the advanced-face table skips empty slots; the other tables are read as if each slot from
  // 1 to Count holds a record.
  for (std::int32_t i = 1; i <= s.CartesianPoints.Count; ++i) {
    const auto& p = *s.CartesianPoints.at(i);
    numbers({p.X, p.Y, p.Z});
  }
  for (std::int32_t i = 1; i <= s.Directions.Count; ++i) {
    const auto& d = *s.Directions.at(i);
    numbers({d.X, d.Y, d.Z});
  }
  // A placement links to one point and two directions, any of them possibly unset.
  for (std::int32_t i = 1; i <= s.Axis2Placements.Count; ++i) {
    const auto& a = *s.Axis2Placements.at(i);
    CheckLink(a.Location, "Cartesian_Point");
    CheckLink(a.Axis, "Direction");
    CheckLink(a.RefDirection, "Direction");
  }
  for (std::int32_t i = 1; i <= s.Circles.Count; ++i) numbers({s.Circles.at(i)->Radius});
  for (std::int32_t i = 1; i <= s.Ellipses.Count; ++i) numbers({s.Ellipses.at(i)->SemiAxis1, s.Ellipses.at(i)->SemiAxis2});
  for (std::int32_t i = 1; i <= s.BSplines.Count; ++i) {
    const auto& b = *s.BSplines.at(i);
    // ControlPoints is read from index 0, so ControlPointHigh is its last index: High 4 means five
    // entries.
    Check(b.ControlPointHigh + 1 == static_cast<std::int32_t>(b.ControlPoints.size()),
          "a B-spline's control points and their count differ");
    // Every entry, index 0 included, must be a non-null Cartesian point.
    for (const auto* p : b.ControlPoints) Check(p && p->Kind == "Cartesian_Point", "a control point of another kind");
    // A usable definition is whole: knots and weights to its control points.
    if (b.Fault.empty()) {
      // For a surface (DegreeV not 0) the grid is split into rows of Columns points, and knots run
      // along the rows; a curve has one row, and knots run along all its grid points.
      const std::size_t rows = b.DegreeV == 0 ? 1 : b.Grid.size() / static_cast<std::size_t>(b.Columns);
      const std::size_t along = b.DegreeV == 0 ? b.Grid.size() : rows;
      // Knots must number along + Degree + 1: a curve of 5 grid points with Degree 3 needs 9
      // knots, and a 12-point grid of 4 columns with Degree 2 needs 3 + 2 + 1 = 6.
      Check(b.Degree >= 1 && b.Degree <= 24 && b.Knots.size() == along + static_cast<std::size_t>(b.Degree) + 1 &&
                (b.Weights.empty() || b.Weights.size() == b.Grid.size()),
            "a usable B-spline whose knots or weights do not fit it");
      // Weights must be strictly above 0; a zero weight fails even when it is storable.
      for (const double w : b.Weights) Check(w > 0 && Storable(w), "a weight not above 0");
      for (const auto* p : b.Grid) Check(p && p->Kind == "Cartesian_Point", "a control point of another kind");
    }
  }
  // Each geometry link of an edge curve must point to its own kind, and both vertex links must
  // point to Vertex_Point records.
  for (std::int32_t i = 1; i <= s.EdgeCurves.Count; ++i) {
    const auto& e = *s.EdgeCurves.at(i);
    CheckLink(e.CircleGeometry, "Circle");
    CheckLink(e.LineGeometry, "Line");
    CheckLink(e.EllipseGeometry, "Ellipse");
    CheckLink(e.BSplineGeometry, "B_Spline_Curve_With_Knots");
    CheckLink(e.StartVertex, "Vertex_Point");
    CheckLink(e.EndVertex, "Vertex_Point");
  }
  for (std::int32_t i = 1; i <= s.EdgeLoops.Count; ++i) {
    const auto& l = *s.EdgeLoops.at(i);
    // A loop's edges follow the count-plus-one layout: EdgeCount 3 gives 4 entries, checked at
    // 1..3.
    Check(l.EdgeCount + 1 == static_cast<std::int32_t>(l.Edges.size()),
          "a loop's edges and their count differ");
    for (std::int32_t k = 1; k <= l.EdgeCount; ++k) CheckLink(l.Edges[static_cast<std::size_t>(k)], "Oriented_Edge");
  }
  for (std::int32_t i = 1; i <= s.ConicalSurfaces.Count; ++i)
    numbers({s.ConicalSurfaces.at(i)->Radius, s.ConicalSurfaces.at(i)->SemiAngle});
  for (std::int32_t i = 1; i <= s.CylindricalSurfaces.Count; ++i) numbers({s.CylindricalSurfaces.at(i)->Radius});
  for (std::int32_t i = 1; i <= s.ToroidalSurfaces.Count; ++i)
    numbers({s.ToroidalSurfaces.at(i)->MajorRadius, s.ToroidalSurfaces.at(i)->MinorRadius});
  for (std::int32_t i = 1; i <= s.SphericalSurfaces.Count; ++i) {
    numbers({s.SphericalSurfaces.at(i)->Radius});
    CheckLink(s.SphericalSurfaces.at(i)->Placement, "Axis2_Placement_3D");
  }
  for (std::int32_t i = 1; i <= s.AdvancedFaces.Count; ++i) {
    // A face slot emptied by the face assembly is skipped.
    if (!s.AdvancedFaces.at(i)) continue;
    const auto& f = *s.AdvancedFaces.at(i);
    // The bound lists follow the same count-plus-one layout as the tables.
    Check(f.BoundCount + 1 == static_cast<std::int32_t>(f.Bounds.size()) &&
              f.OuterBoundCount + 1 == static_cast<std::int32_t>(f.OuterBounds.size()),
          "a face's bounds and their counts differ");
    CheckLink(f.FirstBound, "Face_Bound");
    CheckLink(f.FirstOuterBound, "Face_Outer_Bound");
    CheckLink(f.PlaneSurface, "Plane");
    CheckLink(f.CylinderSurface, "Cylindrical_Surface");
    CheckLink(f.ConeSurface, "Conical_Surface");
    CheckLink(f.BSplineSurface, "B_Spline_Curve_With_Knots");
    CheckLink(f.SphereSurface, "Spherical_Surface");
  }
  // A shell's face ids must match their count in the same way.
  for (std::int32_t i = 1; i <= s.ClosedShells.Count; ++i) {
    const auto& shell = *s.ClosedShells.at(i);
    Check(shell.FaceIdCount + 1 == static_cast<std::int32_t>(shell.FaceIds.size()),
          "a shell's faces and their count differ");
  }
}

// Every point of the model arrays that the centring may move.
inline std::vector<ModelArrays::PointT*> ModelPoints(TFormaModel& m) {
  // Returns pointers into the arrays, so the same walk reads values before and after centring in
  // the same order; axes and normals are left out, and loop vertices are gathered by the caller.
  std::vector<ModelArrays::PointT*> points;
  for (std::int32_t i = 1; i <= m.CircleEdgeCount; ++i) {
    auto& e = m.CircleEdges[static_cast<std::size_t>(i)];
    for (auto* p : {&e.Center, &e.Start, &e.End, &e.Middle}) points.push_back(p);
  }
  for (std::int32_t i = 1; i <= m.LineEdgeCount; ++i) {
    auto& e = m.LineEdges[static_cast<std::size_t>(i)];
    for (auto* p : {&e.Start, &e.End, &e.Middle}) points.push_back(p);
  }
  for (std::int32_t i = 1; i <= m.FaceTriangleCount; ++i)
    for (auto& p : m.FaceTriangles[static_cast<std::size_t>(i)].Points) points.push_back(&p);
  // Only the origin of each face is listed as movable.
  for (std::int32_t i = 1; i <= m.FaceCount; ++i) points.push_back(&m.Faces[static_cast<std::size_t>(i)].Origin);
  for (std::int32_t i = 1; i <= m.MeshFacetCount; ++i)
    for (auto& p : m.MeshFacets[static_cast<std::size_t>(i)].Vertices) points.push_back(&p);
  return points;
}

// The load placed as the finishing step places it.
inline void CheckPlacement(TFormaModel& model) {
  // A coordinate counts as not given when its magnitude equals NoValue, so both NoValue and
  // -NoValue are marked.
  auto marked = [](double v) { return std::fabs(v) == NoValue; };
  std::vector<double> before;
  // The coordinates are flattened as X, Y, Z per point, points first and loop vertices after,
  // matching the later walk element by element.
  for (const auto* p : ModelPoints(model)) before.insert(before.end(), {p->X, p->Y, p->Z});
  for (std::int32_t i = 1; i <= model.LoopVertexCount; ++i) {
    const auto& v = model.LoopVertices[static_cast<std::size_t>(i)];
    before.insert(before.end(), {v.X, v.Y, v.Z});
  }
  // When no box can be computed, there is nothing to centre and the placement checks end here.
  if (!model.ComputeModelBox()) return;
  model.CenterModel();
  std::vector<double> after;
  for (const auto* p : ModelPoints(model)) after.insert(after.end(), {p->X, p->Y, p->Z});
  for (std::int32_t i = 1; i <= model.LoopVertexCount; ++i) {
    const auto& v = model.LoopVertices[static_cast<std::size_t>(i)];
    after.insert(after.end(), {v.X, v.Y, v.Z});
  }
  // Centring must not add or drop points, or the pairwise comparison below would misalign.
  Check(after.size() == before.size(), "the centring changed the arrays");
  // A marked coordinate must come back exactly equal; unmarked ones may move freely.
  for (std::size_t k = 0; k < before.size(); ++k)
    Check(!marked(before[k]) || after[k] == before[k], "the centring moved a coordinate marked as not given");
  // The box as the centring left it; recomputing it from the moved points must give the same six
  // bounds under exact equality, with no tolerance.
  const TFormaModel::ModelBoxT centred = model.ModelBox;
  Check(model.ComputeModelBox(), "a centred model without a box");
  const TFormaModel::ModelBoxT& box = model.ModelBox;
  Check(box.MinX == centred.MinX && box.MaxX == centred.MaxX && box.MinY == centred.MinY &&
            box.MaxY == centred.MaxY && box.MinZ == centred.MinZ && box.MaxZ == centred.MaxZ,
        "the box after the centring is not that of the centred model");
}

// One input; -1 when the input is out of the target's range.
inline int StepFile(const std::uint8_t* data, std::size_t size) {
  // Inputs above 1 MiB are out of range.
  if (size > (1u << 20)) return -1;
  TFormaModel& model = *FormaModel;
  TFormaStep& step = *FormaStep;
  // Cleared first, so the arrays hold only this input's load.
  model.ClearModel();
  bool ended = false;
  // After the load the tables are already empty, so their records can only be checked inside this
  // hook; ended records that the hook ran.
  step.BeforeTablesCleared = [&] {
    CheckTables(step);
    ended = true;
  };
  step.LoadStepText(std::string_view(reinterpret_cast<const char*>(data), size));
  // The hook captures the local ended by reference, so it is removed before this call returns.
  step.BeforeTablesCleared = nullptr;
  // A load that returns without reaching the clearing step fails here.
  Check(ended, "the load ended without emptying its tables");
  // Each table must be back to its single slot, with count 0 and no current record.
  step.ForEachTable([](auto& table) {
    Check(table.Count == 0 && table.Slots.size() == 1 && !table.Current, "a table kept records after the load");
  });
  Check(step.TextLines.empty(), "the line list kept lines after the load");
  CheckModelArrays(model);
  // The progress bar must be hidden once the load is over.
  Check(!model.PanelProgress.Visible, "the progress bar stayed in sight");
  // Placement runs only after the loaded arrays have passed their checks.
  CheckPlacement(model);
  // Checked again, since centring rewrote coordinates.
  CheckModelArrays(model);
  return 0;
}

}  // namespace fuzz
