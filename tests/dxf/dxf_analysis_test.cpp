// The analysis after a read: what survives in the stores, the commands the
// drawing allows, the layer selector and the texts' stacked fractions.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numbers>
#include <string>
#include <vector>

#include "dxf/dxf_form.h"
#include "dxf_test_helpers.h"

namespace dxf_analysis_test {

using dxftest::Joined;
using dxftest::Store;

constexpr double pi = std::numbers::pi;

// Appends one element through Elements.Append and fills it through CurrentElement. Geometry holds
// five numbers: a line's two end points, or an arc's centre, radius and start and end angles. The
// ASSERT ends only this helper when Append fails; the calling test runs on.
void AddElement(TFormaDxf& dxf, double type, std::array<double, 5> g, const std::string& layer = "",
                std::uint8_t lineType = 0) {
  ASSERT_TRUE(dxf.Elements.Append());
  dxf.CurrentElement->ElementType = type;
  dxf.CurrentElement->Geometry = g;
  dxf.CurrentElement->Layer = layer;
  dxf.CurrentElement->LineType = lineType;
}

// Sets height 2 and width factor 1, so every text added here shows as "h 2 ... w 1" in the store's
// lines.
void AddText(TFormaDxf& dxf, const std::string& text, const std::string& layer = "") {
  ASSERT_TRUE(dxf.AppendDxfText());
  dxf.CurrentText->Text = text;
  dxf.CurrentText->Height = 2;
  dxf.CurrentText->WidthFactor = 1;
  dxf.CurrentText->Layer = layer;
}

// The first three entries have no length or no radius: a line of length zero, a line only 5e-8
// long, and an arc of radius 0. The analysis removes all three.
TEST(DxfAnalysis, DegenerateElementsGoAndArcAnglesLieInOneTurn) {
  TFormaDxf dxf;
  AddElement(dxf, 1, {0, 0, 0, 0, 0});
  AddElement(dxf, 1, {1, 1, 1 + 5e-8, 1, 0});
  AddElement(dxf, 2, {3, 3, 0, 0, 1});
  AddElement(dxf, 1, {0, 0, 1, 0, 0});
  AddElement(dxf, 1, {7, 7, 8, 8, 0});
  // Leaves an empty slot among the entries. The later loop finds a non-null entry at every index
  // up to ElementCount, so the analysis closes such gaps.
  dxf.Elements.Remove(5);
  AddElement(dxf, 2, {0, 0, 2, -pi / 2, 5 * pi / 2});
  // A negative radius survives. An angle of 2π folds to 0, so this arc stores start 0 and end 0.
  AddElement(dxf, 2, {1e6, 0, -1, 0, 2 * pi});
  AddElement(dxf, 2, {0, 0, 1, 4 * pi, -2 * pi});
  const std::uint64_t generation = dxf.Elements.Generation;
  dxf.AnalyseLoadedDrawing();
  // Angles fold into [0, 2π). For example, -π/2 becomes 3π/2 (4.7124), 5π/2 becomes π/2 (1.5708),
  // and 4π and -2π both become 0.
  EXPECT_EQ(Joined(Store(dxf)),
            "line 0 0 1 0 0\n"
            "arc 0 0 2 4.7124 1.5708\n"
            "arc 1000000 0 -1 0 0\n"
            "arc 0 0 1 0 0\n");
  EXPECT_EQ(dxf.ElementCount, 4);
  for (std::int32_t i = 1; i <= dxf.ElementCount; ++i) {
    ASSERT_NE(dxf.Elements.at(i), nullptr);
    for (int k : {3, 4}) {
      EXPECT_GE(dxf.Elements.at(i)->Geometry[k], 0);
      EXPECT_LT(dxf.Elements.at(i)->Geometry[k], 2 * pi);
    }
  }
  // The analysis raises Generation, so anything keyed to the earlier value sees a changed store.
  EXPECT_GT(dxf.Elements.Generation, generation);
  EXPECT_EQ(dxf.FitPending, 1);
}

TEST(DxfAnalysis, CommandsFollowWhatTheDrawingHolds) {
  struct Case {
    const char* name;
    bool lines, texts;
  } cases[] = {{"nothing", false, false}, {"lines only", true, false}, {"texts only", false, true}};
  for (const Case& c : cases) {
    TFormaDxf dxf;
    // Every command on, as a former drawing may leave them.
    const std::map<std::string, ui::Action*> actions = {
        {"ActionClear", &dxf.ActionClear},
        {"ActionEnabledArc", &dxf.ActionEnabledArc},
        {"ActionEnabledCircle", &dxf.ActionEnabledCircle},
        {"ActionEnabledHiden", &dxf.ActionEnabledHiden},
        {"ActionEnabledSolid", &dxf.ActionEnabledSolid},
        {"ActionEnabledText", &dxf.ActionEnabledText},
        {"ActionEnabledMuster", &dxf.ActionEnabledMuster},
        {"ActionSearchDiam", &dxf.ActionSearchDiam},
        {"ActionSearchText", &dxf.ActionSearchText},
        {"ActionSearchBlock", &dxf.ActionSearchBlock},
        {"MasParam", &dxf.MasParam},
        {"PEnabled", &dxf.PEnabled},
        {"SearchElement", &dxf.SearchElement},
        {"SearchText", &dxf.SearchText},
        {"SpeedButtonScale", &dxf.SpeedButtonScale},
        {"SpeedButtonLayer", &dxf.SpeedButtonLayer},
    };
    // Every listed command starts both enabled and checked. The analysis must then set each one
    // from the drawing alone.
    for (const auto& [name, a] : actions) a->Enabled = a->Checked = true;
    // Leftovers of an earlier result: hit points, a list entry, a caption and a status text. The
    // checks below expect the analysis to clear each of them.
    dxf.ResultShown = 1;
    dxf.HitPoints.resize(3);
    dxf.HitPointCount = 2;
    dxf.ListBox.Items = {"20"};
    dxf.GroupBoxParam.Visible = true;
    dxf.SpeedButtonCaption.Caption = "3";
    dxf.StatusBar.Panels[2] = "X 1";
    if (c.lines) AddElement(dxf, 1, {0, 0, 1, 0, 0});
    if (c.texts) AddText(dxf, "A");
    dxf.AnalyseLoadedDrawing();

    const std::vector<std::string> forElements = {"ActionClear",    "ActionEnabledArc",   "ActionEnabledCircle",
                                                  "ActionEnabledSolid", "ActionEnabledMuster", "ActionSearchDiam",
                                                  "MasParam",       "PEnabled",           "SearchElement",
                                                  "SpeedButtonScale"};
    const std::vector<std::string> forTexts = {"ActionClear",       "ActionEnabledText", "ActionEnabledMuster",
                                               "ActionSearchText",  "ActionSearchBlock", "SearchText",
                                               "PEnabled",          "SpeedButtonScale"};
    for (const auto& [name, a] : actions) {
      // A command stays enabled only if its list matches what the drawing holds. ActionClear,
      // PEnabled and SpeedButtonScale are in both lists. ActionEnabledHiden is in neither, so
      // without line type 2 it always ends disabled.
      const bool expected = (c.lines && std::ranges::count(forElements, name) > 0) ||
                            (c.texts && std::ranges::count(forTexts, name) > 0);
      EXPECT_EQ(a->Enabled, expected) << c.name << " " << name;
    }
    // These checks are cleared in every case, even where their command is enabled.
    for (const ui::Action* a : {&dxf.ActionEnabledCircle, &dxf.ActionEnabledHiden, &dxf.ActionEnabledSolid,
                                &dxf.ActionSearchDiam, &dxf.SpeedButtonScale})
      EXPECT_FALSE(a->Checked) << c.name;
    EXPECT_EQ(dxf.FitPending, c.lines || c.texts) << c.name;
    EXPECT_EQ(dxf.StatusBar.Enabled, c.lines) << c.name;
    EXPECT_EQ(dxf.ResultShown, 0) << c.name;
    EXPECT_EQ(dxf.HitPointCount, 0) << c.name;
    // The hit points shrink to one entry, not to none, while their count drops to zero.
    EXPECT_EQ(dxf.HitPoints.size(), 1u) << c.name;
    EXPECT_TRUE(dxf.ListBox.Items.empty()) << c.name;
    EXPECT_FALSE(dxf.GroupBoxParam.Visible) << c.name;
    EXPECT_EQ(dxf.SpeedButtonCaption.Caption, "") << c.name;
    EXPECT_EQ(dxf.StatusBar.Panels[2], "") << c.name;
  }
}

TEST(DxfAnalysis, LineTypesEnableTheirHideOptions) {
  struct Case {
    std::vector<std::uint8_t> lineTypes;
    bool hidden, solid;
  } cases[] = {{{2}, true, false}, {{0, 3}, false, true}, {{2, 1}, true, true}};
  for (const Case& c : cases) {
    TFormaDxf dxf;
    for (std::uint8_t t : c.lineTypes) AddElement(dxf, 1, {0, 0, 1, 0, 0}, "", t);
    dxf.AnalyseLoadedDrawing();
    EXPECT_EQ(dxf.ActionEnabledHiden.Enabled, c.hidden);
    EXPECT_EQ(dxf.ActionEnabledVisuel.Enabled, c.hidden);
    EXPECT_EQ(dxf.ActionEnabledSolid.Enabled, c.solid);
  }
}

// Layers are listed in first-seen order, element layers before text layers. Duplicates and empty
// names are dropped, and case is kept: "a" and "A" would be separate layers. The stale "OLD" entry
// is always replaced.
TEST(DxfAnalysis, TheLayerSelectorListsEachLayerOnce) {
  struct Case {
    std::vector<std::string> elementLayers, textLayers;
    std::vector<std::string> items;
  } cases[] = {
      {{"A", "A", "B", "A"}, {}, {"A", "B"}},
      {{"A", "", "A"}, {"A"}, {"A"}},
      {{"B"}, {"C", "B", "a"}, {"B", "C", "a"}},
      {{}, {}, {}},
  };
  for (const Case& c : cases) {
    TFormaDxf dxf;
    dxf.ComboBoxLayer.Items = {"OLD"};
    dxf.PanelLayer.Visible = true;
    for (const std::string& layer : c.elementLayers) AddElement(dxf, 1, {0, 0, 1, 0, 0}, layer);
    for (const std::string& layer : c.textLayers) AddText(dxf, "T", layer);
    dxf.AnalyseLoadedDrawing();
    EXPECT_EQ(dxf.ComboBoxLayer.Items, c.items);
    // The layer panel shows only when there are at least two layers to choose between. With one
    // layer or none it is hidden.
    EXPECT_EQ(dxf.PanelLayer.Visible, c.items.size() >= 2);
  }
}

TEST(DxfAnalysis, TextsAreSwitchedOnDecodedAndBlankOnesGo) {
  TFormaDxf dxf;
  dxf.CodePage = 1252;
  // A text of spaces and an empty text both go. "{}" decodes to an empty string, yet it stays.
  AddText(dxf, "   ");
  AddText(dxf, "{}");
  dxf.CurrentText->Enabled = 0;
  AddText(dxf, "%%c20");
  AddText(dxf, "");
  dxf.AnalyseLoadedDrawing();
  EXPECT_EQ(Joined(Store(dxf)), "text '' 0 0 h 2 r 0 w 1\ntext 'D20' 0 0 h 2 r 0 w 1\n");
  EXPECT_EQ(dxf.Texts.at(1)->Enabled, 1);
  // A text without a stacked fraction gets its own height, 2, as StackHeight.
  EXPECT_EQ(dxf.Texts.at(2)->StackHeight, 2);
}

TEST(DxfAnalysis, StackedFractionsStandAfterTheText) {
  struct Case {
    double rotation;
    bool hook;
    double upperX, upperY, lowerX, lowerY;
  } cases[] = {
      // The window's font: "12 " is 30 wide and 8 high at 10 pixels.
      {0, true, 130, 54, 130, 46},
      {pi / 2, true, 96, 80, 104, 80},
      // Without a window a character is 0.6 of the height wide.
      {0, false, 118, 55, 118, 45},
  };
  for (const Case& c : cases) {
    TFormaDxf dxf;
    if (c.hook)
      dxf.MeasureText = [](const std::string& text, int pixels) {
        return std::pair<double, double>(text == "12 " && pixels == 10 ? 30 : 0, pixels == 10 ? 8 : 0);
      };
    // "\S1^2;" marks a stacked fraction with 1 over 2. It leaves "12" as the text.
    AddText(dxf, "12\\S1^2;");
    dxf.CurrentText->Height = 10.4;
    dxf.CurrentText->X = 100;
    dxf.CurrentText->Y = 50;
    dxf.CurrentText->Rotation = c.rotation;
    dxf.AnalyseLoadedDrawing();
    const TFormaDxf::GeomTextT& t = *dxf.Texts.at(1);
    EXPECT_EQ(t.Text, "12");
    EXPECT_EQ(t.UpperText, "1");
    EXPECT_EQ(t.LowerText, "2");
    // At rotation 0 with the hook, the numerator and denominator stand at X = 100 + 30 and Y = 50
    // ± 8/2. A quarter turn swaps the axes: X becomes 100 ∓ 4 and Y becomes 50 + 30. Without the
    // hook, the width is 3 × 0.6 × 10 = 18 and the offset is ±10/2, giving 118 and 55/45.
    EXPECT_DOUBLE_EQ(t.StackHeight, 0.75 * 10.4);
    EXPECT_NEAR(t.UpperX, c.upperX, 1e-9) << c.rotation;
    EXPECT_NEAR(t.UpperY, c.upperY, 1e-9) << c.rotation;
    EXPECT_NEAR(t.LowerX, c.lowerX, 1e-9) << c.rotation;
    EXPECT_NEAR(t.LowerY, c.lowerY, 1e-9) << c.rotation;
  }
}

// A hole is a shown full circle: start equals end, or it spans 0 to 2π, and its ratio is 0 or 1.
// Each is listed by diameter 2·|r|, largest first, with duplicates dropped. For example, radii 5
// and -5 both give 10, and 1.23456 gives 2.469 at three decimals.
TEST(DxfHoles, TheShownFullCirclesLargestFirst) {
  struct Circle {
    double radius, start, end;
    double ratio = 0;
    std::uint8_t enabled = 1;
  };
  struct Case {
    const char* name;
    std::vector<Circle> circles;
    std::vector<std::string> list;
    bool hideCircles = false;
  } cases[] = {
      {"each diameter once, by value",
       {{5, 0, 0}, {-5, 1, 1}, {2.5, 0, 2 * pi}, {10, 0, 0}, {4.5, 0, 0}, {1.23456, 0, 0}},
       {"20", "10", "9", "5", "2.469"}},
      {"open arcs and ellipses are no holes", {{7, 0, pi}, {8, 0, 0, 0.5}, {4, 0, 0, 1}}, {"8"}},
      {"switched off or hidden", {{9, 0, 0, 0, 0}, {0, 0, 0}}, {}},
      {"circles hidden", {{3, 0, 0}}, {}, true},
  };
  for (const Case& c : cases) {
    TFormaDxf dxf;
    // The line is not a hole. It keeps the store non-empty, so cases without a single hole still
    // run the search.
    AddElement(dxf, 1, {0, 0, 1, 0, 0});
    for (const Circle& k : c.circles) {
      AddElement(dxf, 2, {1, 1, k.radius, k.start, k.end});
      dxf.CurrentElement->EllipseRatio = k.ratio;
      dxf.CurrentElement->Enabled = k.enabled;
    }
    dxf.ListBox.Items = {"OLD"};
    // The starting state is the opposite of the expected one, so the check below proves
    // FillDxfHoleList sets ActionSearchDiam itself.
    dxf.ActionSearchDiam.Enabled = c.list.empty();
    dxf.ActionEnabledCircle.Checked = c.hideCircles;
    dxf.FillDxfHoleList();
    EXPECT_EQ(dxf.ListBox.Items, c.list) << c.name;
    EXPECT_EQ(dxf.ActionSearchDiam.Enabled, !c.list.empty()) << c.name;
    // SortedHoles is only working space and is left empty after each call.
    EXPECT_TRUE(dxf.SortedHoles.empty()) << c.name;
  }
  // Without elements the list stays as it is.
  TFormaDxf empty;
  empty.ListBox.Items = {"OLD"};
  empty.FillDxfHoleList();
  EXPECT_EQ(empty.ListBox.Items, std::vector<std::string>{"OLD"});
}

TEST(DxfMeasure, ClearingKeepsThePole) {
  TFormaDxf dxf;
  dxf.Picked.Index = 3;
  dxf.Picked.Kind = 2;
  dxf.Picked.Geometry = {1, 2, 3, 4, 5};
  dxf.Picked.BlockName = "B";
  dxf.Picked.Layer = "L";
  dxf.Picked.Text = "T";
  dxf.Picked.SnapX = 6;
  dxf.Picked.SnapY = 7;
  dxf.Picked.PoleX = 8;
  dxf.Picked.PoleY = 9;
  dxf.StatusBar.Panels = {"a", "b", "c", "d"};
  dxf.ClearDxfMeasure();
  EXPECT_EQ(dxf.Picked.Index, 0);
  EXPECT_EQ(dxf.Picked.Kind, 0);
  EXPECT_EQ(dxf.Picked.Geometry, (std::array<double, 5>{}));
  EXPECT_EQ(dxf.Picked.BlockName + dxf.Picked.Layer + dxf.Picked.Text, "");
  EXPECT_EQ(dxf.Picked.SnapX, 0);
  EXPECT_EQ(dxf.Picked.SnapY, 0);
  // ClearDxfMeasure resets every picked field and all status panels except the pole, whose
  // coordinates 8 and 9 remain.
  EXPECT_EQ(dxf.Picked.PoleX, 8);
  EXPECT_EQ(dxf.Picked.PoleY, 9);
  EXPECT_EQ(dxf.StatusBar.Panels, (std::array<std::string, 4>{}));
}

}  // namespace dxf_analysis_test
