/*
 * Paints the contour editor's preview into a bitmap through a short-lived Preview object that
 * wraps a canvas on the image and reads the editor, the geometry store, the island results and the
 * settings. paint() draws in a fixed order: background, first overlay pass with the axes, the
 * second element store, the compiled elements with their hole circles, the island results and
 * offset contours, then hover and snap marks, zoom rectangle, cursor texts, status texts, the
 * second overlay pass and the tool shape. Every figure goes through line() and arc(), which turn
 * world points into pixels with EditorWorldToScreen and drop whatever cannot become pixels.
 * Painting also writes editor state: scroll bar maxima, SnapPoint, HoverElement, FillNextArc and
 * the status texts.
 */
#include "contours/editor_paint.h"

#include <QImage>
#include <QPainter>
#include <cmath>
#include <numbers>
#include <vector>

#include "contours/editor_form.h"
#include "contours/geom_form.h"
#include "contours/insel_form.h"
#include "core/forms.h"
#include "core/geometry_kernel.h"
#include "core/settings_form.h"
#include "ui/paint/canvas.h"
#include "ui/qt/qt_colors.h"

namespace {

using PointT = TFormaEditor::PointT;
using ui::paint::PenStyle;
using ui::paint::PixelInRange;
using ui::paint::RoundPixel;

// An x within 2 of this value marks a line end as open in line(). Such an end is drawn to a fixed
// point 50 pixels left of the form's right edge and 50 below its bottom edge, not to its own
// position.
constexpr double kOpenEnd = 65535;

// A screen point's pixel; false when the point is no place on any picture.
bool Pixel(const PointT& s, QPoint& p) {
  // Both coordinates are tested before either is rounded, so p is written only when true is
  // returned.
  if (!PixelInRange(s.x) || !PixelInRange(s.y)) return false;
  p = {RoundPixel(s.x), RoundPixel(s.y)};
  return true;
}

// One paint pass. The editor, settings, a canvas on the image and the image's size are fixed at
// construction. The angle and point vectors are scratch space reused by every arc of the pass.
class Preview {
public:
  Preview(TFormaEditor& f, QImage& image) : f_(f), s_(*FormaSettings), c_(image), w_(image.width()), h_(image.height()) {}

  void pen(ui::Color c, int width, PenStyle style) { c_.SetPen({c, width, style}); }
  // The range is inclusive, 1..w by 1..h. A mark centred outside it is skipped whole, even when
  // part of it would reach the picture.
  bool visible(const PointT& s) const { return s.x >= 1 && s.x <= w_ && s.y >= 1 && s.y <= h_; }

  // A zero-length element appears as a dotted cross 21 pixels wide in the cursor colour. For a
  // pixel at (100, 50) the arms run 90..110 and 40..60. The caller's pen is restored afterwards.
  void pointCross(double x, double y) {
    const PointT s = f_.EditorWorldToScreen(x, y);
    QPoint p;
    if (!visible(s) || !Pixel(s, p)) return;
    const ui::paint::Pen saved = c_.CurrentPen();
    pen(s_.ColorCursor, 1, PenStyle::Dot);
    c_.Line({p.x() - 10, p.y()}, {p.x() + 10, p.y()});
    c_.Line({p.x(), p.y() - 10}, {p.x(), p.y() + 10});
    c_.SetPen(saved);
  }

