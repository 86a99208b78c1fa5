// The load: the file into instance lines, then one pass per entity kind in a
// fixed order. Each pass makes a record of every instance of its kind and
// links the instance's references to the records of kinds read before it;
// so the order decides which references can be linked at all.
#include <algorithm>
#include <iterator>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "core/daten_form.h"
#include "core/forms.h"
#include "core/text.h"
#include "core/textfile.h"
#include "model3d/large_allocator.h"
#include "model3d/model_form.h"
#include "step/step_curves.h"
#include "step/step_form.h"

namespace {

constexpr std::size_t kNotFound = std::string_view::npos;


bool Contains(std::string_view line, std::string_view word) { return line.find(word) != kNotFound; }

// The words the passes look for in a line, anywhere in it. Each line is
// searched for all of them once, with the line in the cache, and marked
// with a bit per word it holds; a pass then looks at the marks alone.
constexpr std::string_view kPassWords[] = {
    "CARTESIAN_POINT",     "DIRECTION",          "AXIS2_PLACEMENT_3D", "AXIS1_PLACEMENT",
    "VECTOR",              "VERTEX_POINT",       "LINE",               "CIRCLE",
    "ELLIPSE",             "B_SPLINE",           "SURFACE_CURVE",      "SEAM_CURVE",
    "EDGE_CURVE",          "ORIENTED_EDGE",      "EDGE_LOOP",          "VERTEX_LOOP",
    "PLANE",               "CONICAL_SURFACE",    "CYLINDRICAL_SURFACE", "SURFACE_OF_LINEAR_EXTRUSION",
    "DEGENERATE_TOROIDAL_SURFACE", "TOROIDAL_SURFACE", "SURFACE_OF_REVOLUTION", "FACE_BOUND",
    "FACE_OUTER_BOUND",    "ADVANCED_FACE",      "CLOSED_SHELL",       "SPHERICAL_SURFACE"};
static_assert(std::size(kPassWords) <= 32);
constexpr bool LongestIs(std::size_t length) {
  std::size_t longest = 0;
  for (std::string_view w : kPassWords) longest = std::max(longest, w.size());
  return longest == length;
}

std::uint32_t WordBit(std::string_view word) {
  for (std::size_t i = 0; i < std::size(kPassWords); ++i)
    if (kPassWords[i] == word) return std::uint32_t{1} << i;
  return 0;
}

// A long line (a file without ";" is one line) is searched a piece at a
// time, each piece for every word while it is in the cache; the pieces
// overlap by a word's length, less one character.
constexpr std::size_t kSearchPiece = 16 * 1024;
constexpr std::size_t kLongestPassWord = 27;
static_assert(LongestIs(kLongestPassWord));

std::uint32_t WordsIn(std::string_view line) {
  std::uint32_t words = 0;
  for (std::size_t start = 0; start < line.size(); start += kSearchPiece) {
    const std::string_view piece = line.substr(start, kSearchPiece + kLongestPassWord - 1);
    for (std::size_t i = 0; i < std::size(kPassWords); ++i) {
      const std::uint32_t bit = std::uint32_t{1} << i;
      if (!(words & bit) && Contains(piece, kPassWords[i])) words |= bit;
    }
  }
  return words;
}

std::int32_t IdOf(double value) { return static_cast<std::int32_t>(std::nearbyint(value)); }

// "F" when the line holds .F., then "T" when it holds .T.: .T. wins.
void ReadFlag(std::string_view line, std::string& flag) {
  if (Contains(line, ".F.")) flag = "F";
  if (Contains(line, ".T.")) flag = "T";
}


}  // namespace

// EndLoad on every way out of a load.
struct LoadEnd {
  StepPassesForm& step;
  ~LoadEnd() { step.EndLoad(); }
};

bool StepPassesForm::LoadStepFile(const std::string& FileName) {
  TFormaModel& model = *FormaModel;
  if (model.PanelProgress.Visible) return false;
  LoadEnd end{*this};
  model.StartModelProgress(1);
  if (!textfile::FileExists(FileName)) return false;
  // Read into the model's kind of buffer: not cleared first, and in whole
  // 2 MB pages, where clearing a fresh string wrote every byte twice and took
  // its memory page by page.
  model::LargeVector<char> text;
  const bool read = textfile::ReadBytes(FileName, [&text](std::size_t size) {
    text.resize(size);
    return text.data();
  });
  if (!read) {
    model.LoadReport.FileUnreadable = true;
    return false;
  }
  return LoadPrepared(std::string_view(text.data(), text.size()));
}

