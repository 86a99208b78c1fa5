#pragma once
// One-pixel lines written straight into the words of a 32-bit picture, pixel
// for pixel as QPainter's raster engine draws them with an aliased pen of
// width 1, a flat cap and an opaque colour: the engine's setup of a pen, its
// path and its span bookkeeping cost more than the few pixels of a short
// line. Each line and each polyline is drawn as one painter call would draw
// it alone. Only shapes whose points all lie on the picture: where the
// engine cuts a line at the picture's edge its pixels follow rules of their
// own, and those shapes are left to the painter.
#include <QList>
#include <QPoint>
#include <array>
#include <cstdint>

namespace ui::paint {

class ThinLines {
public:
  // Draws into width x height pixels (each below 32768) of which each line
  // of the picture starts wordsPerLine words after the one before.
  ThinLines(std::uint32_t* pixels, int wordsPerLine, int width, int height);

  // The pen: its colour as the picture's word (alpha 255) and its dash
  // pattern in pen widths as QPen::dashPattern gives it (empty: solid).
  // False for a pattern the writer does not take; the pen is then solid.
  bool SetPen(std::uint32_t color, const QList<double>& dashes);
  // Another colour, the pattern kept.
  void SetColor(std::uint32_t color) { color_ = color; }

  // Every point within the picture.
  void Line(QPoint a, QPoint b);
  void Polyline(const QPoint* points, int count);

private:
  enum Direction : int { None = 0, Down = 1, Up = 2, Right = 4, Left = 8, Vertical = Down | Up, Horizontal = Right | Left };
  struct Pixel {
    int x, y;
  };
  // One straight piece of a line or polyline, from what the pieces before it
  // left (the last pixel, the direction, the dash pattern's position).
  template <bool Dashed>
  void Piece(QPoint from, QPoint to);
  // The last pixel and direction of the step from one point to the other,
  // drawing nothing.
  void Ending(QPoint from, QPoint to);
  template <bool Dashed>
  void Stroke(const QPoint* points, int count);
  void Put(int x, int y) {
    if (static_cast<unsigned>(x) < static_cast<unsigned>(width_) && static_cast<unsigned>(y) < static_cast<unsigned>(height_))
      pixels_[static_cast<std::ptrdiff_t>(y) * wordsPerLine_ + x] = color_;
  }

  std::uint32_t* pixels_;
  std::ptrdiff_t wordsPerLine_;
  int width_, height_;
  std::uint32_t color_ = 0xff000000u;
  // The dash pattern in 64ths of a pixel: the end of each dash and gap from
  // the pattern's start, forward and backward.
  static constexpr int kMostDashes = 8;
  std::array<int, kMostDashes> forward_{}, backward_{};
  int dashCount_ = 0, patternLength_ = 0;
  // What a polyline's pieces hand on.
  Pixel last_{};
  Direction lastDirection_ = None;
  bool lastAxisAligned_ = false;
  int patternOffset_ = 0;
};

}  // namespace ui::paint
