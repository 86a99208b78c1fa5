// The input line below the view: the next point of the buffer typed by
// coordinates, increments, length and angle; the buffer contour moved and
// offset; the exact radius of an element bent with the mouse. Every change
// reads the whole line again and previews its effect; Enter carries it out.
// Nothing here reports anything: what cannot be done is simply not done.
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>

#include "core/daten_form.h"
#include "core/forms.h"
#include "core/geometry_kernel.h"
#include "core/text.h"
#include "mainwindow/main_form.h"

namespace {

using kernel::Point;
using BufferElementT = MainBufferForm::BufferElementT;
constexpr double kPi = std::numbers::pi;

// An element whose end the kernel cannot find counts as ending at the origin, so a point typed
// after it is measured from (0,0).
Point EndOf(const BufferElementT& e) { return kernel::EndPoint(ElementGeometryOf(e)).value_or(Point{0, 0}); }

// NoValue marks a keyword missing from the line; any other value, zero included, counts as typed.
bool Given(double v) { return v != NoValue; }

}  // namespace

// Returns false to refuse the key, which the event filter then swallows. Only X and Y are checked,
// in either case: they are refused on an empty line or right after another X or Y. So the line
// "X10" accepts Y, but "X" refuses it.
bool MainBufferForm::EditGeomBufKeyPress(char Key) const {
  const char key = text::UpperAscii(Key);
  if (key != 'X' && key != 'Y') return true;
  const std::string line = std::string(text::Trim(text::UpperAscii(EditGeomBuf.Text)));
  return !(line.empty() || line.back() == 'X' || line.back() == 'Y');
}

// Enter changes no text, so the key is kept in Tag and the line is read again at once. That way
// Enter reaches EditGeomBufChange with kEnterTag.
void MainBufferForm::EditGeomBufKeyDown(ui::Key Key) {
  EditGeomBuf.Tag = Key;
  EditGeomBufChange();
}

// Clearing Tag on key up makes a later text change a preview only.
void MainBufferForm::EditGeomBufKeyUp() { EditGeomBuf.Tag = 0; }

void MainBufferForm::EditGeomBufMouseActivate() { EditGeomBuf.Tag = 1; }

// One action is chosen, in this order: a typed radius (only on Enter, while a radius drag with a
// nonzero radius is armed and R is given), then the next point (any of A, L, X, Y, IX, IY), then a
// move and offset (any of FX, FY, FE nonzero).
void MainBufferForm::EditGeomBufChange() {
  ClearPickedElement();
  ClearOffsetBuffer();
  Main().ClearEquidistantElements();
  if (TFormaDaten* daten = FormaDaten.ifCreated()) {
    const std::string line = text::UpperAscii(EditGeomBuf.Text);
    const auto word = [&](const char* keyword) { return daten->GetKeywordValue(line, keyword); };
    const auto shift = [&](const char* keyword) {
      const double v = word(keyword);
      return Given(v) ? v : 0.0;
    };
    // The shifts default to 0, so a missing one means no shift. The other keywords keep NoValue,
    // so TypeNextPoint can tell typed values from missing ones.
    const double FX = shift("FX"), FY = shift("FY"), FE = shift("FE");
    const double X = word("X"), Y = word("Y"), IX = word("IX"), IY = word("IY"), L = word("L"), R = word("R");
    double A = word("A");
    // The angle is typed in degrees, so A90 becomes π/2.
    if (Given(A)) A = A * kPi / 180;
    // R alone without Enter previews nothing, because R is not one of the point keywords.
    if (EditGeomBuf.Tag == kEnterTag && RadiusDrag.Kind != 0 && DragRadius != 0 && Given(R)) {
      ApplyTypedRadius(R);
    } else if (Given(A) || Given(L) || Given(X) || Given(Y) || Given(IX) || Given(IY)) {
      TypeNextPoint(X, Y, IX, IY, A, L);
    } else if (FX != 0 || FY != 0 || FE != 0) {
      PreviewTransformation(FX, FY, FE);
    }
  }
  if (EditGeomBuf.Tag == kEnterTag) {
    EditGeomBuf.Tag = 0;
    EditGeomBuf.Text.clear();
    // The emptied line previews nothing: no typed point, no offset.
    ClearPickedElement();
    Main().ClearEquidistantElements();
  }
  // By now the offset contour has been copied into the tool-centre list or the buffer, so only
  // that copy stays on screen.
  ClearOffsetBuffer();
  SnapToNearestElement();
  Repaint();
}

