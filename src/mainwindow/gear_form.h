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
#include <string>
#include <utility>
#include <vector>

#include "core/geometry_kernel.h"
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
  ui::ComboBox ComboBoxEvolModul, ComboBoxEvolAngl, ComboBoxEvolEqud, ComboBoxEvolCount1, ComboBoxEvolCount2,
      ComboBoxEvolRund1, ComboBoxEvolRund2;
  // Down: gear 2 is an internal gear.
  ui::Action SpeedButtonEvolTyp;
  // The turn of the pair in the preview, in degrees.
  ui::ScrollBar ScrollBarEvol;
  ui::Action ButtonEvolStart, ButtonEvolParam, ButtonEvolAdd, ButtonEvolClose;
  // The pair's parameter list, kept by the dialog itself: the repaint chain
  // and the other users of the main window's scratch text cannot empty it.
  std::vector<std::string> EvolParameters;

  void ResetGearPreview();
  // While the gear dialog shows a computed pair the repaint tick only repaints.
  bool GearPairShown() const { return GroupBoxEvol.Visible && GearPair.Module != 0; }

  // ---- The dialog ----

  // "Эвольвента" ("Evolvente"): opens a milling project when none is open, then shows or
  // hides the dialog.
  void PEvolwClick();
  // Computes the pair anew from the dialog's values; also every combo
  // change and the internal toggle.
  void ButtonEvolStartClick();
  // The parameter list in the memo window.
  void ButtonEvolParamClick();
  // Stores both gears as contours.
  void ButtonEvolAddClick();
  // Hides the dialog; the project's contours return.
  void ButtonEvolCloseClick();
  void ScrollBarEvolScroll();

  // Builds gear 1 or 2 of the pair from the dialog's values into the
  // contour store; gear 2, which must follow gear 1 in the same compute,
  // finishes the pair (both gears as contours 1 and 2, clockwise) and writes
  // the parameter list. False when a value is out of range or a crossing of
  // the construction is missing.
  bool BuildGearPair(int gear);

  // ---- The meshing preview ----

  // What the preview shows at the scroll bar's position: the fit, the
  // drawing and the pick all place the pair through it, so that the pick
  // offers exactly what is drawn.
  struct GearPreviewT {
    // The scroll bar stands above its lowest position: the gears mesh,
    // turned, with the construction drawn; else they stand as stored.
    bool Meshing = false;
    double Phi1 = 0, Phi2 = 0;
    // The centre distance; 0 while not meshing.
    double A = 0;
    // The construction lines: the line of centres (while a > 0.001) and the
    // line of action; none while not meshing.
    std::vector<ElementGeometry> Lines;
    // The base circles (full arcs) of both gears, drawn while meshing.
    std::vector<ElementGeometry> Circles;
  };
  GearPreviewT GearPreview() const;
  // Where an element of gear contour 1 or 2 stands in the preview.
  ElementGeometry PlaceGearElement(const GearPreviewT& preview, std::int32_t contour, ElementGeometry e) const;

  // The controls whose click this concern handles, by object name.
  static const ui::HandlerTable<MainGearForm>& GearHandlers();

protected:
  MainGearForm();

  // The whole main form, for the rare call into a concern built on this one.
  TForma& Main();
  const TForma& Main() const;

private:
  // The dialog is hidden: the store gets the project's contours back.
  void PairLeftTheStore();
  // The flank offset |E|·m as last read; a text without the value keeps it.
  double EvolFlankOffset = 0;
};
