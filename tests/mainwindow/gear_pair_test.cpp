// The involute gear pair: the construction of both gears, the parameter
// list, the dialog's commands and the meshing preview's placement.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "contours/geom_form.h"
#include "core/daten_form.h"
#include "core/memo_form.h"
#include "core/settings_form.h"
#include "mainwindow/main_form.h"
#include "ncoutput/stringgrid_form.h"
#include "support/command_log.h"
#include "support/main_form_forms.h"
#include "support/world.h"

namespace gear_pair_test {

constexpr double kPi = std::numbers::pi;

struct GearWorld : MainFormForms {
  TFormaMemo& memo = world.create<TFormaMemo>();
  ui::testing::RecordingView mainView{main};

  GearWorld() {
    settings.SetLanguage(1);
    world.Platform.advance(1000);
    mainView.Repaints = 0;
  }

  // Chooses the item of a combo box as the user does.
  static void Choose(ui::ComboBox& box, const std::string& item) {
    for (std::size_t i = 0; i < box.Items.size(); ++i)
      if (box.Items[i] == item) {
        box.ItemIndex = static_cast<int>(i);
        return;
      }
    ADD_FAILURE() << "no item " << item;
  }

  // The dialog shown and the pair computed with these items; "" keeps the
  // default.
  bool Compute(const std::string& modul = "", const std::string& angle = "", const std::string& offset = "",
               const std::string& z1 = "", const std::string& z2 = "", const std::string& r1 = "",
               const std::string& r2 = "", bool internal = false) {
    main.GroupBoxEvol.Visible = true;
    const std::pair<ui::ComboBox*, const std::string*> items[] = {
        {&main.ComboBoxEvolModul, &modul}, {&main.ComboBoxEvolAngl, &angle},  {&main.ComboBoxEvolEqud, &offset},
        {&main.ComboBoxEvolCount1, &z1},   {&main.ComboBoxEvolCount2, &z2},   {&main.ComboBoxEvolRund1, &r1},
        {&main.ComboBoxEvolRund2, &r2}};
    for (const auto& [box, item] : items)
      if (!item->empty()) Choose(*box, *item);
    main.SpeedButtonEvolTyp.Checked = internal;
    main.ButtonEvolStartClick();
    return main.ButtonEvolAdd.Enabled;
  }

