#include "dxf/viewer_paint.h"

#include <QFontMetrics>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "contours/geom_form.h"
#include "core/forms.h"
#include "core/geometry_kernel.h"
#include "core/novalue.h"
#include "core/settings_form.h"
#include "dxf/open_line.h"
#include "ui/paint/clip.h"

namespace {

constexpr double kPi = std::numbers::pi;
using ui::paint::PenStyle;
using ui::paint::PixelInRange;
using ui::paint::RoundPixel;

// An X within 2 of 65535 marks an end that is not given.

// What a source element's drawing reaches beyond its box: the picked pen,
// the cross of a point, the square of an end on one pixel.
constexpr double kMarginPixels = 8;

}  // namespace

CapturePainter::CapturePainter(QImage& picture, const TFormaViewer& form, const TFormaSettings& settings)
    : form_(form), settings_(settings), layer_(picture) {
  SetPen(settings_.ColorDefault);
}

void CapturePainter::SetPen(ui::Color color, int width, PenStyle style) { layer_.SetPen({color, width, style}); }

bool CapturePainter::Pixel(double x, double y, double& sx, double& sy) const {
  form_.CaptureToScreen(x, y, sx, sy);
  return PixelInRange(sx) && PixelInRange(sy);
}

bool CapturePainter::Drawable(double sx, double sy) const {
  return sx >= 1 && sx <= layer_.Width() && sy >= 1 && sy <= layer_.Height();
}

void CapturePainter::DrawCaptureCross(double X, double Y) {
  double sx = 0, sy = 0;
  if (!Pixel(X, Y, sx, sy) || !Drawable(sx, sy)) return;
  const ui::paint::Pen pen = layer_.CurrentPen();
  SetPen(settings_.ColorCursor);
  const QPoint p(RoundPixel(sx), RoundPixel(sy));
  layer_.Line({p.x() - 3, p.y()}, {p.x() + 3, p.y()});
  layer_.Line({p.x(), p.y() - 3}, {p.x(), p.y() + 3});
  layer_.SetPen(pen);
}

void CapturePainter::DrawCapturePixel(ui::Color Colour, double X, double Y) {
  double sx = 0, sy = 0;
  if (!Pixel(X, Y, sx, sy) || !Drawable(sx, sy)) return;
  layer_.SetPixel({RoundPixel(sx), RoundPixel(sy)}, Colour);
}

void CapturePainter::DrawCaptureLine(double X1, double Y1, double X2, double Y2) {
  if (X1 == X2 && Y1 == Y2) return DrawCaptureCross(X1, Y1);
  OpenLineT l = OpenEndedLine(X1, Y1, X2, Y2, form_, &TFormaViewer::CaptureToScreen);
  // The open end stands at the picture's upper left corner.
  if (l.firstOpen) l.sx1 = l.sy1 = 0;
  if (l.secondOpen) l.sx2 = l.sy2 = 0;
  const double w = layer_.Width(), h = layer_.Height();
  if (ui::paint::BesideThePicture(l.sx1, l.sy1, l.sx2, l.sy2, w, h)) return;
  if (!ui::paint::ClipToReach(l.sx1, l.sy1, l.sx2, l.sy2, w, h)) return;
  const QPoint p1(RoundPixel(l.sx1), RoundPixel(l.sy1)), p2(RoundPixel(l.sx2), RoundPixel(l.sy2));
  if (p1 != p2) {
    layer_.Line(p1, p2);
    if (l.firstOpen || l.secondOpen) MarkOpenEnd(layer_, QPoint(0, 0), settings_.ColorCursor, true);
    return;
  }
  const QPoint corners[] = {{p1.x() - 3, p1.y() - 3}, {p1.x() + 3, p1.y() - 3}, {p1.x() + 3, p1.y() + 3},
                            {p1.x() - 3, p1.y() + 3}, {p1.x() - 3, p1.y() - 3}};
  layer_.Polyline(corners, 5);
}

