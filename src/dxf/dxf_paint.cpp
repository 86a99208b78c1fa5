/*
 * Renders the DXF view into a QImage in two layers: the drawing itself (background, reference
 * element, elements and texts, in pens chosen from the settings and from each item's marks) and
 * the overlays drawn on top of it (snapped element, markers, magnifier circle, area frame and
 * cursor info). DxfDrawingCache::PaintDrawing keeps the drawing layer in an image. It reuses that
 * image only on a pointer-only move whose key of view, data and settings values is unchanged, and
 * it redraws the overlays on a fresh copy at every paint. form.Painting blocks reentry, and it
 * lets the form cancel a running paint: the drawing loops return once it drops to 0.
 */
#include "dxf/dxf_paint.h"

#include <QFontMetrics>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <numbers>
#include <utility>

#include "core/forms.h"
#include "core/geometry_kernel.h"
#include "core/novalue.h"
#include "core/settings_form.h"
#include "dxf/dxf_view.h"
#include "dxf/open_line.h"
#include "ui/paint/clip.h"
#include "ui/qt/qt_colors.h"

namespace {

constexpr double kPi = std::numbers::pi;
using ui::paint::PenStyle;
using ui::paint::PixelInRange;
using ui::paint::RoundPixel;

PenStyle StyleOf(std::uint8_t lineType) { return DxfLineStyle(lineType); }

using ui::paint::ClipToReach;

// Whether drawing the element puts marks of another pen beside its line or
// arc: the cross of a point, the marker of an open end.
bool DrawsOtherThanItsLine(const TFormaDxf::GeomT& e) {
  const auto& g = e.Geometry;
  // For a line: a zero-length line becomes a point cross, and a line with an end not given gets an
  // open-end marker. For an arc: a radius of 0 becomes a point cross.
  if (e.ElementType == 1) return (g[0] == g[2] && g[1] == g[3]) || NotGiven(g[0]) || NotGiven(g[2]);
  return g[2] == 0;
}

// Taller text than this is no text anyone reads on a screen; the font
// engine is not asked for it.
constexpr int kTallestText = 16384;

}  // namespace

DxfPainter::DxfPainter(QImage& picture, TFormaDxf& form, const TFormaSettings& settings, const QFont& font)
    : form_(form), settings_(settings), font_(font), layer_(picture) {
  SetPen(settings_.ColorDefault);
}

void DxfPainter::SetPen(ui::Color color, int width, PenStyle style) { layer_.SetPen({color, width, style}); }

// Returns false and leaves p untouched when either screen coordinate is out of the pixel range.
bool DxfPainter::Pixel(double x, double y, QPoint& p) const {
  double sx = 0, sy = 0;
  form_.DxfToScreen(x, y, sx, sy);
  if (!PixelInRange(sx) || !PixelInRange(sy)) return false;
  p = {RoundPixel(sx), RoundPixel(sy)};
  return true;
}

// The accepted range starts at 1 and includes Width and Height: x of 0 is rejected, x equal to
// Width is accepted.
bool DxfPainter::OnBitmap(QPoint p) const {
  return p.x() >= 1 && p.x() <= layer_.Width() && p.y() >= 1 && p.y() <= layer_.Height();
}

void DxfPainter::Square(QPoint c, int half) {
  const QPoint corners[] = {{c.x() - half, c.y() + half}, {c.x() - half, c.y() - half},
                            {c.x() + half, c.y() - half}, {c.x() + half, c.y() + half},
                            {c.x() - half, c.y() + half}};
  // Five corners, with the last one repeating the first, so the outline closes; each side is
  // 2*half pixels long.
  layer_.Polyline(corners, 5);
}