bool StepPassesForm::LoadStepText(std::string_view Text) {
  TFormaModel& model = *FormaModel;
  if (model.PanelProgress.Visible) return false;
  LoadEnd end{*this};
  model.StartModelProgress(1);
  return LoadPrepared(Text);
}

bool StepPassesForm::LoadPrepared(std::string_view Text) {
  ValuesSkipped = 0;
  rowCut_.clear();
  TFormaModel& model = *FormaModel;
  if (!PrepareTextLines(Text)) {
    model.LoadReport.LineTooLong = LongLine;
    return false;
  }
  bool pointsRead = false;
  if (!RunPasses(pointsRead) || !AssembleFaces) return pointsRead;
  // An assembly that ended the load (a cancel, a full array) keeps what it
  // made.
  if (!AssembleFaces()) return true;
  // Points alone, or faces that gave nothing to draw, are no model: the
  // load says so rather than opening an empty view.
  return model.LoadReport.Cancelled || model.LoopVertexCount > 0 || model.MeshFacetCount > 0 ||
         model.FaceTriangleCount > 0;
}

void StepPassesForm::EndLoad() {
  if (BeforeTablesCleared) BeforeTablesCleared();
  ClearStepTables();
  std::vector<std::string>().swap(TextLines);
  std::vector<std::uint32_t>().swap(lineWords_);
  std::vector<std::size_t>().swap(liveLines_);
  TFormaModel& model = *FormaModel;
  model.LoadReport.ValuesSkipped += ValuesSkipped;
  ValuesSkipped = 0;
  // A list cut short loses what it names (a face's holes beyond the row's
  // end, say): the load tells how many entries it read in part.
  model.LoadReport.RowsCut += std::count(rowCut_.begin(), rowCut_.end(), true);
  std::vector<bool>().swap(rowCut_);
  model.StartModelProgress(0);
}

void StepPassesForm::TakeRow() {
  rowLength_ = lastRowLength_;
  row_.assign(rowValues_.begin(), rowValues_.begin() + static_cast<std::ptrdiff_t>(rowLength_ + 1));
}

StepPassesForm::Taken StepPassesForm::TableFull(std::string_view Kind) {
  FormaModel->LoadReport.StoreFull.emplace_back(Kind);
  return Taken::End;
}

template <class KeywordOf, class Take>
bool StepPassesForm::PassWith(KeywordOf&& keywordOf, Take&& take) {
  std::size_t kept = 0;
  for (const std::size_t index : liveLines_) {
    std::string& line = TextLines[index];
    liveLines_[kept++] = index;
    if (!StepProgressTick()) return false;
    const std::string_view keyword = keywordOf(lineWords_[index]);
    if (keyword.empty() || !ParseEntityLine(keyword, line)) continue;
    // A row cut short by a number that no value may hold makes no record.
    if (LastRowEnd == RowEnd::Unstorable) continue;
    TakeRow();
    switch (take(line)) {
      case Taken::Leave:
      case Taken::Keep: break;
      case Taken::Consume:
        std::string().swap(line);
        --kept;
        break;
      case Taken::End: return false;
    }
  }
  liveLines_.resize(kept);
  return true;
}

template <class Take>
bool StepPassesForm::Pass(std::string_view Keyword, Take&& take) {
  const std::uint32_t bit = WordBit(Keyword);
  return PassWith([Keyword, bit](std::uint32_t words) { return words & bit ? Keyword : std::string_view(); },
                  std::forward<Take>(take));
}

void StepPassesForm::MarkLines() {
  lineWords_.assign(TextLines.size(), 0);
  liveLines_.clear();
  for (std::size_t i = 0; i < TextLines.size(); ++i) {
    if (TextLines[i].empty()) continue;
    lineWords_[i] = WordsIn(TextLines[i]);
    liveLines_.push_back(i);
  }
}