void CapturePainter::DrawCaptureArc(double Cx, double Cy, double R, double A1, double A2) {
  if (R == 0) {
    DrawCaptureCross(Cx, Cy);
    return;
  }
  const double r = std::fabs(R);
  const double sweep = kernel::ShownArcSweep(R, A1, A2);
  if (!std::isfinite(sweep)) return;
  if (sweep != 0 && std::fabs(sweep) < kPi / 18) {
    double ax = 0, ay = 0, bx = 0, by = 0;
    if (Pixel(Cx + r * std::cos(A1), Cy + r * std::sin(A1), ax, ay) &&
        Pixel(Cx + r * std::cos(A2), Cy + r * std::sin(A2), bx, by) &&
        !layer_.OffPicture(std::min(ax, bx), std::min(ay, by), std::max(ax, bx), std::max(ay, by)))
      layer_.Line({RoundPixel(ax), RoundPixel(ay)}, {RoundPixel(bx), RoundPixel(by)});
    return;
  }
  double cx = 0, cy = 0;
  form_.CaptureToScreen(Cx, Cy, cx, cy);
  const double pixels = r * form_.Scale;
  if (!PixelInRange(cx) || !PixelInRange(cy) || !PixelInRange(pixels) ||
      layer_.OffPicture(cx - pixels, cy - pixels, cx + pixels, cy + pixels))
    return;
  if (2 * pixels < 1) {
    layer_.SetPixel({RoundPixel(cx), RoundPixel(cy)}, layer_.CurrentPen().color);
    return;
  }
  const int most = std::max(10, static_cast<int>(std::nearbyint(std::fabs(sweep) * 60 / (2 * kPi))));
  ui::paint::ArcAngles(A1, sweep, pixels, most, angles_);
  points_.resize(angles_.size());
  for (std::size_t i = 0; i < angles_.size(); ++i) {
    double sx = 0, sy = 0;
    if (!Pixel(Cx + r * std::cos(angles_[i]), Cy + r * std::sin(angles_[i]), sx, sy)) return;
    points_[i] = {RoundPixel(sx), RoundPixel(sy)};
  }
  layer_.Polyline(points_.data(), static_cast<int>(points_.size()));
}

void CapturePainter::DrawElement(double Type, const std::array<double, 5>& g) {
  if (Type == 1) DrawCaptureLine(g[0], g[1], g[2], g[3]);
  if (Type == 2) DrawCaptureArc(g[0], g[1], g[2], g[3], g[4]);
}

void CapturePainter::DrawSquare(double X, double Y, int half) {
  double sx = 0, sy = 0;
  if (!Pixel(X, Y, sx, sy)) return;
  const QPoint c(RoundPixel(sx), RoundPixel(sy));
  const QPoint corners[] = {{c.x() - half, c.y() - half}, {c.x() + half, c.y() - half}, {c.x() + half, c.y() + half},
                            {c.x() - half, c.y() + half}, {c.x() - half, c.y() - half}};
  layer_.Polyline(corners, 5);
}