void DxfPainter::DrawDxfLine(double X1, double Y1, double X2, double Y2) {
  if (X1 == X2 && Y1 == Y2) return DrawDxfPoint(X1, Y1);
  // Screen ends come back with a flag for each end that is not given; such an end is drawn at the
  // fixed point openEnd.
  OpenLineT l = OpenEndedLine(X1, Y1, X2, Y2, form_, &TFormaDxf::DxfToScreen);
  const double w = layer_.Width(), h = layer_.Height();
  if (ui::paint::BesideThePicture(l.sx1, l.sy1, l.sx2, l.sy2, w, h)) return;
  // The open end stands just below the window's lower right corner.
  const QPoint openEnd(static_cast<int>(w) - 50, static_cast<int>(h) + 50);
  // Only a line with both ends given is clipped. When none of it reaches the picture, nothing is
  // drawn.
  if (!l.firstOpen && !l.secondOpen && !ClipToReach(l.sx1, l.sy1, l.sx2, l.sy2, w, h)) return;
  // A given end that is still out of pixel range skips the whole line.
  if (!l.firstOpen && !(PixelInRange(l.sx1) && PixelInRange(l.sy1))) return;
  if (!l.secondOpen && !(PixelInRange(l.sx2) && PixelInRange(l.sy2))) return;
  const QPoint p1 = l.firstOpen ? openEnd : QPoint(RoundPixel(l.sx1), RoundPixel(l.sy1));
  const QPoint p2 = l.secondOpen ? openEnd : QPoint(RoundPixel(l.sx2), RoundPixel(l.sy2));
  if (p1 != p2) {
    layer_.Line(p1, p2);
    if (l.firstOpen || l.secondOpen) MarkOpenEnd(layer_, openEnd, settings_.ColorCursor, false);
    return;
  }
  // Both ends round to the same pixel: a 6-pixel square (half = 3) is drawn so the line does not
  // vanish.
  Square(p1, 3);
}

// A dotted cross in the cursor colour, 10 pixels each way. The caller's pen is put back
// afterwards, so it continues in its own pen.
void DxfPainter::DrawDxfPoint(double X, double Y) {
  QPoint p;
  if (!Pixel(X, Y, p) || !OnBitmap(p)) return;
  const ui::paint::Pen pen = layer_.CurrentPen();
  SetPen(settings_.ColorCursor, 1, PenStyle::Dot);
  layer_.Line({p.x() - 10, p.y()}, {p.x() + 10, p.y()});
  layer_.Line({p.x(), p.y() - 10}, {p.x(), p.y() + 10});
  layer_.SetPen(pen);
}

void DxfPainter::DrawDxfArc(double Cx, double Cy, double R, double A1, double A2, double Ratio, double AxisAngle) {
  if (R == 0) {
    DrawDxfPoint(Cx, Cy);
    return;
  }
  // A non-finite sweep is skipped. A sweep of 0 does not count as short and goes on to the full
  // path below.
  const double sweep = kernel::ShownArcSweep(R, A1, A2);
  if (!std::isfinite(sweep)) return;
  // Elliptic arcs with a tilted axis and a sweep under 0.2 rad are not drawn.
  if (AxisAngle != 0 && std::fabs(sweep) < 0.2) return;
  const double r = std::fabs(R);
  // A sweep under pi/18 (10 degrees) is drawn as a single chord between its end points.
  if (sweep != 0 && std::fabs(sweep) < kPi / 18) {
    QPoint a, b;
    if (Pixel(Cx + r * std::cos(A1), Cy + r * std::sin(A1), a) && Pixel(Cx + r * std::cos(A2), Cy + r * std::sin(A2), b))
      layer_.Line(a, b);
    return;
  }
  // A Ratio of 0 is taken as 1, a circle.
  const double ratio = Ratio == 0 ? 1 : Ratio;
  // The whole curve lies within its largest radius of the centre.
  double cx = 0, cy = 0;
  form_.DxfToScreen(Cx, Cy, cx, cy);
  // The larger of r and r*|ratio|, in pixels. For r = 10 and scale 2, a ratio of 0.5 gives 20
  // pixels and a ratio of 3 gives 60.
  const double pixels = r * std::max(1.0, std::fabs(ratio)) * form_.Scale;
  if (!PixelInRange(cx) || !PixelInRange(cy) || !PixelInRange(pixels) ||
      layer_.OffPicture(cx - pixels, cy - pixels, cx + pixels, cy + pixels))
    return;
  // Less than half a pixel of radius: one pixel in the pen colour.
  if (2 * pixels < 1) {
    layer_.SetPixel({RoundPixel(cx), RoundPixel(cy)}, layer_.CurrentPen().color);
    return;
  }
  // When the segment limit is 0 the arc is not drawn at all.
  const int most = DxfArcMostSegments(sweep, form_.QuickDraw != 0);
  if (most == 0) return;
  ui::paint::ArcAngles(A1, sweep, pixels, most, angles_);
  points_.resize(angles_.size());
  const double c = std::cos(AxisAngle), s = std::sin(AxisAngle);
  for (std::size_t i = 0; i < angles_.size(); ++i) {
    // For an ellipse, y is scaled by the ratio first, then the point is turned by AxisAngle about
    // the centre.
    double dx = r * std::cos(angles_[i]), dy = r * std::sin(angles_[i]) * ratio;
    if (AxisAngle != 0) {
      const double tx = dx * c - dy * s;
      dy = dx * s + dy * c;
      dx = tx;
    }
    // One point out of pixel range abandons the whole arc, leaving nothing drawn.
    if (!Pixel(Cx + dx, Cy + dy, points_[i])) return;
  }
  layer_.Polyline(points_.data(), static_cast<int>(points_.size()));
}