// The dragged arc keeps its start and end points and gets a new centre, where circles of the typed
// radius around both points cross. The crossing the kernel takes, 1 or 2, depends on whether the
// old sweep was at most a half turn. R0 turns the element into the line between the drag's start
// and end.
void MainBufferForm::ApplyTypedRadius(double R) {
  TForma& form = Main();
  const double r = DragRadius, sweep = kernel::ArcSweepAngle(r, DragStartAngle, DragEndAngle);
  if (R != 0) {
    const Point c{DragCentreX, DragCentreY};
    const Point s{c.x + std::fabs(r) * std::cos(DragStartAngle), c.y + std::fabs(r) * std::sin(DragStartAngle)};
    const Point e{c.x + std::fabs(r) * std::cos(DragEndAngle), c.y + std::fabs(r) * std::sin(DragEndAngle)};
    // The sign of the dragged radius is kept: a drag radius of -5 and R8 give -8.
    const double radius = r < 0 ? -std::fabs(R) : std::fabs(R);
    const auto crossing = kernel::IntersectCircles(s, 0, e, 0, radius, std::fabs(sweep) <= kPi ? 1 : 2);
    // When the kernel finds no crossing, the drag stays armed and nothing changes.
    if (!crossing) return;
    DragRadius = radius;
    DragCentreX = crossing->cross.x;
    DragCentreY = crossing->cross.y;
    DragStartAngle = kernel::DirectionAngle(crossing->cross, s);
    DragEndAngle = kernel::DirectionAngle(crossing->cross, e);
  } else {
    DragRadius = 0;
  }
  const std::array<double, 5> arc{DragCentreX, DragCentreY, DragRadius, DragStartAngle, DragEndAngle};
  const std::array<double, 5> line{RadiusDrag.StartX, RadiusDrag.StartY, RadiusDrag.EndX, RadiusDrag.EndY, 0};
  const double type = DragRadius != 0 ? kArcType : kLineType;
  const auto& geometry = DragRadius != 0 ? arc : line;
  // The dragged element may have been freed since the drag was armed.
  if (form.ElementReferenceCurrent(RadiusDrag.Kind, RadiusDrag.Element)) {
    // A buffer element takes the whole array, while a tool-centre element gets the five values
    // copied into the front of its geometry.
    if (RadiusDrag.Kind == kBufferPick) {
      if (BufferElementT* b = Buffer.at(RadiusDrag.Element.Index)) {
        b->ElementType = type;
        b->Geometry = geometry;
      }
    } else if (auto* t = form.EquidistantElement(RadiusDrag.Element.Index)) {
      t->ElementType = type;
      std::copy(geometry.begin(), geometry.end(), t->Geometry.begin());
    }
  }
  ResetRadiusDrag();
  EditGeomBuf.Text.clear();
  form.FocusRequest = "View";
}

