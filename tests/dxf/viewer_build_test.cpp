// Building the contour step by step: the commands on the source elements, the
// pick and the snapped point, as tables of source sets and steps against the
// contour they leave; taking back, hiding, the pole and the circle display.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/input_form.h"
#include "support/input_answer.h"
#include "viewer_test_helpers.h"

namespace viewer_build_test {

using viewertest::kPi;
using viewertest::ShowContour;
using viewertest::ViewerWorld;

// Each command stands for one viewer action in RunStep. Back is the only one that takes a step
// back, through CancelStep.
enum class Cmd { Point, PointX, PointY, Cursor, Centre, Element, Arc, Circle, Back };

// The mouse goes to (x, y) and snaps; the point commands then take (x, y)
// itself as the snapped point.
struct Step {
  Cmd cmd;
  // The point where the mouse goes. For Point, PointX and PointY it is also written over the
  // snapped point.
  double x, y;
};

// One table row. A fresh world gets the row's source elements, the steps run in order, and the
// contour that results is compared with the expected text.
struct Case {
  const char* name;
  // May be empty, for rows that need no source elements; RunCases checks it before calling.
  std::function<void(ViewerWorld&)> sources;
  std::vector<Step> steps;
  // Expected ShowContour text. The rows use "L x1 y1 x2 y2 e0" for a line and "A cx cy r a1 a2 e0"
  // for an arc, with the angles in degrees, the elements joined by " | ", and "" for an empty
  // contour.
  const char* contour;
};

// MouseAt comes first, so the pick and snap come from (x, y) before the point commands overwrite
// the snap.
void RunStep(ViewerWorld& w, const Step& s) {
  w.MouseAt(s.x, s.y);
  TFormaViewer& v = w.viewer;
  // Only the point commands fix the snap to (x, y) exactly. Cursor, Centre, Element, Arc and
  // Circle work from whatever the mouse move picked and snapped.
  if (s.cmd == Cmd::Point || s.cmd == Cmd::PointX || s.cmd == Cmd::PointY) {
    v.SnapX = s.x;
    v.SnapY = s.y;
  }
  switch (s.cmd) {
    case Cmd::Point: v.ActionCreateGeomPointExecute(); break;
    case Cmd::PointX: v.ActionCreateGeomPointXExecute(); break;
    case Cmd::PointY: v.ActionCreateGeomPointYExecute(); break;
    case Cmd::Cursor: v.ActionCreateGeomCursorExecute(); break;
    case Cmd::Centre: v.ActionCreateGeomCircleCenterExecute(); break;
    case Cmd::Element: v.ActionCreateGeomElementExecute(); break;
    case Cmd::Arc: v.ActionCreateGeomArcExecute(); break;
    case Cmd::Circle: v.ActionCreateGeomCircleExecute(); break;
    // Back still moves the mouse to (x, y) first, but CancelStep does not read the point in the
    // shown rows.
    case Cmd::Back: v.CancelStep(); break;
  }
}

// Each row gets its own ViewerWorld, so no contour, pick or pole carries over from one row to the
// next. The row's name is printed on failure.
void RunCases(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    ViewerWorld w;
    if (c.sources) c.sources(w);
    for (const Step& s : c.steps) RunStep(w, s);
    EXPECT_EQ(ShowContour(w.viewer), c.contour) << c.name;
  }
}

