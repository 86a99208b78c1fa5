// Building the construction buffer key by key from the picked point and
// element. None of these commands reports anything: when its preconditions
// fail it simply does nothing more.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <string>

#include "contours/geom_form.h"
#include "core/daten_form.h"
#include "core/forms.h"
#include "core/geometry_kernel.h"
#include "core/input_form.h"
#include "core/segments.h"
#include "core/settings_form.h"
#include "core/text.h"
#include "mainwindow/main_form.h"

namespace {

using kernel::Point;
constexpr double kPi = std::numbers::pi;

// Two ends closer than this are one point for the buffer's commands.
constexpr double kEndTolerance = 0.001;
// Half the length of the stand-in for a line's infinite carrier.
constexpr double kCarrierReach = 10000;
// A typed coordinate this close to the vertex's own stays the vertex's.
constexpr double kTypedSnap = 1e-4;

using BufferElementT = MainBufferForm::BufferElementT;

// The plain distance; the kernel's Distance reads tiny distances as 0, which
// the tolerance tests below must not.
double Apart(Point a, Point b) { return std::hypot(a.x - b.x, a.y - b.y); }

ElementGeometry GeometryOf(double type, const auto& g) { return {type, g[0], g[1], g[2], g[3], g[4]}; }

// Start and end of a line or arc; an element of another type is a point at
// the origin, whose ends coincide.
Point StartOf(const ElementGeometry& e) { return kernel::StartPoint(e).value_or(Point{0, 0}); }
Point EndOf(const ElementGeometry& e) { return kernel::EndPoint(e).value_or(Point{0, 0}); }
Point StartOf(const BufferElementT& e) { return StartOf(ElementGeometryOf(e)); }
Point EndOf(const BufferElementT& e) { return EndOf(ElementGeometryOf(e)); }

bool IsLine(double type) { return type == kLineType; }
bool IsArc(double type) { return type == kArcType; }

void SetArc(BufferElementT& e, Point centre, double r, double startAngle, double endAngle) {
  e.ElementType = kArcType;
  e.Geometry = {centre.x, centre.y, r, startAngle, endAngle};
}

// Moves the start (or end) of a line or arc to p: a line's point itself, an
// arc's angle towards p.
void MoveStart(BufferElementT& e, Point p) {
  if (IsLine(e.ElementType)) {
    e.Geometry[0] = p.x;
    e.Geometry[1] = p.y;
  } else if (IsArc(e.ElementType)) {
    e.Geometry[3] = kernel::DirectionAngle({e.Geometry[0], e.Geometry[1]}, p);
  }
}
void MoveEnd(BufferElementT& e, Point p) {
  if (IsLine(e.ElementType)) {
    e.Geometry[2] = p.x;
    e.Geometry[3] = p.y;
  } else if (IsArc(e.ElementType)) {
    e.Geometry[4] = kernel::DirectionAngle({e.Geometry[0], e.Geometry[1]}, p);
  }
}

// Of the crossings found, the one nearer to p; the first on a tie.
Point NearerCrossing(const kernel::ElementCrossings& c, Point p) {
  if (c.second.x == NoValue || c.second.y == NoValue) return c.first;
  return kernel::Nearer(c.first, c.second, p);
}

}  // namespace

bool MainBufferForm::HoldsElement(const ElementGeometry& e) const {
  const Point start = StartOf(e), end = EndOf(e);
  for (std::int32_t i = 1; i <= Buffer.Count; ++i) {
    const BufferElementT* b = Buffer.at(i);
    if (!b || b->ElementType != e.Type) continue;
    if (IsArc(e.Type) && (Apart({b->Geometry[0], b->Geometry[1]}, {e.V1, e.V2}) > kEndTolerance ||
                          std::fabs(std::fabs(b->Geometry[2]) - std::fabs(e.V3)) > kEndTolerance))
      continue;
    const Point s = StartOf(*b), t = EndOf(*b);
    const bool same = Apart(s, start) <= kEndTolerance && Apart(t, end) <= kEndTolerance;
    const bool reversed = Apart(s, end) <= kEndTolerance && Apart(t, start) <= kEndTolerance;
    // A point's ends say nothing of which element it was taken from.
    if ((same || reversed) && Apart(start, end) > kEndTolerance) return true;
  }
  return false;
}

