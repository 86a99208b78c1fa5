#pragma once
// The model window's view: where the picture is seen from (the view angles,
// zoom, pan and pole, the saved scene), the model's box that the view fits,
// the rotation box, the zoom buttons and the angle text, the floating tool
// boxes, and the window's own state.
//
// The model form is a chain of concerns, each built on the ones it uses:
// view < pick < frame < extract < section < transform < placement <
// navigation < TFormaModel. The view comes first because every other
// concern turns, fits or repaints the picture and the view needs none of
// them.
#include <array>
#include <cstdint>
#include <string>

#include "core/color_editor.h"
#include "model3d/model_store.h"
#include "ui/colors.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/keys.h"

class ModelViewForm : public ui::Form, public ModelArrays, public ColorEditor {
public:
  // Models are opened in PathModel, else PathProject. OpenDialog's file name
  // is the loaded model.
  ui::FileDialog OpenDialog;

  // Visible exactly while a load runs; hiding it asks the load to stop. Its
  // tag holds the total, PanelProgressLeft's tag the steps done and its width
  // the bar.
  ui::Panel PanelProgress;
  ui::Panel PanelProgressLeft;

  ui::Action ActionReferens;
  ui::Action SpeedButtonPolus, SpeedButtonRotFix, SpeedButtonRotFixAbort, SpeedButtonRot;
  // The 30° buttons (tag 0 at rest).
  ui::Action SpeedButtonRotA, SpeedButtonRotB, SpeedButtonRotC, SpeedButtonRotAA, SpeedButtonRotBB,
      SpeedButtonRotCC;
  ui::Action SpeedButtonMinus, SpeedButtonPlus;
  // "a=0", "b=0", "c=0": tags 1, 2, 3 name the angle.
  ui::Action SpeedButtonA, SpeedButtonB, SpeedButtonC;
  ui::Action ButtonRotClose;

  // The floating tool boxes.
  ui::Panel GroupBoxPlan, GroupBoxRot, GroupBoxView, GroupBoxSelectDrill;
  ui::Edit Edit;  // the view angles as text
  // The view angles in whole degrees, -360..360.
  ui::ScrollBar ScrollBarRotA, ScrollBarRotB, ScrollBarRotC;

  // View state.
  struct AnglesT {
    double A = 0, B = 0, C = 0;
    friend bool operator==(const AnglesT&, const AnglesT&) = default;
  };
  static constexpr AnglesT NoAngles{NoValue, NoValue, NoValue};
  double Zoom = 1.0, ZoomMax = 1000.0, ZoomMin = 0.001;
  double PanX = 0, PanY = 0;
  AnglesT ViewAngles;       // degrees
  AnglesT FixedViewAngles;  // degrees
  PointT Pole = NoPoint;
  PointT PoleNormal = NoPoint;
  int PickX = -1, PickY = -1;
  int DownX = 0, DownY = 0;
  int LastX = 0, LastY = 0;
  struct SavedSceneT {
    PointT PoleNormal = NoPoint;
    PointT Pole = NoPoint;
    double ScrollBarRotA = 0, ScrollBarRotB = 0, ScrollBarRotC = 0;
    double PanX = 0, PanY = 0;
    double Zoom = 1.0;
    AnglesT ViewAngles = NoAngles;
  };
  SavedSceneT SavedScene;

  // MaxX, MaxY, MaxZ, MinX, MinY, MinZ; each Min above its Max when empty.
  struct ModelBoxT {
    double MaxX = -NoValue, MaxY = -NoValue, MaxZ = -NoValue;
    double MinX = NoValue, MinY = NoValue, MinZ = NoValue;
  };
  ModelBoxT ModelBox;
  bool ModelBoxValid() const;

  // The point turned about X by A, then about Y by B, then about Z by C
  // (radians, right-handed). The outputs may be the inputs.
  static void RotatePointXYZ(double A, double B, double C, double X, double Y, double Z, double& X1, double& Y1,
                             double& Z1);

