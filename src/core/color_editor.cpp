#include "core/color_editor.h"

#include "core/forms.h"
#include "ui/keys.h"
#include "ui/platform.h"

ColorEditor::ColorEditor(std::span<const ColorRoleT> Roles) : roles_(Roles) {
  GroupBoxColor.Visible = false;
  for (ui::ScrollBar* bar : {&ScrollBarColorR, &ScrollBarColorG, &ScrollBarColorB}) {
    bar->Min = 0;
    bar->Max = 255;
    bar->SmallChange = 10;
    bar->LargeChange = 5;
  }
  ScrollBarColorR.LargeChange = 10;
}

ui::Color* ColorEditor::ColorRole(int Index) const {
  if (Index < 0 || Index >= static_cast<int>(roles_.size()) || !FormaSettings) return nullptr;
  return &(FormaSettings.get()->*roles_[static_cast<std::size_t>(Index)].Setting);
}

ui::Color ColorEditor::EscColor(int Index) const {
  if (Index < 0 || Index >= static_cast<int>(roles_.size())) return ui::clBlack;
  const ColorRoleT& role = roles_[static_cast<std::size_t>(Index)];
  return role.HasEscColor ? role.EscColor : ui::clBlack;
}

void ColorEditor::SpeedButtonColorClick() {
  GroupBoxColor.Visible = !GroupBoxColor.Visible;
  if (GroupBoxColor.Visible) ColorPanelOpened();
  ColorPanelChanged();
}

void ColorEditor::SpeedButtonColorCloseClick() {
  GroupBoxColor.Visible = false;
  ColorPanelChanged();
}

void ColorEditor::SetBarsToZero() {
  for (ui::ScrollBar* bar : {&ScrollBarColorR, &ScrollBarColorG, &ScrollBarColorB}) bar->Position = 0;
}

void ColorEditor::StoreColor() {
  if (ui::Color* role = ColorRole(ComboBoxColor.ItemIndex)) *role = PanelColor.Color;
}

void ColorEditor::ComboBoxColorSelect() {
  if (ComboBoxColor.Tag != 0) return;
  if (const ui::Color* role = ColorRole(ComboBoxColor.ItemIndex)) PanelColor.Color = *role;
  // The bars' own scroll handler must not store their zeros.
  for (ui::ScrollBar* bar : {&ScrollBarColorR, &ScrollBarColorG, &ScrollBarColorB}) bar->Tag = 1;
  SetBarsToZero();
  for (ui::ScrollBar* bar : {&ScrollBarColorR, &ScrollBarColorG, &ScrollBarColorB}) bar->Tag = 0;
  ColorPanelChanged();
}

void ColorEditor::ScrollBarColorRScroll() {
  if (ScrollBarColorR.Tag == 1 || ScrollBarColorG.Tag == 1 || ScrollBarColorB.Tag == 1) return;
  PanelColor.Color = ScrollBarColorR.Position + ScrollBarColorG.Position * 256 + ScrollBarColorB.Position * 65536;
  StoreColor();
  ColorPanelChanged();
}

void ColorEditor::ScrollBarColorRMouseLeave() { FocusComboBoxColor(); }

void ColorEditor::ComboBoxColorKeyDown(int& Key) {
  if (Key == ui::VK_RETURN) {
    ui::Color chosen = PanelColor.Color;
    if (!ui::platform().chooseColor(chosen)) return;
    PanelColor.Color = chosen;
  } else if (Key == ui::VK_ESCAPE) {
    ResetChosenColor();
    return;
  }
  SetBarsToZero();
  StoreColor();
  ColorPanelChanged();
}

void ColorEditor::ResetChosenColor() {
  const int role = ComboBoxColor.ItemIndex;
  if (ColorRole(role) && roles_[static_cast<std::size_t>(role)].HasEscColor) PanelColor.Color = EscColor(role);
  SetBarsToZero();
  StoreColor();
  ColorPanelChanged();
}

void ColorEditor::DefaultClick() {
  ComboBoxColor.ItemIndex = -1;
  SetBarsToZero();
  FormaSettings->ActionDefaultExecute();
  ColorPanelChanged();
}
