// Switching the DXF drawing's entries off and on: by pointer, by likeness,
// by rectangle and by layer, and switching all on again.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>

#include "dxf_view_helpers.h"

namespace dxf_hiding_test {

constexpr double kPi = std::numbers::pi;

// The fixture holds four elements, numbered 1 to 4 in its comments, and two texts, numbered 1 and
// 2. Element 2's layer and text 2's content differ from element 1 and text 1 only in case and
// spaces.
struct HideWorld : dxfviewtest::DxfWorld {
  HideWorld() {
    dxf.Scale = 10;
    dxf.ScreenOriginX = 400;
    dxf.ScreenOriginY = 300;
    Line(0, 0, 10, 0).Layer = "A";         // 1
    Line(20, 0, 30, 0).Layer = "a";        // 2 the same length
    Arc(50, 50, 5, 0, kPi / 2).Layer = "A";  // 3
    Line(0, 20, 3, 20);                    // 4
    Text("M6", 40, 40, 1).Layer = "A";     // 1
    Text(" m6", -40, 40, 1);               // 2
  }
};

// In each expected string the four digits before the bar are elements 1 to 4 and the two after it
// are texts 1 and 2.
TEST(DxfHiding, EachCommandSwitchesItsEntries) {
  struct Case {
    const char* name;
    std::function<void(HideWorld&)> run;
    std::string enabled;
  } cases[] = {
      {"element under the pointer off",
       [](HideWorld& w) {
         w.Point(30, 0);
         w.dxf.ActionEnabledElementExecute();
       },
       "1011|11"},
      {"a switched-off element on again",
       [](HideWorld& w) {
         // Element 2 is already off here, so the same click at its end switches it back on.
         w.dxf.Elements.at(2)->Enabled = 0;
         w.Point(30, 0);
         w.dxf.ActionEnabledElementExecute();
       },
       "1111|11"},
      {"text under the pointer",
       [](HideWorld& w) {
         w.Point(-40, 40);
         w.dxf.ActionEnabledElementExecute();
       },
       "1111|10"},
      {"similar lines",
       [](HideWorld& w) {
         w.PickElement(1);
         w.dxf.ActionEnabledMusterExecute();
       },
       "0011|11"},
      {"similar texts",
       [](HideWorld& w) {
         // "m6 " matches both "M6" and " m6" once case and outer spaces are set aside, so both
         // texts go off.
         w.dxf.Picked.Index = 1;
         w.dxf.Picked.Text = "m6 ";
         w.dxf.ActionEnabledMusterExecute();
       },
       "1111|00"},
      {"similar to a text that is gone",
       [](HideWorld& w) {
         // Index 7 is past the two texts, so nothing changes.
         w.dxf.Picked.Index = 7;
         w.dxf.Picked.Text = "M6";
         w.dxf.ActionEnabledMusterExecute();
       },
       "1111|11"},
      {"all on again",
       [](HideWorld& w) {
         w.dxf.Elements.at(3)->Enabled = 0;
         w.dxf.Texts.at(1)->Enabled = 0;
         w.dxf.ActionEnabledViewAllExecute();
       },
       "1111|11"},
      {"layer shown alone, case counts",
       [](HideWorld& w) {
         // Element 2 on layer "a" and element 4 with no layer go off, as does text 2: "1010|10".
         w.dxf.ComboBoxLayer.Text = "A";
         w.dxf.SpeedButtonLayerClick();
       },
       "1010|10"},
      {"layer with an empty selector",
       [](HideWorld& w) { w.dxf.SpeedButtonLayerClick(); },
       "1111|11"},
      {"hide area over a line's midpoint only",
       [](HideWorld& w) {
         w.dxf.AreaCorner1 = {4, -1};
         w.dxf.AreaCorner2 = {6, 1};
         w.dxf.ApplyDxfArea(0, false);
       },
       "0111|11"},
      {"hide area over an arc's centre only",
       [](HideWorld& w) {
         // The corners come in reverse order. The box still holds the arc's centre (50, 50) but
         // not its ends (55, 50) and (50, 55).
         w.dxf.AreaCorner1 = {51, 51};
         w.dxf.AreaCorner2 = {49, 49};
         w.dxf.ApplyDxfArea(0, false);
       },
       "1101|11"},
      {"a test point on the edge is not inside",
       [](HideWorld& w) {
         w.dxf.AreaCorner1 = {30, -1};
         w.dxf.AreaCorner2 = {35, 1};
         w.dxf.ApplyDxfArea(0, false);
       },
       "1111|11"},
      {"keep area switches the others off",
       [](HideWorld& w) {
         // The arc's centre (50, 50) and text 2 at (-40, 40) lie outside the box, so only they go
         // off.
         w.dxf.AreaCorner1 = {-1, -1};
         w.dxf.AreaCorner2 = {41, 41};
         w.dxf.ApplyDxfArea(1, true);
       },
       "1101|10"},
      {"show area switches on what is inside",
       [](HideWorld& w) {
         for (std::int32_t i = 1; i <= 4; ++i) w.dxf.Elements.at(i)->Enabled = 0;
         w.dxf.AreaCorner1 = {-1, -1};
         w.dxf.AreaCorner2 = {25, 25};
         w.dxf.ApplyDxfArea(1, false);
       },
       "1101|11"},
      {"an area with no width",
       [](HideWorld& w) {
         w.dxf.AreaCorner1 = {5, -1};
         w.dxf.AreaCorner2 = {5, 1};
         w.dxf.ApplyDxfArea(0, false);
       },
       "1111|11"},
  };
  // Each case gets a fresh world, so no case sees another's switches.
  for (const Case& c : cases) {
    HideWorld w;
    c.run(w);
    EXPECT_EQ(w.Enabled(), c.enabled) << c.name;
  }
}

TEST(DxfHiding, AreasAndShowingAllEndTheResultButKeepTheMarks) {
  HideWorld w;
  // Both commands are run in turn: showing all, and a zero-width area.
  for (auto run : {std::function<void(TFormaDxf&)>([](TFormaDxf& d) { d.ActionEnabledViewAllExecute(); }),
                   std::function<void(TFormaDxf&)>([](TFormaDxf& d) {
                     d.AreaCorner1 = {1, 1};
                     d.AreaCorner2 = {1, 2};
                     d.ApplyDxfArea(0, false);
                   })}) {
    w.dxf.Elements.at(1)->Mark = 200;
    w.dxf.ShowDxfSearchResult(1);
    ASSERT_EQ(w.dxf.ResultShown, 1);
    run(w.dxf);
    EXPECT_EQ(w.dxf.ResultShown, 0);
    EXPECT_EQ(w.dxf.SpeedButtonCaption.Caption, "");
    EXPECT_FALSE(w.dxf.PanelScrollSelect.Visible);
    EXPECT_EQ(w.dxf.Elements.at(1)->Mark, 200);
  }
}

TEST(DxfHiding, TheLayerMarkIsCaseSensitiveAndShowsNoCount) {
  HideWorld w;
  // After the layer is selected the expected string is "1111|11", so element 4 is back on. Element
  // 2's old mark of 200 is cleared to 0.
  w.dxf.Elements.at(4)->Enabled = 0;
  w.dxf.Elements.at(2)->Mark = 200;
  w.dxf.ComboBoxLayer.Text = "A";
  w.dxf.ComboBoxLayerSelect();
  std::string marks;
  for (std::int32_t i = 1; i <= 4; ++i) marks += std::to_string(w.dxf.Elements.at(i)->Mark) + " ";
  for (std::int32_t i = 1; i <= 2; ++i) marks += std::to_string(w.dxf.Texts.at(i)->Mark) + " ";
  EXPECT_EQ(marks, "200 0 200 0 200 0 ");
  EXPECT_EQ(w.Enabled(), "1111|11");
  EXPECT_EQ(w.dxf.SpeedButtonCaption.Caption, "");
  EXPECT_TRUE(w.dxf.SpeedButtonAbort.Enabled);

  // While the selector is being filled it marks nothing.
  w.dxf.ComboBoxLayer.Tag = 1;
  // With Tag set to 1, element 1 keeps the 200 it got from layer "A".
  w.dxf.ComboBoxLayer.Text = "a";
  w.dxf.ComboBoxLayerSelect();
  EXPECT_EQ(w.dxf.Elements.at(1)->Mark, 200);
}

}  // namespace dxf_hiding_test
