// Contours from external geometry: which elements one pick chains, in which
// order and direction they reach the buffer, where the contour starts, and
// switching single elements off and on.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "contours/geom_form.h"
#include "core/daten_form.h"
#include "core/forms.h"
#include "core/input_form.h"
#include "mainwindow/main_form.h"
#include "support/input_answer.h"
#include "support/vector_geometry.h"
#include "support/world.h"

namespace external_chaining_test {

constexpr double kPi = std::numbers::pi;
using E = ExternalGeometry::ElementT;
using Row = std::array<double, 6>;  // type and five geometry values

E Line(double x1, double y1, double x2, double y2) {
  E e;
  e.ElementType = 1;
  e.Geometry = {x1, y1, x2, y2, 0};
  return e;
}
E Arc(double cx, double cy, double r, double a1, double a2) {
  E e;
  e.ElementType = 2;
  e.Geometry = {cx, cy, r, a1, a2};
  return e;
}

// A plain view: world (x, y) lies at pixel (400 + x, 300 - y); the source
// is shown and the view painted, so that its elements take part.
struct ChainWorld {
  World world;
  TForma& main = world.create<TForma>();
  TFormaDaten& daten = world.create<TFormaDaten>();
  TFormaGeom& geom = world.create<TFormaGeom>();
  TFormaInput& input = world.create<TFormaInput>();
  VectorGeometry* source = nullptr;

