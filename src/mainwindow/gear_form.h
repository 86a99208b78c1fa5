#pragma once
// The main window's gear pair: the involute pair the gear dialog computed and
// shows, and the dialog's controls.
//
// The main form is a chain of concerns, each built on the ones it uses:
// gear < view < buffer < simulation < panels < project < TForma. The gear
// pair comes first because the view fits, draws and picks its preview and
// the pair needs nothing of the view. A concern reaches a later one only
// through Main(), which is rare and stands out.
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "machining/program_form.h"
#include "ui/controls.h"
#include "ui/form.h"

class TForma;

class MainGearForm : public ui::Form, public TFormaProgram {
public:
  // The involute gear pair shown by the gear dialog; Module 0 = none.
  struct GearPairT {
    double PressureAngle = 0;
    std::int32_t Teeth1 = 0, Teeth2 = 0;
    double PitchRadius1 = 0, TipRadius1 = 0, BaseRadius1 = 0, FilletRadius1 = 0, RootRadius1 = 0;
    double PitchRadius2 = 0, TipRadius2 = 0, BaseRadius2 = 0, FilletRadius2 = 0, RootRadius2 = 0;
    double PairType = 0;
    double Module = 0;
    double CentreDistance = 0;
    std::array<double, 4> ActionLine{};
  };
  GearPairT GearPair;

  // The Tools menu's item and the gear dialog.
  ui::Action PEvolw;
  ui::Panel GroupBoxEvol;
  ui::Action ButtonEvolStart, ButtonEvolParam, ButtonEvolAdd, ButtonEvolClose;

  void ResetGearPreview();
  // While the gear dialog shows a computed pair the repaint tick only repaints.
  bool GearPairShown() const { return GroupBoxEvol.Visible && GearPair.Module != 0; }

  // The controls whose click this concern handles, by object name.
  static const ui::HandlerTable<MainGearForm>& GearHandlers();

protected:
  MainGearForm() : ui::Form("TForma") {}

  // The whole main form, for the rare call into a concern built on this one.
  TForma& Main();
  const TForma& Main() const;
};