const std::vector<std::int32_t>* CaptureScene::SourceVisits(const TFormaViewer& form, int width, int height) {
  const auto& store = form.SourceElements;
  if (boxes_.Size() == 0 || count_ != store.Count || generation_ != store.Generation) {
    kernel::BoxList boxes;
    boxes.Reserve(store.Count + 1);
    boxes.AddNothing();
    for (std::int32_t i = 1; i <= store.Count; ++i) {
      const TFormaViewer::SourceElementT* e = store.at(i);
      if (!e) {
        boxes.AddNothing();
        continue;
      }
      const auto& g = e->Geometry;
      if (e->ElementType == 1 && !NotGiven(g[0]) && !NotGiven(g[2]))
        boxes.Add({std::min(g[0], g[2]), std::min(g[1], g[3]), 0, std::max(g[0], g[2]), std::max(g[1], g[3]), 0});
      else if (e->ElementType == 2)
        boxes.Add({g[0] - std::fabs(g[2]), g[1] - std::fabs(g[2]), 0, g[0] + std::fabs(g[2]),
                   g[1] + std::fabs(g[2]), 0});
      else
        boxes.AddAnywhere();
    }
    boxes_ = kernel::BoxIndex(std::move(boxes));
    count_ = store.Count;
    generation_ = store.Generation;
    ++builds_;
  }
  const kernel::AffineView view{form.Scale, 0, 0, form.ScreenOriginX - form.ViewCentreX * form.Scale,
                                   0, -form.Scale, 0, form.ScreenOriginY + form.ViewCentreY * form.Scale};
  if (!boxes_.Meeting(view, width, height, kMarginPixels, visits_)) return nullptr;
  return &visits_;
}

