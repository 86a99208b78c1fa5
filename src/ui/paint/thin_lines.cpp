#include "ui/paint/thin_lines.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace ui::paint {

namespace {

// No pixel drawn yet.
constexpr int kNoPixel = -1;

// a / b in 16.16 fixed point, b != 0.
int FixedDiv(int a, int b) {
  if (std::abs(a) > 0x7fff) return static_cast<int>((static_cast<long long>(a) << 16) / b);
  return (a << 16) / b;
}

}  // namespace

ThinLines::ThinLines(std::uint32_t* pixels, int wordsPerLine, int width, int height)
    : pixels_(pixels), wordsPerLine_(wordsPerLine), width_(width), height_(height) {}

bool ThinLines::SetPen(std::uint32_t color, const QList<double>& dashes) {
  color_ = color;
  dashCount_ = patternLength_ = 0;
  if (dashes.isEmpty()) return true;
  if (dashes.size() > kMostDashes) return false;
  dashCount_ = static_cast<int>(dashes.size());
  // Each dash and gap at least a 64th of a pixel.
  auto length = [](double d) { return static_cast<int>(std::max(1., d * 64.)); };
  for (int i = 0; i < dashCount_; ++i) {
    patternLength_ += length(dashes[i]);
    forward_[static_cast<std::size_t>(i)] = patternLength_;
  }
  int back = 0;
  for (int i = 0; i < dashCount_; ++i) {
    back += length(dashes[dashCount_ - 1 - i]);
    backward_[static_cast<std::size_t>(i)] = back;
  }
  return true;
}

template <bool Dashed>
void ThinLines::Piece(QPoint from, QPoint to) {
  const int x1 = from.x() * 64, y1 = from.y() * 64, x2 = to.x() * 64, y2 = to.y() * 64;
  const bool steep = std::abs(x2 - x1) < std::abs(y2 - y1);
  // Along the major axis one pixel a step; the minor coordinate in 16.16.
  int a1 = steep ? y1 : x1, b1 = steep ? x1 : y1, a2 = steep ? y2 : x2, b2 = steep ? x2 : y2;
  if (a1 == a2) return;
  const Direction forward = steep ? Down : Right, backward = steep ? Up : Left;
  const int axis = steep ? Vertical : Horizontal;
  const bool reversed = a1 > a2;
  if (reversed) {
    std::swap(a1, a2);
    std::swap(b1, b2);
  }
  const Direction direction = reversed ? backward : forward;
  const int step = FixedDiv(b2 - b1, a2 - a1);
  int b = b1 << 10;
  // Turning back on the piece before, the line reaches half a pixel further
  // at the turn.
  if ((lastDirection_ ^ axis) == direction) {
    if (reversed) {
      a2 += 32;
    } else {
      a1 -= 32;
      b -= step >> 1;
    }
  }
  int a = (a1 + 32) >> 6, end = (a2 + 32) >> 6;
  if (a == end) return;
  b += (((a << 6) + (step > 0 ? 32 : 0) - a1) * step) >> 6;
  auto pixel = [steep](int major, int minor) { return steep ? Pixel{minor, major} : Pixel{major, minor}; };
  Pixel first = pixel(a, b >> 16), last = pixel(end - 1, (b + (end - a - 1) * step) >> 16);
  if (reversed) std::swap(first, last);
  const bool axisAligned = std::abs(step) < (1 << 14);
  if (last_.x >= 0) {
    if (first.x == last_.x && first.y == last_.y) {
      // The pixel the piece before ended on is not drawn twice.
      if (reversed) {
        --end;
      } else {
        ++a;
        b += step;
      }
    } else if (lastDirection_ != direction &&
               ((axisAligned && lastAxisAligned_ && last_.x != first.x && last_.y != first.y) ||
                std::abs(last_.x - first.x) > 1 || std::abs(last_.y - first.y) > 1)) {
      // A corner would leave a gap: the piece starts a pixel earlier.
      if (reversed) {
        ++end;
      } else {
        --a;
        b -= step;
      }
    }
  }
  lastDirection_ = direction;
  lastAxisAligned_ = axisAligned;
  last_ = last;

  // The dash pattern runs on from where the pieces before left it, in the
  // direction of the line.
  const int* pattern = forward_.data();
  int offset = 0, dash = 0, on = 1;
  if constexpr (Dashed) {
    const int delta = (end - a) * 64;
    if (reversed) {
      pattern = backward_.data();
      offset = patternLength_ - patternOffset_ - delta + 32;
      on = 0;
    } else {
      offset = patternOffset_ + 32;
    }
    offset %= patternLength_;
    if (offset < 0) offset += patternLength_;
    while (offset >= pattern[dash]) ++dash;
    patternOffset_ = (patternOffset_ + delta) % patternLength_;
  }
  do {
    if constexpr (Dashed) {
      if ((dash + on) & 1) steep ? Put(b >> 16, a) : Put(a, b >> 16);
      offset += 64;
      if (offset >= pattern[dash]) dash = (dash + 1) % dashCount_;
      offset %= patternLength_;
    } else {
      steep ? Put(b >> 16, a) : Put(a, b >> 16);
    }
    b += step;
  } while (++a < end);
}

void ThinLines::Ending(QPoint from, QPoint to) {
  last_ = {kNoPixel, kNoPixel};
  const int x1 = from.x() * 64, y1 = from.y() * 64, x2 = to.x() * 64, y2 = to.y() * 64;
  const bool steep = std::abs(x2 - x1) < std::abs(y2 - y1);
  int a1 = steep ? y1 : x1, b1 = steep ? x1 : y1, a2 = steep ? y2 : x2, b2 = steep ? x2 : y2;
  if (a1 == a2) return;
  const bool reversed = a1 > a2;
  if (reversed) {
    std::swap(a1, a2);
    std::swap(b1, b2);
  }
  const int step = FixedDiv(b2 - b1, a2 - a1);
  const int a = (a1 + 32) >> 6, end = (a2 + 32) >> 6;
  if (a == end) return;
  const int b = (b1 << 10) + ((((a << 6) + (step > 0 ? 32 : 0) - a1) * step) >> 6);
  const int major = reversed ? a : end - 1, minor = (b + (major - a) * step) >> 16;
  last_ = steep ? Pixel{minor, major} : Pixel{major, minor};
  lastDirection_ = steep ? (reversed ? Up : Down) : (reversed ? Left : Right);
  lastAxisAligned_ = std::abs(step) < (1 << 14);
}

template <bool Dashed>
void ThinLines::Stroke(const QPoint* points, int count) {
  last_ = {kNoPixel, kNoPixel};
  lastDirection_ = None;
  patternOffset_ = 0;
  // A closed polyline starts as if it came out of its own last step.
  if (count > 2 && points[0] == points[count - 1]) Ending(points[count - 2], points[0]);
  for (int i = 1; i < count; ++i) Piece<Dashed>(points[i - 1], points[i]);
}

void ThinLines::Line(QPoint a, QPoint b) {
  if (a == b) {
    Put(a.x(), a.y());
    return;
  }
  const QPoint ends[] = {a, b};
  Polyline(ends, 2);
}

void ThinLines::Polyline(const QPoint* points, int count) {
  if (count < 2) return;
  if (dashCount_ > 0)
    Stroke<true>(points, count);
  else
    Stroke<false>(points, count);
}

}  // namespace ui::paint
