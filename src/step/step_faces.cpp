// The face assembly: each face of the tables set up from its surface, its
// bounds walked edge by edge into boundary points and edge records, handed
// to the builder of its surface kind and written as one model face; then
// the shells stamped on everything their faces made.
#include <cctype>
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/forms.h"
#include "core/tolerances.h"
#include "model3d/model_form.h"
#include "step/step_form.h"

namespace {

using Point = ModelArrays::PointT;

Point PointOf(const TFormaStep::Cartesian_PointT& p) { return {p.X, p.Y, p.Z}; }
Point PointOf(const TFormaStep::DirectionT& d) { return {d.X, d.Y, d.Z}; }
bool AllGiven(Point p) { return p.X != NoValue && p.Y != NoValue && p.Z != NoValue; }
bool FullyPlaced(const TFormaStep::Axis2_Placement_3DT* p) { return p && p->Location && p->Axis && p->RefDirection; }

// The kind text of the face's surface, of whichever kind it is.
std::string_view SurfaceKind(const TFormaStep::Advanced_FaceT& f) {
  if (f.BSplineSurface) return f.BSplineSurface->Kind;
  if (f.PlaneSurface) return f.PlaneSurface->Kind;
  if (f.CylinderSurface) return f.CylinderSurface->Kind;
  if (f.ConeSurface) return f.ConeSurface->Kind;
  if (f.TorusSurface) return f.TorusSurface->Kind;
  if (f.DegenerateTorusSurface) return f.DegenerateTorusSurface->Kind;
  if (f.RevolutionSurface) return f.RevolutionSurface->Kind;
  if (f.ExtrusionSurface) return f.ExtrusionSurface->Kind;
  if (f.SphereSurface) return f.SphereSurface->Kind;
  return f.Kind;
}

// The entity name of an instance line: "#12=NAME(...)" gives NAME; of a
// complex instance "#12=(A(...) B(...))", the first part whose name ends in
// "_SURFACE", else its first part.
std::string_view EntityName(std::string_view line) {
  const std::size_t equals = line.find('=');
  if (equals == std::string_view::npos) return {};
  std::string_view rest = line.substr(equals + 1);
  const auto name = [](std::string_view at) {
    const std::size_t start = at.find_first_not_of(' ');
    if (start == std::string_view::npos) return std::string_view();
    std::size_t end = start;
    while (end < at.size() && (std::isalnum(static_cast<unsigned char>(at[end])) || at[end] == '_')) ++end;
    return at.substr(start, end - start);
  };
  const std::size_t open = rest.find_first_not_of(' ');
  if (open == std::string_view::npos || rest[open] != '(') return name(rest);
  std::string_view first;
  int depth = 0;
  for (std::size_t i = open + 1; i < rest.size(); ++i) {
    if (rest[i] == '(') ++depth;
    if (rest[i] == ')') --depth;
    if (depth != 0 || rest[i] == ')' || rest[i] == ' ') continue;
    const std::string_view part = name(rest.substr(i));
    if (part.empty()) continue;
    if (first.empty()) first = part;
    if (part.ends_with("_SURFACE")) return part;
    i += part.size() - 1;
  }
  return first;
}

// What building one face came to.
enum class Built { Next, End };

}  // namespace

