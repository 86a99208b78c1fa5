// The DXF window's transforms of the whole drawing: zero point, scale,
// turning and mirroring, with the typed values they ask for.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "core/input_form.h"
#include "dxf_test_helpers.h"
#include "dxf_view_helpers.h"
#include "support/input_answer.h"

namespace dxf_transforms_test {

using dxftest::Num;
constexpr double kPi = std::numbers::pi;

// Adds the input form to the window's world. Answers queues one modal handler per answer, so a
// case with two answers expects the form to open twice, and asked records how many times it really
// opened.
struct TransformWorld : dxfviewtest::DxfWorld {
  TFormaInput& input = world.create<TFormaInput>();
  std::vector<std::string> asked;  // the window caption of every question
  // The inputs to come are answered in turn, a missing text cancels.
  void Answers(const std::vector<std::optional<std::string>>& texts) {
    // Each queued handler records the caption before it answers, so asked grows only for a
    // question that was really shown. An std::nullopt text cancels that question.
    for (const auto& text : texts)
      world.Platform.expectModal([this, text](ui::Form&) {
        asked.push_back(input.Caption);
        AnswerInput(input, text);
      });
  }
  // A line, an open counter-clockwise arc, and a text with a stacked
  // fraction.
  void Drawing() {
    Line(1, 0, 2, 0);
    Arc(10, 0, 5, 0, kPi / 2);
    // The fraction parts sit one unit above and below the insertion point with a stack height of
    // 1. This way every transform is also checked on UpperX/Y, LowerX/Y and StackHeight, as
    // kUnchanged and kTwice show.
    TFormaDxf::GeomTextT& t = Text("1/2", 3, 4, 2);
    t.StackHeight = 1;
    t.UpperX = 3;
    t.UpperY = 5;
    t.LowerX = 3;
    t.LowerY = 3;
  }
  // Sets the snapped element as if the pointer had found it. Kind 1 is a line and 2 an arc, as
  // DxfWorld's Line and Arc store them, and x, y is the snap point the commands measure from.
  void Pick(double kind, std::array<double, 5> g, double x, double y) {
    dxf.Picked.Kind = kind;
    dxf.Picked.Geometry = g;
    dxf.Picked.SnapX = x;
    dxf.Picked.SnapY = y;
  }
  // Every element, then every text with its fraction's parts.
  std::string Store() const {
    std::string s;
    // Both stores are indexed from 1 up to their counts. An index whose entry is null is skipped,
    // not printed.
    for (std::int32_t i = 1; i <= dxf.ElementCount; ++i)
      if (const auto* e = dxf.Elements.at(i)) s += dxftest::Describe(*e) + "\n";
    for (std::int32_t i = 1; i <= dxf.TextCount; ++i)
      if (const auto* t = dxf.Texts.at(i))
        s += "text " + Num(t->X) + " " + Num(t->Y) + " h " + Num(t->Height) + " r " + Num(t->Rotation) + " upper " +
             Num(t->UpperX) + " " + Num(t->UpperY) + " lower " + Num(t->LowerX) + " " + Num(t->LowerY) + " sh " +
             Num(t->StackHeight) + "\n";
    return s;
  }
};

// The Drawing as Store prints it, with angles rounded by Num (pi/2 as 1.5708). It also marks a
// case as changing nothing, so the loop below expects no generation step for such a case.
const std::string kUnchanged =
    "line 1 0 2 0 0\n"
    "arc 10 0 5 0 1.5708\n"
    "text 3 4 h 2 r 0 upper 3 5 lower 3 3 sh 1\n";
// The Drawing scaled by 2 about the origin: every coordinate, the radius, the text height and the
// stack height are doubled, while angles and rotation are kept.
const std::string kTwice =
    "line 2 0 4 0 0\n"
    "arc 20 0 10 0 1.5708\n"
    "text 6 8 h 4 r 0 upper 6 10 lower 6 6 sh 2\n";

TEST(DxfTransforms, EachCommandMovesTheWholeDrawing) {
  struct Case {
    const char* name;
    std::function<void(TransformWorld&)> run;
    std::vector<std::optional<std::string>> answers;
    std::string want;
  };
  // Copies of the Drawing's line and arc geometry, so a Pick with them names an element that is in
  // the store.
  const std::array<double, 5> line{1, 0, 2, 0, 0}, arc{10, 0, 5, 0, kPi / 2};
  const Case cases[] = {
      {"X of the snapped point to 0",
       [&](TransformWorld& w) {
         // Snapped at (1, 0), so every X moves by -1: the line runs 0..1, the arc centre is at 9,
         // and the text and both fraction points are at X 2.
         w.Pick(1, line, 1, 0);
         w.dxf.NullInputClick(w.dxf.NullInput_X);
       },
       {},
       "line 0 0 1 0 0\narc 9 0 5 0 1.5708\ntext 2 4 h 2 r 0 upper 2 5 lower 2 3 sh 1\n"},
      {"Y of the snapped point to 0",
       [&](TransformWorld& w) {
         // The arc's top point (10, 5) is snapped, so every Y moves by -5.
         w.Pick(2, arc, 10, 5);
         w.dxf.NullInputClick(w.dxf.NullInput_Y);
       },
       {},
       "line 1 -5 2 -5 0\narc 10 -5 5 0 1.5708\ntext 3 -1 h 2 r 0 upper 3 0 lower 3 -2 sh 1\n"},
      {"halfway to the pole",
       [&](TransformWorld& w) {
         // With the snap at (2, 0) and the pole at (4, 2), the drawing moves by (+1, +1), half the
         // way from the snap point to the pole.
         w.Pick(1, line, 2, 0);
         w.dxf.Picked.PoleX = 4;
         w.dxf.Picked.PoleY = 2;
         w.dxf.NullInputClick(w.dxf.NullLine);
       },
       {},
       "line 2 1 3 1 0\narc 11 1 5 0 1.5708\ntext 4 5 h 2 r 0 upper 4 6 lower 4 4 sh 1\n"},
      {"typed Y only keeps X",
       [&](TransformWorld& w) {
         w.Pick(1, line, 1, 0);
         // "y10" puts the snapped point's Y at 10, a shift of +10. With no x in the answer, X
         // stays.
         w.dxf.NullInputClick(w.dxf.NullInput);
       },
       {"y10"},
       "line 1 10 2 10 0\narc 10 10 5 0 1.5708\ntext 3 14 h 2 r 0 upper 3 15 lower 3 13 sh 1\n"},
      {"typed coordinates asked again until they hold X or Y",
       [&](TransformWorld& w) {
         w.Pick(1, line, 1, 0);
         // "abc" holds no coordinate and "x1e300" is refused, so both are asked again. The third
         // answer, "X5", is taken in upper case and moves X from 1 to 5, a shift of +4, after
         // three questions.
         w.dxf.NullInputClick(w.dxf.NullInput);
       },
       {"abc", "x1e300", "X5"},
       "line 5 0 6 0 0\narc 14 0 5 0 1.5708\ntext 7 4 h 2 r 0 upper 7 5 lower 7 3 sh 1\n"},
      {"typed coordinates cancelled",
       [&](TransformWorld& w) {
         w.Pick(1, line, 1, 0);
         // A refused answer and then a cancel: two questions, nothing moved, no generation step.
         w.dxf.NullInputClick(w.dxf.NullInput);
       },
       {"q", std::nullopt},
       kUnchanged},
      {"a typed factor of -2 scales by 2",
       [](TransformWorld& w) { w.dxf.MasParamClick(w.dxf.MasParam); }, {"-2"}, kTwice},
      {"a typed factor of 150", [](TransformWorld& w) { w.dxf.MasParamClick(w.dxf.MasParam); }, {"150"}, kUnchanged},
      {"a typed factor of 1", [](TransformWorld& w) { w.dxf.MasParamClick(w.dxf.MasParam); }, {"1"}, kUnchanged},
      {"a typed factor of 0.001", [](TransformWorld& w) { w.dxf.MasParamClick(w.dxf.MasParam); }, {"0.001"},
       kUnchanged},
      {"no number for the factor", [](TransformWorld& w) { w.dxf.MasParamClick(w.dxf.MasParam); }, {"zwei"},
       kUnchanged},
      {"the factor cancelled", [](TransformWorld& w) { w.dxf.MasParamClick(w.dxf.MasParam); }, {std::nullopt},
       kUnchanged},
      {"the picked line's length",
       [&](TransformWorld& w) {
         // The picked line from (1, 0) to (2, 0) has length 1, so typing 2 gives a factor of 2 /
         // 1, hence kTwice.
         w.Pick(1, line, 1, 0);
         w.dxf.MasParamClick(w.dxf.MasLen);
       },
       {"2"},
       kTwice},
      {"a picked text has no length",
       [&](TransformWorld& w) {
         // A snapped text gives no length. The question is still asked, as the asked count shows,
         // but nothing changes.
         w.Pick(1, {3, 4, 3, 4, 0}, 3, 4);
         w.dxf.Picked.Text = "1/2";
         w.dxf.MasParamClick(w.dxf.MasLen);
       },
       {"2"},
       kUnchanged},
      {"the length of a picked arc is none",
       [&](TransformWorld& w) {
         // An arc gives no length for MasLen either; the answer is asked for and dropped.
         w.Pick(2, arc, 10, 0);
         w.dxf.MasParamClick(w.dxf.MasLen);
       },
       {"2"},
       kUnchanged},
      {"the picked circle's diameter, clockwise",
       [&](TransformWorld& w) {
         // A radius of -5 marks a clockwise circle. Its diameter still counts as 10, so 20 gives a
         // factor of 2.
         w.Pick(2, {10, 0, -5, 0, 0}, 10, 0);
         w.dxf.MasParamClick(w.dxf.MasDiam);
       },
       {"20"},
       kTwice},
      {"the picked circle's radius, clockwise",
       [&](TransformWorld& w) {
         // The radius is taken as 5 despite its sign, so 10 gives a factor of 2.
         w.Pick(2, {10, 0, -5, 0, 0}, 10, 0);
         w.dxf.MasParamClick(w.dxf.MasRad);
       },
       {"10"},
       kTwice},
      {"a picked radius of 0",
       [&](TransformWorld& w) {
         // With a radius of 0 no factor is formed; the answer is asked for and nothing changes.
         w.Pick(2, {10, 0, 0, 0, 0}, 10, 0);
         w.dxf.MasParamClick(w.dxf.MasRad);
       },
       {"10"},
       kUnchanged},
      {"the distance from the pole",
       [&](TransformWorld& w) {
         // The snap point (2, 0) lies 2 from the pole, which is left at the origin here, so 4
         // gives a factor of 2.
         w.Pick(1, line, 2, 0);
         w.dxf.MasParamClick(w.dxf.MasPoint);
       },
       {"4"},
       kTwice},
      {"the snapped point on the pole",
       [&](TransformWorld& w) {
         // A snap point on the pole is at distance 0, so no factor is formed and nothing changes.
         w.Pick(1, line, 0, 0);
         w.dxf.MasParamClick(w.dxf.MasPoint);
       },
       {"4"},
       kUnchanged},
      {"turned by 90 degrees", [](TransformWorld& w) { w.dxf.GeomRotatClick(); }, {"90"},
       "line 0 1 0 2 0\narc 0 10 5 1.5708 3.1416\ntext -4 3 h 2 r 1.5708 upper -5 3 lower -3 3 sh 1\n"},
      {"a turn without a number", [](TransformWorld& w) { w.dxf.GeomRotatClick(); }, {"a"}, kUnchanged},
      {"a turn cancelled", [](TransformWorld& w) { w.dxf.GeomRotatClick(); }, {std::nullopt}, kUnchanged},
      {"mirrored about the Y axis", [](TransformWorld& w) { w.dxf.GeomSpieg1Click(w.dxf.GeomSpieg1); }, {},
       "line -1 0 -2 0 0\narc -10 0 -5 3.1416 1.5708\ntext -3 4 h 2 r 0 upper -3 5 lower -3 3 sh 1\n"},
      {"mirrored about the X axis", [](TransformWorld& w) { w.dxf.GeomSpieg1Click(w.dxf.GeomSpieg2); }, {},
       "line 1 0 2 0 0\narc 10 0 -5 0 4.7124\ntext 3 -4 h 2 r 0 upper 3 -5 lower 3 -3 sh 1\n"},
  };
  // Each case starts from a fresh world with the Drawing. Its answers are queued before the
  // command runs, because the handlers must be in place when the form opens.
  for (const Case& c : cases) {
    TransformWorld w;
    w.Drawing();
    w.Answers(c.answers);
    // Both stores carry a generation counter. A changing command must raise each counter by
    // exactly one, and a refused or cancelled command by none.
    const std::uint64_t elements = w.dxf.Elements.Generation, texts = w.dxf.Texts.Generation;
    c.run(w);
    EXPECT_EQ(w.Store(), c.want) << c.name;
    // The command must have asked exactly as many questions as the case answered, no more and no
    // fewer.
    EXPECT_EQ(w.asked.size(), c.answers.size()) << c.name;
    const bool changed = c.want != kUnchanged;
    EXPECT_EQ(w.dxf.Elements.Generation, elements + changed) << c.name;
    EXPECT_EQ(w.dxf.Texts.Generation, texts + changed) << c.name;
  }
}

TEST(DxfTransforms, TheCircleUnderThePointerToTheOrigin) {
  struct Case {
    const char* name;
    double mouseX, mouseY;  // a drawing point
    std::string want;
  };
  // At Scale 10, with the screen origin at (400, 300) and the view centre left at 0, the pixel for
  // (13, 4.1) lies about 0.08 off the radius-5 arc round (10, 0). So the arc's centre goes to the
  // origin and the line moves by -10. A point nearest to a line finds no circle, and nothing
  // moves.
  const Case cases[] = {
      {"on the arc's body", 13, 4.1, "line -9 0 -8 0 0\narc 0 0 5 0 1.5708\n"},
      {"nearest to a line", 1.5, 0.2, "line 1 0 2 0 0\narc 10 0 5 0 1.5708\n"},
  };
  for (const Case& c : cases) {
    TransformWorld w;
    w.Line(1, 0, 2, 0);
    w.Arc(10, 0, 5, 0, kPi / 2);
    w.dxf.Scale = 10;
    w.dxf.ScreenOriginX = 400;
    w.dxf.ScreenOriginY = 300;
    // The cast cuts 400 + 10x and 300 - 10y to whole pixels, here (530, 259) for the first case.
    w.dxf.MouseX = static_cast<int>(400 + 10 * c.mouseX);
    w.dxf.MouseY = static_cast<int>(300 - 10 * c.mouseY);
    w.dxf.NullCenterClick();
    EXPECT_EQ(w.Store(), c.want) << c.name;
    // Afterwards the point-on-element modes are off and nothing is snapped, whether or not a
    // circle was found.
    EXPECT_EQ(w.dxf.PointOnElementMode + w.dxf.PointOnElementFixed, 0) << c.name;
    EXPECT_EQ(w.dxf.Picked.Kind, 0) << c.name;
  }
}

TEST(DxfTransforms, NoValueGrowsPastTheLargestCoordinate) {
  TransformWorld w;
  w.Line(0, 0, 1e-4, 0);
  const std::uint64_t elements = w.dxf.Elements.Generation, texts = w.dxf.Texts.Generation;
  // The line's end starts at 1e-4. Nine factors of 100 bring it to 1e14, and the tenth, which
  // would reach 1e16, is refused, so the elements' generation rises nine times.
  for (int i = 0; i < 10; ++i) {
    // One answer is queued before each click, since every scale opens the input once.
    w.Answers({"100"});
    w.dxf.MasParamClick(w.dxf.MasParam);
  }
  EXPECT_NEAR(w.dxf.Elements.at(1)->Geometry[2], 1e14, 1);
  EXPECT_EQ(w.dxf.Elements.Generation, elements + 9);
  EXPECT_EQ(w.dxf.Texts.Generation, texts) << "no text changed";

  // Snapping at X -9.5e14 would shift the end at 1e14 to 1.05e15. This shift is refused as well,
  // and the generation stays.
  w.Pick(1, {0, 0, 1, 0, 0}, -9.5e14, 0);
  w.dxf.NullInputClick(w.dxf.NullInput_X);
  EXPECT_EQ(w.dxf.Elements.Generation, elements + 9) << w.Store();
}

TEST(DxfTransforms, AnEmptyDrawingStaysEmpty) {
  TransformWorld w;
  w.Pick(1, {0, 0, 1, 0, 0}, 3, 4);
  const std::uint64_t elements = w.dxf.Elements.Generation, texts = w.dxf.Texts.Generation;
  // Answers are queued for the scale, the turn and the typed zero point. Whatever is asked, no
  // command on an empty drawing changes a store or its generation.
  w.Answers({"2", "30", "x1"});
  w.dxf.MasParamClick(w.dxf.MasParam);
  w.dxf.GeomRotatClick();
  w.dxf.NullInputClick(w.dxf.NullInput);
  w.dxf.NullInputClick(w.dxf.NullLine);
  w.dxf.GeomSpieg1Click(w.dxf.GeomSpieg1);
  w.dxf.NullCenterClick();
  EXPECT_EQ(w.dxf.ElementCount + w.dxf.TextCount, 0);
  EXPECT_EQ(w.dxf.Elements.Generation, elements);
  EXPECT_EQ(w.dxf.Texts.Generation, texts);
}

// A point of an ellipse arc at a parameter of its own.
std::pair<double, double> EllipsePoint(const TFormaDxf::GeomT& e, double t) {
  const auto& g = e.Geometry;
  // Takes a point on the unrotated ellipse, with |g[2]| as the major semi-axis and EllipseRatio
  // scaling the minor one, turns it by EllipseAngle and moves it to the centre. For example, t = 0
  // gives the centre plus |g[2]| along EllipseAngle.
  const double dx = std::fabs(g[2]) * std::cos(t), dy = std::fabs(g[2]) * std::sin(t) * e.EllipseRatio;
  return {g[0] + dx * std::cos(e.EllipseAngle) - dy * std::sin(e.EllipseAngle),
          g[1] + dx * std::sin(e.EllipseAngle) + dy * std::cos(e.EllipseAngle)};
}

TEST(DxfTransforms, AnEllipseArcKeepsItsShape) {
  struct Case {
    const char* name;
    std::function<void(TFormaDxf&)> run;
    std::function<std::pair<double, double>(std::pair<double, double>)> map;
  };
  const Case cases[] = {
      {"turned by 90 degrees", [](TFormaDxf& d) { d.RotateDxfElements(kPi / 2); },
       [](std::pair<double, double> p) { return std::pair{-p.second, p.first}; }},
      {"mirrored about the Y axis", [](TFormaDxf& d) { d.MirrorDxfElements(1); },
       [](std::pair<double, double> p) { return std::pair{-p.first, p.second}; }},
      {"mirrored about the X axis", [](TFormaDxf& d) { d.MirrorDxfElements(2); },
       [](std::pair<double, double> p) { return std::pair{p.first, -p.second}; }},
  };
  for (const Case& c : cases) {
    TransformWorld w;
    // An ellipse arc from 0.3 to 2.1 in its own parameter, a sweep of 1.8, turned by 0.4 with a
    // minor-to-major ratio of 0.5.
    TFormaDxf::GeomT& e = w.Arc(10, 2, 4, 0.3, 2.1);
    e.EllipseRatio = 0.5;
    e.EllipseAngle = 0.4;
    const TFormaDxf::GeomT before = e;
    c.run(w.dxf);
    // The sweep is signed, and a mirror may reverse the arc's direction, so only its size is
    // compared.
    const double sweep = kernel::ArcSweepAngle(e.Geometry[2], e.Geometry[3], e.Geometry[4]);
    EXPECT_NEAR(std::fabs(sweep), 1.8, 1e-9) << c.name;
    for (int k = 0; k <= 4; ++k) {
      // The arc's k-th quarter point lands on the new arc's k-th quarter point.
      const auto want = c.map(EllipsePoint(before, 0.3 + k * 1.8 / 4));
      // Stepping by the signed sweep from the new start angle follows the new arc in its own
      // direction, so point k must match the mapped old point k.
      const auto got = EllipsePoint(e, e.Geometry[3] + k * sweep / 4);
      EXPECT_NEAR(got.first, want.first, 1e-9) << c.name << " point " << k;
      EXPECT_NEAR(got.second, want.second, 1e-9) << c.name << " point " << k;
    }
  }
}

TEST(DxfTransforms, TheItemsCaptionLosesItsFirstAmpersand) {
  TransformWorld w;
  w.Drawing();
  // The ampersand is dropped both from the question's caption and from the item's own caption.
  w.dxf.ControlTexts["MasParam"].Caption = "Ввести &параметр";
  w.Answers({"2"});
  w.dxf.MasParamClick(w.dxf.MasParam);
  ASSERT_EQ(w.asked.size(), 1u);
  EXPECT_EQ(w.asked[0], "Ввести параметр");
  EXPECT_EQ(w.dxf.ControlTexts["MasParam"].Caption, "Ввести параметр");
  // The scale refreshes the hole list: no circle, none listed; a circle
  // scaled by 2 is listed with its new diameter.
  w.Arc(0, 0, 1, 0, 0);
  w.Answers({"2"});
  w.dxf.MasParamClick(w.dxf.MasParam);
  EXPECT_EQ(w.dxf.ListBox.Items, (std::vector<std::string>{"4"}));
}

}  // namespace dxf_transforms_test
