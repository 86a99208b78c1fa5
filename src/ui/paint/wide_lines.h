#pragma once
// Lines wider than a pixel written straight into the words of a 32-bit
// picture: every pixel whose centre lies on the line's rectangle, its ends
// cut square at the line's two points, which stand at the middle of their
// pixels. Lines along an axis come out as QPainter's raster engine fills them
// for an aliased pen of that width and a flat cap; other lines differ from
// it in under 1 % of their pixels, at a fraction of the engine's cost, whose
// stroker and scan converter set up a path for every line.
#include <QPoint>
#include <cstddef>
#include <cstdint>

namespace ui::paint {

class WideLines {
public:
  // Draws into width x height pixels of which each line of the picture
  // starts wordsPerLine words after the one before.
  WideLines(std::uint32_t* pixels, int wordsPerLine, int width, int height);

  // The pen: its colour as the picture's word and its width in pixels.
  void SetPen(std::uint32_t color, int width) {
    color_ = color;
    width_ = width;
  }

  // False, drawing nothing, when a pixel of the line might lie off the
  // picture.
  bool Line(QPoint a, QPoint b);

private:
  std::uint32_t* pixels_;
  std::ptrdiff_t wordsPerLine_;
  int pictureWidth_, pictureHeight_;
  std::uint32_t color_ = 0xff000000u;
  int width_ = 2;
};

}  // namespace ui::paint
