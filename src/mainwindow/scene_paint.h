#pragma once
// The whole picture of the main window's view: tool path, contours, buffer,
// blank, grid, pick, cursor and its texts, drawn off screen in one pass.
#include <QImage>

#include "contours/geom_form.h"
#include "mainwindow/main_form.h"
#include "mainwindow/view_paint.h"

class TFormaSettings;

// Draws the scene into DrawBitmap, which the window then copies in one step.
// While the form's DrawFrozen is set the picture is left as it is. The
// colours are the settings window's, read at every paint (black without it).
void DrawScene(QImage& DrawBitmap, TForma& form);

// The scene's steps and parts, in the order DrawScene runs them.
class ScenePainter {
public:
  ScenePainter(QImage& picture, TForma& form, const TFormaSettings* settings);

  void Run();

  void DrawProgramElements();
  void DrawContourElements();
  void DrawHoleDiameters(const TFormaGeom::GeomT& e);
  void DrawBuffer();
  void DrawEquidistant();
  void DrawBlank();
  void DrawRadiusDrag();
  void DrawGrid();
  void DrawPickedElement();
  void DrawCursor();
  void DrawMagnifier();
  void DrawZoomWindow();
  void DrawCursorInfo();

  ViewPainter& Painter() { return painter_; }

private:
  struct PenT {
    ui::Color Color = 0;
    int Width = 1;
    ViewPenStyle Style = ViewPenStyle::Solid;
  };
  ui::Color Role(ui::Color TFormaSettings::*field) const;
  void Pen(ui::Color color, int width, ViewPenStyle style);
  void ApplyPen() { painter_.SetPen(pen_.Color, pen_.Width, pen_.Style); }
  // A line or an arc of type and five values at one Z.
  void DrawElement(double type, const std::array<double, 5>& g, double z);
  void DrawHoleCycle(const TForma::GeomT& e, const TForma::HoleCycleT& hole, bool stepped);
  bool ContourTableShown() const;
  int ContourTableRow() const;

  QImage& picture_;
  TForma& form_;
  const TFormaSettings* settings_;
  const TFormaGeom* geom_;
  ViewPainter painter_;
  PenT pen_;
  // The start point of the picked contour; 65535 while not known.
  double startX_ = NoValue, startY_ = NoValue;
};
