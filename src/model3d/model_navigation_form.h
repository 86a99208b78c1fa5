#pragma once
// Finding one's way in the model window: the mouse, wheel and keys that pan,
// zoom and turn the picture, the window's events and its closing, Esc's step
// back, full screen and the embedded mode, the selection modes, the scenes,
// and the menus that belong to no feature (language, help, the file
// manager).
#include <string>

#include "model3d/model_placement_form.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/keys.h"

class ModelNavigationForm : public ModelPlacementForm {
public:
  // Interface language selector: items de, en, ru (LanguageIndex).
  ui::ComboBox ComboBoxLanguage;
  ui::Action PFile, PClose, ActionManager, Info, HelpAbout, HelpPdf, PModus, PScene, PScenePol, PSceneSave,
      PSceneRef, PScenePlan, PSceneScale;
  ui::Action SpeedButtonSelectFace, SpeedButtonGrafRotAB, SpeedButtonGrafRotC, SpeedButtonParent;
  // The info line's panel at the bottom, the two tool-bar rows and the
  // language box's panel.
  ui::Panel PanelInfo, ToolBarWindow, PanelLang;
  // "Сжать графику" ("Optimize graphics"): 50..200, shown by its scene command.
  ui::ScrollBar ScrollBarScaleX;
  // A close asked during a load: the window closes once the load ended.
  bool CloseAfterLoad = false;

  void FormShow();
  void FormResize();
  void PModusClick();
  void EnterFullScreen();
  void LeaveFullScreen();
  // Esc's step back: the last point of the three-point placement taken back,
  // else the picks reset and a running load cancelled.
  void StepBack();
  void SpeedButtonSelectFaceClick();
  void SelectPlanClick();
  // The four selection modes are radio items: the chosen one is checked.
  template <ui::Action ModelPickForm::*Mode>
  void SelectModeClick() {
    for (ui::Action* item : {&SelectPlan, &SelectRot, &SelectBlock, &SelectLine}) item->Checked = false;
    (this->*Mode).Checked = true;
    SelectPlanClick();
  }
  // Makes the window a tool window of the main window, once.
  void SetModelEmbeddedMode();
  // Which of the command-state table's model conditions hold.
  bool ModelHasContent() const;
  bool ModelHasFaces() const { return FaceCount > 0; }

  // Language, help, file manager, closing.
  void ComboBoxLanguageChange();
  void HelpAboutClick();
  void HelpPdfClick();
  void ActionManagerExecute();
  void PCloseClick();

  // Navigation: Shift holds the buttons and modifier keys (ui::ShiftFlag).
  void FormMouseDown(ui::ShiftState Shift, int X, int Y);
  void FormMouseMove(ui::ShiftState Shift, int X, int Y);
  void FormMouseUp(int X, int Y);
  // Delta > 0: a notch away from the user.
  void FormMouseWheel(ui::ShiftState Shift, int Delta);
  void FormKeyDown(int& Key, ui::ShiftState Shift);
  void FormKeyPress(int& Key);
  void FormKeyUp();
  void FormDblClick();
  void FormActivate();
  void FormClick();
  void FormMouseActivate();
  void FormClose();
  void FormCloseQuery(bool& CanClose);
  void ScrollBarScaleXEnter();
  void ScrollBarScaleXScroll();
  // The bars of the hidden test panel and the text bar only draw again.
  void ScrollBarTestScroll();
  void ScrollBarSectorScroll();
  void ScrollBarTextScroll();
  void ScrollBarScaleXExit();
  // Scenes.
  void PScenePolClick();
  void PScenePlanClick();
  void PSceneSaveClick();
  void PSceneRefClick();
  void PSceneScaleClick();

  // The controls whose click (or change) this concern handles, by object name.
  static const ui::HandlerTable<ModelNavigationForm>& NavigationHandlers();
};
