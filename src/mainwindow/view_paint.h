#pragma once
// The drawing primitives of the main window's view: world coordinates in,
// mapped by the form's view transform, drawn into the off-screen picture
// with the painter's current pen and brush.
#include <QImage>
#include <QPainter>
#include <string>

#include "ui/colors.h"

class TForma;
class TFormaSettings;

enum class ViewPenStyle { Solid, Dash, Dot, DashDot, DashDotDot, AlternatePixels };

class ViewPainter {
public:
  // The painter draws into picture for as long as it lives. Without the
  // settings window the colour roles are black.
  ViewPainter(QImage& picture, TForma& form, const TFormaSettings* settings);

  QPainter& Canvas() { return painter_; }
  // Pen widths in use are 1, 2, 3, 5 and 6.
  void SetPen(ui::Color color, int width = 1, ViewPenStyle style = ViewPenStyle::Solid);
  void SetBrush(ui::Color color);

  void DrawLine(double X1, double Y1, double X2, double Y2, double Z1, double Z2);
  void DrawPoint(double X, double Y);
  void DrawPixel(double X, double Y, double Z);
  void DrawArc(double Cx, double Cy, double R, double StartAngle, double EndAngle, double Z, double Ratio,
               double Tilt);
  void DrawHelix(double Cx, double Cy, double R, double StartAngle, double EndAngle, double Z, double Drop);
  void DrawEndMark(double X, double Y, double Z);
  void DrawStartMark(double X, double Y);
  void DrawSquare(double X, double Y, double Z, double h);
  void DrawSquareWithTicks(double X, double Y, double Z, double h);
  void DrawToolSymbol(double X, double Y, double Z, double Feed, int Compensation);
  // Text is UTF-8. Alignment 0 and 7..9 hang the text below the anchor's
  // line by its height, 4..6 by half of it, 1..3 put its top at the anchor.
  void DrawRotatedText(const std::string& Text, double X, double Y, double Rotation, double Height,
                       double WidthFactor, int Alignment);

private:
  // The rounded pixel of a world point, and whether it lies on the bitmap.
  QPoint Pixel(double x, double y, double z) const;
  bool OnBitmap(QPoint p) const;
  void SquareOutline(QPoint centre, int half);
  ui::Color Cursor() const;
  // The polyline (or filled polygon) of an arc or helix.
  void Shape(const QPolygon& points);

  QImage& picture_;
  TForma& form_;
  const TFormaSettings* settings_;
  QPainter painter_;
};