void CaptureScene::PaintCapture(QImage& Bitmap, const TFormaViewer& f, const QFont& font) {
  const TFormaSettings* settingsForm = FormaSettings.ifCreated();
  if (!settingsForm || Bitmap.isNull() || f.Scale == 0) return;
  const TFormaSettings& s = *settingsForm;
  CapturePainter p(Bitmap, f, s);
  ui::paint::Canvas& layer = p.Layer();
  layer.SetBrush(s.ColorBrush);
  p.SetPen(s.ColorBrush);
  layer.Rectangle(QRect(0, 0, layer.Width(), layer.Height()), true);
  layer.ClearBrush();

  const bool storeShown = f.SpeedButtonViewEditor.Checked;
  if (!storeShown && !f.SpeedButtonViewPoint.Checked)
    for (std::int32_t i = 1; i <= f.SpacePointCount; ++i)
      if (const TFormaViewer::SpacePointT* point = f.SpacePoints.at(i)) p.DrawCapturePixel(s.ColorEnabled, point->X, point->Y);

  const TFormaViewer::SourceElementT* picked = f.PickedSource();
  if (!storeShown) {
    auto draw = [&](std::int32_t i) {
      const TFormaViewer::SourceElementT* e = f.SourceElements.at(i);
      if (!e) return;
      if (e->Enabled == 0)
        p.SetPen(s.ColorEnabled, 1, PenStyle::Dot);
      else if (e == picked)
        p.SetPen(s.ColorSelect, 2);
      else
        p.SetPen(s.ColorDefault);
      p.DrawElement(e->ElementType, e->Geometry);
    };
    if (const auto* visits = SourceVisits(f, layer.Width(), layer.Height()))
      for (std::int32_t i : *visits) draw(i);
    else
      for (std::int32_t i = 1; i <= f.SourceCount; ++i) draw(i);
  }

  const int scrolled = f.ScrollBarGeomElem.Visible ? f.ScrollBarGeomElem.Position : -1;
  if (storeShown) {
    if (const TFormaGeom* geom = FormaGeom.ifCreated()) {
      for (std::int32_t i = 1; i <= geom->ElementCount; ++i) {
        const TFormaGeom::GeomT* e = geom->ElementStore.at(i);
        if (!e) continue;
        p.SetPen(s.ColorBrush, 5);
        p.DrawElement(e->ElementType, e->Geometry);
        const bool under = scrolled == i;
        if (under)
          p.SetPen(s.ColorSelect, 7);
        else
          p.SetPen(s.ColorDefaultAdditional, 1, PenStyle::Dot);
        p.DrawElement(e->ElementType, e->Geometry);
        if (e->Contour < 0 || static_cast<std::size_t>(e->Contour) >= geom->HoleDiameters.size()) continue;
        const auto& holes = geom->HoleDiameters[static_cast<std::size_t>(e->Contour)];
        if (holes[0] == 0) continue;
        if (under)
          p.SetPen(s.ColorSelect);
        else
          p.SetPen(s.ColorToolDrill, 1, PenStyle::Dot);
        double sx = 0, sy = 0, ex = 0, ey = 0;
        const auto& g = e->Geometry;
        GeometryKernel::ElementEndPoints(e->ElementType, g[0], g[1], g[2], g[3], g[4], sx, sy, ex, ey);
        for (double d : holes) {
          if (d == 0) break;
          p.DrawCaptureArc(sx, sy, d / 2, 0, 2 * kPi);
          p.DrawCaptureArc(ex, ey, d / 2, 0, 2 * kPi);
        }
      }
    }
  } else {
    for (std::int32_t j = 1; j <= f.ContourElementCount; ++j) {
      const TFormaViewer::SourceElementT* e = f.ContourElements.at(j);
      if (!e) continue;
      p.SetPen(s.ColorBrush, 5);
      p.DrawElement(e->ElementType, e->Geometry);
      if (scrolled == j)
        p.SetPen(s.ColorSelect, 7);
      else if (j == 1)
        p.SetPen(s.ColorContCreate, 2);
      else
        p.SetPen(s.ColorContCreate, 1, PenStyle::Dot);
      p.DrawElement(e->ElementType, e->Geometry);
    }
  }

  // The pick marker.
  if (!f.SpeedButtonScan.Checked) {
    p.SetPen(f.PickedEnabled == 0 ? s.ColorEnabled : s.ColorSelect, 3);
    const auto& g = f.PickedGeometry;
    if (f.PickedType == 1 && !NotGiven(g[0]) && !NotGiven(g[1]) && !NotGiven(g[2]) && !NotGiven(g[3])) {
      p.DrawCaptureLine(g[0], g[1], g[2], g[3]);
      p.DrawSquare(g[0], g[1], 5);
    } else if (f.PickedType == 2) {
      p.DrawCaptureArc(g[0], g[1], g[2], g[3], g[4]);
      const double r = std::fabs(g[2]);
      p.DrawSquare(g[0] + r * std::cos(g[3]), g[1] + r * std::sin(g[3]), 5);
    }
    if (f.ReferenceType != 0) {
      p.SetPen(s.ColorEnabled, 1, PenStyle::Dot);
      const auto& rg = f.ReferenceGeometry;
      if (f.ReferenceType == 1) {
        const double length = std::hypot(rg[2] - rg[0], rg[3] - rg[1]);
        const double ux = length > 0 ? (rg[2] - rg[0]) / length * 1000 : 0;
        const double uy = length > 0 ? (rg[3] - rg[1]) / length * 1000 : 0;
        p.DrawCaptureLine(rg[0] - ux, rg[1] - uy, rg[2] + ux, rg[3] + uy);
      } else if (f.ReferenceType == 2) {
        p.DrawCaptureArc(rg[0], rg[1], rg[2], 0, 2 * kPi);
      }
    }
    if (f.ContourElementCount > 0) {
      const TFormaViewer::SourceElementT* first = nullptr;
      const TFormaViewer::SourceElementT* last = nullptr;
      for (std::int32_t j = 1; j <= f.ContourElementCount; ++j)
        if (const auto* e = f.ContourElements.at(j)) {
          if (!first) first = e;
          last = e;
        }
      if (first) {
        double sx = 0, sy = 0, ex = 0, ey = 0;
        const auto& g1 = first->Geometry;
        GeometryKernel::ElementEndPoints(first->ElementType, g1[0], g1[1], g1[2], g1[3], g1[4], sx, sy, ex, ey);
        p.SetPen(layer.CurrentPen().color);
        p.DrawSquare(sx, sy, 5);
        const auto& g2 = last->Geometry;
        GeometryKernel::ElementEndPoints(last->ElementType, g2[0], g2[1], g2[2], g2[3], g2[4], sx, sy, ex, ey);
        p.SetPen(s.ColorEnabled, 1, PenStyle::Dot);
        p.DrawCaptureLine(ex, ey, f.CursorX, f.CursorY);
      }
    }
  }

  // The cursor, the circle display, the origin and pole marks.
  if (!f.MagnifierHeld) {
    const bool onSnap = f.CursorX == f.SnapX && f.CursorY == f.SnapY;
    if (f.CircleRadius1 != 0) {
      for (int pass = 0; pass < (onSnap ? 2 : 1); ++pass) {
        if (pass == 0)
          p.SetPen(s.ColorEnabled, 1, PenStyle::Dot);
        else
          p.SetPen(s.ColorSelect, 3);
        p.DrawCaptureArc(f.CursorX, f.CursorY, f.CircleRadius1, 0, 2 * kPi);
        if (f.CircleRadius2 != 0) p.DrawCaptureArc(f.CursorX, f.CursorY, f.CircleRadius2, 0, 2 * kPi);
      }
    } else {
      p.SetPen(s.ColorCursor, 1, PenStyle::Dot);
      p.DrawSquare(0, 0, 20);
      p.DrawSquare(f.PoleX, f.PoleY, 20);
      if (onSnap || f.SpeedButtonCenter.Checked)
        p.SetPen(s.ColorSelect, 3);
      else
        p.SetPen(s.ColorCursor);
      p.DrawSquare(f.SnapX, f.SnapY, 5);
      double sx = 0, sy = 0;
      f.CaptureToScreen(f.SnapX, f.SnapY, sx, sy);
      if (PixelInRange(sx) && PixelInRange(sy)) {
        const QPoint c(RoundPixel(sx), RoundPixel(sy));
        layer.Line({c.x() + 5, c.y()}, {c.x() + 50, c.y()});
        layer.Line({c.x() - 5, c.y()}, {c.x() - 50, c.y()});
        layer.Line({c.x(), c.y() + 5}, {c.x(), c.y() + 50});
        layer.Line({c.x(), c.y() - 5}, {c.x(), c.y() - 50});
      }
    }
  }
  if (f.SpeedButtonScale.Checked && !f.MagnifierHeld && !f.SpeedButtonZoom.Checked) {
    p.SetPen(s.ColorCursor, 1, PenStyle::Dot);
    p.DrawCaptureArc(f.CursorX, f.CursorY, f.MagnifierRadius() / f.Scale, 0, 2 * kPi);
  }
  if (f.ZoomX1 != f.ZoomX2 && f.ZoomY1 != f.ZoomY2) {
    p.SetPen(s.ColorEnabled, 1, PenStyle::Dot);
    p.DrawCaptureLine(f.ZoomX1, f.ZoomY1, f.ZoomX2, f.ZoomY1);
    p.DrawCaptureLine(f.ZoomX2, f.ZoomY1, f.ZoomX2, f.ZoomY2);
    p.DrawCaptureLine(f.ZoomX2, f.ZoomY2, f.ZoomX1, f.ZoomY2);
    p.DrawCaptureLine(f.ZoomX1, f.ZoomY2, f.ZoomX1, f.ZoomY1);
  }

  // The labels by the mouse.
  const std::vector<std::string> lines = f.CaptureLabelLines();
  if (!lines.empty()) {
    QFont labelFont = font;
    if (s.TextSize > 0) labelFont.setPointSize(s.TextSize);
    // Glyphs in the text colour only, as the lines are drawn.
    labelFont.setStyleStrategy(QFont::NoAntialias);
    const QFontMetrics metrics(labelFont);
    p.SetPen(s.ColorTextMessage);
    const int h = metrics.height();
    for (std::size_t i = 0; i < lines.size(); ++i)
      layer.RotatedText(QTransform(), labelFont,
                        QPoint(f.MouseX + 2 * h, f.MouseY + metrics.ascent() + static_cast<int>(i) * h),
                        QString::fromUtf8(lines[i].data(), static_cast<qsizetype>(lines[i].size())));
  }
  layer.Flush();
}
