// The DXF window's searches: small drawings, the picked item and the typed
// answer, and the marks, the count, the hint and the hit points they leave.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "core/geometry_kernel.h"
#include "core/input_form.h"
#include "dxf_view_helpers.h"
#include "support/input_answer.h"

namespace dxf_search_test {

// Angles below are in radians; the window's answers and hints give them in degrees, as 90 for kPi
// / 2.
constexpr double kPi = std::numbers::pi;

// A DxfWorld whose view is fixed at scale 10 around screen point (400, 300). The tests set the
// answer that asked gives to the window's prompt and then read back the text, caption and hint the
// window offered.
struct SearchWorld : dxfviewtest::DxfWorld {
  TFormaInput& input = world.create<TFormaInput>();
  InputQuestion asked{world.Platform, input};
  SearchWorld() {
    dxf.Scale = 10;
    dxf.ScreenOriginX = 400;
    dxf.ScreenOriginY = 300;
  }
  // Kind 1 is also what the parameter test uses for a picked line; the picked text travels in
  // Text, and a non-empty Text is what the edit and section searches react to.
  void PickText(std::int32_t index) {
    dxf.Picked.Index = index;
    dxf.Picked.Kind = 1;
    dxf.Picked.Text = dxf.Texts.at(index)->Text;
  }
  // The numbers of the elements marked 200, then "|" and those of the
  // texts.
  std::string Hits() const {
    std::string s;
    // Both lists are 1-based, so i runs up to the count inclusive. Elements 1 and 3 marked with
    // text 2 give "1 3 | 2", and nothing marked gives "|".
    for (std::int32_t i = 1; i <= dxf.ElementCount; ++i)
      if (dxf.Elements.at(i)->Mark == 200) s += std::to_string(i) + " ";
    s += "|";
    for (std::int32_t i = 1; i <= dxf.TextCount; ++i)
      if (dxf.Texts.at(i)->Mark == 200) s += " " + std::to_string(i);
    return s;
  }
};

// Lines of length 10 (two within 0.001), arcs of radius 5 alike and not,
// texts.
void LikenessDrawing(SearchWorld& w) {
  w.Line(0, 0, 10, 0);                 // 1
  w.Line(5, 5, 15, 5);                 // 2
  w.Line(0, 0, 0, 10.0005);            // 3
  w.Line(0, 0, 0, 10.002);             // 4
  // Arc takes centre, signed radius, start and end angle. Equal angles, as in 8, make a full
  // circle.
  w.Arc(0, 0, 5, 0, kPi / 2);          // 5
  w.Arc(20, 0, 5.0005, 0, kPi / 2);    // 6 same ends, radius within 0.001
  w.Arc(20, 0, -5, kPi / 2, 0);        // 7 the same ends clockwise: the signed radii differ
  w.Arc(0, 0, 5, 0, 0);                // 8 a full circle
  w.Arc(0, 0, 5, 0, kPi / 2 + 0.1);    // 9 its end 0.5 away: within the second bound 1
  w.Arc(0, 0, 5, 0.01, kPi / 2);       // 10 its start 0.05 away: beyond 0.001
  w.Text("M6", 1, 1, 2);
  w.Text(" m6 ", 3, 3, 2);
  w.Text("M8", 5, 5, 2);
}

TEST(DxfSearch, SimilarMarksWhatIsLikeThePickedOneAndShowsTheFirstHitsValues) {
  // In the text case " m6 " counts as like "M6", so the text comparison ignores case and outer
  // spaces. The hint holds the first hit's values: the arc angles in degrees, with D twice R.
  struct Case {
    const char* name;
    std::int32_t element;  // picked element, or 0
    std::int32_t text;     // picked text, or 0
    std::string hits;
    std::string hint;
  } cases[] = {
      {"line", 1, 0, "1 2 3 |", "L=10\r\nA=0"},
      {"arc", 5, 0, "5 6 9 |", "R=5\r\nD=10\r\nA1=0\r\nA2=90"},
      {"full circle", 8, 0, "8 |", "R=5\r\nD=10\r\nA1=0\r\nA2=0"},
      {"text", 0, 1, "| 1 2", "M6"},
      {"nothing picked", 0, 0, "|", ""},
  };
  // Each case gets a fresh world, so marks and switches from one case cannot leak into the next.
  for (const Case& c : cases) {
    SearchWorld w;
    LikenessDrawing(w);
    if (c.element) w.PickElement(c.element);
    if (c.text) w.PickText(c.text);
    w.dxf.Elements.at(2)->Enabled = 0;  // switched back on by the search
    w.dxf.ActionSearchMusterExecute();
    EXPECT_EQ(w.Hits(), c.hits) << c.name;
    EXPECT_EQ(w.dxf.SpeedButtonCaption.Hint, c.hint) << c.name;
    // "|" alone has length 1, and any hit adds at least two characters ("8 |" is 3), so a length
    // above 2 means something was found.
    const bool found = c.hits.size() > 2;
    EXPECT_EQ(w.dxf.SpeedButtonCaption.Enabled, found) << c.name;
    EXPECT_EQ(w.dxf.ResultShown, found ? 1 : 0) << c.name;
    EXPECT_EQ(w.dxf.SpeedButtonAbort.Enabled, found) << c.name;
    EXPECT_EQ(w.dxf.Elements.at(2)->Enabled, 1) << c.name;
    // The picked record is cleared afterwards.
    EXPECT_EQ(w.dxf.Picked.Index, 0) << c.name;
    // A repaint is expected even in the nothing-picked case, where no hit is marked.
    EXPECT_GE(w.view.Repaints, 1) << c.name;
  }
}

TEST(DxfSearch, TheResultCountsHitsAndStepsThroughTheirDistinctFirstPoints) {
  SearchWorld w;
  w.Line(1, 1, 11, 1);
  w.Line(1, 1.0005, 11, 1.0005);  // its first point within 0.001 of the one before
  w.Line(30, 2, 40, 2);
  w.Line(50, 2, 51, 2);
  w.PickElement(1);
  // Changed after the pick, so the steps below can check that scrolling keeps this scale rather
  // than choosing one.
  w.dxf.Scale = 3;
  w.dxf.ActionSearchMusterExecute();
  EXPECT_EQ(w.dxf.SpeedButtonCaption.Caption, "3");
  ASSERT_EQ(w.dxf.HitPointCount, 2);
  // With two hit points the bar runs 0..3. Positions 1 and 2 select the listed points, while 0 and
  // 3, the bar's ends, both come back to the first point, as the steps show.
  EXPECT_EQ(w.dxf.ScrollBarSelect.Max, 3);
  EXPECT_EQ(w.dxf.ScrollBarSelect.Position, 0);
  EXPECT_TRUE(w.dxf.ScrollBarSelect.Enabled);
  EXPECT_TRUE(w.dxf.PanelScrollSelect.Visible);

  struct Step {
    int position;
    double x, y;  // the view centre afterwards
  } steps[] = {{2, 30, 2}, {1, 1, 1}, {3, 1, 1}, {0, 1, 1}};
  for (const Step& s : steps) {
    w.dxf.ScrollBarSelect.Position = s.position;
    w.dxf.ScrollBarSelectScroll();
    // Stepping moves the view centre onto the chosen hit point and the screen origin onto the
    // drawing area's centre, leaving the scale alone.
    EXPECT_EQ(w.dxf.ViewCentreX, s.x) << s.position;
    EXPECT_EQ(w.dxf.ViewCentreY, s.y) << s.position;
    EXPECT_EQ(w.dxf.ScreenOriginX, w.dxf.DrawingAreaCentre().x) << s.position;
    EXPECT_EQ(w.dxf.ScreenOriginY, w.dxf.DrawingAreaCentre().y) << s.position;
    EXPECT_EQ(w.dxf.Scale, 3) << s.position;
  }

  // The caption button ends the result and takes the marks away.
  w.dxf.Elements.at(4)->Enabled = 0;
  w.dxf.SpeedButtonCaptionClick();
  EXPECT_EQ(w.Hits(), "|");
  // Enabled() has one digit per element before "|" and one per text after it. Element 4, switched
  // off above, is on again, so ending the result switches every element back on.
  EXPECT_EQ(w.Enabled(), "1111|");
  EXPECT_EQ(w.dxf.ResultShown, 0);
  EXPECT_FALSE(w.dxf.SpeedButtonCaption.Enabled);
  EXPECT_EQ(w.dxf.SpeedButtonCaption.Caption, "");
  EXPECT_EQ(w.dxf.SpeedButtonCaption.Hint, "");
  EXPECT_EQ(w.dxf.HitPointCount, 0);
  EXPECT_FALSE(w.dxf.PanelScrollSelect.Visible);
}

TEST(DxfSearch, CircleSearchTakesTheTypedRadiusOrDiameter) {
  struct Case {
    const char* name;
    std::optional<std::string> answer;
    std::string hits;
  } cases[] = {
      {"diameter", "d20", "1 2 3 |"},
      {"radius wins over diameter", "D 20 R 7", "5 |"},
      {"radius within 0.001", "R10.0009", "1 2 3 |"},
      {"neither", "X5", "|"},
      {"empty", "", "|"},
      {"cancelled", std::nullopt, "|"},
  };
  for (const Case& c : cases) {
    SearchWorld w;
    w.Arc(0, 0, 10, 0, 0);                // 1
    w.Arc(30, 0, -10, 1, 1);              // 2 clockwise
    w.Arc(60, 0, 10.0005, 2, 2 + 2 * kPi);  // 3 a whole turn apart
    w.Arc(90, 0, 10, 0, kPi);             // 4 a half circle
    w.Arc(0, 40, 7, 0, 0);                // 5
    // A full circle of radius 10 that is never a hit once EllipseRatio is 0.5.
    TFormaDxf::GeomT& ellipse = w.Arc(0, 80, 10, 0, 0);  // 6
    ellipse.EllipseRatio = 0.5;
    // The point lies on circle 1, so in every case the question opens with "D20" preset, whatever
    // answer follows.
    w.Point(10, 0);
    w.asked.Answer(c.answer);
    w.dxf.ActionSearchCircleExecute();
    EXPECT_EQ(w.Hits(), c.hits) << c.name;
    EXPECT_EQ(w.asked.Text, "D20") << c.name;
    EXPECT_EQ(w.asked.Hint, "") << c.name;
    EXPECT_FALSE(w.dxf.ActionSearchCircle.Checked) << c.name;
    // "|" has length 1, while any hit makes it at least 3.
    EXPECT_EQ(w.dxf.SpeedButtonCaption.Enabled, c.hits.size() > 1) << c.name;
  }
}

TEST(DxfSearch, CircleSearchSnapsToFullCirclesOnly) {
  SearchWorld w;
  w.Line(0, 0, 10, 0);
  w.Arc(10, 3, 4, 1, 1);
  // The line's end is nearer than the circle, yet the preset "D8" is the circle's diameter, 2 × 4.
  w.Point(10, 0);  // on the line's end; the circle 3 units away
  w.asked.Answer(std::nullopt);
  w.dxf.ActionSearchCircleExecute();
  EXPECT_EQ(w.asked.Text, "D8");
  EXPECT_EQ(w.asked.Caption, "Окружность");
}

TEST(DxfSearch, ParameterSearchComparesTheGivenValuesOfItsKindOnly) {
  struct Case {
    const char* name;
    std::string answer;
    std::string hits;
  } cases[] = {
      {"length only", "l=50", "1 2 |"},
      {"length, negative", "L=-50", "1 2 |"},
      {"start point", "x1=0 y1=0", "1 3 |"},
      {"direction in degrees", "a=90", "2 |"},
      {"arc start angle", "a1=90", "4 5 |"},
      {"arc start angle, stored beyond a turn", "a1=450", "6 |"},
      {"arc radius and centre", "r=5 x=0 y=0", "4 |"},
      {"both ends", "A1=90 A2=180", "4 |"},
      {"nothing known", "q=4", "|"},
  };
  for (const Case& c : cases) {
    SearchWorld w;
    w.Line(0, 0, 50.005, 0);           // 1
    w.Line(10, 10, 10, 59.995);         // 2
    w.Line(0, 0, 50.02, 0);            // 3
    w.Arc(0, 0, 5, kPi / 2, kPi);       // 4
    w.Arc(7, 7, -6, kPi / 2, 0);        // 5
    // Its start is stored as 2.5π, which is 450°, so "a1=90" passes it by and "a1=450" finds it:
    // the stored angle is compared without bringing it into one turn.
    w.Arc(9, 9, 5, 2.5 * kPi, 3 * kPi);  // 6
    w.asked.Answer(c.answer);
    w.dxf.ActionSearchParamExecute();
    EXPECT_EQ(w.Hits(), c.hits) << c.name;
    EXPECT_EQ(w.asked.Caption, "С параметрами") << c.name;
  }
}

TEST(DxfSearch, ParameterSearchStartsFromThePickedElement) {
  struct Case {
    std::array<double, 5> g;
    double kind;
    std::string start;
  } cases[] = {
      {{1, 2, 4, 6, 0}, 1, "x1=1 y1=2 x2=4 y2=6 l=5 a=53.13"},
      {{1, 2, -3, kPi / 2, kPi}, 2, "x=1 y=2 r=3 a1=90 a2=180"},
      {{}, 0, ""},
  };
  for (const Case& c : cases) {
    SearchWorld w;
    w.Line(0, 0, 1, 0);
    w.dxf.Picked.Index = 1;
    w.dxf.Picked.Kind = c.kind;
    w.dxf.Picked.Geometry = c.g;
    w.asked.Answer(std::nullopt);
    w.dxf.ActionSearchParamExecute();
    // Kind 0 (no element picked) leaves the field empty.
    EXPECT_EQ(w.asked.Text, c.start);
  }
}

TEST(DxfSearch, SymmetricAlternatesBetweenTheAxesAndTheCancelStartsAgainWithY) {
  SearchWorld w;
  w.Line(1, 1, 5, 3);                   // 1
  // Negating the x of (1,1)-(5,3) gives (-1,1)-(-5,3), which is this line with its ends swapped;
  // partners match in either end order.
  w.Line(-5, 3, -1, 1);                 // 2 its mirror about the Y axis, ends exchanged
  w.Line(1, -1, 5, -3);                 // 3 the mirror of 1 about the X axis
  w.Arc(10, 5, 2, 0, kPi / 2);          // 4
  w.Arc(-10, 5, 2, kPi / 2, kPi);       // 5 its mirror about the Y axis
  w.Arc(10, 20, 2, 0, kPi / 2);         // 6 alone
  w.Line(20, 20.005, 25, 20);           // 7 within 0.01 of 8's mirror
  w.Line(-20, 20, -25, 20);             // 8
  w.dxf.ActionSearchSymmetrExecute();
  // The first search uses the Y axis and leaves Tag at -1, so the next call mirrors about the X
  // axis, after which Tag is back at 1. Cancelling the operation resets Tag to 1, so the following
  // search is about Y again.
  EXPECT_EQ(w.Hits(), "1 2 4 5 7 8 |");
  EXPECT_EQ(w.dxf.SpeedButtonCaption.Caption, "6");
  EXPECT_EQ(w.dxf.ActionSearchSymmetr.Tag, -1);
  w.dxf.ActionSearchSymmetrExecute();
  EXPECT_EQ(w.Hits(), "1 3 |");
  EXPECT_EQ(w.dxf.ActionSearchSymmetr.Tag, 1);
  w.dxf.ActionSearchSymmetrExecute();
  EXPECT_EQ(w.dxf.ActionSearchSymmetr.Tag, -1);
  w.dxf.CancelDxfOperation();
  EXPECT_EQ(w.dxf.ActionSearchSymmetr.Tag, 1);
  w.dxf.ActionSearchSymmetrExecute();
  EXPECT_EQ(w.Hits(), "1 2 4 5 7 8 |");
}

TEST(DxfSearch, SymmetricKeepsSwitchedOffEntriesOffAndLooksOnlyAtShownOnes) {
  SearchWorld w;
  w.Line(1, 1, 5, 3);
  w.Line(-5, 3, -1, 1);
  w.Line(-1, 1, -5, 3);
  w.Text("A", 0, 0, 1).Mark = 200;
  w.dxf.Elements.at(2)->Enabled = 0;
  w.dxf.ActionSearchSymmetrExecute();
  EXPECT_EQ(w.Hits(), "1 3 | 1");
  EXPECT_EQ(w.Enabled(), "101|1");
}

TEST(DxfSearch, SectionFollowsTouchingLinesOfTheLineTypeFromBothEnds) {
  SearchWorld w;
  // Touching means ends within 0.1: (0, 0.09) is 0.09 from the picked line's start.
  w.Line(-5, 5, 0, 0.09);             // 1 its end touches the picked line's start
  w.Line(10.05, 0, 10, 10);           // 2 its start touches the picked line's end
  w.Line(20, 10, 10.05, 10);          // 3 its end touches 2's end
  w.Line(0, 0, 10, 0).Mark = 200;     // 4 picked: unmarked, and here never reached again
  w.Line(-5, 5, -6, 5).LineType = 2;  // 5 another line type
  w.Line(-5, 5, -5, 5.05);            // 6 too short
  w.Line(20, 10, 30, 10).Mark = 1;    // 7 marked by the main window: not taken, kept
  w.Line(50, 50, 60, 60).Mark = 200;  // 8 an earlier hit: kept and counted
  w.Line(-5, 5, -8, 9);               // 9 goes on from 1's start
  w.PickElement(4);
  w.dxf.ActionSearchPolylineExecute();
  EXPECT_EQ(w.Hits(), "1 2 3 8 9 |");
  EXPECT_EQ(w.dxf.SpeedButtonCaption.Caption, "5");
  EXPECT_EQ(w.dxf.Elements.at(7)->Mark, 1);

  // Nothing of the needed kind picked: no hits shown, marks kept.
  for (int kind : {2, 0}) {
    w.dxf.Picked.Kind = kind;
    w.dxf.Picked.Index = kind ? 4 : 0;
    w.dxf.ActionSearchPolylineExecute();
    EXPECT_EQ(w.dxf.SpeedButtonCaption.Caption, "") << kind;
    EXPECT_FALSE(w.dxf.SpeedButtonCaption.Enabled) << kind;
  }
  w.PickElement(4);
  // A picked line that also carries a text is likewise not walked from.
  w.dxf.Picked.Text = "T";
  w.dxf.ActionSearchPolylineExecute();
  EXPECT_EQ(w.dxf.SpeedButtonCaption.Caption, "");
}

TEST(DxfSearch, TextSearchesFindContainedEqualAndGroupedTexts) {
  struct Case {
    const char* name;
    // Each case calls one of three search members through this pointer on the same seven texts.
    void (TFormaDxf::*search)();
    std::optional<std::string> answer;
    std::string hits;
  } cases[] = {
      {"contains", &TFormaDxf::ActionSearchTextExecute, "d1", "| 1 4 6"},
      {"contains, Cyrillic upper-cased", &TFormaDxf::ActionSearchTextExecute, "отв", "| 7"},
      {"equals", &TFormaDxf::ActionSearchBlockExecute, " d12 ", "| 1 4 6"},
      {"group", &TFormaDxf::ActionSearchGroupExecute, "D", "| 1 2"},
      {"group with a number", &TFormaDxf::ActionSearchGroupExecute, "12", "|"},
      {"empty", &TFormaDxf::ActionSearchTextExecute, "  ", "|"},
      {"cancelled", &TFormaDxf::ActionSearchBlockExecute, std::nullopt, "|"},
  };
  for (const Case& c : cases) {
    SearchWorld w;
    w.Text("D12", 0, 0, 1);        // 1
    w.Text("A D 5", 1, 0, 1);      // 2
    w.Text("DIN 12", 2, 0, 1);     // 3
    w.Text("d12", 3, 0, 1);        // 4
    w.Text("M6", 4, 0, 1);         // 5
    w.Text(" d12", 5, 0, 1);       // 6
    w.Text("Отверстие", 6, 0, 1);  // 7
    w.PickText(5);
    w.asked.Answer(c.answer);
    (w.dxf.*c.search)();
    EXPECT_EQ(w.Hits(), c.hits) << c.name;
    EXPECT_EQ(w.asked.Text, "M6") << c.name;
    // The count is read off the expected string: "| 1 4 6" has length 7, and (7 - 1) / 2 = 3 hits.
    EXPECT_EQ(w.dxf.SpeedButtonCaption.Caption, c.hits.size() > 1 ? std::to_string((c.hits.size() - 1) / 2) : "")
        << c.name;
  }
}

TEST(DxfSearch, EditStoresTheAnswerAsTyped) {
  SearchWorld w;
  w.Text("M6", 0, 0, 1);
  w.Text("M8", 0, 0, 1);
  w.PickText(2);
  w.asked.Answer(" m10 x1");
  w.dxf.ActionSearchEditExecute();
  // The leading space and lower case are kept as typed, with no trimming or upper-casing.
  EXPECT_EQ(w.dxf.Texts.at(2)->Text, " m10 x1");
  EXPECT_EQ(w.asked.Caption, "Редактировать");
  EXPECT_EQ(w.asked.Text, "M8");
  w.asked.Answer(std::nullopt);
  w.dxf.ActionSearchEditExecute();
  EXPECT_EQ(w.dxf.Texts.at(2)->Text, " m10 x1");
  // No text picked: nothing is asked.
  w.dxf.Picked.Text.clear();
  w.dxf.ActionSearchEditExecute();
  EXPECT_EQ(w.dxf.Texts.at(1)->Text, "M6");
}

// The grid searches against a walk over every pair: crowded drawings whose
// values lie just inside and just outside the tolerances, so that partners
// and touching ends fall on both sides of the grid's cell borders, and a
// sparse one with far-off elements.
namespace literal {

// IsDxfElementVisible judges dxf.CurrentElement, so it is set before each call. The loop leaves
// CurrentElement on the last element.
std::vector<std::int32_t> Shown(TFormaDxf& dxf) {
  std::vector<std::int32_t> shown;
  for (std::int32_t i = 1; i <= dxf.ElementCount; ++i) {
    dxf.CurrentElement = dxf.Elements.at(i);
    if (dxf.IsDxfElementVisible()) shown.push_back(i);
  }
  return shown;
}

// A strict bound: a difference of exactly 0.01 is not near.
bool Near(double a, double b) { return std::fabs(a - b) < 0.01; }

// The mirror partner rule, written out once more for the check.
bool Partner(const std::array<double, 5>& E, double type, const std::array<double, 5>& F, int t) {
  if (type == 1) {
    if (std::fabs(std::fabs(E[0] - E[2]) - std::fabs(F[0] - F[2])) > 0.01 ||
        std::fabs(std::fabs(E[1] - E[3]) - std::fabs(F[1] - F[3])) > 0.01)
      return false;
    // m is the coordinate that is negated and k the one that is kept. For (1,1)-(5,3) against
    // (-5,3)-(-1,1) with t = 1: E[0] = 1 = -F[2] and E[2] = 5 = -F[0], while E[1] = 1 = F[3] and
    // E[3] = 3 = F[1].
    const int m = t == 1 ? 0 : 1, k = 1 - m;
    return ((Near(E[m], -F[m]) && Near(E[m + 2], -F[m + 2])) || (Near(E[m], -F[m + 2]) && Near(E[m + 2], -F[m]))) &&
           ((Near(E[k], F[k]) && Near(E[k + 2], F[k + 2])) || (Near(E[k], F[k + 2]) && Near(E[k + 2], F[k])));
  }
  const double rf = std::fabs(F[2]);
  if (std::fabs(std::fabs(E[2]) - rf) > 0.01) return false;
  // The centres must meet within 0.01 after mirroring F's centre. The ends' x and y spans and the
  // sweep are then compared instead of the angles themselves, so the direction of travel does not
  // matter.
  if (std::hypot(E[0] - (t == 1 ? -F[0] : F[0]), E[1] - (t == 1 ? F[1] : -F[1])) > 0.01) return false;
  const auto dx = [](double r, double a, double b) { return std::fabs(r * std::cos(a) - r * std::cos(b)); };
  const auto dy = [](double r, double a, double b) { return std::fabs(r * std::sin(a) - r * std::sin(b)); };
  if (std::fabs(dx(E[2], E[3], E[4]) - dx(rf, F[3], F[4])) > 0.01 || std::fabs(dy(E[2], E[3], E[4]) - dy(rf, F[3], F[4])) > 0.01)
    return false;
  return std::fabs(std::fabs(kernel::ArcSweepAngle(std::fabs(E[2]), E[3], E[4])) -
                   std::fabs(kernel::ArcSweepAngle(rf, F[3], F[4]))) <= 0.01;
}

// Elements are taken in index order. Each unhit element marks every unhit shown partner, and
// itself if it found one, so an earlier element claims the partners before a later one can. Slot 0
// is unused so that indices match the 1-based lists.
std::vector<bool> Symmetric(TFormaDxf& dxf, int t) {
  std::vector<bool> hit(static_cast<std::size_t>(dxf.ElementCount) + 1, false);
  const std::vector<std::int32_t> shown = Shown(dxf);
  for (const std::int32_t e : shown) {
    if (hit[e]) continue;
    bool partner = false;
    for (const std::int32_t f : shown)
      if (f != e && !hit[f] && Partner(dxf.Elements.at(e)->Geometry, dxf.Elements.at(f)->ElementType, dxf.Elements.at(f)->Geometry, t))
        hit[f] = partner = true;
    if (partner) hit[e] = true;
  }
  return hit;
}

// Marks 200 as "Показать разрез" ("Show cut") leaves them, from the marks before.
void Section(TFormaDxf& dxf, std::int32_t picked) {
  TFormaDxf::GeomT& p = *dxf.Elements.at(picked);
  // The picked line's mark is cleared first, so it takes part in the walk like any other unmarked
  // line.
  p.Mark = 0;
  const std::vector<std::int32_t> shown = Shown(dxf);
  for (int end = 0; end < 2; ++end) {
    // For end 0 the walk starts at (g[0], g[1]), and for end 1 at (g[2], g[3]).
    double x = p.Geometry[2 * end], y = p.Geometry[2 * end + 1];
    for (;;) {
      TFormaDxf::GeomT* next = nullptr;
      for (const std::int32_t i : shown) {
        TFormaDxf::GeomT& e = *dxf.Elements.at(i);
        const auto& g = e.Geometry;
        // Only lines with mark 0 are taken. Lines already marked 200, or marked otherwise as 1,
        // are passed over and keep their marks, which also stops a walk from going round a loop
        // forever.
        if (e.ElementType == 1 && e.LineType == p.LineType && e.Mark == 0 && std::hypot(g[2] - g[0], g[3] - g[1]) >= 0.1 &&
            (std::hypot(g[0] - x, g[1] - y) <= 0.1 || std::hypot(g[2] - x, g[3] - y) <= 0.1)) {
          next = &e;
          break;
        }
      }
      if (!next) break;
      next->Mark = 200;
      const auto& g = next->Geometry;
      const bool atStart = std::hypot(g[0] - x, g[1] - y) <= 0.1;
      x = atStart ? g[2] : g[0];
      y = atStart ? g[3] : g[1];
    }
  }
}

// The hits' first points, each that lies within 0.001 of one listed before
// left out, then the texts'.
std::vector<kernel::Point> HitPoints(TFormaDxf& dxf) {
  std::vector<kernel::Point> listed;
  auto add = [&](kernel::Point p) {
    for (const kernel::Point q : listed)
      if (std::hypot(q.x - p.x, q.y - p.y) <= 0.001) return;
    listed.push_back(p);
  };
  // Only shown marked elements are listed, in index order. (1,1) and (1,1.0005) lie 0.0005 apart,
  // so the second one is dropped.
  for (const std::int32_t i : Shown(dxf))
    if (dxf.Elements.at(i)->Mark == 200) add({dxf.Elements.at(i)->Geometry[0], dxf.Elements.at(i)->Geometry[1]});
  return listed;
}

}  // namespace literal

TEST(DxfSearch, SymmetrySectionAndHitPointsAgreeWithAWalkOverEveryPair) {
  // An xorshift generator with a fixed seed, so every run builds the same drawings.
  std::uint64_t state = 12345;
  auto next = [&state] {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
  };
  auto pick = [&next](std::initializer_list<double> values) { return values.begin()[next() % values.size()]; };
  // Offsets just inside and outside the tolerances 0.001, 0.01 and 0.1.
  auto jitter = [&] {
    return pick({0.0, 0.0, 0.0009, -0.0009, 0.0011, -0.0011, 0.0099, -0.0099, 0.0101, -0.0101, 0.099, -0.099, 0.101, -0.101});
  };
  for (const double spread : {0.5, 3.0, 1e6}) {
    for (int round = 0; round < 4; ++round) {
      SearchWorld w;
      auto coordinate = [&] {
        // A few far-off elements in the sparse drawing.
        const double far = spread > 100 && next() % 8 == 0 ? spread : 1;
        // next() % 2001 / 1000 - 1 lies in [-1, 1] in steps of 0.001. Drawn as 1500, it gives 0.5,
        // times 3 = 1.5 at spread 3, or 0.25 at spread 0.5. In the sparse drawing one draw in
        // eight is also multiplied by 10⁶.
        return far * (static_cast<double>(next() % 2001) / 1000 - 1) * std::min(spread, 3.0);
      };
      for (int n = 0; n < 300; ++n) {
        const double x1 = coordinate(), y1 = coordinate();
        const std::uint64_t kind = next() % 4;
        TFormaDxf::GeomT& e = kind < 2 ? w.Line(x1, y1, x1 + pick({0.0, 0.05, 0.3, -0.2}), y1 + pick({0.0, 0.1, -0.3}))
                                       : w.Arc(x1, y1, pick({0.5, -0.5, 0.2}), pick({0.0, 0.5, 3.0}), pick({0.0, 1.5, 4.0}));
        e.LineType = static_cast<std::uint8_t>(next() % 5 == 0 ? 2 : 0);
        if (next() % 13 == 0) e.Enabled = 0;
        // A partner about either axis, a little off, ends exchanged or not;
        // the next element, or a touching line, goes on from this one.
        const auto g = e.Geometry;
        const int t = next() % 2 == 0 ? 1 : -1;
        // For t = 1, sx = -1 and sy = 1 mirror about the Y axis; for t = -1 the signs turn round,
        // mirroring about the X axis.
        const double sx = t == 1 ? -1 : 1, sy = -sx;
        if (kind == 0)
          w.Line(sx * g[2] + jitter(), sy * g[3] + jitter(), sx * g[0] + jitter(), sy * g[1]);
        if (kind == 1)
          w.Line(g[2] + jitter(), g[3] + jitter(), g[2] + pick({0.4, -0.1}), g[3] + pick({0.0, 0.3}));
        if (next() % 4 == 0) {
          const double tiny = pick({0.0, 0.0009, -0.0011, 0.0005});
          // Its start lies just within or just beyond 0.001 of this element's first point, which
          // exercises the hit-point merging as well as the touching test.
          w.Line(g[0] + tiny, g[1] - tiny, g[0] + 0.3, g[1] + 0.2);
        }
        if (kind == 2)
          w.Arc(sx * g[0] + jitter(), sy * g[1] + jitter(), g[2] + jitter(), t == 1 ? std::numbers::pi - g[4] : -g[4],
                t == 1 ? std::numbers::pi - g[3] : -g[3]);
      }
      TFormaDxf& dxf = w.dxf;
      std::vector<std::int32_t> lines;
      for (std::int32_t i = 1; i <= dxf.ElementCount; ++i)
        if (dxf.Elements.at(i)->ElementType == 1 && dxf.Elements.at(i)->Enabled) lines.push_back(i);
      const std::string drawing = "spread " + std::to_string(spread) + " round " + std::to_string(round);

      for (const int t : {1, -1}) {
        // Tag chooses the axis the search mirrors about, so it is set to the axis the walk over
        // every pair is given.
        dxf.ActionSearchSymmetr.Tag = t;
        const std::vector<bool> expected = literal::Symmetric(dxf, t);
        dxf.ActionSearchSymmetrExecute();
        std::int32_t count = 0;
        for (std::int32_t i = 1; i <= dxf.ElementCount; ++i) {
          // Both axes are checked against a fresh walk, so the second search keeps none of the
          // first one's element marks.
          EXPECT_EQ(dxf.Elements.at(i)->Mark == 200, expected[i]) << drawing << " axis " << t << " element " << i;
          count += expected[i] ? 1 : 0;
        }
        EXPECT_EQ(dxf.SpeedButtonCaption.Caption, count ? std::to_string(count) : "") << drawing;
        const std::vector<kernel::Point> points = literal::HitPoints(dxf);
        ASSERT_EQ(dxf.HitPointCount, static_cast<std::int32_t>(points.size())) << drawing;
        for (std::size_t k = 0; k < points.size(); ++k) {
          // HitPoints is 1-based, and the points must match exactly, in the walk's order.
          EXPECT_EQ(dxf.HitPoints[k + 1].x, points[k].x) << drawing;
          EXPECT_EQ(dxf.HitPoints[k + 1].y, points[k].y) << drawing;
        }
      }

      for (int k = 0; k < 6; ++k) {
        const std::int32_t picked = lines[next() % lines.size()];
        // The marks left by the search before are kept; the check starts
        // from them too.
        std::vector<std::uint8_t> marks;
        for (std::int32_t i = 1; i <= dxf.ElementCount; ++i) marks.push_back(dxf.Elements.at(i)->Mark);
        literal::Section(dxf, picked);
        std::vector<std::uint8_t> expected;
        for (std::int32_t i = 1; i <= dxf.ElementCount; ++i) {
          expected.push_back(dxf.Elements.at(i)->Mark);
          dxf.Elements.at(i)->Mark = marks[static_cast<std::size_t>(i - 1)];
        }
        w.PickElement(picked);
        dxf.ActionSearchPolylineExecute();
        std::int32_t count = 0;
        for (std::int32_t i = 1; i <= dxf.ElementCount; ++i) {
          EXPECT_EQ(dxf.Elements.at(i)->Mark, expected[static_cast<std::size_t>(i - 1)]) << drawing << " picked " << picked << " element " << i;
          count += expected[static_cast<std::size_t>(i - 1)] == 200 ? 1 : 0;
        }
        EXPECT_EQ(dxf.SpeedButtonCaption.Caption, count ? std::to_string(count) : "") << drawing;
        // Only the number of hit points is compared after a section.
        EXPECT_EQ(dxf.HitPointCount, static_cast<std::int32_t>(literal::HitPoints(dxf).size())) << drawing;
      }
    }
  }
}

TEST(DxfSearch, NothingHappensWhileAFileIsRead) {
  SearchWorld w;
  w.Line(0, 0, 1, 0).Enabled = 0;
  w.PickElement(1);
  // While Loading is set, each listed action is expected to leave the switched-off element off and
  // keep the pick.
  w.dxf.Loading = 1;
  for (auto search : {&TFormaDxf::ActionSearchMusterExecute, &TFormaDxf::ActionSearchCircleExecute,
                      &TFormaDxf::ActionSearchParamExecute, &TFormaDxf::ActionSearchSymmetrExecute,
                      &TFormaDxf::ActionSearchPolylineExecute, &TFormaDxf::ActionSearchTextExecute,
                      &TFormaDxf::ActionSearchEditExecute, &TFormaDxf::ActionEnabledElementExecute,
                      &TFormaDxf::ActionEnabledMusterExecute, &TFormaDxf::ActionEnabledViewAllExecute,
                      &TFormaDxf::SpeedButtonLayerClick, &TFormaDxf::ComboBoxLayerSelect,
                      &TFormaDxf::ListBoxClick, &TFormaDxf::PGeomCreateClick})
    (w.dxf.*search)();
  EXPECT_EQ(w.Enabled(), "0|");
  EXPECT_EQ(w.dxf.Picked.Index, 1);
}

}  // namespace dxf_search_test