BufferElementT* MainBufferForm::LastBufferElement() const {
  for (std::int32_t i = Buffer.Count; i >= 1; --i)
    if (BufferElementT* e = Buffer.at(i)) return e;
  return nullptr;
}

bool MainBufferForm::AppendBufferElement(double type, const std::array<double, 5>& geometry) {
  if (!AddBufferElement()) return false;
  CurrentBufferElement->ElementType = type;
  CurrentBufferElement->Geometry = geometry;
  CurrentBufferElement->Compensation = BufferCompensation;
  return true;
}

void MainBufferForm::UpdateBufferCaption() {
  BufferCaption.clear();
  DxfSelectionPending = false;
  const BufferElementT* last = Buffer.Count > 0 ? Buffer.at(Buffer.Count) : nullptr;
  if (!last) return;
  std::int32_t count = 0;
  for (std::int32_t i = 1; i <= Buffer.Count; ++i) {
    if (BufferElementT* e = Buffer.at(i)) {
      e->Compensation = BufferCompensation;
      ++count;
    }
  }
  if (DxfGeometry && DxfGeometry->Count() > 0) DxfSelectionPending = true;
  if (IsLine(last->ElementType) && (last->Geometry[0] != last->Geometry[2] || last->Geometry[1] != last->Geometry[3]))
    ++count;
  BufferCaption = std::to_string(count);
  if (!Main().GroupBoxListBox.Visible && BufferCompensation >= 1 && BufferCompensation <= 3) {
    static const char* const kCodes[] = {"", " / G41", " / G42", " / G81"};
    BufferCaption += kCodes[BufferCompensation];
  }
}

void MainBufferForm::ScanSearch() {
  SpeedButtonScan.Tag = 1;
  SnapToNearestElement();
}

// ---- Points ----

void MainBufferForm::ActionBuferPointExecute() {
  if (Selection[1] != 0) ClearContourSelection();
  const Point p{Picked.PointX, Picked.PointY};
  BufferElementT* last = LastBufferElement();
  if (!last) {
    AppendBufferElement(kLineType, {p.x, p.y, p.x, p.y, 0});
  } else {
    const Point q = EndOf(*last);
    const bool lonePoint = Buffer.Count == 1 && IsLine(last->ElementType) && Apart(StartOf(*last), q) == 0;
    if (lonePoint) {
      last->Geometry[2] = p.x;
      last->Geometry[3] = p.y;
    } else if (Apart(q, p) > 0) {
      AppendBufferElement(kLineType, {q.x, q.y, p.x, p.y, 0});
    }
  }
  UpdateBufferCaption();
  Repaint();
}

void MainBufferForm::ActionBuferCursorExecute() {
  Picked.PointX = MouseWorldX;
  Picked.PointY = MouseWorldY;
  ActionBuferPointExecute();
}

void MainBufferForm::ActionBuferCircleCenterExecute() {
  ScanSearch();
  if (!IsArc(Picked.ElementType) || Picked.Geometry[2] == 0) return;
  Picked.PointX = Picked.Geometry[0];
  Picked.PointY = Picked.Geometry[1];
  ActionBuferPointExecute();
}

namespace {

// Alt+X and Alt+Y: axis 0 keeps the end's Y and takes the picked X, axis 1
// the other way round.
void AddAxisParallelPoint(MainBufferForm& form, BufferElementT* last, Point p, int axis) {
  if (!last) return;
  const Point q = EndOf(*last);
  const double target = axis == 0 ? p.x : p.y;
  const bool lonePoint = form.Buffer.Count == 1 && IsLine(last->ElementType) && Apart(StartOf(*last), q) == 0;
  if (lonePoint) {
    last->Geometry[2 + axis] = target;
  } else if ((axis == 0 ? q.x : q.y) != target) {
    const Point to = axis == 0 ? Point{p.x, q.y} : Point{q.x, p.y};
    if (form.AddBufferElement()) {
      form.CurrentBufferElement->ElementType = kLineType;
      form.CurrentBufferElement->Geometry = {q.x, q.y, to.x, to.y, 0};
    }
  }
  form.UpdateBufferCaption();
  form.Repaint();
}

}  // namespace