template <class T>
bool StepPassesForm::Resolve(StepTable<T>& Table, std::size_t k, T*& Link) {
  if (!StepProgressTick()) return false;
  if (!Given(k)) return true;
  if (T* found = Table.Find(Value(k))) Link = found;
  return true;
}

bool StepPassesForm::RunPasses(bool& PointsRead) {
  PointsRead = false;
  MarkLines();
  // A record just appended to a table, with its instance number.
  auto fresh = [this](auto& table) -> auto& {
    auto& record = *table.Current;
    record.Id = IdOf(Value(1));
    return record;
  };
  auto linked = [](bool goOn) { return goOn ? Taken::Consume : Taken::End; };

  const bool pointsPass = Pass("CARTESIAN_POINT", [&](std::string_view) {
    if (!NewCartesianPoint()) return TableFull(CartesianPoints.Kind());
    auto& p = fresh(CartesianPoints);
    p.X = Value(2), p.Y = Value(3), p.Z = Value(4);
    return Taken::Consume;
  });
  if (!pointsPass || CartesianPoints.Count == 0) return false;
  PointsRead = true;

  if (!Pass("DIRECTION", [&](std::string_view) {
        if (!NewDirection()) return TableFull(Directions.Kind());
        auto& d = fresh(Directions);
        d.X = Value(2), d.Y = Value(3), d.Z = Value(4);
        // Ratios of any length name one direction: its unit vector. One of
        // no length stays (0, 0, 0), which the faces refuse.
        const double length = std::sqrt(d.X * d.X + d.Y * d.Y + d.Z * d.Z);
        if (length > 0 && std::isfinite(length) && Given(4)) d.X /= length, d.Y /= length, d.Z /= length;
        return Taken::Consume;
      }))
    return false;

  auto placementKeyword = [](std::uint32_t words) -> std::string_view {
    if (words & WordBit("AXIS2_PLACEMENT_3D")) return "AXIS2_PLACEMENT_3D";
    if (words & WordBit("AXIS1_PLACEMENT")) return "AXIS1_PLACEMENT";
    return {};
  };
  if (!PassWith(placementKeyword, [&](std::string_view) {
        if (!NewAxis2Placement()) return TableFull(Axis2Placements.Kind());
        auto& a = fresh(Axis2Placements);
        return linked(Resolve(CartesianPoints, 2, a.Location) && Resolve(Directions, 3, a.Axis) &&
                      Resolve(Directions, 4, a.RefDirection));
      }))
    return false;

  if (!Pass("VECTOR", [&](std::string_view) {
        if (!NewVector()) return TableFull(Vectors.Kind());
        auto& v = fresh(Vectors);
        if (Given(3)) v.Magnitude = Value(3);
        return linked(Resolve(Directions, 2, v.Direction));
      }))
    return false;

  if (!Pass("VERTEX_POINT", [&](std::string_view) {
        if (!NewVertexPoint()) return TableFull(VertexPoints.Kind());
        return linked(Resolve(CartesianPoints, 2, fresh(VertexPoints).Point));
      }))
    return false;

  if (!Pass("LINE", [&](std::string_view) {
        if (!NewLine()) return TableFull(Lines.Kind());
        auto& l = fresh(Lines);
        return linked(Resolve(CartesianPoints, 2, l.Point) && Resolve(Vectors, 3, l.Direction));
      }))
    return false;

  if (!Pass("CIRCLE", [&](std::string_view) {
        if (!NewCircle()) return TableFull(Circles.Kind());
        auto& c = fresh(Circles);
        c.Radius = Value(3);
        return linked(Resolve(Axis2Placements, 2, c.Placement));
      }))
    return false;

  if (!Pass("ELLIPSE", [&](std::string_view) {
        if (!NewEllipse()) return TableFull(Ellipses.Kind());
        auto& e = fresh(Ellipses);
        e.SemiAxis1 = Value(3), e.SemiAxis2 = Value(4);
        return linked(Resolve(Axis2Placements, 2, e.Placement));
      }))
    return false;

  if (!BSplinePass()) return false;

  // A seam curve is read as a surface curve: an edge curve reaches its 3D
  // curve through either.
  auto surfaceCurveKeyword = [](std::uint32_t words) -> std::string_view {
    if (words & WordBit("SURFACE_CURVE")) return "SURFACE_CURVE";
    if (words & WordBit("SEAM_CURVE")) return "SEAM_CURVE";
    return {};
  };
  if (!PassWith(surfaceCurveKeyword, [&](std::string_view) {
        if (!NewSurfaceCurve()) return TableFull(SurfaceCurves.Kind());
        fresh(SurfaceCurves).Curve3DId = Value(2);
        return Taken::Consume;
      }))
    return false;

  if (!EdgeCurvePass()) return false;

  if (!Pass("ORIENTED_EDGE", [&](std::string_view line) {
        if (!NewOrientedEdge()) return TableFull(OrientedEdges.Kind());
        auto& e = fresh(OrientedEdges);
        ReadFlag(line, e.Orientation);
        return linked(Resolve(EdgeCurves, 2, e.EdgeCurve));
      }))
    return false;

  if (!Pass("EDGE_LOOP", [&](std::string_view) {
        if (!NewEdgeLoop()) return TableFull(EdgeLoops.Kind());
        auto& loop = fresh(EdgeLoops);
        for (std::size_t k = 2; Given(k); ++k) {
          Oriented_EdgeT* edge = nullptr;
          if (!Resolve(OrientedEdges, k, edge)) return Taken::End;
          if (!edge) continue;
          loop.Edges.push_back(edge);
          ++loop.EdgeCount;
        }
        return Taken::Consume;
      }))
    return false;

  if (!Pass("VERTEX_LOOP", [&](std::string_view) {
        if (!NewVertexLoop()) return TableFull(VertexLoops.Kind());
        return linked(Resolve(VertexPoints, 2, fresh(VertexLoops).VertexPoint));
      }))
    return false;

  if (!Pass("PLANE", [&](std::string_view) {
        if (!NewPlane()) return TableFull(Planes.Kind());
        return linked(Resolve(Axis2Placements, 2, fresh(Planes).Placement));
      }))
    return false;

  if (!Pass("CONICAL_SURFACE", [&](std::string_view) {
        const double radius = Given(3) ? Value(3) : 0;
        const double semiAngle = Given(4) ? Value(4) : 0;
        if (radius == 0 && semiAngle == 0) return Taken::Leave;
        if (!NewConicalSurface()) return TableFull(ConicalSurfaces.Kind());
        auto& c = fresh(ConicalSurfaces);
        c.Radius = radius, c.SemiAngle = semiAngle;
        return linked(Resolve(Axis2Placements, 2, c.Placement));
      }))
    return false;

  if (!Pass("CYLINDRICAL_SURFACE", [&](std::string_view) {
        if (!Given(3) || Value(3) == 0) return Taken::Leave;
        if (!NewCylindricalSurface()) return TableFull(CylindricalSurfaces.Kind());
        auto& c = fresh(CylindricalSurfaces);
        c.Radius = Value(3);
        return linked(Resolve(Axis2Placements, 2, c.Placement));
      }))
    return false;

  if (!Pass("SURFACE_OF_LINEAR_EXTRUSION", [&](std::string_view) {
        if (!NewExtrusion()) return TableFull(Extrusions.Kind());
        auto& e = fresh(Extrusions);
        return linked(Resolve(Ellipses, 2, e.SweptCurve) && SweptCurve(2, e.Profile) &&
                      Resolve(Vectors, 3, e.ExtrusionVector));
      }))
    return false;

  if (!Pass("DEGENERATE_TOROIDAL_SURFACE", [&](std::string_view) {
        if (!NewDegenerateToroidalSurface()) return TableFull(DegenerateToroidalSurfaces.Kind());
        auto& t = fresh(DegenerateToroidalSurfaces);
        t.MajorRadius = Value(3), t.MinorRadius = Value(4);
        return linked(Resolve(Axis2Placements, 2, t.Placement));
      }))
    return false;

  if (!Pass("TOROIDAL_SURFACE", [&](std::string_view) {
        if (!NewToroidalSurface()) return TableFull(ToroidalSurfaces.Kind());
        auto& t = fresh(ToroidalSurfaces);
        t.MajorRadius = Value(3), t.MinorRadius = Value(4);
        return linked(Resolve(Axis2Placements, 2, t.Placement));
      }))
    return false;

  if (!Pass("SPHERICAL_SURFACE", [&](std::string_view) {
        if (!NewSphericalSurface()) return TableFull(SphericalSurfaces.Kind());
        auto& sphere = fresh(SphericalSurfaces);
        sphere.Radius = Given(3) ? Value(3) : 0;
        return linked(Resolve(Axis2Placements, 2, sphere.Placement));
      }))
    return false;

  if (!Pass("SURFACE_OF_REVOLUTION", [&](std::string_view) {
        if (!NewRevolutionSurface()) return TableFull(RevolutionSurfaces.Kind());
        auto& r = fresh(RevolutionSurfaces);
        return linked(Resolve(Axis2Placements, 3, r.AxisPlacement) && SweptCurve(2, r.Generatrix));
      }))
    return false;

  // A bound's loop: for each value, the first edge loop of that number, or
  // else the first vertex loop; a later value replaces an earlier link.
  auto boundLoops = [&](auto& bound) {
    for (std::size_t k = 2; Given(k); ++k) {
      if (!StepProgressTick()) return Taken::End;
      if (Edge_LoopT* loop = EdgeLoops.Find(Value(k)))
        bound.EdgeLoop = loop;
      else if (Vertex_LoopT* loop = VertexLoops.Find(Value(k)))
        bound.VertexLoop = loop;
    }
    return Taken::Consume;
  };
  if (!Pass("FACE_BOUND", [&](std::string_view line) {
        if (!NewFaceBound()) return TableFull(FaceBounds.Kind());
        auto& b = fresh(FaceBounds);
        ReadFlag(line, b.Orientation);
        return boundLoops(b);
      }))
    return false;
  if (!Pass("FACE_OUTER_BOUND", [&](std::string_view line) {
        if (!NewFaceOuterBound()) return TableFull(FaceOuterBounds.Kind());
        auto& b = fresh(FaceOuterBounds);
        ReadFlag(line, b.Orientation);
        return boundLoops(b);
      }))
    return false;

  if (!AdvancedFacePass()) return false;

  return Pass("CLOSED_SHELL", [&](std::string_view) {
    if (!NewClosedShell()) return TableFull(ClosedShells.Kind());
    auto& shell = fresh(ClosedShells);
    for (std::size_t k = 2; Given(k); ++k) {
      shell.FaceIds.push_back(Value(k));
      ++shell.FaceIdCount;
    }
    return Taken::Consume;
  });
}