  // z1 and z2 matter only for degeneracy: equal ends in x, y and z give a cross. If both ends are
  // open, open ends up as 2, so only the second end is moved.
  void line(double x1, double y1, double x2, double y2, double z1, double z2) {
    if (x1 == x2 && y1 == y2 && z1 == z2) {
      pointCross(x1, y1);
      return;
    }
    int open = 0;
    if (std::fabs(x1 - kOpenEnd) < 2) open = 1;
    if (std::fabs(x2 - kOpenEnd) < 2) open = 2;
    const PointT a = f_.EditorWorldToScreen(x1, y1), b = f_.EditorWorldToScreen(x2, y2);
    // When both ends lie beyond the same edge, nothing can show. For example, a.x = -5 and b.x =
    // -20 are both left of pixel 1.
    if ((a.x < 1 && b.x < 1) || (a.y < 1 && b.y < 1) || (a.x > w_ && b.x > w_) || (a.y > h_ && b.y > h_)) return;
    const QPoint far(f_.Width - 50, f_.Height + 50);
    QPoint pa = far, pb = far;
    // An end that is not open must be a place on the picture's plane.
    if (open != 1 && !Pixel(a, pa)) return;
    if (open != 2 && !Pixel(b, pb)) return;
    // Ends on one pixel at one height give a 6 by 6 square; at different heights a line is still
    // drawn. An open end also gets a small square in the cursor colour around the far point.
    if (pa != pb || z1 != z2) {
      c_.Line(pa, pb);
      if (open != 0) {
        const ui::paint::Pen saved = c_.CurrentPen();
        pen(s_.ColorCursor, 1, PenStyle::Solid);
        c_.Rectangle(QRect(QPoint(f_.Width - 53, f_.Height + 47), QPoint(f_.Width - 47, f_.Height + 53)), false);
        c_.SetPen(saved);
      }
    } else {
      c_.Rectangle(QRect(pa.x() - 3, pa.y() - 3, 6, 6), false);
    }
  }

  void arc(double cx, double cy, double r, double start, double end) {
    if (r == 0) {
      pointCross(cx, cy);
      return;
    }
    const double sweep = kernel::ShownArcSweep(r, start, end);
    const double R = std::fabs(r);
    // A fill request left by holeCircles is taken and cleared here, before any culling, once the
    // radius is non-zero. It therefore covers this arc only, whether or not it is drawn.
    const bool fill = f_.FillNextArc == 1;
    f_.FillNextArc = 0;
    // Off the picture nothing, smaller than a pixel one pixel, else as many
    // chords as keep within half a pixel of the arc, 60 at most.
    const PointT centre = f_.EditorWorldToScreen(cx, cy);
    // reach is the radius in pixels. R = 5 at Scale 0.08 gives 0.4, and since 2 × 0.4 < 1, one
    // pixel is set in the pen colour.
    const double reach = R * f_.Scale;
    if (!PixelInRange(centre.x) || !PixelInRange(centre.y) || !PixelInRange(reach)) return;
    if (c_.OffPicture(centre.x - reach, centre.y - reach, centre.x + reach, centre.y + reach)) return;
    if (2 * reach < 1) {
      c_.SetPixel({RoundPixel(centre.x), RoundPixel(centre.y)}, c_.CurrentPen().color);
      return;
    }
    ui::paint::ArcAngles(start, sweep, reach, 60, angles_);
    points_.resize(angles_.size());
    for (std::size_t i = 0; i < angles_.size(); ++i) {
      const double a = angles_[i];
      // All chord points are computed before anything is drawn, so a single point beyond pixel
      // range drops the whole arc.
      if (!Pixel(f_.EditorWorldToScreen(cx + R * std::cos(a), cy + R * std::sin(a)), points_[i])) return;
    }
    const int count = static_cast<int>(points_.size());
    // A filled arc closes its chord path as a polygon, using whatever brush the caller has set.
    if (fill)
      c_.Polygon(points_.data(), count);
    else
      c_.Polyline(points_.data(), count);
  }

  // Draws a filled 9 by 9 square in the selection colour. A point with an absent coordinate is not
  // marked. The pen is restored and the brush cleared afterwards.
  void snapMark(double x, double y) {
    if (x == NoValue || y == NoValue) return;
    const PointT s = f_.EditorWorldToScreen(x, y);
    QPoint p;
    if (!visible(s) || !Pixel(s, p)) return;
    const ui::paint::Pen saved = c_.CurrentPen();
    pen(s_.ColorSelect, 1, PenStyle::Solid);
    c_.SetBrush(s_.ColorSelect);
    c_.Rectangle(QRect(QPoint(p.x() - 4, p.y() - 4), QPoint(p.x() + 4, p.y() + 4)), true);
    c_.ClearBrush();
    c_.SetPen(saved);
  }

  // h is in world units and every side goes through line(), so the square is culled like any
  // element. crossHair adds arms reaching ten times h from the centre.
  void square(PointT c, double h) {
    line(c.x - h, c.y - h, c.x + h, c.y - h, 0, 0);
    line(c.x + h, c.y - h, c.x + h, c.y + h, 0, 0);
    line(c.x + h, c.y + h, c.x - h, c.y + h, 0, 0);
    line(c.x - h, c.y + h, c.x - h, c.y - h, 0, 0);
  }
  void crossHair(PointT c, double h) {
    square(c, h);
    line(c.x + h, c.y, c.x + 10 * h, c.y, 0, 0);
    line(c.x - h, c.y, c.x - 10 * h, c.y, 0, 0);
    line(c.x, c.y + h, c.x, c.y + 10 * h, 0, 0);
    line(c.x, c.y - h, c.x, c.y - 10 * h, 0, 0);
  }