void MainBufferForm::ActionBuferPointXExecute() {
  AddAxisParallelPoint(*this, LastBufferElement(), {Picked.PointX, Picked.PointY}, 0);
}

void MainBufferForm::ActionBuferPointYExecute() {
  AddAxisParallelPoint(*this, LastBufferElement(), {Picked.PointX, Picked.PointY}, 1);
}

// ---- Arcs and elements ----

void MainBufferForm::ActionBuferArcExecute() {
  ScanSearch();
  BufferElementT* last = LastBufferElement();
  const bool linePicked = IsLine(Picked.ElementType);
  const bool arcPicked = IsArc(Picked.ElementType) && Picked.Geometry[2] != 0;
  if (!last || !(linePicked || arcPicked)) return;
  const Point s{Picked.PointX, Picked.PointY};
  const Point c = arcPicked ? Point{Picked.Geometry[0], Picked.Geometry[1]} : s;
  const double pickedR = Picked.Geometry[2];
  [&] {
    if (IsArc(last->ElementType)) {
      last->Geometry[2] = -last->Geometry[2];
      return;
    }
    if (!IsLine(last->ElementType)) return;
    const Point a = StartOf(*last), b = EndOf(*last);
    // Centre s: the arc about the snapped point through both ends; with an
    // arc picked only a lone point counts, which becomes the picked
    // circle's arc from the point to the pick in the circle's direction.
    const kernel::Polar sa = kernel::SegmentLengthAndAngle(s, a), sb = kernel::SegmentLengthAndAngle(s, b);
    if (sa.length > 0 && std::fabs(sa.length - sb.length) < kEndTolerance) {
      if (linePicked) {
        SetArc(*last, s, sa.length, sa.angle, sb.angle);
        return;
      }
      if (Apart(a, b) < kEndTolerance && Apart(a, s) > kEndTolerance) {
        SetArc(*last, c, pickedR, kernel::DirectionAngle(c, a), kernel::DirectionAngle(c, s));
        return;
      }
    }
    const kernel::Polar ca = kernel::SegmentLengthAndAngle(c, a), cb = kernel::SegmentLengthAndAngle(c, b);
    if (ca.length > 0 && std::fabs(ca.length - cb.length) < kEndTolerance) {
      SetArc(*last, c, ca.length, ca.angle, cb.angle);
      return;
    }
    if (arcPicked && ca.length != 0 && cb.length != 0 && std::fabs(ca.length - cb.length) <= kEndTolerance)
      SetArc(*last, c, pickedR, ca.angle, cb.angle);
  }();
  UpdateBufferCaption();
  SnapToNearestElement();
  Repaint();
}