TEST(CaptureBuilding, PointsGrowIntoLinesFromTheContoursEnd) {
  // In the tolerance rows, 10 + 5e-8 is 5e-8 from the end (10, 0), under 1e-7, so no line is
  // added. 10.001 is 1e-3 away, so a line from (10, 0) to (10.001, 0) is added.
  RunCases({
      {"three points and a repeat",
       {},
       {{Cmd::Point, 0, 0}, {Cmd::Point, 10, 0}, {Cmd::Point, 10, 5}, {Cmd::Point, 10, 5}},
       "L 0.000 0.000 10.000 0.000 e0 | L 10.000 0.000 10.000 5.000 e0"},
      {"a first point is a point, a second one makes it a line",
       {},
       {{Cmd::Point, 3, 4}},
       "L 3.000 4.000 3.000 4.000 e0"},
      {"within 1e-7 of the end: nothing",
       {},
       {{Cmd::Point, 0, 0}, {Cmd::Point, 10, 0}, {Cmd::Point, 10 + 5e-8, 0}},
       "L 0.000 0.000 10.000 0.000 e0"},
      {"beyond 1e-7 of the end: a line",
       {},
       {{Cmd::Point, 0, 0}, {Cmd::Point, 10, 0}, {Cmd::Point, 10.001, 0}},
       "L 0.000 0.000 10.000 0.000 e0 | L 10.000 0.000 10.001 0.000 e0"},
      {"parallel to X from the end",
       {},
       {{Cmd::Point, 0, 0}, {Cmd::Point, 10, 5}, {Cmd::PointX, 3, 8}},
       "L 0.000 0.000 10.000 5.000 e0 | L 10.000 5.000 3.000 5.000 e0"},
      {"parallel to X at the end's own X: nothing",
       {},
       {{Cmd::Point, 0, 0}, {Cmd::Point, 10, 5}, {Cmd::PointX, 10, 8}},
       "L 0.000 0.000 10.000 5.000 e0"},
      {"parallel to X on a single point grows it",
       {},
       {{Cmd::Point, 10, 5}, {Cmd::PointX, 3, 8}},
       "L 10.000 5.000 3.000 5.000 e0"},
      {"parallel to Y on a single point grows it",
       {},
       {{Cmd::Point, 10, 5}, {Cmd::PointY, 3, 8}},
       "L 10.000 5.000 10.000 8.000 e0"},
      {"parallel to Y from the end",
       {},
       {{Cmd::Point, 0, 0}, {Cmd::Point, 10, 5}, {Cmd::PointY, 3, 8}},
       "L 0.000 0.000 10.000 5.000 e0 | L 10.000 5.000 10.000 8.000 e0"},
      {"parallel on an empty contour: nothing", {}, {{Cmd::PointX, 3, 8}, {Cmd::PointY, 3, 8}}, ""},
      {"the cursor position, not the snapped point",
       [](ViewerWorld& w) { w.Line(100, 100, 120, 100); },
       {{Cmd::Cursor, 45, 43}},
       "L 45.000 43.000 45.000 43.000 e0"},
      {"a circle's centre",
       [](ViewerWorld& w) { w.Arc(30, 30, 10, 0, kPi); },
       {{Cmd::Centre, 30, 40}},
       "L 30.000 30.000 30.000 30.000 e0"},
      {"the centre of a line: nothing",
       [](ViewerWorld& w) { w.Line(40, 40, 60, 40); },
       {{Cmd::Centre, 50, 40}},
       ""},
  });
}