  explicit ChainWorld(std::int32_t kind = TForma::kDxfPick, std::vector<E> elements = {}) {
    main.BitmapWidth = 800;
    main.BitmapHeight = 600;
    main.ViewAnchorX = 400;
    main.ViewAnchorY = 300;
    main.ViewScale = 1;
    main.ViewReady = 1;
    auto g = std::make_unique<VectorGeometry>();
    for (const E& e : elements) g->Add(e);
    source = g.get();
    (kind == TForma::kModelPick    ? main.ModelGeometry
     : kind == TForma::kSketchPick ? main.SketchGeometry
                                   : main.DxfGeometry) = std::move(g);
  }
  void MouseAt(double x, double y) {
    main.MouseX = static_cast<int>(std::lround(400 + x));
    main.MouseY = static_cast<int>(std::lround(300 - y));
  }
  std::vector<Row> BufferRows() const {
    std::vector<Row> rows;
    for (std::int32_t i = 1; i <= main.Buffer.Count; ++i)
      if (const auto* e = main.Buffer.at(i))
        rows.push_back({e->ElementType, e->Geometry[0], e->Geometry[1], e->Geometry[2], e->Geometry[3], e->Geometry[4]});
    return rows;
  }
  std::int32_t MarkedCount() const {
    std::int32_t n = 0;
    for (const auto& e : source->Elements) n += e && e->GroupMark != 0;
    return n;
  }
};

void ExpectRows(const std::vector<Row>& got, const std::vector<Row>& want, const std::string& name) {
  ASSERT_EQ(got.size(), want.size()) << name;
  for (std::size_t i = 0; i < want.size(); ++i)
    for (std::size_t k = 0; k < 6; ++k) EXPECT_NEAR(got[i][k], want[i][k], 1e-9) << name << " element " << i + 1 << " value " << k;
}

// The closed rectangle (0,0) (100,0) (100,50) (0,50), side by side.
std::vector<E> Rectangle() {
  return {Line(0, 0, 100, 0), Line(100, 0, 100, 50), Line(100, 50, 0, 50), Line(0, 50, 0, 0)};
}

TEST(ExternalChaining, OnePickChainsTheTouchingElementsIntoTheBuffer) {
  struct Case {
    std::string name;
    std::vector<E> elements;
    double x, y;  // where the mouse points
    std::vector<Row> want;
    std::function<void(ChainWorld&)> state = [](ChainWorld&) {};
  };
  const double h = kPi / 2;
  const std::vector<Case> cases = {
      {"rectangle picked mid-side: the side cut in two, first and last",
       Rectangle(),
       40,
       0,
       {{1, 40, 0, 100, 0, 0},
        {1, 100, 0, 100, 50, 0},
        {1, 100, 50, 0, 50, 0},
        {1, 0, 50, 0, 0, 0},
        {1, 0, 0, 40, 0, 0}}},
      {"rectangle picked at the corner ending the picked side: that side reversed",
       Rectangle(),
       100,
       0,
       {{1, 100, 0, 0, 0, 0}, {1, 0, 0, 0, 50, 0}, {1, 0, 50, 100, 50, 0}, {1, 100, 50, 100, 0, 0}}},
      {"slot of lines and arcs picked on a line",
       {Line(0, 0, 10, 0), Arc(10, 5, 5, 3 * h, h), Line(10, 10, 0, 10), Arc(0, 5, 5, h, 3 * h)},
       5,
       0,
       {{1, 5, 0, 10, 0, 0},
        {2, 10, 5, 5, 3 * h, h},
        {1, 10, 10, 0, 10, 0},
        {2, 0, 5, 5, h, 3 * h},
        {1, 0, 0, 5, 0, 0}}},
      {"open chain, the neighbour behind the picked start comes first: the picked line alone",
       {Line(0, 0, 10, 0), Line(10, 0, 20, 0), Line(20, 0, 30, 0)},
       15,
       0,
       {{1, 10, 0, 20, 0, 0}}},
      {"open chain, the neighbour ahead comes first: that side only",
       {Line(20, 0, 30, 0), Line(10, 0, 20, 0), Line(0, 0, 10, 0)},
       15,
       0,
       {{1, 10, 0, 20, 0, 0}, {1, 20, 0, 30, 0, 0}}},
      {"open chain of three from the first: the start cut at the pick, no closing",
       {Line(0, 0, 10, 0), Line(10, 0, 20, 0), Line(20, 0, 30, 0)},
       5,
       0,
       {{1, 5, 0, 10, 0, 0}, {1, 10, 0, 20, 0, 0}, {1, 20, 0, 30, 0, 0}}},
      {"ends 0.009 apart touch",
       {Line(-10, 0, 0, 0), Line(0.009, 0, 10, 0)},
       -5,
       0,
       {{1, -10, 0, 0, 0, 0}, {1, 0.009, 0, 10, 0, 0}}},
      {"ends 0.01 apart do not",
       {Line(-10, 0, 0, 0), Line(0.01, 0, 10, 0)},
       -5,
       0,
       {{1, -10, 0, 0, 0, 0}}},
      {"a branch is passed in list order and never looked back at",
       {Line(0, 0, 10, 0), Line(10, 0, 10, 10), Line(10, 0, 20, 0)},
       5,
       0,
       {{1, 0, 0, 10, 0, 0}, {1, 10, 0, 10, 10, 0}}},
      {"a full circle gives two half arcs whatever touches it",
       {Line(10, 0, 20, 0), Arc(0, 0, 10, 0, 0), Line(-20, 0, -10, 0)},
       0,
       10,
       {{2, 0, 0, 10, 0, kPi}, {2, 0, 0, 10, kPi, 2 * kPi}}},
      {"an ignored element is neither picked nor chained",
       {Line(0, 0, 10, 0), Line(10, 0, 20, 0), Line(20, 0, 30, 0)},
       5,
       0,
       {{1, 0, 0, 10, 0, 0}},
       [](ChainWorld& w) { w.source->Elements[1]->Ignored = true; }},
      {"a DXF element the window hides breaks the chain",
       {Line(0, 0, 10, 0), Line(10, 0, 20, 0), Line(20, 0, 30, 0)},
       5,
       0,
       {{1, 0, 0, 10, 0, 0}},
       [](ChainWorld& w) { w.source->Hidden = {false, true}; }},
      {"a DXF element switched off in its window is chained but not joined",
       {Line(0, 0, 10, 0), Line(10, 0, 20, 0), Line(20, 0, 30, 0)},
       5,
       0,
       {{1, 0, 0, 10, 0, 0}},
       [](ChainWorld& w) { w.source->Elements[1]->Enabled = false; }},
      {"a point is picked but adds nothing",
       {Line(0, 0, 0, 0), Line(0, 0, 10, 0)},
       0,
       0,
       {}},
      {"external geometry hidden in the main window: only the buffer emptied",
       Rectangle(),
       40,
       0,
       {},
       [](ChainWorld& w) { w.main.SpeedButtonEnabledGeom.Checked = true; }},
  };
  for (const Case& c : cases) {
    ChainWorld w(TForma::kDxfPick, c.elements);
    c.state(w);
    ASSERT_TRUE(w.main.AddBufferElement());  // emptied by the command
    w.main.BufferCompensation = 1;
    w.MouseAt(c.x, c.y);
    w.main.ActionGroupBlockExecute();
    ExpectRows(w.BufferRows(), c.want, c.name);
    for (std::int32_t i = 1; i <= w.main.Buffer.Count; ++i)
      EXPECT_EQ(w.main.Buffer.at(i)->Compensation, 1) << c.name;
    EXPECT_EQ(w.MarkedCount(), 0) << c.name << ": the joining clears the marks";
    EXPECT_FALSE(w.main.ActionGroupBlock.Checked) << c.name;
    EXPECT_EQ(w.main.ActionGroupKontPath.Enabled, !w.main.SpeedButtonEnabledGeom.Checked) << c.name;
    // The caption counts points: one more than the elements when a line ends the contour.
    const std::size_t points = c.want.size() + (!c.want.empty() && c.want.back()[0] == 1 ? 1 : 0);
    EXPECT_EQ(w.main.BufferCaption, c.want.empty() ? "" : std::to_string(points) + " / G41") << c.name;
  }
}

TEST(ExternalChaining, EverySourceChainsAlikeAndOnlyTheSketchAndDxfFilterByVisibility) {
  for (const std::int32_t kind : {TForma::kModelPick, TForma::kSketchPick, TForma::kDxfPick}) {
    ChainWorld w(kind, {Line(0, 0, 10, 0), Line(10, 0, 20, 0), Line(20, 0, 30, 0)});
    w.source->Hidden = {false, false, true};
    w.MouseAt(5, 0);
    w.main.ActionGroupBlockExecute();
    const std::size_t want = kind == TForma::kModelPick ? 3 : 2;
    EXPECT_EQ(w.BufferRows().size(), want) << kind;
    EXPECT_EQ(w.main.Picked.Kind, kind);
  }
}

TEST(ExternalChaining, AStalePickJoinsNothing) {
  ChainWorld w(TForma::kDxfPick, Rectangle());
  w.MouseAt(40, 0);
  w.main.ActionGroupBlock.Checked = true;
  w.main.ScanSearch();
  w.main.ActionGroupBlock.Checked = false;
  ASSERT_EQ(w.main.Picked.Kind, TForma::kDxfPick);
  w.source->SetGroupMark(2, 1);
  ++w.source->Changes;  // the store changed since the pick
  w.main.ActionGroupKontPath.Enabled = true;
  w.main.ActionGroupKontPathExecute();
  EXPECT_TRUE(w.BufferRows().empty());
  EXPECT_EQ(w.MarkedCount(), 0);
}

TEST(ExternalChaining, TheShortestEdgeIsAskedForUsedOnceAndProposedNext) {
  // Lines of length 10, 2 and 8 in a row.
  const std::vector<E> row = {Line(0, 0, 10, 0), Line(10, 0, 12, 0), Line(12, 0, 20, 0)};
  struct Case {
    std::string name;
    std::optional<std::string> answer;
    double x;
    std::vector<Row> want;  // empty: the command ended without chaining
    std::string nextProposal;
  };
  const std::vector<Case> cases = {
      {"a negative answer counts as its size: the line of 2 is left out", "-2", 5, {{1, 0, 0, 10, 0, 0}}, "-2"},
      {"below the short line everything is chained", "1.5", 5,
       {{1, 5, 0, 10, 0, 0}, {1, 10, 0, 12, 0, 0}, {1, 12, 0, 20, 0, 0}}, "1.5"},
      {"the picked line is taken whatever its length", "2", 11, {{1, 10, 0, 12, 0, 0}}, "2"},
      {"cancel", std::nullopt, 5, {}, "1"},
      {"no number", "x", 5, {}, "1"},
  };
  for (const Case& c : cases) {
    ChainWorld w(TForma::kDxfPick, row);
    ASSERT_TRUE(w.main.AddBufferElement());
    w.MouseAt(c.x, 0);
    std::string proposed, caption;
    w.world.Platform.expectModal([&](ui::Form&) {
      proposed = w.input.Edit.Text;
      AnswerInput(w.input, c.answer);
    });
    w.main.Texts["ActionGroupBlockEdge"].Caption = "Without edges";
    w.main.ActionGroupBlockEdgeExecute();
    EXPECT_EQ(proposed, "1") << c.name;
    if (c.want.empty())
      EXPECT_EQ(w.main.Buffer.Count, 1) << c.name << ": the buffer stays as it was";
    else
      ExpectRows(w.BufferRows(), c.want, c.name);
    EXPECT_EQ(w.main.MinEdgeLength, 0) << c.name;
    EXPECT_EQ(w.main.Texts["ActionGroupBlockEdge"].Hint, c.answer && c.nextProposal != "1" ? c.nextProposal : "")
        << c.name;
    // The next call proposes the last answer.
    w.world.Platform.expectModal([&](ui::Form&) {
      proposed = w.input.Edit.Text;
      AnswerInput(w.input, std::nullopt);
    });
    w.main.ActionGroupBlockEdgeExecute();
    EXPECT_EQ(proposed, c.nextProposal) << c.name;
  }
}

TEST(ExternalChaining, AnIgnoredElementIsLeftOutUntilTakenBack) {
  ChainWorld w(TForma::kSketchPick, {Line(0, 0, 10, 0), Line(10, 0, 20, 0), Line(20, 0, 30, 0)});
  w.MouseAt(15, 0);
  w.main.ActionGroupEnabledExecute();
  EXPECT_TRUE(w.source->Elements[1]->Ignored);
  EXPECT_EQ(w.main.Picked.Source.Index, 0) << "the pick is cleared";

  w.MouseAt(5, 0);
  w.main.ActionGroupBlockExecute();
  EXPECT_EQ(w.BufferRows().size(), 1u) << "the ignored line breaks the chain";

  // Only Ctrl+7 can pick the ignored line; Ctrl+7 elsewhere changes nothing.
  w.MouseAt(15, 0);
  w.main.ActionGroupEnabledAbortExecute();
  EXPECT_FALSE(w.source->Elements[1]->Ignored);
  EXPECT_EQ(w.main.ActionGroupEnabled.Tag, 0);
  EXPECT_EQ(w.main.Picked.Source.Index, 0);
  w.MouseAt(5, 0);
  w.main.ActionGroupBlockExecute();
  EXPECT_EQ(w.BufferRows().size(), 3u);

  // With nothing external under the mouse, Ctrl+6 switches nothing off.
  w.main.SpeedButtonEnabledGeom.Checked = true;
  w.MouseAt(15, 0);
  w.main.ActionGroupEnabledExecute();
  for (const auto& e : w.source->Elements) EXPECT_FALSE(e->Ignored);
}

}  // namespace external_chaining_test
