// Contours built over the sketch: the new contour point by point, its arcs,
// its direction and its saving; the contour copy; the text edit of a free
// element.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "core/input_form.h"
#include "sketch_forms.h"
#include "support/input_answer.h"
#include "ui/testing/test_platform.h"

namespace sketch_contours_test {

using namespace sketchtest;
constexpr double kPi = std::numbers::pi;

// The sketch on an 800 × 600 bitmap at scale 1, world (0, 0) at pixel
// (400, 300), with no fit window, so that only elements are snapped to.
struct Contours : SketchForms {
  TFormaInput& input = world.create<TFormaInput>();
  ui::testing::RecordingView view{sketch};
  Contours() { PlainView(sketch); }
  void MouseAt(double x, double y) { MouseOver(sketch, x, y); }
  ElementT& Point(double x, double y) { return Add(0, 1, {x, y, x, y, 0}); }
  void NewContour(std::vector<std::pair<double, Geometry>> records) {
    for (const auto& [type, g] : records) {
      sketch.AddNewContourElement();
      sketch.CurrentNewContourElement->ElementType = type;
      sketch.CurrentNewContourElement->Geometry = g;
    }
  }
  std::string Contour() const { return Show(sketch.NewContourElements); }
  std::string Store() const { return Show(sketch.Elements); }
};

// ---- "Добавить точку" ("Add point") ------------------------------------------------------------

TEST(SketchNewContour, PointsGrowIntoLinesAndRepeatsAddNothing) {
  const struct {
    const char* name;
    std::vector<std::pair<double, double>> clicks;
    const char* contour;
  } cases[] = {
      {"one point", {{10, 10}}, "0 1 10 10 10 10 0"},
      {"the same point twice is one point", {{10, 10}, {10, 10}}, "0 1 10 10 10 10 0"},
      {"the first point grows into a line", {{10, 10}, {50, 20}}, "0 1 10 10 50 20 0"},
      {"three points give two lines", {{10, 10}, {50, 20}, {-30, 40}},
       "0 1 10 10 50 20 0 | 0 1 50 20 -30 40 0"},
      {"the last end again adds nothing", {{10, 10}, {50, 20}, {50, 20}}, "0 1 10 10 50 20 0"},
      {"back to the start closes", {{10, 10}, {50, 20}, {-30, 40}, {10, 10}},
       "0 1 10 10 50 20 0 | 0 1 50 20 -30 40 0 | 0 1 -30 40 10 10 0"},
  };
  for (const auto& c : cases) {
    Contours f;
    f.Point(10, 10);
    f.Point(50, 20);
    f.Point(-30, 40);
    for (const auto& [x, y] : c.clicks) {
      f.MouseAt(x, y);
      f.sketch.PCreateBlockPointClick();
    }
    EXPECT_EQ(f.Contour(), c.contour) << c.name;
    EXPECT_GT(f.view.Repaints, 0) << c.name;
  }
}

TEST(SketchNewContour, APointWithinAThousandthOfTheEndAddsNothing) {
  Contours f;
  f.Point(50.0005, 20);
  f.NewContour({{1, {0, 0, 50, 20, 0}}});
  f.MouseAt(50, 20);
  f.sketch.PCreateBlockPointClick();
  EXPECT_EQ(f.sketch.SnapPoint.x, 50.0005);
  EXPECT_EQ(f.Contour(), "0 1 0 0 50 20 0");
  f.Point(50.002, 20).Enabled = 1;
  f.sketch.Elements.at(1)->Geometry = {70, 70, 70, 70, 0};
  f.sketch.PCreateBlockPointClick();
  EXPECT_EQ(f.Contour(), "0 1 0 0 50 20 0 | 0 1 50 20 50.002 20 0");
}

TEST(SketchNewContour, ACommandInProgressGoesOneLevelBackFirst) {
  Contours f;
  f.Point(10, 10);
  f.sketch.ComboBoxIndex.ItemIndex = 1;
  f.sketch.ComboBoxIndexChange();
  f.sketch.StringGrid.Cells[0][1] = "5";
  f.MouseAt(10, 10);
  f.sketch.PCreateBlockPointClick();
  // The typed value goes, the command stays.
  EXPECT_EQ(f.sketch.StringGrid.Cells[0][1], "");
  EXPECT_EQ(f.sketch.CommandCode, 102);
  f.sketch.PCreateBlockPointClick();
  EXPECT_EQ(f.sketch.CommandCode, 0);
  EXPECT_EQ(f.Contour(), "0 1 10 10 10 10 0");
}

TEST(SketchNewContour, AnEmptySketchSnapsToTheFrameOfTheDefaultFitWindow) {
  SketchForms f;
  ui::testing::RecordingView view{f.sketch};
  f.sketch.FormResize(800, 600);
  double sx = 0, sy = 0;
  f.sketch.SketchWorldToScreen(-99, 49, sx, sy);
  f.sketch.MousePixel = {static_cast<int>(sx), static_cast<int>(sy)};
  f.sketch.PCreateBlockPointClick();
  EXPECT_EQ(Show(f.sketch.NewContourElements), "0 1 -100 50 -100 50 0");
}

// ---- "Добавить дугу между точками" ("Add arch between points") and "Изменить направление" ("Change direction") ----

TEST(SketchNewContour, TheArcToggleGoesLineCounterClockwiseClockwiseLine) {
  Contours f;
  f.Add(0, 2, {0, 0, 10, 0, 0});
  f.NewContour({{1, {10, 0, 0, 10, 0}}});
  f.MouseAt(-10, 0);
  const char* expected[] = {"0 2 0 0 10 0 1.570796327", "0 2 0 0 -10 0 1.570796327", "0 1 10 0 0 10 0",
                            "0 2 0 0 10 0 1.570796327"};
  for (const char* e : expected) {
    f.sketch.PCreateBlockCircleClick();
    EXPECT_EQ(f.Contour(), e);
  }
}

TEST(SketchNewContour, TheArcToggleNeedsBothEndsOnTheSnappedCircle) {
  const struct {
    const char* name;
    Geometry snapped;
    Geometry line;
    bool bends;
  } cases[] = {
      {"both ends on it", {0, 0, 10, 0, 0}, {10, 0, 0, 10, 0}, true},
      {"an end 0.001 off", {0, 0, 10, 0, 0}, {10.001, 0, 0, 10, 0}, true},
      {"an end 0.002 off", {0, 0, 10, 0, 0}, {10.002, 0, 0, 10, 0}, false},
      {"a clockwise circle counts by its size", {0, 0, -10, 0, 0}, {10, 0, 0, 10, 0}, true},
  };
  for (const auto& c : cases) {
    Contours f;
    f.Add(0, 2, c.snapped);
    f.NewContour({{1, c.line}});
    f.MouseAt(-10, 0);
    f.sketch.PCreateBlockCircleClick();
    EXPECT_EQ(f.sketch.NewContourElements.at(1)->ElementType, c.bends ? 2 : 1) << c.name;
  }
  // Over a line nothing bends, and an empty new contour does nothing.
  Contours f;
  f.Add(0, 1, {-20, -20, 20, 20, 0});
  f.MouseAt(0, 0);
  f.sketch.PCreateBlockCircleClick();
  EXPECT_EQ(f.Contour(), "");
  f.NewContour({{1, {-20, -20, 20, 20, 0}}});
  f.sketch.PCreateBlockCircleClick();
  EXPECT_EQ(f.Contour(), "0 1 -20 -20 20 20 0");
}

TEST(SketchNewContour, TheDirectionTurnsEveryRecordAndTheirOrder) {
  Contours f;
  f.NewContour({{1, {10, 10, 50, 20, 0}}, {1, {50, 20, -30, 40, 0}}, {2, {0, 0, 5, 0, kPi / 2}}});
  f.sketch.PCreateBlockDirectClick();
  EXPECT_EQ(f.Contour(), "0 2 0 0 -5 1.570796327 0 | 0 1 -30 40 50 20 0 | 0 1 50 20 10 10 0");
  EXPECT_EQ(f.sketch.WorkCount, 0);
  f.sketch.PCreateBlockDirectClick();
  EXPECT_EQ(f.Contour(), "0 1 10 10 50 20 0 | 0 1 50 20 -30 40 0 | 0 2 0 0 5 0 1.570796327");
}

// ---- "Сохранить" ("Save") -----------------------------------------------------------------

TEST(SketchNewContour, SavingStoresUnderTheSmallestFreeNumber) {
  Contours f;
  f.Add(1, 1, {0, 0, 1, 1, 0});
  f.Add(3, 1, {0, 0, 1, 1, 0});
  f.NewContour({{1, {10, 10, 50, 20, 0}}, {1, {50, 20, -30, 40, 0}}});
  f.sketch.Modified = false;
  f.sketch.PCreateBlockSaveClick();
  EXPECT_EQ(f.Store(), "1 1 0 0 1 1 0 | 3 1 0 0 1 1 0 | 2 1 10 10 50 20 0 | 2 1 50 20 -30 40 0");
  EXPECT_EQ(f.sketch.NewContourCount, 0);
  EXPECT_TRUE(f.sketch.Modified);
  // Nothing to save.
  f.sketch.PCreateBlockSaveClick();
  EXPECT_EQ(f.sketch.ElementCount, 4);
}

TEST(SketchNewContour, NoFreeNumberOrAFullStoreKeepsTheNewContour) {
  {
    Contours f;
    for (int n = 1; n <= 254; ++n) f.Add(n, 1, {0, 0, 1, 1, 0});
    f.NewContour({{1, {10, 10, 50, 20, 0}}});
    f.sketch.PCreateBlockSaveClick();
    EXPECT_EQ(f.sketch.ElementCount, 254);
    EXPECT_EQ(f.Contour(), "0 1 10 10 50 20 0");
  }
  Contours f;
  while (f.sketch.ElementCount < TFormaSketch::MaxElements - 1) f.sketch.AddSketchElement();
  f.NewContour({{1, {10, 10, 50, 20, 0}}, {1, {50, 20, -30, 40, 0}}});
  f.sketch.PCreateBlockSaveClick();
  EXPECT_EQ(f.sketch.ElementCount, TFormaSketch::MaxElements);
  EXPECT_EQ(f.sketch.CurrentElement->Contour, 1);
  EXPECT_EQ(f.Contour(), "0 1 10 10 50 20 0 | 0 1 50 20 -30 40 0");
}

// ---- "Копировать контур" ("Copy contour") ----

TEST(SketchContourCopy, TheHoveredContourMovesByFiveUnderANewNumber) {
  const struct {
    const char* name;
    std::vector<std::pair<double, Geometry>> contour;
    const char* copy;
  } cases[] = {
      {"a full circle", {{2, {0, 0, 10, 0, 0}}}, "2 2 5 5 10 0 0"},
      {"lines", {{1, {-10, 0, 10, 0, 0}}, {1, {10, 0, 10, 20, 0}}}, "2 1 -5 5 15 5 0 | 2 1 15 5 15 25 0"},
      {"an arc keeps its radius and angles", {{2, {0, 0, -10, 0, 1}}}, "2 2 5 5 -10 0 1"},
  };
  for (const auto& c : cases) {
    Contours f;
    f.Add(1, 1, {100, 100, 120, 100, 0});
    for (const auto& [type, g] : c.contour) f.Add(3, type, g);
    f.Add(0, 1, {200, 200, 220, 200, 0});
    f.MouseAt(10, 0);
    f.sketch.SnapToElements();
    ASSERT_EQ(f.sketch.SnapContour, 3) << c.name;
    const std::string before = f.Store();
    f.sketch.PCreateBlockCopyClick();
    EXPECT_EQ(f.Store(), before + " | " + c.copy) << c.name;
  }
}

// A copy is a new, enabled element, also of a disabled member.
TEST(SketchContourCopy, DisabledMembersAreCopiedAndFreeElementsOrFullNumbersAreNot) {
  Contours f;
  f.Add(1, 1, {-10, 0, 10, 0, 0});
  f.Add(1, 1, {10, 0, 10, 20, 0}, 0);
  f.MouseAt(-10, 0);
  f.sketch.SnapToElements();
  f.sketch.PCreateBlockCopyClick();
  EXPECT_EQ(f.Store(), "1 1 -10 0 10 0 0 | 1 1 10 0 10 20 0 off | 2 1 -5 5 15 5 0 | 2 1 15 5 15 25 0");

  Contours free;
  free.Add(0, 1, {-10, 0, 10, 0, 0});
  free.MouseAt(-10, 0);
  free.sketch.SnapToElements();
  free.sketch.PCreateBlockCopyClick();
  EXPECT_EQ(free.sketch.ElementCount, 1);

  Contours full;
  for (int n = 1; n <= 254; ++n) full.Add(n, 1, {-10, 0, 10, 0, 0});
  full.MouseAt(-10, 0);
  full.sketch.SnapToElements();
  full.sketch.PCreateBlockCopyClick();
  EXPECT_EQ(full.sketch.ElementCount, 254);
}

// ---- The text edit ---------------------------------------------------------------

TEST(SketchTextEdit, OfferedTextsAnswersAndResults) {
  const struct {
    const char* name;
    double type;
    Geometry g;
    const char* offered;
    std::optional<std::string> answer;
    const char* result;  // the element afterwards
  } cases[] = {
      {"a point moves both ends", 1, {10, 20, 10, 20, 0}, "x10   y20", "x15 y20", "0 1 15 20 15 20 0"},
      {"a key is a word that begins as it", 1, {10, 20, 10, 20, 0}, "x10   y20", "x1=15", "0 1 1 20 1 20 0"},
      {"a line end", 1, {0, 0, 10, 5, 0}, "x1=0   y1=0   x2=10   y2=5", "x1=0   y1=0   x2=20   y2=5",
       "0 1 0 0 20 5 0"},
      {"keys in lower case and without values", 1, {0, 0, 10, 5, 0}, "x1=0   y1=0   x2=10   y2=5", "y1 -3",
       "0 1 0 -3 10 5 0"},
      {"an arc in degrees", 2, {1, 2, 3, 0, kPi / 2}, "xc=1   yc=2   rc=3   a1=0   a2=90", "a2=180 rc=-3",
       "0 2 1 2 -3 0 3.141592654"},
      {"an arc ignores line keys", 2, {1, 2, 3, 0, kPi / 2}, "xc=1   yc=2   rc=3   a1=0   a2=90", "x1=50",
       "0 2 1 2 3 0 1.570796327"},
      {"the offered text confirmed as it is", 1, {0.123456, 0, 1, 0, 0}, "x1=0.1235   y1=0   x2=1   y2=0",
       "x1=0.1235   y1=0   x2=1   y2=0", "0 1 0.123456 0 1 0 0"},
      {"a change below a thousandth", 1, {0, 0, 10, 5, 0}, "x1=0   y1=0   x2=10   y2=5", "x2=10.0009",
       "0 1 0 0 10 5 0"},
      {"garbage", 1, {0, 0, 10, 5, 0}, "x1=0   y1=0   x2=10   y2=5", "abc ###", "0 1 0 0 10 5 0"},
      {"cancel", 1, {0, 0, 10, 5, 0}, "x1=0   y1=0   x2=10   y2=5", std::nullopt, "0 1 0 0 10 5 0"},
  };
  for (const bool copy : {false, true}) {
    for (const auto& c : cases) {
      Contours f;
      f.Add(0, c.type, c.g);
      SlotList<ElementT> before;
      before.Append();
      before.Current->ElementType = c.type;
      before.Current->Geometry = c.g;
      f.sketch.Modified = false;
      f.MouseAt(c.type == 2 ? 1 : c.g[0], c.type == 2 ? 5 : c.g[1]);
      f.sketch.SnapToElements();
      ASSERT_EQ(f.sketch.SnapElementIndex, 1) << c.name;
      std::string offered, caption = "?";
      f.world.Platform.expectModal([&](ui::Form&) {
        offered = f.input.Edit.Text;
        caption = f.input.PanelInfo.Caption;
        AnswerInput(f.input, c.answer);
      });
      copy ? f.sketch.PEditCopyClick() : f.sketch.PEditClick();
      EXPECT_EQ(offered, c.offered) << c.name;
      EXPECT_EQ(caption, "") << c.name;
      const std::string original = Show(before);
      const bool changed = original != c.result;
      if (copy)
        EXPECT_EQ(f.Store(), changed ? original + " | " + c.result : original) << c.name;
      else
        EXPECT_EQ(f.Store(), c.result) << c.name;
      EXPECT_EQ(f.sketch.Modified, changed) << c.name << (copy ? " (copy)" : "");
      f.world.Platform.expectAllUsed();
    }
  }
}

TEST(SketchTextEdit, AContourMemberOrEmptySpaceAsksNothing) {
  Contours f;
  f.Add(4, 1, {0, 0, 10, 5, 0});
  f.MouseAt(0, 0);
  f.sketch.SnapToElements();
  f.sketch.PEditClick();
  f.sketch.PEditCopyClick();
  f.sketch.SnapElementIndex = 0;
  f.sketch.PEditClick();
  EXPECT_EQ(f.world.Platform.ModalRuns, 0);
  EXPECT_EQ(f.Store(), "4 1 0 0 10 5 0");
}

}  // namespace sketch_contours_test
