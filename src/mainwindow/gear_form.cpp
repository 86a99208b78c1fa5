// The gear dialog: its controls, its commands and the meshing preview.
#include "mainwindow/gear_form.h"

#include <cmath>
#include <numbers>
#include <string>

#include "contours/geom_form.h"
#include "core/data_text.h"
#include "core/forms.h"
#include "core/memo_form.h"
#include "core/settings_form.h"
#include "core/textfile.h"
#include "ui/platform.h"
#include "mainwindow/main_form.h"

namespace {

constexpr double kPi = std::numbers::pi;
// The line of centres is drawn only for a pair whose centres lie apart.
constexpr double kShownCentreDistance = 0.001;

// "prefix0", "prefix0.05", "prefix0.10", … "prefix0.50".
std::vector<std::string> Twentieths(const std::string& prefix) {
  std::vector<std::string> items{prefix + "0"};
  for (int k = 1; k <= 10; ++k) {
    const int hundredths = 5 * k;
    items.push_back(prefix + "0." + (hundredths < 10 ? "0" : "") + std::to_string(hundredths));
  }
  return items;
}

std::vector<std::string> Teeth(const std::string& prefix) {
  std::vector<std::string> items;
  for (int z = 17; z <= 100; ++z) items.push_back(prefix + std::to_string(z));
  return items;
}

void Fill(ui::ComboBox& box, std::vector<std::string> items, const std::string& shown) {
  box.Items = std::move(items);
  for (std::size_t i = 0; i < box.Items.size(); ++i)
    if (box.Items[i] == shown) box.ItemIndex = static_cast<int>(i);
  box.Text = shown;
}

}  // namespace

MainGearForm::MainGearForm() : ui::Form("TForma") {
  Fill(ComboBoxEvolModul,
       {"m0.2", "m0.25", "m0.3", "m0.4", "m0.5", "m0.6", "m0.7", "m0.8", "m0.9", "m1", "m1.25", "m1.5", "m2", "m2.5",
        "m3", "m4", "m5", "m6", "m8", "m10", "m12", "m16"},
       "m1");
  std::vector<std::string> angles;
  for (int a = 15; a <= 25; ++a) angles.push_back("a" + std::to_string(a));
  Fill(ComboBoxEvolAngl, std::move(angles), "a20");
  Fill(ComboBoxEvolEqud, Twentieths("e"), "e0");
  Fill(ComboBoxEvolCount1, Teeth("z1="), "z1=20");
  Fill(ComboBoxEvolCount2, Teeth("z2="), "z2=40");
  Fill(ComboBoxEvolRund1, Twentieths("r1="), "r1=0");
  Fill(ComboBoxEvolRund2, Twentieths("r2="), "r2=0");
  ScrollBarEvol.Min = 0;
  ScrollBarEvol.Max = 360;
  ButtonEvolParam.Enabled = false;
  ButtonEvolAdd.Enabled = false;
}

void MainGearForm::ResetGearPreview() { GearPair = {}; }

// ---- The dialog ----

void MainGearForm::PEvolwClick() {
  TForma& main = Main();
  if (main.ProjectType == 0) main.StartProject(3);
  if (TFormaMemo* memo = FormaMemo.ifCreated()) memo->GeometryEditMode = 0;
  GroupBoxEvol.Visible = !GroupBoxEvol.Visible;
  if (!GroupBoxEvol.Visible) {
    // The project's contours take the pair's place in the store.
    PairLeftTheStore();
    main.TimerRepaint.armOnce();
  }
  Repaint();
}

void MainGearForm::PairLeftTheStore() {
  // Shown again, the dialog must not turn the project's contours 1 and 2
  // as if they were the gears: it shows a pair once one is computed.
  GearPair.Module = 0;
}

void MainGearForm::ButtonEvolStartClick() {
  ButtonEvolParam.Enabled = false;
  ButtonEvolAdd.Enabled = false;
  ClearProgram();
  ResetGearPreview();
  // A gear 1 left behind by a failed gear 2 must not be appended again.
  Main().ClearOffsetBuffer();
  EvolParameters.clear();
  if (!BuildGearPair(1) || !BuildGearPair(2)) {
    // No pair exists: the preview shows none.
    GearPair.Module = 0;
    return;
  }
  if (!EvolParameters.empty()) {
    ButtonEvolParam.Enabled = true;
    ButtonEvolAdd.Enabled = true;
  }
  Repaint();
}

void MainGearForm::ButtonEvolParamClick() {
  TFormaMemo* memo = FormaMemo.ifCreated();
  if (EvolParameters.empty() || !memo) return;
  memo->Memo.Lines = EvolParameters;
  // A list to read: nothing to save.
  memo->Panel.Visible = false;
  memo->Show();
}