// The point starts at the end of the last buffer element, or at the origin when the buffer is
// empty. X and Y replace a coordinate, and IX and IY then add to it. With an end at (10,5), "IX3
// Y2" gives (13,2). A with L adds a polar step on top: "L10 A0" from (0,0) gives (10,0). The
// method returns false only when the crossing below fails.
bool MainBufferForm::TypeNextPoint(double X, double Y, double IX, double IY, double A, double L) {
  const BufferElementT* last = LastBufferElement();
  const Point q = last ? EndOf(*last) : Point{0, 0};
  double x = Given(X) ? X : q.x;
  double y = Given(Y) ? Y : q.y;
  if (Given(IX)) x += IX;
  if (Given(IY)) y += IY;
  if (Given(A) && Given(L)) {
    x += L * std::cos(A);
    y += L * std::sin(A);
  } else if (Given(A)) {
    // A direction with one coordinate: the point on that direction from the
    // buffer's end with the coordinate typed.
    const bool xMoved = x != q.x, yMoved = y != q.y;
    // The angle is used only when exactly one coordinate moved. From (0,0), "X10 A45" meets the
    // vertical x=10 at (10,10). With both coordinates or neither moved, A alone is ignored.
    if (xMoved != yMoved) {
      const auto crossing = xMoved ? kernel::IntersectOffsetLines(q, A, {x, q.y}, kPi / 2, 0)
                                   : kernel::IntersectOffsetLines(q, A, {q.x, y}, 0, 0);
      if (!crossing) return false;
      x = crossing->centre.x;
      y = crossing->centre.y;
    }
  }
  // The typed point is always kept for the preview. Enter also makes it the picked point and runs
  // the point action.
  Picked.TypedX = x;
  Picked.TypedY = y;
  if (EditGeomBuf.Tag == kEnterTag) {
    Picked.PointX = x;
    Picked.PointY = y;
    ActionBuferPointExecute();
  }
  return true;
}

// Every element of the offset contour is shown through the tool-centre list. Only on Enter, and
// only for a complete result, does the contour replace the buffer.
void MainBufferForm::PreviewTransformation(double FX, double FY, double FE) {
  TForma& form = Main();
  const OffsetResult result = ShiftOffsetContour(FX, FY, FE);
  if (!result.Produced) return;
  for (std::int32_t i = 1; i <= OffsetBuffer.Count; ++i) {
    const BufferElementT* e = OffsetBuffer.at(i);
    if (!e) continue;
    if (!form.AddEquidistantElement()) break;
    auto& t = *form.CurrentEquidistantElement;
    t.ElementType = e->ElementType;
    std::copy(e->Geometry.begin(), e->Geometry.end(), t.Geometry.begin());
    t.Compensation = e->Compensation;
  }
  // A cut-short result would lose the rest of the contour: it stays a
  // preview.
  if (EditGeomBuf.Tag != kEnterTag || !result.Complete) return;
  ClearContourBuffer();
  for (std::int32_t i = 1; i <= OffsetBuffer.Count; ++i) {
    const BufferElementT* e = OffsetBuffer.at(i);
    if (!e) continue;
    if (!AddBufferElement()) break;
    CurrentBufferElement->ElementType = e->ElementType;
    CurrentBufferElement->Geometry = e->Geometry;
    CurrentBufferElement->Compensation = e->Compensation;
  }
}

void MainBufferForm::EditReferClick() {
  ResetReferencePoint();
  if (SpeedButtonRefer.Checked) {
    if (TFormaDaten* daten = FormaDaten.ifCreated()) {
      const std::string line = text::UpperAscii(EditRefer.Text);
      if (const double v = daten->GetKeywordValue(line, "X"); Given(v)) ReferenceX = v;
      if (const double v = daten->GetKeywordValue(line, "Y"); Given(v)) ReferenceY = v;
      // Later keywords win: "X5 V8" gives ReferenceX 8.
      if (const double v = daten->GetKeywordValue(line, "V"); Given(v)) ReferenceX = v;
      // W is halved into Y, so W40 gives ReferenceY 20.
      if (const double v = daten->GetKeywordValue(line, "W"); Given(v)) ReferenceY = v / 2;
    }
    // A point with only one coordinate is not kept.
    if (!Given(ReferenceX) || !Given(ReferenceY)) ResetReferencePoint();
  }
  Main().TimerRepaint.armOnce();
}
