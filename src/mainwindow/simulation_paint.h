#pragma once
// The milling simulation's pixels on the main window's two view pictures.
#include <QImage>
#include <functional>

#include "mainwindow/simulation_form.h"

// Paints into the draw bitmap and the simulation bitmap; a copy to the
// screen is handed to Shown with the picture and the rectangle.
class SimulationPicture : public SimulationCanvas {
public:
  SimulationPicture(QImage& DrawBitmap, QImage& SimulationBitmap) : draw_(DrawBitmap), simulation_(SimulationBitmap) {}
  std::function<void(const QImage& picture, int left, int top, int right, int bottom)> Shown;

  void Fill(Picture picture, ui::Color colour) override;
  void FillRect(Picture picture, int left, int top, int right, int bottom, ui::Color colour) override;
  void SetPixel(Picture picture, int x, int y, ui::Color colour) override;
  void CopyDrawToSimulation() override;
  void DrawDisc(int left, int top, int right, int bottom, ui::Color colour) override;
  void DrawFrame(int left, int top, int right, int bottom, ui::Color colour) override;
  void Show(Picture picture, int left, int top, int right, int bottom) override;

private:
  QImage& image(Picture picture) { return picture == Picture::Draw ? draw_ : simulation_; }
  QImage& draw_;
  QImage& simulation_;
};