void MainBufferForm::ActionBuferElementExecute() {
  ScanSearch();
  const double type = Picked.ElementType;
  if (!IsLine(type) && !IsArc(type)) return;
  const Point p{Picked.PointX, Picked.PointY};
  const ElementGeometry pick = GeometryOf(type, Picked.Geometry);
  const ElementGeometry reversed = kernel::Reversed(pick);
  auto values = [](const ElementGeometry& g) { return std::array<double, 5>{g.V1, g.V2, g.V3, g.V4, g.V5}; };
  BufferElementT* last = LastBufferElement();
  // An element the buffer already holds is not added again: the steps below
  // would take it for a continuation of the last element along its own
  // carrier or circle and cut that element off at the mouse point.
  const bool held = last && (Picked.Kind == kBufferPick || HoldsElement(pick));
  // Ctrl alone runs this command too, on its way to Ctrl+digit: only the
  // command itself says why it did nothing.
  if (const TFormaSettings* settings = FormaSettings.ifCreated(); held && settings && PressedKey != ui::VK_CONTROL)
    PanelSelect.Caption = settings->Messages.BufferElementAlreadyIn;
  [&] {
    if (held) return;
    if (!last) {
      const Point end = EndOf(pick);
      const bool atEnd = p.x == end.x && p.y == end.y;
      AppendBufferElement(type, values(atEnd ? reversed : pick));
      return;
    }
    const Point lastStart = StartOf(*last), lastEnd = EndOf(*last);
    if (IsLine(last->ElementType) && IsLine(type)) {
      const double angle = kernel::SegmentLengthAndAngle(lastStart, lastEnd).angle;
      const Point u{std::cos(angle), std::sin(angle)};
      const Point from{lastStart.x - kCarrierReach * u.x, lastStart.y - kCarrierReach * u.y};
      const Point to{lastStart.x + kCarrierReach * u.x, lastStart.y + kCarrierReach * u.y};
      if (kernel::PointOnSegment(from, to, p)) {
        MoveEnd(*last, p);
        return;
      }
    }
    if (IsArc(last->ElementType) && IsArc(type) && last->Geometry[0] == pick.V1 && last->Geometry[1] == pick.V2 &&
        last->Geometry[2] == pick.V3) {
      last->Geometry[4] = kernel::DirectionAngle({pick.V1, pick.V2}, p);
      return;
    }
    const Point start = StartOf(pick), end = EndOf(pick);
    const bool backwards = Apart(end, lastEnd) <= kEndTolerance && Apart(start, lastStart) > kEndTolerance;
    const bool continues = Apart(start, lastEnd) <= kEndTolerance && Apart(end, lastStart) > kEndTolerance;
    if (backwards || continues) {
      AppendBufferElement(type, values(backwards ? reversed : pick));
      return;
    }
    if (!IsArc(type)) return;
    const Point centre{pick.V1, pick.V2};
    if (std::fabs(Apart(lastEnd, centre) - Apart(p, centre)) > kEndTolerance) return;
    const double startAngle = kernel::DirectionAngle(centre, lastEnd), endAngle = kernel::DirectionAngle(centre, p);
    const double r = std::fabs(kernel::ArcSweepAngle(pick.V3, startAngle, endAngle)) > kPi ? -pick.V3 : pick.V3;
    const bool lonePoint = Buffer.Count == 1 && IsLine(last->ElementType) && Apart(lastStart, lastEnd) == 0;
    if (lonePoint)
      SetArc(*last, centre, r, startAngle, endAngle);
    else
      AppendBufferElement(kArcType, {centre.x, centre.y, r, startAngle, endAngle});
  }();
  UpdateBufferCaption();
  MouseWorldX = p.x;
  MouseWorldY = p.y;
  Repaint();
}

void MainBufferForm::ActionBuferTrimExecute() {
  ScanSearch();
  const Point p{Picked.PointX, Picked.PointY};
  const ElementGeometry pick = GeometryOf(Picked.ElementType, Picked.Geometry);
  BufferElementT* first = nullptr;
  for (std::int32_t i = 1; i <= Buffer.Count && !first; ++i) first = Buffer.at(i);
  BufferElementT* last = LastBufferElement();
  auto isPick = [&](const BufferElementT* e) {
    if (!e || e->ElementType != Picked.ElementType) return false;
    return std::equal(e->Geometry.begin(), e->Geometry.end(), Picked.Geometry.begin());
  };
  auto apartFromEnds = [&](const BufferElementT& e) {
    const Point s = StartOf(e), t = EndOf(e);
    return (p.x != s.x || p.y != s.y) && (p.x != t.x || p.y != t.y);
  };
  if (isPick(first) && apartFromEnds(*first)) {
    MoveStart(*first, p);
  } else if (isPick(last) && apartFromEnds(*last)) {
    MoveEnd(*last, p);
  } else if (last && !isPick(first) && !isPick(last) && (IsLine(pick.Type) || IsArc(pick.Type))) {
    const kernel::ElementCrossings c = kernel::IntersectElements(pick, ElementGeometryOf(*last));
    if (c.found) MoveEnd(*last, NearerCrossing(c, {MouseWorldX, MouseWorldY}));
  }
  UpdateBufferCaption();
  Repaint();
}

