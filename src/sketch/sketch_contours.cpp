// Contours built over the sketch: the new contour point by point, the
// contour copy, and the text edit of a free element.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/daten_form.h"
#include "core/forms.h"
#include "core/geometry_kernel.h"
#include "core/input_form.h"
#include "core/text.h"
#include "sketch/sketch_form.h"

namespace {

using Geometry = std::array<double, 5>;

// Points closer than this are one point; values that change by less stay.
constexpr double kSamePoint = 0.001;
// No sketch list holds a value at or beyond this.
constexpr double kValueLimit = 1e15;
// The offset of a contour copy in x and in y.
constexpr double kCopyOffset = 5;

bool Storable(const Geometry& g) {
  return std::all_of(g.begin(), g.end(), [](double v) { return std::isfinite(v) && std::fabs(v) < kValueLimit; });
}

void EndsOf(const TFormaSketch::ElementT& e, kernel::Point& s, kernel::Point& t) {
  const auto& g = e.Geometry;
  GeometryKernel::ElementEndPoints(e.ElementType, g[0], g[1], g[2], g[3], g[4], s.x, s.y, t.x, t.y);
}

double Degrees(double radians) { return radians * 180 / std::numbers::pi; }
double Radians(double degrees) { return degrees * std::numbers::pi / 180; }

}  // namespace

// ---- The new contour ------------------------------------------------------

void TFormaSketch::PCreateBlockPointClick() {
  if (CommandCode != 0) CancelCommandStep();
  SnapToElements();
  const PointT p = SnapPoint;
  [&] {
    ElementT* last = NewContourCount > 0 ? NewContourElements.at(NewContourCount) : nullptr;
    if (NewContourCount == 0) {
      if (!AddNewContourElement()) return;
      CurrentNewContourElement->ElementType = kLineType;
      CurrentNewContourElement->Geometry = {p.x, p.y, p.x, p.y, 0};
      return;
    }
    if (!last) return;
    PointT s, e;
    EndsOf(*last, s, e);
    if (NewContourCount == 1 && kernel::Distance(s, e) < kSamePoint) {
      // Still the first point: it grows into the first line.
      last->Geometry[2] = p.x;
      last->Geometry[3] = p.y;
      return;
    }
    if (kernel::Distance(e, p) < kSamePoint || !AddNewContourElement()) return;
    CurrentNewContourElement->ElementType = kLineType;
    CurrentNewContourElement->Geometry = {e.x, e.y, p.x, p.y, 0};
  }();
  Repaint();
}

void TFormaSketch::PCreateBlockCircleClick() {
  ElementT* last = NewContourCount > 0 ? NewContourElements.at(NewContourCount) : nullptr;
  if (!last) return;
  SnapToElementCurves();
  if (SnapElementGeometry.ElementType == kArcType) {
    const auto& circle = SnapElementGeometry.Geometry;
    const PointT c{circle[0], circle[1]};
    const double r = std::fabs(circle[2]);
    PointT s, e;
    EndsOf(*last, s, e);
    auto& g = last->Geometry;
    if (std::fabs(r - kernel::Distance(c, s)) <= kSamePoint && std::fabs(r - kernel::Distance(c, e)) <= kSamePoint) {
      if (last->ElementType == kLineType) {
        last->ElementType = kArcType;
        g = {c.x, c.y, r, kernel::DirectionAngle(c, s), kernel::DirectionAngle(c, e)};
      } else if (g[2] > 0) {
        g[2] = -g[2];
      } else {
        last->ElementType = kLineType;
        g = {s.x, s.y, e.x, e.y, 0};
      }
    }
  }
  Repaint();
}

void TFormaSketch::PCreateBlockDirectClick() {
  if (NewContourCount == 0) return;
  ClearWorkElements();
  [&] {
    for (std::int32_t i = 1; i <= NewContourCount; ++i) {
      const ElementT* e = NewContourElements.at(i);
      if (!e) continue;
      if (!AddWorkElement()) return;
      CurrentWorkElement->ElementType = e->ElementType;
      CurrentWorkElement->Geometry = e->Geometry;
    }
    ClearNewContourElements();
    for (std::int32_t i = WorkCount; i >= 1; --i) {
      const ElementT* w = WorkElements.at(i);
      if (!w) continue;
      if (!AddNewContourElement()) return;
      ElementT& e = *CurrentNewContourElement;
      e.ElementType = w->ElementType;
      const auto& g = w->Geometry;
      if (w->ElementType == kArcType)
        e.Geometry = {g[0], g[1], -g[2], g[4], g[3]};
      else
        e.Geometry = {g[2], g[3], g[0], g[1], g[4]};
    }
  }();
  ClearWorkElements();
  Repaint();
}

void TFormaSketch::PCreateBlockSaveClick() {
  bool any = false;
  for (std::int32_t i = 1; i <= NewContourCount && !any; ++i) any = NewContourElements.at(i) != nullptr;
  int number = 0;
  if (!any || !FindFreeContourNumber(number)) return;
  for (std::int32_t i = 1; i <= NewContourCount; ++i) {
    const ElementT* e = NewContourElements.at(i);
    if (!e) continue;
    if (!AddSketchElement()) {
      // A full store: what was added stays, and so does the new contour.
      Repaint();
      return;
    }
    CurrentElement->ElementType = e->ElementType;
    CurrentElement->Geometry = e->Geometry;
    CurrentElement->Contour = number;
  }
  ClearNewContourElements();
  CompactSketchElements();
  StepBack();
  Repaint();
}

