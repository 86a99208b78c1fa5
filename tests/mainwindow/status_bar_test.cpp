// The status bar: the NC words of a program element and the measurement
// from the pole.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <numbers>
#include <string>

#include "core/daten_form.h"
#include "core/novalue.h"
#include "mainwindow/main_form.h"
#include "support/world.h"

namespace status_bar_test {

constexpr double kPi = std::numbers::pi;
using Texts = std::array<std::string, 8>;

struct StatusWorld {
  World world;
  TForma& main = world.create<TForma>();
  TFormaDaten& daten = world.create<TFormaDaten>();

  StatusWorld() { main.StatusBar.Width = 1000; }

  // A program element with a tool, spindle and names; the case changes it.
  TForma::GeomT& Element() {
    EXPECT_TRUE(main.AddProgramElement());
    TForma::GeomT& e = *main.CurrentProgramElement;
    e.ToolNumber = 3;
    e.SpindleSpeed = 1200;
    e.SpindleCode = 3;
    e.ToolName = "Mill 6";
    e.ProcessName = "Rough";
    e.ElementType = 1;
    e.X2 = 5;
    e.Z2 = -1;
    e.Feed = 120;
    return e;
  }
  Texts Shown() const {
    Texts t;
    for (std::size_t i = 0; i < t.size(); ++i) t[i] = main.StatusBar.Panels[i].Text;
    return t;
  }
};

std::string Join(const Texts& t) {
  std::string s;
  for (const auto& p : t) s += "[" + p + "]";
  return s;
}

TEST(ShowStatusBar, WritesTheNcWordsOfTheCurrentElement) {
  using Setup = std::function<void(StatusWorld&, TForma::GeomT&)>;
  struct Case {
    const char* name;
    Setup setup;
    Texts want;
  } cases[] = {
      {"rapid line with a spindle limit",
       [](StatusWorld& w, TForma::GeomT& e) {
         e.Feed = NoValue;
         w.main.SpindleLimit = 3000;
       },
       {"T3", "S1200/3000", "FMAX", "G/0/40", "M/3", "5/0/-1/", "Mill 6", "Rough"}},
      {"feed move with left compensation, contour run backwards",
       [](StatusWorld&, TForma::GeomT& e) {
         e.Compensation = 1;
         e.Reversed = 2;
         e.CoolantCode = 8;
       },
       {"T3/2", "S1200", "F120", "G/1/41", "M/3/8", "5/0/-1/", "Mill 6", "Rough"}},
      {"clockwise arc with right compensation ends at centre + |R| (cos, sin) of the end angle",
       [](StatusWorld&, TForma::GeomT& e) {
         e.ElementType = 2;
         e.X1 = 1, e.Y1 = 1, e.X2 = -5, e.Y2 = kPi, e.Z1 = kPi / 2, e.Z2 = -2;
         e.Compensation = 2;
         e.SpindleCode = 4;
         e.CoolantCode = 7;
       },
       {"T3", "S1200", "F120", "G/2/42", "M/4/7", "1/6/-2/", "Mill 6", "Rough"}},
      {"counter-clockwise arc without compensation",
       [](StatusWorld&, TForma::GeomT& e) {
         e.ElementType = 2;
         e.X1 = 0, e.Y1 = 0, e.X2 = 2, e.Y2 = 0, e.Z1 = 0, e.Z2 = 0;
       },
       {"T3", "S1200", "F120", "G/3/40", "M/3", "2/0/0/", "Mill 6", "Rough"}},
      {"line of hole cycle 83",
       [](StatusWorld& w, TForma::GeomT& e) {
         ASSERT_TRUE(w.main.AddHoleCycleRecord());
         w.main.CurrentHoleCycle->CycleNumber = 83;
         e.HoleCycle = 1;
         w.main.CurrentHoleCycle = nullptr;
       },
       {"T3", "S1200", "F120", "G/1/40/83", "M/3", "5/0/-1/", "Mill 6", "Rough"}},
      {"thread element: its cycle record's kind, no G1",
       [](StatusWorld& w, TForma::GeomT& e) {
         w.daten.AppendCycleRecord(233);
         e.CycleIndex = 0;
         e.ElementCode = 233;
       },
       {"T3", "S1200", "F120", "G/40/233", "M/3", "5/0/-1/", "Mill 6", "Rough"}},
      {"a negative cycle index reads the record at its absolute value",
       [](StatusWorld& w, TForma::GeomT& e) {
         w.daten.AppendCycleRecord(233);
         w.daten.AppendCycleRecord(281);
         w.daten.AppendCycleRecord(284);
         e.CycleIndex = -2;
       },
       {"T3", "S1200", "F120", "G/40/284", "M/3", "5/0/-1/", "Mill 6", "Rough"}},
      {"a record of another kind adds nothing",
       [](StatusWorld& w, TForma::GeomT& e) {
         w.daten.AppendCycleRecord(85);
         e.CycleIndex = 0;
       },
       {"T3", "S1200", "F120", "G/40", "M/3", "5/0/-1/", "Mill 6", "Rough"}},
      {"a stale cycle index (records emptied since) adds nothing",
       [](StatusWorld&, TForma::GeomT& e) { e.CycleIndex = 7; },
       {"T3", "S1200", "F120", "G/40", "M/3", "5/0/-1/", "Mill 6", "Rough"}},
      {"turning in diameter mode: Y doubled, no Z",
       [](StatusWorld& w, TForma::GeomT& e) {
         w.main.ProjectType = 2;
         w.main.ActionDiametr.Checked = true;
         e.X2 = 10, e.Y2 = 3.25;
         e.Feed = 0.125;
       },
       {"T3", "S1200", "F0.125", "G/1/40", "M/3", "10/6.5/", "Mill 6", "Rough"}},
      {"an NC program read for milling shows Z outside a milling project",
       [](StatusWorld& w, TForma::GeomT& e) {
         w.main.ProjectType = 0;
         w.main.NcProgramKind = 3;
         e.Y2 = 0.0004;
       },
       {"T3", "S1200", "F120", "G/1/40", "M/3", "5/0/-1/", "Mill 6", "Rough"}},
      {"no tool, no speed, a limit; feed 0 and no codes",
       [](StatusWorld& w, TForma::GeomT& e) {
         w.main.SpindleLimit = 3000;
         e.ToolNumber = 0;
         e.SpindleSpeed = 0;
         e.SpindleCode = 255;
         e.Feed = 0;
       },
       {"", "/3000", "", "G/1/40", "", "5/0/-1/", "Mill 6", "Rough"}},
      {"an element without geometry keeps the end point panel",
       [](StatusWorld& w, TForma::GeomT& e) {
         w.main.StatusBar.Panels[5].Text = "kept";
         e.ElementType = 0;
       },
       {"T3", "S1200", "", "", "M/3", "kept", "Mill 6", "Rough"}},
  };
  for (const Case& c : cases) {
    StatusWorld w;
    w.main.ProjectType = 3;
    TForma::GeomT& e = w.Element();
    c.setup(w, e);
    w.main.ShowStatusBar();
    EXPECT_EQ(Join(w.Shown()), Join(c.want)) << c.name;
    EXPECT_EQ(w.main.StatusBar.Tag, 1) << c.name;
  }
}

TEST(ShowStatusBar, MakesTheHoleCycleCurrentAndSetsThePanelWidths) {
  struct Case {
    int width;
    int narrow, wide;
  } cases[] = {{1000, 75, 200}, {1010, 76, 202}, {1005, 75, 200}, {1020, 76, 204}, {1100, 82, 220}, {0, 0, 0}};
  for (const Case& c : cases) {
    StatusWorld w;
    w.main.StatusBar.Width = c.width;
    w.main.StatusBar.Panels[7].Width = 123;
    ASSERT_TRUE(w.main.AddHoleCycleRecord());
    TForma::HoleCycleT* hole = w.main.CurrentHoleCycle;
    w.main.CurrentHoleCycle = nullptr;
    w.Element().HoleCycle = 1;
    w.main.ShowStatusBar();
    EXPECT_EQ(w.main.CurrentHoleCycle, hole);
    for (int i = 0; i <= 4; ++i) EXPECT_EQ(w.main.StatusBar.Panels[i].Width, c.narrow) << c.width << " panel " << i;
    EXPECT_EQ(w.main.StatusBar.Panels[5].Width, c.wide) << c.width;
    EXPECT_EQ(w.main.StatusBar.Panels[6].Width, c.wide) << c.width;
    EXPECT_EQ(w.main.StatusBar.Panels[7].Width, 123) << c.width;
  }
}

TEST(ShowStatusBar, DoesNothingWithoutACurrentElementAndClearEmptiesTheTexts) {
  StatusWorld w;
  w.main.StatusBar.Panels[3].Text = "G/1";
  w.main.ShowStatusBar();
  EXPECT_EQ(w.main.StatusBar.Panels[3].Text, "G/1");
  EXPECT_EQ(w.main.StatusBar.Tag, 0);
  w.Element();
  w.main.ShowStatusBar();
  w.main.ClearStatusBar();
  EXPECT_EQ(Join(w.Shown()), Join(Texts{}));
}

TEST(MeasuringStatus, ShowsThePickedPointFromThePole) {
  struct Case {
    const char* name;
    double poleX, poleY, pointX, pointY;
    bool diameter;
    double previewRadius;
    Texts want;
  } cases[] = {
      {"3-4-5 triangle", 0, 0, 3, 4, false, 0, {"x3", "y4", "l5", "a53.1301"}},
      {"from a pole elsewhere", 1, 1, 1, -1, false, 0, {"x0", "y-2", "l2", "a270"}},
      {"point on the pole: length and angle 0", 2, 2, 2, 2, false, 0, {"x0", "y0", "l0", "a0"}},
      {"a length below 1e-7 counts as none", 0, 0, 5e-8, 5e-8, false, 0, {"x0", "y0", "l0", "a0"}},
      {"a length above 1e-7 keeps its direction", 0, 0, 0, 2e-7, false, 0, {"x0", "y0", "l0", "a90"}},
      {"a direction within 1e-7 of a full turn is 0", 0, 0, 10, -1e-9, false, 0, {"x10", "y0", "l10", "a0"}},
      {"a direction 5e-8 short of a full turn is 0", 0, 0, 10, -5e-7, false, 0, {"x10", "y0", "l10", "a0"}},
      {"a direction 2e-7 short of a full turn is shown", 0, 0, 10, -2e-6, false, 0, {"x10", "y0", "l10", "a360"}},
      {"diameter mode", 0, 0, 0, 2.5, true, 0, {"x0", "d5", "l2.5", "a90"}},
      {"with a circle preview x and y are the mouse's", 0, 0, 3, 4, false, 2, {"x7", "y-8", "l5", "a53.1301"}},
  };
  for (const Case& c : cases) {
    StatusWorld w;
    w.main.StatusBar.Panels[4].Text = "M/3";
    w.main.StatusBar.Panels[7].Width = 99;
    auto& p = w.main.Picked;
    p.PoleX = c.poleX, p.PoleY = c.poleY, p.PointX = c.pointX, p.PointY = c.pointY;
    w.main.ActionDiametr.Checked = c.diameter;
    w.main.CirclePreviewRadius[1] = c.previewRadius;
    w.main.MouseWorldX = 7, w.main.MouseWorldY = -8;
    w.main.UpdateMeasuringStatus();
    Texts want = c.want;
    want[4] = "M/3";
    EXPECT_EQ(Join(w.Shown()), Join(want)) << c.name;
    for (int i = 0; i <= 3; ++i) EXPECT_EQ(w.main.StatusBar.Panels[i].Width, 250) << c.name;
    for (int i = 4; i <= 6; ++i) EXPECT_EQ(w.main.StatusBar.Panels[i].Width, 0) << c.name;
    EXPECT_EQ(w.main.StatusBar.Panels[7].Width, 99) << c.name;
  }
}

}  // namespace status_bar_test
