// What the reader makes of each entity: the completion rules, polyline
// chains with their bulges, and texts.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <numbers>
#include <unordered_set>

#include "core/geometry_kernel.h"
#include "core/text.h"
#include "core/tolerances.h"
#include "dxf/dxf_reader.h"

namespace dxf {

namespace {

constexpr double kPi = std::numbers::pi;

// A bulge arc whose radius reaches this is left a straight segment.
constexpr double kLargestBulgeRadius = 65535;
// Further lines of one text, at most.
constexpr int kMaxFurtherLines = 10000;

// A rounded alignment value; 0 for one beyond any alignment.
std::int32_t RoundedAlignment(double v) {
  const double r = std::nearbyint(v);
  return std::fabs(r) <= std::numeric_limits<std::int32_t>::max() ? static_cast<std::int32_t>(r) : 0;
}

}  // namespace

void DxfReader::Complete(int code, int nextCode) {
  const bool nextEndsText = nextCode == 0 || nextCode == 100;
  const bool nextEndsPart = nextEndsText || nextCode == 1001;
  switch (entity_) {
    case Entity::AcDbXline:
    case Entity::AcDbLeader:
      return;
    case Entity::AcDbFcf:
      // A feature control frame makes nothing, and none of its values may
      // complete a later entity; the block it stands in goes on.
      if (!collected_.empty()) {
        entitySeen_ = false;
        entity_ = Entity::None;
        collected_.clear();
        slots_.fill(NoValue);
        firstX_ = firstY_ = previousX_ = previousY_ = NoValue;
      }
      return;
    case Entity::AcDbText:
    case Entity::AcDbMText:
    case Entity::Attdef:
    case Entity::Text:
      if (nextEndsText) TextCompletion();
      return;
    case Entity::AcDbPoint:
    case Entity::Point:
      if (nextEndsText) PointCompletion();
      return;
    case Entity::AcDbLine:
    case Entity::AcDb2dLine:
    case Entity::AcDb3dLine:
      if (nextEndsPart) LineCompletion();
      return;
    case Entity::AcDb2dPolyline:
      // A vertex that ends its entity is still a vertex.
      if (nextEndsPart && LineCompletion()) return;
      break;
    case Entity::Line:
      LineCompletion();
      return;
    case Entity::Circle:
    case Entity::AcDbCircle:
      if (nextEndsPart) CircleCompletion();
      return;
    case Entity::Arc:
    case Entity::AcDbArc:
      if (code == 51) ArcCompletion();
      return;
    case Entity::AcDbHatch:
      // The boundary edges of a hatch make nothing.
      if (nextCode == 72 && Given(10) && Given(20) && Given(11) && Given(21) && !Given(40)) {
        Clear({10, 20, 11, 21});
        entity_ = Entity::None;
      }
      return;
    case Entity::Ansi31:
      if (nextCode == 72 && Given(10) && Given(20) && Given(11) && Given(21) && !Given(40)) {
        if (!AddLine(Slot(10), Slot(20), Slot(11), Slot(21), 0)) return;
        Clear({10, 20, 11, 21});
      }
      return;
    case Entity::AcDbTrace:
    case Entity::Solid:
      // Completed when the next entity starts.
      return;
    case Entity::Ellipse:
    case Entity::AcDbEllipse:
      if (code == 42) EllipseCompletion();
      return;
    case Entity::AcDbViewport:
      if (inEntities_) ViewportCompletion();
      return;
    default:
      break;
  }
  if (!Given(10) || !Given(20)) return;
  switch (entity_) {
    case Entity::Leader:
    case Entity::Polyline:
    case Entity::AcDbPolyline:
    case Entity::AcDb2dPolyline:
    case Entity::AcDb3dPolyline:
    case Entity::AcDbSpline:
      ChainStep();
      return;
    default:
      return;
  }
}

bool DxfReader::AddElement(double type, const std::array<double, 5>& geometry, double ratio, double angle) {
  bool storable = Storable(ratio) && Storable(angle);
  for (double v : geometry) storable = storable && Storable(v);
  added_ = false;
  if (!storable) {
    Skip(line_);
    return true;
  }
  if (!form_.AppendDxfElement()) {
    storeFull_ = true;
    return false;
  }
  added_ = true;
  TFormaDxf::GeomT& e = *form_.CurrentElement;
  e.ElementType = type;
  e.Geometry = geometry;
  e.EllipseRatio = ratio;
  e.EllipseAngle = angle;
  FinishDxfElement();
  return true;
}

void DxfReader::FinishDxfElement() {
  if (form_.ElementCount == 0 || !form_.Elements.at(form_.ElementCount)) return;
  TFormaDxf::GeomT& e = *form_.CurrentElement;
  e.LineType = lineType_;
  e.BlockName = block_;
  e.Layer = layer_;
}

bool DxfReader::LineCompletion() {
  if (!Given(10) || !Given(20) || !Given(11) || !Given(21)) return false;
  if (!AddLine(Slot(10), Slot(20), Slot(11), Slot(21), Given(30) ? Slot(30) : 0)) return true;
  Clear({10, 20, 30, 11, 21, 31});
  entity_ = Entity::None;
  return true;
}

void DxfReader::PointCompletion() {
  if (Given(10) && Given(20) && !AddLine(Slot(10), Slot(20), Slot(10), Slot(20), 0)) return;
  Clear({10, 20, 30});
  entity_ = Entity::None;
}

void DxfReader::CircleCompletion() {
  if (!Given(10) || !Given(20) || !Given(40) || Slot(40) == 0) return;
  if (!AddElement(2, {Slot(10), Slot(20), Slot(40), 0, 0})) return;
  if (added_) circleOfEntity_ = form_.ElementCount;
  Clear({10, 20, 40});
  entity_ = Entity::None;
}

void DxfReader::ArcCompletion() {
  if (Given(10) && Given(20) && Given(40) && Slot(40) != 0) {
    if (!AddElement(2, {Slot(10), Slot(20), Slot(40), 0, 0})) return;
    if (added_) circleOfEntity_ = form_.ElementCount;
    Clear({10, 20, 40});
  }
  // The angles belong to this arc's own circle, never to an element before it.
  TFormaDxf::GeomT* last = form_.Elements.at(form_.ElementCount);
  const bool ownArc = last && last->ElementType == 2 && circleOfEntity_ == form_.ElementCount;
  if (ownArc && Given(50) && Given(51)) {
    last->Geometry[3] = Slot(50) * kPi / 180;
    last->Geometry[4] = Slot(51) * kPi / 180;
  }
  Clear({50, 51});
  entity_ = Entity::None;
}

void DxfReader::EllipseCompletion() {
  if (!Given(10) || !Given(20) || !Given(40) || !Given(41) || !Given(42)) return;
  const kernel::Polar axis = kernel::SegmentLengthAndAngle({0, 0}, {Slot(11), Slot(21)});
  if (!AddElement(2, {Slot(10), Slot(20), axis.length, Slot(41), Slot(42)}, Slot(40), axis.angle)) return;
  Clear({10, 20, 30, 40, 41, 42});
  entity_ = Entity::None;
}

void DxfReader::SolidCompletion() {
  for (int c : {10, 20, 11, 21, 12, 22})
    if (!Given(c)) return;
  const double x1 = Slot(10), y1 = Slot(20), x2 = Slot(11), y2 = Slot(21), x3 = Slot(12), y3 = Slot(22);
  // The corners run 1, 2, 4, 3 round the quadrilateral; without a fourth
  // corner, or with one on the third, it is the triangle 1, 2, 3.
  const bool four = Given(13) && Given(23) && (Slot(13) != x3 || Slot(23) != y3);
  if (four) {
    const double x4 = Slot(13), y4 = Slot(23);
    if (!AddLine(x1, y1, x2, y2, 0) || !AddLine(x2, y2, x4, y4, 0) || !AddLine(x4, y4, x3, y3, 0) ||
        !AddLine(x3, y3, x1, y1, 0))
      return;
  } else if (!AddLine(x1, y1, x2, y2, 0) || !AddLine(x2, y2, x3, y3, 0) || !AddLine(x3, y3, x1, y1, 0)) {
    return;
  }
  Clear({10, 11, 12, 13, 20, 21, 22, 23, 30, 31, 32, 33});
  entity_ = Entity::None;
}

void DxfReader::ApplyExtrusion() {
  const std::int32_t firstElement = entityElement_, firstText = entityText_;
  entityElement_ = form_.ElementCount + 1;
  entityText_ = form_.TextCount + 1;
  const bool given = Given(210) || Given(220) || Given(230);
  if (plane_ == Plane::World || (!given && !extrusionUnreadable_)) return;
  // A 3D polyline or a mesh lies in drawing coordinates.
  if (polyline_ && Given(70) && (static_cast<std::int64_t>(Slot(70)) & (8 | 16 | 64)) != 0) return;
  TFormaDxf::ReadReportT& report = form_.ReadReport;
  const double x = Given(210) ? Slot(210) : 0, y = Given(220) ? Slot(220) : 0, z = Given(230) ? Slot(230) : 1;
  const double length = std::sqrt(x * x + y * y + z * z);
  if (extrusionUnreadable_ || !(length > 0) || !std::isfinite(length)) {
    // No direction: read as seen from above.
    if (report.ExtrusionUnreadable++ == 0) report.FirstExtrusionUnreadableLine = entityLine_;
    return;
  }
  constexpr double kAxis = 1e-9;
  if (std::fabs(x / length) > kAxis || std::fabs(y / length) > kAxis) {
    // Another plane: its outline in the drawing's plane is no outline of
    // the part.
    bool any = false;
    for (std::int32_t i = firstElement; i <= form_.ElementCount; ++i) any = form_.Elements.Remove(i) || any;
    for (std::int32_t i = firstText; i <= form_.TextCount; ++i) any = form_.Texts.Remove(i) || any;
    if (any && report.OtherPlane++ == 0) report.FirstOtherPlaneLine = entityLine_;
    return;
  }
  if (z > 0) return;
  // Seen from below: the entity's own X axis is the drawing's -X.
  for (std::int32_t i = firstElement; i <= form_.ElementCount; ++i) {
    TFormaDxf::GeomT* e = form_.Elements.at(i);
    if (!e) continue;
    auto& g = e->Geometry;
    if (plane_ == Plane::Ellipse) {
      // An ellipse lies in drawing coordinates; only its parameters run the
      // other way round.
      if (e->ElementType == 2 && e->EllipseRatio != 0) {
        const double start = g[3];
        g[3] = -g[4];
        g[4] = -start;
      }
    } else if (e->ElementType == 1) {
      g[0] = -g[0];
      g[2] = -g[2];
    } else if (e->ElementType == 2) {
      g[0] = -g[0];
      if (g[3] != g[4]) {
        // A mirrored arc runs the other way: clockwise for a positive radius.
        g[3] = kernel::DirectionAngle({0, 0}, {-std::cos(g[3]), std::sin(g[3])});
        g[4] = kernel::DirectionAngle({0, 0}, {-std::cos(g[4]), std::sin(g[4])});
        g[2] = -g[2];
      }
    }
  }
  if (plane_ == Plane::Own)
    for (std::int32_t i = firstText; i <= form_.TextCount; ++i)
      if (TFormaDxf::GeomTextT* t = form_.Texts.at(i)) t->X = -t->X;
}

void DxfReader::ViewportCompletion() {
  constexpr int codes[] = {10, 20, 12, 22, 13, 23, 17, 27, 40, 41, 45};
  for (int c : codes)
    if (!Given(c)) return;
  if (!form_.Viewports.Append()) return;
  for (std::size_t i = 0; i < std::size(codes); ++i) form_.Viewports.Current->Values[i] = Slot(codes[i]);
  ResetEntityState();
}

void DxfReader::ChainStep() {
  if (inPolylineHeader_) {
    // The point of an old-style polyline's header is no vertex.
    Clear({10, 20});
    return;
  }
  const double x = Slot(10), y = Slot(20);
  Clear({10, 20});
  if (firstX_ == NoValue || firstY_ == NoValue) {
    firstX_ = previousX_ = x;
    firstY_ = previousY_ = y;
    return;
  }
  if (!AddLine(previousX_, previousY_, x, y, Given(30) ? Slot(30) : 0)) return;
  previousX_ = x;
  previousY_ = y;
  if (Given(42)) {
    BulgeToArc(Slot(42));
    Slot(42) = NoValue;
  }
}

void DxfReader::CloseChain() {
  if (firstX_ == NoValue || firstY_ == NoValue || previousX_ == NoValue) return;
  const double flags = Slot(70);
  const bool closed = flags != NoValue && (static_cast<std::int64_t>(flags) & 1) != 0;
  const double x = firstX_, y = firstY_, px = previousX_, py = previousY_;
  firstX_ = firstY_ = previousX_ = previousY_ = NoValue;
  if (!closed) return;
  if (!AddLine(px, py, x, y, 0)) return;
  if (Given(42)) BulgeToArc(Slot(42));
}

void DxfReader::BulgeToArc(double b) {
  TFormaDxf::GeomT* e = form_.CurrentElement;
  if (!e || std::fabs(b) < 1e-7 || b == NoValue || e->ElementType != 1) return;
  const kernel::Point p1{e->Geometry[0], e->Geometry[1]}, p2{e->Geometry[2], e->Geometry[3]};
  const double length = kernel::Distance(p1, p2);
  if (length == 0) return;
  const double radius = length * (1 + b * b) / (4 * std::fabs(b));
  if (!(radius < kLargestBulgeRadius)) return;
  // The centre lies off the chord's middle along its left normal, on the
  // far side for a bulge above 1, when the arc is more than a half circle.
  const double offset = length * (1 - b * b) / (4 * b);
  const double ux = (p2.x - p1.x) / length, uy = (p2.y - p1.y) / length;
  const kernel::Point centre{(p1.x + p2.x) / 2 - uy * offset, (p1.y + p2.y) / 2 + ux * offset};
  e->ElementType = 2;
  e->Geometry = {centre.x, centre.y, b < 0 ? -radius : radius, kernel::DirectionAngle(centre, p1),
                 kernel::DirectionAngle(centre, p2)};
}

void DxfReader::TextCompletion() {
  const std::string_view content = text::Trim(collected_);
  if (!Given(10) || !Given(20) || !Given(40) || Slot(40) == 0 || content.empty()) return;
  if (!form_.AppendDxfText()) {
    storeFull_ = textsFull_ = true;
    return;
  }
  TFormaDxf::GeomTextT& t = *form_.CurrentText;
  t.X = Slot(10);
  t.Y = Slot(20);
  t.Rotation = Given(50) ? Slot(50) * kPi / 180 : 0;
  t.Height = Slot(40);
  // An MTEXT's 41 is the width of its box, not a stretch of its letters.
  const bool box = entity_ == Entity::AcDbMText;
  t.WidthFactor = !box && Given(41) && Slot(41) != 0 ? Slot(41) : 1;
  t.Text = DecodeText(content);
  t.HorizontalAlign = RoundedAlignment(Slot(72));
  if (entity_ == Entity::AcDbMText) {
    Slot(71) = -Slot(71);
    if (Given(11) && Given(21) && !Given(50)) t.Rotation = kernel::DirectionAngle({0, 0}, {Slot(11), Slot(21)});
  }
  t.Attachment = RoundedAlignment(Slot(71));
  if (t.HorizontalAlign == 65535) t.HorizontalAlign = 0;
  if (t.Attachment == 65535) t.Attachment = 0;
  SplitMultilineText();
  Clear({10, 20, 40, 41, 50, 51, 71, 72, 73});
  collected_.clear();
  entity_ = Entity::None;
}

void DxfReader::SplitMultilineText() {
  TFormaDxf::GeomTextT* first = form_.Texts.at(form_.TextCount);
  if (!first) return;
  first->BlockName = block_;
  first->Layer = layer_;
  first->Viewport = form_.ViewportCount;

  // Bottom-attached texts grow upwards.
  const double attachment = Slot(71);
  const double step = (attachment == -7 || attachment == -8 || attachment == -9 ? -1.8 : 1.8) * Slot(40);
  const double rho = first->Rotation;
  const std::string whole = std::move(first->Text);
  std::string_view rest = whole;
  TFormaDxf::GeomTextT* current = first;
  for (int k = 1; k <= kMaxFurtherLines; ++k) {
    // "\P" breaks a paragraph; "\p" starts paragraph formatting and stays.
    const std::size_t at = rest.find("\\P");
    if (at == std::string_view::npos) break;
    const std::string_view after = text::Trim(rest.substr(at + 2));
    rest = text::Trim(rest.substr(0, at));
    if (after.empty()) break;
    current->Text.assign(rest);
    rest = {};
    const double x = Slot(10) + std::sin(rho) * k * step;
    const double y = Slot(20) - std::cos(rho) * k * step;
    if (!Storable(x) || !Storable(y)) {
      Skip(line_);
      return;
    }
    const std::int32_t align = current->HorizontalAlign, attach = current->Attachment;
    if (!form_.AppendDxfText()) {
      storeFull_ = textsFull_ = true;
      return;
    }
    current = form_.CurrentText;
    current->BlockName = block_;
    current->Layer = layer_;
    current->Height = Slot(40);
    current->WidthFactor = first->WidthFactor;
    current->Rotation = rho;
    current->HorizontalAlign = align;
    current->Attachment = attach;
    current->X = x;
    current->Y = y;
    rest = after;
  }
  current->Text.assign(rest);
}

void DxfReader::StartMesh() {
  const auto flags = Given(70) ? static_cast<std::int64_t>(Slot(70)) : 0;
  if ((flags & 64) != 0) {
    polyface_ = true;
  } else if ((flags & 16) != 0) {
    polyface_ = true;
    const auto count = [&](int code) {
      return Given(code) ? static_cast<std::int32_t>(std::clamp(Slot(code), 0.0, 32767.0)) : 0;
    };
    mesh_.Grid = true;
    mesh_.M = count(71);
    mesh_.N = count(72);
    mesh_.ClosedM = (flags & 1) != 0;
    mesh_.ClosedN = (flags & 32) != 0;
  }
}

void DxfReader::GridFaces() {
  const std::int32_t m = mesh_.M, n = mesh_.N;
  if (static_cast<std::int64_t>(m) * n != static_cast<std::int64_t>(mesh_.Points.size()) || m < 2 || n < 2) {
    // Points that make no grid of the header's size: no face can be told
    // from them.
    if (!mesh_.Points.empty()) Skip(entityLine_);
    mesh_.Points.clear();
    return;
  }
  const std::int32_t rows = mesh_.ClosedM ? m : m - 1, columns = mesh_.ClosedN ? n : n - 1;
  const auto number = [&](std::int32_t i, std::int32_t j) { return (i % m) * n + (j % n) + 1; };
  for (std::int32_t i = 0; i < rows; ++i)
    for (std::int32_t j = 0; j < columns; ++j)
      mesh_.Faces.push_back({number(i, j), number(i + 1, j), number(i + 1, j + 1), number(i, j + 1)});
}

void DxfReader::MeshPair(const Pair& p) {
  if (!mesh_.InRecord) return;
  const bool corner = p.Code >= 71 && p.Code <= 74;
  if (p.Code != 10 && p.Code != 20 && p.Code != 70 && !corner) return;
  double v;
  if (!Number(p, v)) return;
  if (p.Code == 10) mesh_.X = v;
  if (p.Code == 20) mesh_.Y = v;
  // Flags and point numbers are whole numbers of 16 bits.
  const auto whole = static_cast<std::int32_t>(std::clamp(v, -32768.0, 32767.0));
  if (p.Code == 70) mesh_.Flags = whole;
  if (corner) mesh_.Corners[static_cast<std::size_t>(p.Code - 71)] = whole;
}

void DxfReader::EndMeshRecord() {
  if (!mesh_.InRecord) return;
  constexpr std::int32_t kRecord = 128, kPoint = 64;
  if (mesh_.Grid)
    mesh_.Points.push_back({mesh_.X, mesh_.Y});
  else if ((mesh_.Flags & (kRecord | kPoint)) == (kRecord | kPoint))
    mesh_.Points.push_back({mesh_.X, mesh_.Y});
  else if ((mesh_.Flags & (kRecord | kPoint)) == kRecord)
    mesh_.Faces.push_back(mesh_.Corners);
  mesh_.InRecord = false;
  mesh_.X = mesh_.Y = 0;
  mesh_.Flags = 0;
  mesh_.Corners = {};
}

void DxfReader::EndPolyface() {
  if (!polyface_) return;
  EndMeshRecord();
  polyface_ = false;
  if (mesh_.Grid) GridFaces();
  // A mesh stands for a surface: what the drawing shows of it is the edges
  // of its faces, each once, however many faces share it, and none that a
  // face hides.
  std::unordered_set<std::uint64_t> drawn;
  const auto points = static_cast<std::int32_t>(mesh_.Points.size());
  for (const auto& face : mesh_.Faces) {
    const auto n = static_cast<std::size_t>(std::find(face.begin(), face.end(), 0) - face.begin());
    bool unknownPoint = false;
    for (std::size_t k = 0; k < n && n >= 2 && !storeFull_; ++k) {
      const std::int32_t from = face[k], to = std::abs(face[(k + 1) % n]);
      if (std::abs(from) > points || to > points) {
        unknownPoint = true;
        continue;
      }
      if (from < 0 || std::abs(from) == to) continue;
      const auto key = static_cast<std::uint64_t>(std::min(from, to)) << 32 | static_cast<std::uint32_t>(std::max(from, to));
      if (!drawn.insert(key).second) continue;
      const auto& a = mesh_.Points[static_cast<std::size_t>(from - 1)];
      const auto& b = mesh_.Points[static_cast<std::size_t>(to - 1)];
      AddLine(a[0], a[1], b[0], b[1], 0);
    }
    // A face that names a point the mesh does not have is told, like any
    // value that cannot be read.
    if (unknownPoint) Skip(entityLine_);
  }
  mesh_ = {};
}

void DxfReader::DiametricCircle() {
  for (int c : {10, 20, 11, 21, 15, 25, 42})
    if (!Given(c)) return;
  const kernel::Polar half = kernel::SegmentLengthAndAngle({Slot(10), Slot(20)}, {Slot(15), Slot(25)});
  const double x = Slot(10) + half.length / 2 * std::cos(half.angle);
  const double y = Slot(20) + half.length / 2 * std::sin(half.angle);
  AddElement(2, {x, y, Slot(42) / 2, 0, 2 * kPi});
}

}  // namespace dxf