  // A line uses extra as its second z, an arc ignores it, and other types draw nothing.
  void element(double type, const std::array<double, 5>& g, double extra) {
    if (type == kLineType)
      line(g[0], g[1], g[2], g[3], g[4], extra);
    else if (type == kArcType)
      arc(g[0], g[1], g[2], g[3], g[4]);
  }

  // h = 20 / scale keeps the squares 40 pixels wide at any zoom; at Scale 2, h is 10 world units.
  // The origin square is drawn twice, the dotted enabled colour over the selection colour. Pass 1
  // adds the axes, each spanning a form width in world units on either side of the origin. Pass 2
  // shrinks h to give 10-pixel crosshairs at the snap point and at the pole when the cursor sits
  // on them.
  void overlayMarks(int pass) {
    const double scale = f_.Scale;
    double h = 20 / scale;
    pen(s_.ColorSelect, 1, PenStyle::Dot);
    square({0, 0}, h);
    pen(s_.ColorEnabled, 1, PenStyle::Dot);
    square({0, 0}, h);
    pen(s_.ColorCursor, 1, PenStyle::Dot);
    square(f_.Pole, h);
    if (pass == 1) {
      pen(s_.ColorEnabled, 1, PenStyle::DashDot);
      line(-f_.Width / scale, 0, f_.Width / scale, 0, 0, 0);
      line(0, -f_.Height / scale, 0, f_.Height / scale, 0, 0);
      return;
    }
    h = 5 / scale;
    pen(s_.ColorCursor, 1, PenStyle::Solid);
    if (f_.CursorPoint == f_.SnapPoint) {
      const TFormaEditor::HoverElementT* e = f_.Hover();
      if (e && e->ElementType == kArcType && f_.SnapKind == 3) {
        const ui::paint::Pen saved = c_.CurrentPen();
        pen(s_.ColorEnabled, 1, PenStyle::Dot);
        // For an arc snapped at its centre, d = R·cos 45° puts the diagonal ends on the circle
        // itself, since (cx ± d, cy ± d) lies R from the centre.
        const double d = std::fabs(e->Geometry[2] * std::cos(std::numbers::pi / 4));
        const double cx = e->Geometry[0], cy = e->Geometry[1];
        line(cx - d, cy - d, cx + d, cy + d, 0, 0);
        line(cx - d, cy + d, cx + d, cy - d, 0, 0);
        c_.SetPen(saved);
        pen(s_.ColorSelect, 3, PenStyle::Solid);
      }
      crossHair(f_.SnapPoint, h);
    }
    if (f_.CursorPoint == f_.Pole) {
      pen(s_.ColorSelect, 3, PenStyle::Solid);
      crossHair(f_.Pole, h);
    }
  }

  // Hole diameters are read per contour number 1..SlotCount, and the list ends at its first zero.
  // Each diameter is drawn at both ends of the element: first all are filled in the element's
  // colour, then all are outlined in the drill colour, so every outline lies above every fill.
  // Ends of types other than line and arc stay at the world origin.
  void holeCircles(const TFormaGeom::GeomT& e, const ui::paint::Pen& elementPen) {
    if (e.Contour < 1 || e.Contour > TFormaGeom::SlotCount) return;
    const auto& diameters = FormaGeom->HoleDiameters[static_cast<std::size_t>(e.Contour)];
    if (diameters[0] == 0) return;
    PointT ends[2] = {{0, 0}, {0, 0}};
    const auto& g = e.Geometry;
    if (e.ElementType == kLineType) {
      ends[0] = {g[0], g[1]};
      ends[1] = {g[2], g[3]};
    } else if (e.ElementType == kArcType) {
      const double R = std::fabs(g[2]);
      ends[0] = {g[0] + R * std::cos(g[3]), g[1] + R * std::sin(g[3])};
      ends[1] = {g[0] + R * std::cos(g[4]), g[1] + R * std::sin(g[4])};
    }
    for (int outline = 0; outline < 2; ++outline) {
      if (outline == 0) {
        pen(elementPen.color, 1, elementPen.style);
        c_.SetBrush(s_.ColorBrush);
      } else {
        pen(s_.ColorToolDrill, 1, PenStyle::Solid);
        c_.ClearBrush();
      }
      for (double d : diameters) {
        if (d == 0) break;
        for (const PointT& c : ends) {
          if (outline == 0) f_.FillNextArc = 1;
          arc(c.x, c.y, d / 2, 0, 0);
        }
      }
    }
    // Cleared in case the last request was never taken, so that no later arc is filled.
    f_.FillNextArc = 0;
    c_.SetPen(elementPen);
  }

