#pragma once
// The capture window's picture: the points in space, the source elements,
// the contours of the contour store or the contour under construction, the
// marks that follow the mouse, the labels and the status texts, drawn off
// screen through the drawing layer; the window copies it to the screen.
#include <QFont>
#include <QImage>
#include <cstdint>
#include <vector>

#include "dxf/viewer_form.h"
#include "core/box_index.h"
#include "ui/paint/canvas.h"

class TFormaSettings;

// The primitives of the capture window: drawing units in, through the
// form's view transform, into the picture with the current pen.
class CapturePainter {
public:
  CapturePainter(QImage& picture, const TFormaViewer& form, const TFormaSettings& settings);

  ui::paint::Canvas& Layer() { return layer_; }
  void SetPen(ui::Color color, int width = 1, ui::paint::PenStyle style = ui::paint::PenStyle::Solid);

  void DrawCaptureLine(double X1, double Y1, double X2, double Y2);
  // An arc as few chords as keep within half a pixel of it, at most one a
  // 6° of its sweep (at least 10), an arc under 10° as its chord.
  void DrawCaptureArc(double Cx, double Cy, double R, double A1, double A2);
  void DrawCaptureCross(double X, double Y);
  void DrawCapturePixel(ui::Color Colour, double X, double Y);
  void DrawElement(double Type, const std::array<double, 5>& g);
  // A square outline of half pixels about a drawing point.
  void DrawSquare(double X, double Y, int half);

private:
  bool Pixel(double x, double y, double& sx, double& sy) const;
  bool Drawable(double sx, double sy) const;

  const TFormaViewer& form_;
  const TFormaSettings& settings_;
  ui::paint::Canvas layer_;
  std::vector<double> angles_;
  std::vector<QPoint> points_;
};

// The whole paint into Bitmap, with the index of the source elements kept
// between paints: a view of part of a large hand-over passes over the rest
// without touching it. The index is gathered again whenever the source
// store's count or generation has changed.
class CaptureScene {
public:
  void PaintCapture(QImage& Bitmap, const TFormaViewer& form, const QFont& font);
  // How many times the index has been gathered.
  int IndexBuilds() const { return builds_; }

private:
  const std::vector<std::int32_t>* SourceVisits(const TFormaViewer& form, int width, int height);

  kernel::BoxIndex boxes_;
  std::int32_t count_ = -1;
  std::uint64_t generation_ = 0;
  std::vector<std::int32_t> visits_;
  int builds_ = 0;
};
