// The DXF window's life and its own commands: creation, closing, clearing,
// the cancel step behind Esc and "Отменить" (Abort), the embedded mode, the
// colour panel, the file menu and "?".
#include "core/daten_form.h"
#include "core/form_commands.h"
#include "core/forms.h"
#include "core/info_form.h"
#include "core/manager_form.h"
#include "core/settings_form.h"
#include "dxf/dxf_form.h"
#include "ui/platform.h"

void TFormaDxf::FormCreate() {
  Painting = PointOnElementMode = PointOnElementFixed = FitPending = QuickDraw = Loading = ResultShown = Magnified = ZoomDirection = 0;
  CaptionPath.clear();
  Extents = {};
  HitPointCount = 0;
  ViewCentreX = ViewCentreY = ScreenOriginX = ScreenOriginY = 0;
  Scale = 1;
  ScaleMax = 1000;
  ScaleMin = 0.01;
  CursorX = CursorY = NoValue;
  MouseX = MouseY = MouseDownX = MouseDownY = 0;
  ClearDrawing();
  ClearDxfMeasure();
  ClearDxfConstruction();
  ClearDxfAreaFrame();
  ActionReferensExecute();
}

void TFormaDxf::FormDestroy() {
  WindowEnabled = false;
  // Destruction frees the records whatever "Сравнить файлы" (Compare files)
  // says.
  PTest.Checked = false;
  if (ElementCount > 0 || TextCount > 0) ClearDrawing();
}

TFormaDxf::~TFormaDxf() = default;

bool TFormaDxf::FormCloseQuery() {
  Painting = 0;
  TimeStop();
  return true;
}

void TFormaDxf::FormClose() {
  if (TFormaManager* manager = FormaManager.ifCreated()) manager->Hide();
  if (TFormaSettings* settings = FormaSettings.ifCreated()) settings->Hide();
}

void TFormaDxf::PCloseClick() {
  if (!FormCloseQuery()) return;
  FormClose();
  Hide();
}

void TFormaDxf::FormClick() {
  CheckListBoxOption.Visible = false;
  Painting = 0;
  Repaint();
}

void TFormaDxf::POpenClick() {
  OpenDialog.Filter = "*.dxf|*.dxf";
  OpenDialog.DefaultExt = "dxf";
  if (!ui::platform().openFileDialog(OpenDialog)) return;
  // The mouse move that follows the dialog must start no drag.
  MouseX = -1;
  SendFormCommand(*this, CmdOpenDxf, OpenDialog.FileName);
}

void TFormaDxf::ActionClearExecute() {
  if (Loading) return;
  ActionClear.Enabled = false;
  ActionEnabledCircle.Checked = ActionEnabledDimension.Checked = ActionEnabledLine.Checked = false;
  ActionEnabledText.Enabled = false;
  ActionSearchDiam.Checked = false;
  for (ui::Action* a : {&NullCenter, &NullLine, &NullInput, &NullInput_X, &NullInput_Y, &PNull, &PMas, &MasLen,
                        &MasRad, &MasDiam, &MasParam, &PMessen})
    a->Enabled = false;
  ListBox.Items.clear();
  SortedHoles.clear();
  GroupBoxParam.Visible = false;
  ClearDrawing();
  AnalyseLoadedDrawing();
  ActionReferensExecute();
  Repaint();
  CaptionPath.clear();
}

void TFormaDxf::CancelDxfOperation() {
  if (PointOnElementMode != 0 || PointOnElementFixed != 0) {
    EndPointOnElementMode();
  } else if (IsDxfAreaMode()) {
    ActionEnabledFalse.Checked = ActionEnabledTrue.Checked = ActionEnabledView.Checked = false;
    SpeedButtonWindow.Checked = false;
    ClearDxfAreaFrame();
  } else if (SpeedButtonCenter.Checked || SpeedButtonScale.Checked) {
    SpeedButtonCenter.Checked = SpeedButtonScale.Checked = false;
  } else if (!SpeedButtonAbort.Enabled && !PanelScrollSelect.Visible && ResultShown == 0) {
    if (ConstructionPoints[0].x == NoValue) {
      Painting = 0;
      // Hiding the progress bar stops a running read.
      ProgressBar.Visible = false;
      TimeStop();
      ClearDxfMeasure();
      MouseDownX = MouseX;
      MouseDownY = MouseY;
    } else {
      ClearDxfConstruction();
    }
  } else {
    ResultShown = 0;
    ClearDxfHitPath();
    ResetDxfMarks();
    ActionSearchSymmetr.Tag = 1;
    if (PanelLayer.Visible && ComboBoxLayer.ItemIndex >= 0) ComboBoxLayer.ItemIndex = -1;
    PanelScrollSelect.Visible = false;
    SpeedButtonCaption.Caption.clear();
    SpeedButtonCaption.Hint.clear();
  }
  SpeedButtonAbort.Enabled = false;
  Repaint();
}

