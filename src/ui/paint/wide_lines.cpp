#include "ui/paint/wide_lines.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace ui::paint {

namespace {

// The first whole number at or above v (above it when v itself is left out),
// and the last at or below v (below it when left out).
double From(double v, bool taken) { return taken ? std::ceil(v) : std::floor(v) + 1; }
double UpTo(double v, bool taken) { return taken ? std::floor(v) : std::ceil(v) - 1; }

}  // namespace

WideLines::WideLines(std::uint32_t* pixels, int wordsPerLine, int width, int height)
    : pixels_(pixels), wordsPerLine_(wordsPerLine), pictureWidth_(width), pictureHeight_(height) {}

bool WideLines::Line(QPoint a, QPoint b) {
  const int reach = width_ / 2 + 1;
  if (std::min(a.x(), b.x()) - reach < 0 || std::min(a.y(), b.y()) - reach < 0 ||
      std::max(a.x(), b.x()) + reach >= pictureWidth_ || std::max(a.y(), b.y()) + reach >= pictureHeight_)
    return false;
  // One direction for both ways of drawing a line: which pixels an edge
  // through their centres takes depends on the side it lies on.
  if (b.y() < a.y() || (b.y() == a.y() && b.x() > a.x())) std::swap(a, b);
  const double dx = b.x() - a.x(), dy = b.y() - a.y();
  const double length2 = dx * dx + dy * dy;
  if (length2 == 0) return true;
  const double across = width_ / 2.0 * std::sqrt(length2);
  const int left = std::min(a.x(), b.x()) - reach, right = std::max(a.x(), b.x()) + reach;
  // The centre of pixel (a.x + t, y) lies (t + 0.5, ry) from point a. Along
  // the line, (t + 0.5) dx + ry dy lies within [0, length²); across it,
  // (t + 0.5) dy - ry dx within (-across, across]. Each bound on t moves by
  // a fixed step from one row to the next.
  const double alongStep = dx != 0 ? dy / dx : 0, alongEnd = dx != 0 ? length2 / dx : 0;
  const double acrossStep = dy != 0 ? dx / dy : 0, acrossHalf = dy != 0 ? across / dy : 0;
  // No pixel centre more than half the width above or below the line.
  const int rows = (width_ + 1) / 2;
  for (int y = a.y() - rows; y <= b.y() + rows; ++y) {
    const double ry = y + 0.5 - a.y();
    double lo = left - a.x(), hi = right - a.x();
    if (dx > 0) {
      lo = std::max(lo, From(-ry * alongStep - 0.5, true));
      hi = std::min(hi, UpTo(alongEnd - ry * alongStep - 0.5, false));
    } else if (dx < 0) {
      lo = std::max(lo, From(alongEnd - ry * alongStep - 0.5, false));
      hi = std::min(hi, UpTo(-ry * alongStep - 0.5, true));
    } else if (!(ry * dy >= 0 && ry * dy < length2)) {
      continue;
    }
    if (dy > 0) {
      lo = std::max(lo, From(ry * acrossStep - acrossHalf - 0.5, false));
      hi = std::min(hi, UpTo(ry * acrossStep + acrossHalf - 0.5, true));
    } else if (!(-ry * dx > -across && -ry * dx <= across)) {
      continue;
    }
    if (lo > hi) continue;
    std::uint32_t* row = pixels_ + static_cast<std::ptrdiff_t>(y) * wordsPerLine_ + a.x();
    std::fill(row + static_cast<std::ptrdiff_t>(lo), row + static_cast<std::ptrdiff_t>(hi) + 1, color_);
  }
  return true;
}

}  // namespace ui::paint
