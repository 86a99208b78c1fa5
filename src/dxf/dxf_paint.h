#pragma once
// The DXF window's picture: the drawing in its pens, its texts, the marks
// over it, the cursor information and the status texts, drawn off screen
// through the drawing layer; the window copies the picture to the screen.
#include <QFont>
#include <QTransform>
#include <QImage>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "dxf/dxf_form.h"
#include "ui/paint/canvas.h"

class TFormaSettings;

// The primitives of the DXF window: drawing units in, through the form's
// view transform, into the picture with the current pen.
class DxfPainter {
public:
  // font is the window's: its face names the text fonts.
  DxfPainter(QImage& picture, TFormaDxf& form, const TFormaSettings& settings, const QFont& font);

  ui::paint::Canvas& Layer() { return layer_; }
  void SetPen(ui::Color color, int width = 1, ui::paint::PenStyle style = ui::paint::PenStyle::Solid);

  void DrawDxfLine(double X1, double Y1, double X2, double Y2);
  void DrawDxfArc(double Cx, double Cy, double R, double A1, double A2, double Ratio, double AxisAngle);
  void DrawDxfPoint(double X, double Y);
  // Text is UTF-8; it is drawn in the pen's colour.
  void DrawDxfText(const std::string& Text, std::int32_t Attachment, std::int32_t HorizontalAlign,
                   double WidthFactor, double Height, double Rotation, double X, double Y);

  // The steps of a paint: the background, the construction element, the
  // elements in two passes and the texts; then what follows the mouse: the
  // snapped element, the markers, the magnifier circle, the area frame and
  // the cursor information.
  void DrawDrawing();
  void DrawOverlays();

private:
  bool Pixel(double x, double y, QPoint& p) const;
  bool OnBitmap(QPoint p) const;
  void Square(QPoint centre, int half);
  // A pixel length in drawing units.
  double Px(double pixels) const { return pixels / form_.Scale; }
  void DrawElement(const TFormaDxf::GeomT& e);
  void DrawDxfSnappedElement();
  void DrawDxfMarkers();
  void DrawSnapMark(double X, double Y);
  void DrawDxfMagnifierCircle();
  void DrawDxfAreaFrame();
  void DrawCursorInfo();

  TFormaDxf& form_;
  const TFormaSettings& settings_;
  QFont font_;
  ui::paint::Canvas layer_;
  std::vector<double> angles_;
  std::vector<QPoint> points_;
  // The colour behind the texts being drawn; none: the drawing shows through.
  std::optional<ui::Color> textBacking_;
};

// The whole paint into Bitmap: nothing without the settings window, while a
// paint runs or at a scale of 0. The drawing is kept between paints: after
// a mouse move that changed nothing but the pointer (the form's
// PointerMoveOnly) only the marks, the cursor information and the status
// texts are drawn again over it.
class DxfDrawingCache {
public:
  void PaintDrawing(QImage& Bitmap, TFormaDxf& form, const QFont& font);

// The pen style of an element's line-type class, in this window and in the
// main window alike.
ui::paint::PenStyle DxfLineStyle(std::uint8_t LineType);
  // How many times the drawing itself has been drawn.
  int DrawingDraws() const { return drawingDraws_; }

private:
  QImage drawing_;
  std::vector<double> key_;
  int drawingDraws_ = 0;
};

// How both windows lay a DXF text out: its font of a pixel height, and the
// screen transform of its top-left corner for a text of W by H pixels whose
// insertion point lies at (sx, sy) on a screen of scale pixels per unit.
QFont DxfTextFont(const QFont& face, int pixelHeight);
QTransform DxfTextTransform(double sx, double sy, double W, double H, double scale, std::int32_t Attachment,
                            std::int32_t HorizontalAlign, double Rotation);

// A paint without a kept drawing.
void PaintDrawing(QImage& Bitmap, TFormaDxf& form, const QFont& font);

// The pen style of an element's line-type class, in this window and in the
// main window alike.
ui::paint::PenStyle DxfLineStyle(std::uint8_t LineType);