void TFormaDxf::SetDxfEmbeddedMode() {
  if (!Info.Visible) return;
  ToolWindowBorder = true;
  StayOnTop = true;
  for (ui::Action* a : {&Info, &HelpAbout, &HelpPdf, &PGeomCreate, &PTest}) a->Visible = false;
  PanelLang.Visible = false;
  SpeedButtonParent.Visible = true;
  SpeedButtonParent.Checked = true;
  // A hidden window takes the change when it is next shown and painted.
  if (Visible()) Repaint();
}

void TFormaDxf::ActionManagerExecute() {
  FormaManager->PresetExtension("dxf");
  FormaManager->Show();
  FormaManager->SetFocus();
}

void TFormaDxf::FilesFolderClick() {
  OpenDialog.FileName.clear();
  TFormaSettings& settings = *FormaSettings;
  settings.PathDxf = FormaDaten->ChooseFolder(settings.PathDxf);
  OpenDialog.InitialDir = settings.PathDxf.empty() ? settings.PathProject : settings.PathDxf;
}

void TFormaDxf::HelpAboutClick() {
  FormaInfo->SetCaption(Application.Title);
  ui::runModal(*FormaInfo);
}

void TFormaDxf::HelpPdfClick() {
  const std::string folder = FormaDaten->GetInfoFolder();
  if (!folder.empty()) FormaDaten->OpenFolderInShell(folder);
}

void TFormaDxf::ComboBoxLanguageChange() { FormaSettings->SetLanguage(ComboBoxLanguage.ItemIndex); }

void TFormaDxf::SpeedButtonParentClick() { Repaint(); }

void TFormaDxf::PTestClick() { Repaint(); }

void TFormaDxf::ColorPanelChanged() { Repaint(); }


const ui::HandlerTable<TFormaDxf>& TFormaDxf::Handlers() {
  static const ui::HandlerTable<TFormaDxf> handlers = [] {
    ui::HandlerTable<TFormaDxf> all = {
        {"POpen", &TFormaDxf::POpenClick},
        {"PClose", &TFormaDxf::PCloseClick},
        {"ActionClear", &TFormaDxf::ActionClearExecute},
        {"SpeedButtonAbort", &TFormaDxf::CancelDxfOperation},
        {"ActionManager", &TFormaDxf::ActionManagerExecute},
        {"FilesFolder", &TFormaDxf::FilesFolderClick},
        {"HelpAbout", &TFormaDxf::HelpAboutClick},
        {"HelpPdf", &TFormaDxf::HelpPdfClick},
        {"ComboBoxLanguage", &TFormaDxf::ComboBoxLanguageChange},
        {"SpeedButtonParent", &TFormaDxf::SpeedButtonParentClick},
        {"PTest", &TFormaDxf::PTestClick},
        {"SpeedButtonColor", &TFormaDxf::SpeedButtonColorClick},
        {"SpeedButtonColorClose", &TFormaDxf::SpeedButtonColorCloseClick},
        {"ComboBoxColor", &TFormaDxf::ComboBoxColorSelect},
        {"ScrollBarColorR", &TFormaDxf::ScrollBarColorRScroll},
        {"ScrollBarColorG", &TFormaDxf::ScrollBarColorRScroll},
        {"ScrollBarColorB", &TFormaDxf::ScrollBarColorRScroll},
        {"Default", &TFormaDxf::DefaultClick},
    };
    ui::JoinHandlers(all, ViewHandlers());
    ui::JoinHandlers(all, SnapHandlers());
    ui::JoinHandlers(all, SearchHandlers());
    ui::JoinHandlers(all, HidingHandlers());
    ui::JoinHandlers(all, HoleListHandlers());
    ui::JoinHandlers(all, TransformHandlers());
    return all;
  }();
  return handlers;
}
