#pragma once
// The colour panel that several windows float over their drawings: a colour
// role chosen in a list, its colour set by three RGB bars, by the colour
// dialog or by the role's standard colour, and written at once into the
// settings window's colour of that role. Each window brings its own table of
// roles; the window shows the change.
#include <span>

#include "core/settings_form.h"
#include "ui/colors.h"
#include "ui/controls.h"

class ColorEditor {
public:
  // A role of ComboBoxColor: the setting it writes and the colour Esc puts
  // there (not always the setting's standard colour); a role without one
  // takes the sample's colour on Esc.
  struct ColorRoleT {
    ui::Color TFormaSettings::*Setting;
    ui::Color EscColor;
    bool HasEscColor = true;
  };

  explicit ColorEditor(std::span<const ColorRoleT> Roles);
  virtual ~ColorEditor() = default;

  // ---- Controls ----

  // The panel, hidden until SpeedButtonColor opens it.
  ui::Panel GroupBoxColor;
  // The colour being edited.
  struct {
    ui::Color Color = ui::clBlack;
  } PanelColor;
  ui::ComboBox ComboBoxColor;
  // 0..255 each; red, green and blue of the colour.
  ui::ScrollBar ScrollBarColorR, ScrollBarColorG, ScrollBarColorB;
  ui::Action SpeedButtonColor, SpeedButtonColorClose;
  // "Стандарт" ("Standard") of the panel's pop-up menu.
  ui::Action Default;

  // ---- Handlers ----

  // Opens or closes the panel.
  void SpeedButtonColorClick();
  void SpeedButtonColorCloseClick();
  // Shows the chosen role's colour; the bars go to 0 without storing.
  void ComboBoxColorSelect();
  // Enter: the colour dialog; Esc: the role's Esc colour; then for every key
  // the bars go to 0 and the colour is stored.
  void ComboBoxColorKeyDown(int& Key);
  // The colour of the three bars, stored; ignored while a bar's tag is 1.
  void ScrollBarColorRScroll();
  void ScrollBarColorRMouseLeave();
  // Every colour back to the settings' standard.
  void DefaultClick();
  // The chosen role back to its Esc colour (a role without one keeps the
  // sample's), the bars at 0, stored.
  void ResetChosenColor();

  // The setting of a role, or null for no role (or without settings).
  ui::Color* ColorRole(int Index) const;
  // The role's Esc colour; black for no role or a role without one.
  ui::Color EscColor(int Index) const;

protected:
  // The window shows the panel's state and repaints its drawing.
  virtual void ColorPanelChanged() = 0;
  // The panel was opened: the window brings it to the front.
  virtual void ColorPanelOpened() = 0;
  // ComboBoxColor is to take the keyboard focus.
  virtual void FocusComboBoxColor() = 0;

private:
  void SetBarsToZero();
  // Writes PanelColor into the selected role's setting.
  void StoreColor();

  std::span<const ColorRoleT> roles_;
};
