// The left panel's templates, written into the memo window, and the
// hole-point contour through the points of the selected contours.
#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "contours/geom_form.h"
#include "core/daten_form.h"
#include "core/forms.h"
#include "core/geometry_kernel.h"
#include "core/memo_form.h"
#include "mainwindow/main_form.h"

using kernel::Point;

namespace {

// Points closer than this are one point for the turning templates and the
// hole points.
constexpr double kSamePoint = 0.001;

// Template values are written with three decimals.
std::string N(double value) { return TFormaDaten::FormatNumber(3, value); }

const char* ButtonName(TForma::TemplateButton button) {
  using B = TForma::TemplateButton;
  // Any value outside these cases gives an empty name, which finds no text below.
  switch (button) {
    case B::Circular: return "SpeedButtonKonturCircular";
    case B::Rectangular: return "SpeedButtonKonturRectangular";
    case B::Engraving: return "SpeedButtonKonturEngraving";
    case B::Empty: return "SpeedButtonTemp";
    case B::FaceTurn: return "SpeedButtonBufPlan";
    case B::PartOff: return "SpeedButtonBufPart";
    case B::Drilling: return "SpeedButtonBufDrill";
    case B::Tapping: return "SpeedButtonBufTapp";
  }
  return "";
}

}  // namespace

void TForma::SpeedButtonBufPlanClick(TemplateButton Button) {
  const auto text = Texts.find(ButtonName(Button));
  // The dialog gets the button's hint text, or an empty text when the button has no entry.
  ShowOperationDialog(0, text != Texts.end() ? text->second.Hint : std::string());

  using B = TemplateButton;
  // A refused template still has its lines added, but the memo is not filled or shown.
  bool refused = false;
  switch (Button) {
    // Lines are appended to ScratchText, and its whole contents follow the "( )" line in the memo.
    case B::Circular: ScratchText.push_back("circular x0 y0 r50 p5 k1..2"); break;
    case B::Rectangular: ScratchText.push_back("rectangular x0 y0  lx100 ly50 r10 p5 k1..2"); break;
    case B::Engraving: ScratchText.push_back("engraving x0 y0 a0 r0 h10 k0 { ABC }"); break;
    case B::Empty:
      // Project type 2 gets "v0 w0", type 3 "x0 y0", and any other type no line.
      if (ProjectType == 2) ScratchText.push_back("v0 w0");
      if (ProjectType == 3) ScratchText.push_back("x0 y0");
      break;
    case B::FaceTurn:
    case B::PartOff:
    case B::Drilling:
    case B::Tapping: {
      // The turning templates follow the buffer's last element.
      const BufferElementT* last = Buffer.at(Buffer.Count);
      const std::optional<Point> start = last ? kernel::StartPoint(ElementGeometryOf(*last)) : std::nullopt;
      const std::optional<Point> end = last ? kernel::EndPoint(ElementGeometryOf(*last)) : std::nullopt;
      if (!start || !end) {
        TimerRepaint.armOnce();
        return;
      }
      const Point S = *start, E = *end;
      // The face turn returns to where the buffer begins.
      Point origin = S;
      const BufferElementT* firstElement = nullptr;
      int count = 0;
      // Null slots are skipped; with one element left the face turn's return point stays that
      // element's start.
      for (std::int32_t i = 1; i <= Buffer.Count; ++i)
        if (const BufferElementT* e = Buffer.at(i)) {
          if (!firstElement) firstElement = e;
          ++count;
        }
      if (count > 1)
        if (const auto p = kernel::StartPoint(ElementGeometryOf(*firstElement))) origin = *p;

      // An element shorter than kSamePoint refuses every turning template.
      refused = kernel::Distance(S, E) < kSamePoint;
      if (Button == B::FaceTurn) {
        // The w values are twice the y values: with S at (10, 20) and E at (0, 20) the face turn
        // goes to v 0 w 40, along w 40, back to v 10, then to the buffer's start.
        ScratchText.push_back("v" + N(E.x) + " w" + N(2 * S.y) + " max");
        ScratchText.push_back("w" + N(2 * E.y));
        ScratchText.push_back("v" + N(S.x) + " max");
        ScratchText.push_back("v" + N(origin.x) + " w" + N(2 * origin.y) + " max");
      } else if (Button == B::PartOff) {
        // Parting off needs start and end at the same x, within kSamePoint.
        refused = refused || std::fabs(S.x - E.x) > kSamePoint;
        ScratchText.push_back("v" + N(S.x) + " w" + N(2 * S.y) + " max");
        ScratchText.push_back("w" + N(2 * E.y));
        ScratchText.push_back("w" + N(2 * S.y) + " max");
      } else {
        // Drilling and tapping run along the axis.
        refused = refused || S.y != 0 || E.y != 0;
        ScratchText.push_back("v" + N(S.x) + " w" + N(2 * S.y) + " max");
        ScratchText.push_back("v" + N(E.x) + " w" + N(2 * E.y) +
                              (Button == B::Drilling ? " drilling q10 p1" : " tapping m2"));
      }
      break;
    }
  }

  // The memo is filled only when its form exists; otherwise the lines stay in ScratchText alone.
  if (!refused)
    if (TFormaMemo* memo = FormaMemo.ifCreated()) {
      memo->GeometryEditMode = 1;
      // The memo is replaced with the "( )" line followed by every scratch line.
      memo->Memo.Lines = {"( )"};
      memo->Memo.Lines.insert(memo->Memo.Lines.end(), ScratchText.begin(), ScratchText.end());
      memo->Show();
      memo->Repaint();
    }
  // The repaint is armed on each path that reaches the end, refused or not.
  TimerRepaint.armOnce();
}

