// What the paint does before it draws: when it draws at all, the commands'
// enabled states by the project state, the preview and panels, the first
// fit, and the left panel's process buttons.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "contours/geom_form.h"
#include "core/daten_form.h"
#include "core/forms.h"
#include "core/settings_form.h"
#include "mainwindow/main_form.h"
#include "core/memo_form.h"
#include "ncoutput/stringgrid_form.h"
#include "support/vector_geometry.h"
#include "support/main_form_forms.h"
#include "support/world.h"

namespace paint_rules_test {

using A = ui::Action TForma::*;

struct PaintWorld : MainFormForms {
  VectorGeometry* dxf = nullptr;
  VectorGeometry* sketch = nullptr;

  PaintWorld() {
    main.BitmapWidth = 800;
    main.BitmapHeight = 600;
    // Not the first transform: the paint does not fit.
    main.ViewScale = 2;
    main.ViewAnchorX = 400;
    main.ViewAnchorY = 300;
  }
  void Line(double x1, double y1, double x2, double y2, std::uint8_t compensation = 0) {
    ASSERT_TRUE(main.AddBufferElement());
    main.CurrentBufferElement->ElementType = 1;
    main.CurrentBufferElement->Geometry = {x1, y1, x2, y2, 0};
    main.CurrentBufferElement->Compensation = compensation;
  }
  void Contour(std::int32_t contour, double x1, double y1, double x2, double y2) {
    geom.Elements.resize(static_cast<std::size_t>(geom.ElementCount) + 2);
    auto e = std::make_unique<TFormaGeom::GeomT>();
    e->Contour = contour;
    e->ElementType = 1;
    e->Geometry = {x1, y1, x2, y2, 0};
    geom.Elements[static_cast<std::size_t>(++geom.ElementCount)] = std::move(e);
    geom.ContourVisible[static_cast<std::size_t>(contour)] = 1;
  }
  VectorGeometry& Dxf() {
    if (!dxf) {
      auto source = std::make_unique<VectorGeometry>();
      dxf = source.get();
      main.DxfGeometry = std::move(source);
    }
    return *dxf;
  }
  VectorGeometry& Sketch() {
    if (!sketch) {
      auto source = std::make_unique<VectorGeometry>();
      sketch = source.get();
      main.SketchGeometry = std::move(source);
    }
    return *sketch;
  }
  void Pick(std::int32_t kind, double type, std::int32_t contour) {
    main.Picked.Kind = kind;
    main.Picked.ElementType = type;
    main.Picked.Contour = contour;
  }
};

ExternalGeometry::ElementT ExternalLine() {
  ExternalGeometry::ElementT e;
  e.ElementType = 1;
  e.Geometry = {0, 0, 10, 0, 0};
  return e;
}

// The commands whose state the paint sets from the project state alone.
const std::vector<std::pair<const char*, A>> kRuled = {
    {"SpeedButtonForm", &TForma::SpeedButtonForm},
    {"FilesSave", &TForma::FilesSave},
    {"SpeedButtonSave", &TForma::SpeedButtonSave},
    {"FilesSaveAs", &TForma::FilesSaveAs},
    {"ActionBuferClear", &TForma::ActionBuferClear},
    {"ActionBuferPointEdit", &TForma::ActionBuferPointEdit},
    {"SpeedButtonScale", &TForma::SpeedButtonScale},
    {"ActionIsoCreate", &TForma::ActionIsoCreate},
    {"SpeedButtonEnabledKontur", &TForma::SpeedButtonEnabledKontur},
    {"PKonturAppart", &TForma::PKonturAppart},
    {"PKonturVisibleAll", &TForma::PKonturVisibleAll},
    {"ActionKonturGroupSelect", &TForma::ActionKonturGroupSelect},
    {"ActionKonturVisible", &TForma::ActionKonturVisible},
    {"SpeedButtonEnabledGeom", &TForma::SpeedButtonEnabledGeom},
    {"SpeedButtonPolus", &TForma::SpeedButtonPolus},
    {"ActionClearBlock", &TForma::ActionClearBlock},
    {"ActionKonturEdit", &TForma::ActionKonturEdit},
    {"ActionKonturSelect", &TForma::ActionKonturSelect},
    {"ActionKonturSketch", &TForma::ActionKonturSketch},
    {"ActionClearBlockUndo", &TForma::ActionClearBlockUndo},
    {"ActionGeomView", &TForma::ActionGeomView},
    {"ActionDiametr", &TForma::ActionDiametr},
    {"ActionReferensXY", &TForma::ActionReferensXY},
    {"ActionReferensX", &TForma::ActionReferensX},
    {"ActionReferensY", &TForma::ActionReferensY},
    {"ActionReferensInput", &TForma::ActionReferensInput},
    {"ActionReferens0", &TForma::ActionReferens0},
    {"PMess", &TForma::PMess},
    {"ActionBuferRadiusMov", &TForma::ActionBuferRadiusMov},
    {"ActionKonturDirect", &TForma::ActionKonturDirect},
    {"PKonturApprox", &TForma::PKonturApprox},
    {"SpeedButtonTyp0", &TForma::SpeedButtonTyp0},
    {"SpeedButtonTyp3", &TForma::SpeedButtonTyp3},
    {"ActionKonturSave", &TForma::ActionKonturSave},
    {"SpeedButtonHint", &TForma::SpeedButtonHint},
    {"SpeedButtonBufferClear", &TForma::SpeedButtonBufferClear},
    {"ActionGroupHoleDelete", &TForma::ActionGroupHoleDelete},
    {"ActionGroupHolePath", &TForma::ActionGroupHolePath},
    {"ActionGroupBlockEdge", &TForma::ActionGroupBlockEdge},
    {"ActionGroupBlock", &TForma::ActionGroupBlock},
    {"ActionGroupEnabled", &TForma::ActionGroupEnabled},
    {"ActionGroupEnabledAbort", &TForma::ActionGroupEnabledAbort},
    {"PDxf", &TForma::PDxf},
};
const std::set<std::string> kBuffer = {"ActionBuferClear",   "ActionBuferPointEdit", "SpeedButtonScale",
                                       "ActionGeomView",     "ActionBuferRadiusMov", "ActionKonturDirect",
                                       "PKonturApprox",      "SpeedButtonTyp0",      "SpeedButtonTyp3",
                                       "ActionKonturSave",   "SpeedButtonBufferClear"};
const std::set<std::string> kMeasuring = {"ActionDiametr",       "ActionReferensXY", "ActionReferensX", "ActionReferensY",
                                          "ActionReferensInput", "ActionReferens0",  "PMess"};

std::set<std::string> Join(std::initializer_list<std::set<std::string>> sets) {
  std::set<std::string> all;
  for (const auto& s : sets) all.insert(s.begin(), s.end());
  return all;
}

std::set<std::string> Without(std::set<std::string> names, const std::string& name) {
  names.erase(name);
  return names;
}

// Every ruled command is enabled before the paint; afterwards exactly the
// named ones are.
TEST(PaintRules, EachCommandIsEnabledExactlyWhileItsRuleHolds) {
  struct Case {
    const char* name;
    std::function<void(PaintWorld&)> state;
    std::set<std::string> enabled;
  };
  const std::set<std::string> contours = {"ActionIsoCreate",   "SpeedButtonEnabledKontur", "PKonturAppart",
                                          "PKonturVisibleAll", "ActionKonturGroupSelect",  "ActionKonturVisible",
                                          "SpeedButtonScale"};
  const Case cases[] = {
      {"nothing at all", [](PaintWorld&) {}, {}},
      {"a valid blank", [](PaintWorld& w) { w.main.BlankValid = true; }, {"SpeedButtonForm"}},
      {"modified contours", [](PaintWorld& w) { w.geom.ContoursModified = 1; }, {"FilesSave", "SpeedButtonSave"}},
      {"a modified turning project",
       [](PaintWorld& w) {
         w.main.ProjectType = 2;
         w.main.ProjectModified = true;
       },
       {"FilesSave", "SpeedButtonSave", "FilesSaveAs"}},
      {"a modified flag without a project", [](PaintWorld& w) { w.main.ProjectModified = true; }, {}},
      {"a line in the buffer", [](PaintWorld& w) { w.Line(0, 0, 10, 0); }, kBuffer},
      {"one closed line in the buffer", [](PaintWorld& w) { w.Line(0, 0, 0.0009, 0); },
       Without(kBuffer, "ActionKonturSave")},
      {"one hole point in the buffer", [](PaintWorld& w) { w.Line(5, 5, 5, 5, 3); }, kBuffer},
      {"one line 0.001 long", [](PaintWorld& w) { w.Line(0, 0, 0.001, 0); }, kBuffer},
      {"two closed lines", [](PaintWorld& w) { w.Line(0, 0, 0, 0), w.Line(0, 0, 0, 0); }, kBuffer},
      {"three elements in a milling project",
       [](PaintWorld& w) {
         w.main.ProjectType = 3;
         for (int i = 0; i < 3; ++i) w.Line(i, 0, i + 1, 0);
       },
       Join({kBuffer, {"SpeedButtonHint", "FilesSaveAs"}})},
      {"three elements without a project",
       [](PaintWorld& w) {
         for (int i = 0; i < 3; ++i) w.Line(i, 0, i + 1, 0);
       },
       kBuffer},
      {"only an offset buffer",
       [](PaintWorld& w) { ASSERT_TRUE(w.main.AddOffsetBufferElement()); },
       {"SpeedButtonScale", "SpeedButtonBufferClear"}},
      {"compiled contours", [](PaintWorld& w) { w.Contour(1, 0, 0, 10, 0); }, Join({contours, kMeasuring})},
      {"compiled contours hidden, with program elements",
       [](PaintWorld& w) {
         w.Contour(1, 0, 0, 10, 0);
         ASSERT_TRUE(w.main.AddProgramElement());
         w.main.SpeedButtonEnabledKontur.Checked = true;
       },
       contours},
      {"program elements", [](PaintWorld& w) { ASSERT_TRUE(w.main.AddProgramElement()); },
       Join({kMeasuring, {"SpeedButtonScale"}})},
      {"a shown DXF drawing in a milling project",
       [](PaintWorld& w) {
         w.main.ProjectType = 3;
         w.Dxf().Add(ExternalLine());
       },
       Join({kMeasuring,
             {"FilesSaveAs", "SpeedButtonScale", "SpeedButtonEnabledGeom", "ActionGroupEnabled",
              "ActionGroupEnabledAbort", "PDxf"}})},
      {"a shown DXF drawing hidden from the view",
       [](PaintWorld& w) {
         w.main.ProjectType = 3;
         w.Dxf().Add(ExternalLine());
         w.main.SpeedButtonEnabledGeom.Checked = true;
       },
       {"FilesSaveAs", "SpeedButtonScale", "SpeedButtonEnabledGeom", "ActionGroupEnabled", "ActionGroupEnabledAbort"}},
      {"a shown sketch without a project: its menu too, where chaining asks which project to start",
       [](PaintWorld& w) { w.Sketch().Add(ExternalLine()); },
       {"SpeedButtonEnabledGeom", "ActionGroupEnabled", "ActionGroupEnabledAbort", "PDxf"}},
      {"a DXF drawing whose window is not shown",
       [](PaintWorld& w) {
         w.Dxf().Add(ExternalLine());
         w.dxf->WindowShown = false;
       },
       {"SpeedButtonScale", "ActionGroupEnabled", "ActionGroupEnabledAbort"}},
      {"a moved pole", [](PaintWorld& w) { w.main.Picked.PoleY = -1; }, {"SpeedButtonPolus"}},
      {"a picked contour element", [](PaintWorld& w) { w.Pick(TForma::kContourPick, 1, 4); },
       {"ActionClearBlock", "ActionKonturEdit", "ActionKonturSelect", "ActionKonturSketch"}},
      {"a picked contour element of contour 0", [](PaintWorld& w) { w.Pick(TForma::kContourPick, 1, 0); }, {}},
      // Without a project, chaining asks which project to start.
      {"a picked sketch element of a contour", [](PaintWorld& w) { w.Pick(TForma::kSketchPick, 1, 2); },
       {"ActionKonturSelect", "ActionGroupBlockEdge", "ActionGroupBlock"}},
      {"a picked model element of a contour", [](PaintWorld& w) { w.Pick(TForma::kModelPick, 1, 2); },
       {"ActionKonturSelect", "ActionGroupBlockEdge", "ActionGroupBlock"}},
      {"a picked DXF element", [](PaintWorld& w) { w.Pick(TForma::kDxfPick, 1, 2); },
       {"ActionGroupBlockEdge", "ActionGroupBlock"}},
      {"a contour in the recycle bin", [](PaintWorld& w) { w.geom.ListBox.Items = {"%3", "x1"}; },
       {"ActionClearBlockUndo"}},
      {"a selected contour", [](PaintWorld& w) { w.main.Selection[1] = 2; },
       {"ActionGeomView", "SpeedButtonBufferClear"}},
      {"an external arc picked in a milling project",
       [](PaintWorld& w) {
         w.main.ProjectType = 3;
         w.Pick(TForma::kDxfPick, 2, 0);
       },
       {"FilesSaveAs", "ActionGroupHoleDelete", "ActionGroupHolePath", "ActionGroupBlockEdge", "ActionGroupBlock"}},
      {"an external line picked in a turning project",
       [](PaintWorld& w) {
         w.main.ProjectType = 2;
         w.Pick(TForma::kModelPick, 1, 0);
       },
       {"FilesSaveAs", "ActionGroupBlockEdge", "ActionGroupBlock"}},
      {"an external arc picked in a turning project",
       [](PaintWorld& w) {
         w.main.ProjectType = 2;
         w.Pick(TForma::kSketchPick, 2, 0);
       },
       {"FilesSaveAs", "ActionGroupBlockEdge", "ActionGroupBlock"}},
      {"an external arc picked without a project: chaining asks which project to start",
       [](PaintWorld& w) { w.Pick(TForma::kDxfPick, 2, 0); }, {"ActionGroupBlockEdge", "ActionGroupBlock"}},
      {"the chaining commands not shown",
       [](PaintWorld& w) {
         w.main.ProjectType = 3;
         w.Pick(TForma::kDxfPick, 2, 0);
         w.Dxf().Add(ExternalLine());
         w.main.ActionGroupBlock.Visible = w.main.ActionGroupHolePath.Visible = false;
         w.main.ActionGroupEnabledAbort.Visible = false;
       },
       Join({kMeasuring,
             {"FilesSaveAs", "SpeedButtonScale", "SpeedButtonEnabledGeom", "PDxf", "ActionGroupHoleDelete",
              "ActionGroupBlockEdge", "ActionGroupEnabled"}})},
  };
  for (const Case& c : cases) {
    PaintWorld w;
    c.state(w);
    for (const auto& [name, action] : kRuled) (w.main.*action).Enabled = true;
    w.grid.SpeedButtonSave.Enabled = true;
    ASSERT_TRUE(w.main.FormPaint()) << c.name;
    for (const auto& [name, action] : kRuled)
      EXPECT_EQ((w.main.*action).Enabled, c.enabled.contains(name)) << c.name << ": " << name;
    EXPECT_EQ(w.grid.SpeedButtonSave.Enabled, c.enabled.contains("FilesSave")) << c.name;
  }
}

// Some rules only ever enable or only ever disable; otherwise the command
// keeps the state it had. The buffer's building commands are always on.
TEST(PaintRules, SomeRulesLeaveTheCommandAsItWas) {
  struct Case {
    const char* name;
    std::function<void(PaintWorld&)> state;
    A action;
    bool before, after;
  };
  const Case cases[] = {
      {"simulation in a milling project with a blank",
       [](PaintWorld& w) { w.main.ProjectType = 3, w.main.BlankValid = true; }, &TForma::ButtonMillStart, false, true},
      {"simulation in a turning project with a blank",
       [](PaintWorld& w) { w.main.ProjectType = 2, w.main.BlankValid = true; }, &TForma::ButtonMillStart, false, true},
      {"simulation without a blank", [](PaintWorld& w) { w.main.ProjectType = 3; }, &TForma::ButtonMillStart, true,
       true},
      {"simulation without a project", [](PaintWorld& w) { w.main.BlankValid = true; }, &TForma::ButtonMillStart,
       false, false},
      {"correction test, milling, contour selected",
       [](PaintWorld& w) { w.main.ProjectType = 3, w.main.Selection[1] = 1; }, &TForma::ActionKonturEquidistTest,
       false, true},
      {"correction test, milling, nothing selected", [](PaintWorld& w) { w.main.ProjectType = 3; },
       &TForma::ActionKonturEquidistTest, true, false},
      {"radius test, milling, nothing selected", [](PaintWorld& w) { w.main.ProjectType = 3; },
       &TForma::ActionKonturRadiusTest, true, false},
      {"correction test, turning, nothing selected", [](PaintWorld& w) { w.main.ProjectType = 2; },
       &TForma::ActionKonturEquidistTest, true, true},
      {"radius test, turning, contour selected", [](PaintWorld& w) { w.main.ProjectType = 2, w.main.Selection[1] = 1; },
       &TForma::ActionKonturRadiusTest, false, false},
      {"path check with an NC program read", [](PaintWorld& w) { w.main.NcProgramKind = 3; }, &TForma::ActionRadius,
       true, false},
      {"path check without an NC program", [](PaintWorld&) {}, &TForma::ActionRadius, true, true},
      {"path check disabled elsewhere", [](PaintWorld&) {}, &TForma::ActionRadius, false, false},
      {"New", [](PaintWorld&) {}, &TForma::ActionNew, false, true},
      {"a buffer command", [](PaintWorld&) {}, &TForma::ActionBuferTrim, false, true},
      {"the editor's contour menu", [](PaintWorld&) {}, &TForma::PKonturCreateEditor, false, true},
  };
  for (const Case& c : cases) {
    PaintWorld w;
    c.state(w);
    (w.main.*c.action).Enabled = c.before;
    ASSERT_TRUE(w.main.FormPaint()) << c.name;
    EXPECT_EQ((w.main.*c.action).Enabled, c.after) << c.name;
  }
  PaintWorld w;
  w.main.ActionManager.Visible = w.main.FilesFolder.Visible = false;
  w.main.FormPaint();
  EXPECT_TRUE(w.main.ActionManager.Visible && w.main.FilesFolder.Visible);
}

// The paint changes nothing without its picture, the data or the settings
// window, or a scale; while the simulation's picture is on show it hides
// the header button and shows the preview's bar, and stops there.
TEST(PaintRules, ThePaintStopsWhereItCannotOrMustNotGoOn) {
  struct Case {
    const char* name;
    std::function<void(PaintWorld&)> state;
    bool clearsHeader;
  };
  const Case cases[] = {
      {"no picture yet", [](PaintWorld& w) { w.main.BitmapHeight = 0; }, false},
      {"pictures freed", [](PaintWorld& w) { w.main.BitmapsCreated = false; }, false},
      {"a zero scale", [](PaintWorld& w) { w.main.ViewScale = 0; }, false},
      {"the simulation's picture",
       [](PaintWorld& w) {
         w.main.SimulationWidth = w.main.BitmapWidth;
         w.main.SimulationHeight = w.main.BitmapHeight;
       },
       true},
  };
  for (const Case& c : cases) {
    PaintWorld w;
    w.Line(0, 0, 10, 0);
    w.main.ActionBuferClear.Enabled = false;
    w.main.PanelParam.Visible = true;
    w.geom.PreviewText = {"x5"};
    c.state(w);
    EXPECT_FALSE(w.main.FormPaint()) << c.name;
    EXPECT_FALSE(w.main.ActionBuferClear.Enabled) << c.name;
    EXPECT_EQ(w.main.ViewReady, 0) << c.name;
    EXPECT_EQ(w.main.PanelParam.Visible, !c.clearsHeader) << c.name;
    EXPECT_EQ(w.geom.PreviewText.empty(), c.clearsHeader) << c.name;
  }
  // The settings window is made after the data window: without the data
  // window there is none either.
  for (int missing = 0; missing < 2; ++missing) {
    World world;
    TForma& main = world.create<TForma>();
    if (missing == 0) world.create<TFormaDaten>();
    main.BitmapWidth = 800;
    main.BitmapHeight = 600;
    EXPECT_FALSE(main.FormPaint()) << missing;
    EXPECT_EQ(main.ViewReady, 0) << missing;
  }
  PaintWorld w;
  w.main.FreeSimulationBuffer();
  EXPECT_TRUE(w.main.FormPaint());
  EXPECT_EQ(w.main.ViewReady, 1);
}

// The preview text stays only while a window or box that shows it is up;
// its stepping bar shows exactly while it holds lines.
TEST(PaintRules, ThePreviewStaysOnlyWhileSomethingShowsIt) {
  struct Case {
    const char* name;
    std::function<void(PaintWorld&)> state;
    bool kept;
  };
  const Case cases[] = {
      {"nothing shows it", [](PaintWorld&) {}, false},
      {"the memo window", [](PaintWorld& w) { w.world.create<TFormaMemo>().Show(); }, true},
      {"a hidden memo window", [](PaintWorld& w) { w.world.create<TFormaMemo>(); }, false},
      {"the slot box", [](PaintWorld& w) { w.main.GroupBoxSlot.Visible = true; }, true},
      {"the turning box", [](PaintWorld& w) { w.main.GroupBoxTurn.Visible = true; }, true},
      {"the thread box", [](PaintWorld& w) { w.main.GroupBoxThread.Visible = true; }, true},
  };
  for (const Case& c : cases) {
    PaintWorld w;
    w.geom.PreviewText = {"x5", "y5"};
    c.state(w);
    w.main.FormPaint();
    EXPECT_EQ(w.geom.PreviewText.size(), c.kept ? 2u : 0u) << c.name;
    EXPECT_EQ(w.main.Panel254.Visible, c.kept) << c.name;
  }
}

TEST(PaintRules, PanelsPointerAndViewFollowThePaint) {
  PaintWorld w;
  w.main.PanelParam.Visible = true;
  w.geom.Show();
  w.main.Selection[1] = 3;
  w.main.PanelGeom.Visible = true;
  w.main.PanelSelect.Left = 43;
  w.main.PanelSelect.Top = 60;
  w.main.PanelSelect.Height = 25;
  w.main.SpeedButtonRotZ.Checked = true;
  w.main.FormPaint();
  EXPECT_FALSE(w.main.PanelParam.Visible);
  EXPECT_FALSE(w.geom.Visible());
  EXPECT_EQ(w.main.PanelGeom.Left, 43);
  EXPECT_EQ(w.main.PanelGeom.Top, 95);
  EXPECT_EQ(w.main.ViewReady, 1);
  EXPECT_EQ(w.main.ViewCursor, TForma::ViewCursorT::Hand);
  w.main.SpeedButtonRotZ.Checked = false;
  w.main.FormPaint();
  EXPECT_EQ(w.main.ViewCursor, TForma::ViewCursorT::Default);

  // Without a selection the contour table stays.
  PaintWorld shown;
  shown.geom.Show();
  shown.main.FormPaint();
  EXPECT_TRUE(shown.geom.Visible());
}

// A view with its first transform is fitted and picks at every paint (an
// empty one keeps that transform, so it cannot be panned); so is any view
// the DXF window asks to fit, once.
TEST(PaintRules, TheFirstTransformAndTheDxfWindowsRequestFitTheView) {
  struct Case {
    const char* name;
    double scale, originX;
    bool contour, fitRequest;
    bool fitted;
  };
  const Case cases[] = {
      {"first transform with a contour", 1, 0, true, false, true},
      {"panned view with a contour", 1, 5, true, false, false},
      {"zoomed view with a contour", 2, 0, true, false, false},
      {"zoomed view the DXF window asks to fit", 2, 0, true, true, true},
      {"empty view", 1, 0, false, false, true},
  };
  for (const Case& c : cases) {
    PaintWorld w;
    w.main.ViewScale = c.scale;
    w.main.ViewOriginX = c.originX;
    if (c.contour) w.Contour(1, 100, 100, 300, 200);
    w.Dxf().FitRequested = c.fitRequest;
    w.main.MouseX = 0;
    w.main.MouseY = 0;
    w.main.Picked.PointX = -1;
    w.main.FormPaint();
    EXPECT_FALSE(w.dxf->FitRequested) << c.name;
    EXPECT_EQ(w.main.Picked.PointX != -1, c.fitted) << c.name;
    if (!c.fitted) continue;
    if (c.contour) {
      EXPECT_NEAR(w.main.ViewOriginX, 200, 1e-9) << c.name;
      EXPECT_NE(w.main.ViewScale, 1) << c.name;
    } else {
      EXPECT_EQ(w.main.ViewScale, 1) << c.name;
      EXPECT_EQ(w.main.ViewOriginX, 0) << c.name;
      EXPECT_EQ(w.main.Picked.Kind, TForma::kProgramPick) << c.name;
    }
  }
  // The request is taken: the next paint does not fit again.
  PaintWorld w;
  w.Contour(1, 100, 100, 300, 200);
  w.Dxf().FitRequested = true;
  w.main.FormPaint();
  w.main.ViewScale = 3;
  w.main.FormPaint();
  EXPECT_EQ(w.main.ViewScale, 3);
}

// The process buttons of the left panel by the reference element (the
// buffer's last, or the first selected contour's last) and the count k.
TEST(PaintRules, TheProcessButtonsFollowTheReferenceElement) {
  const std::vector<std::pair<const char*, A>> buttons = {
      {"Drill", &TForma::SpeedButtonKonturDrill}, {"Insel", &TForma::SpeedButtonKonturInsel},
      {"Plan", &TForma::SpeedButtonBufPlan},      {"Turn", &TForma::SpeedButtonBufTurn},
      {"Thread", &TForma::SpeedButtonBufThread},  {"BufDrill", &TForma::SpeedButtonBufDrill},
      {"Tapp", &TForma::SpeedButtonBufTapp},      {"Slot", &TForma::SpeedButtonBufSlot},
      {"Part", &TForma::SpeedButtonBufPart},
  };
  struct Case {
    const char* name;
    int projectType;
    std::function<void(PaintWorld&)> state;
    std::set<std::string> enabled;
  };
  const Case cases[] = {
      {"milling, empty", 3, [](PaintWorld&) {}, {}},
      {"milling, one buffer line", 3, [](PaintWorld& w) { w.Line(0, 0, 10, 5); }, {"Insel"}},
      {"milling, two contours selected, buffer empty", 3,
       [](PaintWorld& w) {
         w.Contour(1, 0, 0, 10, 0);
         w.main.Selection[1] = 1, w.main.Selection[2] = 2;
       },
       {"Drill", "Insel"}},
      {"milling, a selected contour without elements", 3, [](PaintWorld& w) { w.main.Selection[1] = 4; }, {}},
      {"milling, a closed last element", 3, [](PaintWorld& w) { w.Line(0, 0, 10, 0), w.Line(3, 3, 3, 3.0005); }, {}},
      {"turning, a slanted line off the axis", 2, [](PaintWorld& w) { w.Line(0, 5, 10, 8); }, {"Plan", "Thread"}},
      {"turning, two elements, the last along the axis", 2,
       [](PaintWorld& w) { w.Line(0, 5, 0, 0), w.Line(0, 0, -10, 0); },
       {"Turn", "Thread", "BufDrill", "Tapp", "Slot"}},
      {"turning, a vertical line", 2, [](PaintWorld& w) { w.Line(4, 0, 4, 6); }, {"Thread", "Slot", "Part"}},
      {"turning, the selected contour's last element wins", 2,
       [](PaintWorld& w) {
         w.Line(0, 5, 10, 8);
         w.Contour(2, 0, 0, 5, 5);
         w.Contour(2, 7, 3, 7, 9);
         w.Contour(3, 0, 0, 5, 0);
         w.main.Selection[1] = 2;
       },
       {"Turn", "Thread", "Slot", "Part"}},
      {"no project", 0, [](PaintWorld& w) { w.Line(0, 5, 10, 8); }, {}},
  };
  for (const Case& c : cases) {
    PaintWorld w;
    w.main.ProjectType = c.projectType;
    c.state(w);
    for (const auto& [name, button] : buttons) (w.main.*button).Enabled = true;
    w.main.EnableProcessButtons();
    for (const auto& [name, button] : buttons)
      EXPECT_EQ((w.main.*button).Enabled, c.enabled.contains(name)) << c.name << ": " << name;
  }
}

}  // namespace paint_rules_test