bool StepPassesForm::EdgeCurvePass() {
  return Pass("EDGE_CURVE", [&](std::string_view line) {
    if (!NewEdgeCurve()) return TableFull(EdgeCurves.Kind());
    Edge_CurveT& e = *EdgeCurves.Current;
    e.Id = IdOf(Value(1));
    ReadFlag(line, e.SameSense);
    if (!Resolve(VertexPoints, 2, e.StartVertex) || !Resolve(VertexPoints, 3, e.EndVertex)) return Taken::End;
    if (!StepProgressTick()) return Taken::End;
    if (!Given(4)) return Taken::Consume;
    const double geometry = Value(4);
    if (CircleT* c = Circles.Find(geometry)) e.CircleGeometry = c;
    if (LineT* l = Lines.Find(geometry)) e.LineGeometry = l;
    if (EllipseT* el = Ellipses.Find(geometry)) e.EllipseGeometry = el;
    if (B_Spline_Curve_With_KnotsT* b = BSplines.Find(geometry)) e.BSplineGeometry = b;
    // Through a surface or seam curve to its 3D curve: the first kind that
    // holds it gives the link.
    if (const Surface_CurveT* curve = SurfaceCurves.Find(geometry)) {
      if (!StepProgressTick()) return Taken::End;
      const double id = curve->Curve3DId;
      if (CircleT* c = Circles.Find(id))
        e.CircleGeometry = c;
      else if (LineT* l = Lines.Find(id))
        e.LineGeometry = l;
      else if (EllipseT* el = Ellipses.Find(id))
        e.EllipseGeometry = el;
      else if (B_Spline_Curve_With_KnotsT* b = BSplines.Find(id))
        e.BSplineGeometry = b;
    }
    return Taken::Consume;
  });
}

