// What the scene shows: the display filters of program and contour
// elements, the stepped element, references into stores and the texts
// beside the cursor.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "contours/geom_form.h"
#include "core/daten_form.h"
#include "core/novalue.h"
#include "mainwindow/main_form.h"
#include "support/world.h"

namespace scene_test {

struct SceneWorld {
  World world;
  TForma& main = world.create<TForma>();
  TFormaDaten& daten = world.create<TFormaDaten>();
  TFormaGeom& geom = world.create<TFormaGeom>();
};

// Appends a bar after every line, so {"x=4", "y=-3"} gives "x=4|y=-3|" and an empty list gives an
// empty string; that lets each case state its whole expected output, order included, as one
// string.
std::string JoinLines(const std::vector<std::string>& lines) {
  std::string s;
  for (const auto& l : lines) s += l + "|";
  return s;
}

// Each case changes the window or the element from a fixed start, then asks whether the element is
// drawn. In the option box, the buttons filter by compensation, hole cycle, rapid or feed, and
// tool. The simulation panel applies only the tool test. A shown contour table hides every program
// element.
TEST(IsProgramElementVisible, FollowsTheOptionBoxTheSimulationPanelAndTheContourTable) {
  using Change = std::function<void(SceneWorld&, TForma::GeomT&)>;
  // Leaves the start state, in which the option box and simulation panel are hidden and every
  // speed button is down, as the first and third cases show.
  const Change none = [](SceneWorld&, TForma::GeomT&) {};
  struct Case {
    const char* name;
    Change state;
    bool visible;
  } cases[] = {
      {"no box: every element", none, true},
      {"no box: buttons up do not filter",
       [](SceneWorld& w, TForma::GeomT&) {
         w.main.SpeedButtonG40.Checked = false;
         w.main.SpeedButtonF.Checked = false;
       },
       true},
      {"box, all buttons down", [](SceneWorld& w, TForma::GeomT&) { w.main.GroupBoxOption.Visible = true; }, true},
      {"box, G40 up hides compensation 0",
       [](SceneWorld& w, TForma::GeomT&) {
         w.main.GroupBoxOption.Visible = true;
         w.main.SpeedButtonG40.Checked = false;
       },
       false},
      {"box, G40 up keeps compensation 1",
       [](SceneWorld& w, TForma::GeomT& e) {
         w.main.GroupBoxOption.Visible = true;
         w.main.SpeedButtonG40.Checked = false;
         // Compensation 1 answers to the G41 button, not G40, so the element stays visible.
         e.Compensation = 1;
       },
       true},
      {"box, G41 up hides compensation 1",
       [](SceneWorld& w, TForma::GeomT& e) {
         w.main.GroupBoxOption.Visible = true;
         w.main.SpeedButtonG41.Checked = false;
         e.Compensation = 1;
       },
       false},
      {"box, G42 up hides compensation 2",
       [](SceneWorld& w, TForma::GeomT& e) {
         w.main.GroupBoxOption.Visible = true;
         w.main.SpeedButtonG42.Checked = false;
         e.Compensation = 2;
       },
       false},
      {"box, g81 up hides hole cycle moves",
       [](SceneWorld& w, TForma::GeomT& e) {
         w.main.GroupBoxOption.Visible = true;
         w.main.SpeedButtong81.Checked = false;
         e.HoleCycle = 1;
       },
       false},
      {"box, Max up hides rapid moves",
       [](SceneWorld& w, TForma::GeomT& e) {
         w.main.GroupBoxOption.Visible = true;
         w.main.SpeedButtonMax.Checked = false;
         // A Feed of NoValue marks a rapid move; the next case shows the hole cycle flag
         // overriding the Max filter for it.
         e.Feed = NoValue;
       },
       false},
      {"box, Max up keeps the rapid moves of a hole cycle",
       [](SceneWorld& w, TForma::GeomT& e) {
         w.main.GroupBoxOption.Visible = true;
         w.main.SpeedButtonMax.Checked = false;
         e.Feed = NoValue;
         e.HoleCycle = 1;
       },
       true},
      {"box, F up hides feed moves",
       [](SceneWorld& w, TForma::GeomT&) {
         w.main.GroupBoxOption.Visible = true;
         w.main.SpeedButtonF.Checked = false;
       },
       false},
      {"box, F up keeps rapid moves",
       [](SceneWorld& w, TForma::GeomT& e) {
         w.main.GroupBoxOption.Visible = true;
         w.main.SpeedButtonF.Checked = false;
         // Rapid moves answer only to Max, so raising F leaves them drawn.
         e.Feed = NoValue;
       },
       true},
      {"box, another tool chosen",
       [](SceneWorld& w, TForma::GeomT&) {
         w.main.GroupBoxOption.Visible = true;
         // Index 2 differs from the ToolIndex 1 that the loop gives the element.
         w.main.ComboBoxTool.ItemIndex = 2;
       },
       false},
      {"box, this tool chosen",
       [](SceneWorld& w, TForma::GeomT& e) {
         w.main.GroupBoxOption.Visible = true;
         w.main.ComboBoxTool.ItemIndex = 2;
         e.ToolIndex = 2;
       },
       true},
      {"box, the empty item shows all tools",
       [](SceneWorld& w, TForma::GeomT&) {
         w.main.GroupBoxOption.Visible = true;
         // Item 0 lifts the tool filter instead of matching a tool index 0.
         w.main.ComboBoxTool.ItemIndex = 0;
       },
       true},
      {"no box, another tool chosen", [](SceneWorld& w, TForma::GeomT&) { w.main.ComboBoxTool.ItemIndex = 2; }, true},
      {"simulation panel, another tool chosen",
       [](SceneWorld& w, TForma::GeomT&) {
         // The tool test runs under the simulation panel even though the option box stays hidden.
         w.main.PanelOption.Visible = true;
         w.main.ComboBoxTool.ItemIndex = 2;
       },
       false},
      {"simulation panel applies only the tool test",
       [](SceneWorld& w, TForma::GeomT&) {
         w.main.PanelOption.Visible = true;
         w.main.SpeedButtonG40.Checked = false;
       },
       true},
      {"contour table shown", [](SceneWorld& w, TForma::GeomT&) { w.geom.Show(); }, false},
  };
  for (const Case& c : cases) {
    SceneWorld w;
    // The new element becomes CurrentProgramElement; the loop then sets type 1, Feed 100 and
    // ToolIndex 1, so each case alters only what it names.
    ASSERT_TRUE(w.main.AddProgramElement());
    TForma::GeomT& e = *w.main.CurrentProgramElement;
    e.ElementType = 1;
    e.Feed = 100;
    e.ToolIndex = 1;
    c.state(w, e);
    EXPECT_EQ(w.main.IsProgramElementVisible(&e), c.visible) << c.name;
  }
  SceneWorld w;
  EXPECT_FALSE(w.main.IsProgramElementVisible(nullptr));
  TForma::GeomT loose;
  // A GeomT that is not in the program counts as hidden when the program is empty, just as a null
  // pointer does.
  EXPECT_FALSE(w.main.IsProgramElementVisible(&loose)) << "an empty program shows nothing";
}

// Contour numbers 0 and above 2000 are never drawn. A flagged number follows ContourVisible,
// unless ActionKonturVisible has a nonzero Tag. A number 1000 above it, which holds depth passes,
// follows the same flag and is also hidden by PEnabledBlockRad. With the option box shown and Max
// up, rapid elements vanish.
TEST(GeomElementVisible, FollowsTheContourFlagsAndTheOptionBox) {
  struct Case {
    const char* name;
    int contour;
    // Only entry 5 is set, so 300 and 1300 keep ContourVisible's starting value, and the table
    // shows both drawn.
    bool contourShown;  // flag of contour 5
    int scanTag;
    bool hideDerived;
    bool box, maxDown;
    double feed;
    bool visible;
  } cases[] = {
      {"contour 0", 0, true, 0, false, false, true, 0, false},
      {"above 2000", 2001, true, 0, false, false, true, 0, false},
      {"shown contour", 5, true, 0, false, false, true, 0, true},
      {"hidden contour", 5, false, 0, false, false, true, 0, false},
      {"hidden contour during the scan search", 5, false, 1, false, false, true, 0, true},
      {"depth passes of a shown contour", 1005, true, 0, false, false, true, 0, true},
      {"depth passes hidden by the menu item", 1005, true, 0, true, false, true, 0, false},
      {"depth passes of a hidden contour", 1005, false, 0, false, false, true, 0, false},
      {"a contour number without a flag", 300, false, 0, false, false, true, 0, true},
      {"a copy of such a number", 1300, false, 0, false, false, true, 0, true},
      {"the last scratch number", 2000, false, 0, true, false, true, 0, true},
      {"rapid element with Max up in the box", 5, true, 0, false, true, false, NoValue, false},
      {"feed element with Max up in the box", 5, true, 0, false, true, false, 100, true},
      {"rapid element with Max up, box hidden", 5, true, 0, false, false, false, NoValue, true},
  };
  for (const Case& c : cases) {
    SceneWorld w;
    w.geom.ContourVisible[5] = c.contourShown;
    // Any nonzero Tag draws contours whose flag is off, as the scan search case shows.
    w.main.ActionKonturVisible.Tag = c.scanTag;
    w.main.PEnabledBlockRad.Checked = c.hideDerived;
    w.main.GroupBoxOption.Visible = c.box;
    w.main.SpeedButtonMax.Checked = c.maxDown;
    TFormaGeom::GeomT e;
    e.Contour = c.contour;
    e.Feed = c.feed;
    EXPECT_EQ(w.main.GeomElementVisible(&e), c.visible) << c.name;
  }
  SceneWorld w;
  EXPECT_FALSE(w.main.GeomElementVisible(nullptr));
}

// An element counts as stepped only with the option box visible. The scrollbar position must lie
// strictly inside Min and Max, equal the asked index and fall inside the program, and the
// element's type must be 1 or 2. Type 84 fails even under the stepper.
TEST(IsSteppedProgramElement, IsTheLineOrArcTheStepperStandsAt) {
  struct Case {
    const char* name;
    bool box;
    int position, index;
    double type;
    bool stepped;
  } cases[] = {
      {"line under the stepper", true, 2, 2, 1, true},
      {"arc under the stepper", true, 2, 2, 2, true},
      {"box hidden", false, 2, 2, 1, false},
      {"another element", true, 2, 3, 1, false},
      {"stepper at its lower limit", true, 0, 0, 1, false},
      {"stepper at its upper limit", true, 100, 100, 1, false},
      {"stepper beyond the program", true, 7, 7, 1, false},
      {"an element of type 84", true, 2, 2, 84, false},
  };
  for (const Case& c : cases) {
    SceneWorld w;
    // Three elements, all of the case's type, so only the index and position decide among them.
    for (int i = 0; i < 3; ++i) {
      ASSERT_TRUE(w.main.AddProgramElement());
      w.main.CurrentProgramElement->ElementType = c.type;
    }
    w.main.GroupBoxOption.Visible = c.box;
    // Fixing Min at 0 and Max at 100 makes positions 0 and 100 the limits the two edge cases hit.
    w.main.ScrollBarTool.Min = 0;
    w.main.ScrollBarTool.Max = 100;
    w.main.ScrollBarTool.Position = c.position;
    EXPECT_EQ(w.main.IsSteppedProgramElement(c.index), c.stepped) << c.name;
  }
}

// A handle holds an index and the generation of its store when taken. Kind 110 checks it against
// the contour buffer, 100 against the contour form and 0 against the program. After each store is
// cleared, handles taken before no longer count as current.
TEST(ElementReferenceCurrent, DropsReferencesIntoStoresChangedSince) {
  SceneWorld w;
  TForma& m = w.main;
  ASSERT_TRUE(m.AddBufferElement());
  // The single buffer element added above sits at index 1.
  const TForma::ElementHandle buffer{1, m.Buffer.Generation};
  const TForma::ElementHandle contour{0, w.geom.Generation};
  const TForma::ElementHandle program{1, m.ProgramGeneration};
  EXPECT_TRUE(m.ElementReferenceCurrent(110, buffer));
  EXPECT_TRUE(m.ElementReferenceCurrent(100, contour));
  EXPECT_TRUE(m.ElementReferenceCurrent(0, program));
  EXPECT_TRUE(m.ElementReferenceCurrent(0, {})) << "origin and pole refer to no store";
  EXPECT_FALSE(m.ElementReferenceCurrent(110, {})) << "a buffer pick dropped by a clear";
  m.ClearContourBuffer();
  w.geom.FreeElements();
  m.ClearProgram();
  EXPECT_FALSE(m.ElementReferenceCurrent(110, buffer));
  EXPECT_FALSE(m.ElementReferenceCurrent(100, contour));
  EXPECT_FALSE(m.ElementReferenceCurrent(0, program));
}

// Lines come in a fixed order. The pick's name comes first, then x and y (or d in diameter mode)
// and z for a turned view. Next come the arc radius, contour number and offset or tool, and
// compensation. Last come a drag radius and the buffer caption in brackets.
TEST(CursorInfoLines, WriteThePickAndTheMouseInTheirOrder) {
  using Change = std::function<void(TForma&)>;
  struct Case {
    const char* name;
    Change state;
    const char* want;
  } cases[] = {
      {"mouse from the pole", [](TForma&) {}, "x=4|y=-3|"},
      {"pole elsewhere, diameter mode",
       [](TForma& m) {
         // Coordinates are the mouse minus the pole: 4−1 gives x=3 and −3−1 gives −4, shown
         // doubled as d=-8 in diameter mode.
         m.Picked.PoleX = 1;
         m.Picked.PoleY = 1;
         m.ActionDiametr.Checked = true;
       },
       "x=3|d=-8|"},
      {"picked arc of a named contour, left compensation",
       [](TForma& m) {
         m.Picked.Name = "Pocket";
         m.Picked.ElementType = 2;
         m.Picked.Geometry[2] = -2.5;
         m.Picked.Contour = 7;
         m.Picked.Compensation = 1;
       },
       "Pocket|x=4|y=-3|r=-2.5 / 5|n=7 |g41|"},
      {"contour element of an offset contour",
       [](TForma& m) {
         m.Picked.Contour = 1007;
         m.Picked.Offset = 0.5;
         // An offset contour adds its offset after the number. Compensation 3 prints as g81..
         // here.
         m.Picked.Compensation = 3;
       },
       "x=4|y=-3|n=1007  / e=0.5 |g81..|"},
      {"program element: tool number, no contour number",
       [](TForma& m) {
         // A nonzero ToolNumber turns the pick into a program element: t=12 replaces the contour
         // number, even though Contour is 4.
         m.Picked.ToolNumber = 12;
         m.Picked.Contour = 4;
         m.Picked.Compensation = 2;
       },
       "x=4|y=-3|t=12|g42|"},
      {"circle preview hides the pick's lines",
       [](TForma& m) {
         // A nonzero preview radius drops the name, radius and tool lines but keeps the
         // coordinates.
         m.CirclePreviewRadius[0] = 3;
         m.Picked.Name = "Pocket";
         m.Picked.ElementType = 2;
         m.Picked.ToolNumber = 12;
       },
       "x=4|y=-3|"},
      {"turned view, radius drag and buffer caption",
       [](TForma& m) {
         // A nonzero RotationZ adds z from the pick's PointZ, and drag kind 110 with a radius of
         // 12.25 adds r.
         m.RotationZ = 0.5;
         m.Picked.PointZ = -2;
         m.RadiusDrag.Kind = 110;
         m.DragRadius = 12.25;
         m.BufferCaption = "g41 3";
       },
       "x=4|y=-3|z=-2|r=12.25|[ g41 3 ]|"},
      {"a straight radius drag writes no radius",
       [](TForma& m) {
         m.RadiusDrag.Kind = 110;
         // A drag radius of zero stands for a straight drag, so no r line appears.
         m.DragRadius = 0;
       },
       "x=4|y=-3|"},
      {"hole centre search: the picked point itself",
       [](TForma& m) {
         // With the center button down, the coordinates are the picked point and the pole is
         // ignored: x=6, and y 1.5 doubled gives d=3. The tool line is also dropped.
         m.SpeedButtonCenter.Checked = true;
         m.Picked.PoleX = 100;
         m.Picked.PointX = 6;
         m.Picked.PointY = 1.5;
         m.ActionDiametr.Checked = true;
         m.Picked.ToolNumber = 12;
       },
       "x=6|d=3|"},
  };
  for (const Case& c : cases) {
    SceneWorld w;
    // With the pole left at the origin, the mouse at (4, −3) gives the baseline "x=4|y=-3|" that
    // the cases build on.
    w.main.MouseWorldX = 4;
    w.main.MouseWorldY = -3;
    c.state(w.main);
    EXPECT_EQ(JoinLines(w.main.CursorInfoLines()), c.want) << c.name;
  }
}

}  // namespace scene_test