QFont DxfTextFont(const QFont& face, int pixelHeight) {
  QFont font = face;
  font.setPixelSize(pixelHeight);
  // Glyphs in the pen's colour only, as the lines are drawn.
  font.setStyleStrategy(QFont::NoAntialias);
  return font;
}

// For a negative Attachment, k = |Attachment| picks the shift: 2, 5 and 8 move left by W/2/scale,
// 3, 6 and 9 by W/scale; 4, 5 and 6 move up by cos(Rotation)*H/2, 7, 8 and 9 by cos(Rotation)*H.
// For k = 5, W = 100, scale = 2, H = 20 and Rotation 0, sx drops by 25 and sy by 10.
QTransform DxfTextTransform(double sx, double sy, double W, double H, double scale, std::int32_t Attachment,
                            std::int32_t HorizontalAlign, double Rotation) {
  if (Attachment < 0) {
    const long k = std::lround(std::fabs(static_cast<double>(Attachment)));
    if (k == 2 || k == 5 || k == 8) sx -= W / 2 / scale;
    if (k == 3 || k == 6 || k == 9) sx -= W / scale;
    if (k == 4 || k == 5 || k == 6) sy -= std::cos(Rotation) * H / 2;
    if (k == 7 || k == 8 || k == 9) sy -= std::cos(Rotation) * H;
  } else {
    if (Attachment == 0) sy -= std::cos(Rotation) * H;
    if (Rotation == 0) {
      if (HorizontalAlign == 1) sx += W / 2 / scale;
      if (HorizontalAlign == 2) sx += W / scale;
    } else {
      if (HorizontalAlign == 1) sx -= std::sin(Rotation) * H / 2;
      if (HorizontalAlign == 2) sx -= std::sin(Rotation) * H;
    }
  }
  QTransform turn;
  turn.translate(RoundPixel(sx), RoundPixel(sy));
  // Tenths of a degree, counter-clockwise on the screen.
  turn.rotate(-std::nearbyint(Rotation * 180 / kPi * 10) / 10);
  return turn;
}