  // The element under the cursor is drawn twice: a 5-pixel selection stroke, then the thin dotted
  // one on top. An element with an absent coordinate is not drawn. Snap marks 1..3 follow. With
  // ActionParameter checked, construction lines for the snap kind are added; for a line, the
  // rectangle path runs through (x2, y1) for kinds 4..6 or through (x1, y2) for kinds 7..9.
  void hoverElement() {
    const TFormaEditor::HoverElementT* e = f_.Hover();
    if (!e) return;
    const auto& g = e->Geometry;
    const bool line = e->ElementType == kLineType, isArc = e->ElementType == kArcType;
    auto any = [&g](int n) {
      for (int i = 0; i < n; ++i)
        if (g[static_cast<std::size_t>(i)] == NoValue) return true;
      return false;
    };
    pen(s_.ColorSelect, 5, PenStyle::Solid);
    if (line && !any(4)) element(kLineType, g, e->Extra);
    if (isArc && !any(5)) element(kArcType, g, e->Extra);
    pen(s_.ColorEnabled, 1, PenStyle::Dot);
    if (line && !any(4)) element(kLineType, g, e->Extra);
    if (isArc && !any(5)) element(kArcType, g, e->Extra);
    if (line)
      for (int i = 0; i < 4; ++i)
        if (std::fabs(g[static_cast<std::size_t>(i)] - NoValue) <= 2) return;
    auto mark = [this](int kind) {
      const PointT& p = f_.SnapPoints[static_cast<std::size_t>(kind)];
      snapMark(p.x, p.y);
    };
    for (int k = 1; k <= 3; ++k) mark(k);
    if (!f_.ActionParameter.Checked) return;
    pen(s_.ColorEnabled, 1, PenStyle::Dot);
    const int kind = f_.SnapKind;
    if (line) {
      if (kind >= 4 && kind <= 6) {
        this->line(g[0], g[1], g[2], g[1], 0, 0);
        this->line(g[2], g[1], g[2], g[3], 0, 0);
        for (int k = 4; k <= 6; ++k) mark(k);
      } else if (kind >= 7 && kind <= 9) {
        this->line(g[0], g[1], g[0], g[3], 0, 0);
        this->line(g[2], g[3], g[0], g[3], 0, 0);
        for (int k = 7; k <= 9; ++k) mark(k);
      } else if (kind >= 1 && kind <= 3) {
        mark(2);
        mark(3);
      }
      return;
    }
    if (!isArc) return;
    // Arc constructions by snap kind: 3 or 12..15 draw both diameters and the quadrant points; 1,
    // 2 and 4..7 draw the radii to start, end and chord middle (SnapPoints[6]) plus the chord;
    // 8..9 and 10..11 project the start or end onto the axes through the centre.
    const double cx = g[0], cy = g[1], R = std::fabs(g[2]);
    const PointT S{cx + R * std::cos(g[3]), cy + R * std::sin(g[3])};
    const PointT E{cx + R * std::cos(g[4]), cy + R * std::sin(g[4])};
    mark(1);
    if (kind == 3 || (kind >= 12 && kind <= 15)) {
      this->line(cx - R, cy, cx + R, cy, 0, 0);
      this->line(cx, cy - R, cx, cy + R, 0, 0);
      for (int k = 12; k <= 15; ++k) mark(k);
    } else if (kind == 1 || kind == 2 || (kind >= 4 && kind <= 7)) {
      const PointT& M = f_.SnapPoints[6];
      this->line(cx, cy, S.x, S.y, 0, 0);
      this->line(cx, cy, E.x, E.y, 0, 0);
      if (M.x != NoValue) this->line(cx, cy, M.x, M.y, 0, 0);
      this->line(S.x, S.y, E.x, E.y, 0, 0);
      for (int k = 3; k <= 7; ++k) mark(k);
    } else if (kind == 8 || kind == 9) {
      this->line(cx, S.y, S.x, S.y, 0, 0);
      this->line(S.x, cy, S.x, S.y, 0, 0);
      mark(8);
      mark(9);
    } else if (kind == 10 || kind == 11) {
      this->line(cx, E.y, E.x, E.y, 0, 0);
      this->line(E.x, cy, E.x, E.y, 0, 0);
      mark(10);
      mark(11);
    }
  }