void MainBufferForm::ActionBuferScanExecute() {
  ScanSearch();
  if (ScanFirstElement.ElementType == 0) {
    ScanFirstElement.ElementType = Picked.ElementType;
    std::copy_n(Picked.Geometry.begin(), 5, ScanFirstElement.Geometry.begin());
    ScanFirstElement.Kind = Picked.Kind;
    ScanFirstElement.Source = Picked.Source;
  } else {
    const kernel::ElementCrossings c = kernel::IntersectElements(
        GeometryOf(ScanFirstElement.ElementType, ScanFirstElement.Geometry),
        GeometryOf(Picked.ElementType, Picked.Geometry));
    ResetIntersectionScan();
    if (c.found) {
      const Point x = NearerCrossing(c, {Picked.PointX, Picked.PointY});
      Picked.PointX = x.x;
      Picked.PointY = x.y;
      ActionBuferPointExecute();
    }
  }
  Repaint();
}

// ---- The contour between two points ----

std::int32_t MainBufferForm::FindContourElementAtPoint(double x, double y) const {
  const TFormaGeom* geom = FormaGeom.ifCreated();
  if (!geom) return 0;
  const Point at{x, y};
  for (std::int32_t i = 1; i <= geom->ElementCount; ++i) {
    const TFormaGeom::GeomT* e = geom->ElementStore.at(i);
    if (!e) continue;
    const ElementGeometry g = ElementGeometryOf(*e);
    std::vector<Point> points;
    if (IsLine(g.Type)) {
      points = {StartOf(g), EndOf(g)};
    } else if (IsArc(g.Type)) {
      const double r = std::fabs(g.V3);
      points = {{g.V1 + r, g.V2}, {g.V1 - r, g.V2}, {g.V1, g.V2 + r}, {g.V1, g.V2 - r}, StartOf(g), EndOf(g)};
    } else {
      continue;
    }
    if (const auto mid = kernel::MidPoint(g)) points.push_back(*mid);
    for (const Point& q : points)
      if (Apart(q, at) <= kEndTolerance) return i;
  }
  return 0;
}

void MainBufferForm::ActionBuferBlockExecute() {
  [&] {
    BufferElementT* line = LastBufferElement();
    if (!line || !IsLine(line->ElementType)) return;
    const Point a = StartOf(*line), b = EndOf(*line);
    if (Apart(a, b) < kEndTolerance) return;
    const TFormaGeom* geom = FormaGeom.ifCreated();
    const std::int32_t m = FindContourElementAtPoint(a.x, a.y), e = FindContourElementAtPoint(b.x, b.y);
    if (!geom || m == 0 || e == 0) return;
    const std::int32_t step = e >= m ? 1 : -1;
    // Buffer slots of the elements taken from m and from e; 0 when not taken.
    std::int32_t atM = 0, atE = 0;
    bool full = false;
    for (std::int32_t i = m;; i += step) {
      const TFormaGeom::GeomT* g = geom->ElementStore.at(i);
      if (g && g->Contour == Picked.Contour) {
        ElementGeometry taken = ElementGeometryOf(*g);
        if (step < 0) taken = kernel::Reversed(taken);
        BufferElementT* slot = nullptr;
        if (atM == 0 && atE == 0 && line) {
          slot = line;
          line = nullptr;
        } else if (AddBufferElement()) {
          slot = CurrentBufferElement;
        } else {
          full = true;
          break;
        }
        AssignElementGeometry(*slot, taken);
        slot->Group = g->Contour;
        slot->Compensation = BufferCompensation;
        const std::int32_t index = static_cast<std::int32_t>(
            std::find_if(Buffer.Slots.begin(), Buffer.Slots.end(), [&](const auto& s) { return s.get() == slot; }) -
            Buffer.Slots.begin());
        if (i == m) atM = index;
        if (i == e) atE = index;
      }
      if (i == e) break;
    }
    if (full) return;
    if (BufferElementT* first = Buffer.at(atM)) {
      MoveStart(*first, a);
      if (Apart(StartOf(*first), EndOf(*first)) < kEndTolerance) first->ElementType = 0;
    }
    if (BufferElementT* end = Buffer.at(atE); end && end->ElementType != 0) MoveEnd(*end, b);
    for (std::int32_t i = 1; i <= Buffer.Count; ++i) {
      const BufferElementT* el = Buffer.at(i);
      if (el && kernel::Distance(StartOf(*el), EndOf(*el)) <= 0) Buffer.Remove(i);
    }
    CompactBuffer();
  }();
  UpdateBufferCaption();
  Main().TimerRepaint.armOnce();
}