void TFormaSketch::PCreateBlockCopyClick() {
  const ElementT* hovered = Elements.at(SnapElementIndex);
  int number = 0;
  if (!hovered || hovered->Contour <= 0 || !FindFreeContourNumber(number)) return;
  const std::int32_t existing = ElementCount;
  auto copied = [](const ElementT& e) {
    Geometry g = e.Geometry;
    g[0] += kCopyOffset;
    g[1] += kCopyOffset;
    if (e.ElementType == kLineType) {
      g[2] += kCopyOffset;
      g[3] += kCopyOffset;
    }
    return g;
  };
  // A copy that would hold a value no sketch list may hold is not made.
  for (std::int32_t i = 1; i <= existing; ++i)
    if (const ElementT* e = Elements.at(i); e && e->Contour == SnapContour && !Storable(copied(*e))) return;
  for (std::int32_t i = 1; i <= existing; ++i) {
    const ElementT* e = Elements.at(i);
    if (!e || e->Contour != SnapContour) continue;
    if (!AddSketchElement()) break;
    CurrentElement->Contour = number;
    CurrentElement->ElementType = e->ElementType;
    CurrentElement->Geometry = copied(*e);
  }
  CompactSketchElements();
  Repaint();
}

// ---- The text edit ------------------------------------------------------------

namespace {

// The element's text as the edit offers it: every item followed by three
// blanks, the whole trimmed.
std::string EditText(const TFormaSketch::ElementT& e, int decimals) {
  const auto& g = e.Geometry;
  std::string text;
  auto item = [&](const char* key, double value) {
    text += key + DataTextServices::FormatNumber(decimals, value) + "   ";
  };
  if (e.ElementType == kArcType) {
    item("xc=", g[0]);
    item("yc=", g[1]);
    item("rc=", g[2]);
    item("a1=", Degrees(g[3]));
    item("a2=", Degrees(g[4]));
  } else if (kernel::Distance({g[0], g[1]}, {g[2], g[3]}) < kSamePoint) {
    item("x", g[0]);
    item("y", g[1]);
  } else {
    item("x1=", g[0]);
    item("y1=", g[1]);
    item("x2=", g[2]);
    item("y2=", g[3]);
  }
  return std::string(text::Trim(text));
}

// The free element under the cursor edited as text, in place or into a copy.
void EditAsText(TFormaSketch& sketch, bool copy) {
  using ElementT = TFormaSketch::ElementT;
  ElementT* element = sketch.Elements.at(sketch.SnapElementIndex);
  if (!element || element->Contour != 0 || !FormaInput || !FormaDaten) return;
  TFormaDaten& daten = *FormaDaten;
  std::string answer = EditText(*element, daten.TextDecimals);
  if (!FormaInput->InputText("", "", answer)) return;
  std::replace(answer.begin(), answer.end(), '=', ' ');
  answer = text::UpperAscii(answer);
  double values[9];
  const char* keys[] = {"A1", "A2", "RC", "X1", "Y1", "X2", "Y2", "XC", "YC"};
  for (int k = 0; k < 9; ++k) values[k] = daten.GetKeywordValue(answer, keys[k]);
  const double a1 = values[0], a2 = values[1], rc = values[2], x1 = values[3], y1 = values[4], x2 = values[5],
               y2 = values[6], xc = values[7], yc = values[8];
  const bool point = element->ElementType == kLineType &&
                     kernel::Distance({element->Geometry[0], element->Geometry[1]},
                                      {element->Geometry[2], element->Geometry[3]}) < kSamePoint;
  const double x = point ? daten.GetKeywordValue(answer, "X") : NoValue;
  const double y = point ? daten.GetKeywordValue(answer, "Y") : NoValue;

  Geometry g = element->Geometry;
  auto take = [](double& slot, double value) {
    if (value != NoValue) slot = value;
  };
  if (element->ElementType == kArcType) {
    take(g[0], xc);
    take(g[1], yc);
    take(g[2], rc);
    take(g[3], a1 == NoValue ? NoValue : Radians(a1));
    take(g[4], a2 == NoValue ? NoValue : Radians(a2));
  } else {
    take(g[0], x1);
    take(g[1], y1);
    take(g[2], x2);
    take(g[3], y2);
    // A point's X and Y stand for both ends.
    take(g[0], x);
    take(g[2], x);
    take(g[1], y);
    take(g[3], y);
  }
  bool changed = false;
  for (int k = 0; k < 5; ++k) changed = changed || std::fabs(g[k] - element->Geometry[k]) >= kSamePoint;
  if (!changed || !Storable(g)) return;
  if (copy) {
    // A new free element; the edited one stays as it was.
    const double type = element->ElementType;
    if (sketch.AddSketchElement()) {
      sketch.CurrentElement->ElementType = type;
      sketch.CurrentElement->Geometry = g;
    }
  } else {
    element->Geometry = g;
    sketch.Modified = true;
  }
  sketch.ResetSnapState();
  sketch.SnapToElements();
  sketch.Repaint();
}

}  // namespace

void TFormaSketch::PEditClick() { EditAsText(*this, false); }

void TFormaSketch::PEditCopyClick() { EditAsText(*this, true); }
