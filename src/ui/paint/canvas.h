#pragma once
// The drawing layer under every 2D view: pixel segments and polylines in
// pens of a colour, a width and a style, drawn into an off-screen picture by
// QPainter's raster engine without antialiasing. Shapes are gathered per pen
// and handed over a pen at a time, in an order that leaves every pixel as
// drawing them one by one would; what lies off the picture, and coordinates
// that are not finite or beyond the range of a pixel, never reach it.
#include <QFont>
#include <QImage>
#include <QLine>
#include <QPainter>
#include <QPen>
#include <QPoint>
#include <QTransform>
#include <QRect>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "ui/colors.h"

namespace ui::paint {

enum class PenStyle { Solid, Dash, Dot, DashDot, DashDotDot, AlternatePixels };

struct Pen {
  Color color = clBlack;
  int width = 1;
  PenStyle style = PenStyle::Solid;
  friend bool operator==(const Pen&, const Pen&) = default;
};

// A pixel coordinate beyond this (or one not finite) is no place on any
// picture: a shape with such a point draws nothing. Whole pixels reach the
// raster engine as ints; this keeps them well inside that range.
inline constexpr double kPixelLimit = 1e9;
inline bool PixelInRange(double v) { return std::fabs(v) <= kPixelLimit; }

// A pixel coordinate to the nearest whole pixel; the caller has checked it
// with PixelInRange.
inline int RoundPixel(double v) { return static_cast<int>(std::nearbyint(v)); }

// The angles at which an arc from start over sweep (radians) is cut into
// chords, into angles (the first start, the last start + sweep), when its
// radius on the picture is `pixels`: the directions of the axes inside the
// sweep, so that the chords reach as far along X and Y as the arc, and
// between them as many chords as keep each within half a pixel of the arc.
// Never more than `most` chords (then the even ones, start + i sweep / most)
// and never fewer than 2, unless `most` is 1.
void ArcAngles(double start, double sweep, double pixels, int most, std::vector<double>& angles);

class Canvas {
public:
  // Draws into picture for as long as it lives; a picture without pixels
  // draws nothing.
  explicit Canvas(QImage& picture);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Drawable() const { return painter_.isActive(); }

  void SetPen(const Pen& pen);
  const Pen& CurrentPen() const { return pen_; }
  void SetBrush(Color color);
  // Polygons and rectangles are outlines only from now on.
  void ClearBrush();

  // Whether the pixel box from (x1, y1) to (x2, y2), widened by the pen,
  // lies wholly off the picture.
  bool OffPicture(double x1, double y1, double x2, double y2) const {
    const double m = pen_.width + 1;
    return x2 < -m || y2 < -m || x1 > width_ + m || y1 > height_ + m;
  }

  // Shapes in the current pen.
  void Line(QPoint a, QPoint b);
  void Polyline(const QPoint* points, int count);
  // Filled with the brush and outlined with the pen.
  void Polygon(const QPoint* points, int count);
  // A rectangle's outline in the pen, filled with the brush when asked.
  void Rectangle(const QRect& r, bool filled);
  // One pixel of the colour, whatever the pen; nothing off the picture.
  void SetPixel(QPoint p, Color color);
  // A text line in the painter's font, pen and background mode, its base
  // line starting at (x, y).
  void Text(int x, int y, const QString& text);
  // A text in the font and the current pen's colour at position in the
  // coordinates that turn maps onto the picture.
  void RotatedText(const QTransform& turn, const QFont& font, QPoint position, const QString& text);

  // The painter itself, for what the layer does not draw (rotated texts,
  // saved states); what is pending is drawn first.
  QPainter& Painter();

  // From now on, every rectangle of pixels that a shape may touch is added
  // to rects (nullptr: no longer).
  void Track(std::vector<QRect>* rects) { tracked_ = rects; }

  // Hands what is pending to the painter.
  void Flush();

  // What has been handed to the layer so far, shape by shape.
  struct Counts {
    int lines = 0, polylines = 0, polylinePoints = 0, polygons = 0, rectangles = 0, pixels = 0, texts = 0;
  };
  const Counts& Drawn() const { return drawn_; }

private:
  void Touch(int x1, int y1, int x2, int y2);
  void TouchPoints(const QPoint* points, int count);
  // The batch that takes a shape of the current pen within the pixel box;
  // nullptr when the box lies off the picture.
  struct Batch;
  Batch* BatchFor(int x1, int y1, int x2, int y2);
  void Apply(const Pen& pen);

  QImage& picture_;
  int width_, height_;
  QPainter painter_;
  Pen pen_;
  // The pen in the painter, when it is known.
  bool applied_ = false;
  Pen appliedPen_;
  // Recently used pens: making a QPen costs more than drawing a short line.
  struct CachedPen {
    Pen pen;
    QPen qpen;
  };
  std::array<CachedPen, 8> pens_{};
  std::size_t pensUsed_ = 0, nextPen_ = 0;
  // Shapes not yet drawn, one batch a pen; a polyline is its points from its
  // start up to the next start. The shapes of two batches never share a tile
  // of the picture, so the batches can be drawn in any order.
  struct Batch {
    Pen pen;
    std::vector<QLine> lines;
    std::vector<QPoint> points;
    std::vector<int> starts;
  };
  std::array<Batch, 8> batches_;
  std::size_t batchCount_ = 0;
  // The batch that last took each tile of 32 x 32 pixels (its index + 1),
  // valid while its round is the current one.
  static constexpr int kTileShift = 5;
  int tilesX_ = 0, tilesY_ = 0;
  std::vector<std::uint32_t> tileRound_;
  std::vector<std::uint8_t> tileBatch_;
  std::uint32_t round_ = 1;
  std::vector<QRect>* tracked_ = nullptr;
  Counts drawn_;
};

}  // namespace ui::paint
