// Road 5: `zarno --dxf FILE` → "Показать геометрию в редакторе" ("View Geometry in Editor") → the capture
// window chains a contour and saves it → the contour editor writes it as a
// .geo file → every window closed, the program ends.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <string>
#include <vector>

#include "app/all_forms.h"
#include "roads/road.h"
#include "roads/road_steps.h"

namespace road5_stand_alone_window_test {

using roads::Road;
using roads::WindowOf;

// A plate 200 × 100 of four lines, as a minimal DXF drawing.
std::string PlateDxf() {
  std::string dxf = "0\r\nSECTION\r\n2\r\nENTITIES\r\n";
  const double corners[5][2] = {{0, 0}, {200, 0}, {200, 100}, {0, 100}, {0, 0}};
  for (int i = 0; i < 4; ++i)
    dxf += "0\r\nLINE\r\n8\r\n0\r\n10\r\n" + std::to_string(corners[i][0]) + "\r\n20\r\n" +
           std::to_string(corners[i][1]) + "\r\n11\r\n" + std::to_string(corners[i + 1][0]) + "\r\n21\r\n" +
           std::to_string(corners[i + 1][1]) + "\r\n";
  return dxf + "0\r\nENDSEC\r\n0\r\nEOF\r\n";
}

TEST(Road5, StandAloneDxfToTheCaptureWindowToTheContourEditorToAGeoFile) {
  Road road;
  TempFolder temp;
  const std::string drawing = temp.path("plate.dxf"), geo = temp.path("plate.geo");
  WriteFile(drawing, PlateDxf());
  road.world.Platform.answerFile(geo);  // the contour editor's Save As
  int handedOver = 0, chained = 0;
  const int rc = road.run({StartRequest::Window::Dxf, drawing}, [&] {
    road.step("the drawing read into the DXF window");
    ASSERT_EQ(FormaDxf->ElementCount, 4);
    Road::WhenModal(*FormaViewer, [&] {
      road.step("chaining the plate in the capture window");
      handedOver = FormaViewer->SourceCount;
      ASSERT_TRUE(roads::PointInCapture(100, 0)) << "the pointer never rested on the plate's side";
      Road::Click(*FormaViewer, "ActionCreateGeomBlock");
      chained = FormaViewer->ContourElementCount;
      auto* name = WindowOf(*FormaViewer)->findChild<QLineEdit*>("EditBlockName");
      name->setText("plate");
      Q_EMIT name->textEdited("plate");
      road.step("saving the chained contour");
      Road::Click(*FormaViewer, "SpeedButtonSave");
      Road::WhenModal(*FormaEditor, [&] {
        // It opens maximised and paints before the user reaches its menu.
        Road::Pause(300);
        road.step("the contour editor's Save As");
        Road::Click(*FormaEditor, "PSaveAs");
        road.step("closing the contour editor");
        Road::Click(*FormaEditor, "PClose");
      });
      road.step("the contour editor from the capture window");
      Road::Click(*FormaViewer, "ActionCreateGeomEditor");
      road.step("closing the capture window");
      Road::Click(*FormaViewer, "SpeedButtonClose");
    });
    road.step("Показать геометрию в редакторе");
    Road::Click(*FormaDxf, "PGeomCreate");
    road.step("closing the DXF window");
    Road::Click(*FormaDxf, "PClose");
  });
  ASSERT_FALSE(road.stopped());
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(handedOver, 4);
  EXPECT_GE(chained, 4) << "the plate's four lines, the picked one maybe split where it was picked";
  const std::string saved = FileBytes(geo);
  EXPECT_NE(saved.find("(plate)"), std::string::npos) << saved;
  EXPECT_NE(saved.find("x200"), std::string::npos) << saved;
  EXPECT_FALSE(Forma);
  road.world.Platform.expectAllUsed();
}

}  // namespace road5_stand_alone_window_test
