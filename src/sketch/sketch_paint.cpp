#include "sketch/sketch_paint.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <vector>

#include "core/forms.h"
#include "core/settings_form.h"
#include "sketch/sketch_form.h"
#include "ui/paint/canvas.h"
#include "ui/qt/qt_colors.h"

namespace {

// The sketch's shapes on the shared drawing layer.
class LayerCanvas : public sketch::Canvas {
public:
  LayerCanvas(ui::paint::Canvas& layer, int textSize) : layer_(layer), font_("Tahoma") {
    font_.setPointSize(std::max(1, textSize));
  }

  void Line(sketch::Pixel a, sketch::Pixel b) override { layer_.Line({a.x, a.y}, {b.x, b.y}); }
  void Polyline(const std::vector<sketch::Pixel>& points) override {
    // A wider pen strokes a polyline as one path, at several times the cost
    // of its chords as lines; the lines leave out only a pixel at some of
    // the joins (under 2 % of an arc's pixels at 2 px).
    if (CurrentPen().Width > 1 && CurrentPen().Style == sketch::PenStyle::Solid) {
      for (std::size_t i = 1; i < points.size(); ++i)
        layer_.Line({points[i - 1].x, points[i - 1].y}, {points[i].x, points[i].y});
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
};

}  // namespace

void PaintSketch(TFormaSketch& Form, QImage& Image) {
  const TFormaSettings* settings = FormaSettings.ifCreated();
  if (!settings) return;
  ui::paint::Canvas layer(Image);
  LayerCanvas canvas(layer, settings->TextSize);
  Form.BackBuffer = {Image.width(), Image.height()};
  Form.Canvas = &canvas;
  Form.FormPaint();
  Form.Canvas = nullptr;
  layer.Flush();
}
