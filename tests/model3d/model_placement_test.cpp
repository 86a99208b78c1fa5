// Placing the model: the plane, three-point, point, angle and edge commands,
// what they record of the turn, and when they do nothing.
#include "model_placing.h"

namespace model_placement_test {

using namespace modeltest;

// Each case places a single face with the given normal and applies NullPlanClick with the chosen
// axes. For the normal (0.6, 0.48, 0.64), the turn about X is atan(0.48 / 0.64) = 36.87°. That
// leaves (0.6, 0, 0.8), so the turn about Y is −atan(0.6 / 0.8) = −36.87°. A normal whose Z part
// is only 0.0005 lies nearly in the horizontal plane, and it is refused.
TEST(ModelPlacement, APlaneFaceBecomesHorizontalByItsAngles) {
  using Axes = TFormaModel::PlanAxesT;
  struct Case {
    const char* name;
    P normal;
    Axes axes;
    double a, b;  // degrees
    bool moves;
  } cases[] = {
      {"about X alone", {0, 0.5, 0.8660254}, Axes::AB, 30, 0, true},
      {"about Y alone", {0.6, 0, 0.8}, Axes::AB, 0, -36.869898, true},
      {"the Y axis", {0, 1, 0}, Axes::AB, 90, 0, true},
      {"minus the Y axis", {0, -1, 0}, Axes::AB, -90, 0, true},
      {"the X axis", {1, 0, 0}, Axes::AB, 0, -90, true},
      {"minus the X axis", {-1, 0, 0}, Axes::AB, 0, 90, true},
      {"both, X first", {0.6, 0.48, 0.64}, Axes::AB, std::atan(0.48 / 0.64) / kDeg,
       -std::atan(0.6 / std::hypot(0.48, 0.64)) / kDeg, true},
      {"a0: about X only", {0.6, 0.48, 0.64}, Axes::AOnly, std::atan(0.48 / 0.64) / kDeg, 0, true},
      {"b0: about Y only", {0.6, 0.48, 0.64}, Axes::BOnly, 0, -std::atan(0.6 / 0.64) / kDeg, true},
      {"nearly vertical: nothing", {0.7071, 0.7071, 0.0005}, Axes::AB, 0, 0, false},
  };
  for (const Case& c : cases) {
    Placing s(c.normal);
    s.model.NullPlanClick(c.axes);
    const P face = s.model.Faces[1].Normal;
    // A refused turn must leave the angles at NoAngles and the vertices exactly where they were,
    // so the tolerance here is zero.
    if (!c.moves) {
      EXPECT_EQ(s.model.CurrentAngles, TFormaModel::NoAngles) << c.name;
      ExpectNear(s.Vertex(1), s.vertices[0], 0, c.name);
      continue;
    }
    // C stays zero because levelling a plane never turns about Z. Every vertex must then equal its
    // reference position turned by the stored A and B.
    EXPECT_NEAR(s.model.CurrentAngles.A, c.a * kDeg, 1e-6) << c.name;
    EXPECT_NEAR(s.model.CurrentAngles.B, c.b * kDeg, 1e-6) << c.name;
    EXPECT_NEAR(s.model.CurrentAngles.C, 0, 1e-12) << c.name;
    for (std::size_t i = 1; i <= s.vertices.size(); ++i)
      ExpectNear(s.Vertex(i), Turned(s.model.CurrentAngles, s.vertices[i - 1]), 1e-9, c.name);
    // The face normal is checked for vertical only when both axes are used; a turn about one axis
    // alone generally leaves some tilt.
    if (c.axes == Axes::AB) {
      EXPECT_NEAR(std::fabs(face.Z), 1, 1e-6) << c.name << ": " << Show(face);
    }
  }
}

// The typed coordinates are targets for the picked point (3, 4, 5), not offsets. So "x10" shifts
// by 10 − 3 = 7, "y-4" by −4 − 4 = −8, and "Z0" in capitals by 0 − 5 = −5. Axes that are not typed
// stay put.
TEST(ModelPlacement, ThePointCommandShiftsByTheTypedCoordinates) {
  struct Case {
    const char* typed;
    P shift;
  } cases[] = {
      {"x10", {7, 0, 0}},
      {"x10 y-4 z5", {7, -8, 0}},
      {"Z0", {0, 0, -5}},
  };
  for (const Case& c : cases) {
    Placing s;
    s.Pick({3, 4, 5});
    s.Answer(c.typed);
    s.model.NullPointClick();
    EXPECT_EQ(s.askedHint, Question("x..y..z"));
    EXPECT_EQ(s.askedText, "x0 y0 z0");
    const P& v = s.vertices[0];
    ExpectNear(s.Vertex(1), {v.X + c.shift.X, v.Y + c.shift.Y, v.Z + c.shift.Z}, 1e-12, c.typed);
    // A pure shift can be stored: the angles are given.
    EXPECT_EQ(s.model.CurrentAngles, (TFormaModel::AnglesT{0, 0, 0})) << c.typed;
  }
}

// The edge runs from (0, 0, 0) to (10, 10, 0), which is 45°. Picked near its middle, it is turned
// by 0 − 45 = −45°. Seen from the far end its direction is 225°, so the turn is −225°, kept as
// −225 + 360 = 135°. Typing 90 turns it by 90 − 45 = 45°.
TEST(ModelPlacement, TheEdgeCommandTurnsTheEdgeFromThePickedEnd) {
  struct Case {
    const char* name;
    P picked;
    const char* typed;
    double turn;    // degrees, as applied
    double stored;  // degrees, as kept
  } cases[] = {
      {"picked in its middle", {5, 5, 0}, "0", -45, -45},
      {"picked at its end", {10, 10, 0}, "0", -225, 135},
      {"to 90", {5, 5, 0}, "90", 45, 45},
  };
  for (const Case& c : cases) {
    Placing s;
    s.Pick(c.picked);
    s.Answer(c.typed);
    s.model.NullLineClick();
    EXPECT_EQ(s.askedHint, Question("+/- 0..360°")) << c.name;
    EXPECT_EQ(s.askedText, "") << c.name;
    EXPECT_NEAR(s.model.CurrentAngles.C, c.stored * kDeg, 1e-9) << c.name;
    ExpectNear(s.Vertex(1), Turned({0, 0, c.turn * kDeg}, s.vertices[0]), 1e-9, c.name);
  }
}

// Only A and C are typed, so B must come out as zero. Vertex 2 is checked against the single turn
// about X and then Z.
TEST(ModelPlacement, TheAngleCommandTurnsAboutXThenYThenZ) {
  Placing s;
  s.Answer("a30 c-20");
  s.model.NullAngClick();
  EXPECT_EQ(s.askedHint, "   A..B..C   ?");  // the dialog trims the hint
  const TFormaModel::AnglesT turn{30 * kDeg, 0, -20 * kDeg};
  ExpectNear(s.Vertex(2), Turned(turn, s.vertices[1]), 1e-9, "vertex 2");
  EXPECT_NEAR(s.model.CurrentAngles.A, turn.A, 1e-12);
  EXPECT_NEAR(s.model.CurrentAngles.B, 0, 1e-12);
  EXPECT_NEAR(s.model.CurrentAngles.C, turn.C, 1e-12);
}

// After any sequence of turns the stored angles, applied at once about X,
// then Y, then Z, take every vertex from where it was to where it is.
TEST(ModelPlacement, TheStoredAnglesReproduceTheWholeTurnOfASequence) {
  using Axes = TFormaModel::PlanAxesT;
  struct Step {
    enum { Plan, Ang, Line } kind;
    const char* typed;
  };
  // The sequences mix the three commands. The ones near the end bring a quarter turn about Y,
  // where the X and Z axes coincide and the combined angles are least obvious.
  const std::vector<std::vector<Step>> sequences = {
      {{Step::Plan, ""}, {Step::Plan, ""}},
      {{Step::Ang, "a20 b30 c40"}, {Step::Ang, "a-50 b10 c5"}},
      {{Step::Plan, ""}, {Step::Line, "30"}, {Step::Ang, "a10 b80"}},
      {{Step::Ang, "b100"}, {Step::Ang, "a45 c170"}, {Step::Line, "-120"}},
      // A whole turn of a quarter about Y: the turns about X and Z share an
      // axis.
      {{Step::Ang, "a10 c-30"}, {Step::Ang, "b-90"}},
      {{Step::Ang, "b90"}, {Step::Ang, "a30"}},
  };
  for (std::size_t k = 0; k < sequences.size(); ++k) {
    Placing s({0.36, 0.48, 0.8});
    for (const Step& step : sequences[k]) {
      // Each step picks afresh: a transformation drops the picks.
      s.Pick({5, 5, 0});
      // The normal is set back to its tilted value before each step, so every levelling step makes
      // a real turn instead of meeting an already horizontal face.
      s.model.Faces[1].Normal = {0.36, 0.48, 0.8};
      if (step.kind == Step::Plan) s.model.NullPlanClick(Axes::AB);
      if (step.kind == Step::Ang) {
        s.Answer(step.typed);
        s.model.NullAngClick();
      }
      if (step.kind == Step::Line) {
        s.Answer(step.typed);
        s.model.NullLineClick();
      }
    }
    // However many steps run, a single turn by the stored angles must take each reference vertex
    // to its current place.
    for (std::size_t i = 1; i <= s.vertices.size(); ++i)
      ExpectNear(s.Vertex(i), Turned(s.model.CurrentAngles, s.vertices[i - 1]), 1e-9,
                 "sequence " + std::to_string(k));
  }
}

// The three-point command collects one point per call. The first two calls are refused: a repeated
// point, then a point on a second planar face. Only the third point triggers the prompt. Its
// answer puts P1 at (10, 20, 30), levels all three points to z = 30, and points P1→P2 at 45°.
TEST(ModelPlacement, ThreePointsMakeTheirPlaneHorizontalAndPlaceTheFirst) {
  Placing s;
  const P p1{1, 2, 3}, p2{-4, 5, 6}, p3{7, -8, 9};
  // Entries 2 and 3 take only points of entry 1's face, and no point twice.
  s.Pick(p1);
  s.model.NullPlanPolyClick();
  s.Pick(p1);
  s.model.NullPlanPolyClick();
  EXPECT_EQ(s.model.PolyPoints[1].Point.X, NoValue) << "the same point twice";
  // A second planar face is created so that a picked point can belong to a face other than entry
  // 1's.
  s.model.PickedFace = 2;
  ASSERT_TRUE(s.model.AppendFace());
  s.model.Faces[2].Planar = 1;
  s.model.PickedPoint = p2;
  s.model.NullPlanPolyClick();
  EXPECT_EQ(s.model.PolyPoints[1].Point.X, NoValue) << "a point of another face";
  s.Pick(p2);
  s.model.NullPlanPolyClick();
  EXPECT_EQ(s.asked, 0);
  s.Pick(p3);
  s.Answer("x10 y20 z30 a45");
  s.model.NullPlanPolyClick();
  EXPECT_EQ(s.askedCaption, "Угол первого отрезка");
  EXPECT_EQ(s.askedHint, Question("x0 y0 z0 a0"));
  EXPECT_EQ(s.askedText, "x0 y0 z0 a0");
  // The vertices 1..3 are the three points.
  const P q1 = s.Vertex(1), q2 = s.Vertex(2), q3 = s.Vertex(3);
  ExpectNear(q1, {10, 20, 30}, 1e-9, "P1");
  EXPECT_NEAR(q2.Z, 30, 1e-9);
  EXPECT_NEAR(q3.Z, 30, 1e-9);
  EXPECT_NEAR(std::atan2(q2.Y - q1.Y, q2.X - q1.X), 45 * kDeg, 1e-9);
  // A finished placement clears every stored poly point and turns tracking off.
  for (const auto& e : s.model.PolyPoints) EXPECT_EQ(e.Point.X, NoValue);
  EXPECT_EQ(s.model.TrackPoints.Tracking, 0);
  // The stored angles hold the whole turn, the turns about Z included.
  for (std::size_t i = 1; i <= s.vertices.size(); ++i) {
    const P turned = Turned(s.model.CurrentAngles, s.vertices[i - 1]);
    const P moved = s.Vertex(i);
    const P shift{moved.X - turned.X, moved.Y - turned.Y, moved.Z - turned.Z};
    const P first{q1.X - Turned(s.model.CurrentAngles, p1).X, q1.Y - Turned(s.model.CurrentAngles, p1).Y,
                  q1.Z - Turned(s.model.CurrentAngles, p1).Z};
    ExpectNear(shift, first, 1e-9, "vertex " + std::to_string(i));
  }
}

// Each case reaches the prompt exactly once and then stops without moving anything. (−4, 5, 6) −
// (1, 2, 3) = (−5, 3, 3), and (−9, 8, 9) − (1, 2, 3) = (−10, 6, 6) is twice that, so those three
// points are collinear.
TEST(ModelPlacement, TheThreePointCommandStopsWithoutAllFourValuesOrAPlane) {
  struct Case {
    const char* name;
    P p3;
    std::optional<std::string> typed;
  } cases[] = {
      {"cancelled", {7, -8, 9}, std::nullopt},
      {"no a0", {7, -8, 9}, "x0 y0 z0"},
      {"collinear", {-9, 8, 9}, "x0 y0 z0 a0"},
      {"a vertical plane", {1, 2, 10}, "x0 y0 z0 a0"},
  };
  for (const Case& c : cases) {
    Placing s;
    // (1, 2, 3), (4, 2, 3) and (1, 2, 10) span a plane holding the Z axis.
    const P p2 = std::string(c.name) == "a vertical plane" ? P{4, 2, 3} : P{-4, 5, 6};
    for (const P& p : {P{1, 2, 3}, p2}) {
      s.Pick(p);
      s.model.NullPlanPolyClick();
    }
    s.Pick(c.p3);
    s.Answer(c.typed);
    s.model.NullPlanPolyClick();
    EXPECT_EQ(s.asked, 1) << c.name;
    ExpectNear(s.Vertex(1), s.vertices[0], 0, c.name);
    EXPECT_EQ(s.model.CurrentAngles, TFormaModel::NoAngles) << c.name;
    EXPECT_NE(s.model.PolyPoints[2].Point.X, NoValue) << c.name << ": the points are kept";
  }
}

// A selected slot or a visible progress panel blocks every placing command. No prompt is shown, no
// three-point entry is stored and no vertex moves; NullPlanClick is called here with its default
// axes.
TEST(ModelPlacement, NoCommandPlacesWhileASlotIsSelectedOrALoadRuns) {
  for (int refusal = 0; refusal < 2; ++refusal) {
    Placing s({0, 0.5, 0.8660254});
    if (refusal == 0) s.model.SelectedSlot = 3;
    if (refusal == 1) s.model.PanelProgress.Visible = true;
    s.model.NullPlanClick();
    s.model.NullPointClick();
    s.model.NullAngClick();
    s.model.NullLineClick();
    for (int k = 0; k < 3; ++k) s.model.NullPlanPolyClick();
    EXPECT_EQ(s.asked, 0) << refusal;
    EXPECT_EQ(s.model.PolyPoints[0].Point.X, NoValue) << refusal;
    ExpectNear(s.Vertex(1), s.vertices[0], 0, "refused");
  }
}

// Each of the three prompting commands is cancelled once, so three questions are asked. The model
// must stay exactly as it was, with its angles still NoAngles.
TEST(ModelPlacement, ACancelledPromptChangesNothing) {
  Placing s;
  for (void (TFormaModel::*command)() :
       {&TFormaModel::NullPointClick, &TFormaModel::NullAngClick, &TFormaModel::NullLineClick}) {
    s.Answer(std::nullopt);
    (s.model.*command)();
  }
  EXPECT_EQ(s.asked, 3);
  ExpectNear(s.Vertex(1), s.vertices[0], 0, "cancelled");
  EXPECT_EQ(s.model.CurrentAngles, TFormaModel::NoAngles);
}

}  // namespace model_placement_test
