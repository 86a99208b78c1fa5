#include "sketch/sketch_paint.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/forms.h"
#include "core/settings_form.h"
#include "sketch/sketch_form.h"
#include "sketch/sketch_trace_paint.h"
#include "ui/paint/canvas.h"
#include "ui/paint/wide_lines.h"
#include "ui/qt/qt_colors.h"

namespace {

// The sketch's shapes on the shared drawing layer.
class LayerCanvas : public sketch::Canvas {
public:
  // Wide, when given, writes the solid lines of wider pens straight into
  // the picture.
  LayerCanvas(ui::paint::Canvas& layer, int textSize, ui::paint::WideLines* wide)
      : layer_(layer), font_("Tahoma"), wide_(wide) {
    font_.setPointSize(std::max(1, textSize));
  }

  void Line(sketch::Pixel a, sketch::Pixel b) override {
    if (wide_ && wideSet_) {
      // What waits in the layer lies under this line.
      layer_.Flush();
      if (wide_->Line({a.x, a.y}, {b.x, b.y})) return;
    }
    layer_.Line({a.x, a.y}, {b.x, b.y});
  }
  void Polyline(const std::vector<sketch::Pixel>& points) override {
    // A wider pen's polyline as its chords, each a line: stroked as one
    // path it costs several times as much, and the chords leave out only a
    // pixel at some of the joins.
    if (wide_ && wideSet_) {
      for (std::size_t i = 1; i < points.size(); ++i) Line(points[i - 1], points[i]);
      return;
    }
    points_.resize(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) points_[i] = {points[i].x, points[i].y};
    layer_.Polyline(points_.data(), static_cast<int>(points_.size()));
  }
  void Rectangle(sketch::Pixel a, sketch::Pixel b) override {
    layer_.ClearBrush();
    layer_.Rectangle(QRect(QPoint(a.x, a.y), QPoint(b.x, b.y)), false);
  }
  void FilledRectangle(sketch::Pixel a, sketch::Pixel b, ui::Color fill) override {
    layer_.SetBrush(fill);
    layer_.Rectangle(QRect(QPoint(a.x, a.y), QPoint(b.x, b.y)), true);
    layer_.ClearBrush();
  }
  void Text(sketch::Pixel p, const std::string& text, ui::Color color, ui::Color background) override {
    QPainter& painter = layer_.Painter();
    painter.setFont(font_);
    painter.setPen(ui::qt::ToQColor(color));
    painter.setBackgroundMode(Qt::OpaqueMode);
    painter.setBackground(ui::qt::ToQColor(background));
    layer_.Text(p.x, p.y + QFontMetrics(font_).ascent(), QString::fromStdString(text));
    layer_.Painter().setBackgroundMode(Qt::TransparentMode);
  }
  bool OffPicture(double x1, double y1, double x2, double y2) const override {
    return layer_.OffPicture(x1, y1, x2, y2);
  }
  int TextHeight() const override { return QFontMetrics(font_).height(); }
  void FontText(sketch::Pixel p, const std::string& text, const ui::Font& font, int pixels, ui::Color color,
                std::optional<ui::Color> background) override {
    if (pixels <= 0) return;
    const QFont shown = FontAtPixels(font, pixels);
    QPainter& painter = layer_.Painter();
    painter.setFont(shown);
    painter.setPen(ui::qt::ToQColor(color));
    if (background) {
      painter.setBackgroundMode(Qt::OpaqueMode);
      painter.setBackground(ui::qt::ToQColor(*background));
    }
    layer_.Text(p.x, p.y + QFontMetrics(shown).ascent(), QString::fromStdString(text));
    painter.setBackgroundMode(Qt::TransparentMode);
    painter.setFont(font_);
  }
  // As many chords as the arc's size on the picture needs, at most sixty.
  void ArcAngles(double start, double sweep, double pixels, std::vector<double>& angles) override {
    ui::paint::ArcAngles(start, sweep, pixels, 60, angles);
  }

protected:
  // The repaint sets a pen for every element, mostly the one it had.
  void PenChanged() override {
    const sketch::Pen& pen = CurrentPen();
    if (applied_ && pen == last_) return;
    applied_ = true;
    last_ = pen;
    wideSet_ = pen.Width > 1 && pen.Style == sketch::PenStyle::Solid;
    if (wide_ && wideSet_) wide_->SetPen(ui::qt::ToQColor(pen.Color).rgba(), pen.Width);
    ui::paint::PenStyle style = ui::paint::PenStyle::Solid;
    if (pen.Style == sketch::PenStyle::Dot) style = ui::paint::PenStyle::Dot;
    if (pen.Style == sketch::PenStyle::DashDot) style = ui::paint::PenStyle::DashDot;
    layer_.SetPen({pen.Color, pen.Width, style});
  }

private:
  ui::paint::Canvas& layer_;
  QFont font_;
  std::vector<QPoint> points_;
  bool applied_ = false;
  sketch::Pen last_;
  ui::paint::WideLines* wide_;
  // The current pen is one for wide_.
  bool wideSet_ = false;
};

}  // namespace

void PaintSketch(TFormaSketch& Form, QImage& Image) {
  const TFormaSettings* settings = FormaSettings.ifCreated();
  if (!settings) return;
  // Wider lines go straight into a picture of the layout the drawing
  // layer's own thin lines are written into.
  std::optional<ui::paint::WideLines> wide;
  if (Image.format() == QImage::Format_RGB32 && Image.devicePixelRatio() == 1)
    wide.emplace(reinterpret_cast<std::uint32_t*>(Image.bits()), static_cast<int>(Image.bytesPerLine() / 4),
                 Image.width(), Image.height());
  ui::paint::Canvas layer(Image);
  LayerCanvas canvas(layer, settings->TextSize, wide ? &*wide : nullptr);
  Form.BackBuffer = {Image.width(), Image.height()};
  Form.Canvas = &canvas;
  Form.FormPaint();
  Form.Canvas = nullptr;
  layer.Flush();
}