// ---- Single elements ----

void MainBufferForm::ActionBuferEnabledExecute() {
  ScanSearch();
  if (Picked.Kind == kBufferPick && Main().ElementReferenceCurrent(Picked.Kind, Picked.Source)) {
    if (BufferElementT* e = Buffer.at(Picked.Source.Index)) {
      e->Enabled = e->Enabled == 1 ? 0 : 1;
      ClearPickedElement();
    }
  }
  Repaint();
}

void MainBufferForm::ActionBuferCircleExecute() {
  ScanSearch();
  if (!IsArc(Picked.ElementType)) return;
  const auto g = Picked.Geometry;
  ClearContourBuffer();
  AppendBufferElement(kArcType, {g[0], g[1], g[2], 0, kPi});
  AppendBufferElement(kArcType, {g[0], g[1], g[2], kPi, 0});
  UpdateBufferCaption();
  Repaint();
}

void MainBufferForm::ActionBuferRadiusMovExecute() {
  ResetRadiusDrag();
  if (Picked.Source.Index == 0 || !Main().ElementReferenceCurrent(Picked.Kind, Picked.Source)) return;
  const bool store = Picked.Kind == kBufferPick || Picked.Kind == kToolCentrePick;
  if (!store || !(IsLine(Picked.ElementType) || IsArc(Picked.ElementType))) return;
  const ElementGeometry g = GeometryOf(Picked.ElementType, Picked.Geometry);
  const Point s = StartOf(g), e = EndOf(g);
  RadiusDrag.Kind = Picked.Kind;
  RadiusDrag.Element = Picked.Source;
  RadiusDrag.StartX = s.x;
  RadiusDrag.StartY = s.y;
  RadiusDrag.EndX = e.x;
  RadiusDrag.EndY = e.y;
  if (IsArc(g.Type)) std::copy_n(Picked.Geometry.begin(), 5, RadiusDrag.Geometry.begin());
  ClearPickedElement();
  Repaint();
}

// ---- Typed values ----

