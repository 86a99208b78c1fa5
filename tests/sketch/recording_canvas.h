#pragma once
// A sketch canvas that writes down what is drawn, one call a line:
// "pen c w s", "line x,y x,y", "poly n x,y x,y" (first and last point),
// "rect x,y x,y", "fill x,y x,y c", "text x,y t",
// "font x,y t face pixels colour background" (background -1 for none).
#include <string>
#include <vector>

#include "sketch/sketch_canvas.h"

namespace sketchtest {

class RecordingCanvas : public sketch::Canvas {
public:
  std::vector<std::string> Calls;
  std::vector<std::vector<sketch::Pixel>> Polylines;
  int Height = 14;

  static std::string P(sketch::Pixel p) { return std::to_string(p.x) + "," + std::to_string(p.y); }
  void Line(sketch::Pixel a, sketch::Pixel b) override { Calls.push_back("line " + P(a) + " " + P(b)); }
  void Polyline(const std::vector<sketch::Pixel>& points) override {
    Polylines.push_back(points);
    Calls.push_back("poly " + std::to_string(points.size()) + " " + P(points.front()) + " " + P(points.back()));
  }
  void Rectangle(sketch::Pixel a, sketch::Pixel b) override { Calls.push_back("rect " + P(a) + " " + P(b)); }
  void FilledRectangle(sketch::Pixel a, sketch::Pixel b, ui::Color fill) override {
    Calls.push_back("fill " + P(a) + " " + P(b) + " " + std::to_string(fill));
  }
  void Text(sketch::Pixel p, const std::string& text, ui::Color, ui::Color) override {
    Calls.push_back("text " + P(p) + " " + text);
  }
  int TextHeight() const override { return Height; }
  void FontText(sketch::Pixel p, const std::string& text, const ui::Font& font, int pixels, ui::Color color,
                std::optional<ui::Color> background) override {
    Calls.push_back("font " + P(p) + " " + text + " " + font.Name + " " + std::to_string(pixels) + " " +
                    std::to_string(color) + " " + (background ? std::to_string(*background) : "-1"));
  }
  // The calls joined by " | ".
  std::string Joined() const {
    std::string out;
    for (const auto& c : Calls) out += (out.empty() ? "" : " | ") + c;
    return out;
  }

protected:
  void PenChanged() override {
    const sketch::Pen& p = CurrentPen();
    Calls.push_back("pen " + std::to_string(p.Color) + " " + std::to_string(p.Width) + " " +
                    std::to_string(static_cast<int>(p.Style)));
  }
};

}  // namespace sketchtest
