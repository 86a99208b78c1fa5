#include "mainwindow/view_paint.h"

#include <QFont>
#include <QFontMetrics>

#include "dxf/dxf_paint.h"
#include <QTransform>
#include <algorithm>
#include <array>
#include <initializer_list>
#include <cmath>
#include <numbers>

#include "core/geometry_kernel.h"
#include "core/novalue.h"
#include "core/settings_form.h"
#include "mainwindow/main_form.h"
#include "ui/paint/clip.h"

namespace {

constexpr double kPi = std::numbers::pi;
// Texts taller than this many pixels are not drawn, as in the DXF window.
constexpr int kTallestText = 16384;
using ui::paint::PixelInRange;
using ui::paint::RoundPixel;

// The chords an arc gets at most: perTurn a turn, at least 10.
int Segments(double sweep, int perTurn) {
  return std::max(10, static_cast<int>(std::nearbyint(std::fabs(sweep) * perTurn / (2 * kPi))));
}

}  // namespace

ViewPainter::ViewPainter(QImage& picture, TForma& form, const TFormaSettings* settings)
    : form_(form), settings_(settings), map_(form.ScreenMap()), layer_(picture) {
  SetPen(ui::clBlack);
}

ui::Color ViewPainter::Cursor() const { return settings_ ? settings_->ColorCursor : ui::clBlack; }

void ViewPainter::SetPen(ui::Color color, int width, ViewPenStyle style) { layer_.SetPen({color, width, style}); }

void ViewPainter::SetBrush(ui::Color color) {
  brush_ = color;
  layer_.SetBrush(color);
}

bool ViewPainter::Pixel(double x, double y, double z, QPoint& p) const {
  double sx = 0, sy = 0;
  map_(x, y, z, sx, sy);
  if (!PixelInRange(sx) || !PixelInRange(sy)) return false;
  p = {RoundPixel(sx), RoundPixel(sy)};
  return true;
}

bool ViewPainter::OnBitmap(QPoint p) const {
  return p.x() >= 1 && p.x() <= layer_.Width() && p.y() >= 1 && p.y() <= layer_.Height();
}

void ViewPainter::SquareOutline(QPoint c, int half) {
  const QPoint corners[] = {{c.x() - half, c.y() - half}, {c.x() + half, c.y() - half},
                            {c.x() + half, c.y() + half}, {c.x() - half, c.y() + half},
                            {c.x() - half, c.y() - half}};
  layer_.Polyline(corners, 5);
}

void ViewPainter::DrawLine(double X1, double Y1, double X2, double Y2, double Z1, double Z2) {
  if (X1 == X2 && Y1 == Y2 && Z1 == Z2) {
    DrawPoint(X1, Y1);
    return;
  }
  const bool endMissing = NotGiven(X2);
  const bool startMissing = !endMissing && NotGiven(X1);
  double sx1 = 0, sy1 = 0, sx2 = 0, sy2 = 0;
  map_(X1, Y1, Z1, sx1, sy1);
  map_(X2, Y2, Z2, sx2, sy2);
  const double w = layer_.Width(), h = layer_.Height();
  if (ui::paint::BesideThePicture(sx1, sy1, sx2, sy2, w, h)) return;
  // An end that is given must be a place on the picture's plane.
  if (!startMissing && !(PixelInRange(sx1) && PixelInRange(sy1))) return;
  if (!endMissing && !(PixelInRange(sx2) && PixelInRange(sy2))) return;
  QPoint p1 = startMissing ? QPoint(0, 0) : QPoint(RoundPixel(sx1), RoundPixel(sy1));
  QPoint p2 = endMissing ? QPoint(0, 0) : QPoint(RoundPixel(sx2), RoundPixel(sy2));
  if (p1 != p2 || Z1 != Z2) {
    layer_.Line(p1, p2);
    if (startMissing || endMissing) {
      // The mark of a move from a position not given; the pen keeps it.
      SetPen(Cursor());
      SquareOutline({0, 0}, 3);
    }
    return;
  }
  SquareOutline(p1, 3);
}

void ViewPainter::DrawPoint(double X, double Y) {
  const bool marked = form_.MarkNextPoint;
  form_.MarkNextPoint = false;
  QPoint p;
  if (!Pixel(X, Y, 0, p) || !OnBitmap(p)) return;
  const int arm = marked ? 6 : 3;
  SetPen(Cursor(), marked ? 3 : 1);
  layer_.Line({p.x() - arm, p.y()}, {p.x() + arm, p.y()});
  layer_.Line({p.x(), p.y() - arm}, {p.x(), p.y() + arm});
  if (marked) {
    SetPen(Cursor(), 1, ViewPenStyle::Dot);
    layer_.Line({p.x() - 500, p.y()}, {p.x() + 500, p.y()});
    layer_.Line({p.x(), p.y() - 500}, {p.x(), p.y() + 500});
  }
}

