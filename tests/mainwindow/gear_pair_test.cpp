// The involute gear pair: the construction of both gears, the parameter
// list, the dialog's commands and the meshing preview's placement.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "contours/geom_form.h"
#include "core/daten_form.h"
#include "core/settings_form.h"
#include "mainwindow/main_form.h"
#include "ncoutput/stringgrid_form.h"
#include "support/command_log.h"
#include "support/world.h"

namespace gear_pair_test {

constexpr double kPi = std::numbers::pi;

struct GearWorld {
  World world;
  TForma& main = world.create<TForma>();
  TFormaDaten& daten = world.create<TFormaDaten>();
  TFormaGeom& geom = world.create<TFormaGeom>();
  TFormaStringGrid& grid = world.create<TFormaStringGrid>();
  TFormaSettings& settings = world.create<TFormaSettings>();
  ui::testing::RecordingView mainView{main};

  GearWorld() {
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

double Distance(kernel::Point a, kernel::Point b) { return std::hypot(a.x - b.x, a.y - b.y); }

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
}  // namespace gear_pair_test
