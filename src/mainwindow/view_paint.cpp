#include "mainwindow/view_paint.h"

#include <QFont>
#include <QPen>
#include <QVector>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/geometry_kernel.h"
#include "core/novalue.h"
#include "core/settings_form.h"
#include "mainwindow/main_form.h"
#include "ui/qt/qt_colors.h"

namespace {

constexpr double kPi = std::numbers::pi;

// An X within 2 of 65535 marks a position that is not given.
bool NotGiven(double x) { return std::fabs(x - NoValue) <= 2; }

int Round(double v) {
  // Far-off points are clipped by the callers' tests; keep the cast defined.
  return static_cast<int>(std::clamp(std::nearbyint(v), -1e9, 1e9));
}

int Segments(double sweep, int perTurn) {
  return std::max(10, static_cast<int>(std::nearbyint(std::fabs(sweep) * perTurn / (2 * kPi))));
}

}  // namespace

ViewPainter::ViewPainter(QImage& picture, TForma& form, const TFormaSettings* settings)
    : picture_(picture), form_(form), settings_(settings), painter_(&picture) {
  SetPen(ui::clBlack);
}

ui::Color ViewPainter::Cursor() const { return settings_ ? settings_->ColorCursor : ui::clBlack; }

void ViewPainter::SetPen(ui::Color color, int width, ViewPenStyle style) {
  QPen pen(ui::qt::ToQColor(color));
  pen.setWidth(width);
  pen.setCapStyle(Qt::FlatCap);
  switch (style) {
    case ViewPenStyle::Solid: pen.setStyle(Qt::SolidLine); break;
    case ViewPenStyle::Dash: pen.setStyle(Qt::DashLine); break;
    case ViewPenStyle::Dot: pen.setStyle(Qt::DotLine); break;
    case ViewPenStyle::DashDot: pen.setStyle(Qt::DashDotLine); break;
    case ViewPenStyle::DashDotDot: pen.setStyle(Qt::DashDotDotLine); break;
    case ViewPenStyle::AlternatePixels:
      // One pixel on, one off, whatever the width.
      pen.setDashPattern({1.0 / std::max(1, width), 1.0 / std::max(1, width)});
      break;
  }
  painter_.setPen(pen);
}

void ViewPainter::SetBrush(ui::Color color) { painter_.setBrush(ui::qt::ToQColor(color)); }

QPoint ViewPainter::Pixel(double x, double y, double z) const {
  double sx = 0, sy = 0;
  form_.WorldToScreen(x, y, z, sx, sy);
  return {Round(sx), Round(sy)};
}

bool ViewPainter::OnBitmap(QPoint p) const {
  return p.x() >= 1 && p.x() <= picture_.width() && p.y() >= 1 && p.y() <= picture_.height();
}

void ViewPainter::SquareOutline(QPoint c, int half) {
  const QPoint corners[] = {{c.x() - half, c.y() - half}, {c.x() + half, c.y() - half},
                            {c.x() + half, c.y() + half}, {c.x() - half, c.y() + half}};
  painter_.drawPolyline(QPolygon({corners[0], corners[1], corners[2], corners[3], corners[0]}));
}