TEST(CaptureBuilding, AddingAnElementJoinsItByTheRulesInOrder) {
  // Each source set starts with the line (10,10)–(30,10) as its first element, then adds the given
  // second line.
  auto twoLines = [](double x1, double y1, double x2, double y2) {
    return [=](ViewerWorld& w) {
      w.Line(10, 10, 30, 10);
      w.Line(x1, y1, x2, y2);
    };
  };
  // A circle as two halves whose ends lie at 45 and 225 degrees.
  auto turnedCircle = [](double r) {
    // With a positive r the halves run 45°→225° and 225°→405°, where 405° is 45° again. With a
    // negative r the ends swap: 225°→45° and 45°→−135°.
    return [=](ViewerWorld& w) {
      if (r > 0) {
        w.Arc(10, 10, r, kPi / 4, 5 * kPi / 4);
        w.Arc(10, 10, r, 5 * kPi / 4, 9 * kPi / 4);
      } else {
        w.Arc(10, 10, r, 5 * kPi / 4, kPi / 4);
        w.Arc(10, 10, r, kPi / 4, -3 * kPi / 4);
      }
    };
  };
  // Two radius-10 quarters about (10,10): 0°→90° and 90°→180°. They meet at (10,20). Picking
  // (17,17) and then (0,10) extends the first quarter to 0°→180°.
  auto quarters = [](ViewerWorld& w) {
    w.Arc(10, 10, 10, 0, kPi / 2);
    w.Arc(10, 10, 10, kPi / 2, kPi);
  };
  RunCases({
      {"a first line picked at its end runs from there",
       twoLines(100, 100, 120, 100),
       {{Cmd::Element, 30, 10}},
       "L 30.000 10.000 10.000 10.000 e0"},
      {"a first line picked inside keeps its direction",
       twoLines(100, 100, 120, 100),
       {{Cmd::Element, 20, 10}},
       "L 10.000 10.000 30.000 10.000 e0"},
      {"a first arc picked at its start is turned round",
       [](ViewerWorld& w) { w.Arc(10, 10, 10, 0, kPi / 2); },
       {{Cmd::Element, 20, 10}},
       "A 10.000 10.000 -10.000 90.0 0.0 e0"},
      {"a line starting at the end is appended",
       twoLines(30, 10, 30, 30),
       {{Cmd::Element, 20, 10}, {Cmd::Element, 30, 20}},
       "L 10.000 10.000 30.000 10.000 e0 | L 30.000 10.000 30.000 30.000 e0"},
      {"a line ending at the end is appended turned round",
       twoLines(30, 30, 30, 10),
       {{Cmd::Element, 20, 10}, {Cmd::Element, 30, 20}},
       "L 10.000 10.000 30.000 10.000 e0 | L 30.000 10.000 30.000 30.000 e0"},
      {"touching the only element's start turns that element round",
       twoLines(10, 10, 10, 30),
       {{Cmd::Element, 20, 10}, {Cmd::Element, 10, 20}},
       "L 30.000 10.000 10.000 10.000 e0 | L 10.000 10.000 10.000 30.000 e0"},
      {"a collinear line continues the last line to the snapped point",
       twoLines(40, 10, 60, 10),
       {{Cmd::Element, 20, 10}, {Cmd::Element, 50, 10}},
       "L 10.000 10.000 50.000 10.000 e0"},
      {"picking the last line again moves its end",
       twoLines(30, 10, 30, 30),
       {{Cmd::Element, 20, 10}, {Cmd::Element, 30, 20}, {Cmd::Element, 30, 16}},
       "L 10.000 10.000 30.000 10.000 e0 | L 30.000 10.000 30.000 16.000 e0"},
      {"picking the only line again turns it round first (it touches its own start)",
       twoLines(100, 100, 120, 100),
       {{Cmd::Element, 20, 10}, {Cmd::Element, 16, 10}},
       "L 30.000 10.000 16.000 10.000 e0"},
      {"an arc of the last arc's circle moves its end angle",
       quarters,
       {{Cmd::Element, 17, 17}, {Cmd::Element, 0, 10}},
       "A 10.000 10.000 10.000 0.0 180.0 e0"},
      {"a counter-clockwise circle gives the arc from the end to the snapped point",
       turnedCircle(10),
       {{Cmd::Point, 20, 10}, {Cmd::Element, 10, 20}},
       "A 10.000 10.000 10.000 0.0 90.0 e0"},
      {"... and runs the short way clockwise",
       turnedCircle(10),
       {{Cmd::Point, 20, 10}, {Cmd::Element, 10, 0}},
       "A 10.000 10.000 -10.000 0.0 270.0 e0"},
      {"a clockwise circle keeps its direction over any sweep",
       turnedCircle(-10),
       {{Cmd::Point, 20, 10}, {Cmd::Element, 10, 20}},
       "A 10.000 10.000 -10.000 0.0 90.0 e0"},
      {"after a line, the arc is appended",
       turnedCircle(10),
       {{Cmd::Point, 40, 10}, {Cmd::Point, 20, 10}, {Cmd::Element, 10, 20}},
       "L 40.000 10.000 20.000 10.000 e0 | A 10.000 10.000 10.000 0.0 90.0 e0"},
      {"a line that does not touch adds nothing",
       twoLines(40, 20, 60, 20),
       {{Cmd::Element, 20, 10}, {Cmd::Element, 50, 20}},
       "L 10.000 10.000 30.000 10.000 e0"},
      {"nothing picked (the origin is nearest) adds nothing",
       twoLines(100, 100, 120, 100),
       {{Cmd::Element, 0, 0}},
       ""},
      {"a point in space is no element",
       [](ViewerWorld& w) {
         // This line lies far from the pick at (40,40), so the nearest thing there is the point.
         w.Line(100, 100, 120, 100);
         w.Point(40, 40);
       },
       {{Cmd::Element, 40, 40}},
       ""},
  });
}