bool TFormaStep::AssembleStepFaces() {
  TFormaModel& model = *FormaModel;
  WorkingStateT& w = WorkingState;
  // The working state lives for one load: nothing of the last file's faces
  // reaches this one's, the surface angles included.
  w = WorkingStateT{};
  model.StartModelProgress(AdvancedFaces.Count);
  // The instance lines by their number, made when a face names a surface
  // the reader does not read: the load error names its kind.
  std::unordered_map<std::int32_t, std::size_t> instanceLines;
  bool instanceLinesMade = false;
  const auto unreadKind = [&](double id) -> std::string {
    if (!instanceLinesMade) {
      instanceLinesMade = true;
      for (std::size_t i = 0; i < TextLines.size(); ++i) {
        const std::string_view line = TextLines[i];
        const std::size_t at = line.find_first_not_of(' ');
        const std::size_t equals = line.find('=');
        if (at == std::string_view::npos || line[at] != '#' || equals == std::string_view::npos) continue;
        std::int32_t number = 0;
        const std::string_view digits = line.substr(at + 1, equals - at - 1);
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
        if (error != std::errc() || digits.find_first_not_of(' ', static_cast<std::size_t>(end - digits.data())) !=
                                        std::string_view::npos)
          continue;
        instanceLines.emplace(number, i);
      }
    }
    const auto found = std::fabs(id) < 2e9 ? instanceLines.find(static_cast<std::int32_t>(std::nearbyint(id)))
                                           : instanceLines.end();
    const std::string_view name = found == instanceLines.end() ? std::string_view() : EntityName(TextLines[found->second]);
    return name.empty() ? std::string(AdvancedFaces.Kind()) : std::string(name);
  };

  // The bounds of one kind, in list order; false when the load ends.
  const auto walkBounds = [&](auto& bounds, std::int32_t count, auto*& first,
                              std::uint8_t inner) {
    for (std::int32_t b = 1; b <= count && b < static_cast<std::int32_t>(bounds.size()); ++b) {
      auto* bound = bounds[static_cast<std::size_t>(b)];
      if (!StepProgressTick()) return false;
      first = bound;
      if (!bound) continue;
      // A vertex loop's point carries the loop and flags of the bound
      // walked before it.
      if (bound->VertexLoop && bound->VertexLoop->VertexPoint && bound->VertexLoop->VertexPoint->Point) {
        const Point p = PointOf(*bound->VertexLoop->VertexPoint->Point);
        AddEdgePoint(p.X, p.Y, p.Z, 4);
      }
      const Edge_LoopT* loop = bound->EdgeLoop;
      if (!loop || loop->EdgeCount < 1) continue;
      w.CurrentLoopId = loop->Id;
      w.InnerBoundFlag = inner;
      w.OuterBoundFlag = inner ? 0 : 1;
      const std::int32_t mark = model.LoopVertexCount;
      // Where the loop's first edge starts and its last one ended: a loop
      // whose edges do not join end to start, or do not come back to its
      // start, is told.
      Point loopStart = ModelArrays::NoPoint, loopEnd = ModelArrays::NoPoint;
      bool gap = false;
      const auto apart = [](Point a, Point b) { return std::hypot(a.X - b.X, a.Y - b.Y, a.Z - b.Z) >= 0.001; };
      for (std::int32_t k = 1; k <= loop->EdgeCount && k < static_cast<std::int32_t>(loop->Edges.size()); ++k) {
        Oriented_EdgeT* edge = loop->Edges[static_cast<std::size_t>(k)];
        if (!edge) continue;
        if (!StepProgressTick()) return false;
        OrientedEdges.Current = edge;
        w.CurrentEdgeId = edge->Id;
        if (GetEdgeVertices()) {
          OrientEdgeVertices();
          if (loopStart.X == NoValue) loopStart = w.EdgeStart;
          if (loopEnd.X != NoValue && apart(loopEnd, w.EdgeStart)) gap = true;
          loopEnd = w.EdgeEnd;
          HandleLineEdge() || HandleCircleEdge() || HandleEllipseEdge() || HandleBSplineCurveEdge();
        }
      }
      if (loopStart.X != NoValue && (gap || apart(loopStart, loopEnd)))
        model.AddLoadError(AdvancedFaces.Current ? AdvancedFaces.Current->Id : 0, std::string(loop->Kind));
      // The loop closes on its first point unless its last one is there.
      if (model.LoopVertexCount > mark) {
        const auto& first = model.LoopVertices[mark + 1];
        const auto& last = model.LoopVertices[model.LoopVertexCount];
        const Point p{first.X, first.Y, first.Z};
        if (std::hypot(p.X - last.X, p.Y - last.Y, p.Z - last.Z) >= 0.001) AddEdgePoint(p.X, p.Y, p.Z, 3);
      }
    }
    return true;
  };

  const auto buildFace = [&](std::int32_t slot, Advanced_FaceT& face) {
    const std::array<double, 3> angles = w.SurfaceAngles;
    const std::int32_t segments = w.SegmentCount;
    const auto corners = w.FacetCorners;
    w = WorkingStateT{};
    w.SurfaceAngles = angles, w.SegmentCount = segments, w.FacetCorners = corners;
    w.FaceFirstVertex = w.FaceLastVertex = model.LoopVertexCount + 1;

    // A face that cannot be built is told with its surface's kind.
    const auto drop = [&] {
      model.AddLoadError(face.Id, std::string(SurfaceKind(face)));
      return Built::Next;
    };
    const auto place = [&w](const Axis2_Placement_3DT& p) {
      w.SurfaceOrigin = PointOf(*p.Location);
      w.SurfaceAxis = PointOf(*p.Axis);
      if (p.RefDirection) w.SurfaceRefDirection = PointOf(*p.RefDirection);
    };
    if (const PlaneT* plane = face.PlaneSurface) {
      if (!FullyPlaced(plane->Placement)) return drop();
      place(*plane->Placement);
    }
    if (face.BSplineSurface && face.BSplineSurface->ControlPointHigh < 1) return drop();
    if (const Cylindrical_SurfaceT* cylinder = face.CylinderSurface) {
      if (!FullyPlaced(cylinder->Placement) || cylinder->Radius == 0) return drop();
      place(*cylinder->Placement);
      w.SurfaceRadius = cylinder->Radius;
    }
    if (const Conical_SurfaceT* cone = face.ConeSurface) {
      if (!FullyPlaced(cone->Placement)) return drop();
      place(*cone->Placement);
      w.SurfaceRadius = cone->Radius;
      w.ConeSemiAngle = cone->SemiAngle;
      if (cone->Radius == 0 && cone->SemiAngle == 0) return drop();
    }
    if (const Revolution_SurfaceT* revolution = face.RevolutionSurface) {
      const Axis2_Placement_3DT* p = revolution->AxisPlacement;
      if (!p || !p->Location || !p->Axis) return drop();
      w.SurfaceOrigin = PointOf(*p->Location);
      w.SurfaceAxis = PointOf(*p->Axis);
    }
    // A torus with a tube of no size, or one wider than its ring, is no
    // solid's face: the face is told as a load error.
    const auto torus = [&](const Axis2_Placement_3DT* p, double major, double minor) {
      if (!FullyPlaced(p) || !(minor > 0) || !(major > 0) || (face.TorusSurface && !(major >= minor))) {
        model.AddLoadError(face.Id, std::string(face.TorusSurface ? face.TorusSurface->Kind
                                                                  : face.DegenerateTorusSurface->Kind));
        return false;
      }
      place(*p);
      w.SurfaceRadius = major, w.SurfaceMinorRadius = minor;
      return true;
    };
    if (const Toroidal_SurfaceT* t = face.TorusSurface; t && !torus(t->Placement, t->MajorRadius, t->MinorRadius))
      return Built::Next;
    if (const Degenerate_Toroidal_SurfaceT* t = face.DegenerateTorusSurface;
        t && !torus(t->Placement, t->MajorRadius, t->MinorRadius))
      return Built::Next;
    if (const Surface_of_Linear_ExtrusionT* extrusion = face.ExtrusionSurface) {
      if (const VectorT* v = extrusion->ExtrusionVector) {
        if (!v->Direction) return drop();
        w.SurfaceAxis = PointOf(*v->Direction);
      }
      if (const EllipseT* swept = extrusion->SweptCurve) {
        const Axis2_Placement_3DT* p = swept->Placement;
        if (!p || !p->Location || !p->Axis) return drop();
        w.SurfaceOrigin = PointOf(*p->Location);
        w.SurfaceAxis = PointOf(*p->Axis);
      }
    }
    // A sphere smaller than two points apart shows nothing.
    if (const Spherical_SurfaceT* sphere = face.SphereSurface) {
      const Axis2_Placement_3DT* p = sphere->Placement;
      if (!p || !p->Location || !p->Axis || !(sphere->Radius >= tolerance::kModelLength) ||
          !(sphere->Radius < tolerance::kLargestCoordinate))
        return drop();
      place(*p);
      w.SurfaceRadius = sphere->Radius;
    }
    if (face.PlaneSurface) {
      if (!AllGiven(w.SurfaceAxis)) return drop();
      // A plane used against its sense faces the other way.
      if (face.SameSense == "F") {
        w.SurfaceAxis = {-w.SurfaceAxis.X, -w.SurfaceAxis.Y, -w.SurfaceAxis.Z};
        w.SurfaceRefDirection = {-w.SurfaceRefDirection.X, -w.SurfaceRefDirection.Y, -w.SurfaceRefDirection.Z};
      }
    }
    // An axis of no length places nothing.
    if (w.SurfaceAxis.X == 0 && w.SurfaceAxis.Y == 0 && w.SurfaceAxis.Z == 0 &&
        (face.PlaneSurface || face.CylinderSurface || face.ConeSurface || face.RevolutionSurface ||
         face.ExtrusionSurface || face.TorusSurface || face.DegenerateTorusSurface || face.SphereSurface)) {
      model.AddLoadError(face.Id, "Axis2_Placement_3D");
      return Built::Next;
    }
    if (AllGiven(w.SurfaceAxis))
      DirectionToAngles(w.SurfaceAxis.X, w.SurfaceAxis.Y, w.SurfaceAxis.Z, w.SurfaceAngles[0], w.SurfaceAngles[1],
                        w.SurfaceAngles[2]);
    w.CurrentFaceId = face.Id;
    w.InnerBoundFlag = w.OuterBoundFlag = 0;

    if (face.FirstOuterBound &&
        !walkBounds(face.OuterBounds, face.OuterBoundCount, face.FirstOuterBound, std::uint8_t{0}))
      return Built::End;
    if (face.FirstBound && !walkBounds(face.Bounds, face.BoundCount, face.FirstBound, std::uint8_t{1}))
      return Built::End;
    w.FaceLastVertex = model.LoopVertexCount;
    // One point alone makes no face, but for a sphere, which it bounds
    // whole; no point at all still does.
    if (w.FaceLastVertex == w.FaceFirstVertex && !face.SphereSurface) return drop();

    // The curved faces of the last four kinds are drawn on their surface's
    // own parameters wherever it can be evaluated; their builders still run
    // first for the values they leave on the face, and their facets stay
    // only where the surface cannot be evaluated.
    bool covered = false;
    std::string_view failed;
    const std::int32_t facetsBefore = model.MeshFacetCount;
    const auto build = [&](bool present, bool (TFormaStep::*builder)(), std::string_view kind) {
      if (!present || covered) return;
      covered = (this->*builder)();
      if (!covered) failed = kind;
    };
    bool flat = false;
    if (face.BSplineSurface && !covered) {
      flat = covered = TessellateBSplineFaceFlat();
      if (!covered) covered = TessellateBSplineFace();
      if (!covered) failed = face.BSplineSurface->Kind;
    }
    build(face.ExtrusionSurface, &TFormaStep::TessellateExtrusion,
          face.ExtrusionSurface ? face.ExtrusionSurface->Kind : "");
    build(face.ConeSurface, &TFormaStep::TessellateConeOrCylinder, face.ConeSurface ? face.ConeSurface->Kind : "");
    build(face.CylinderSurface, &TFormaStep::TessellateConeOrCylinder,
          face.CylinderSurface ? face.CylinderSurface->Kind : "");
    build(face.TorusSurface, &TFormaStep::TessellateRevolvedFace, face.TorusSurface ? face.TorusSurface->Kind : "");
    build(face.DegenerateTorusSurface, &TFormaStep::TessellateRevolvedFace,
          face.DegenerateTorusSurface ? face.DegenerateTorusSurface->Kind : "");
    build(face.RevolutionSurface, &TFormaStep::TessellateRevolvedFace,
          face.RevolutionSurface ? face.RevolutionSurface->Kind : "");
    build(face.SphereSurface, &TFormaStep::TessellateOnParameters, face.SphereSurface ? face.SphereSurface->Kind : "");
    const bool parametric = (face.BSplineSurface && !flat) || face.ExtrusionSurface || face.TorusSurface ||
                            face.DegenerateTorusSurface || face.RevolutionSurface;
    if (parametric) {
      // The builder's facets aside while the surface's own are made.
      std::vector<ModelArrays::MeshFacetT> made;
      if (model.MeshFacetCount > facetsBefore)
        made.assign(model.MeshFacets.begin() + facetsBefore + 1, model.MeshFacets.begin() + model.MeshFacetCount + 1);
      model.TruncateMeshFacets(facetsBefore);
      if (TessellateOnParameters()) {
        covered = true;
        failed = {};
        // A covered B-spline face is written without its control points.
        if (face.BSplineSurface) {
          face.BSplineSurface->ControlPoints.clear();
          face.BSplineSurface->ControlPointHigh = -1;
        }
      } else {
        // A curve or surface that cannot be evaluated is told, whatever
        // the builder made of the boundary.
        const B_Spline_Curve_With_KnotsT* spline =
            face.BSplineSurface                                  ? face.BSplineSurface
            : face.ExtrusionSurface                              ? face.ExtrusionSurface->Profile.BSpline
            : face.RevolutionSurface                             ? face.RevolutionSurface->Generatrix.BSpline
                                                                 : nullptr;
        if (spline && !spline->Fault.empty() && failed.empty()) failed = spline->Kind;
        model.TruncateMeshFacets(facetsBefore);
        for (const auto& facet : made) {
          if (!model.AppendMeshFacet()) break;
          model.MeshFacets[model.MeshFacetCount] = facet;
        }
      }
    }
    if (!failed.empty()) model.AddLoadError(face.Id, std::string(failed));

    const bool surface = face.BSplineSurface || face.PlaneSurface || face.CylinderSurface || face.ConeSurface ||
                         face.TorusSurface || face.DegenerateTorusSurface || face.RevolutionSurface ||
                         face.ExtrusionSurface || face.SphereSurface;
    if (!surface) {
      // A surface of a kind the reader does not read, or none at all.
      model.AddLoadError(face.Id, face.UnreadSurface != 0 ? unreadKind(face.UnreadSurface) : std::string(face.Kind));
      return Built::Next;
    }
    if (!model.AppendFace()) {
      NoteStoreFull("Faces");
      return Built::End;
    }
    ModelArrays::FaceT& out = model.Faces[model.FaceCount];
    out.SameSense = face.SameSense;
    out.FaceId = out.FaceNumber = face.Id;
    out.Normal = w.SurfaceAxis;
    out.Origin = w.SurfaceOrigin;
    for (std::size_t k = 1; k <= 10; ++k) out.SurfaceValues[k] = face.SurfaceValues[k];
    if (const Conical_SurfaceT* cone = face.ConeSurface) {
      out.Conical = 1;
      out.SemiAngle = out.ConeAngle = cone->SemiAngle;
      out.Radius = cone->Radius;
    }
    if (face.CylinderSurface) {
      out.Cylindrical = 1;
      out.Radius = face.CylinderSurface->Radius;
    }
    if (face.PlaneSurface) out.Planar = 1;
    if (const B_Spline_Curve_With_KnotsT* spline = face.BSplineSurface) {
      out.BSpline = 1;
      for (const Cartesian_PointT* p : spline->ControlPoints) {
        if (!p) continue;
        out.ControlPoints.push_back(PointOf(*p));
        ++out.ControlPointHigh;
      }
    }
    if (face.TorusSurface) {
      out.Toroidal = 1;
      out.MinorRadius = face.TorusSurface->MinorRadius;
    }
    if (face.DegenerateTorusSurface) {
      out.DegenerateToroidal = 1;
      out.MinorRadius = face.DegenerateTorusSurface->MinorRadius;
    }
    if (face.RevolutionSurface) out.Revolution = 1;
    if (const Spherical_SurfaceT* sphere = face.SphereSurface) {
      out.Spherical = 1;
      out.Radius = sphere->Radius;
    }
    if (face.ExtrusionSurface) out.Extrusion = 1;
    AdvancedFaces.Dispose(slot);
    return Built::Next;
  };

  for (std::int32_t i = 1; i <= AdvancedFaces.Count; ++i) {
    model.AdvanceModelProgress();
    if (!StepProgressTick()) return false;
    Advanced_FaceT* face = AdvancedFaces.at(i);
    if (!face) continue;
    AdvancedFaces.Current = face;
    if (!StepProgressTick()) return false;
    if (buildFace(i, *face) == Built::End) return false;
  }
  return StampShells();
}