void ViewPainter::DrawLine(double X1, double Y1, double X2, double Y2, double Z1, double Z2) {
  if (X1 == X2 && Y1 == Y2 && Z1 == Z2) {
    DrawPoint(X1, Y1);
    return;
  }
  const bool endMissing = NotGiven(X2);
  const bool startMissing = !endMissing && NotGiven(X1);
  double sx1 = 0, sy1 = 0, sx2 = 0, sy2 = 0;
  form_.WorldToScreen(X1, Y1, Z1, sx1, sy1);
  form_.WorldToScreen(X2, Y2, Z2, sx2, sy2);
  const double w = picture_.width(), h = picture_.height();
  if ((sx1 < 1 && sx2 < 1) || (sy1 < 1 && sy2 < 1) || (sx1 > w && sx2 > w) || (sy1 > h && sy2 > h)) return;
  QPoint p1(Round(sx1), Round(sy1)), p2(Round(sx2), Round(sy2));
  if (startMissing) p1 = {0, 0};
  if (endMissing) p2 = {0, 0};
  if (p1 != p2 || Z1 != Z2) {
    painter_.drawLine(p1, p2);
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
  const QPoint p = Pixel(X, Y, 0);
  if (!OnBitmap(p)) return;
  const int arm = marked ? 6 : 3;
  SetPen(Cursor(), marked ? 3 : 1);
  painter_.drawLine(p.x() - arm, p.y(), p.x() + arm, p.y());
  painter_.drawLine(p.x(), p.y() - arm, p.x(), p.y() + arm);
  if (marked) {
    SetPen(Cursor(), 1, ViewPenStyle::Dot);
    painter_.drawLine(p.x() - 500, p.y(), p.x() + 500, p.y());
    painter_.drawLine(p.x(), p.y() - 500, p.x(), p.y() + 500);
  }
}

void ViewPainter::DrawPixel(double X, double Y, double Z) {
  const QPoint p = Pixel(X, Y, Z);
  if (!OnBitmap(p)) return;
  // Qt draws pixel (x, y) at image row y and column x.
  if (p.x() < picture_.width() && p.y() < picture_.height()) picture_.setPixelColor(p, painter_.pen().color());
}

void ViewPainter::Shape(const QPolygon& points) {
  if (form_.FillNextShape) {
    form_.FillNextShape = false;
    painter_.drawPolygon(points);
  } else {
    painter_.drawPolyline(points);
  }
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
  const double sweep = kernel::ShownArcSweep(R, StartAngle, EndAngle);
  if (sweep != 0 && std::fabs(sweep) < kPi / 18) {
    painter_.drawLine(Pixel(Cx + r * std::cos(StartAngle), Cy + r * std::sin(StartAngle), Z),
                      Pixel(Cx + r * std::cos(EndAngle), Cy + r * std::sin(EndAngle), Z));
    return;
  }
  const int n = Segments(sweep, form_.ButtonHeld ? 10 : 60);
  const double ratio = Ratio == 0 ? 1 : Ratio;
  QPolygon points;
  points.reserve(n + 1);
  for (int i = 0; i <= n; ++i) {
    const double t = StartAngle + i * sweep / n;
    double dx = r * std::cos(t), dy = r * ratio * std::sin(t);
    if (Tilt != 0) {
      const double c = std::cos(Tilt), s = std::sin(Tilt);
      const double tx = dx * c - dy * s;
      dy = dx * s + dy * c;
      dx = tx;
    }
    points << Pixel(Cx + dx, Cy + dy, Z);
  }
  Shape(points);
}

void ViewPainter::DrawHelix(double Cx, double Cy, double R, double StartAngle, double EndAngle, double Z,
                            double Drop) {
  if (R == 0 || Drop == 0) return;
  const double r = std::fabs(R);
  const double sweep = kernel::ShownArcSweep(R, StartAngle, EndAngle);
  const int n = Segments(sweep, form_.ButtonHeld ? 10 : 30);
  QPolygon points;
  points.reserve(n + 1);
  for (int i = 0; i <= n; ++i) {
    const double t = StartAngle + i * sweep / n;
    points << Pixel(Cx + r * std::cos(t), Cy + r * std::sin(t), Z + Drop - i * Drop / n);
  }
  Shape(points);
}

void ViewPainter::DrawEndMark(double X, double Y, double Z) {
  const QPoint p = Pixel(X, Y, Z);
  if (!OnBitmap(p)) return;
  SetPen(painter_.pen().color().isValid() ? ui::qt::FromQColor(painter_.pen().color()) : ui::clBlack);
  SquareOutline(p, 5);
}

void ViewPainter::DrawStartMark(double X, double Y) {
  if (X == NoValue || Y == NoValue) return;
  const QPoint p = Pixel(X, Y, 0);
  if (!OnBitmap(p)) return;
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
  painter_.save();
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
  if (tool.ToolShape == 1) {
    SetBrush(pen);
    form_.FillNextShape = true;
    DrawArc(X, Y, tool.ToolRadius, 0, 0, Z, 1, 0);
    form_.FillNextShape = false;
  } else if (form_.ProjectType == 2 && tool.ToolShape == 2) {
    const double L = tool.ToolRadius, W = tool.ToolValue2, c = L > 0 ? W : -W;
    painter_.drawPolygon(QPolygon({Pixel(X, Y, 0), Pixel(X + L, Y + W, 0), Pixel(X + L + c, Y + W, 0),
                                   Pixel(X + L + c, Y - W, 0), Pixel(X + L, Y - W, 0)}));
  } else if (form_.ProjectType == 2 && tool.ToolShape == 3) {
    const double a1 = tool.ToolRadius, a2 = tool.ToolValue2, L = tool.ToolValue3;
    const double p1x = X + L * std::cos(a1), p1y = Y + L * std::sin(a1);
    painter_.drawPolygon(QPolygon({Pixel(X, Y, 0), Pixel(p1x, p1y, 0),
                                   Pixel(p1x + L * std::cos(a2), p1y + L * std::sin(a2), 0),
                                   Pixel(X + L * std::cos(a2), Y + L * std::sin(a2), 0)}));
  }
  painter_.restore();
}

void ViewPainter::DrawRotatedText(const std::string& Text, double X, double Y, double Rotation, double Height,
                                  double WidthFactor, int Alignment) {
  if (Text.empty()) return;
  const int h = Round(Height * form_.ViewScale);
  if (h < 2) return;
  double ax = 0, ay = 0;
  form_.WorldToScreen(X, Y, 0, ax, ay);
  double shift = 0;
  if (Alignment == 0 || (Alignment >= 7 && Alignment <= 9)) shift = 1;
  if (Alignment >= 4 && Alignment <= 6) shift = 0.5;
  ax -= std::sin(Rotation) * h * shift;
  ay -= std::cos(Rotation) * h * shift;
  const QPoint anchor(Round(ax), Round(ay));
  if (!OnBitmap(anchor)) return;
  painter_.save();
  QFont font = painter_.font();
  font.setPixelSize(h);
  if (WidthFactor > 0 && WidthFactor != 1) font.setStretch(std::clamp(Round(WidthFactor * 100), 1, 4000));
  painter_.setFont(font);
  painter_.translate(anchor);
  // Tenths of a degree, counter-clockwise on the screen.
  painter_.rotate(-std::nearbyint(Rotation * 180 / kPi * 10) / 10);
  // The anchor is the text's top-left corner.
  painter_.drawText(QPoint(0, QFontMetrics(font).ascent()), QString::fromUtf8(Text.data(), Text.size()));
  painter_.restore();
}