void DxfPainter::DrawDxfText(const std::string& Text, std::int32_t Attachment, std::int32_t HorizontalAlign,
                             double /*WidthFactor*/, double Height, double Rotation, double X, double Y) {
  if (Text.empty()) return;
  // Height is turned into pixels. Texts under 2 pixels or over kTallestText are skipped.
  const double height = Height * form_.Scale;
  if (!PixelInRange(height)) return;
  const int h = RoundPixel(height);
  if (h < 2 || h > kTallestText) return;
  const QFont font = DxfTextFont(font_, h);
  const QFontMetrics metrics(font);
  const QString text = QString::fromUtf8(Text.data(), static_cast<qsizetype>(Text.size()));
  double sx = 0, sy = 0;
  form_.DxfToScreen(X, Y, sx, sy);
  const double H = metrics.height(), W = metrics.horizontalAdvance(text);
  // A text that cannot reach the picture from its corner is not laid out.
  const double reach = H + W;
  if (!PixelInRange(sx) || !PixelInRange(sy) || layer_.OffPicture(sx - reach, sy - reach, sx + reach, sy + reach))
    return;
  const QTransform turn = DxfTextTransform(sx, sy, W, H, form_.Scale, Attachment, HorizontalAlign, Rotation);
  // Only a hit sets a backing: its glyphs are then drawn on an opaque box, and transparency is put
  // back right after.
  if (textBacking_) {
    QPainter& painter = layer_.Painter();
    painter.setBackground(ui::qt::ToQColor(*textBacking_));
    painter.setBackgroundMode(Qt::OpaqueMode);
  }
  // The ascent moves the baseline down from the transformed origin, so the origin is the top of
  // the text box.
  layer_.RotatedText(turn, font, QPoint(0, metrics.ascent()), text);
  if (textBacking_) layer_.Painter().setBackgroundMode(Qt::TransparentMode);
}

void DxfPainter::DrawElement(const TFormaDxf::GeomT& e) {
  const auto& g = e.Geometry;
  // Type 1 is a line; every other type goes to the arc routine with its ellipse ratio and axis
  // angle.
  if (e.ElementType == 1)
    DrawDxfLine(g[0], g[1], g[2], g[3]);
  else
    DrawDxfArc(g[0], g[1], g[2], g[3], g[4], e.EllipseRatio, e.EllipseAngle);
}

