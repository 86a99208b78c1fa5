// The model's extracted elements as the main window's external geometry:
// what the object reads and writes in the model window's store, and that a
// store freed under the main window leaves it nothing to reach into.
#include <gtest/gtest.h>

#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "external_view_world.h"
#include "mainwindow/main_form.h"
#include "mainwindow/model_geometry.h"
#include "model3d/model_form.h"
#include "support/extracted_elements.h"

namespace model_geometry_test {

using E = ExternalGeometry::ElementT;
constexpr double kPi = std::numbers::pi;

E Line(double x1, double y1, double x2, double y2) {
  E e;
  e.ElementType = 1;
  e.Geometry = {x1, y1, x2, y2, 0};
  return e;
}
E Circle(double cx, double cy, double r) {
  E e;
  e.ElementType = 2;
  e.Geometry = {cx, cy, r, 0, 2 * kPi};
  return e;
}

TEST(ModelGeometry, WithoutTheModelWindowTheSourceHoldsNothing) {
  ExternalViewWorld w;
  ExternalGeometry& g = *w.main.ModelGeometry;
  E e;
  EXPECT_FALSE(g.Shown());
  EXPECT_EQ(g.Count(), 0);
  EXPECT_FALSE(g.Element(1, e));
  EXPECT_FALSE(g.Visible(1));
  EXPECT_EQ(g.Generation(), 0u);
  g.SetIgnoreFlag(1, true);
  g.SetGroupMark(1, 1);
  g.ClearGroupMarks();
  std::vector<std::string> items = {"12"};
  g.FillHoleList(items);
  EXPECT_EQ(items, (std::vector<std::string>{"12"}));
  EXPECT_FALSE(g.TakeFitRequest());
}

TEST(ModelGeometry, ReadsAndMarksTheExtractedElementsInPlace) {
  ExternalViewWorld w;
  TFormaModel& model = w.world.create<TFormaModel>();
  ExternalGeometry& g = *w.main.ModelGeometry;
  EXPECT_FALSE(g.Shown()) << "no elements";

  E line = Line(0, 0, 10, 0);
  line.Contour = 4;
  line.Compensation = 2;
  E arc = Circle(5, 5, -3);
  arc.Z = 7.5;
  ExtractElements(model, {line, arc, Line(0, 10, 10, 10)});
  EXPECT_TRUE(g.Shown());
  model.SpeedButtonParent.Checked = false;
  EXPECT_FALSE(g.Shown()) << "the parent button up";
  model.SpeedButtonParent.Checked = true;
  ASSERT_EQ(g.Count(), 3);

  E e;
  ASSERT_TRUE(g.Element(1, e));
  EXPECT_EQ(e.ElementType, 1);
  EXPECT_EQ(e.Contour, 4);
  EXPECT_EQ(e.Compensation, 2);
  EXPECT_FALSE(e.Ignored);
  ASSERT_TRUE(g.Element(2, e));
  EXPECT_EQ(e.ElementType, 2);
  EXPECT_EQ(e.Geometry, arc.Geometry) << "the radius keeps its sign";
  EXPECT_EQ(e.Z, 7.5);
  EXPECT_FALSE(g.Element(0, e));
  EXPECT_FALSE(g.Element(4, e));
  EXPECT_TRUE(g.Visible(1)) << "the model window filters nothing";

  // An empty slot offers nothing and takes no writes.
  model.ExtractedElements[3].reset();
  EXPECT_FALSE(g.Element(3, e));
  EXPECT_FALSE(g.Visible(3));
  g.SetIgnoreFlag(3, true);
  g.SetGroupMark(3, 1);

  // Only the low byte of the model's flag is the main window's.
  TFormaModel::ExtractedElementT& first = *model.ExtractedElements[1];
  first.Enabled = 0x1200;
  ASSERT_TRUE(g.Element(1, e));
  EXPECT_TRUE(e.Ignored);
  model.CurrentExtractedElement = nullptr;
  g.SetIgnoreFlag(1, false);
  EXPECT_EQ(first.Enabled, 0x1201);
  EXPECT_EQ(model.CurrentExtractedElement, &first) << "made current before the write";
  g.SetIgnoreFlag(1, true);
  EXPECT_EQ(first.Enabled, 0x1200);

  // The group mark is the model's double.
  TFormaModel::ExtractedElementT& second = *model.ExtractedElements[2];
  g.SetGroupMark(2, 2);
  EXPECT_EQ(second.Mark, 2.0);
  EXPECT_EQ(model.CurrentExtractedElement, &second);
  ASSERT_TRUE(g.Element(2, e));
  EXPECT_EQ(e.GroupMark, 2);
  g.SetGroupMark(1, 1);
  g.ClearGroupMarks();
  EXPECT_EQ(first.Mark + second.Mark, 0);
  EXPECT_FALSE(g.TakeFitRequest());

  // Every extraction and every free is a new store.
  std::uint64_t generation = g.Generation();
  ExtractElements(model, {Line(0, 20, 10, 20)});
  EXPECT_NE(g.Generation(), generation);
  generation = g.Generation();
  model.FreeExtractedElements();
  EXPECT_NE(g.Generation(), generation);
  EXPECT_EQ(g.Count(), 0);
  EXPECT_FALSE(g.Shown());
}

TEST(ModelGeometry, TheHoleListIsTheModelWindowsBuiltWhenEmpty) {
  ExternalViewWorld w;
  TFormaModel& model = w.world.create<TFormaModel>();
  ExternalGeometry& g = *w.main.ModelGeometry;
  E half = Circle(0, 0, 10);
  half.Geometry[4] = kPi;
  ExtractElements(model, {Circle(0, 0, 3), half, Circle(20, 0, -6), Circle(40, 0, 6), Line(0, 0, 5, 5)});
  std::vector<std::string> items = {"99"};
  g.FillHoleList(items);
  EXPECT_EQ(items, (std::vector<std::string>{"12", "6"}));
  EXPECT_EQ(model.ListBoxDrill.Items, items);
  // A list the model window holds is taken as it is.
  model.ListBoxDrill.Items = {"8"};
  g.FillHoleList(items);
  EXPECT_EQ(items, (std::vector<std::string>{"8"}));
  // A free empties it with the elements.
  model.SpeedButtonSelectFaceClick();
  EXPECT_TRUE(model.ListBoxDrill.Items.empty());
}

// Every way the model window frees its elements under the main window: the
// main window's picks, groups and paints afterwards reach neither the freed
// elements nor those extracted after them at the same numbers.
TEST(ModelGeometry, AFreedStoreLeavesTheMainWindowNothingToReachInto) {
  struct Case {
    const char* name;
    std::function<void(TFormaModel&)> free;
    bool extractAgain;
  };
  const Case cases[] = {
      {"\"Отменить\"", [](TFormaModel& m) { m.SpeedButtonSelectFaceClick(); }, false},
      {"\"Отменить\", then a new extraction", [](TFormaModel& m) { m.SpeedButtonSelectFaceClick(); }, true},
      {"a new model", [](TFormaModel& m) { m.ClearModel(); }, false},
      {"a new model, then a new extraction", [](TFormaModel& m) { m.ClearModel(); }, true},
      {"a selection mode chosen, then a new extraction", [](TFormaModel& m) { m.SelectPlanClick(); }, true},
  };
  // A square of side 40 and a hole of radius 5 in it.
  const std::vector<E> part = {Line(0, 0, 40, 0), Line(40, 0, 40, 40), Line(40, 40, 0, 40), Line(0, 40, 0, 0),
                               Circle(20, 20, 5), Circle(30, 30, 5)};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExternalViewWorld w;
    TFormaModel& model = w.world.create<TFormaModel>();
    ExtractElements(model, part);

    // Ctrl+1 chains the square; Ctrl+3 groups the holes of the picked
    // radius, and the main window keeps that pick.
    w.MouseAt(20, 0);
    w.main.ActionGroupBlockExecute();
    ASSERT_EQ(w.main.Buffer.Count, 5);
    w.MouseAt(25, 20);
    w.main.ActionGroupHoleExecute();
    ASSERT_EQ(w.main.HoleRadius, 5);
    ASSERT_EQ(model.ExtractedElements[5]->Mark, 1);
    w.main.ClearContourBuffer();
    w.main.SnapToNearestElement();
    ASSERT_EQ(w.main.Picked.Kind, TForma::kModelPick);
    const TForma::ElementHandle picked = w.main.Picked.Source;

    c.free(model);
    if (c.extractAgain) ExtractElements(model, part);
    EXPECT_FALSE(w.main.ElementReferenceCurrent(TForma::kModelPick, picked));

    // The join works on the pick the main window holds from before.
    const auto untouched = [&](const char* command) {
      EXPECT_EQ(w.main.Buffer.Count, 0) << command;
      for (std::int32_t i = 1; i <= model.ExtractedElementCount; ++i) {
        const TFormaModel::ExtractedElementT& e = *model.ExtractedElements[static_cast<std::size_t>(i)];
        EXPECT_EQ(e.Enabled, 1) << command << ": element " << i;
        EXPECT_EQ(e.Mark, 0) << command << ": element " << i;
      }
    };
    w.main.ActionGroupKontPathExecute();
    untouched("the join");
    // The commands that search again find nothing in an empty store.
    if (!c.extractAgain) {
      w.main.ActionGroupHolePath.Enabled = true;
      for (auto command : {&TForma::ActionGroupHoleDeleteExecute, &TForma::ActionGroupHolePathExecute,
                           &TForma::ActionGroupHoleExecute, &TForma::ActionGroupEnabledExecute,
                           &TForma::ActionGroupEnabledAbortExecute, &TForma::ActionGroupBlockExecute,
                           &TForma::ActionGroupListExecute}) {
        (w.main.*command)();
        untouched("a search");
      }
    }

    // Fresh work reaches the new store: a diameter chosen from the list
    // groups its holes, a pick switches an element off.
    w.main.ComboBoxDrill.Items = {"10"};
    w.main.ComboBoxDrill.ItemIndex = 0;
    w.main.ComboBoxDrillSelect();
    for (std::int32_t i = 1; i <= model.ExtractedElementCount; ++i) {
      const TFormaModel::ExtractedElementT& e = *model.ExtractedElements[static_cast<std::size_t>(i)];
      EXPECT_EQ(e.Mark, e.ElementType == 2 ? 1 : 0) << "element " << i;
    }
    if (c.extractAgain) {
      w.MouseAt(40, 20);
      w.main.ActionGroupEnabledExecute();
      ASSERT_GE(model.ExtractedElementCount, 2);
      EXPECT_EQ(model.ExtractedElements[2]->Enabled, 0);
    }
  }
}

}  // namespace model_geometry_test
