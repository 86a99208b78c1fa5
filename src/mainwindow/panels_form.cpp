#include "mainwindow/panels_form.h"

#include <algorithm>
#include <cmath>

#include "core/daten_form.h"
#include "core/forms.h"
#include "core/input_form.h"
#include "core/novalue.h"

namespace {

// The colour roles of the main window's colour panel, in the order of
// ComboBoxColor. Esc on "Коррекция слева" ("Left radius correction") gives blue, not its standard olive.
constexpr ColorEditor::ColorRoleT kMainColorRoles[] = {
    {&TFormaSettings::ColorCursor, ui::clRed},
    {&TFormaSettings::ColorBrush, ui::clBlack},
    {&TFormaSettings::ColorDefault, ui::clWhite},
    {&TFormaSettings::ColorDefaultAdditional, ui::clFuchsia},
    {&TFormaSettings::ColorSelect, ui::clYellow},
    {&TFormaSettings::ColorContCreate, ui::clFuchsia},
    {&TFormaSettings::ColorEnabled, ui::clGray},
    {&TFormaSettings::ColorToolType1, ui::clBlue},
    {&TFormaSettings::ColorToolType2, ui::clLime},
    {&TFormaSettings::ColorToolMax, ui::clFuchsia},
    {&TFormaSettings::ColorToolDrill, ui::clAqua},
    {&TFormaSettings::ColorToolThread, ui::clOlive},
    {&TFormaSettings::ColorTextNormal, ui::clAqua},
    {&TFormaSettings::ColorTextMessage, ui::clYellow},
};

}  // namespace

MainPanelsForm::MainPanelsForm() : ColorEditor(kMainColorRoles) {
  // The simulation's colour schemes.
  ScrollBarColor.Min = 0;
  ScrollBarColor.Max = 6;
  ScrollBarColor.Position = 0;
  Texts["LabeledEditDiametr"].Hint = "D1..D10";
}

void MainPanelsForm::ClearExternalSelection() {
  ActionGroupBlockEdge.Enabled = false;
  ActionGroupHoleDelete.Enabled = false;
  ActionGroupHolePath.Enabled = false;
  ActionGroupKontPath.Enabled = false;
  HoleRadius = 0;
  for (const std::int32_t kind : {kModelPick, kSketchPick, kDxfPick})
    if (ExternalGeometry* source = ExternalSource(kind)) source->ClearGroupMarks();
}

// ---- The colour panel ----

void MainPanelsForm::ColorPanelChanged() { Repaint(); }

void MainPanelsForm::ColorPanelOpened() { FrontPanel = &GroupBoxColor; }

void MainPanelsForm::FocusComboBoxColor() {
  ComboBoxColorFocusRequest = true;
  Repaint();
}

// ---- The grid dialog ----

void MainPanelsForm::SpeedButtonGridClick() {
  HideGrid();
  Repaint();
  TFormaInput* input = FormaInput.ifCreated();
  TFormaDaten* daten = FormaDaten.ifCreated();
  if (!input || !daten) return;
  const auto number = [](double v) { return DataTextServices::FormatNumber(3, v); };
  std::string answer = number(Grid.X1) + " " + number(Grid.X2) + " " + number(Grid.Y1) + " " + number(Grid.Y2) +
                       " " + number(Grid.Spacing);
  const auto hint = Texts.find("SpeedButtonGrid");
  const std::string caption =
      hint != Texts.end() && !hint->second.Hint.empty() ? hint->second.Hint : std::string("Показать сетку");
  for (;;) {
    if (!input->InputText(caption, "x1...x2...y1...y2...l", answer)) return;
    daten->GetKeywordValue(answer, "");
    const double x1 = daten->Values[1], x2 = daten->Values[2], y1 = daten->Values[3], y2 = daten->Values[4],
                 l = daten->Values[5];
    if (l != NoValue && x1 != x2 && y1 != y2 && l >= 0.1) {
      Grid.X1 = std::min(x1, x2);
      Grid.X2 = std::max(x1, x2);
      Grid.Y1 = std::min(y1, y2);
      Grid.Y2 = std::max(y1, y2);
      Grid.Spacing = l;
      break;
    }
  }
  Grid.Shown = true;
  Repaint();
}

// ---- The floating boxes ----

void MainPanelsForm::GroupBoxColorMouseDown(ui::Panel& Box, int X, int Y) {
  BoxDragX = X;
  BoxDragY = Y;
  FrontPanel = &Box;
  Repaint();
}

void MainPanelsForm::GroupBoxColorMouseMove(ui::Panel& Box, ui::ShiftState Shift, int X, int Y) {
  if (Shift != ui::ssLeft) return;
  Box.Left += X - BoxDragX;
  Box.Top += Y - BoxDragY;
  Repaint();
}

void MainPanelsForm::GroupBoxOptionEnter() {
  const int q = StatusBar.Width / 10;
  for (int i = 0; i <= 4; ++i)
    StatusBar.Panels[static_cast<std::size_t>(i)].Width = static_cast<int>(std::nearbyint(q * 0.75));
  StatusBar.Panels[5].Width = 2 * q;
  StatusBar.Panels[6].Width = 2 * q;
  Repaint();
}

const ui::HandlerTable<MainPanelsForm>& MainPanelsForm::PanelsHandlers() {
  // The hole list gets its handlers with its commands.
  static const ui::HandlerTable<MainPanelsForm> handlers = {
      {"SpeedButtonColor", &MainPanelsForm::SpeedButtonColorClick},
      {"SpeedButtonColorClose", &MainPanelsForm::SpeedButtonColorCloseClick},
      {"ComboBoxColor", &MainPanelsForm::ComboBoxColorSelect},
      {"ScrollBarColorR", &MainPanelsForm::ScrollBarColorRScroll},
      {"ScrollBarColorG", &MainPanelsForm::ScrollBarColorRScroll},
      {"ScrollBarColorB", &MainPanelsForm::ScrollBarColorRScroll},
      {"Default", &MainPanelsForm::DefaultClick},
      {"SpeedButtonGrid", &MainPanelsForm::SpeedButtonGridClick},
  };
  return handlers;
}