void DxfPainter::DrawDrawing() {
  TFormaDxf& f = form_;
  const TFormaSettings& s = settings_;
  // With a result shown, all items are greyed to ColorEnabled except the Mark 200 hits.
  const bool greyed = f.ResultShown == 1;
  layer_.SetBrush(s.ColorBrush);
  SetPen(s.ColorBrush);
  layer_.Rectangle(QRect(0, 0, layer_.Width(), layer_.Height()), true);
  layer_.ClearBrush();

  const auto& ref = f.ReferenceElement;
  if (ref.ElementType != 0) {
    SetPen(s.ColorEnabled);
    const auto& g = ref.Geometry;
    if (ref.ElementType == 1) DrawDxfLine(g[0], g[1], g[2], g[3]);
    if (ref.ElementType == 2) DrawDxfArc(g[0], g[1], g[2], g[3], g[4], 0, 0);
  }

  // Dotted links join each hit to the previous one, but only while the layer panel is hidden or no
  // layer is chosen.
  const bool linksShown = !f.PanelLayer.Visible || f.ComboBoxLayer.ItemIndex < 0;
  TFormaDxf::GeomT* const current = f.CurrentElement;
  auto restore = [&] { f.CurrentElement = current; };
  double lastX = NoValue, lastY = NoValue;
  // The second pass draws the plain elements (solid, not additional) again
  // in one pen. While none is marked, the first pass drew them in that pen
  // too, and those after the last element it drew otherwise already show
  // that pen: the second pass stops there.
  std::int32_t lastOther = 0;
  bool markedPlain = false;
  for (std::int32_t i = 1; i <= f.ElementCount; ++i) {
    // A cancelled paint stops here, and the form's CurrentElement is put back first.
    if (f.Painting == 0) return restore();
    TFormaDxf::GeomT* e = f.Elements.at(i);
    if (!e) continue;
    // IsDxfElementVisible reads CurrentElement, so it is set before the test.
    f.CurrentElement = e;
    if (!f.IsDxfElementVisible()) continue;
    if (e->Additional == 0 && e->LineType == 0 && e->Mark != 0) markedPlain = true;
    if (DrawsOtherThanItsLine(*e) || e->Additional != 0 || e->LineType != 0 || e->Mark != 0) lastOther = i;
    ui::paint::Pen pen{s.ColorDefault, 1, StyleOf(e->LineType)};
    // Pen priority, lowest to highest: line-type style, then additional colour, line type 6 in the
    // cursor colour at width 2, other non-solid styles in the enabled colour, greying, and last a
    // Mark 200 hit.
    if (e->Additional == 1)
      pen = {s.ColorDefaultAdditional, 1, PenStyle::Solid};
    else if (e->LineType == 6)
      pen = {s.ColorCursor, 2, pen.style};
    else if (pen.style != PenStyle::Solid)
      pen = {s.ColorEnabled, 1, pen.style};
    if (greyed) pen.color = s.ColorEnabled;
    if (e->Mark == 200) pen = {s.ColorSelect, 2, PenStyle::Solid};
    layer_.SetPen(pen);
    DrawElement(*e);
    if (e->Mark == 200) {
      if (lastX != NoValue && linksShown) {
        SetPen(s.ColorEnabled, 2, PenStyle::Dot);
        DrawDxfLine(e->Geometry[0], e->Geometry[1], lastX, lastY);
      }
      lastX = e->Geometry[0];
      lastY = e->Geometry[1];
    }
  }
  // Example: with 10 elements, the last non-plain one at index 7 and no plain one marked, the
  // second pass covers 1..7. With any plain element marked it covers all 10; with lastOther 0 it
  // covers none.
  const std::int32_t secondPassEnd = markedPlain ? f.ElementCount : lastOther;
  for (std::int32_t i = 1; i <= secondPassEnd; ++i) {
    if (f.Painting == 0) return restore();
    TFormaDxf::GeomT* e = f.Elements.at(i);
    if (!e || e->Additional != 0 || e->LineType != 0) continue;
    f.CurrentElement = e;
    if (!f.IsDxfElementVisible()) continue;
    // A mark other than 200 gives the select colour at width 1.
    ui::paint::Pen pen{e->Mark != 0 ? s.ColorSelect : s.ColorDefault, 1, PenStyle::Solid};
    if (greyed) pen.color = s.ColorEnabled;
    if (e->Mark == 200) pen = {s.ColorSelect, 2, PenStyle::Solid};
    layer_.SetPen(pen);
    DrawElement(*e);
  }
  restore();

  // IsDxfTextVisible reads CurrentText. The form's own value is saved here and put back after the
  // loop.
  TFormaDxf::GeomTextT* const currentText = f.CurrentText;
  lastX = lastY = NoValue;
  for (std::int32_t i = 1; i <= f.TextCount; ++i) {
    TFormaDxf::GeomTextT* t = f.Texts.at(i);
    if (!t) continue;
    f.CurrentText = t;
    if (!f.IsDxfTextVisible()) continue;
    ui::Color color = t->Mark != 0 ? s.ColorSelect : s.ColorTextNormal;
    if (greyed) color = s.ColorEnabled;
    if (t->Mark == 200) {
      if (lastX != NoValue && linksShown) {
        SetPen(s.ColorEnabled, 1, PenStyle::Dot);
        DrawDxfLine(t->X, t->Y, lastX, lastY);
      }
      lastX = t->X;
      lastY = t->Y;
      color = s.ColorSelect;
      // A hit stands out on a box of its own.
      textBacking_ = s.ColorEnabled;
    }
    // The snapped text (same point and same string) gets the text cursor colour, which overrides
    // greying and even the hit colour.
    if (f.Picked.SnapX == t->X && f.Picked.SnapY == t->Y && !f.Picked.Text.empty() && f.Picked.Text == t->Text)
      color = s.ColorTextCursor;
    SetPen(color);
    DrawDxfText(t->Text, t->Attachment, t->HorizontalAlign, t->WidthFactor, t->Height, t->Rotation, t->X, t->Y);
    // The stacked upper and lower parts use StackHeight and their own points, with the same colour
    // and backing.
    if (!t->UpperText.empty())
      DrawDxfText(t->UpperText, t->Attachment, t->HorizontalAlign, t->WidthFactor, t->StackHeight, t->Rotation,
                  t->UpperX, t->UpperY);
    if (!t->LowerText.empty())
      DrawDxfText(t->LowerText, t->Attachment, t->HorizontalAlign, t->WidthFactor, t->StackHeight, t->Rotation,
                  t->LowerX, t->LowerY);
    // The backing applies only to this text's own parts.
    textBacking_.reset();
  }
  f.CurrentText = currentText;
}