void ViewPainter::DrawPixel(double X, double Y, double Z) {
  QPoint p;
  if (!Pixel(X, Y, Z, p) || !OnBitmap(p)) return;
  // Pixel (width, y) or (x, height) lies on the bitmap by the rule but just
  // outside the picture; SetPixel leaves it.
  layer_.SetPixel(p, layer_.CurrentPen().color);
}

bool ViewPainter::CurveShown(double Cx, double Cy, double Z, double reach, double& pixels) {
  double cx = 0, cy = 0;
  map_(Cx, Cy, Z, cx, cy);
  // No turn of the view stretches a length: the curve stays within reach
  // pixels of its centre's pixel.
  pixels = reach * map_.Scale;
  bool shown = PixelInRange(cx) && PixelInRange(cy) && PixelInRange(pixels) &&
               !layer_.OffPicture(cx - pixels, cy - pixels, cx + pixels, cy + pixels);
  if (shown && 2 * pixels < 1) {
    layer_.SetPixel({RoundPixel(cx), RoundPixel(cy)}, layer_.CurrentPen().color);
    shown = false;
  }
  if (!shown) form_.FillNextShape = false;
  return shown;
}

template <class PointAt>
void ViewPainter::Curve(double start, double sweep, double pixels, int most, PointAt pointAt) {
  const bool fill = form_.FillNextShape;
  form_.FillNextShape = false;
  ui::paint::ArcAngles(start, sweep, pixels, most, angles_);
  points_.resize(angles_.size());
  for (std::size_t i = 0; i < angles_.size(); ++i) {
    double x = 0, y = 0, z = 0;
    pointAt(angles_[i], x, y, z);
    if (!Pixel(x, y, z, points_[i])) return;
  }
  const int count = static_cast<int>(points_.size());
  if (fill)
    layer_.Polygon(points_.data(), count);
  else
    layer_.Polyline(points_.data(), count);
}

void ViewPainter::DrawArc(double Cx, double Cy, double R, double StartAngle, double EndAngle, double Z, double Ratio,
                          double Tilt) {
  if (R == 0) {
    if (Z == 0)
      DrawPoint(Cx, Cy);
    else
      DrawPixel(Cx, Cy, Z);
    return;
  }
  const double r = std::fabs(R);
  const double ratio = Ratio == 0 ? 1 : Ratio;
  double pixels = 0;
  if (!CurveShown(Cx, Cy, Z, r * std::max(1.0, std::fabs(ratio)), pixels)) return;
  // Each direction's cosine and sine once: the sweep needs those of both
  // ends, and the chords start and mostly end there.
  const kernel::Turn start = kernel::TurnAt(StartAngle), end = kernel::TurnAt(EndAngle);
  kernel::Turn landing{};
  const double sweep = kernel::ShownArcSweep(R, start, end, landing);
  if (sweep != 0 && std::fabs(sweep) < kPi / 18) {
    QPoint a, b;
    if (Pixel(Cx + r * start.cos, Cy + r * start.sin, Z, a) && Pixel(Cx + r * end.cos, Cy + r * end.sin, Z, b))
      layer_.Line(a, b);
    return;
  }
  const double c = std::cos(Tilt), s = std::sin(Tilt);
  Curve(StartAngle, sweep, pixels, Segments(sweep, form_.ButtonHeld ? 10 : 60),
        [&](double t, double& x, double& y, double& z) {
          const kernel::Turn& known = t == start.angle ? start : landing;
          const kernel::Turn at = t == known.angle ? known : kernel::TurnAt(t);
          double dx = r * at.cos, dy = r * ratio * at.sin;
          if (Tilt != 0) {
            const double tx = dx * c - dy * s;
            dy = dx * s + dy * c;
            dx = tx;
          }
          x = Cx + dx, y = Cy + dy, z = Z;
        });
}

void ViewPainter::DrawHelix(double Cx, double Cy, double R, double StartAngle, double EndAngle, double Z,
                            double Drop) {
  if (R == 0 || Drop == 0) return;
  const double r = std::fabs(R);
  double pixels = 0;
  // The helix reaches the radius about its centre's axis and half its drop
  // along it from the middle height.
  if (!CurveShown(Cx, Cy, Z + Drop / 2, std::hypot(r, Drop / 2), pixels)) return;
  kernel::Turn landing{};
  const double sweep = kernel::ShownArcSweep(R, kernel::TurnAt(StartAngle), kernel::TurnAt(EndAngle), landing);
  Curve(StartAngle, sweep, pixels, Segments(sweep, form_.ButtonHeld ? 10 : 30),
        [&](double t, double& x, double& y, double& z) {
          x = Cx + r * std::cos(t), y = Cy + r * std::sin(t), z = Z + Drop - (t - StartAngle) / sweep * Drop;
        });
}

void ViewPainter::DrawEndMark(double X, double Y, double Z) {
  QPoint p;
  if (!Pixel(X, Y, Z, p) || !OnBitmap(p)) return;
  SetPen(layer_.CurrentPen().color);
  SquareOutline(p, 5);
}