  // In zoom-window mode DragStart and DragEnd hold world points, so both are transformed here. A
  // rectangle with no width or no height is not drawn.
  void zoomWindow() {
    if (!f_.SpeedButtonWindow.Checked) return;
    if (f_.DragStart.x == f_.DragEnd.x || f_.DragStart.y == f_.DragEnd.y) return;
    pen(s_.ColorEnabled, 1, PenStyle::Dot);
    QPoint a, b;
    if (!Pixel(f_.EditorWorldToScreen(f_.DragStart.x, f_.DragStart.y), a) ||
        !Pixel(f_.EditorWorldToScreen(f_.DragEnd.x, f_.DragEnd.y), b))
      return;
    c_.Rectangle(QRect(a, b), false);
  }

  // The texts are skipped while the focus edit has focus and a tool point exists. Lines are
  // stacked one font height apart, starting one height above the mouse and two heights to its
  // right. They sit on an opaque background in the brush colour, which is reset to transparent
  // afterwards.
  void cursorTexts(double toolPointX) {
    if (f_.EditFocusFocused && toolPointX != NoValue) return;
    QFont font("Tahoma");
    font.setPointSize(std::max(1, s_.TextSize));
    QPainter& p = c_.Painter();
    p.setFont(font);
    const int height = QFontMetrics(font).height();
    p.setPen(ui::qt::ToQColor(s_.ColorTextMessage));
    p.setBackgroundMode(Qt::OpaqueMode);
    p.setBackground(ui::qt::ToQColor(s_.ColorBrush));
    int y = f_.MousePoint.y - height;
    for (const std::string& text : f_.CursorTexts()) {
      c_.Text(f_.MousePoint.x + 2 * height, y + QFontMetrics(font).ascent(), QString::fromStdString(text));
      y += height;
    }
    p.setBackgroundMode(Qt::TransparentMode);
  }

  // The shape follows what ComboBoxToolChange set. Two angles and a length draw a parallelogram
  // with sides L along a1 and a2 from the tool point. A radius and an angle draw a point whose
  // flanks end at (x + k, y ± r). A radius alone draws an arc with equal start and end angles. The
  // pen takes ToolMax when the feed is absent.
  void toolShape(double x, double y, double feed) {
    if (f_.ToolShapeOn != 1) return;
    pen(feed == NoValue ? s_.ColorToolMax : s_.ColorDefault, 3, PenStyle::Solid);
    c_.ClearBrush();
    const double r = f_.ToolRadius, a1 = f_.ToolAngle1, a2 = f_.ToolAngle2, L = f_.ToolLength;
    if (a1 != NoValue && a2 != NoValue && L != NoValue) {
      const PointT p1{x + L * std::cos(a1), y + L * std::sin(a1)};
      const PointT p2{p1.x + L * std::cos(a2), p1.y + L * std::sin(a2)};
      const PointT p3{x + L * std::cos(a2), y + L * std::sin(a2)};
      line(x, y, p1.x, p1.y, 0, 0);
      line(p1.x, p1.y, p2.x, p2.y, 0, 0);
      line(p2.x, p2.y, p3.x, p3.y, 0, 0);
      line(p3.x, p3.y, x, y, 0, 0);
    } else if (r != NoValue && a1 != NoValue) {
      // A point angle of 0 has no shape: nothing is drawn.
      const double t = std::tan(a1 / 2);
      if (a1 == 0 || !std::isfinite(t) || t == 0) return;
      // k = r / tan(a1 / 2). With r = 5 and a1 = 90°, tan 45° = 1, so the flanks reach (x + 5, y ±
      // 5) and the sides of length 2r end at x + 15. A negative a1 mirrors everything to the left.
      const double k = r / t;
      const double b = a1 > 0 ? 2 * r : -2 * r;
      line(x, y, x + k, y + r, 0, 0);
      line(x, y, x + k, y - r, 0, 0);
      // This zero-length line shows as a cross at the upper flank's end.
      line(x + k, y + r, x + k, y + r, 0, 0);
      line(x + k, y + r, x + k + b, y + r, 0, 0);
      line(x + k, y - r, x + k + b, y - r, 0, 0);
    } else if (r != NoValue) {
      arc(x, y, r, 0, 0);
    }
  }

