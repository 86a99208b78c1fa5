/*
 * Paints the milling simulation into two QImages that the caller owns; the object keeps references
 * to them. Each call chooses the draw or the simulation picture and clips to that picture's size
 * as it is now. Half-open rectangles become Qt's inclusive QRect through right - 1 and bottom - 1.
 * The screen copy is left to the Shown callback.
 */
#include "mainwindow/simulation_paint.h"

#include <QPainter>
#include <algorithm>

#include "ui/qt/qt_colors.h"

namespace {

// 0x00BBGGRR as a pixel of an RGB32 picture; out of range is black.
QRgb Pixel(ui::Color colour) {
  const ui::Rgb rgb = ui::ToRgb(colour);
  return qRgb(rgb.r, rgb.g, rgb.b);
}

}  // namespace

void SimulationPicture::Fill(Picture picture, ui::Color colour) { image(picture).fill(Pixel(colour)); }

void SimulationPicture::FillRect(Picture picture, int left, int top, int right, int bottom, ui::Color colour) {
  QImage& target = image(picture);
  // A QRect built from two points includes both corners. For example, (0, 0, 10, 5) gives a 10 x 5
  // box, which is then cut to the image.
  const QRect box = QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)) & target.rect();
  // Empty when right <= left, when bottom <= top, or when the box lies wholly off the picture; no
  // painter is opened then.
  if (box.isEmpty()) return;
  QPainter(&target).fillRect(box, ui::qt::ToQColor(colour));
}

void SimulationPicture::SetPixel(Picture picture, int x, int y, ui::Color colour) {
  QImage& target = image(picture);
  if (x < 0 || y < 0 || x >= target.width() || y >= target.height()) return;
  // A 32-bit image takes the pixel straight into its scan line; other depths go through setPixel.
  if (target.depth() == 32)
    reinterpret_cast<QRgb*>(target.scanLine(y))[x] = Pixel(colour);
  else
    target.setPixel(x, y, Pixel(colour));
}

void SimulationPicture::CopyDrawToSimulation() {
  // With equal size and format, the bytes are copied into the existing buffer. Otherwise the
  // simulation picture becomes a deep copy and takes on draw's size and format.
  if (simulation_.size() == draw_.size() && simulation_.format() == draw_.format()) {
    std::copy_n(draw_.constBits(), draw_.sizeInBytes(), simulation_.bits());
    return;
  }
  simulation_ = draw_.copy();
}

void SimulationPicture::DrawDisc(int left, int top, int right, int bottom, ui::Color colour) {
  if (simulation_.isNull()) return;
  QPainter painter(&simulation_);
  painter.setPen(ui::qt::ToQColor(colour));
  painter.setBrush(ui::qt::ToQColor(colour));
  // Unlike FillRect, both corners are passed as given, so right and bottom are inside the disc.
  painter.drawEllipse(QRect(QPoint(left, top), QPoint(right, bottom)));
}

void SimulationPicture::DrawFrame(int left, int top, int right, int bottom, ui::Color colour) {
  // Nothing is drawn on a null picture or on an empty rectangle.
  if (simulation_.isNull() || right <= left || bottom <= top) return;
  QPainter painter(&simulation_);
  painter.setPen(ui::qt::ToQColor(colour));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)));
}

void SimulationPicture::Show(Picture picture, int left, int top, int right, int bottom) {
  // Without a Shown callback nothing reaches the screen.
  if (Shown) Shown(image(picture), left, top, right, bottom);
}
