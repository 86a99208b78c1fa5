// Building the contour step by step in the capture window: points, lines
// from the contour's end, elements joined to it, arcs, whole circles; taking
// a step back; hiding source elements; the measuring pole and the circle
// display.
#include <cmath>
#include <numbers>

#include "core/daten_form.h"
#include "core/forms.h"
#include "core/input_form.h"
#include "core/novalue.h"
#include "core/text.h"
#include "dxf/viewer_geometry.h"

using namespace viewer;

namespace {

// Half a turn in radians; a whole circle is kept as two arcs, from 0 to kPi and from kPi to 2*kPi.
constexpr double kPi = std::numbers::pi;
// A line is continued to the snapped point when that lies on its carrier
// within this many drawing units of its start, either way.
constexpr double kCarrierReach = 10000;

// Returns the hint or caption stored for name, or the design text when the name has no entry or
// the chosen text is empty.
std::string TextOf(const ui::TextTable& texts, const char* name, const char* design, bool hint) {
  const auto item = texts.find(name);
  if (item == texts.end()) return design;
  const std::string& text = hint ? item->second.Hint : item->second.Caption;
  return text.empty() ? design : text;
}

// A contour point is a line whose two ends coincide.
bool IsPoint(const Element& e) { return e.ElementType == 1 && kernel::Distance(StartOf(e), EndOf(e)) == 0; }

}  // namespace

// Only lines and arcs count. A source pick holds only while the store's generation matches the one
// seen at picking; a pick in the contour store always holds.
bool TFormaViewer::PickedElement() const {
  if (PickedRecord == nullptr || (PickedType != 1 && PickedType != 2)) return false;
  if (PickedIn == PickedStore::Source) return PickedGeneration == SourceElements.Generation;
  return PickedIn == PickedStore::ContourStore;
}

void TFormaViewer::SnapInScanMode() {
  SpeedButtonScan.Tag = 1;
  SnapCursor();
}

// The store counts from 1, so the element count is also the index of the last element.
TFormaViewer::SourceElementT* TFormaViewer::LastContourElement() const {
  return ContourElements.at(ContourElementCount);
}

bool TFormaViewer::AppendContourElement(double Type, const std::array<double, 5>& Geometry, std::uint8_t Enabled) {
  if (!NewContourElement()) return false;
  CurrentContourElement->ElementType = Type;
  CurrentContourElement->Geometry = Geometry;
  CurrentContourElement->Enabled = Enabled;
  return true;
}

// ---- Points ----

void TFormaViewer::AddSnappedPoint() {
  // On an empty contour, a point is placed at s. A lone point keeps its start and takes s as its
  // end, so (0,0) with s (5,0) gives (0,0)-(5,0). Otherwise a line runs from the last end to s,
  // unless s already is that end.
  const Point s{SnapX, SnapY};
  if (ContourElementCount == 0) {
    AppendContourElement(1, {s.x, s.y, s.x, s.y, 0}, 0);
  } else if (SourceElementT* only = ContourElements.at(1); ContourElementCount == 1 && IsPoint(*only)) {
    only->Geometry[2] = s.x;
    only->Geometry[3] = s.y;
  } else if (const Point e = EndOf(*LastContourElement()); kernel::Distance(e, s) != 0) {
    AppendContourElement(1, {e.x, e.y, s.x, s.y, 0}, 0);
  }
  Repaint();
}

void TFormaViewer::ActionCreateGeomPointExecute() { AddSnappedPoint(); }

void TFormaViewer::ActionCreateGeomCursorExecute() {
  SnapX = CursorX;
  SnapY = CursorY;
  AddSnappedPoint();
}

void TFormaViewer::ActionCreateGeomCircleCenterExecute() {
  SnapInScanMode();
  // Only a picked circle or arc with a radius gives a centre, which replaces the snapped point;
  // without one, nothing is added.
  if (PickedElement() && PickedType == 2 && PickedGeometry[2] != 0) {
    SnapX = PickedGeometry[0];
    SnapY = PickedGeometry[1];
    AddSnappedPoint();
    return;
  }
  Repaint();
}