bool TFormaStep::StampShells() {
  TFormaModel& model = *FormaModel;
  // The elements of each face id, in array order: one pass over each array
  // instead of one per listed face.
  using Groups = std::unordered_map<std::int32_t, std::vector<std::int32_t>>;
  const auto group = [](const auto& array, std::int32_t count, auto id) {
    Groups groups;
    for (std::int32_t i = 1; i <= count; ++i)
      if (const std::int32_t f = id(array[i]); f != 0) groups[f].push_back(i);
    return groups;
  };
  const auto faceOf = [](const auto& e) { return e.Face; };
  const Groups faces = group(model.Faces, model.FaceCount, [](const ModelArrays::FaceT& f) { return f.FaceId; });
  const Groups vertices = group(model.LoopVertices, model.LoopVertexCount, faceOf);
  const Groups lines = group(model.LineEdges, model.LineEdgeCount, faceOf);
  const Groups circles = group(model.CircleEdges, model.CircleEdgeCount, faceOf);
  const Groups facets = group(model.MeshFacets, model.MeshFacetCount, faceOf);

  const auto stamp = [this](const Groups& groups, std::int32_t faceId, auto& array, std::int32_t shell) {
    const auto found = groups.find(faceId);
    if (found == groups.end()) return true;
    for (const std::int32_t i : found->second) {
      if (!StepProgressTick()) return false;
      array[i].Shell = shell;
    }
    return true;
  };
  for (std::int32_t s = 1; s <= ClosedShells.Count; ++s) {
    const Closed_ShellT* shell = ClosedShells.at(s);
    if (!shell || shell->FaceIdCount < 1) continue;
    for (std::int32_t k = 1; k <= shell->FaceIdCount && k < static_cast<std::int32_t>(shell->FaceIds.size()); ++k) {
      const double listed = shell->FaceIds[static_cast<std::size_t>(k)];
      if (!(std::fabs(listed) < 2e9) || listed != std::trunc(listed) || listed == 0) continue;
      const auto id = static_cast<std::int32_t>(listed);
      const auto found = faces.find(id);
      if (found == faces.end()) continue;
      for (const std::int32_t f : found->second) {
        if (!StepProgressTick()) return false;
        model.Faces[f].Shell = shell->Id;
        if (!stamp(vertices, id, model.LoopVertices, shell->Id) || !stamp(lines, id, model.LineEdges, shell->Id) ||
            !stamp(circles, id, model.CircleEdges, shell->Id) || !stamp(facets, id, model.MeshFacets, shell->Id))
          return false;
      }
    }
  }
  return true;
}
