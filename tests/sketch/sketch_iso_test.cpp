// The sketch's contours as ISO subprograms in the memo window.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "core/memo_form.h"
#include "core/textfile.h"
#include "sketch_forms.h"
#include "ui/testing/test_platform.h"

namespace sketch_iso_test {

using namespace sketchtest;
constexpr double kPi = std::numbers::pi;

// A small sketch on an 800 × 600 bitmap at scale 1, world (0, 0) at pixel
// (400, 300): contour 2 a quarter circle closed by two lines, contour 1 one
// line, a free element and a disabled member of contour 2; the contour
// store holds a compiled contour of the main window and a cycle record.
struct Iso : SketchForms {
  TFormaMemo& memo = world.create<TFormaMemo>();
  ui::testing::RecordingView memoView{memo};
  ui::testing::RecordingView view{sketch};
  Iso() {
    PlainView(sketch);
    Add(2, 1, {0, 0, 40, 0, 0});
    Add(2, 2, {0, 0, 40, 0, kPi / 2});
    Add(0, 1, {-100, -100, -50, -100, 0});
    Add(2, 1, {0, 40, 0, 0, 0}, 0);
    Add(1, 1, {-60, 20, -20, 20, 0});
    geom.NewElement();
    geom.CurrentElement->Contour = 7;
    geom.CurrentElement->ElementType = 1;
    geom.CurrentElement->Geometry = {1, 2, 3, 4, 0};
    daten.Cycles.push_back({233, {}});
    daten.CycleTop = 0;
    memo.Memo.Lines = {"old text"};
  }
  void MouseAt(double x, double y) { MouseOver(sketch, x, y); }
  void Export(ui::Action& item) { sketch.G17Click(item); }
  std::vector<std::string> Fixture(const std::string& name) {
    std::vector<std::string> lines;
    EXPECT_TRUE(textfile::ReadLines(std::string(ZARNO_TEST_DATA) + "/sketch/" + name, lines)) << name;
    return lines;
  }
  // The contour store as the main window left it.
  void ExpectStoreAsBefore() {
    ASSERT_EQ(geom.ElementCount, 1);
    EXPECT_EQ(geom.Element(1)->Contour, 7);
    EXPECT_EQ(geom.Element(1)->Geometry, (Geometry{1, 2, 3, 4, 0}));
    EXPECT_EQ(daten.CycleTop, 0);
    EXPECT_EQ(daten.Cycles.size(), 1u);
    EXPECT_TRUE(sketch.FileLines.empty());
  }
};

TEST(SketchIso, TheHoveredContourInThePlaneOfTheItem) {
  const struct {
    const char* name;
    ui::Action TFormaSketch::*item;
    bool all;
    const char* fixture;
  } cases[] = {
      {"G17 of contour 2", &TFormaSketch::PFormatIsoG17, false, "iso_g17_contour2.txt"},
      {"G18 of contour 2", &TFormaSketch::PFormatIsoG18, false, "iso_g18_contour2.txt"},
      {"G17 of all", &TFormaSketch::PFormatIsoG17, true, "iso_g17_all.txt"},
  };
  for (const auto& c : cases) {
    Iso f;
    f.sketch.PFormatIsoAll.Checked = c.all;
    f.MouseAt(20, 1);
    f.Export(f.sketch.*c.item);
    EXPECT_EQ(f.memo.Memo.Lines, f.Fixture(c.fixture)) << c.name;
    EXPECT_FALSE(f.memo.Panel.Visible) << c.name;
    EXPECT_TRUE(f.memoView.Shown) << c.name;
    f.ExpectStoreAsBefore();
  }
}

// The element nearest the mouse, at any distance, is the one hovered.
TEST(SketchIso, NothingOverAFreeElementOrEmptySpace) {
  const struct {
    const char* name;
    double x, y;
    bool empty;
  } cases[] = {
      {"on the free element", -75, -100, false},
      {"nearest to the free element", -75, -200, false},
      {"an empty sketch", 20, 1, true},
  };
  for (const auto& c : cases) {
    Iso f;
    if (c.empty) f.sketch.ClearSketchElements();
    f.sketch.PFormatIsoAll.Checked = true;
    f.MouseAt(c.x, c.y);
    f.Export(f.sketch.PFormatIsoG17);
    EXPECT_EQ(f.memo.Memo.Lines, std::vector<std::string>{"old text"}) << c.name;
    EXPECT_FALSE(f.memoView.Shown) << c.name;
    f.ExpectStoreAsBefore();
  }
}

TEST(SketchIso, ThePlaneIsTheItemsTag) {
  Iso f;
  EXPECT_EQ(f.sketch.PFormatIsoG17.Tag, 17);
  EXPECT_EQ(f.sketch.PFormatIsoG18.Tag, 18);
  EXPECT_EQ(f.sketch.PFormatIsoG19.Tag, 19);
  f.MouseAt(-40, 20);
  f.Export(f.sketch.PFormatIsoG19);
  ASSERT_GE(f.memo.Memo.Lines.size(), 3u);
  EXPECT_EQ(f.memo.Memo.Lines[1], "SPF1");
  EXPECT_EQ(f.memo.Memo.Lines[2], "G0 Y-60 Z20");
}

}  // namespace sketch_iso_test
