#pragma once
// The drawing primitives of the main window's view: world coordinates in,
// mapped by the form's view transform, drawn into the off-screen picture
// with the current pen and brush through the drawing layer.
#include <QImage>
#include <QPainter>
#include <optional>
#include <string>
#include <vector>

#include "mainwindow/main_form.h"
#include "ui/colors.h"
#include "ui/paint/canvas.h"

class TFormaSettings;

using ViewPenStyle = ui::paint::PenStyle;

class ViewPainter {
public:
  // The painter draws into picture for as long as it lives. Without the
  // settings window the colour roles are black.
  ViewPainter(QImage& picture, TForma& form, const TFormaSettings* settings);

  // The painter, for drawing that the primitives do not do.
  QPainter& Canvas() { return layer_.Painter(); }
  ui::paint::Canvas& Layer() { return layer_; }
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
  // A DXF text (UTF-8), laid out as the DXF window lays it out: by its
  // MTEXT attachment (negative) or TEXT alignment, never stretched.
  void DrawRotatedText(const std::string& Text, double X, double Y, double Rotation, double Height,
                       std::int32_t Attachment, std::int32_t HorizontalAlign);

private:
  // The rounded pixel of a world point; false when the point is no place on
  // any picture (not finite, or too far off).
  bool Pixel(double x, double y, double z, QPoint& p) const;
  bool OnBitmap(QPoint p) const;
  void SquareOutline(QPoint centre, int half);
  ui::Color Cursor() const;
  // Whether an arc or a helix about (Cx, Cy, Z) that lies within reach of
  // it is to be drawn, with its reach in pixels: not when it lies off the
  // picture, nor when it is smaller than a pixel (it is then that pixel).
  bool CurveShown(double Cx, double Cy, double Z, double reach, double& pixels);
  // Draws the arc or helix of that size from start over sweep as a polyline
  // (or fills it) with at most `most` chords; pointAt gives the world point
  // at an angle.
  template <class PointAt>
  void Curve(double start, double sweep, double pixels, int most, PointAt pointAt);

  TForma& form_;
  const TFormaSettings* settings_;
  const TForma::ScreenMapT map_;
  ui::paint::Canvas layer_;
  std::optional<ui::Color> brush_;
  std::vector<double> angles_;
  std::vector<QPoint> points_;
};