// Drawn in this order, so each later overlay covers the earlier ones.
void DxfPainter::DrawOverlays() {
  DrawDxfSnappedElement();
  DrawDxfMarkers();
  DrawDxfMagnifierCircle();
  DrawDxfAreaFrame();
  DrawCursorInfo();
}

// A 5-pixel stroke in the background colour goes down first, under a 3-pixel stroke in the select
// colour. A line with an end not given gets only the first stroke. A Kind other than 1 or 2 draws
// nothing.
void DxfPainter::DrawDxfSnappedElement() {
  const auto& p = form_.Picked;
  const auto& g = p.Geometry;
  auto draw = [&] {
    if (p.Kind == 1) DrawDxfLine(g[0], g[1], g[2], g[3]);
    if (p.Kind == 2) DrawDxfArc(g[0], g[1], g[2], g[3], g[4], 0, 0);
  };
  SetPen(settings_.ColorBrush, 5);
  draw();
  SetPen(settings_.ColorSelect, 3);
  if (p.Kind == 1 && (NotGiven(g[0]) || NotGiven(g[1]) || NotGiven(g[2]) || NotGiven(g[3]))) return;
  draw();
  SetPen(settings_.ColorEnabled, 1, PenStyle::Dot);
}

void DxfPainter::DrawSnapMark(double X, double Y) {
  // A square with half side h and four arms reaching from the middle of its sides out to arm.
  const double h = Px(5), arm = Px(50);
  DrawDxfLine(X - h, Y - h, X + h, Y - h);
  DrawDxfLine(X + h, Y - h, X + h, Y + h);
  DrawDxfLine(X + h, Y + h, X - h, Y + h);
  DrawDxfLine(X - h, Y + h, X - h, Y - h);
  DrawDxfLine(X + h, Y, X + arm, Y);
  DrawDxfLine(X - h, Y, X - arm, Y);
  DrawDxfLine(X, Y + h, X, Y + arm);
  DrawDxfLine(X, Y - h, X, Y - arm);
}

void DxfPainter::DrawDxfMarkers() {
  TFormaDxf& f = form_;
  const TFormaSettings& s = settings_;
  // Skipped entirely while Magnified is 1.
  if (f.Magnified == 1) return;
  const double w = layer_.Width(), h = layer_.Height();
  const int hit = f.ScrollBarSelect.Position;
  // The scroll position indexes HitPoints directly, so it must be within both HitPointCount and
  // the vector.
  if (f.ScrollBarSelect.Enabled && hit > 0 && hit <= f.HitPointCount &&
      static_cast<std::size_t>(hit) < f.HitPoints.size()) {
    SetPen(s.ColorCursor, 1, PenStyle::Dot);
    const kernel::Point p = f.HitPoints[static_cast<std::size_t>(hit)];
    DrawDxfLine(p.x - Px(w / 2), p.y, p.x + Px(w / 2), p.y);
    DrawDxfLine(p.x, p.y - Px(w / 2), p.x, p.y + Px(w / 2));
  }
  auto square = [&](double x, double y) {
    const double d = Px(20);
    DrawDxfLine(x - d, y - d, x + d, y - d);
    DrawDxfLine(x + d, y - d, x + d, y + d);
    DrawDxfLine(x + d, y + d, x - d, y + d);
    DrawDxfLine(x - d, y + d, x - d, y - d);
  };
  SetPen(s.ColorEnabled, 1, PenStyle::Dot);
  square(0, 0);
  SetPen(s.ColorCursor, 1, PenStyle::Dot);
  square(f.Picked.PoleX, f.Picked.PoleY);
  SetPen(s.ColorEnabled, 1, PenStyle::DashDot);
  DrawDxfLine(-Px(w), 0, Px(w), 0);
  DrawDxfLine(0, -Px(h), 0, Px(h));
  // The snap mark turns thick and select-coloured only when the cursor sits exactly on the snap
  // point; the same goes for the pole below.
  const bool onSnap = f.CursorX == f.Picked.SnapX && f.CursorY == f.Picked.SnapY;
  if (onSnap)
    SetPen(s.ColorSelect, 3);
  else
    SetPen(s.ColorCursor, 1);
  DrawSnapMark(f.Picked.SnapX, f.Picked.SnapY);
  if (f.CursorX == f.Picked.PoleX && f.CursorY == f.Picked.PoleY) {
    SetPen(s.ColorSelect, 3);
    DrawSnapMark(f.Picked.PoleX, f.Picked.PoleY);
  }
}