bool StepPassesForm::AdvancedFacePass() {
  return Pass("ADVANCED_FACE", [&](std::string_view line) {
    if (!NewAdvancedFace()) return TableFull(AdvancedFaces.Kind());
    Advanced_FaceT& face = *AdvancedFaces.Current;
    face.Id = IdOf(Value(1));
    ReadFlag(line, face.SameSense);
    // Each value goes to the first of these tables that holds its record.
    // The last one that none holds, after the face's own number, may name
    // a surface of a kind the reader does not read.
    double unmatched = 0;
    for (std::size_t k = 1; Given(k); ++k) {
      if (!StepProgressTick()) return Taken::End;
      const double v = Value(k);
      if (auto* b = BSplines.Find(v)) {
        face.BSplineSurface = b;
      } else if (auto* p = Planes.Find(v)) {
        face.PlaneSurface = p;
      } else if (auto* c = CylindricalSurfaces.Find(v)) {
        face.CylinderSurface = c;
      } else if (auto* c = ConicalSurfaces.Find(v)) {
        face.ConeSurface = c;
      } else if (auto* t = ToroidalSurfaces.Find(v)) {
        face.TorusSurface = t;
      } else if (auto* t = DegenerateToroidalSurfaces.Find(v)) {
        face.DegenerateTorusSurface = t;
      } else if (auto* r = RevolutionSurfaces.Find(v)) {
        face.RevolutionSurface = r;
      } else if (auto* fb = FaceBounds.Find(v)) {
        face.Bounds.push_back(fb);
        ++face.BoundCount;
        if (!face.FirstBound) face.FirstBound = fb;
      } else if (auto* ob = FaceOuterBounds.Find(v)) {
        face.OuterBounds.push_back(ob);
        ++face.OuterBoundCount;
        if (!face.FirstOuterBound) face.FirstOuterBound = ob;
      } else if (auto* x = Extrusions.Find(v)) {
        face.ExtrusionSurface = x;
      } else if (auto* sphere = SphericalSurfaces.Find(v)) {
        face.SphereSurface = sphere;
      } else if (k > 1 && v != 0) {
        unmatched = v;
      }
    }
    const bool surface = face.BSplineSurface || face.PlaneSurface || face.CylinderSurface || face.ConeSurface ||
                         face.TorusSurface || face.DegenerateTorusSurface || face.RevolutionSurface ||
                         face.ExtrusionSurface || face.SphereSurface;
    if (!surface) face.UnreadSurface = unmatched;
    return Taken::Keep;
  });
}

