// Contours from external geometry: which elements one pick chains, in which
// order and direction they reach the buffer, where the contour starts, and
// switching single elements off and on.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <numbers>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "contours/geom_form.h"
#include "core/daten_form.h"
#include "core/forms.h"
#include "core/geometry_kernel.h"
#include "core/input_form.h"
#include "core/settings_form.h"
#include "external_view_world.h"
#include "machining/turn_form.h"
#include "mainwindow/main_form.h"
#include "support/input_answer.h"
#include "model3d/model_form.h"
#include "step/step_forms.h"
#include "support/extracted_elements.h"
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

// The source is shown and the view painted, so that its elements take part.
struct ChainWorld : ExternalViewWorld {
  VectorGeometry* source = nullptr;

  explicit ChainWorld(std::int32_t kind = TForma::kDxfPick, std::vector<E> elements = {}) {
    auto g = std::make_unique<VectorGeometry>();
    for (const E& e : elements) g->Add(e);
    source = g.get();
    (kind == TForma::kModelPick    ? main.ModelGeometry
     : kind == TForma::kSketchPick ? main.SketchGeometry
                                   : main.DxfGeometry) = std::move(g);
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
      {"open chain picked in the middle, the neighbour behind the picked start first in the list: the whole chain",
       {Line(0, 0, 10, 0), Line(10, 0, 20, 0), Line(20, 0, 30, 0)},
       15,
       0,
       {{1, 0, 0, 10, 0, 0}, {1, 10, 0, 20, 0, 0}, {1, 20, 0, 30, 0, 0}}},
      {"open chain picked in the middle, the neighbour ahead first in the list: the whole chain",
       {Line(20, 0, 30, 0), Line(10, 0, 20, 0), Line(0, 0, 10, 0)},
       15,
       0,
       {{1, 0, 0, 10, 0, 0}, {1, 10, 0, 20, 0, 0}, {1, 20, 0, 30, 0, 0}}},
      {"open chain picked nearer the picked line's start: the same whole chain",
       {Line(0, 0, 10, 0), Line(10, 0, 20, 0), Line(20, 0, 30, 0)},
       11,
       0,
       {{1, 0, 0, 10, 0, 0}, {1, 10, 0, 20, 0, 0}, {1, 20, 0, 30, 0, 0}}},
      {"open chain picked exactly on its last line's end: the whole chain, run the other way",
       {Line(0, 0, 10, 0), Line(10, 0, 20, 0), Line(20, 0, 30, 0)},
       30,
       0,
       {{1, 30, 0, 20, 0, 0}, {1, 20, 0, 10, 0, 0}, {1, 10, 0, 0, 0, 0}}},
      {"open chain of lines and arcs in mixed directions picked on an arc: each element turned to run on",
       {Line(10, 0, 0, 0), Arc(10, 10, 10, -h, 0), Line(20, 10, 20, 30), Arc(30, 30, 10, h, 2 * h)},
       10 + 10 * std::cos(-kPi / 4),
       10 + 10 * std::sin(-kPi / 4),
       {{1, 0, 0, 10, 0, 0}, {2, 10, 10, 10, -h, 0}, {1, 20, 10, 20, 30, 0}, {2, 30, 30, -10, 2 * h, h}}},
      {"open chain of three picked on the first: taken whole, not cut at the pick",
       {Line(0, 0, 10, 0), Line(10, 0, 20, 0), Line(20, 0, 30, 0)},
       5,
       0,
       {{1, 0, 0, 10, 0, 0}, {1, 10, 0, 20, 0, 0}, {1, 20, 0, 30, 0, 0}}},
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

// Chaining a drawing before any project asks which kind of project to
// start rather than doing nothing: Yes starts a milling project, No a
// turning one, as File, New would, and the chain is made in it from the
// element pointed at, as in a project started before; Cancel starts none
// and chains nothing.
TEST(ExternalChaining, ChainingBeforeAnyProjectAsksWhichProjectToStart) {
  const std::vector<E> triangle = {Line(0, 0, 10, 0), Line(10, 0, 10, 10), Line(10, 10, 0, 0)};
  ChainWorld before(TForma::kDxfPick, triangle);
  before.world.create<TFormaSettings>();
  ASSERT_EQ(before.main.ProjectType, 3);
  before.MouseAt(5, 0);
  before.main.ActionGroupBlockExecute();
  const std::vector<Row> inAProject = before.BufferRows();
  ASSERT_FALSE(inAProject.empty());
  EXPECT_TRUE(before.world.Platform.AskedLog.empty()) << "a project asks nothing";

  const struct {
    const char* name;
    ui::Answer answer;
    int type;
    bool chained;
  } cases[] = {
      {"Yes: a milling project", ui::idYes, 3, true},
      {"No: a turning project", ui::idNo, 2, true},
      {"Cancel: no project, no chain", ui::idCancel, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ChainWorld w(TForma::kDxfPick, triangle);
    TFormaSettings& settings = w.world.create<TFormaSettings>();
    settings.Messages.ChainingNeedsProject = "Which project?";
    w.main.ProjectType = 0;
    w.MouseAt(5, 0);
    w.world.Platform.answerMessage(c.answer);
    w.main.ActionGroupBlockExecute();
    ASSERT_EQ(w.world.Platform.AskedLog.size(), 1u);
    EXPECT_EQ(w.world.Platform.AskedLog.back().text, "Which project?");
    EXPECT_EQ(w.main.ProjectType, c.type);
    if (c.chained)
      ExpectRows(w.BufferRows(), inAProject, c.name);
    else
      EXPECT_TRUE(w.BufferRows().empty());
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

// The model's own store: an empty slot is passed over, and switching an
// element off and on writes only the low byte of its flag, the element made
// current first.
TEST(ExternalChaining, TheModelsStoreIsChainedAndSwitchedInItsOwnFields) {
  ExternalViewWorld w;
  TFormaModel& model = w.world.create<TFormaModel>();
  const std::vector<E> r = Rectangle();
  ExtractElements(model, {r[0], r[1], Line(500, 500, 600, 600), r[2], r[3]});
  model.ExtractedElements[3].reset();
  TFormaModel::ExtractedElementT& side = *model.ExtractedElements[2];
  side.Enabled = 0x201;

  const auto chain = [&] {
    w.MouseAt(40, 0);
    w.main.ActionGroupBlockExecute();
    std::vector<Row> rows;
    for (std::int32_t i = 1; i <= w.main.Buffer.Count; ++i)
      if (const auto* e = w.main.Buffer.at(i))
        rows.push_back({e->ElementType, e->Geometry[0], e->Geometry[1], e->Geometry[2], e->Geometry[3], e->Geometry[4]});
    return rows;
  };
  const std::vector<Row> ring = {{1, 40, 0, 100, 0, 0},
                                 {1, 100, 0, 100, 50, 0},
                                 {1, 100, 50, 0, 50, 0},
                                 {1, 0, 50, 0, 0, 0},
                                 {1, 0, 0, 40, 0, 0}};
  ExpectRows(chain(), ring, "the ring across the empty slot");
  EXPECT_EQ(w.main.Picked.Kind, TForma::kModelPick);
  for (std::size_t i : {1u, 2u, 4u, 5u}) EXPECT_EQ(model.ExtractedElements[i]->Mark, 0) << "marks cleared: " << i;

  // The chain in the buffer lies over the side: out of the pick's way.
  w.main.ClearContourBuffer();
  w.MouseAt(100, 25);
  w.main.ActionGroupEnabledExecute();
  EXPECT_EQ(side.Enabled, 0x200);
  EXPECT_EQ(model.CurrentExtractedElement, &side);
  EXPECT_LT(chain().size(), ring.size()) << "the side switched off opens the ring";

  model.CurrentExtractedElement = nullptr;
  w.main.ClearContourBuffer();
  w.MouseAt(100, 25);
  w.main.ActionGroupEnabledAbortExecute();
  EXPECT_EQ(side.Enabled, 0x201);
  EXPECT_EQ(model.CurrentExtractedElement, &side);
  ExpectRows(chain(), ring, "the side switched on again");
}

// The turning profile the model window extracts from a STEP file, the model
// turned first by the angles `turn` when given.
std::vector<E> TurningProfile(const char* file, const char* turn = nullptr) {
  std::vector<E> profile;
  steptest::OpenedModel m;
  m.OpenStep(file);
  if (turn) m.Turn(turn);
  EXPECT_TRUE(m.model.ExtractTurningProfile()) << file;
  for (std::int32_t i = 1; i <= m.model.ExtractedElementCount; ++i) {
    const auto& x = *m.model.ExtractedElements[i];
    E e;
    e.ElementType = x.ElementType;
    e.Geometry = x.Geometry;
    profile.push_back(e);
  }
  return profile;
}

// The turning profile the model window extracts from a STEP shaft is one
// open chain (end face, side, end face) whose elements meet within 1e-9: a
// pick on any of them, nearer either of its ends, takes the whole profile,
// from one free end to the other, end to end.
TEST(ExternalChaining, APickOnAnyElementOfAnExtractedShaftProfileTakesTheWholeProfile) {
  for (const char* file : {"cylinder.stp", "cone.stp"}) {
    SCOPED_TRACE(file);
    const std::vector<E> profile = TurningProfile(file, "b90");  // the shaft's axis along X
    ASSERT_EQ(profile.size(), 3u) << "two end faces and the side";

    ExternalViewWorld w;
    constexpr double kScale = 4;  // pixels per millimetre, so that short faces are picked clearly
    w.main.ViewScale = kScale;
    TFormaModel& model = w.world.create<TFormaModel>();
    ExtractElements(model, profile);
    // The profile's two free ends: an end that no other element shares.
    const auto endsOf = [](const ElementGeometry& g) {
      return std::pair{*kernel::StartPoint(g), *kernel::EndPoint(g)};
    };
    std::vector<kernel::Point> free;
    for (std::size_t i = 0; i < profile.size(); ++i) {
      const auto [start, end] = endsOf(ElementGeometryOf(profile[i]));
      for (const kernel::Point p : {start, end}) {
        bool shared = false;
        for (std::size_t k = 0; k < profile.size(); ++k) {
          const auto [s, t] = endsOf(ElementGeometryOf(profile[k]));
          shared |= k != i && (kernel::Distance(s, p) < 1e-6 || kernel::Distance(t, p) < 1e-6);
        }
        if (!shared) free.push_back(p);
      }
    }
    ASSERT_EQ(free.size(), 2u) << "an open profile";

    for (std::size_t picked = 0; picked < profile.size(); ++picked) {
      for (const double along : {0.3, 0.7}) {  // nearer the start, nearer the end
        const std::string name = "element " + std::to_string(picked + 1) + " at " + std::to_string(along);
        const ElementGeometry g = ElementGeometryOf(profile[picked]);
        kernel::Point at;
        if (g.Type == 1) {
          at = {g.V1 + along * (g.V3 - g.V1), g.V2 + along * (g.V4 - g.V2)};
        } else {
          const double a = g.V4 + along * (g.V5 - g.V4);
          at = {g.V1 + std::fabs(g.V3) * std::cos(a), g.V2 + std::fabs(g.V3) * std::sin(a)};
        }
        w.main.MouseX = static_cast<int>(std::lround(400 + kScale * at.x));
        w.main.MouseY = static_cast<int>(std::lround(300 - kScale * at.y));
        w.main.ActionGroupBlockExecute();
        ASSERT_EQ(w.main.Picked.Kind, TForma::kModelPick) << name;
        ASSERT_EQ(w.main.Buffer.Count, static_cast<std::int32_t>(profile.size())) << name;
        std::vector<ElementGeometry> chain;
        for (std::int32_t i = 1; i <= w.main.Buffer.Count; ++i)
          chain.push_back(ElementGeometryOf(*w.main.Buffer.at(i)));
        for (std::size_t i = 0; i + 1 < chain.size(); ++i)
          EXPECT_LT(kernel::Distance(endsOf(chain[i]).second, endsOf(chain[i + 1]).first), 1e-6)
              << name << ": elements " << i + 1 << " and " << i + 2 << " meet end to end";
        const kernel::Point first = endsOf(chain.front()).first, last = endsOf(chain.back()).second;
        EXPECT_TRUE((kernel::Distance(first, free[0]) < 1e-6 && kernel::Distance(last, free[1]) < 1e-6) ||
                    (kernel::Distance(first, free[1]) < 1e-6 && kernel::Distance(last, free[0]) < 1e-6))
            << name << ": from one free end to the other";
      }
    }
  }
}

// The road the turning box's refusal leads ("ignore its end face with
// Ctrl+6 and chain the profile again"): a shaft's whole outline chained, its
// roughing refused as running to the axis; each end face ignored with one
// Ctrl+6 on its middle and the profile chained again. No element of an
// ignored face is left in the chain, no element comes twice (out along a
// fillet and back), the chain runs end to end from one face's edge to the
// other's, and the roughing is no longer refused for the axis. On STEP
// shafts as the model reads them: fused from cylinders (its end faces in
// pieces), with fillets into its faces, with a thread relief; and on a drawn
// shaft whose joints lie 0.009 apart.
TEST(ExternalChaining, TheEndFacesIgnoredAsTheTurningBoxSaysLeaveNothingOfThemInTheChain) {
  struct Case {
    const char* name;
    std::vector<E> profile;
    double front, chuck;  // where the end faces stand along the axis
    double frontRadius, chuckRadius;
    kernel::Point pick;   // a point of the side the chain is picked at
  };
  std::vector<Case> cases = {
      {"a shaft fused from cylinders", TurningProfile("occt_fused_shaft.stp"), 40, -40, 10.5, 20, {0, 10.29}},
      {"a shaft with fillets into its faces", TurningProfile("occt_filleted_shaft.stp"), 30, -30, 9.5, 14.6,
       {-20, 15}},
      {"the threaded shaft", TurningProfile("occt_threaded_shaft.stp"), 30, -30, 9, 15, {-15, 15}},
  };
  {
    // Each element starts 0.009 after the one before it ends.
    const std::vector<kernel::Point> corners = {{30, 0}, {30, 9}, {29, 10}, {0, 10}, {0, 15}, {-30, 15}, {-30, 0}};
    std::vector<E> drawn;
    for (std::size_t k = 1; k < corners.size(); ++k) {
      const kernel::Point a = corners[k - 1], b = corners[k];
      const double length = kernel::Distance(a, b);
      const double gap = k == 1 ? 0 : 0.009;
      drawn.push_back(Line(a.x + (b.x - a.x) * gap / length, a.y + (b.y - a.y) * gap / length, b.x, b.y));
    }
    cases.push_back({"a drawn shaft, its joints 0.009 apart", drawn, 30, -30, 9, 15, {-15, 15}});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExternalViewWorld w;
    TFormaSettings& settings = w.world.create<TFormaSettings>();
    w.world.create<TFormaTurn>();
    settings.SetLanguage(1);
    w.world.Platform.advance(1000);
    constexpr double kScale = 4;  // pixels per millimetre: the faces are picked clearly
    w.main.ViewScale = kScale;
    const auto mouseAt = [&](double x, double y) {
      w.main.MouseX = static_cast<int>(std::lround(400 + kScale * x));
      w.main.MouseY = static_cast<int>(std::lround(300 - kScale * y));
    };
    TFormaModel& model = w.world.create<TFormaModel>();
    ExtractElements(model, c.profile);
    const auto rough = [&] {
      w.main.ShowOperationDialog(1, "turn");
      w.main.ComboBoxTurn.ItemIndex = 1;
      w.main.ComboBoxTurnSelect();
      w.main.ComboBoxTurnTyp.ItemIndex = 2;
      w.main.ComboBoxTurnA1Click();
      w.world.Platform.advance(100);
      const std::string said = w.main.PanelSelect.Caption;
      w.main.CloseOperationDialog(w.main.GroupBoxTurn);
      return said;
    };

    mouseAt(c.pick.x, c.pick.y);
    w.main.ActionGroupBlockExecute();
    ASSERT_GT(w.main.Buffer.Count, 2);
    EXPECT_EQ(rough(), w.main.TurnCycleName(1) + ": " + settings.Messages.TurnEndsOnAxis);

    w.main.ClearContourBuffer();
    mouseAt(c.front, c.frontRadius / 2);
    w.main.ActionGroupEnabledExecute();
    mouseAt(c.chuck, c.chuckRadius / 2);
    w.main.ActionGroupEnabledExecute();
    mouseAt(c.pick.x, c.pick.y);
    w.main.ActionGroupBlockExecute();

    std::vector<ElementGeometry> chain;
    for (std::int32_t i = 1; i <= w.main.Buffer.Count; ++i)
      if (const auto* e = w.main.Buffer.at(i)) chain.push_back(ElementGeometryOf(*e));
    ASSERT_GT(chain.size(), 2u);
    for (std::size_t i = 0; i < chain.size(); ++i) {
      const kernel::Point s = *kernel::StartPoint(chain[i]), t = *kernel::EndPoint(chain[i]);
      for (const double face : {c.front, c.chuck})
        EXPECT_FALSE(std::fabs(s.x - face) < 0.01 && std::fabs(t.x - face) < 0.01)
            << "element " << i + 1 << " lies on the face at " << face;
      if (i > 0) {
        EXPECT_LT(kernel::Distance(*kernel::EndPoint(chain[i - 1]), s), 0.01) << "elements " << i << " and " << i + 1;
        EXPECT_FALSE(kernel::Distance(*kernel::StartPoint(chain[i - 1]), t) < 1e-6 &&
                     kernel::Distance(*kernel::EndPoint(chain[i - 1]), s) < 1e-6 && chain[i].Type == chain[i - 1].Type)
            << "element " << i + 1 << " runs back over element " << i;
      }
    }
    // From the edge of one face to the edge of the other.
    const kernel::Point head = *kernel::StartPoint(chain.front()), tail = *kernel::EndPoint(chain.back());
    const auto atFaceEdge = [&](kernel::Point p) {
      return (std::fabs(p.x - c.front) < 0.01 && std::fabs(p.y - c.frontRadius) < 0.01) ||
             (std::fabs(p.x - c.chuck) < 0.01 && std::fabs(p.y - c.chuckRadius) < 0.01);
    };
    EXPECT_TRUE(atFaceEdge(head)) << head.x << " " << head.y;
    EXPECT_TRUE(atFaceEdge(tail)) << tail.x << " " << tail.y;
    EXPECT_NE(rough(), w.main.TurnCycleName(1) + ": " + settings.Messages.TurnEndsOnAxis);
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
       {{1, 0, 0, 10, 0, 0}, {1, 10, 0, 12, 0, 0}, {1, 12, 0, 20, 0, 0}}, "1.5"},
      {"the picked line is taken whatever its length", "2", 11,
       {{1, 0, 0, 10, 0, 0}, {1, 10, 0, 12, 0, 0}, {1, 12, 0, 20, 0, 0}}, "2"},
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

// The chain as the list scan makes it: from the picked element, again and
// again the first element of the list, not yet chained, not ignored, not
// hidden, with distinct ends (and longer than minEdge if a line, when that is
// set), that has an end closer than 0.01 to an end of the last one taken;
// when that ends, the same from the picked element's end the first step did
// not leave from (none when the first step touched both or none).
std::vector<bool> ScannedChain(const VectorGeometry& source, std::size_t picked, double minEdge) {
  const auto ends = [&](std::size_t n) {
    const ElementGeometry g = ElementGeometryOf(*source.Elements[n]);
    return std::pair{kernel::StartPoint(g), kernel::EndPoint(g)};
  };
  const auto near = [](kernel::Point p, std::optional<kernel::Point> s, std::optional<kernel::Point> t) {
    return kernel::Distance(*s, p) < 0.01 || kernel::Distance(*t, p) < 0.01;
  };
  std::vector<bool> chained(source.Elements.size(), false);
  chained[picked] = true;
  const auto [start, end] = ends(picked);
  auto [a, b] = ends(picked);
  std::optional<kernel::Point> other;
  bool firstStep = true;
  for (;;) {
    std::optional<std::size_t> next;
    for (std::size_t n = 0; n < chained.size() && !next; ++n) {
      const E& e = *source.Elements[n];
      const auto [s, t] = ends(n);
      if (chained[n] || e.Ignored || !source.Visible(static_cast<std::int32_t>(n + 1)) || !s || !t) continue;
      const double length = kernel::Distance(*s, *t);
      if (length == 0 || (minEdge != 0 && e.ElementType == 1 && length <= minEdge)) continue;
      for (const kernel::Point p : {*a, *b})
        if (near(p, s, t)) next = n;
    }
    if (!next) {
      if (!other) return chained;
      a = b = other;
      other.reset();
      continue;
    }
    chained[*next] = true;
    const auto [s, t] = ends(*next);
    if (firstStep) {
      firstStep = false;
      const bool atStart = near(*start, s, t), atEnd = near(*end, s, t);
      if (atStart != atEnd) other = atStart ? end : start;
    }
    std::tie(a, b) = ends(*next);
  }
}

TEST(ExternalChaining, TheChainIsWhatAScanFromTheListStartGivesAtEveryStep) {
  // Ends bunched about the points of a 0.05 grid, at offsets across the touch
  // distance, so that ends touch, miss by a hair, branch and straddle the
  // cells of any grid that sorts them.
  std::mt19937 random(54);
  const std::vector<double> offsets = {0, 0.0049, 0.0099, 0.01, 0.0101, 0.0151, 0.025, 0.0249};
  std::uniform_int_distribution<int> node(-4, 4), offset(0, static_cast<int>(offsets.size()) - 1), sign(0, 1),
      kind(0, 19);
  std::uniform_real_distribution<double> angle(0, 2 * kPi);
  const auto coordinate = [&] {
    return node(random) * 0.05 + (sign(random) ? 1 : -1) * offsets[static_cast<std::size_t>(offset(random))];
  };
  ChainWorld w;
  int longChains = 0;
  for (int round = 0; round < 60; ++round) {
    const std::string name = "round " + std::to_string(round);
    w.source->Elements.clear();
    w.source->Hidden.assign(300, false);
    for (int n = 0; n < 300; ++n) {
      const int k = kind(random);
      E e = k == 0   ? Arc(coordinate(), coordinate(), 0.05, angle(random), angle(random))
            : k == 1 ? Arc(coordinate(), coordinate(), 0.05, 1, 1)  // a closed circle
            : k == 2 ? Line(0.05, 0.05, 0.05, 0.05)                 // a point
                     : Line(coordinate(), coordinate(), coordinate(), coordinate());
      e.Ignored = kind(random) == 0;
      w.source->Hidden[static_cast<std::size_t>(n)] = kind(random) == 0;
      w.source->Add(e);
    }
    w.main.MinEdgeLength = round % 3 == 0 ? 0.06 : 0;
    const std::size_t picked = static_cast<std::size_t>(round) * 5 % 300;
    const E& p = *w.source->Elements[picked];
    w.main.Picked.Kind = TForma::kDxfPick;
    w.main.Picked.Source = {static_cast<std::int32_t>(picked + 1), w.source->Generation()};
    w.main.Picked.ElementType = p.ElementType;
    w.main.Picked.Geometry = {p.Geometry[0], p.Geometry[1], p.Geometry[2], p.Geometry[3], p.Geometry[4], 0};
    w.main.ChainPickedElement();

    const std::vector<bool> want = ScannedChain(*w.source, picked, w.main.MinEdgeLength);
    std::size_t length = 0;
    for (std::size_t n = 0; n < want.size(); ++n) {
      length += want[n];
      EXPECT_EQ(w.source->Elements[n]->GroupMark == 1, want[n]) << name << " element " << n + 1;
    }
    longChains += length >= 3;
  }
  w.main.MinEdgeLength = 0;
  EXPECT_GE(longChains, 20) << "the sources should give chains that branch and turn";
}

// A chain longer than the buffer: the join stops when the buffer is full,
// keeps what it added, and the source keeps its elements.
TEST(ExternalChaining, AChainLongerThanTheBufferFillsItAndStops) {
  constexpr int kSides = 100'003;
  constexpr double kRadius = 20'000;
  // A polygon through the origin, its first side going up from there.
  std::vector<E> sides;
  const auto corner = [&](int k) {
    const double a = 2 * kPi * k / kSides;
    return kernel::Point{-kRadius + kRadius * std::cos(a), kRadius * std::sin(a)};
  };
  for (int k = 0; k < kSides; ++k) {
    const kernel::Point s = corner(k), e = corner(k + 1);
    sides.push_back(Line(s.x, s.y, e.x, e.y));
  }
  ChainWorld w(TForma::kDxfPick, sides);
  w.main.BufferCompensation = 2;
  w.MouseAt(0, 1);
  w.main.ActionGroupBlockExecute();

  ASSERT_EQ(w.main.Buffer.Count, 100'000);
  const std::vector<Row> rows = w.BufferRows();
  EXPECT_NEAR(rows[0][1], 0, 1e-3) << "the first side starts at the pick";
  EXPECT_NEAR(rows[0][2], 1, 0.02) << "the first side starts at the pick (a scan point near the mouse)";
  EXPECT_EQ(rows[0][3], sides[0].Geometry[2]) << "the first side ends at its own end";
  EXPECT_EQ(rows[0][4], sides[0].Geometry[3]) << "the first side ends at its own end";
  for (std::size_t n = 1; n < rows.size(); ++n) {
    const E& side = sides[n];
    ASSERT_EQ(rows[n], (Row{1, side.Geometry[0], side.Geometry[1], side.Geometry[2], side.Geometry[3], 0}))
        << "buffer element " << n + 1;
  }
  for (std::int32_t i = 1; i <= w.main.Buffer.Count; ++i) ASSERT_EQ(w.main.Buffer.at(i)->Compensation, 2) << i;
  for (std::size_t n = 0; n < sides.size(); ++n) {
    const E& e = *w.source->Elements[n];
    ASSERT_EQ(e.Geometry, sides[n].Geometry) << "element " << n + 1;
    ASSERT_EQ(e.GroupMark, 0) << "element " << n + 1;
  }
}

}  // namespace external_chaining_test