void ViewPainter::DrawStartMark(double X, double Y) {
  if (X == NoValue || Y == NoValue) return;
  QPoint p;
  if (!Pixel(X, Y, 0, p) || !OnBitmap(p)) return;
  SetPen(Cursor());
  SquareOutline(p, 3);
}

void ViewPainter::DrawSquare(double X, double Y, double Z, double h) {
  DrawLine(X - h, Y - h, X + h, Y - h, Z, Z);
  DrawLine(X + h, Y - h, X + h, Y + h, Z, Z);
  DrawLine(X + h, Y + h, X - h, Y + h, Z, Z);
  DrawLine(X - h, Y + h, X - h, Y - h, Z, Z);
}

void ViewPainter::DrawSquareWithTicks(double X, double Y, double Z, double h) {
  DrawSquare(X, Y, Z, h);
  DrawLine(X + h, Y, X + 10 * h, Y, Z, Z);
  DrawLine(X - h, Y, X - 10 * h, Y, Z, Z);
  DrawLine(X, Y + h, X, Y + 10 * h, Z, Z);
  DrawLine(X, Y - h, X, Y - 10 * h, Z, Z);
}

void ViewPainter::DrawToolSymbol(double X, double Y, double Z, double Feed, int Compensation) {
  const ui::paint::Pen savedPen = layer_.CurrentPen();
  const std::optional<ui::Color> savedBrush = brush_;
  const ui::Color black = ui::clBlack;
  auto role = [&](ui::Color TFormaSettings::*field) { return settings_ ? settings_->*field : black; };
  ui::Color pen = Compensation == 1   ? role(&TFormaSettings::ColorToolType1)
                  : Compensation == 2 ? role(&TFormaSettings::ColorToolType2)
                                      : role(&TFormaSettings::ColorDefault);
  ui::Color brush = role(&TFormaSettings::ColorBrush);
  if (Feed == NoValue) pen = brush = role(&TFormaSettings::ColorToolMax);
  SetPen(pen, form_.ProjectType == 2 ? 3 : 1);
  SetBrush(brush);
  const auto& tool = form_.ActiveTool;
  auto polygon = [this](std::initializer_list<std::array<double, 2>> corners) {
    std::vector<QPoint> points;
    for (const auto& [x, y] : corners) {
      QPoint p;
      if (!Pixel(x, y, 0, p)) return;
      points.push_back(p);
    }
    layer_.Polygon(points.data(), static_cast<int>(points.size()));
  };
  if (tool.ToolShape == 1) {
    SetBrush(pen);
    form_.FillNextShape = true;
    DrawArc(X, Y, tool.ToolRadius, 0, 0, Z, 1, 0);
    form_.FillNextShape = false;
  } else if (form_.ProjectType == 2 && tool.ToolShape == 2) {
    const double L = tool.ToolRadius, W = tool.ToolValue2, c = L > 0 ? W : -W;
    polygon({{X, Y}, {X + L, Y + W}, {X + L + c, Y + W}, {X + L + c, Y - W}, {X + L, Y - W}});
  } else if (form_.ProjectType == 2 && tool.ToolShape == 3) {
    const double a1 = tool.ToolRadius, a2 = tool.ToolValue2, L = tool.ToolValue3;
    const double p1x = X + L * std::cos(a1), p1y = Y + L * std::sin(a1);
    polygon({{X, Y}, {p1x, p1y}, {p1x + L * std::cos(a2), p1y + L * std::sin(a2)},
             {X + L * std::cos(a2), Y + L * std::sin(a2)}});
  }
  layer_.SetPen(savedPen);
  if (savedBrush)
    SetBrush(*savedBrush);
  else
    layer_.ClearBrush();
  brush_ = savedBrush;
}

void ViewPainter::DrawRotatedText(const std::string& Text, double X, double Y, double Rotation, double Height,
                                  std::int32_t Attachment, std::int32_t HorizontalAlign) {
  if (Text.empty()) return;
  const double height = Height * form_.ViewScale;
  if (!PixelInRange(height)) return;
  const int h = RoundPixel(height);
  if (h < 2 || h > kTallestText) return;
  double sx = 0, sy = 0;
  map_(X, Y, 0, sx, sy);
  if (!layer_.Painter().isActive()) return;
  // Laid out as the DXF window lays it out, so that the two agree.
  const QFont font = DxfTextFont(layer_.Painter().font(), h);
  const QFontMetrics metrics(font);
  const QString text = QString::fromUtf8(Text.data(), static_cast<qsizetype>(Text.size()));
  const double H = metrics.height(), W = metrics.horizontalAdvance(text);
  const double reach = H + W;
  if (!PixelInRange(sx) || !PixelInRange(sy) || layer_.OffPicture(sx - reach, sy - reach, sx + reach, sy + reach))
    return;
  const QTransform turn = DxfTextTransform(sx, sy, W, H, form_.ViewScale, Attachment, HorizontalAlign, Rotation);
  layer_.RotatedText(turn, font, QPoint(0, metrics.ascent()), text);
}