void MainBufferForm::ActionBuferPointEditExecute() {
  if (Picked.Kind != kBufferPick || !Main().ElementReferenceCurrent(Picked.Kind, Picked.Source)) return;
  TFormaInput* input = FormaInput.ifCreated();
  TFormaDaten* daten = FormaDaten.ifCreated();
  if (!input || !daten) return;
  const std::string savedHint = input->Texts["Edit"].Hint;
  input->Texts["Edit"].Hint = "a...l...x...y...ix...iy";
  const Point p{Picked.PointX, Picked.PointY};
  std::string answer;
  const std::string prompt =
      "x" + DataTextServices::FormatNumber(0, p.x) + " y" + DataTextServices::FormatNumber(0, p.y);
  if (input->InputText(Texts["ActionBuferPointEdit"].Hint, prompt, answer)) {
    const std::string text = " " + text::UpperAscii(answer) + " ";
    Point n = p;
    if (const double v = daten->GetKeywordValue(text, " X"); v != NoValue) n.x = v;
    if (const double v = daten->GetKeywordValue(text, " Y"); v != NoValue) n.y = v;
    if (const double v = daten->GetKeywordValue(text, " IX"); v != NoValue) n.x += v;
    if (const double v = daten->GetKeywordValue(text, " IY"); v != NoValue) n.y += v;
    const double angle = daten->GetKeywordValue(text, " A");
    const double length = daten->GetKeywordValue(text, " L");
    if (angle != NoValue && length != NoValue && length != 0) {
      n.x += length * std::cos(angle * kPi / 180);
      n.y += length * std::sin(angle * kPi / 180);
    }
    if (std::fabs(n.x - p.x) < kTypedSnap) n.x = p.x;
    if (std::fabs(n.y - p.y) < kTypedSnap) n.y = p.y;
    const std::int32_t index = Picked.Source.Index;
    BufferElementT* e = Buffer.at(index);
    if ((n.x != p.x || n.y != p.y) && e && IsLine(e->ElementType)) {
      const bool startMoved = Apart(StartOf(*e), p) <= kEndTolerance;
      const bool endMoved = Apart(EndOf(*e), p) <= kEndTolerance;
      if (startMoved) MoveStart(*e, n);
      if (endMoved) MoveEnd(*e, n);
      BufferElementT* previous = Buffer.at(index - 1);
      BufferElementT* next = Buffer.at(index + 1);
      if (startMoved && index > 1) {
        if (previous && IsLine(previous->ElementType)) MoveEnd(*previous, n);
      } else if (endMoved && index < Buffer.Count) {
        if (next && IsLine(next->ElementType)) MoveStart(*next, n);
      }
    }
  }
  PanelBuf.Visible = false;
  input->Texts["Edit"].Hint = savedHint;
  SnapToNearestElement();
  Repaint();
}

void MainBufferForm::ActionBuferRadiusExecute() {
  if (CirclePreviewRadius[0] != 0 || CirclePreviewRadius[1] != 0) {
    CirclePreviewRadius = {};
    Repaint();
    return;
  }
  TFormaInput* input = FormaInput.ifCreated();
  TFormaDaten* daten = FormaDaten.ifCreated();
  if (!input || !daten) return;
  std::string answer;
  if (!input->InputText(Texts["ActionBuferRadius"].Hint, "d 10...20", answer)) return;
  const std::string text = text::UpperAscii(answer);
  // Plain numbers and D give diameters, R radii; a later reading wins.
  for (const auto& [keyword, factor] : {std::pair<const char*, double>{"", 0.5}, {"R", 1.0}, {"D", 0.5}}) {
    daten->GetKeywordValue(text, keyword);
    const double first = daten->Values[1], second = daten->Values[2];
    if (first != NoValue) CirclePreviewRadius[0] = first * factor;
    if (second != NoValue) CirclePreviewRadius[1] = second * factor;
  }
  Repaint();
}

void MainBufferForm::SpeedButtonTyp0Click(const ui::Action& Button) {
  BufferCompensation = static_cast<std::uint8_t>(std::clamp(Button.Tag, 0, 3));
  for (std::int32_t i = 1; i <= Buffer.Count; ++i)
    if (BufferElementT* e = Buffer.at(i)) e->Compensation = BufferCompensation;
  UpdateBufferCaption();
  Repaint();
}

void MainBufferForm::ShowBufferPointMarker() {
  if (Picked.ElementType == 0 || Picked.Kind != kBufferPick) return;
  double sx = 0, sy = 0;
  WorldToScreen(Picked.PointX, Picked.PointY, Picked.PointZ, sx, sy);
  PanelBuf.Width = 20;
  PanelBuf.Height = 20;
  PanelBuf.Left = static_cast<int>(std::lround(sx)) - PanelBuf.Width / 2;
  PanelBuf.Top = static_cast<int>(std::lround(sy)) - PanelBuf.Height / 2;
  if (const TFormaSettings* settings = FormaSettings.ifCreated()) PanelBufColor = settings->ColorCursor;
  PanelBuf.Visible = true;
}