  // Status texts 0..4 are emptied first; UpdateStatusTexts fills them again only when a compiled
  // element was drawn.
  void paint() {
    for (int i = 0; i <= 4; ++i) f_.StatusBar[static_cast<std::size_t>(i)].clear();
    c_.Painter().fillRect(QRect(0, 0, w_, h_), ui::qt::ToQColor(s_.ColorBrush));
    overlayMarks(1);
    f_.SpeedButtonCaption.Enabled = !f_.SpeedButtonCaption.Caption.empty();
    PointT tool{NoValue, NoValue};
    double toolFeed = 0;
    const TFormaGeom& geom = *FormaGeom;

    // The second store is drawn only while the first also holds elements. It uses a 5-pixel
    // default pen, and the start of its first element is marked.
    if (geom.ElementCount > 0 && geom.SecondElementCount > 0) {
      pen(s_.ColorDefault, 5, PenStyle::Solid);
      bool first = true;
      for (std::int32_t i = 1; i <= geom.SecondElementCount; ++i) {
        const TFormaGeom::GeomT* e = geom.SecondElementStore.at(i);
        if (!e) continue;
        const auto& g = e->Geometry;
        if (e->ElementType == kLineType) line(g[0], g[1], g[2], g[3], 0, 0);
        if (e->ElementType == kArcType) arc(g[0], g[1], g[2], g[3], g[4]);
        if (first) {
          first = false;
          if (e->ElementType == kLineType) snapMark(g[0], g[1]);
          if (e->ElementType == kArcType)
            snapMark(g[0] + std::fabs(g[2]) * std::cos(g[3]), g[1] + std::fabs(g[2]) * std::sin(g[3]));
          pen(s_.ColorDefault, 5, PenStyle::Solid);
        }
      }
    }

    bool drawn = false;
    if (geom.ElementCount > 0) {
      const int count = TFormaEditor::CompiledElementCount();
      if (f_.ScrollBarIndex.Max != count) f_.ScrollBarIndex.Max = count;
      const TFormaEditor::HoverElementT* hover = f_.Hover();
      int previousKind = 0;
      for (std::int32_t i = 1; i <= geom.ElementCount; ++i) {
        const TFormaGeom::GeomT* e = geom.Element(i);
        if (!e) continue;
        drawn = true;
        ui::Color colour = s_.ColorDefault;
        // A Kind 0 element takes the colour of a Kind 1 or 2 element just before it, for one step
        // only: kinds 1, 0, 0 give type 1, type 1, default. An absent feed overrides this with
        // ToolMax, dotted. Only the hovered contour is drawn solid.
        if (e->Kind == 1 || (e->Kind == 0 && previousKind == 1)) colour = s_.ColorToolType1;
        if (e->Kind == 2 || (e->Kind == 0 && previousKind == 2)) colour = s_.ColorToolType2;
        if (e->Kind == 3) colour = s_.ColorToolDrill;
        previousKind = e->Kind;
        PenStyle style = PenStyle::Dot;
        if (e->Contour != 0 && hover && e->Contour == hover->Contour) style = PenStyle::Solid;
        int width = 1;
        if (e->Feed == NoValue) {
          colour = s_.ColorToolMax;
          style = PenStyle::Dot;
        }
        const auto end = ElementEnd(*e);
        // In check mode, the element at the index scroll bar's position is drawn in the 3-pixel
        // selection pen, and its end becomes the tool point and snap point. Otherwise the tool
        // point is the end of the first drawn element, or the cursor point while the focus edit
        // has focus.
        if (f_.ToolShapeOn == 1 && f_.PanelTool.Visible && f_.ScrollBarIndex.Tag == 1 &&
            f_.ScrollBarIndex.Position == i) {
          colour = s_.ColorSelect;
          style = PenStyle::Solid;
          width = 3;
          toolFeed = e->Feed;
          tool = end;
          snapMark(end.x, end.y);
          f_.SnapPoint = end;
        } else {
          if (tool.x == NoValue) {
            toolFeed = e->Feed;
            tool = end;
          }
          if (f_.EditFocusFocused) tool = f_.CursorPoint;
        }
        pen(colour, width, style);
        element(e->ElementType, e->Geometry, e->Extra);
        holeCircles(*e, c_.CurrentPen());
      }
    }

    // Island results are shown while the panel is visible. The element at ScrollBarInsel's
    // position is not drawn as such: it becomes HoverElement, stamped with the store's generation
    // so Hover() accepts it, and its end becomes the snap and tool point. Elements of the chain
    // picked in ComboBoxSelect are drawn wider; item 0 picks none.
    const TFormaInsel* insel = FormaInsel.ifCreated();
    if (insel && f_.GroupBoxInsel.Visible &&
        (insel->ResultElements.Count() > 0 || insel->OffsetElements.Count() > 0)) {
      const int results = insel->ResultElements.Count();
      if (f_.ScrollBarInsel.Max != results) f_.ScrollBarInsel.Max = results;
      for (int i = 1; i <= results; ++i) {
        const auto* r = insel->ResultElements[i];
        if (!r) continue;
        pen(s_.ColorEnabled, 1, PenStyle::Solid);
        if (f_.ComboBoxSelect.ItemIndex > 0 && f_.ComboBoxSelect.ItemIndex == r->Chain)
          pen(s_.ColorSelect, 3, PenStyle::Solid);
        if (f_.ScrollBarInsel.Position == i) {
          TFormaEditor::HoverElementT h{};
          h.ElementType = r->ElementType;
          h.Geometry = r->Geometry;
          const PointT end = ElementEnd(h.ElementType, h.Geometry);
          toolFeed = r->Feed;
          tool = end;
          f_.ClearElementInfo();
          h.Index = i;
          h.Generation = geom.Generation;
          f_.HoverElement = h;
          f_.SnapPoint = end;
          snapMark(end.x, end.y);
          continue;
        }
        element(r->ElementType, r->Geometry, 0);
      }
      // The island contours: the offset contours of the pocketing.
      pen(ui::clRed, 2, PenStyle::Solid);
      for (int i = 1; i <= insel->OffsetElements.Count(); ++i)
        if (const auto* c = insel->OffsetElements[i]) element(c->ElementType, c->Geometry, 0);
    }

    // Hover marks, zoom rectangle, cursor texts and status texts all need at least one drawn
    // compiled element. Cursor texts are also left out while the index scroll bar has focus.
    if (drawn) {
      hoverElement();
      zoomWindow();
      if (f_.ScrollBarIndex.Tag != 1) cursorTexts(tool.x);
      f_.UpdateStatusTexts();
    }
    overlayMarks(2);
    if (f_.ToolShapeOn == 1 && tool.x != NoValue) toolShape(tool.x, tool.y, toolFeed);
  }

  // An arc ends at angle g[4] on radius |g[2]|. Every other type is read as a line ending at
  // (g[2], g[3]).
  static PointT ElementEnd(double type, const std::array<double, 5>& g) {
    if (type == kArcType) {
      const double R = std::fabs(g[2]);
      return {g[0] + R * std::cos(g[4]), g[1] + R * std::sin(g[4])};
    }
    return {g[2], g[3]};
  }
  static PointT ElementEnd(const TFormaGeom::GeomT& e) { return ElementEnd(e.ElementType, e.Geometry); }

private:
  TFormaEditor& f_;
  const TFormaSettings& s_;
  ui::paint::Canvas c_;
  int w_, h_;
  std::vector<double> angles_;
  std::vector<QPoint> points_;
};

}  // namespace

// Preview draws straight into Image through its canvas and ends with this call.
void PaintGeometryPreview(TFormaEditor& Form, QImage& Image) {
  if (!FormaSettings.ifCreated() || !FormaGeom.ifCreated() || Application.BusyFlag != 0) return;
  if (Form.Scale == 0 || Image.isNull()) return;
  Preview(Form, Image).paint();
}