bool StepPassesForm::SweptCurve(std::size_t k, SweptCurveT& Curve) {
  if (!StepProgressTick()) return false;
  if (!Given(k)) return true;
  const double id = Value(k);
  if (B_Spline_Curve_With_KnotsT* b = BSplines.Find(id))
    Curve.BSpline = b;
  else if (EllipseT* e = Ellipses.Find(id))
    Curve.Ellipse = e;
  else if (CircleT* c = Circles.Find(id))
    Curve.Circle = c;
  else if (LineT* l = Lines.Find(id))
    Curve.Line = l;
  return true;
}

bool StepPassesForm::BSplinePass() {
  const std::uint32_t bit = WordBit("B_SPLINE");
  std::size_t kept = 0;
  for (const std::size_t index : liveLines_) {
    std::string& line = TextLines[index];
    liveLines_[kept++] = index;
    if (!StepProgressTick()) return false;
    if (!(lineWords_[index] & bit)) continue;
    // The instance number between "#" and "=".
    const std::string_view text = text::Trim(line);
    const std::size_t equals = text.find('=');
    if (equals == kNotFound || text.front() != '#') continue;
    const std::string_view number = text::Trim(text.substr(1, equals - 1));
    double id = 0;
    if (!keyword::ReadNumber(number, id) || std::fabs(id) > 999'999) {
      if (RowEndOf(number, 1) != RowEnd::Text) ++ValuesSkipped;
      continue;
    }
    if (!NewBSpline()) {
      TableFull(BSplines.Kind());
      return false;
    }
    B_Spline_Curve_With_KnotsT& spline = *BSplines.Current;
    spline.Id = IdOf(id);
    step_curves::ReadBSpline(text, spline, CartesianPoints);
    std::string().swap(line);
    --kept;
  }
  liveLines_.resize(kept);
  return true;
}
