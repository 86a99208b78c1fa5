#include "sketch/sketch_trace_paint.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <algorithm>

namespace {

constexpr int kTracePixels = 500;
constexpr int kTextLeft = 5;
constexpr int kExtraHeight = 50;

}  // namespace

QFont FontAtPixels(const ui::Font& Font, int Pixels) {
  QFont font(QString::fromStdString(Font.Name));
  font.setPixelSize(Pixels);
  font.setBold(Font.Bold);
  font.setItalic(Font.Italic);
  font.setUnderline(Font.Underline);
  font.setStrikeOut(Font.StrikeOut);
  return font;
}

bool RenderTraceText(const std::string& Text, const ui::Font& Font, sketch::TraceBitmap& Bitmap) {
  QFont font = FontAtPixels(Font, kTracePixels);
  // The trace takes pure black pixels only.
  font.setStyleStrategy(QFont::NoAntialias);
  const QString text = QString::fromStdString(Text);
  const QFontMetrics metrics(font);
  const int textHeight = metrics.height();
  const int width = metrics.horizontalAdvance(text) + textHeight;
  const int height = textHeight + kExtraHeight;
  if (width < 10 || height < 10) {
    Bitmap.Resize(std::max(width, 0), std::max(height, 0));
    return true;
  }
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(kTextLeft, metrics.ascent(), text);
  }
  Bitmap.Resize(width, height);
  for (int y = 0; y < height; ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < width; ++x)
      Bitmap.Pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] =
          (row[x] & 0xFFFFFFu) == 0 ? 1 : 0;
  }
  return true;
}