// Axis 0 keeps E's Y (a point parallel to X), axis 1 keeps E's X.
void TFormaViewer::AddParallelPoint(int Axis) {
  if (ContourElementCount == 0) return;
  const double snapped = Axis == 0 ? SnapX : SnapY;
  SourceElementT& last = *LastContourElement();
  const Point e = EndOf(last);
  // Nothing is added when the end already has that coordinate, because the line would have no
  // length.
  if ((Axis == 0 ? e.x : e.y) == snapped) return;
  // A lone point is stretched instead; index 2 + Axis is its end X or Y. With axis 0, end (2,3)
  // and SnapX 7, either path gives (2,3)-(7,3).
  if (ContourElementCount == 1 && IsPoint(last)) {
    last.Geometry[2 + static_cast<std::size_t>(Axis)] = snapped;
    return;
  }
  const Point to = Axis == 0 ? Point{snapped, e.y} : Point{e.x, snapped};
  AppendContourElement(1, {e.x, e.y, to.x, to.y, 0}, 0);
}

void TFormaViewer::ActionCreateGeomPointXExecute() {
  AddParallelPoint(0);
  Repaint();
}

void TFormaViewer::ActionCreateGeomPointYExecute() {
  AddParallelPoint(1);
  Repaint();
}

// ---- Elements ----

void TFormaViewer::ActionCreateGeomCircleExecute() {
  if (SourceCount == 0) return;
  FreeContourElements();
  SnapCursor();
  if (PickedElement() && PickedType == 2 && PickedEnabled == 1 && PickedGeometry[2] != 0) {
    const auto& g = PickedGeometry;
    if (AppendContourElement(2, {g[0], g[1], g[2], 0, kPi}, 1)) AppendContourElement(2, {g[0], g[1], g[2], kPi, 2 * kPi}, 1);
  }
  Repaint();
}

void TFormaViewer::ActionCreateGeomElementExecute() {
  SnapInScanMode();
  if (!PickedElement()) {
    Repaint();
    return;
  }
  double pType = PickedType;
  // Works on a copy, so reversing it leaves the pick untouched.
  std::array<double, 5> p = PickedGeometry;
  const Point s{SnapX, SnapY};
  const Point ps = StartOf(pType, p), pe = EndOf(pType, p);
  if (ContourElementCount == 0) {
    // A first element runs away from the point it was picked at.
    if ((pType == 1 && pe.x == s.x && pe.y == s.y) || (pType == 2 && ps.x == s.x && ps.y == s.y)) Reverse(pType, p);
    AppendContourElement(pType, p, 0);
    Repaint();
    return;
  }
  if (ContourElementCount == 1) {
    // A single element is turned round when the pick touches its start, so that its free end faces
    // the pick.
    SourceElementT& first = *ContourElements.at(1);
    const Point fs = StartOf(first);
    if (Near(ps, fs) || Near(pe, fs)) Reverse(first);
  }
  SourceElementT& last = *LastContourElement();
  auto& lg = last.Geometry;
  // When s lies on the last line's carrier within kCarrierReach of its start, that line is moved
  // to end at s. For example, (0,0)-(10,0) with s (25,0) gives (0,0)-(25,0).
  if (last.ElementType == 1 && pType == 1) {
    const Point a{lg[0], lg[1]};
    const double length = std::hypot(lg[2] - lg[0], lg[3] - lg[1]);
    const double ux = length > 0 ? (lg[2] - lg[0]) / length : 0, uy = length > 0 ? (lg[3] - lg[1]) / length : 0;
    const Point from{a.x - kCarrierReach * ux, a.y - kCarrierReach * uy};
    const Point to{a.x + kCarrierReach * ux, a.y + kCarrierReach * uy};
    if (kernel::PointOnSegment(from, to, s)) {
      lg[2] = s.x;
      lg[3] = s.y;
      Repaint();
      return;
    }
  }
  // If the last arc's own circle is picked again (same centre and signed radius), its end angle
  // turns to s.
  if (last.ElementType == 2 && pType == 2 && lg[0] == p[0] && lg[1] == p[1] && lg[2] == p[2]) {
    lg[4] = kernel::DirectionAngle({lg[0], lg[1]}, s);
    Repaint();
    return;
  }
  const Point ls = StartOf(last), le = EndOf(last);
  // A pick that starts at the contour end is added as it is, and one that ends there is added
  // reversed. The second test keeps out an element whose other end meets the last start, such as
  // the last element picked again.
  if (Near(ps, le) && !Near(pe, ls)) {
    AppendContourElement(pType, p, 0);
  } else if (Near(pe, le) && !Near(ps, ls)) {
    Reverse(pType, p);
    AppendContourElement(pType, p, 0);
  } else if (pType == 2) {
    // An arc of the picked circle from the contour's end to the snapped point.
    const Point c{p[0], p[1]};
    // s must be as far from the centre as the contour end, within kJoin.
    if (std::fabs(kernel::Distance(c, le) - kernel::Distance(c, s)) <= kJoin) {
      std::array<double, 5> arc{c.x, c.y, p[2], kernel::DirectionAngle(c, le), kernel::DirectionAngle(c, s)};
      // A positive radius whose sweep exceeds half a turn is made negative.
      if (arc[2] > 0 && kernel::ArcSweepAngle(arc[2], arc[3], arc[4]) > kPi) arc[2] = -arc[2];
      // A lone point is replaced by the arc.
      if (ContourElementCount == 1 && IsPoint(last)) {
        last.ElementType = 2;
        last.Geometry = arc;
      } else {
        AppendContourElement(2, arc, 0);
      }
    }
  }
  Repaint();
}

