/*
 * Canvas puts a QPainter on a picture and holds back lines and polylines. BatchFor files each
 * under its pen in one of at most eight batches, and marks the 32-pixel tiles its box covers with
 * that batch and the current round. Flush then draws the batches pen by pen and starts a new
 * round. A shape that lands on a tile another batch holds this round is preceded by a flush, so
 * overlapping shapes keep their order. Polygons, rectangles, pixels, texts and Painter flush and
 * then draw at once, and Apply sets pens through an eight-slot cache.
 */
#include "ui/paint/canvas.h"

#include <QFontMetrics>
#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <array>

#include "ui/qt/qt_colors.h"

namespace ui::paint {

void ArcAngles(double start, double sweep, double pixels, int most, std::vector<double>& angles) {
  angles.clear();
  auto even = [&](int n) {
    for (int i = 0; i <= n; ++i) angles.push_back(start + i * sweep / n);
  };
  // A limit of one chord or less gives just the two ends.
  if (most <= 1) return even(1);
  // Without a finite start or sweep, or with a NaN radius, the arc falls back to `most` even
  // chords.
  if (!std::isfinite(start) || !std::isfinite(sweep) || std::isnan(pixels)) return even(most);
  // A chord over the angle a lies r (1 - cos(a / 2)) inside an arc of
  // radius r at its middle: half a pixel allows a = 2 acos(1 - 0.5 / r).
  const double step = pixels > 0.5 ? 2 * std::acos(1 - 0.5 / pixels) : 4 * std::numbers::pi;
  auto needed = [step](double angle) { return std::max(1.0, std::ceil(std::fabs(angle) / step)); };
  // The axis directions strictly inside the sweep cut it into pieces; each
  // piece gets the chords its own angle needs.
  constexpr double kQuarter = std::numbers::pi / 2;
  const double end = start + sweep;
  std::array<double, 7> cuts{};
  std::size_t count = 0;
  cuts[count++] = start;
  // Axis cuts are only sought for at most a full turn, which keeps them within the seven slots of
  // cuts. Start 0.1 with sweep pi, for example, gives the cuts 0.1, pi/2, pi and 3.24.
  if (std::fabs(sweep) <= 2 * std::numbers::pi) {
    const double direction = sweep > 0 ? 1 : -1;
    for (double k = direction > 0 ? std::floor(start / kQuarter) + 1 : std::ceil(start / kQuarter) - 1;; k += direction) {
      const double a = k * kQuarter;
      if ((end - a) * direction <= 0) break;
      cuts[count++] = a;
    }
  }
  cuts[count++] = end;
  std::array<double, 6> chords{};
  double total = 0;
  for (std::size_t i = 1; i < count; ++i) total += chords[i - 1] = needed(cuts[i] - cuts[i - 1]);
  // When the pieces together need `most` chords or more, the axis cuts are dropped for even
  // chords.
  if (total >= most) return even(most);
  // A single piece that needs one chord is still drawn as two.
  if (total < 2) return even(2);
  angles.reserve(static_cast<std::size_t>(total) + 1);
  angles.push_back(start);
  for (std::size_t i = 1; i < count; ++i) {
    const double from = cuts[i - 1], piece = cuts[i] - from;
    const int n = static_cast<int>(chords[i - 1]);
    // Each piece is split evenly into its own chord count, and its end cut is pushed once.
    for (int j = 1; j < n; ++j) angles.push_back(from + j * piece / n);
    angles.push_back(cuts[i]);
  }
}

namespace {

Qt::PenStyle QtStyle(PenStyle style) {
  switch (style) {
    case PenStyle::Solid: return Qt::SolidLine;
    case PenStyle::Dash: return Qt::DashLine;
    case PenStyle::Dot: return Qt::DotLine;
    case PenStyle::DashDot: return Qt::DashDotLine;
    case PenStyle::DashDotDot: return Qt::DashDotDotLine;
    case PenStyle::AlternatePixels: return Qt::CustomDashLine;
  }
  // Reached only for a value outside the enumeration.
  return Qt::SolidLine;
}

QPen MakePen(const Pen& p) {
  QPen pen(ui::qt::ToQColor(p.color));
  pen.setWidth(p.width);
  pen.setCapStyle(Qt::FlatCap);
  if (p.style == PenStyle::AlternatePixels) {
    // One pixel on, one off, whatever the width.
    const double w = std::max(1, p.width);
    // Qt measures dash lengths in pen widths, so with width 3 each dash and gap is 1/3, which is
    // one pixel.
    pen.setDashPattern({1.0 / w, 1.0 / w});
  } else {
    pen.setStyle(QtStyle(p.style));
  }
  return pen;
}

}  // namespace

Canvas::Canvas(QImage& picture) : picture_(picture), width_(picture.width()), height_(picture.height()) {
  // A null or empty picture never begins the painter, so every drawing call returns at its
  // isActive check.
  if (picture.isNull() || width_ <= 0 || height_ <= 0) {
    width_ = height_ = 0;
    return;
  }
  painter_.begin(&picture);
  painter_.setRenderHint(QPainter::Antialiasing, false);
  // Clipped to the picture the raster engine puts one-pixel lines straight
  // into it instead of through its span buffer: the same pixels, in half
  // the time.
  painter_.setClipRect(QRect(0, 0, width_, height_));
  // The tile counts round up: a width of 100 gives (99 >> 5) + 1 = 4 tiles.
  tilesX_ = ((width_ - 1) >> kTileShift) + 1;
  tilesY_ = ((height_ - 1) >> kTileShift) + 1;
  // Round 0 never equals round_, which starts at 1, so every tile starts free.
  tileRound_.assign(static_cast<std::size_t>(tilesX_) * static_cast<std::size_t>(tilesY_), 0);
  tileBatch_.assign(tileRound_.size(), 0);
}

// Pending shapes are drawn before the painter goes with the canvas.
Canvas::~Canvas() { Flush(); }

void Canvas::SetPen(const Pen& pen) { pen_ = pen; }

void Canvas::Apply(const Pen& pen) {
  // A painter that already holds this pen is left alone. Painter() clears applied_ because the pen
  // held is then unknown.
  if (!painter_.isActive() || (applied_ && appliedPen_ == pen)) return;
  applied_ = true;
  appliedPen_ = pen;
  for (std::size_t i = 0; i < pensUsed_; ++i)
    if (pens_[i].pen == pen) {
      painter_.setPen(pens_[i].qpen);
      return;
    }
  // The slots are reused in turn. After the eighth new pen nextPen_ wraps to 0 and pensUsed_ stays
  // 8.
  CachedPen& slot = pens_[nextPen_];
  nextPen_ = (nextPen_ + 1) % pens_.size();
  pensUsed_ = std::max(pensUsed_, nextPen_ == 0 ? pens_.size() : nextPen_);
  slot = {pen, MakePen(pen)};
  painter_.setPen(slot.qpen);
}

void Canvas::SetBrush(Color color) {
  // Only polygons and rectangles, which draw what waits first, take it.
  if (!painter_.isActive()) return;
  painter_.setBrush(ui::qt::ToQColor(color));
}

void Canvas::ClearBrush() {
  if (!painter_.isActive()) return;
  painter_.setBrush(Qt::NoBrush);
}

void Canvas::Touch(int x1, int y1, int x2, int y2) {
  // Wide pens reach half their width beyond the line, and the raster engine
  // may put a line's last pixel one further.
  const int m = pen_.width / 2 + 2;
  const QRect r = QRect(QPoint(std::min(x1, x2) - m, std::min(y1, y2) - m),
                        QPoint(std::max(x1, x2) + m, std::max(y1, y2) + m))
                      .intersected(QRect(0, 0, width_, height_));
  if (!r.isEmpty()) tracked_->push_back(r);
}

Canvas::Batch* Canvas::BatchFor(int x1, int y1, int x2, int y2) {
  const int m = pen_.width / 2 + 2;
  const int left = std::max(x1 - m, 0), top = std::max(y1 - m, 0);
  const int right = std::min(x2 + m, width_ - 1), bottom = std::min(y2 + m, height_ - 1);
  // A box wholly off the picture gives nullptr, and the shape is counted but never drawn.
  if (left > right || top > bottom) return nullptr;
  std::size_t index = 0;
  while (index < batchCount_ && !(batches_[index].pen == pen_)) ++index;
  // All eight batches hold other pens: drawing them frees every slot.
  if (index == batches_.size()) {
    Flush();
    index = 0;
  }
  const int tx1 = left >> kTileShift, tx2 = right >> kTileShift, ty1 = top >> kTileShift, ty2 = bottom >> kTileShift;
  // The stored batch number is index + 1.
  auto mine = static_cast<std::uint8_t>(index + 1);
  // A tile that another pen's shapes already wait in: those are drawn
  // first, as they were given first.
  bool shared = false;
  for (int ty = ty1; ty <= ty2 && !shared; ++ty)
    for (int tx = tx1; tx <= tx2; ++tx) {
      const std::size_t t = static_cast<std::size_t>(ty) * static_cast<std::size_t>(tilesX_) + static_cast<std::size_t>(tx);
      // A tile marked in this round by another batch means the new shape may overlap earlier
      // shapes of another pen.
      if (tileRound_[t] == round_ && tileBatch_[t] != mine) {
        shared = true;
        break;
      }
    }
  if (shared) {
    // The flush starts a new round, so the shape's tiles are free again for batch 0.
    Flush();
    index = 0;
    mine = 1;
  }
  if (index == batchCount_) {
    batches_[index].pen = pen_;
    ++batchCount_;
  }
  // The tiles are marked with the batch that will finally take the shape.
  for (int ty = ty1; ty <= ty2; ++ty)
    for (int tx = tx1; tx <= tx2; ++tx) {
      const std::size_t t = static_cast<std::size_t>(ty) * static_cast<std::size_t>(tilesX_) + static_cast<std::size_t>(tx);
      tileRound_[t] = round_;
      tileBatch_[t] = mine;
    }
  return &batches_[index];
}

void Canvas::Line(QPoint a, QPoint b) {
  if (!painter_.isActive()) return;
  // The tracked box is cut to the picture in Touch, while BatchFor clamps on its own.
  if (tracked_) Touch(a.x(), a.y(), b.x(), b.y());
  ++drawn_.lines;
  if (Batch* batch = BatchFor(std::min(a.x(), b.x()), std::min(a.y(), b.y()), std::max(a.x(), b.x()),
                              std::max(a.y(), b.y())))
    batch->lines.emplace_back(a, b);
}

// Reads points[0], so count must be at least 1, which both callers check.
void Canvas::TouchPoints(const QPoint* points, int count) {
  int x1 = points[0].x(), x2 = x1, y1 = points[0].y(), y2 = y1;
  for (int i = 1; i < count; ++i) {
    x1 = std::min(x1, points[i].x()), x2 = std::max(x2, points[i].x());
    y1 = std::min(y1, points[i].y()), y2 = std::max(y2, points[i].y());
  }
  Touch(x1, y1, x2, y2);
}

void Canvas::Polyline(const QPoint* points, int count) {
  if (!painter_.isActive() || count <= 0) return;
  if (tracked_) TouchPoints(points, count);
  ++drawn_.polylines;
  drawn_.polylinePoints += count;
  int x1 = points[0].x(), x2 = x1, y1 = points[0].y(), y2 = y1;
  for (int i = 1; i < count; ++i) {
    x1 = std::min(x1, points[i].x()), x2 = std::max(x2, points[i].x());
    y1 = std::min(y1, points[i].y()), y2 = std::max(y2, points[i].y());
  }
  if (Batch* batch = BatchFor(x1, y1, x2, y2)) {
    // The start offset lets Flush find where this polyline ends in the shared points.
    batch->starts.push_back(static_cast<int>(batch->points.size()));
    batch->points.insert(batch->points.end(), points, points + count);
  }
}

void Canvas::Polygon(const QPoint* points, int count) {
  if (!painter_.isActive() || count <= 0) return;
  // The polygon fills at once, so pending shapes must be drawn under it first.
  Flush();
  if (tracked_) TouchPoints(points, count);
  ++drawn_.polygons;
  // After a flush the painter may hold the last batch's pen, not the current one.
  Apply(pen_);
  painter_.drawPolygon(points, count);
}

void Canvas::Rectangle(const QRect& r, bool filled) {
  if (!painter_.isActive()) return;
  Flush();
  // The outline reaches one pixel beyond right() and bottom().
  if (tracked_) Touch(r.left(), r.top(), r.right() + 1, r.bottom() + 1);
  ++drawn_.rectangles;
  Apply(pen_);
  if (filled) {
    painter_.drawRect(r);
    return;
  }
  // The brush is set back so later filled shapes still use it.
  const QBrush brush = painter_.brush();
  painter_.setBrush(Qt::NoBrush);
  painter_.drawRect(r);
  painter_.setBrush(brush);
}

void Canvas::SetPixel(QPoint p, Color color) {
  if (!painter_.isActive() || p.x() < 0 || p.y() < 0 || p.x() >= width_ || p.y() >= height_) return;
  // The pixel goes straight into the image, so pending shapes must be drawn before it.
  Flush();
  if (tracked_) tracked_->push_back(QRect(p, p));
  ++drawn_.pixels;
  picture_.setPixelColor(p, ui::qt::ToQColor(color));
}

void Canvas::Text(int x, int y, const QString& text) {
  if (!painter_.isActive()) return;
  Flush();
  if (tracked_) {
    const QFontMetrics metrics(painter_.font());
    // The advance box with the ascent covers what the glyph box may miss; two extra pixels allow
    // for edges, and the box is cut to the picture.
    const QRect box = metrics.boundingRect(text).translated(x, y)
                          .united(QRect(x, y - metrics.ascent(), metrics.horizontalAdvance(text), metrics.height()))
                          .adjusted(-2, -2, 2, 2)
                          .intersected(QRect(0, 0, width_, height_));
    if (!box.isEmpty()) tracked_->push_back(box);
  }
  ++drawn_.texts;
  painter_.drawText(x, y, text);
}

void Canvas::RotatedText(const QTransform& turn, const QFont& font, QPoint position, const QString& text) {
  if (!painter_.isActive()) return;
  Flush();
  Apply(pen_);
  if (tracked_) {
    const QRect box = turn.mapRect(QFontMetrics(font).boundingRect(text).translated(position))
                          .adjusted(-2, -2, 2, 2)
                          .intersected(QRect(0, 0, width_, height_));
    if (!box.isEmpty()) tracked_->push_back(box);
  }
  ++drawn_.texts;
  // Saving and restoring keeps the font and transform from reaching later drawing; the applied pen
  // stays valid.
  painter_.save();
  painter_.setFont(font);
  painter_.setTransform(turn, true);
  painter_.drawText(position, text);
  painter_.restore();
}

QPainter& Canvas::Painter() {
  Flush();
  // Whoever draws with the painter may leave another pen in it.
  applied_ = false;
  return painter_;
}

void Canvas::Flush() {
  if (batchCount_ == 0) return;
  for (std::size_t b = 0; b < batchCount_; ++b) {
    Batch& batch = batches_[b];
    if (batch.lines.empty() && batch.starts.empty()) continue;
    Apply(batch.pen);
    // A one-pixel line's pixels depend on the lines drawn before it in the
    // same call: each is a call of its own, as if drawn alone. Wider lines
    // come out the same either way.
    if (batch.pen.width > 1)
      painter_.drawLines(batch.lines.data(), static_cast<int>(batch.lines.size()));
    else
      for (const QLine& line : batch.lines) painter_.drawLine(line);
    const int points = static_cast<int>(batch.points.size());
    for (std::size_t i = 0; i < batch.starts.size(); ++i) {
      const int start = batch.starts[i];
      // Each polyline runs from its start to the next start, and the last to the end of points.
      const int end = i + 1 < batch.starts.size() ? batch.starts[i + 1] : points;
      painter_.drawPolyline(batch.points.data() + start, end - start);
    }
    batch.lines.clear();
    batch.points.clear();
    batch.starts.clear();
  }
  batchCount_ = 0;
  // A new round: no tile is taken.
  if (++round_ == 0) {
    std::fill(tileRound_.begin(), tileRound_.end(), 0);
    round_ = 1;
  }
}

}  // namespace ui::paint
