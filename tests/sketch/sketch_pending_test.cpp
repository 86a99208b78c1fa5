// Methods of the sketch whose bodies are still empty, each with the work that
// fills it. While a method is listed it must change nothing; whoever fills one
// removes its entry.
#include <gtest/gtest.h>

#include "sketch_forms.h"
#include "ui/testing/test_platform.h"

namespace sketch_pending_test {

using namespace sketchtest;

const struct {
  const char* method;
  void (TFormaSketch::*call)();
  const char* filler;
} kPendingMethods[] = {
    {"PreviewConstruction", &TFormaSketch::PreviewConstruction,
     "Drawing points, lines, circles and arcs in the sketch: preview, clicks and commit"},
    {"StepBack", &TFormaSketch::StepBack,
     "Drawing points, lines, circles and arcs in the sketch: preview, clicks and commit"},
    {"DrawTextScanPreview", &TFormaSketch::DrawTextScanPreview,
     "Sketch contours, ISO export from the sketch, and text traced into contours"},
};

// What any of them would change once it works.
std::string Fingerprint(const TFormaSketch& s, const ui::testing::RecordingView& view) {
  std::string out;
  for (double v : {s.Scale, s.OriginX, s.OriginY, s.OffsetX, s.OffsetY, s.FitWindow.X1, s.FitWindow.Y2,
                   s.SnapPoint.x, s.SnapPoint.y, s.Box.ResultType, s.Box.ResultGeometry[0], s.Box.ResultGeometry[2],
                   s.Picks[1].ElementType, s.TextPosition.x})
    out += DataTextServices::FormatNumber(9, v) + " ";
  out += std::to_string(s.ZoomDirection) + " " + std::to_string(s.CommandCode) + " " +
         std::to_string(s.NewContourCount) + " " + std::to_string(s.EditElementIndex) + " " + s.MeasureText1 + "|" +
         s.MeasureText2 + "|" + std::to_string(s.Painting) + " " + std::to_string(view.Repaints) + " " +
         std::to_string(s.GroupBoxScan.Visible) + " " + std::to_string(s.SpeedButtonTextPos.Checked);
  for (const auto& column : s.StringGrid.Cells) out += "|" + column[0] + "=" + column[1];
  return out;
}

TEST(SketchPending, ListedMethodsStillDoNothing) {
  SketchForms f;
  TFormaSketch& s = f.sketch;
  ui::testing::RecordingView view(s);
  f.Add(0, 1, {0, 0, 100, 50, 0});
  f.Add(3, 2, {10, 10, 5, 0, 1});
  // A point being built into a new contour, command 1.1 with typed values,
  // a held zoom button, a picked element, a text being placed.
  s.AddNewContourElement();
  s.AddNewContourElement();
  s.CommandCode = 101;
  s.StringGrid.Cells[0][0] = "X";
  s.StringGrid.Cells[1][0] = "Y";
  s.StringGrid.Cells[0][1] = "4";
  s.StringGrid.Cells[1][1] = "7";
  s.Picks[1].ElementType = 1;
  s.ZoomDirection = 1;
  s.Scale = 3;
  s.OriginX = 5;
  s.OffsetX = 400;
  s.OffsetY = 300;
  s.BackBuffer = {800, 600};
  s.CursorPoint = {20, 30};
  s.MousePixel = {40, 50};
  s.GroupBoxScan.Visible = true;
  s.SpeedButtonTextPos.Checked = true;
  for (const auto& pending : kPendingMethods) {
    const std::string before = Fingerprint(s, view);
    (s.*pending.call)();
    EXPECT_EQ(Fingerprint(s, view), before)
        << pending.method << " works now: remove it from the pending list (" << pending.filler << ")";
  }
}

}  // namespace sketch_pending_test