void TFormaViewer::ActionCreateGeomArcExecute() {
  SnapInScanMode();
  if (ContourElementCount == 0 || !PickedElement() || (PickedType == 2 && PickedGeometry[2] == 0)) {
    Repaint();
    return;
  }
  const Point s{SnapX, SnapY};
  const bool arcPicked = PickedType == 2;
  const Point pc{PickedGeometry[0], PickedGeometry[1]};
  // The second centre tried: the picked circle's centre, or s when a line was picked.
  const Point d = arcPicked ? pc : s;
  SourceElementT& last = *LastContourElement();
  auto& g = last.Geometry;
  // The last line turned into the arc about centre c from A to B (or to the
  // point b given).
  auto toArc = [&](Point c, double r, Point a, Point b) {
    last.ElementType = 2;
    g = {c.x, c.y, r, kernel::DirectionAngle(c, a), kernel::DirectionAngle(c, b)};
  };
  auto equidistant = [](Point c, Point a, Point b, bool strict) {
    const double apart = std::fabs(kernel::Distance(c, a) - kernel::Distance(c, b));
    return strict ? apart < kJoin : apart <= kJoin;
  };
  // An arc is not rebuilt; its radius sign flips, and the next press flips it back.
  if (last.ElementType == 2) {
    g[2] = -g[2];
  } else if (last.ElementType == 1) {
    const Point a{g[0], g[1]}, b{g[2], g[3]};
    // Centres are tried in turn, each needing both line ends equally far from it: first s
    // (strictly within kJoin), then d, then the picked centre (kJoin itself allowed). With a line
    // picked, (0,0)-(10,0) and s (5,5) becomes the arc about (5,5) with radius √50.
    if (kernel::Distance(s, a) > 0 && equidistant(s, a, b, true)) {
      if (!arcPicked)
        toArc(s, kernel::Distance(s, a), a, b);
      else if (kernel::Distance(a, b) < kJoin && kernel::Distance(s, a) > kJoin)
        toArc(pc, PickedGeometry[2], a, s);
      else
        toArc(pc, PickedGeometry[2], a, b);
    } else if (kernel::Distance(d, a) > 0 && equidistant(d, a, b, true)) {
      toArc(d, kernel::Distance(d, a), a, b);
    } else if (arcPicked && kernel::Distance(pc, a) > 0 && kernel::Distance(pc, b) > 0 && equidistant(pc, a, b, false)) {
      toArc(pc, PickedGeometry[2], a, b);
    }
  }
  SnapCursor();
  Repaint();
}

// ---- Hiding ----

void TFormaViewer::ActionEnabledElementExecute() {
  SnapInScanMode();
  // PickedSource gives a const element, but the toggle writes to the store.
  SourceElementT* picked = const_cast<SourceElementT*>(PickedSource());
  if (!picked) {
    Repaint();
    return;
  }
  picked->Enabled = picked->Enabled == 0 ? 1 : 0;
  // Both halves of a circle, and any other arc of it, go together. A line
  // crossing a picked line at its middle (a centre mark's other stroke)
  // keeps its state.
  if (picked->ElementType == 2) {
    const auto& pg = picked->Geometry;
    // Arcs match by centre and by radius size within kJoin, so an arc of either radius sign
    // follows.
    for (std::int32_t i = 1; i <= SourceCount; ++i) {
      SourceElementT* e = SourceElements.at(i);
      if (!e || e == picked || e->ElementType != 2) continue;
      const auto& g = e->Geometry;
      if (std::fabs(g[0] - pg[0]) < kJoin && std::fabs(g[1] - pg[1]) < kJoin &&
          std::fabs(std::fabs(g[2]) - std::fabs(pg[2])) < kJoin)
        e->Enabled = picked->Enabled;
    }
  }
  SnapCursor();
  ResetPickState();
  Repaint();
}