// Worked row: the contour line (10,10)–(20,10) with the snap at (15,15) gives radius
// √(25+25)=7.071. The start (−5,−5) lies at 225° and the end (5,−5) at 315°. About the arc centre
// (15,0), the ends are (−5,10) at 116.6° and (5,10) at 63.4°, with radius √125=11.180.
TEST(CaptureBuilding, AnArcBetweenPointsTakesItsBranch) {
  RunCases({
      {"the last arc becomes the other arc between its ends",
       [](ViewerWorld& w) { w.Arc(10, 10, 10, 0, kPi / 2); },
       {{Cmd::Element, 17, 17}, {Cmd::Arc, 17, 17}},
       "A 10.000 10.000 -10.000 0.0 90.0 e0"},
      {"a line becomes the arc about the snapped point",
       [](ViewerWorld& w) { w.Line(15, 5, 15, 15); },
       {{Cmd::Point, 10, 10}, {Cmd::Point, 20, 10}, {Cmd::Arc, 15, 15}},
       "A 15.000 15.000 7.071 225.0 315.0 e0"},
      {"... or about a picked arc's centre",
       [](ViewerWorld& w) { w.Arc(15, 0, 5, 0, kPi); },
       {{Cmd::Point, 10, 10}, {Cmd::Point, 20, 10}, {Cmd::Arc, 19, 4}},
       "A 15.000 0.000 11.180 116.6 63.4 e0"},
      {"... on a picked arc through the snapped point, with the arc's own radius",
       [](ViewerWorld& w) { w.Arc(15, 5, -5 * std::sqrt(2.0), kPi, 0); },
       {{Cmd::Point, 10, 10}, {Cmd::Point, 20, 10}, {Cmd::Arc, 15, 12}},
       "A 15.000 5.000 -7.071 135.0 45.0 e0"},
      {"a point and an arc through it give the arc from the point to the snapped point",
       [](ViewerWorld& w) { w.Arc(10, 0, 10, 0, kPi); },
       {{Cmd::Point, 10, 10}, {Cmd::Arc, 17, 7}},
       "A 10.000 0.000 10.000 90.0 45.0 e0"},
      {"a zero-radius arc does nothing",
       [](ViewerWorld& w) { w.Arc(30, 30, 0, 0, kPi); },
       {{Cmd::Point, 10, 10}, {Cmd::Point, 20, 10}, {Cmd::Arc, 30, 30}},
       "L 10.000 10.000 20.000 10.000 e0"},
      {"an empty contour: nothing", [](ViewerWorld& w) { w.Line(15, 5, 15, 15); }, {{Cmd::Arc, 15, 15}}, ""},
  });
}

TEST(CaptureBuilding, AWholeCircleIsTwoChainedHalvesAndGoesBackWhole) {
  RunCases({
      {"a half gives its whole circle",
       [](ViewerWorld& w) { w.Circle(30, 30, -10); },
       {{Cmd::Circle, 30, 30}},
       "A 30.000 30.000 -10.000 0.0 180.0 e1 | A 30.000 30.000 -10.000 180.0 360.0 e1"},
      {"taken back in one step",
       [](ViewerWorld& w) { w.Circle(30, 30, 10); },
       {{Cmd::Circle, 30, 30}, {Cmd::Back, 30, 30}},
       ""},
      {"a hidden arc gives nothing",
       [](ViewerWorld& w) {
         // Circle adds two source elements, the halves, as the six states in the hiding test show.
         // Disabling elements 1 and 2 hides the whole circle.
         w.Circle(30, 30, 10);
         for (int i = 1; i <= 2; ++i) w.viewer.SourceElements.at(i)->Enabled = 0;
       },
       {{Cmd::Circle, 30, 30}},
       ""},
      {"a line gives nothing and empties the contour",
       [](ViewerWorld& w) { w.Line(40, 40, 60, 40); },
       {{Cmd::Point, 1, 1}, {Cmd::Circle, 50, 40}},
       ""},
      {"single steps go back one by one",
       {},
       {{Cmd::Point, 0, 0}, {Cmd::Point, 10, 0}, {Cmd::Point, 10, 5}, {Cmd::Back, 0, 0}},
       "L 0.000 0.000 10.000 0.000 e0"},
      {"the last single step empties the contour",
       {},
       {{Cmd::Point, 0, 0}, {Cmd::Point, 10, 0}, {Cmd::Back, 0, 0}},
       ""},
  });
}