  // The elements of a gear contour in store order.
  std::vector<ElementGeometry> Gear(int contour) const {
    std::vector<ElementGeometry> out;
    for (std::int32_t i = 1; i <= geom.ElementCount; ++i)
      if (const auto* e = geom.Element(i); e && e->Contour == contour) out.push_back(ElementGeometryOf(*e));
    return out;
  }
  // The flank points one flank of a gear keeps: a tooth has two flanks of
  // segments between them.
  int KeptPoints(int contour, int teeth) const {
    int lines = 0;
    for (const ElementGeometry& e : Gear(contour)) lines += e.Type == kLineType;
    return lines % (2 * teeth) == 0 ? lines / (2 * teeth) + 1 : -1;
  }
  // The largest distance of a gear's element ends from the origin.
  double OuterRadius(int contour) const {
    double outer = 0;
    for (const ElementGeometry& e : Gear(contour))
      for (const auto& p : {kernel::StartPoint(e), kernel::EndPoint(e)}) outer = std::max(outer, std::hypot(p->x, p->y));
    return outer;
  }
};

double Gap(kernel::Point a, kernel::Point b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Twice the signed area the contour encloses, from its element ends and the
// middles of its arcs: negative when it runs clockwise.
double SignedArea(const std::vector<ElementGeometry>& contour) {
  std::vector<kernel::Point> points;
  for (const ElementGeometry& e : contour) {
    points.push_back(*kernel::StartPoint(e));
    if (e.Type == kArcType) points.push_back(*kernel::MidPoint(e));
  }
  double area = 0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const kernel::Point& a = points[i];
    const kernel::Point& b = points[(i + 1) % points.size()];
    area += a.x * b.y - b.x * a.y;
  }
  return area;
}

TEST(GearDialog, TheCombosHoldTheirItemsAndDefaultsAndTheButtonsStartDisabled) {
  GearWorld w;
  TForma& m = w.main;
  const struct {
    ui::ComboBox* box;
    std::size_t count;
    const char* first;
    const char* last;
    const char* shown;
  } cases[] = {
      {&m.ComboBoxEvolModul, 22, "m0.2", "m16", "m1"},    {&m.ComboBoxEvolAngl, 11, "a15", "a25", "a20"},
      {&m.ComboBoxEvolEqud, 11, "e0", "e0.50", "e0"},     {&m.ComboBoxEvolCount1, 84, "z1=17", "z1=100", "z1=20"},
      {&m.ComboBoxEvolCount2, 84, "z2=17", "z2=100", "z2=40"}, {&m.ComboBoxEvolRund1, 11, "r1=0", "r1=0.50", "r1=0"},
      {&m.ComboBoxEvolRund2, 11, "r2=0", "r2=0.50", "r2=0"},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(c.box->Items.size(), c.count) << c.first;
    EXPECT_EQ(c.box->Items.front(), c.first);
    EXPECT_EQ(c.box->Items.back(), c.last);
    ASSERT_GE(c.box->ItemIndex, 0) << c.first;
    EXPECT_EQ(c.box->Items[static_cast<std::size_t>(c.box->ItemIndex)], c.shown);
  }
  EXPECT_EQ(m.ComboBoxEvolEqud.Items[2], "e0.10");
  EXPECT_EQ(m.ComboBoxEvolModul.Items[10], "m1.25");
  EXPECT_EQ(m.ScrollBarEvol.Min, 0);
  EXPECT_EQ(m.ScrollBarEvol.Max, 360);
  EXPECT_FALSE(m.ButtonEvolParam.Enabled);
  EXPECT_FALSE(m.ButtonEvolAdd.Enabled);
  EXPECT_TRUE(m.ButtonEvolStart.Enabled);
}

TEST(GearPair, TheDefaultsGiveTheKeptPointsAndTheParameterList) {
  GearWorld w;
  ASSERT_TRUE(w.Compute());
  EXPECT_EQ(w.KeptPoints(1, 20), 17);
  EXPECT_EQ(w.KeptPoints(2, 40), 14);
  const std::vector<std::string> expected = {
      "m=1",  "a=20", "-----", "da1=m(z1+2)=22 / 11", "d1=m*z1=20 / 10", "db1=d1*cos(a)=18.794 / 9.397",
      "df1=m(z1-2.5)=17.5 / 8.75", "rc1=0", "-----", "da2=m(z2+2)=42 / 21", "d2=m*z2=40 / 20",
      "db2=d2*cos(a)=37.588 / 18.794", "df2=m(z2-2.5)=37.5 / 18.75", "rc2=0", "-----", "pt=pi*m=3.142",
      "st=pt/2=1.571", "et=pt/2=1.571", "-----", "ha=m=1", "hf=1.25*m=1.25", "-----", "aw=(d1+d2)/2=30",
      "u=z2/z1=2", "l=0"};
  EXPECT_EQ(w.main.EvolParameters, expected);
  EXPECT_TRUE(w.main.ButtonEvolParam.Enabled);
  const auto& g = w.main.GearPair;
  EXPECT_EQ(g.PairType, 1);
  EXPECT_EQ(g.CentreDistance, 30);
  // The line of action runs through the pitch point at 110 degrees, 2 r1 to each side.
  EXPECT_NEAR(g.ActionLine[0], 10 + 20 * std::cos(110 * kPi / 180), 1e-9);
  EXPECT_NEAR(g.ActionLine[1], 20 * std::sin(110 * kPi / 180), 1e-9);
  EXPECT_NEAR((g.ActionLine[0] + g.ActionLine[2]) / 2, 10, 1e-9);
  EXPECT_NEAR((g.ActionLine[1] + g.ActionLine[3]) / 2, 0, 1e-9);
  // The 17th point lies beyond the tip circle and is cut back to it.
  EXPECT_NEAR(w.OuterRadius(1), 11, 1e-9);
  EXPECT_NEAR(w.OuterRadius(2), 21, 1e-9);
  // Nothing of the construction stays.
  EXPECT_EQ(w.main.EquidistantCount, 0);
  EXPECT_EQ(w.main.OffsetBuffer.Count, 0);
}

// The gears of a pair for a table of dialog values: the points each flank
// keeps, the outer radius reached, lines of the parameter list, and every
// gear a closed outline that starts on the positive X axis and runs
// clockwise.
TEST(GearPair, ParameterSetsGiveTheirPointsRadiiAndListAndClosedClockwiseGears) {
  const struct Case {
    const char* what;
    std::string modul, angle, offset, z1, z2, r1, r2;
    bool internal;
    int z1n, z2n;
    int kept1, kept2;
    double outer1, outer2;
    std::array<bool, 2> filleted;
    std::vector<std::pair<std::size_t, std::string>> lines;  // 0-based line, its text
  } cases[] = {
      {"defaults", "", "", "", "", "", "", "", false, 20, 40, 17, 14, 11, 21, {false, false}, {{7, "rc1=0"}}},
      {"z1=100: the base circle inside the root circle keeps k = 8..12",
       "", "", "", "z1=100", "", "", "", false, 100, 40, 5, 14, 51, 21, {false, false},
       {{3, "da1=m(z1+2)=102 / 51"}, {22, "aw=(d1+d2)/2=70"}, {23, "u=z2/z1=0.4"}}},
      // The fillet radius the limits leave, |rf - rb| = 1.765, overruns the
      // flank's first segment: the gear is built without fillets.
      {"z1=100 with a fillet factor: the fillet overruns the flank",
       "", "", "", "z1=100", "", "r1=0.05", "", false, 100, 40, 5, 14, 51, 21, {false, false}, {{7, "rc1=0"}}},
      {"z1=17 with a15: all 20 points, the last lengthened to the tip circle",
       "", "a15", "", "z1=17", "", "", "", false, 17, 40, 20, -1, 9.5, 21, {false, false}, {{1, "a=15"}}},
      {"E 0.5 with m4: the offset clamped", "m4", "", "e0.50", "", "", "", "", false, 20, 40, 17, 14, 44, 84, {false, false},
       {{0, "m=4"}, {24, "l=0.8"}}},
      {"gear 2 internal", "", "", "", "", "", "", "", true, 20, 40, 17, -1, 11, 21.25, {false, false},
       {{9, "da2=m(z2-2)=38 / 19"}, {12, "df2=m(z2+2.5)=42.5 / 21.25"}, {22, "aw=(d1-d2)/2=10"}}},
      {"root fillets on both gears", "", "", "", "", "", "r1=0.25", "r2=0.25", false, 20, 40, 17, 14, 11, 21, {true, true},
       {{7, "rc1=0.25"}, {13, "rc2=0.039"}}},
      {"an offset flank on an internal pair", "m2", "a25", "e0.25", "z1=30", "z2=90", "r1=0.10", "", true, 30, 90,
       -1, -1, 0, 0, {true, false}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GearWorld w;
    ASSERT_TRUE(w.Compute(c.modul, c.angle, c.offset, c.z1, c.z2, c.r1, c.r2, c.internal));
    if (c.kept1 > 0) {
      EXPECT_EQ(w.KeptPoints(1, c.z1n), c.kept1);
    }
    if (c.kept2 > 0) {
      EXPECT_EQ(w.KeptPoints(2, c.z2n), c.kept2);
    }
    if (c.outer1 > 0) {
      EXPECT_NEAR(w.OuterRadius(1), c.outer1, 1e-9);
    }
    if (c.outer2 > 0) {
      EXPECT_NEAR(w.OuterRadius(2), c.outer2, 1e-9);
    }
    ASSERT_EQ(w.main.EvolParameters.size(), 25u);
    for (const auto& [line, text] : c.lines) EXPECT_EQ(w.main.EvolParameters[line], text);
    for (int gear : {1, 2}) {
      SCOPED_TRACE(gear);
      const std::vector<ElementGeometry> contour = w.Gear(gear);
      ASSERT_GT(contour.size(), 4u);
      const kernel::Point start = *kernel::StartPoint(contour.front());
      // On the tip arc of the first tooth (the root circle of a ring).
      EXPECT_NEAR(start.y, 0, 1e-9);
      EXPECT_NEAR(start.x, w.OuterRadius(gear), 1e-9);
      const int teeth = gear == 1 ? c.z1n : c.z2n;
      int arcs = 0;
      for (const ElementGeometry& e : contour) arcs += e.Type == kArcType;
      EXPECT_EQ(arcs, teeth * (c.filleted[gear - 1] ? 4 : 2) + 1) << "tip arc split, root land, two fillets";
      int gaps = 0;
      for (std::size_t i = 0; i < contour.size(); ++i) {
        const kernel::Point end = *kernel::EndPoint(contour[i]);
        const kernel::Point next = *kernel::StartPoint(contour[(i + 1) % contour.size()]);
        if (Gap(end, next) > 1e-6 && ++gaps <= 3)
          ADD_FAILURE() << "gap after element " << i + 1 << " of " << contour.size() << ": " << Gap(end, next);
      }
      EXPECT_EQ(gaps, 0);
      EXPECT_LT(SignedArea(contour), 0) << "runs clockwise";
    }
  }
}


// Values out of range build nothing: the buttons stay disabled, nothing is
// repainted, and no gear of an earlier compute stays or is shown.
TEST(GearDialog, ValuesOutOfRangeBuildNothing) {
  for (const char* modul : {"m12", "m16"}) {
    SCOPED_TRACE(modul);
    GearWorld w;
    ASSERT_TRUE(w.Compute());
    w.mainView.Repaints = 0;
    EXPECT_FALSE(w.Compute(modul));
    EXPECT_FALSE(w.main.ButtonEvolParam.Enabled);
    EXPECT_EQ(w.mainView.Repaints, 0);
    EXPECT_EQ(w.geom.ElementCount, 0);
    EXPECT_EQ(w.main.OffsetBuffer.Count, 0);
    EXPECT_TRUE(w.main.EvolParameters.empty());
    EXPECT_FALSE(w.main.GearPairShown());
  }
}

// A compute after one whose gear 2 failed builds the pair once: the work
// list where gear 1 waited is emptied first.
TEST(GearDialog, AComputeStartsWithAnEmptyWorkList) {
  GearWorld w;
  // A gear 1 left behind by an earlier compute.
  ASSERT_TRUE(w.main.AddOffsetBufferElement());
  w.main.CurrentOffsetElement->Group = 1;
  w.main.CurrentOffsetElement->ElementType = kLineType;
  w.main.CurrentOffsetElement->Geometry = {100, 100, 200, 200, 0};
  ASSERT_TRUE(w.Compute());
  EXPECT_EQ(w.main.OffsetBuffer.Count, 0);
  for (std::int32_t i = 1; i <= w.geom.ElementCount; ++i)
    if (const auto* e = w.geom.Element(i)) {
      EXPECT_LT(std::hypot(e->Geometry[0], e->Geometry[1]), 100);
    }
}

// The pair stays in the store and its list in the dialog while the
// dialog shows it, whatever repaint ticks and Esc come; closing the dialog
// brings the project's contours back.
TEST(GearDialog, TheShownPairOutlivesTicksAndEscAndClosingBringsTheContoursBack) {
  GearWorld w;
  w.geom.ContourTexts[5] = {"g40", "x0 y0", "x10 y0", "x10 y10", "x0 y0"};
  ASSERT_TRUE(w.Compute());
  const std::int32_t elements = w.geom.ElementCount;
  const std::uint64_t generation = w.geom.Generation;
  const std::vector<std::string> list = w.main.EvolParameters;
  w.main.RefreshView(0);
  w.world.Platform.advance(300);
  int escape = ui::VK_ESCAPE;
  w.main.FormKeyDown(escape);
  w.world.Platform.advance(300);
  EXPECT_EQ(w.geom.ElementCount, elements);
  EXPECT_EQ(w.geom.Generation, generation);
  EXPECT_EQ(w.main.EvolParameters, list);
  EXPECT_TRUE(w.main.ButtonEvolParam.Enabled);

  w.main.ButtonEvolCloseClick();
  EXPECT_FALSE(w.main.GroupBoxEvol.Visible);
  EXPECT_EQ(w.geom.ElementCount, 0);
  w.world.Platform.advance(300);
  ASSERT_GT(w.geom.ElementCount, 0);
  for (std::int32_t i = 1; i <= w.geom.ElementCount; ++i)
    if (const auto* e = w.geom.Element(i)) {
      EXPECT_EQ(e->Contour, 5);
    }

  // Shown again, the dialog shows no pair until one is computed: the
  // project's contour stays as it is, and so it does after the menu item
  // hides a computed pair.
  w.main.PEvolwClick();
  ASSERT_TRUE(w.main.GroupBoxEvol.Visible);
  EXPECT_FALSE(w.main.GearPairShown());
  ASSERT_TRUE(w.Compute());
  w.main.PEvolwClick();
  ASSERT_FALSE(w.main.GroupBoxEvol.Visible);
  w.world.Platform.advance(300);
  w.main.PEvolwClick();
  EXPECT_FALSE(w.main.GearPairShown());
  w.main.RefreshView(0);
  w.world.Platform.advance(300);
  ASSERT_GT(w.geom.ElementCount, 0);
  for (std::int32_t i = 1; i <= w.geom.ElementCount; ++i)
    if (const auto* e = w.geom.Element(i)) {
      EXPECT_EQ(e->Contour, 5);
    }
}

// "Эвольвента" ("Evolvente") without a project opens a milling project; it shows and
// hides the dialog.
TEST(GearDialog, TheMenuItemOpensAMillingProjectAndTogglesTheDialog) {
  GearWorld w;
  ASSERT_EQ(w.main.ProjectType, 0);
  w.main.GroupBoxEvol.Visible = false;
  w.memo.GeometryEditMode = 1;
  w.main.PEvolwClick();
  EXPECT_EQ(w.memo.GeometryEditMode, 0);
  EXPECT_EQ(w.main.ProjectType, 3);
  EXPECT_TRUE(w.main.PEvolw.Enabled);
  EXPECT_TRUE(w.main.PanelMill.Visible);
  EXPECT_TRUE(w.main.GroupBoxEvol.Visible);
  w.main.PEvolwClick();
  EXPECT_FALSE(w.main.GroupBoxEvol.Visible);
  EXPECT_EQ(w.main.ProjectType, 3);
}

// The meshing preview places gear 1 turned about the origin and gear 2
// turned and moved to the centre distance; at the lowest scroll position
// both stand as built. The fit counts the pair alone.
TEST(GearPreview, ThePairIsPlacedByTheScrollPosition) {
  for (const bool internal : {false, true}) {
    SCOPED_TRACE(internal ? "internal" : "external");
    GearWorld w;
    ASSERT_TRUE(w.Compute("", "", "", "", "", "", "", internal));
    TForma& m = w.main;
    const ElementGeometry arc2{kArcType, 0, 0, -21, 0.1, 0.05};
    m.ScrollBarEvol.Position = 0;
    TForma::GearPreviewT still = m.GearPreview();
    EXPECT_FALSE(still.Meshing);
    EXPECT_TRUE(still.Lines.empty());
    const ElementGeometry same = m.PlaceGearElement(still, 2, arc2);
    EXPECT_EQ(same.V1, 0);
    EXPECT_EQ(same.V4, 0.1);

    m.ScrollBarEvol.Position = 30;
    const TForma::GearPreviewT turned = m.GearPreview();
    ASSERT_TRUE(turned.Meshing);
    const double phi1 = 30 * kPi / 180, phi2 = 20 * phi1 / 40;
    EXPECT_DOUBLE_EQ(turned.Phi2, phi2);
    // The line of centres is drawn for the external pair only; the line of
    // action always.
    EXPECT_EQ(turned.Lines.size(), internal ? 1u : 2u);
    const double a = internal ? -10 : 30;
    const ElementGeometry placed = m.PlaceGearElement(turned, 2, arc2);
    EXPECT_NEAR(placed.V1, a, 1e-9);
    EXPECT_NEAR(placed.V2, 0, 1e-9);
    const double turn = internal ? kPi / 40 + phi2 : 2 * kPi / 40 + kPi - phi2;
    const kernel::Point start = *kernel::StartPoint(placed);
    EXPECT_NEAR(start.x, a + 21 * std::cos(0.1 + turn), 1e-9);
    EXPECT_NEAR(start.y, 21 * std::sin(0.1 + turn), 1e-9);
    const ElementGeometry line1 = m.PlaceGearElement(turned, 1, {kLineType, 11, 0, 12, 0, 0});
    EXPECT_NEAR(line1.V1, 11 * std::cos(phi1 + kPi / 20), 1e-9);
    EXPECT_NEAR(line1.V2, 11 * std::sin(phi1 + kPi / 20), 1e-9);

    // The fit: the line of action, pitch circle 1 about the origin and pitch
    // circle 2 about (a, 0).
    const TForma::ViewBoxT box = m.ViewExtents();
    EXPECT_NEAR(box.MaxX, internal ? m.GearPair.ActionLine[2] : 50, 1e-9);
    EXPECT_NEAR(box.MinX, internal ? -30 : std::min(-10.0, m.GearPair.ActionLine[0]), 1e-9);
  }
}

// A pick over a drawn tooth of gear 2 while the pair meshes finds that
// tooth where the preview shows it, as a program pick without a store
// reference; nothing else is offered.
TEST(GearPreview, APickFindsAToothOfGear2WhereThePreviewShowsIt) {
  GearWorld w;
  ASSERT_TRUE(w.Compute());
  TForma& m = w.main;
  m.BitmapWidth = 800;
  m.BitmapHeight = 600;
  m.ViewAnchorX = 400;
  m.ViewAnchorY = 300;
  m.ViewScale = 10;
  m.ScrollBarEvol.Position = 47;
  const TForma::GearPreviewT preview = m.GearPreview();
  // A flank line of gear 2 some teeth on.
  int lines = 0;
  ElementGeometry target{};
  for (std::int32_t i = 1; i <= w.geom.ElementCount; ++i)
    if (const auto* e = w.geom.Element(i); e && e->Contour == 2 && e->ElementType == kLineType && ++lines == 100)
      target = m.PlaceGearElement(preview, 2, ElementGeometryOf(*e));
  ASSERT_EQ(target.Type, kLineType);
  const double mx = (target.V1 + target.V3) / 2, my = (target.V2 + target.V4) / 2;
  EXPECT_GT(mx, 15);  // on gear 2's side of the pitch point
  double sx = 0, sy = 0;
  m.WorldToScreen(mx, my, 0, sx, sy);
  m.MouseX = static_cast<int>(std::lround(sx));
  m.MouseY = static_cast<int>(std::lround(sy));
  m.SnapToNearestElement();
  EXPECT_EQ(m.Picked.Kind, TForma::kProgramPick);
  EXPECT_EQ(m.Picked.Source.Index, 0);
  EXPECT_EQ(m.Picked.ElementType, kLineType);
  EXPECT_NEAR(m.Picked.Geometry[0], target.V1, 1e-9);
  EXPECT_NEAR(m.Picked.Geometry[3], target.V4, 1e-9);
  EXPECT_NEAR(m.Picked.PointX, mx, 1e-9);
  EXPECT_NEAR(m.Picked.PointY, my, 1e-9);
}



// "Все параметры" ("All parameters") shows the list in the memo window, without its buttons:
// there is nothing to save.
TEST(GearDialog, TheParameterListShowsInTheMemoWindow) {
  GearWorld w;
  w.main.ButtonEvolParamClick();
  EXPECT_FALSE(w.memo.Visible());
  ASSERT_TRUE(w.Compute("m2"));
  w.memo.GeometryEditMode = 0;
  w.main.ButtonEvolParamClick();
  EXPECT_TRUE(w.memo.Visible());
  EXPECT_FALSE(w.memo.Panel.Visible);
  EXPECT_EQ(w.memo.Memo.Lines, w.main.EvolParameters);
  ASSERT_FALSE(w.memo.Memo.Lines.empty());
  EXPECT_EQ(w.memo.Memo.Lines[0], "m=2");
}

// The elements' ends of a contour, in order.
std::vector<kernel::Point> Ends(const std::vector<ElementGeometry>& contour) {
  std::vector<kernel::Point> ends;
  for (const ElementGeometry& e : contour) {
    ends.push_back(*kernel::StartPoint(e));
    ends.push_back(*kernel::EndPoint(e));
  }
  return ends;
}

// "Добавить" ("Add") stores both gears in the first free slots as the pair shows
// them, closes the dialog and leaves the buffer and the work text empty.
TEST(GearDialog, AddStoresBothGearsAsContours) {
  GearWorld w;
  w.geom.ContourTexts[1] = {"g40", "x0 y0", "x10 y0"};
  ASSERT_TRUE(w.Compute("", "", "", "z1=18", "z2=31", "r1=0.20"));
  const std::vector<ElementGeometry> gear1 = w.Gear(1), gear2 = w.Gear(2);
  w.main.ButtonEvolAddClick();
  EXPECT_FALSE(w.main.GroupBoxEvol.Visible);
  EXPECT_EQ(w.main.Buffer.Count, 0);
  EXPECT_TRUE(w.main.ScratchText.empty());
  EXPECT_TRUE(w.world.Platform.AskedLog.empty());
  ASSERT_FALSE(w.geom.ContourTexts[2].empty());
  ASSERT_FALSE(w.geom.ContourTexts[3].empty());
  EXPECT_TRUE(w.geom.ContourTexts[4].empty());
  w.world.Platform.advance(300);
  for (const auto& [slot, gear] : {std::pair{2, &gear1}, std::pair{3, &gear2}}) {
    SCOPED_TRACE(slot);
    const std::vector<kernel::Point> stored = Ends(w.Gear(slot)), built = Ends(*gear);
    ASSERT_EQ(stored.size(), built.size());
    double worst = 0;
    for (std::size_t i = 0; i < built.size(); ++i) worst = std::max(worst, Gap(stored[i], built[i]));
    EXPECT_LT(worst, 1e-5);
  }
}

// With no free slot the operator is told; the dialog and the buffer stay.
TEST(GearDialog, AddWithNoFreeSlotSaysSoAndKeepsTheDialog) {
  GearWorld w;
  for (int n = 1; n <= 253; ++n) w.geom.ContourTexts[static_cast<std::size_t>(n)] = {"g40", "x0 y0", "x1 y0"};
  ASSERT_TRUE(w.Compute());
  const std::size_t gear1 = w.Gear(1).size();
  w.main.ButtonEvolAddClick();
  ASSERT_EQ(w.world.Platform.AskedLog.size(), 1u);
  EXPECT_EQ(w.world.Platform.AskedLog[0].text, w.settings.Messages.NoFreeContour);
  EXPECT_TRUE(w.main.GroupBoxEvol.Visible);
  EXPECT_EQ(static_cast<std::size_t>(w.main.Buffer.Count), gear1);
  EXPECT_TRUE(w.geom.ContourTexts[254].empty());
}

}  // namespace gear_pair_test