void TFormaViewer::ActionEnabledAllExecute() {
  for (std::int32_t i = 1; i <= SourceCount; ++i)
    if (SourceElementT* e = SourceElements.at(i)) e->Enabled = 1;
  Repaint();
}

// ---- Pole and circle display ----

void TFormaViewer::ActionReferensXExecute() {
  PoleX = SnapX;
  Repaint();
}

void TFormaViewer::ActionReferensYExecute() {
  PoleY = SnapY;
  Repaint();
}

void TFormaViewer::ActionReferensXYExecute() {
  PoleX = SnapX;
  PoleY = SnapY;
  Repaint();
}

void TFormaViewer::ActionReferens0Execute() {
  PoleX = PoleY = 0;
  Repaint();
}

void TFormaViewer::ActionReferensInputExecute() {
  // The entry is prefilled with the snapped point to three decimals; cancelling leaves the pole
  // unchanged.
  std::string text = "x" + DataTextServices::FormatNumber(3, SnapX) + " y" + DataTextServices::FormatNumber(3, SnapY);
  const std::string caption =
      TextOf(Texts, "ActionReferensInput", "Перенос полюса в точку \"X,Y\" (ввод координат)", false);
  if (!FormaInput->InputText(caption, "ix..iy..x..y", text)) return;
  // The answer is upper-cased and padded with a space on each side before the lookups.
  const std::string answer = " " + text::UpperAscii(text::Trim(text)) + " ";
  TFormaDaten& reader = *FormaDaten;
  // X and Y set the pole outright. IX and IY are read later, offset from the snapped point and
  // take precedence: "ix5" with SnapX 10 gives PoleX 15.
  if (const double x = reader.GetKeywordValue(answer, "X"); x != NoValue) PoleX = x;
  if (const double y = reader.GetKeywordValue(answer, "Y"); y != NoValue) PoleY = y;
  if (const double ix = reader.GetKeywordValue(answer, "IX"); ix != NoValue) PoleX = SnapX + ix;
  if (const double iy = reader.GetKeywordValue(answer, "IY"); iy != NoValue) PoleY = SnapY + iy;
  Repaint();
}

void TFormaViewer::FormDblClick() {
  // With the circle display on, a pick becomes the reference element; otherwise the pole moves to
  // the snapped point.
  if (CircleRadius1 != 0 && PickedElement()) {
    ReferenceType = PickedType;
    ReferenceGeometry = PickedGeometry;
  } else {
    PoleX = SnapX;
    PoleY = SnapY;
  }
  Repaint();
}

void TFormaViewer::ActionBuferRadiusExecute() {
  // A circle that is already shown is only switched off.
  if (CircleRadius1 != 0) {
    CircleRadius1 = CircleRadius2 = 0;
    Repaint();
    return;
  }
  // Cleared before asking, so cancelling leaves no circle.
  CircleRadius1 = CircleRadius2 = 0;
  std::string text;
  const std::string caption = TextOf(Texts, "ActionBuferRadius", "Показать окружность", true);
  if (!FormaInput->InputText(caption, "d 10...20", text)) {
    Repaint();
    return;
  }
  const std::string answer = text::UpperAscii(text);
  TFormaDaten& reader = *FormaDaten;
  // Plain values are diameters, after "R" radii, after "D" diameters again.
  for (auto [keyword, factor] : {std::pair{"", 0.5}, std::pair{"R", 1.0}, std::pair{"D", 0.5}}) {
    // The lookup's result is unused. Each pass reads the first two slots of Values, scales them by
    // its factor, and overwrites a radius only where its slot holds a value; a slot of 10 gives 10
    // after R and 5 after D.
    reader.GetKeywordValue(answer, keyword);
    const double first = reader.Values[1], second = reader.Values[2];
    if (first != NoValue) CircleRadius1 = first * factor;
    if (second != NoValue) CircleRadius2 = second * factor;
  }
  Repaint();
}
