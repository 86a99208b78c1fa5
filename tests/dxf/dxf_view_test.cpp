// The DXF window's view: the visibility tests and the hide options, the
// transform, fitting, zooming, the keys and the mouse, and what the paint
// sets before it draws.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <string>

#include "core/forms.h"
#include "core/geometry_kernel.h"
#include "dxf/dxf_view.h"
#include "dxf_view_helpers.h"

namespace dxf_view_test {

using dxfviewtest::DxfWorld;
constexpr double kPi = std::numbers::pi;

// The hide options by their item in the check list; 8 is the circle search.
ui::Action& Option(TFormaDxf& d, int i) {
  // Items 0 to 7 follow the check list's eight items in order. Item 8, the circle search, is not
  // in that list.
  ui::Action* options[] = {&d.ActionEnabledDimension, &d.ActionEnabledHiden, &d.ActionEnabledVisuel,
                           &d.ActionEnabledSolid,     &d.ActionEnabledLine,  &d.ActionEnabledArc,
                           &d.ActionEnabledCircle,    &d.ActionEnabledText,  &d.ActionSearchCircle};
  return *options[i];
}

// Elements: a solid line, a dashed line, a hidden line, an additional line,
// an open arc, a full circle, a full ellipse, an element of type 3 and a
// switched-off line. Texts: a plain one, an additional one, a switched-off one.
void AddVisibilityDrawing(DxfWorld& w) {
  // Lines are element type 1. LineType 1 is the dashed line and 2 the hidden one. Equal start and
  // end angles make an arc a full turn, and with an EllipseRatio that full turn is an ellipse.
  w.Line(0, 0, 10, 0);
  w.Line(0, 1, 10, 1).LineType = 1;
  w.Line(0, 2, 10, 2).LineType = 2;
  w.Line(0, 3, 10, 3).Additional = 1;
  w.Arc(0, 0, 5, 0, kPi / 2);
  w.Arc(0, 0, 5, 0, 0);
  w.Arc(0, 0, 5, 1, 1).EllipseRatio = 0.5;
  w.Element(3, {0, 0, 1, 1, 0});
  w.Line(0, 4, 10, 4).Enabled = 0;
  w.Text("A", 0, 0, 1);
  w.Text("B", 0, 1, 1).Additional = 1;
  w.Text("C", 0, 2, 1).Enabled = 0;
}

std::string Answers(DxfWorld& w) {
  std::string elements, texts;
  for (std::int32_t i = 1; i <= w.dxf.ElementCount; ++i) {
    // The visibility tests read the current entry, so each entry is made current before its test.
    // The last one stays current afterwards.
    w.dxf.CurrentElement = w.dxf.Elements.at(i);
    elements += w.dxf.IsDxfElementVisible() ? '1' : '0';
  }
  for (std::int32_t i = 1; i <= w.dxf.TextCount; ++i) {
    w.dxf.CurrentText = w.dxf.Texts.at(i);
    texts += w.dxf.IsDxfTextVisible() ? '1' : '0';
  }
  return elements + " " + texts;
}

TEST(DxfVisibility, EachHideOptionAgainstEachKindOfEntry) {
  struct Case {
    int option;  // -1 none
    const char* want;
  };
  // Each want holds nine digits for the elements and three for the texts, in the order
  // AddVisibilityDrawing adds them. The type-3 element and the switched-off entries are 0 under
  // every option.
  const Case cases[] = {
      {-1, "111111100 110"},
      {0, "111011100 100"},  // additional
      {1, "110111100 110"},  // hidden lines (class 2)
      {2, "001000000 000"},  // visible: everything but class 2, and every text
      {3, "100111100 110"},  // non-solid lines
      {4, "000011100 110"},  // lines
      {5, "111101100 110"},  // open arcs; the closed ellipse stays
      {6, "111110000 110"},  // full circles, by their end points
      {7, "111111100 000"},  // texts
      {8, "000001000 110"},  // the circle search: full circles only, no ellipse
  };
  for (const Case& c : cases) {
    DxfWorld w;
    AddVisibilityDrawing(w);
    if (c.option >= 0) Option(w.dxf, c.option).Checked = true;
    EXPECT_EQ(Answers(w), c.want) << "option " << c.option;
    // While a file is read nothing is shown, whatever the options.
    w.dxf.Loading = 1;
    EXPECT_EQ(Answers(w), "000000000 000") << "option " << c.option;
  }
}

TEST(DxfVisibility, NoCurrentEntryOrAnEmptyStoreIsNeverShown) {
  DxfWorld w;
  AddVisibilityDrawing(w);
  // With no current entry, both tests answer false.
  w.dxf.CurrentElement = nullptr;
  w.dxf.CurrentText = nullptr;
  EXPECT_FALSE(w.dxf.IsDxfElementVisible());
  EXPECT_FALSE(w.dxf.IsDxfTextVisible());
  TFormaDxf::GeomT loose;
  loose.ElementType = 1;
  TFormaDxf::GeomTextT looseText;
  looseText.Text = "x";
  // After the stores are cleared, a current entry that is enabled but in no store still gives
  // false.
  w.dxf.Elements.Clear();
  w.dxf.Texts.Clear();
  w.dxf.CurrentElement = &loose;
  w.dxf.CurrentText = &looseText;
  EXPECT_FALSE(w.dxf.IsDxfElementVisible());
  EXPECT_FALSE(w.dxf.IsDxfTextVisible());
}

TEST(DxfVisibility, TickingAnOptionCopiesAllEightChecksAndRepaints) {
  DxfWorld w;
  // ActionEnabledLine starts checked while list item 4 is not, so the click must clear it. The
  // checks are copied from the list to the actions, not the other way.
  w.dxf.ActionEnabledLine.Checked = true;
  w.dxf.CheckListBoxOption.Checked = {true, false, false, true, false, false, true, false};
  const int before = w.view.Repaints;
  w.dxf.CheckListBoxOptionClickCheck();
  std::string checks;
  for (int i = 0; i < 8; ++i) checks += Option(w.dxf, i).Checked ? '1' : '0';
  EXPECT_EQ(checks, "10010010");
  EXPECT_EQ(w.view.Repaints, before + 1);
  // An action that checked itself repaints and the list follows it.
  w.dxf.ActionEnabledText.Checked = true;
  // In the other direction, an action that checks itself sets its list item (here item 7, for
  // texts) and repaints once more.
  w.dxf.ActionEnabledOptionExecute();
  EXPECT_TRUE(w.dxf.CheckListBoxOption.Checked[7]);
  EXPECT_EQ(w.view.Repaints, before + 2);
}

TEST(DxfTransform, PixelsGrowDownwardsAndMapBack) {
  DxfWorld w;
  // These defaults are the bounds that every zoom test below clamps to.
  EXPECT_EQ(w.dxf.Scale, 1);
  EXPECT_EQ(w.dxf.ScaleMin, 0.01);
  EXPECT_EQ(w.dxf.ScaleMax, 1000);
  w.dxf.ViewCentreX = 10;
  w.dxf.ViewCentreY = 20;
  w.dxf.Scale = 4;
  w.dxf.ScreenOriginX = 400;
  w.dxf.ScreenOriginY = 300;
  struct Case {
    double x, y, sx, sy;
  };
  // The mapping is sx = ScreenOriginX + Scale * (x - ViewCentreX) and sy = ScreenOriginY - Scale *
  // (y - ViewCentreY). For (0, 0): 400 + 4 * -10 = 360 and 300 - 4 * -20 = 380.
  const Case cases[] = {{10, 20, 400, 300}, {11, 20, 404, 300}, {10, 21, 400, 296}, {0, 0, 360, 380}};
  for (const Case& c : cases) {
    double sx = 0, sy = 0, x = 0, y = 0;
    w.dxf.DxfToScreen(c.x, c.y, sx, sy);
    EXPECT_EQ(sx, c.sx) << c.x << " " << c.y;
    EXPECT_EQ(sy, c.sy) << c.x << " " << c.y;
    // ScreenToDxf undoes the mapping exactly for these values.
    w.dxf.ScreenToDxf(sx, sy, x, y);
    EXPECT_EQ(x, c.x);
    EXPECT_EQ(y, c.y);
  }
}

TEST(DxfArcRule, SweepAndMostChords) {
  struct Case {
    double r, a1, a2, sweep;
    bool quick;
    int most;
  };
  // Equal angles, or angles 1e-11 apart, sweep a full turn whose sign follows the radius. A
  // negative radius sweeps clockwise, so going from 90° to 0 gives -pi/2. A full turn gets 30
  // chords and a half turn 15, or 10 and 5 in quick mode. A quick quarter turn gets 2, and a sweep
  // of 0.1 also gets 2.
  const Case cases[] = {
      {5, 1, 1, 2 * kPi, false, 30},
      {-5, 1, 1, -2 * kPi, false, 30},
      {5, 1, 1 + 1e-11, 2 * kPi, true, 10},
      {5, 0, kPi, kPi, false, 15},
      {-5, kPi / 2, 0, -kPi / 2, true, 2},
      {-5, 0, kPi, -kPi, true, 5},
      {5, 0, 0.1, 0.1, false, 2},
  };
  for (const Case& c : cases) {
    const double sweep = kernel::ShownArcSweep(c.r, c.a1, c.a2);
    EXPECT_NEAR(sweep, c.sweep, 1e-12) << c.r << " " << c.a1 << " " << c.a2;
    EXPECT_EQ(DxfArcMostSegments(sweep, c.quick), c.most) << c.r << " " << c.a1 << " " << c.a2;
  }
  // A sweep that is not finite gives no chords.
  EXPECT_EQ(DxfArcMostSegments(std::numeric_limits<double>::quiet_NaN(), false), 0);
  EXPECT_EQ(DxfArcMostSegments(std::numeric_limits<double>::infinity(), false), 0);
}

TEST(DxfFit, FramesWhatIsShown) {
  struct Case {
    const char* name;
    std::function<void(DxfWorld&)> fill;
    double scale, centreX, centreY;
    TFormaDxf::ExtentsT extents;
  };
  // The scale is 0.75 * min(800 / width, 600 / height) of the shown extents, with a zero side left
  // out. The 100-long line gives 0.75 * 8. The circle's extents come from points at every 60°, so
  // its height is 20 sin 60° and its scale 0.75 * 600 / 17.32. With no extent at all, the scale
  // becomes 1 and the centre the origin.
  const Case cases[] = {
      {"horizontal line: only its length counts", [](DxfWorld& w) { w.Line(0, 0, 100, 0); }, 0.75 * 8, 50, 0,
       {0, 0, 100, 0}},
      {"circle: seven points of its turn", [](DxfWorld& w) { w.Arc(5, 5, 10, 0, 0); },
       0.75 * 600 / (20 * std::sin(kPi / 3)), 5, 5,
       {-5, 5 - 10 * std::sin(kPi / 3), 15, 5 + 10 * std::sin(kPi / 3)}},
      {"ellipse arcs do not widen it",
       [](DxfWorld& w) {
         w.Line(0, 0, 80, 60);
         w.Arc(0, 0, 1000, 0, 0).EllipseAngle = 0.5;
       },
       0.75 * 10, 40, 30, {0, 0, 80, 60}},
      {"hidden elements do not count",
       [](DxfWorld& w) {
         w.Line(0, 0, 80, 60);
         w.Line(0, 0, 1000, 1000).Enabled = 0;
       },
       0.75 * 10, 40, 30, {0, 0, 80, 60}},
      {"texts by their insertion point",
       [](DxfWorld& w) {
         w.Line(0, 0, 80, 0);
         w.Text("T", 40, 60, 1000);
       },
       0.75 * 10, 40, 30, {0, 0, 80, 60}},
      {"nothing shown", [](DxfWorld&) {}, 1, 0, 0, {}},
      {"a single point", [](DxfWorld& w) { w.Text("T", 7, 7, 1); }, 1, 0, 0, {}},
  };
  for (const Case& c : cases) {
    DxfWorld w;
    c.fill(w);
    // Scale and SnapX are preset so the test sees that fitting sets the one and clears the other.
    w.dxf.Scale = 3;
    w.dxf.Picked.SnapX = 5;
    w.dxf.ActionReferensExecute();
    EXPECT_NEAR(w.dxf.Scale, c.scale, 1e-9) << c.name;
    EXPECT_NEAR(w.dxf.ViewCentreX, c.centreX, 1e-9) << c.name;
    EXPECT_NEAR(w.dxf.ViewCentreY, c.centreY, 1e-9) << c.name;
    // The drawing-area centre: the middle of the width, the middle of PanelLeft.
    EXPECT_EQ(w.dxf.ScreenOriginX, 400) << c.name;
    EXPECT_EQ(w.dxf.ScreenOriginY, 340) << c.name;
    EXPECT_NEAR(w.dxf.Extents.MinX, c.extents.MinX, 1e-9) << c.name;
    EXPECT_NEAR(w.dxf.Extents.MinY, c.extents.MinY, 1e-9) << c.name;
    EXPECT_NEAR(w.dxf.Extents.MaxX, c.extents.MaxX, 1e-9) << c.name;
    EXPECT_NEAR(w.dxf.Extents.MaxY, c.extents.MaxY, 1e-9) << c.name;
    EXPECT_EQ(w.dxf.Picked.SnapX, 0) << c.name;
  }
}

TEST(DxfZoom, HeldButtonsZoomEveryTickWithinTheBounds) {
  struct Case {
    bool plus;
    double start;
    int ms;
    double want;
  };
  // Each 100 ms tick multiplies (plus) or divides (minus) the scale by 1.25. 99 ms gives no tick
  // and 1000 ms gives ten. 900 * 1.25 is clamped to 1000, and 0.011 / 1.25 to 0.01.
  const Case cases[] = {
      {true, 1, 99, 1},
      {true, 1, 100, 1.25},
      {true, 1, 1000, std::pow(1.25, 10)},
      {true, 900, 300, 1000},
      {false, 1, 200, 1 / 1.25 / 1.25},
      {false, 0.011, 500, 0.01},
  };
  for (const Case& c : cases) {
    DxfWorld w;
    w.dxf.Scale = c.start;
    w.dxf.ScreenOriginX = 123;
    w.dxf.ViewCentreX = 7;
    if (c.plus)
      w.dxf.SpeedButtonWindowPlusMouseDown();
    else
      w.dxf.SpeedButtonWindowMinusMouseDown();
    w.world.Platform.advance(c.ms);
    EXPECT_NEAR(w.dxf.Scale, c.want, 1e-9) << c.plus << " " << c.start << " " << c.ms;
    // The zoom is about the view centre's pixel.
    EXPECT_EQ(w.dxf.ScreenOriginX, 123);
    EXPECT_EQ(w.dxf.ViewCentreX, 7);
    // After TimeStop the timer is disarmed, and further time leaves the scale as it is.
    w.dxf.TimeStop();
    const double held = w.dxf.Scale;
    w.world.Platform.advance(500);
    EXPECT_EQ(w.dxf.Scale, held);
    EXPECT_FALSE(w.world.Platform.timerArmed(w.dxf.Timer));
  }
}

TEST(DxfZoom, TheWheelZoomsOnlyWhileTheFocusHolderHasTheFocus) {
  struct Case {
    bool focused;
    double start;
    int delta;
    double want;
  };
  // While the focus holder has the focus, a delta of -120 doubles the scale and +120 halves it,
  // clamped to 0.01..1000 (600 goes to 1000, 0.015 to 0.01). Without the focus the wheel does
  // nothing.
  const Case cases[] = {
      {false, 4, -120, 4}, {true, 4, -120, 8}, {true, 4, 120, 2}, {true, 600, -120, 1000}, {true, 0.015, 120, 0.01},
  };
  for (const Case& c : cases) {
    DxfWorld w;
    w.dxf.Scale = c.start;
    w.dxf.EditFocus.Focused = c.focused;
    w.dxf.FormMouseWheel(c.delta);
    EXPECT_DOUBLE_EQ(w.dxf.Scale, c.want) << c.focused << " " << c.start << " " << c.delta;
  }
}

TEST(DxfZoom, TheWheelTowardsTheUserTakesThePointersPlace) {
  DxfWorld w;
  w.dxf.ScreenOriginX = 400;
  w.dxf.ScreenOriginY = 300;
  w.dxf.MouseX = 410;
  w.dxf.MouseY = 280;
  w.dxf.SpeedButtonWindowMinusMouseDown();
  // The wheel stops a held zoom and records the pointer as the press point. The cursor is the
  // pointer's drawing point at scale 1: (410 - 400, 300 - 280) = (10, 20).
  w.dxf.FormMouseWheelDown();
  EXPECT_FALSE(w.world.Platform.timerArmed(w.dxf.Timer));
  EXPECT_EQ(w.dxf.ZoomDirection, 0);
  EXPECT_EQ(w.dxf.MouseDownX, 410);
  EXPECT_EQ(w.dxf.MouseDownY, 280);
  EXPECT_EQ(w.dxf.CursorX, 10);
  EXPECT_EQ(w.dxf.CursorY, 20);
  // No button is held: nothing of a drag starts.
  EXPECT_EQ(w.dxf.AreaCorner1.x, 0);
}

TEST(DxfKeys, ArrowsPanAndTheNumberPadZooms) {
  struct Case {
    int key;
    bool focused;
    double originX, originY, scale;
  };
  // The arrows move the screen origin 50 pixels in their direction, while plus and minus multiply
  // the scale by 1.25 and 0.75. Without the focus, neither works.
  const Case cases[] = {
      {ui::VK_RIGHT, true, 150, 100, 2},  {ui::VK_LEFT, true, 50, 100, 2},    {ui::VK_DOWN, true, 100, 150, 2},
      {ui::VK_UP, true, 100, 50, 2},      {ui::VK_ADD, true, 100, 100, 2.5},  {ui::VK_SUBTRACT, true, 100, 100, 1.5},
      {ui::VK_RIGHT, false, 100, 100, 2}, {ui::VK_ADD, false, 100, 100, 2},
  };
  for (const Case& c : cases) {
    DxfWorld w;
    w.dxf.ScreenOriginX = w.dxf.ScreenOriginY = 100;
    w.dxf.Scale = 2;
    w.dxf.EditFocus.Focused = c.focused;
    int key = c.key;
    w.dxf.FormKeyDown(key, 0);
    EXPECT_EQ(w.dxf.ScreenOriginX, c.originX) << c.key << " " << c.focused;
    EXPECT_EQ(w.dxf.ScreenOriginY, c.originY) << c.key << " " << c.focused;
    EXPECT_DOUBLE_EQ(w.dxf.Scale, c.scale) << c.key << " " << c.focused;
  }
  // Minus then plus does not come back; both stop at the bounds.
  DxfWorld w;
  w.dxf.EditFocus.Focused = true;
  for (int key : {int(ui::VK_SUBTRACT), int(ui::VK_ADD)}) w.dxf.FormKeyDown(key, 0);
  // 1 * 0.75 * 1.25 = 0.9375, not 1, because the two factors are not inverses.
  EXPECT_DOUBLE_EQ(w.dxf.Scale, 0.75 * 1.25);
  w.dxf.Scale = 0.011;
  int minus = ui::VK_SUBTRACT;
  w.dxf.FormKeyDown(minus, 0);
  // 0.011 * 0.75 falls below the bound, so the scale is held at 0.01.
  EXPECT_EQ(w.dxf.Scale, 0.01);
}

TEST(DxfKeys, AnyKeyReleasesTheMagnifierAndEscapeLeavesFullScreen) {
  DxfWorld w;
  w.dxf.SpeedButtonScale.Checked = true;
  w.dxf.Magnified = 1;
  int key = 'A';
  // Any key, here 'A', unchecks the magnifier button and ends the magnification.
  w.dxf.FormKeyDown(key, 0);
  EXPECT_FALSE(w.dxf.SpeedButtonScale.Checked);
  EXPECT_EQ(w.dxf.Magnified, 0);

  w.dxf.PModus.Checked = true;
  // Checking PModus hides the menu, tool bar and select panel. Escape shows them again and
  // unchecks PModus.
  w.dxf.PModusClick();
  EXPECT_FALSE(w.dxf.MenuShown);
  EXPECT_FALSE(w.dxf.ToolBarWindow.Visible);
  EXPECT_FALSE(w.dxf.PanelSelect.Visible);
  int escape = ui::VK_ESCAPE;
  w.dxf.FormKeyDown(escape, 0);
  EXPECT_TRUE(w.dxf.MenuShown);
  EXPECT_TRUE(w.dxf.ToolBarWindow.Visible);
  EXPECT_TRUE(w.dxf.PanelSelect.Visible);
  EXPECT_FALSE(w.dxf.PModus.Checked);
  // The search hit panel shows only a search result, not on the way back.
  EXPECT_FALSE(w.dxf.PanelScrollSelect.Visible);
}

TEST(DxfMouse, LeftDragPansFromThePressValues) {
  DxfWorld w;
  w.dxf.ScreenOriginX = 400;
  w.dxf.ScreenOriginY = 300;
  w.dxf.ProgressBar.Visible = true;
  w.dxf.SpeedButtonWindowPlusMouseDown();
  // A left press hides the progress bar, stops the zoom timer, focuses the focus holder and
  // records the press. At scale 1, the pixel (100, 100) is the drawing point (100 - 400, 300 -
  // 100) = (-300, 200).
  w.dxf.FormMouseDown(ui::ssLeft, 100, 100);
  EXPECT_FALSE(w.dxf.ProgressBar.Visible);
  EXPECT_FALSE(w.world.Platform.timerArmed(w.dxf.Timer));
  EXPECT_EQ(w.dxf.MouseDownX, 100);
  EXPECT_EQ(w.dxf.CursorX, -300);
  EXPECT_EQ(w.dxf.CursorY, 200);
  EXPECT_TRUE(w.dxf.EditFocus.Focused);
  for (auto [x, y] : {std::pair{110, 90}, std::pair{150, 120}}) {
    // Each move sets the origin from the values at the press, not from the previous move: the
    // press origin plus the pointer's offset from the press point, with quick drawing on.
    w.dxf.FormMouseMove(ui::ssLeft, x, y);
    EXPECT_EQ(w.dxf.ScreenOriginX, 400 + x - 100);
    EXPECT_EQ(w.dxf.ScreenOriginY, 300 + y - 100);
    EXPECT_EQ(w.dxf.QuickDraw, 1);
    EXPECT_FALSE(w.dxf.PointerMoveOnly);
  }
  // The release ends quick drawing. The origin keeps the last drag, 400 + 50.
  w.dxf.FormMouseUp(0, 150, 120);
  EXPECT_EQ(w.dxf.QuickDraw, 0);
  // A move without a button follows the pointer only.
  w.dxf.FormMouseMove(0, 160, 130);
  EXPECT_EQ(w.dxf.ScreenOriginX, 450);
  EXPECT_TRUE(w.dxf.PointerMoveOnly);
  EXPECT_EQ(w.dxf.QuickDraw, 0);
}

TEST(DxfMouse, AMoveFirstClearsAPendingFitAndAFirstPosition) {
  DxfWorld w;
  w.dxf.FitPending = 1;
  w.dxf.MouseX = 5;
  // The first move only clears a pending fit and leaves MouseX as it is. A MouseX of -1 marks a
  // first position, which the next move sets to (0, 0) before a later move takes the pointer.
  w.dxf.FormMouseMove(0, 50, 60);
  EXPECT_EQ(w.dxf.FitPending, 0);
  EXPECT_EQ(w.dxf.MouseX, 5);
  w.dxf.MouseX = -1;
  w.dxf.FormMouseMove(0, 50, 60);
  EXPECT_EQ(w.dxf.MouseX, 0);
  EXPECT_EQ(w.dxf.MouseY, 0);
  w.dxf.FormMouseMove(0, 50, 60);
  EXPECT_EQ(w.dxf.MouseX, 50);
  // The cursor's drawing point stays NoValue after this move, and gets a value on the move to
  // another pixel.
  EXPECT_EQ(w.dxf.CursorX, NoValue);
  w.dxf.FormMouseMove(0, 51, 61);
  EXPECT_NE(w.dxf.CursorX, NoValue);
}

TEST(DxfMouse, MiddleButtonCentresAndMiddleDragZoomsInsideTheExtents) {
  DxfWorld w;
  w.Line(0, 0, 80, 60);
  // Fitting the 80 by 60 line sets the extents that the middle drag is checked against below.
  w.dxf.ActionReferensExecute();
  w.dxf.Picked.SnapX = 10;
  w.dxf.Picked.SnapY = 20;
  // A middle press keeps the scale, makes the snap point the view centre, places it at the
  // drawing-area centre (400, 340) and moves the view's cursor there.
  w.dxf.FormMouseDown(ui::ssMiddle, 300, 200);
  EXPECT_EQ(w.dxf.Scale, 1);
  EXPECT_EQ(w.dxf.ViewCentreX, 10);
  EXPECT_EQ(w.dxf.ViewCentreY, 20);
  EXPECT_EQ(w.dxf.ScreenOriginX, 400);
  EXPECT_EQ(w.dxf.ScreenOriginY, 340);
  EXPECT_EQ(w.view.CursorX, 400);
  EXPECT_EQ(w.view.CursorY, 340);

  struct Case {
    double cursorX;
    int x;
    double want;
  };
  // From MouseDownX 100, a middle drag 20 pixels right zooms by 1.25, 20 pixels left by 1/1.25,
  // and no move not at all. It zooms only while the cursor's X lies within the extents 0..80, so
  // 81 and -1 leave the scale.
  const Case cases[] = {{40, 20, 1.25}, {40, -20, 1 / 1.25}, {40, 0, 1}, {80, 20, 1.25}, {81, 20, 1}, {-1, 20, 1}};
  for (const Case& c : cases) {
    w.dxf.Scale = 1;
    w.dxf.MouseDownX = 100;
    w.dxf.CursorX = c.cursorX;
    w.dxf.CursorY = 30;
    w.dxf.FormMouseMove(ui::ssMiddle, 100 + c.x, 100);
    EXPECT_DOUBLE_EQ(w.dxf.Scale, c.want) << c.cursorX << " " << c.x;
  }
}

TEST(DxfMouse, TheMagnifierHoldsFromPressToRelease) {
  struct Case {
    int width, height;
    double factor;
  };
  // The magnifier multiplies the scale by 10 on an 800 by 600 picture and by 7.5 on a 600 by 800
  // one, and centres on the snap point. The release restores scale, origin and centre.
  const Case cases[] = {{800, 600, 10}, {600, 800, 10 * 600.0 / 800}};
  for (const Case& c : cases) {
    DxfWorld w;
    w.dxf.BitmapWidth = c.width;
    w.dxf.BitmapHeight = c.height;
    w.dxf.Scale = 2;
    w.dxf.ScreenOriginX = 11;
    w.dxf.ViewCentreY = 3;
    w.dxf.Picked.SnapX = 30;
    w.dxf.Picked.SnapY = 40;
    w.dxf.SpeedButtonScale.Checked = true;
    w.dxf.FormMouseDown(ui::ssLeft, 100, 100);
    EXPECT_EQ(w.dxf.Magnified, 1);
    EXPECT_NEAR(w.dxf.Scale, 2 * c.factor, 1e-9) << c.width;
    EXPECT_EQ(w.dxf.ViewCentreX, 30);
    EXPECT_EQ(w.dxf.CursorX, 30);
    w.dxf.FormMouseUp(0, 100, 100);
    EXPECT_EQ(w.dxf.Magnified, 0);
    EXPECT_EQ(w.dxf.Scale, 2);
    EXPECT_EQ(w.dxf.ScreenOriginX, 11);
    EXPECT_EQ(w.dxf.ViewCentreY, 3);
  }
}

TEST(DxfMouse, TheRubberBandZoomsToItsRectangle) {
  struct Case {
    double x1, y1, x2, y2;
    double scale;
  };
  // The band is fitted to the picture without a margin: 80 by 30 gives min(800/80, 600/30) = 10. A
  // band 0.0005 wide does not zoom. 0.002 by 0.004 would give 150000 and is clamped to 1000.
  const Case cases[] = {
      {0, 0, 80, 30, 10},
      {0, 0, 0.0005, 30, 1},  // too narrow: no zoom
      {0, 0, 0.002, 0.004, 1000},  // kept within the bounds
  };
  for (const Case& c : cases) {
    DxfWorld w;
    w.dxf.SpeedButtonWindow.Checked = true;
    // The window button starts the rubber band. HandleDxfDrag's second argument steps it through
    // 1, 2 and 3, with the last step taking no button.
    w.dxf.SpeedButtonWindowClick();
    w.dxf.CursorX = c.x1;
    w.dxf.CursorY = c.y1;
    w.dxf.HandleDxfDrag(ui::ssLeft, 1, 0, 0);
    w.dxf.CursorX = c.x2;
    w.dxf.CursorY = c.y2;
    EXPECT_TRUE(w.dxf.HandleDxfDrag(ui::ssLeft, 2, 10, 10));
    EXPECT_EQ(w.dxf.AreaCorner2.x, c.x2);
    EXPECT_TRUE(w.dxf.HandleDxfDrag(0, 3, 10, 10));
    EXPECT_DOUBLE_EQ(w.dxf.Scale, c.scale) << c.x2 << " " << c.y2;
    if (c.scale != 1) {
      EXPECT_EQ(w.dxf.ViewCentreX, (c.x1 + c.x2) / 2);
      // The zoomed band is centred on the picture's centre (400, 300), not on the panel's centre.
      EXPECT_EQ(w.dxf.ScreenOriginX, 400);
      EXPECT_EQ(w.dxf.ScreenOriginY, 300);
    }
    EXPECT_FALSE(w.dxf.SpeedButtonWindow.Checked);
    EXPECT_EQ(w.dxf.AreaCorner1.x, 0);
    EXPECT_EQ(w.dxf.AreaCorner2.x, 0);
    // After the release the corners are cleared and the button is unchecked, so a further release
    // is not handled.
    EXPECT_FALSE(w.dxf.HandleDxfDrag(0, 3, 10, 10));
  }
}

TEST(DxfResize, PanelsQuarterTheWidthAndTheScaleStartsAgain) {
  DxfWorld w;
  w.dxf.Scale = 5;
  w.dxf.ViewCentreX = 9;
  w.dxf.ClientWidth = 1001;
  w.dxf.ClientHeight = 700;
  w.dxf.StatusBarHeight = 20;
  w.dxf.GroupBoxColor.Width = 201;
  w.dxf.GroupBoxColor.Height = 100;
  w.dxf.FormResize();
  // Each status panel gets 1001 / 4 = 250 whole pixels. The colour box is centred at (1001 - 201)
  // / 2 = 400 and (700 - 100) / 2 = 300.
  for (int width : w.dxf.StatusPanelWidths) EXPECT_EQ(width, 250);
  EXPECT_EQ(w.dxf.GroupBoxColor.Left, 400);
  EXPECT_EQ(w.dxf.GroupBoxColor.Top, 300);
  EXPECT_EQ(w.dxf.BitmapWidth, 1001);
  // The picture takes the client area less the status bar, 700 - 20 = 680. The origin is its
  // centre (500.5, 340), and the scale starts again at 1 while the view centre is kept.
  EXPECT_EQ(w.dxf.BitmapHeight, 680);
  EXPECT_EQ(w.dxf.ScreenOriginX, 500.5);
  EXPECT_EQ(w.dxf.ScreenOriginY, 340);
  EXPECT_EQ(w.dxf.Scale, 1);
  EXPECT_EQ(w.dxf.ViewCentreX, 9);
  // A window of no size gives a picture of none.
  w.dxf.ClientWidth = 0;
  w.dxf.ClientHeight = 10;
  w.dxf.FormResize();
  EXPECT_EQ(w.dxf.BitmapWidth, 0);
  EXPECT_EQ(w.dxf.BitmapHeight, 0);
}

TEST(DxfFormPaint, EnabledStatesFollowTheSnap) {
  struct Case {
    const char* name;
    bool elements;
    double kind;
    const char* text;
    double poleX;
    // MasRad, MasDiam, MasLen, MasPoint, NullCenter, PGeomCreate, text
    // searches, SpeedButtonPolus
    const char* want;
  };
  // A line enables length, centring and creation, while an arc enables radius and diameter instead
  // of length. A snapped text enables only creation and the text searches. A pole off the snap
  // point enables the distance and the pole button.
  const Case cases[] = {
      {"empty store", false, 2, "", 0, "00000000"},
      {"a line snapped", true, 1, "", 0, "00101100"},
      {"an arc snapped", true, 2, "", 0, "11001100"},
      {"a text snapped", true, 1, "A", 0, "00000110"},
      {"pole elsewhere", true, 0, "", 3, "00011101"},
  };
  for (const Case& c : cases) {
    DxfWorld w;
    if (c.elements) w.Line(0, 0, 1, 1);
    w.Text("A", 0, 0, 1);
    w.dxf.Picked.Kind = c.kind;
    w.dxf.Picked.Text = c.text;
    w.dxf.Picked.PoleX = c.poleX;
    ASSERT_TRUE(w.dxf.FormPaint()) << c.name;
    std::string got;
    for (const ui::Action* a : {&w.dxf.MasRad, &w.dxf.MasDiam, &w.dxf.MasLen, &w.dxf.MasPoint, &w.dxf.NullCenter,
                                &w.dxf.PGeomCreate, &w.dxf.ActionSearchText, &w.dxf.SpeedButtonPolus})
      got += a->Enabled ? '1' : '0';
    EXPECT_EQ(got, c.want) << c.name;
    EXPECT_EQ(w.dxf.ActionSearchBlock.Enabled, w.dxf.ActionSearchText.Enabled) << c.name;
    // With an empty element store, the paint moves the snap point onto the pole.
    if (!c.elements) {
      EXPECT_EQ(w.dxf.Picked.SnapX, c.poleX) << c.name;
    }
  }
}

TEST(DxfFormPaint, NoPaintWithoutAScaleDuringAReadOrWhileDisabled) {
  DxfWorld w;
  w.dxf.CaptionPath = " | a.dxf";
  Application.Title = "Zarno";
  w.dxf.ComboBoxLayer.Text = "0";
  w.dxf.ActionEnabledFalse.Checked = true;
  // The paint builds the caption from the title and CaptionPath and sets the hand cursor. With a
  // layer name in the combo box, the layer button is enabled.
  ASSERT_TRUE(w.dxf.FormPaint());
  EXPECT_EQ(w.dxf.Caption, "Zarno | a.dxf");
  EXPECT_TRUE(w.dxf.HandCursor);
  EXPECT_TRUE(w.dxf.SpeedButtonLayer.Enabled);
  // A zero scale, a shown progress bar or a disabled window stops the paint, which then returns
  // false.
  w.dxf.Scale = 0;
  EXPECT_FALSE(w.dxf.FormPaint());
  w.dxf.Scale = 1;
  w.dxf.ProgressBar.Visible = true;
  EXPECT_FALSE(w.dxf.FormPaint());
  w.dxf.ProgressBar.Visible = false;
  w.dxf.WindowEnabled = false;
  EXPECT_FALSE(w.dxf.FormPaint());
}

TEST(DxfTexts, StatusPanelsAreRelativeToThePole) {
  struct Case {
    double snapX, snapY, poleX, poleY;
    const char* want;
  };
  // x and y are the snap point less the pole, l the distance and a the angle in degrees. (3, 4)
  // gives 5 and atan2(4, 3) = 53.1301°, and (-1, 0) gives 180°. An angle of -1e-9 radian lies
  // within 1e-7 of a whole turn and is shown as 0.
  const Case cases[] = {
      {2, 3, 2, 3, "x0 y0 l0 a0"},
      {3, 4, 0, 0, "x3 y4 l5 a53.1301"},
      {1, 0, 2, 0, "x-1 y0 l1 a180"},
      {1, -1e-9, 0, 0, "x1 y0 l1 a0"},  // within 1e-7 of a whole turn
  };
  for (const Case& c : cases) {
    DxfWorld w;
    w.dxf.Picked.SnapX = c.snapX;
    w.dxf.Picked.SnapY = c.snapY;
    w.dxf.Picked.PoleX = c.poleX;
    w.dxf.Picked.PoleY = c.poleY;
    const auto texts = w.dxf.DxfStatusTexts();
    EXPECT_EQ(texts[0] + " " + texts[1] + " " + texts[2] + " " + texts[3], c.want) << c.snapX << " " << c.snapY;
  }
}

TEST(DxfTexts, CursorLinesByTheSnappedKind) {
  struct Case {
    double kind;
    std::array<double, 5> g;
    bool diameter;
    const char* want;
  };
  // With nothing snapped, the lines show x and y, or twice y with the diameter option on. A line
  // shows the length and angle of its own geometry. A full arc shows its diameter and an open one
  // its radius, each with both angles in degrees (1 radian is 57.2958°).
  const Case cases[] = {
      {0, {}, false, "x3|y4|"},
      {0, {}, true, "x3|d8|"},
      {1, {0, 0, 3, 4, 0}, false, "x3|y4|l5|a53.1301|"},
      {2, {0, 0, 2.5, 1, 1}, false, "x3|y4|d5|a1=57.2958|a2=57.2958|"},
      {2, {0, 0, 2.5, 0, kPi / 2}, false, "x3|y4|r2.5|a1=0|a2=90|"},
  };
  for (const Case& c : cases) {
    DxfWorld w;
    w.dxf.Picked.SnapX = 3;
    w.dxf.Picked.SnapY = 4;
    w.dxf.Picked.Kind = c.kind;
    w.dxf.Picked.Geometry = c.g;
    w.dxf.ActionDiametr.Checked = c.diameter;
    std::string got;
    for (const std::string& line : w.dxf.DxfCursorInfoLines()) got += line + "|";
    EXPECT_EQ(got, c.want) << c.kind;
  }
}

}  // namespace dxf_view_test