void DxfPainter::DrawDxfMagnifierCircle() {
  if (!form_.SpeedButtonScale.Checked || form_.Magnified != 0 || form_.IsDxfAreaMode()) return;
  if (form_.CursorX == NoValue || form_.CursorY == NoValue) return;
  SetPen(settings_.ColorCursor, 1, PenStyle::Dot);
  // Equal start and end angles of 0 pass the whole circle to DrawDxfArc; its radius comes from 5%
  // of the picture height.
  DrawDxfArc(form_.CursorX, form_.CursorY, Px(0.05 * layer_.Height()), 0, 0, 0, 0);
}

void DxfPainter::DrawDxfAreaFrame() {
  const kernel::Point a = form_.AreaCorner1, b = form_.AreaCorner2;
  // Drawn only in area mode, and only when the rectangle has both width and height.
  if (!form_.IsDxfAreaMode() || a.x == b.x || a.y == b.y) return;
  SetPen(settings_.ColorEnabled, 1, PenStyle::Dot);
  DrawDxfLine(a.x, a.y, b.x, a.y);
  DrawDxfLine(b.x, a.y, b.x, b.y);
  DrawDxfLine(b.x, b.y, a.x, b.y);
  DrawDxfLine(a.x, b.y, a.x, a.y);
}

// The lines are stacked downwards from the mouse point, two line heights to its right. The painter
// state is saved and restored so that the font and background do not leak into later drawing.
void DxfPainter::DrawCursorInfo() {
  TFormaDxf& f = form_;
  if (!f.SpeedButtonCursor.Checked || f.Magnified != 0 || f.PointOnElementFixed != 0) return;
  QFont font = font_;
  font.setPointSize(std::max(1, settings_.TextSize));
  // Crisp glyphs in the one text colour, on the background colour.
  font.setStyleStrategy(QFont::NoAntialias);
  QPainter& painter = layer_.Painter();
  painter.save();
  painter.setFont(font);
  painter.setPen(ui::qt::ToQColor(settings_.ColorTextMessage));
  painter.setBackground(ui::qt::ToQColor(settings_.ColorBrush));
  painter.setBackgroundMode(Qt::OpaqueMode);
  const QFontMetrics metrics(font);
  const int lineHeight = std::abs(metrics.height());
  const int x = f.MouseX + 2 * lineHeight;
  int y = f.MouseY;
  for (const std::string& line : f.DxfCursorInfoLines()) {
    layer_.Text(x, y + metrics.ascent(), QString::fromStdString(line));
    y += lineHeight;
  }
  painter.restore();
}

// ---- The paint ----