namespace {

// The start and end point of a compiled contour element; none for another
// type than a line or an arc.
std::optional<std::pair<Point, Point>> Ends(const TFormaGeom::GeomT& e) {
  const ElementGeometry g = ElementGeometryOf(e);
  // Both points come from the element's geometry; either may be missing.
  const auto s = kernel::StartPoint(g), t = kernel::EndPoint(g);
  if (!s || !t) return std::nullopt;
  return std::pair{*s, *t};
}

}  // namespace

void TForma::SpeedButtonKonturDrillClick() {
  ClearContourBuffer();
  // With no selection the picked contour is used; a number above 1000 is reduced by 1000, so a
  // picked 1003 selects contour 3.
  if (Selection[1] == 0) {
    if (Picked.Kind == kContourPick) {
      Selection[1] = Picked.Contour > 1000 ? Picked.Contour - 1000 : Picked.Contour;
      Selection[2] = 0;
    }
    if (Selection[1] == 0) return;
  }
  const TFormaGeom& geom = *FormaGeom;
  // With a single contour the walk covers its own elements; with several only the first point of
  // each contour is joined.
  const bool single = Selection[2] == 0;
  std::optional<Point> previous;
  // A line of the hole-point polyline; false when the buffer is full.
  auto append = [this](Point from, Point to) {
    if (!AddBufferElement()) return false;
    BufferElementT& e = *CurrentBufferElement;
    e.ElementType = kLineType;
    e.Geometry = {from.x, from.y, to.x, to.y, 0};
    // Every hole-point line is a line with compensation 3.
    e.Compensation = 3;
    return true;
  };

  // Selected contours run from index 1 up to the first zero.
  for (std::size_t k = 1; k < Selection.size() && Selection[k] != 0; ++k) {
    const std::int32_t c = Selection[k];
    std::int32_t first = 0;
    // The contour's first element is the lowest index with that contour number; a contour with
    // none is skipped.
    for (std::int32_t i = 1; i <= geom.ElementCount && first == 0; ++i)
      if (const TFormaGeom::GeomT* e = geom.Element(i); e && e->Contour == c) first = i;
    if (first == 0) continue;
    const auto ends = Ends(*geom.Element(first));
    // A first element with no end points gives the default point.
    const Point P = ends ? ends->first : Point{};
    if (single) previous = P;
    // The first of several contours only gives the polyline its start.
    const bool walk = previous.has_value();
    // When the buffer is full the method returns at once, so the panel stays as it was and the
    // selection is not cleared.
    if (previous && !append(*previous, P)) return;
    previous = P;
    if (!walk) continue;

    std::optional<Point> endBefore = ends ? std::optional<Point>(ends->second) : std::nullopt;
    for (std::int32_t i = first + 1; i <= geom.ElementCount; ++i) {
      const TFormaGeom::GeomT* e = geom.Element(i);
      if (!e) continue;
      // The contour's elements are taken to follow each other; the first element of another
      // contour ends the walk.
      if (e->Contour != c) break;
      const auto next = Ends(*e);
      if (!next) continue;
      // A new line is added only where an element does not start at the previous one's end: an end
      // at (10, 0) followed by a start at (20, 0) adds a line to (20, 0).
      if (endBefore && kernel::Distance(*endBefore, next->first) >= kSamePoint) {
        if (!append(*previous, next->first)) return;
        previous = next->first;
      }
      endBefore = next->second;
    }
  }
  PanelGeomBuf.Visible = false;
  ClearContourSelection();
  Repaint();
}