// Two points make one line. The first CancelStep only clears the reference type and the circle
// radius, so that line remains.
TEST(CaptureBuilding, TakingBackClearsAReferenceFirstAndARefusedElementChangesNothing) {
  ViewerWorld w;
  RunStep(w, {Cmd::Point, 0, 0});
  RunStep(w, {Cmd::Point, 10, 0});
  w.viewer.ReferenceType = 1;
  w.viewer.CircleRadius1 = 5;
  w.viewer.CancelStep();
  EXPECT_EQ(w.viewer.ReferenceType, 0);
  EXPECT_EQ(w.viewer.CircleRadius1, 0);
  EXPECT_EQ(w.viewer.ContourElementCount, 1);
  // "Показать контуры" ("Show contours") down: no element can be made.
  w.viewer.SpeedButtonViewEditor.Checked = true;
  // With the button down, neither a point nor a parallel step changes the contour, so the single
  // line from before stays.
  RunStep(w, {Cmd::Point, 20, 20});
  RunStep(w, {Cmd::PointX, 30, 20});
  EXPECT_EQ(ShowContour(w.viewer), "L 0.000 0.000 10.000 0.000 e0");
}

TEST(CaptureBuilding, HidingAnArcHidesEveryArcOfItsCircleAndShowsThemAgain) {
  ViewerWorld w;
  w.Circle(30, 30, 10);
  w.Arc(30.0005, 30, -10.0005, 0, kPi / 3);  // the same circle within 0.001
  w.Arc(30, 30, 10.01, 0, kPi);             // another circle
  w.Line(20, 30, 40, 30), w.Line(30, 20, 30, 40);  // a centre mark
  // One digit per source element, from 1 through SourceCount, each showing that element's Enabled
  // flag.
  auto states = [&] {
    std::string s;
    for (std::int32_t i = 1; i <= w.viewer.SourceCount; ++i) s += std::to_string(w.viewer.SourceElements.at(i)->Enabled);
    return s;
  };
  // (30,40) is on the circle of radius 10 about (30,30). Its two halves and the arc within 0.001
  // of that circle are hidden, giving "000". The radius-10.01 arc and the centre mark stay shown.
  w.MouseAt(30, 40);
  w.viewer.ActionEnabledElementExecute();
  EXPECT_EQ(states(), "000111");
  EXPECT_EQ(w.viewer.PickedRecord, nullptr) << "the pick is reset";
  w.MouseAt(30, 40);
  w.viewer.ActionEnabledElementExecute();
  EXPECT_EQ(states(), "111111");
  // A line: the crossing stroke of its centre mark keeps its state.
  w.MouseAt(22, 30);
  w.viewer.ActionEnabledElementExecute();
  EXPECT_EQ(states(), "111101");
  // Nothing picked: nothing.
  w.viewer.SourceElements.at(1)->Enabled = 0;
  w.MouseAt(0, 0);
  w.viewer.ActionEnabledElementExecute();
  EXPECT_EQ(states(), "011101");
  // Shows every source element, including element 1 that was hidden by hand.
  w.viewer.ActionEnabledAllExecute();
  EXPECT_EQ(states(), "111111");
}

// Adds an input form and a question double to the viewer world. Answer sets what the next question
// receives; nullopt makes it a cancelled question.
struct PoleWorld : ViewerWorld {
  TFormaInput& input = world.create<TFormaInput>();
  InputQuestion asked{world.Platform, input};
  void Answer(std::optional<std::string> text) { asked.Answer(text); }
};