void MainGearForm::ButtonEvolAddClick() {
  TForma& main = Main();
  for (const int gear : {1, 2}) {
    main.ClearContourBuffer();
    // Storing gear 1 compiled the project's contours into the store.
    ButtonEvolStartClick();
    if (!ButtonEvolAdd.Enabled) return;
    const TFormaGeom& geom = *FormaGeom;
    for (std::int32_t i = 1; i <= geom.ElementCount; ++i) {
      const TFormaGeom::GeomT* e = geom.Element(i);
      if (!e || e->Contour != gear) continue;
      if (!main.AddBufferElement()) return;
      main.CurrentBufferElement->ElementType = e->ElementType;
      main.CurrentBufferElement->Geometry = e->Geometry;
    }
    if (!main.BufferToContourText()) return;
    int slot = 0;
    if (!main.StoreContourText(textfile::JoinLines(main.ScratchText), slot)) {
      ui::showMessage(FormaSettings->Messages.NoFreeContour, Application.Title);
      return;
    }
  }
  main.ClearContourBuffer();
  main.ScratchText.clear();
  GroupBoxEvol.Visible = false;
  PairLeftTheStore();
  Repaint();
}

void MainGearForm::ButtonEvolCloseClick() {
  GroupBoxEvol.Visible = false;
  if (TFormaGeom* geom = FormaGeom.ifCreated()) geom->FreeElements();
  PairLeftTheStore();
  Main().RefreshView(0);
}

void MainGearForm::ScrollBarEvolScroll() { Repaint(); }

// ---- The meshing preview ----

MainGearForm::GearPreviewT MainGearForm::GearPreview() const {
  GearPreviewT p;
  const GearPairT& g = GearPair;
  if (ScrollBarEvol.Position <= ScrollBarEvol.Min || g.Teeth1 == 0 || g.Teeth2 == 0) return p;
  p.Meshing = true;
  p.Phi1 = ScrollBarEvol.Position * kPi / 180;
  p.Phi2 = g.Teeth1 * p.Phi1 / g.Teeth2;
  p.A = g.CentreDistance;
  if (p.A > kShownCentreDistance) p.Lines.push_back({kLineType, 0, 0, p.A, 0, 0});
  p.Lines.push_back({kLineType, g.ActionLine[0], g.ActionLine[1], g.ActionLine[2], g.ActionLine[3], 0});
  p.Circles.push_back({kArcType, 0, 0, g.BaseRadius1, 0, 2 * kPi});
  p.Circles.push_back({kArcType, p.A, 0, g.BaseRadius2, 0, 2 * kPi});
  return p;
}

ElementGeometry MainGearForm::PlaceGearElement(const GearPreviewT& preview, std::int32_t contour,
                                               ElementGeometry e) const {
  if (preview.A == 0) return e;
  const GearPairT& g = GearPair;
  if (contour == 1) return kernel::Rotated(e, preview.Phi1 + kPi / g.Teeth1, {0, 0});
  if (contour != 2) return e;
  if (g.PairType == 1)
    return kernel::Moved(kernel::Rotated(e, 2 * kPi / g.Teeth2 + kPi - preview.Phi2, {0, 0}), preview.A, 0);
  if (g.PairType == 2)
    return kernel::Moved(kernel::Rotated(e, kPi / g.Teeth2 + preview.Phi2, {0, 0}), g.PitchRadius1 - g.PitchRadius2, 0);
  return e;
}

const ui::HandlerTable<MainGearForm>& MainGearForm::GearHandlers() {
  static const ui::HandlerTable<MainGearForm> handlers = {
      {"PEvolw", &MainGearForm::PEvolwClick},
      {"ButtonEvolStart", &MainGearForm::ButtonEvolStartClick},
      {"ComboBoxEvolModul", &MainGearForm::ButtonEvolStartClick},
      {"ComboBoxEvolAngl", &MainGearForm::ButtonEvolStartClick},
      {"ComboBoxEvolEqud", &MainGearForm::ButtonEvolStartClick},
      {"ComboBoxEvolCount1", &MainGearForm::ButtonEvolStartClick},
      {"ComboBoxEvolCount2", &MainGearForm::ButtonEvolStartClick},
      {"ComboBoxEvolRund1", &MainGearForm::ButtonEvolStartClick},
      {"ComboBoxEvolRund2", &MainGearForm::ButtonEvolStartClick},
      {"SpeedButtonEvolTyp", &MainGearForm::ButtonEvolStartClick},
      {"ButtonEvolParam", &MainGearForm::ButtonEvolParamClick},
      {"ButtonEvolAdd", &MainGearForm::ButtonEvolAddClick},
      {"ButtonEvolClose", &MainGearForm::ButtonEvolCloseClick},
      {"ScrollBarEvol", &MainGearForm::ScrollBarEvolScroll},
  };
  return handlers;
}
