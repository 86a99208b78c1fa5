#pragma once
// What the sketch view draws with: pens and a few pixel shapes. The paint
// library draws them into the back bitmap; tests record them.
#include <optional>
#include <string>
#include <vector>

#include "ui/colors.h"
#include "ui/controls.h"

namespace sketch {

enum class PenStyle { Solid, Dot, DashDot };

struct Pen {
  ui::Color Color = ui::clBlack;
  int Width = 1;
  PenStyle Style = PenStyle::Solid;
  friend bool operator==(const Pen&, const Pen&) = default;
};

struct Pixel {
  int x = 0;
  int y = 0;
  friend bool operator==(const Pixel&, const Pixel&) = default;
};

class Canvas {
public:
  virtual ~Canvas() = default;

  void SetPen(const Pen& pen) {
    pen_ = pen;
    PenChanged();
  }
  const Pen& CurrentPen() const { return pen_; }

  // Shapes in the current pen.
  virtual void Line(Pixel a, Pixel b) = 0;
  virtual void Polyline(const std::vector<Pixel>& points) = 0;
  // The outline of the rectangle with corners a and b.
  virtual void Rectangle(Pixel a, Pixel b) = 0;
  // The rectangle filled with fill and outlined with the current pen.
  virtual void FilledRectangle(Pixel a, Pixel b, ui::Color fill) = 0;
  // A text line whose top-left corner is at p, on an opaque background.
  virtual void Text(Pixel p, const std::string& text, ui::Color color, ui::Color background) = 0;
  // The height of a text line in pixels.
  virtual int TextHeight() const = 0;
  // A text line in font's face and style, pixels high, its top-left corner
  // at p, on an opaque background when one is given; nothing here.
  virtual void FontText(Pixel p, const std::string& text, const ui::Font& font, int pixels, ui::Color color,
                        std::optional<ui::Color> background) {
    (void)p, (void)text, (void)font, (void)pixels, (void)color, (void)background;
  }
  // The angles at which an arc from start over sweep (radians), `pixels` in
  // radius on the picture, is cut into chords, the first start and the last
  // start + sweep: here sixty even chords. A picture may cut an arc into as
  // few as keep each chord within half a pixel of it, never more than sixty.
  virtual void ArcAngles(double start, double sweep, double pixels, std::vector<double>& angles) {
    (void)pixels;
    angles.resize(61);
    for (int i = 0; i <= 60; ++i) angles[i] = start + i * sweep / 60;
  }

  // Whether a shape within the pixel box from (x1, y1) to (x2, y2) may be
  // left out, lying wholly off the picture with the pen's width: here never.
  virtual bool OffPicture(double x1, double y1, double x2, double y2) const {
    (void)x1, (void)y1, (void)x2, (void)y2;
    return false;
  }

protected:
  virtual void PenChanged() {}

private:
  Pen pen_;
};

}  // namespace sketch