namespace {

// What the kept drawing was drawn from.
std::vector<double> DrawingKey(const TFormaDxf& f, const TFormaSettings& s, const QImage& picture, const QFont& font) {
  // Any change in these values forces a redraw of the kept drawing. The Generation counters stand
  // for changes in the element and text content, and the font enters as a hash.
  std::vector<double> key = {f.ViewCentreX, f.ViewCentreY, f.Scale, f.ScreenOriginX, f.ScreenOriginY,
                             static_cast<double>(picture.width()), static_cast<double>(picture.height()),
                             static_cast<double>(f.Elements.Generation), static_cast<double>(f.ElementCount),
                             static_cast<double>(f.Texts.Generation), static_cast<double>(f.TextCount),
                             static_cast<double>(f.ResultShown), static_cast<double>(f.QuickDraw),
                             static_cast<double>(f.Loading), f.ReferenceElement.ElementType,
                             static_cast<double>(f.PanelLayer.Visible), static_cast<double>(f.ComboBoxLayer.ItemIndex),
                             static_cast<double>(std::hash<std::string>{}(font.toString().toStdString()))};
  // A snapped text is drawn in its own colour; a snapped element is a mark.
  if (!f.Picked.Text.empty())
    key.insert(key.end(), {f.Picked.SnapX, f.Picked.SnapY,
                           static_cast<double>(std::hash<std::string>{}(f.Picked.Text))});
  // The reference geometry is drawn, so all its values count.
  for (double v : f.ReferenceElement.Geometry) key.push_back(v);
  // These actions choose which items are visible.
  for (const ui::Action* a : {&f.ActionEnabledDimension, &f.ActionEnabledHiden, &f.ActionEnabledVisuel,
                              &f.ActionEnabledSolid, &f.ActionEnabledLine, &f.ActionEnabledArc,
                              &f.ActionEnabledCircle, &f.ActionEnabledText, &f.ActionSearchCircle})
    key.push_back(a->Checked);
  // ColorTextMessage and ColorSelect's cursor-info use are overlay colours; only the colours used
  // by DrawDrawing are in the key.
  for (ui::Color c : {s.ColorBrush, s.ColorDefault, s.ColorDefaultAdditional, s.ColorCursor, s.ColorSelect,
                      s.ColorEnabled, s.ColorTextNormal, s.ColorTextCursor})
    key.push_back(c);
  return key;
}

}  // namespace

void DxfDrawingCache::PaintDrawing(QImage& Bitmap, TFormaDxf& form, const QFont& font) {
  const TFormaSettings* settings = FormaSettings.ifCreated();
  // No paint without settings, while a paint is running, at zero scale or on an empty bitmap.
  if (!settings || form.Painting == 1 || form.Scale == 0) return;
  if (Bitmap.width() <= 0 || Bitmap.height() <= 0) return;
  form.Painting = 1;
  std::vector<double> key = DrawingKey(form, *settings, Bitmap, font);
  // The kept drawing is used only on a pointer-only move. The flag is cleared at every paint, so
  // the next paint redraws unless it is set again.
  const bool kept = form.PointerMoveOnly && key == key_ && drawing_.size() == Bitmap.size();
  form.PointerMoveOnly = false;
  if (!kept) {
    key_.clear();
    if (drawing_.size() != Bitmap.size() || drawing_.format() != Bitmap.format())
      drawing_ = QImage(Bitmap.size(), Bitmap.format());
    {
      // Scoped so the painter is finished before the copy.
      DxfPainter painter(drawing_, form, *settings, font);
      painter.DrawDrawing();
    }
    ++drawingDraws_;
    // A paint that was cancelled keeps no drawing.
    if (form.Painting == 0) return;
    key_ = std::move(key);
  }
  // Copies as many bytes as Bitmap holds from the kept drawing, then the overlays are drawn on
  // that copy.
  std::memcpy(Bitmap.bits(), drawing_.constBits(), static_cast<std::size_t>(Bitmap.sizeInBytes()));
  {
    DxfPainter painter(Bitmap, form, *settings, font);
    painter.DrawOverlays();
  }
  form.StatusBar.Panels = form.DxfStatusTexts();
  if (form.ElementCount == 0) form.ClearDxfMeasure();
  // Cleared last, so a new paint can start.
  form.Painting = 0;
}

ui::paint::PenStyle DxfLineStyle(std::uint8_t LineType) {
  switch (LineType) {
    case 1: return PenStyle::Dash;
    case 2: return PenStyle::Dot;
    case 3: return PenStyle::DashDot;
    case 4: return PenStyle::DashDotDot;
    case 8: return PenStyle::AlternatePixels;
    // 5, 7 and every other value are solid.
    default: return PenStyle::Solid;  // 0, and 6 drawn inside its frame
  }
}

void PaintDrawing(QImage& Bitmap, TFormaDxf& form, const QFont& font) {
  // A fresh cache on each call, so the drawing is redrawn every time and is never reused.
  DxfDrawingCache cache;
  cache.PaintDrawing(Bitmap, form, font);
}