TEST(CapturePole, ThePoleMovesToTheSnappedPointTypedValuesAndDoubleClicks) {
  PoleWorld w;
  TFormaViewer& v = w.viewer;
  // The snap is (2,3). The X action sets only PoleX, so PoleY keeps its starting 0 until the Y
  // action runs.
  v.SnapX = 2, v.SnapY = 3;
  v.ActionReferensXExecute();
  EXPECT_EQ(v.PoleX, 2);
  EXPECT_EQ(v.PoleY, 0);
  v.ActionReferensYExecute();
  EXPECT_EQ(v.PoleY, 3);
  v.ActionReferens0Execute();
  EXPECT_EQ(v.PoleX + v.PoleY, 0);
  v.ActionReferensXYExecute();
  EXPECT_EQ(v.PoleX, 2);
  EXPECT_EQ(v.PoleY, 3);
  struct Typed {
    const char* answer;
    double x, y;
  };
  // With the snap at (2,3) and the pole reset to (−1,−1): "IX 5" adds 5 to the snapped X, giving
  // 7. "x1 y-4" sets both values directly. In "x1 ix1", the later token wins, giving 2+1=3. "ixq"
  // has no number, so nothing moves. An axis the answer does not name keeps its −1.
  for (const Typed& t : {Typed{"IX 5", 7, -1}, Typed{"x1 y-4", 1, -4}, Typed{"  x1 ix1  ", 3, -1},
                         Typed{"ixq", -1, -1}}) {
    v.PoleX = v.PoleY = -1;
    w.Answer(t.answer);
    v.ActionReferensInputExecute();
    EXPECT_EQ(v.PoleX, t.x) << t.answer;
    EXPECT_EQ(v.PoleY, t.y) << t.answer;
  }
  // The question offers the snapped point in its own syntax.
  EXPECT_EQ(w.asked.Text, "x2 y3");
  EXPECT_NE(w.asked.Hint.find("ix..iy..x..y"), std::string::npos) << w.asked.Hint;
  v.PoleX = v.PoleY = -1;
  w.Answer(std::nullopt);
  v.ActionReferensInputExecute();
  EXPECT_EQ(v.PoleX, -1) << "cancelled";
  // A double click: the pole, or with the circle display on the reference element.
  w.Line(40, 40, 60, 40);
  w.MouseAt(50, 40);
  // With the circle display off, a double click moves the pole to the snap, (50,40).
  v.FormDblClick();
  EXPECT_EQ(v.PoleX, 50);
  EXPECT_EQ(v.ReferenceType, 0);
  // Once CircleRadius1 is set, a double click takes the picked line as the reference element
  // instead and leaves the pole at 0.
  v.CircleRadius1 = 5;
  v.PoleX = 0;
  v.FormDblClick();
  EXPECT_EQ(v.PoleX, 0);
  EXPECT_EQ(v.ReferenceType, 1);
  EXPECT_EQ(v.ReferenceGeometry[2], 60);
}

TEST(CapturePole, TheCircleDisplayReadsDiametersThenRadiiThenDiameters) {
  struct Case {
    const char* answer;
    double r1, r2;
  };
  // A letter restarts filling at the first radius. "10 20" are diameters, giving 5 and 10. "r5
  // d30" puts 5 into the first radius, then d30 replaces it with 15. "8 r 3 7" gives 4, then 3 and
  // 7 as radii. "abc" sets nothing.
  for (const Case& c : {Case{"R 5", 5, 0}, Case{"10 20", 5, 10}, Case{"r5 d30", 15, 0},
                        Case{"8 r 3 7", 3, 7}, Case{"abc", 0, 0}}) {
    PoleWorld w;
    w.Answer(c.answer);
    w.viewer.ActionBuferRadiusExecute();
    EXPECT_EQ(w.viewer.CircleRadius1, c.r1) << c.answer;
    EXPECT_EQ(w.viewer.CircleRadius2, c.r2) << c.answer;
    EXPECT_NE(w.asked.Hint.find("d 10...20"), std::string::npos) << w.asked.Hint;
    EXPECT_EQ(w.asked.Text, "");
    // Rows that leave the display off have nothing to switch off.
    if (c.r1 == 0) continue;
    // Pressed again: off, without a question.
    w.viewer.ActionBuferRadiusExecute();
    EXPECT_EQ(w.viewer.CircleRadius1 + w.viewer.CircleRadius2, 0) << c.answer;
  }
  PoleWorld w;
  // CircleRadius2 is cleared even though the question that follows is cancelled.
  w.viewer.CircleRadius2 = 4;
  w.Answer(std::nullopt);
  w.viewer.ActionBuferRadiusExecute();
  EXPECT_EQ(w.viewer.CircleRadius2, 0) << "cleared before the question";
}

}  // namespace viewer_build_test