  // The 5 × 5 edit without a border that takes the keyboard for the view.
  struct {
    int Left = 0, Top = 0;
    bool Visible = true;
    bool Focused = false;
    ui::Color Color = 0;
  } EditFocus;
  // Where EditInfo stands in the window (the window tells).
  int EditInfoLeft = 0, EditInfoTop = 0;

  // The window's own state: its client size, colour, whether it takes
  // input, full screen (no border, no menu), the reduced title-bar icons of
  // the main window's modal run, and staying over the main window.
  int ClientWidth = 0, ClientHeight = 0;
  ui::Color Color = 0;
  bool WindowEnabled = true;
  bool MenuShown = true;
  bool FullScreen = false;
  bool Maximized = false;
  bool ReducedBorderIcons = false;
  bool StayOnTop = false;
  // Requests the window carries out at its next refresh.
  bool FocusEditFocus = false;
  bool FocusComboBox = false;
  bool FocusScaleX = false;
  bool FocusListBoxFace = false;
  bool FocusCheckListBoxClosed = false;
  bool ColorBoxToFront = false;
  // The tool box to bring to the front, or null.
  ui::Panel* BoxToFront = nullptr;
  // The last key and modifiers pressed, 0 after the release.
  int LastKey = 0;
  ui::ShiftState LastShift = 0;
  // The font size of the focused text control, changed by Ctrl+wheel.
  int TextFontSize = 10;

  // The window's reset operations, each of the state it names.
  void ResetPole();
  void ResetZoomAndPan();
  void ResetViewAngles();
  void ResetFixedViewAngles();
  void ResetRotationButtons();
  void HideToolBoxes();

  // "Вернуть" ("Zoom All"): the view angles, pan and zoom back to their start.
  void ActionReferensExecute();

  // Tool boxes.
  void SpeedButtonRotClick();
  void ButtonRotCloseClick();
  // The drag of the five boxes: Box is the box pressed, X, Y in its
  // coordinates.
  void GroupBoxColorMouseDown(ui::Panel& Box, int X, int Y);
  void GroupBoxColorMouseMove(ui::Panel& Box, ui::ShiftState Shift, int X, int Y);
  // Rotation box, 30° buttons, zoom buttons.
  void ShowViewAngles();
  void SpeedButtonAClick(int Tag);
  void SpeedButtonRotAClick(const ui::Action& Button);
  // The handlers of the buttons "a=0".."c=0" and "A+".."C-".
  template <int Tag>
  void SpeedButtonAxisZeroClick() {
    SpeedButtonAClick(Tag);
  }
  template <ui::Action ModelViewForm::*Button>
  void SpeedButtonRotItemClick() {
    SpeedButtonRotAClick(this->*Button);
  }
  void SpeedButtonPlusClick();
  void SpeedButtonMinusClick();
  void EditChange();
  void SpeedButtonRotFixClick();
  void SpeedButtonRotFixAbortClick();
  void SpeedButtonPolusClick();
  void ClampZoom();
  void ScrollBarRotAScroll();
  // "Цвет" ("Color") here brings the colour box to the front whether it
  // opens or closes, so it comes back above the other boxes.
  void SpeedButtonColorClick();
  // The angle text of the rotation bars: "a" A, two blanks, "b" B, two
  // blanks, "c" C, each with 3 decimals.
  std::string RotationBarText() const;

  // The controls whose click (or change) this concern handles, by object name.
  static const ui::HandlerTable<ModelViewForm>& ViewHandlers();

protected:
  ModelViewForm();

  void ColorPanelChanged() override { Repaint(); }
  void ColorPanelOpened() override { ColorBoxToFront = true; }
  void FocusComboBoxColor() override { FocusComboBox = true; }

  // A rotation bar moved by Delta degrees, kept within its range.
  static void TurnBar(ui::ScrollBar& Bar, double Delta);
  void ToggleToolBox(ui::Panel& Box);
};
