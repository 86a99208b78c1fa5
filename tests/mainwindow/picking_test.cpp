// The search for the element under the mouse: which element and which exact
// point wins, in each mode and under each filter.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <cstdio>
#include <map>
#include <memory>
#include <numbers>
#include <random>
#include <string>

#include "contours/geom_form.h"
#include "core/daten_form.h"
#include "core/forms.h"
#include "mainwindow/main_form.h"
#include "model3d/model_form.h"
#include "support/extracted_elements.h"
#include "support/vector_geometry.h"
#include "support/world.h"

namespace picking_test {

// A plain view: world (x, y) lies at pixel (400 + x, 300 - y).
struct PickWorld {
  World world;
  TForma& main = world.create<TForma>();
  TFormaDaten& daten = world.create<TFormaDaten>();
  TFormaGeom& geom = world.create<TFormaGeom>();

  PickWorld() {
    main.BitmapWidth = 800;
    main.BitmapHeight = 600;
    main.ViewAnchorX = 400;
    main.ViewAnchorY = 300;
    main.ViewScale = 1;
  }

  void BufferElement(double type, std::array<double, 5> g, std::int32_t group = 0) {
    ASSERT_TRUE(main.AddBufferElement());
    main.CurrentBufferElement->ElementType = type;
    main.CurrentBufferElement->Geometry = g;
    main.CurrentBufferElement->Group = group;
  }
  void ContourElement(std::int32_t contour, double type, std::array<double, 5> g, const std::string& name = "K") {
    geom.Elements.resize(static_cast<std::size_t>(geom.ElementCount) + 2);
    auto e = std::make_unique<TFormaGeom::GeomT>();
    e->Contour = contour;
    e->ContourName = name;
    e->ElementType = type;
    e->Geometry = g;
    geom.Elements[static_cast<std::size_t>(++geom.ElementCount)] = std::move(e);
    geom.ContourVisible[static_cast<std::size_t>(contour)] = 1;
  }
  TForma::GeomT& ProgramElement(double type, double x1, double y1, double x2, double y2) {
    EXPECT_TRUE(main.AddProgramElement());
    TForma::GeomT& e = *main.CurrentProgramElement;
    e.ElementType = type;
    e.X1 = x1, e.Y1 = y1, e.X2 = x2, e.Y2 = y2;
    return e;
  }
  // Searches with the mouse at the pixel of world (x, y) plus (dx, dy) pixels.
  const TForma::MessenT& PickAt(double x, double y, int dx = 0, int dy = 0) {
    main.MouseX = static_cast<int>(std::lround(400 + x)) + dx;
    main.MouseY = static_cast<int>(std::lround(300 - y)) + dy;
    main.SnapToNearestElement();
    return main.Picked;
  }
};

constexpr double kPi = std::numbers::pi;

TEST(Picking, TheNearestCandidateOfEverySourceWinsWithItsExactPoint) {
  // The scan step of a full circle.
  const double step = 0.06283185307179587;
  struct Case {
    const char* name;
    std::function<void(PickWorld&)> scene;
    double mouseX, mouseY;
    int dx, dy;
    std::int32_t kind;
    double type;
    std::int32_t index;  // slot of the picked element; 0 none
    double pointX, pointY;
  };
  const Case cases[] = {
      {"no elements: the pole when nearer",
       [](PickWorld& w) { w.main.Picked.PoleX = 50; }, 48, 0, 0, 0, TForma::kProgramPick, 0, 0, 50, 0},
      {"no elements: the origin when nearer",
       [](PickWorld& w) { w.main.Picked.PoleX = 50; }, 20, 0, 0, 0, TForma::kProgramPick, 0, 0, 0, 0},
      // Two lines sharing (110, 0): the one extending towards the mouse wins
      // and the exact common point is stored.
      {"shared end, mouse towards the first line",
       [](PickWorld& w) {
         w.BufferElement(1, {100, 0, 110, 0, 0});
         w.BufferElement(1, {110, 0, 110, 10, 0});
       },
       110, 0, -1, 0, TForma::kBufferPick, 1, 1, 110, 0},
      {"shared end, mouse towards the second line",
       [](PickWorld& w) {
         w.BufferElement(1, {100, 0, 110, 0, 0});
         w.BufferElement(1, {110, 0, 110, 10, 0});
       },
       110, 0, 0, -1, TForma::kBufferPick, 1, 2, 110, 0},
      {"arc end shared with a line, mouse along the arc",
       [](PickWorld& w) {
         w.BufferElement(1, {100, 50, 100, 0, 0});
         w.BufferElement(2, {90, 50, 10, 0, kPi / 2});  // from (100, 50) to (90, 60)
       },
       100, 50, 0, -1, TForma::kBufferPick, 2, 2, 100, 50},
      {"arc end shared with a line, mouse along the line",
       [](PickWorld& w) {
         w.BufferElement(1, {100, 50, 100, 0, 0});
         w.BufferElement(2, {90, 50, 10, 0, kPi / 2});
       },
       100, 50, 0, 1, TForma::kBufferPick, 1, 1, 100, 50},
      // A clockwise arc from (110, 60), its start a quarter turn off the
      // axes: its start is nudged along its travel, down and to the right.
      {"clockwise arc: its start is nudged along its travel",
       [](PickWorld& w) {
         const double c = 10 * std::cos(kPi / 4);
         w.BufferElement(1, {110, 60, 120, 70, 0});
         w.BufferElement(2, {110 - c, 60 - c, -10, kPi / 4, -kPi / 4});
       },
       110, 60, 1, 1, TForma::kBufferPick, 2, 2, 110, 60},
      {"midpoint of a line",
       [](PickWorld& w) { w.BufferElement(1, {100, 20, 140, 60, 0}); }, 121, 41, 0, 0, TForma::kBufferPick, 1, 1, 120,
       40},
      {"middle point of an arc towards its chord",
       [](PickWorld& w) { w.BufferElement(2, {100, 0, 50, kPi / 4, kPi / 2}); },
       100 + 50 * std::cos(3 * kPi / 8), 50 * std::sin(3 * kPi / 8), 0, 0, TForma::kBufferPick, 2, 1,
       100 + 50 * std::cos(3 * kPi / 8), 50 * std::sin(3 * kPi / 8)},
      {"the four points round an arc whatever its sweep",
       [](PickWorld& w) { w.BufferElement(2, {100, 0, 50, 0, kPi / 4}); }, 50, 0, 0, 0, TForma::kBufferPick, 2, 1, 50,
       0},
      {"scan mode: a full circle is scanned all round",
       [](PickWorld& w) {
         w.main.SpeedButtonScan.Checked = true;
         w.BufferElement(2, {100, 0, 50, 0, 0});
       },
       100 + 50 * std::cos(21 * step), 50 * std::sin(21 * step), 0, 0, TForma::kBufferPick, 2, 1,
       100 + 50 * std::cos(21 * step), 50 * std::sin(21 * step)},
      {"scan mode: a line in hundredths",
       [](PickWorld& w) {
         w.main.SpeedButtonScan.Tag = 1;
         w.BufferElement(1, {100, 0, 200, 0, 0});
       },
       137.4, 0, 0, 0, TForma::kBufferPick, 1, 1, 137, 0},
      {"hole-centre mode: an arc offers its centre only",
       [](PickWorld& w) {
         w.main.SpeedButtonCenter.Checked = true;
         w.BufferElement(2, {130, 30, 5, 0, kPi});
         w.BufferElement(1, {145, 30, 145, 30, 0});
       },
       135, 30, 0, 0, TForma::kBufferPick, 2, 1, 130, 30},
      {"hole-centre mode: a line longer than a point offers nothing",
       [](PickWorld& w) {
         w.main.SpeedButtonCenter.Checked = true;
         w.BufferElement(1, {100, 30, 160, 30, 0});
         w.BufferElement(1, {145, 10, 145, 10, 0});
       },
       100, 30, 0, 0, TForma::kBufferPick, 1, 2, 145, 10},
      {"contour selection picks the contour element however far",
       [](PickWorld& w) {
         w.main.ActionKonturSelect.Checked = true;
         w.BufferElement(1, {100, 0, 110, 0, 0});
         w.ContourElement(3, 1, {-300, -200, -300, -100, 0});
       },
       100, 0, 0, 0, TForma::kContourPick, 1, 0, -300, -100},
      {"a contour's hole circle at the line's end",
       [](PickWorld& w) {
         w.ContourElement(3, 1, {100, 0, 200, 0, 0});
         w.geom.HoleDiameters[3][0] = 20;
       },
       200, 10, 0, 0, TForma::kContourPick, 2, 0, 200, 10},
      {"a type-84 program element lies on the X axis",
       [](PickWorld& w) { w.ProgramElement(84, 100, 80, 200, 90); }, 200, 0, 0, 0, TForma::kProgramPick, 1, 1, 200,
       0},
      {"the hole cycle's circle of a milling program element",
       [](PickWorld& w) {
         w.main.ProjectType = 3;
         ASSERT_TRUE(w.main.AddHoleCycleRecord());
         w.main.CurrentHoleCycle->CircleDiameter = 40;
         TForma::GeomT& e = w.ProgramElement(1, 100, 100, 100, 100);
         e.HoleCycle = 1;
         e.ToolRadius = 5;
       },
       100, 120, 0, 0, TForma::kProgramPick, 2, 1, 100, 120},
      {"grid node on the picture",
       [](PickWorld& w) { w.main.Grid = {true, 10, -1000, 1000, -1000, 1000}; }, 31, 42, 0, 0, TForma::kProgramPick, 1, 0,
       30, 40},
      {"grid node off the picture takes no part",
       [](PickWorld& w) { w.main.Grid = {true, 10, -410, -410, 0, 0}; }, -400, 0, 0, 0, TForma::kProgramPick, 0, 0, 0,
       0},
      {"the midpoint of the blank's upper side",
       [](PickWorld& w) {
         w.main.BlankValid = true;
         w.main.BlankMin = {100, 100, -10};
         w.main.BlankMax = {200, 150, 0};
       },
       150, 150, 0, 0, TForma::kProgramPick, 1, 0, 150, 150},
  };
  for (const Case& c : cases) {
    PickWorld w;
    c.scene(w);
    const auto& p = w.PickAt(c.mouseX, c.mouseY, c.dx, c.dy);
    EXPECT_EQ(p.Kind, c.kind) << c.name;
    EXPECT_EQ(p.ElementType, c.type) << c.name;
    EXPECT_EQ(p.Source.Index, c.index) << c.name;
    EXPECT_NEAR(p.PointX, c.pointX, 1e-12) << c.name;
    EXPECT_NEAR(p.PointY, c.pointY, 1e-12) << c.name;
    EXPECT_EQ(w.main.SpeedButtonScan.Tag, 0) << c.name;
  }
}

TEST(Picking, AScanAskedForOnceEndsWhenTheSearchDoesNotRun) {
  struct Case {
    const char* name;
    std::function<void(PickWorld&)> refuse;
  } cases[] = {
      {"view frozen", [](PickWorld& w) { w.main.DrawFrozen = true; }},
      {"program busy", [](PickWorld&) { Application.BusyFlag = 1; }},
      {"both values typed",
       [](PickWorld& w) {
         w.main.Picked.TypedX = 10;
         w.main.Picked.TypedY = 20;
       }},
  };
  for (const Case& c : cases) {
    PickWorld w;
    w.BufferElement(1, {100, 0, 200, 0, 0});
    c.refuse(w);
    w.main.SpeedButtonScan.Tag = 1;
    w.main.SnapToNearestElement();
    Application.BusyFlag = 0;
    EXPECT_EQ(w.main.SpeedButtonScan.Tag, 0) << c.name;
  }
}

TEST(Picking, ThePickCarriesItsSourcesFields) {
  PickWorld w;
  w.ContourElement(7, 1, {100, 0, 200, 0, 0}, "Outline");
  w.geom.Elements[1]->Offset = 2.5;
  w.geom.Elements[1]->Kind = 1;
  auto& p = w.PickAt(100, 0, 1);
  EXPECT_EQ(p.Kind, TForma::kContourPick);
  EXPECT_EQ(p.Name, "Outline");
  EXPECT_EQ(p.Contour, 7);
  EXPECT_EQ(p.Offset, 2.5);
  EXPECT_EQ(p.Compensation, 1);
  EXPECT_EQ(p.Source.Index, 0);
  // The drawing highlights the pick only while its store is unchanged.
  EXPECT_TRUE(w.main.ElementReferenceCurrent(p.Kind, p.Source));
  // A later family starts from an empty record: the buffer's group, not the
  // contour's name.
  w.BufferElement(1, {0, 100, 0, 200, 0}, 4);
  auto& q = w.PickAt(0, 150);
  EXPECT_EQ(q.Kind, TForma::kBufferPick);
  EXPECT_EQ(q.Contour, 4);
  EXPECT_EQ(q.Name, "");
  EXPECT_EQ(q.Source.Generation, w.main.Buffer.Generation);
}

TEST(Picking, TheSearchStandsStillWhenItMustNotRunOrNothingPasses) {
  struct Case {
    const char* name;
    std::function<void(PickWorld&)> state;
    bool runs;
  };
  const Case cases[] = {
      {"one typed value", [](PickWorld& w) { w.main.Picked.TypedX = 3; }, true},
      {"both typed values", [](PickWorld& w) { w.main.Picked.TypedX = w.main.Picked.TypedY = 3; }, false},
      {"frozen view", [](PickWorld& w) { w.main.DrawFrozen = true; }, false},
      {"busy program", [](PickWorld&) { Application.BusyFlag = 1; }, false},
      // Only external geometry may be picked for a group; there is none.
      {"block group checked", [](PickWorld& w) { w.main.ActionGroupBlock.Checked = true; }, false},
      {"hole group checked", [](PickWorld& w) { w.main.ActionGroupHole.Checked = true; }, false},
  };
  for (const Case& c : cases) {
    PickWorld w;
    w.BufferElement(1, {100, 0, 200, 0, 0});
    w.main.Picked.Kind = 999;
    w.main.Picked.PointX = -7;
    c.state(w);
    const auto& p = w.PickAt(150, 0);
    Application.BusyFlag = 0;
    EXPECT_EQ(p.Kind == TForma::kBufferPick, c.runs) << c.name;
    EXPECT_EQ(p.PointX == -7, !c.runs) << c.name;
  }
}

TEST(Picking, TheCursorJumpsOntoAPickLessThanTenPixelsAway) {
  for (int offset : {-9, 0, 9, 10, -10, 30}) {
    PickWorld w;
    w.main.Picked.PointX = 50;
    w.main.Picked.PointY = 20;
    w.main.MouseX = 450 + offset;
    w.main.MouseY = 280 - offset / 2;
    w.main.MouseWorldX = w.main.MouseWorldY = -1;
    w.main.SnapCursorToPick();
    const bool jumps = std::abs(offset) < 10;
    EXPECT_EQ(w.main.MouseWorldX, jumps ? 50 : -1) << offset;
    EXPECT_EQ(w.main.MouseWorldY, jumps ? 20 : -1) << offset;
  }
  // The search ends with the jump.
  PickWorld w;
  w.BufferElement(1, {100, 0, 200, 0, 0});
  w.PickAt(100, 0, 3, 4);
  EXPECT_EQ(w.main.MouseWorldX, 100);
  EXPECT_EQ(w.main.MouseWorldY, 0);
}

// Model, sketch and DXF elements take part through their objects, each under
// its own conditions.
TEST(Picking, ExternalGeometryTakesPartWhileShownAndPainted) {
  using E = ExternalGeometry::ElementT;
  // Near the mouse at (100, 0): the tested element; an element of the same
  // source lies farther at (130, 0) and wins when the tested one is left out.
  const E line{1, {100, 0, 100, 40, 0}, 0, 0, 0, false, 0, true, 0};
  const E farther{1, {130, 0, 130, 40, 0}, 0, 0, 0, false, 0, true, 0};
  struct Case {
    const char* name;
    std::int32_t kind;
    std::function<void(PickWorld&, VectorGeometry&, E&)> state;
    bool nearOneWins;
  };
  const Case cases[] = {
      {"model element", TForma::kModelPick, [](PickWorld&, VectorGeometry&, E&) {}, true},
      {"sketch element", TForma::kSketchPick, [](PickWorld&, VectorGeometry&, E&) {}, true},
      {"DXF element", TForma::kDxfPick, [](PickWorld&, VectorGeometry&, E&) {}, true},
      {"DXF ellipse arc", TForma::kDxfPick, [](PickWorld&, VectorGeometry&, E& e) { e.EllipseRatio = 0.5; }, false},
      {"DXF circle of ratio 1", TForma::kDxfPick, [](PickWorld&, VectorGeometry&, E& e) { e.EllipseRatio = 1; }, true},
      {"DXF element hidden by its window", TForma::kDxfPick,
       [](PickWorld&, VectorGeometry& g, E&) { g.Hidden = {true}; }, false},
      {"ignored sketch element", TForma::kSketchPick, [](PickWorld&, VectorGeometry&, E& e) { e.Ignored = true; },
       false},
      {"ignored element while the restore searches", TForma::kModelPick,
       [](PickWorld& w, VectorGeometry&, E& e) {
         e.Ignored = true;
         w.main.ActionGroupEnabled.Tag = 1;
       },
       true},
  };
  for (const Case& c : cases) {
    PickWorld w;
    w.main.ViewReady = 1;
    auto source = std::make_unique<VectorGeometry>();
    E near = line;
    c.state(w, *source, near);
    source->Add(near);
    source->Add(farther);
    source->Changes = 5;
    VectorGeometry& g = *source;
    (c.kind == TForma::kModelPick    ? w.main.ModelGeometry
     : c.kind == TForma::kSketchPick ? w.main.SketchGeometry
                                     : w.main.DxfGeometry) = std::move(source);
    const auto& p = w.PickAt(100, 0);
    EXPECT_EQ(p.Kind, c.kind) << c.name;
    EXPECT_EQ(p.Source.Index, c.nearOneWins ? 1 : 2) << c.name;
    EXPECT_EQ(p.Source.Generation, 5u) << c.name;
    EXPECT_TRUE(w.main.ElementReferenceCurrent(p.Kind, p.Source)) << c.name;
    // A change of the store drops the reference.
    g.Clear();
    EXPECT_FALSE(w.main.ElementReferenceCurrent(p.Kind, p.Source)) << c.name;
  }
}

// The model window's own store, read through the model object: its flag's
// low byte, its empty slots, its button and the height of its arcs.
TEST(Picking, ExtractedModelElementsTakePartThroughTheModelObject) {
  using E = ExternalGeometry::ElementT;
  const auto near = [] {
    E e{1, {100, 0, 100, 40, 0}, 0, 0, 0, false, 0, true, 0};
    e.Z = 12.5;
    e.Contour = 3;
    e.Compensation = 2;
    return e;
  }();
  const E farther{1, {130, 0, 130, 40, 0}, 0, 0, 0, false, 0, true, 0};
  struct Case {
    const char* name;
    std::function<void(PickWorld&, TFormaModel&)> state;
    std::int32_t picked;  // 0: no model element
  };
  const Case cases[] = {
      {"shown", [](PickWorld&, TFormaModel&) {}, 1},
      {"ignored", [](PickWorld&, TFormaModel& m) { m.ExtractedElements[1]->Enabled = 0; }, 2},
      {"ignored by the low byte, the others set", [](PickWorld&, TFormaModel& m) { m.ExtractedElements[1]->Enabled = 0x300; },
       2},
      {"not ignored by a set low byte", [](PickWorld&, TFormaModel& m) { m.ExtractedElements[1]->Enabled = 0x301; }, 1},
      {"ignored while the restore searches",
       [](PickWorld& w, TFormaModel& m) {
         m.ExtractedElements[1]->Enabled = 0;
         w.main.ActionGroupEnabled.Tag = 1;
       },
       1},
      {"an empty slot", [](PickWorld&, TFormaModel& m) { m.ExtractedElements[1].reset(); }, 2},
      {"the parent button up", [](PickWorld&, TFormaModel& m) { m.SpeedButtonParent.Checked = false; }, 0},
      {"the elements freed", [](PickWorld&, TFormaModel& m) { m.FreeExtractedElements(); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PickWorld w;
    TFormaModel& model = w.world.create<TFormaModel>();
    w.main.ViewReady = 1;
    ExtractElements(model, {near, farther});
    c.state(w, model);
    const auto& p = w.PickAt(100, 0);
    if (c.picked == 0) {
      EXPECT_NE(p.Kind, TForma::kModelPick);
      continue;
    }
    ASSERT_EQ(p.Kind, TForma::kModelPick);
    EXPECT_EQ(p.Source.Index, c.picked);
    EXPECT_EQ(p.Source.Generation, model.ExtractedElementGeneration);
    if (c.picked == 1) {
      EXPECT_EQ(p.Geometry[5], 12.5) << "the arc height of the model";
      EXPECT_EQ(p.Contour, 3);
      EXPECT_EQ(p.Compensation, 2);
    }
  }
}

TEST(Picking, ExternalGeometryStaysOutUntilShownAndPaintedAndAsTheFiltersSay) {
  using E = ExternalGeometry::ElementT;
  struct Case {
    const char* name;
    std::function<void(PickWorld&, VectorGeometry&)> state;
    E element;
    bool picked;
  };
  const E line{1, {100, 0, 100, 40, 0}, 0, 0, 0, false, 0, true, 0};
  const E circle{2, {100, 20, 20, 1, 1}, 0, 0, 0, false, 0, true, 0};
  const E turn{2, {100, 20, 20, 0, 2 * kPi}, 0, 0, 0, false, 0, true, 0};
  const E halfCircle{2, {100, 20, 20, 0, kPi}, 0, 0, 0, false, 0, true, 0};
  const Case cases[] = {
      {"shown and painted", [](PickWorld&, VectorGeometry&) {}, line, true},
      {"view not painted yet", [](PickWorld& w, VectorGeometry&) { w.main.ViewReady = 0; }, line, false},
      {"external geometry hidden", [](PickWorld& w, VectorGeometry&) { w.main.SpeedButtonEnabledGeom.Checked = true; },
       line, false},
      {"window not showing its elements here", [](PickWorld&, VectorGeometry& g) { g.WindowShown = false; }, line,
       false},
      {"hole group: a line", [](PickWorld& w, VectorGeometry&) { w.main.ActionGroupHole.Checked = true; }, line, false},
      {"hole group: a full circle", [](PickWorld& w, VectorGeometry&) { w.main.ActionGroupHolePath.Checked = true; },
       circle, true},
      {"hole group: a circle whose angles differ by a turn",
       [](PickWorld& w, VectorGeometry&) { w.main.ActionGroupHoleDelete.Checked = true; }, turn, true},
      {"hole group: a half circle", [](PickWorld& w, VectorGeometry&) { w.main.ActionGroupHole.Checked = true; },
       halfCircle, false},
      {"block group: a line", [](PickWorld& w, VectorGeometry&) { w.main.ActionGroupBlock.Checked = true; }, line, true},
  };
  for (const Case& c : cases) {
    PickWorld w;
    w.main.ViewReady = 1;
    auto source = std::make_unique<VectorGeometry>();
    source->Add(c.element);
    c.state(w, *source);
    w.main.DxfGeometry = std::move(source);
    w.main.Picked.Kind = 999;
    // The mouse on the element's (100, 0) or (120, 20): every filter passes
    // the origin nowhere near it.
    const auto& p = w.PickAt(c.element.ElementType == 1 ? 100 : 120, c.element.ElementType == 1 ? 0 : 20);
    EXPECT_EQ(p.Kind == TForma::kDxfPick, c.picked) << c.name;
  }
}

TEST(Picking, ClearingTheExternalSelectionClearsEveryGroupMark) {
  PickWorld w;
  auto model = std::make_unique<VectorGeometry>();
  auto dxf = std::make_unique<VectorGeometry>();
  model->Add({});
  dxf->Add({});
  dxf->Add({});
  model->SetGroupMark(1, 100);
  dxf->SetGroupMark(2, 200);
  VectorGeometry& m = *model;
  VectorGeometry& d = *dxf;
  w.main.ModelGeometry = std::move(model);
  w.main.DxfGeometry = std::move(dxf);
  w.main.ClearExternalSelection();
  EXPECT_EQ(m.Elements[0]->GroupMark, 0);
  EXPECT_EQ(d.Elements[1]->GroupMark, 0);
}

// A user's toggle writes Checked, then the handler runs: each pair of
// buttons has at most one down, and the two picking buttons snap at once.
TEST(PickingButtons, GroupsKeepAtMostOneDownAndTheCentreButtonsSnap) {
  struct Case {
    const char* name;
    ui::Action TForma::*pressed;
    void (TForma::*handler)();
    ui::Action TForma::*other;
    bool snaps;
  };
  const Case cases[] = {
      {"hole centre lifts scan", &TForma::SpeedButtonCenter, &TForma::SpeedButtonCenterClick,
       &TForma::SpeedButtonScan, true},
      {"scan lifts hole centre", &TForma::SpeedButtonScan, &TForma::SpeedButtonScanClick, &TForma::SpeedButtonCenter,
       false},
      {"zoom window lifts tilt", &TForma::SpeedButtonZoom, &TForma::SpeedButtonZoomClick, &TForma::SpeedButtonRotX,
       false},
      {"tilt lifts zoom window", &TForma::SpeedButtonRotX, &TForma::SpeedButtonRotXClick, &TForma::SpeedButtonZoom,
       false},
      {"cursor snaps and leaves scan down", &TForma::SpeedButtonCursor, &TForma::SpeedButtonCenterClick,
       &TForma::SpeedButtonScan, true},
  };
  for (const Case& c : cases) {
    PickWorld w;
    // A point: every mode offers it.
    w.BufferElement(1, {150, 0, 150, 0, 0});
    w.main.MouseX = 550;
    w.main.MouseY = 300;
    w.main.Picked.Kind = 999;
    (w.main.*c.other).Checked = true;
    (w.main.*c.pressed).Checked = true;
    (w.main.*c.handler)();
    const bool cursor = c.pressed == &TForma::SpeedButtonCursor;
    EXPECT_EQ((w.main.*c.other).Checked, cursor) << c.name;
    EXPECT_TRUE((w.main.*c.pressed).Checked) << c.name;
    EXPECT_EQ(w.main.Picked.Kind == TForma::kBufferPick, c.snaps) << c.name;
    // Lifting a button leaves the other as it is.
    (w.main.*c.other).Checked = true;
    (w.main.*c.pressed).Checked = false;
    (w.main.*c.handler)();
    EXPECT_TRUE((w.main.*c.other).Checked) << c.name;
  }
}

// A pick into the buffer does not survive the buffer clear: the drawing
// and the commands that read it afterwards find nothing to refer to.
TEST(BufferClear, EmptiesTheBufferAndWhatIsBuiltOnItThePickIncluded) {
  PickWorld w;
  w.BufferElement(1, {100, 0, 200, 0, 0});
  w.BufferElement(1, {200, 0, 200, 50, 0});
  w.PickAt(200, 25);
  ASSERT_EQ(w.main.Picked.Kind, TForma::kBufferPick);
  ASSERT_EQ(w.main.Picked.Source.Index, 2);
  w.main.RadiusDrag.Kind = TForma::kBufferPick;
  w.main.RadiusDrag.Element = w.main.Picked.Source;
  w.main.GroupBoxTurn.Visible = w.main.GroupBoxSlot.Visible = w.main.GroupBoxThread.Visible = true;
  w.main.PanelGeomBuf.Visible = true;
  w.main.BufferCaption = "2";
  w.geom.PreviewText = {"x10"};
  const TForma::ElementHandle kept = w.main.Picked.Source;
  w.main.SpeedButtonBufferClearClick();
  EXPECT_EQ(w.main.Buffer.Count, 0);
  EXPECT_FALSE(w.main.ElementReferenceCurrent(TForma::kBufferPick, kept));
  EXPECT_EQ(w.main.Picked.Kind, TForma::kProgramPick);
  EXPECT_EQ(w.main.Picked.Source.Index, 0);
  EXPECT_EQ(w.main.RadiusDrag.Kind, 0);
  EXPECT_FALSE(w.main.GroupBoxTurn.Visible || w.main.GroupBoxSlot.Visible || w.main.GroupBoxThread.Visible);
  EXPECT_FALSE(w.main.PanelGeomBuf.Visible);
  EXPECT_EQ(w.main.BufferCaption, "");
  EXPECT_TRUE(w.geom.PreviewText.empty());
  EXPECT_TRUE(w.main.TimerRepaint.armed());
}

TEST(BufferClear, WhileAPathCheckIsShownOnlyTheCheckEnds) {
  for (ui::Action TForma::*shown : {&TForma::ActionRadius, &TForma::ActionKonturEquidistTest}) {
    PickWorld w;
    w.BufferElement(1, {100, 0, 200, 0, 0});
    w.ProgramElement(1, 0, 0, 10, 0);
    (w.main.*shown).Tag = 1;
    w.main.SpeedButtonBufferClearClick();
    EXPECT_EQ(w.main.ActionRadius.Tag, 0);
    EXPECT_EQ(w.main.ActionKonturEquidistTest.Tag, 0);
    EXPECT_EQ(w.main.ProgramElementCount, 0);
    EXPECT_EQ(w.main.Buffer.Count, 1);
  }
}

TEST(BufferClear, CompactingRenumbersTheKeptElementsInOrder) {
  PickWorld w;
  for (double x : {1.0, 2.0, 3.0, 4.0}) w.BufferElement(1, {x, 0, x, 1, 0});
  w.main.Buffer.Remove(2);
  w.main.Buffer.Remove(4);
  const std::uint64_t before = w.main.Buffer.Generation;
  w.main.CompactBuffer();
  ASSERT_EQ(w.main.Buffer.Count, 2);
  EXPECT_EQ(w.main.Buffer.at(1)->Geometry[0], 1);
  EXPECT_EQ(w.main.Buffer.at(2)->Geometry[0], 3);
  EXPECT_EQ(w.main.CurrentBufferElement, w.main.Buffer.at(2));
  EXPECT_GT(w.main.Buffer.Generation, before);
}

// Everything a search leaves: the pick with every field, the mouse's world
// point, to the last bit.
std::string SearchResult(const TForma& f) {
  const TForma::MessenT& p = f.Picked;
  std::string out;
  char buf[64];
  auto add = [&](double v) {
    std::snprintf(buf, sizeof buf, "%.17g ", v);
    out += buf;
  };
  out += p.Name + " ";
  for (double v : {static_cast<double>(p.Source.Index), static_cast<double>(p.Source.Generation),
                   static_cast<double>(p.Contour), p.Offset, p.ElementType, static_cast<double>(p.Kind),
                   static_cast<double>(p.ToolNumber), static_cast<double>(p.Compensation), p.PointX, p.PointY,
                   p.PointZ, p.PoleX, p.PoleY, f.MouseWorldX, f.MouseWorldY})
    add(v);
  for (double v : p.Geometry) add(v);
  return out;
}

// A random line, arc or point about the picture's middle.
struct RandomShapes {
  std::mt19937 rng;
  double Uniform(double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng); }
  int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
  std::pair<double, std::array<double, 5>> Shape() {
    const double x = Uniform(-420, 420), y = Uniform(-320, 320);
    switch (Below(5)) {
      case 0: return {1, {x, y, x, y, 0}};
      case 1:
      case 2: return {1, {x, y, x + Uniform(-80, 80), y + Uniform(-80, 80), Uniform(-5, 5)}};
      default: {
        const double a = Uniform(-7, 7);
        return {2, {x, y, Uniform(-60, 60), a, Below(4) == 0 ? a : a + Uniform(-4, 4)}};
      }
    }
  }
};

TEST(PickingNearPointer, FindsWhatLookingAtEveryElementFindsWhateverChangesBetweenMoves) {
  using E = ExternalGeometry::ElementT;
  std::map<std::int32_t, int> kindsPicked;
  for (const unsigned seed : {7u, 2026u}) {
    PickWorld w;
    RandomShapes r{std::mt19937(seed)};
    TForma& f = w.main;
    f.ViewReady = 1;
    auto sketch = std::make_unique<VectorGeometry>(), dxf = std::make_unique<VectorGeometry>(),
         model = std::make_unique<VectorGeometry>();
    VectorGeometry& sk = *sketch;
    VectorGeometry& dx = *dxf;
    VectorGeometry& mo = *model;
    f.SketchGeometry = std::move(sketch);
    f.DxfGeometry = std::move(dxf);
    f.ModelGeometry = std::move(model);
    auto bufferElement = [&] {
      const auto [type, g] = r.Shape();
      w.BufferElement(type, g, r.Below(3));
    };
    auto toolCentre = [&] {
      ASSERT_TRUE(f.EquidistantStore.Append());
      const auto [type, g] = r.Shape();
      auto& e = *f.CurrentEquidistantElement;
      e.ElementType = type;
      std::copy(g.begin(), g.end(), e.Geometry.begin());
      e.Contour = r.Below(4);
      e.Compensation = static_cast<std::uint8_t>(r.Below(3));
    };
    auto contour = [&] {
      const auto [type, g] = r.Shape();
      const std::int32_t n = 1 + r.Below(4);
      w.ContourElement(r.Below(6) == 0 ? n + TFormaGeom::DerivedOffset : n, type, g, "K" + std::to_string(n));
    };
    auto program = [&] {
      const auto [type, g] = r.Shape();
      TForma::GeomT& e = w.ProgramElement(r.Below(8) == 0 ? 84 : type, g[0], g[1], g[2], g[3]);
      if (type == 2) e.X2 = g[1] + g[2], e.Y2 = g[1];
      e.Z1 = g[4];
      e.ToolIndex = 1 + r.Below(2);
      e.ToolNumber = e.ToolIndex;
      e.ToolRadius = r.Uniform(1, 8);
      e.Compensation = static_cast<std::uint8_t>(r.Below(3));
      e.Label = r.Below(5);
      if (r.Below(4) == 0) e.HoleCycle = 1 + r.Below(2);
    };
    auto external = [&](VectorGeometry& source, std::int32_t kind) {
      const auto [type, g] = r.Shape();
      E e{type, g, kind == TForma::kModelPick ? r.Uniform(-9, 9) : 0, r.Below(4), static_cast<std::uint8_t>(r.Below(3)),
          r.Below(6) == 0, 0, true, kind == TForma::kDxfPick && r.Below(5) == 0 ? 0.5 : 0};
      source.Add(e);
    };
    for (int i = 0; i < 30; ++i) bufferElement();
    for (int i = 0; i < 30; ++i) toolCentre();
    for (int i = 0; i < 60; ++i) contour();
    for (int i = 0; i < 60; ++i) program();
    for (int i = 0; i < 2; ++i) {
      ASSERT_TRUE(f.HoleCycleStore.Append());
      f.CurrentHoleCycle->CircleDiameter = i == 0 ? 0 : 30;
      f.CurrentHoleCycle->BottomZ = -4;
    }
    for (int i = 0; i < 25; ++i) {
      external(sk, TForma::kSketchPick);
      external(dx, TForma::kDxfPick);
      external(mo, TForma::kModelPick);
    }
    dx.Hidden.assign(dx.Elements.size(), false);
    dx.Hidden[3] = true;
    // Equal candidates in different stores: the first offered wins the tie.
    w.BufferElement(1, {50, 50, 90, 50, 0});
    w.ProgramElement(1, 50, 50, 90, 50);
    w.ContourElement(2, 1, {50, 50, 90, 50, 0});
    // Pixels that never win.
    w.BufferElement(1, {NAN, 0, 10, 10, 0});
    w.BufferElement(2, {1e300, -1e300, 1e299, 0, 1});

    // Each change moves the winner near the point it names (world), or
    // changes which candidates there are everywhere.
    struct Change {
      const char* name;
      std::function<std::pair<double, double>()> apply;
    };
    auto near = [](const auto& g) { return std::pair{g[0], g[1]}; };
    auto lastExternal = [](VectorGeometry& s) -> E& { return *s.Elements.back(); };
    const Change changes[] = {
        {"a buffer element added", [&] { bufferElement(); return near(f.CurrentBufferElement->Geometry); }},
        {"a buffer element edited in place",
         [&] {
           auto& g = f.Buffer.at(3)->Geometry;
           g[0] += 37, g[1] -= 21;
           return near(g);
         }},
        {"a buffer element removed", [&] { const auto p = near(f.Buffer.at(5)->Geometry); f.Buffer.Remove(5); return p; }},
        {"a tool-centre element added",
         [&] { toolCentre(); return near(f.CurrentEquidistantElement->Geometry); }},
        {"a tool-centre element bent in place",
         [&] {
           auto& e = *f.Equidistant[4];
           const double x = e.Geometry[0], y = e.Geometry[1];
           e.ElementType = 2;
           e.Geometry = {x + 20, y - 15, 6, 0.3, 2.1, 0};
           return std::pair{x + 20 + 6 * std::cos(1.2), y - 15 + 6 * std::sin(1.2)};
         }},
        {"a contour element added", [&] { contour(); return near(w.geom.Elements[w.geom.ElementCount]->Geometry); }},
        {"a contour hidden", [&] { w.geom.ContourVisible[2] = 0; return std::pair{50.0, 50.0}; }},
        {"hole diameters on a contour", [&] { w.geom.HoleDiameters[3] = {40, 12}; return std::pair{0.0, 0.0}; }},
        {"a program element added", [&] { program(); return std::pair{f.CurrentProgramElement->X1, f.CurrentProgramElement->Y1}; }},
        {"a milling project draws hole cycles", [&] { f.ProjectType = 3; return std::pair{0.0, 0.0}; }},
        {"the tool path's options without G41",
         [&] {
           f.GroupBoxOption.Visible = true;
           f.SpeedButtonG40.Checked = f.SpeedButtonG42.Checked = f.SpeedButtong81.Checked = true;
           f.SpeedButtonMax.Checked = f.SpeedButtonF.Checked = true;
           return std::pair{0.0, 0.0};
         }},
        {"one tool shown", [&] { f.ComboBoxTool.ItemIndex = 2; return std::pair{0.0, 0.0}; }},
        {"a sketch element ignored in place",
         [&] { lastExternal(sk).Ignored = !lastExternal(sk).Ignored; return near(lastExternal(sk).Geometry); }},
        {"a DXF element hidden by its window", [&] { dx.Hidden[10] = true; return near(dx.Elements[10]->Geometry); }},
        {"a model element moved in place",
         [&] {
           auto& g = lastExternal(mo).Geometry;
           g[0] -= 30;
           return near(g);
         }},
        {"ignored elements searched too", [&] { f.ActionGroupEnabled.Tag = 1; return std::pair{0.0, 0.0}; }},
        {"the pole moved", [&] { f.Picked.PoleX = 123, f.Picked.PoleY = -77; return std::pair{123.0, -77.0}; }},
        {"the grid shown",
         [&] {
           f.Grid = {true, 25, -300, 300, -200, 200};
           return std::pair{-300.0, -200.0};
         }},
        {"the picture narrower", [&] { f.BitmapWidth = 500; return std::pair{90.0, 0.0}; }},
        {"the blank set",
         [&] {
           f.BlankValid = true;
           f.BlankMin = {-150, -90, -20};
           f.BlankMax = {160, 110, 0};
           return std::pair{-150.0, -90.0};
         }},
        {"zoomed", [&] { f.ViewScale = 1.7; return std::pair{40.0, 30.0}; }},
        {"panned", [&] { f.ViewOriginX = 31, f.ViewAnchorY = 280; return std::pair{40.0, 30.0}; }},
        {"turned and tilted", [&] { f.RotationZ = 0.4, f.RotationX = -0.7; return std::pair{0.0, 0.0}; }},
        {"hole centres only", [&] { f.SpeedButtonCenter.Checked = true; return std::pair{0.0, 0.0}; }},
        {"hole centres off again", [&] { f.SpeedButtonCenter.Checked = false; return std::pair{0.0, 0.0}; }},
        {"a hole group's circles only", [&] { f.ActionGroupHole.Checked = true; return std::pair{0.0, 0.0}; }},
        {"contours only", [&] { f.ActionGroupHole.Checked = false, f.ActionKonturEdit.Checked = true; return std::pair{0.0, 0.0}; }},
        {"any element again", [&] { f.ActionKonturEdit.Checked = false; return std::pair{0.0, 0.0}; }},
        {"external geometry switched off", [&] { f.SpeedButtonEnabledGeom.Checked = true; return std::pair{0.0, 0.0}; }},
        {"contours switched off", [&] { f.SpeedButtonEnabledKontur.Checked = true; return std::pair{0.0, 0.0}; }},
        {"the tool path switched off", [&] { f.SpeedButtonEnabledProcess.Checked = true; return std::pair{0.0, 0.0}; }},
        {"zoomed so far that nothing lies within reach",
         [&] { f.ViewScale = 1e6, f.ViewOriginX = 5000; return std::pair{5000.0, 30.0}; }},
    };
    // Searches through the index, then looking at every element from the
    // same pick; both must leave the same.
    auto compare = [&](const char* after, std::pair<double, double> at) {
      const int builds = f.SnapIndexBuilds();
      for (int k = 0; k < 80; ++k) {
        double sx = 0, sy = 0;
        f.WorldToScreen(at.first, at.second, 0, sx, sy);
        f.MouseX = k < 30 ? static_cast<int>(sx) + r.Below(13) - 6 : r.Below(880) - 40;
        f.MouseY = k < 30 ? static_cast<int>(sy) + r.Below(13) - 6 : r.Below(680) - 40;
        const TForma::MessenT start = f.Picked;
        const double worldX = f.MouseWorldX, worldY = f.MouseWorldY;
        f.SnapNearPointerFirst = true;
        f.SnapToNearestElement();
        const std::string nearFirst = SearchResult(f);
        f.Picked = start;
        f.MouseWorldX = worldX, f.MouseWorldY = worldY;
        f.SnapNearPointerFirst = false;
        f.SnapToNearestElement();
        EXPECT_EQ(nearFirst, SearchResult(f)) << "seed " << seed << ", after " << after << ", mouse " << f.MouseX
                                              << ", " << f.MouseY;
        ++kindsPicked[f.Picked.Kind];
      }
      // Moves over an unchanged scene keep the index.
      EXPECT_LE(f.SnapIndexBuilds(), builds + 1) << after;
    };
    compare("the start", {50, 50});
    for (const Change& c : changes) compare(c.name, c.apply());
  }
  // Every store won somewhere.
  for (const std::int32_t kind : {TForma::kProgramPick, TForma::kContourPick, TForma::kBufferPick,
                                  TForma::kToolCentrePick, TForma::kModelPick, TForma::kSketchPick, TForma::kDxfPick})
    EXPECT_GT(kindsPicked[kind], 0) << kind;
}

TEST(PickingNearPointer, OfPointsAtOneDistanceTheFirstOfferedWins) {
  // Twelve points 50 pixels round the mouse at world (100, 0), offered from
  // each one in turn: they fall into different cells of the index.
  const std::pair<double, double> round[] = {{50, 0},  {40, 30},  {30, 40},  {0, 50},  {-30, 40}, {-40, 30},
                                             {-50, 0}, {-40, -30}, {-30, -40}, {0, -50}, {30, -40}, {40, -30}};
  for (int first = 0; first < 12; ++first) {
    for (const bool nearFirst : {true, false}) {
      PickWorld w;
      for (int k = 0; k < 12; ++k) {
        const auto [dx, dy] = round[(first + k) % 12];
        w.BufferElement(1, {100 + dx, dy, 100 + dx, dy, 0});
      }
      w.main.SnapNearPointerFirst = nearFirst;
      const auto& p = w.PickAt(100, 0);
      EXPECT_EQ(p.Kind, TForma::kBufferPick) << first << nearFirst;
      EXPECT_EQ(p.Source.Index, 1) << first << nearFirst;
      EXPECT_EQ(p.PointX, 100 + round[first].first) << first << nearFirst;
      EXPECT_EQ(p.PointY, round[first].second) << first << nearFirst;
    }
  }
}

TEST(PickingNearPointer, NothingAtOrBeyondTheReachIsTaken) {
  // The origin and the pole, alone, some pixels right of the mouse.
  struct Case {
    int pixels;
    bool taken;
  };
  for (const Case c : {Case{65534, true}, Case{65535, false}, Case{70000, false}}) {
    for (const bool nearFirst : {true, false}) {
      PickWorld w;
      w.main.Picked.Name = "before";
      w.main.Picked.PointX = 7;
      w.main.SnapNearPointerFirst = nearFirst;
      w.main.MouseX = 400 - c.pixels;
      w.main.MouseY = 300;
      w.main.SnapToNearestElement();
      EXPECT_EQ(w.main.Picked.Name, c.taken ? "" : "before") << c.pixels << nearFirst;
      EXPECT_EQ(w.main.Picked.PointX, c.taken ? 0 : 7) << c.pixels << nearFirst;
    }
  }
}

}  // namespace picking_test
