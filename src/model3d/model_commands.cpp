// The model window's commands that belong to no feature of their own: face
// and shell visibility, the face list, the tool boxes, the rotation box with
// its 30° buttons, the zoom buttons, language, help, the file manager and
// closing; and the table that binds the controls to them.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

#include "core/daten_form.h"
#include "core/forms.h"
#include "core/info_form.h"
#include "core/manager_form.h"
#include "core/settings_form.h"
#include "model3d/model_form.h"
#include "ui/platform.h"

namespace {

// The whole number that Text is, or false.
bool WholeNumber(const std::string& Text, std::int32_t& Value) {
  const char* end = Text.data() + Text.size();
  const auto [ptr, ec] = std::from_chars(Text.data(), end, Value);
  return ec == std::errc() && ptr == end && !Text.empty();
}

constexpr double kRotationStep = 30;
constexpr double kZoomButtonIn = 1.25, kZoomButtonOut = 0.75;

}  // namespace

// ---- Face visibility ----

void ModelPickForm::PVisibleClick() {
  const std::int32_t n = PVisible.Tag;
  if (n >= 1 && n <= FaceCount) Faces[static_cast<std::size_t>(n)].Visible = 0;
  PropagateFaceVisibility();
  Repaint();
}

void ModelPickForm::PEnabledClick() {
  const std::int32_t n = PickedFace;
  if (n >= 1 && n <= FaceCount) {
    for (std::int32_t i = 1; i <= FaceCount; ++i) Faces[static_cast<std::size_t>(i)].Visible = 0;
    Faces[static_cast<std::size_t>(n)].Visible = 1;
  }
  PropagateFaceVisibility();
  Repaint();
}

void ModelPickForm::PVisibleAllClick() {
  for (std::int32_t i = 1; i <= FaceCount; ++i) Faces[static_cast<std::size_t>(i)].Visible = 1;
  PropagateFaceVisibility();
  Repaint();
}

void ModelPickForm::PropagateFaceVisibility() {
  // Face by face in array order, a later face of the same id having the last
  // word, as copying face after face would leave it.
  std::unordered_map<std::int32_t, std::uint8_t> visible;
  visible.reserve(static_cast<std::size_t>(std::max(FaceCount, 0)));
  for (std::int32_t i = 1; i <= FaceCount; ++i) {
    const FaceT& face = Faces[static_cast<std::size_t>(i)];
    visible[face.FaceId] = face.Visible;
  }
  auto copy = [&](auto& items, std::int32_t count) {
    for (std::int32_t i = 1; i <= count; ++i) {
      auto& item = items[static_cast<std::size_t>(i)];
      if (auto it = visible.find(item.Face); it != visible.end()) item.Visible = it->second;
    }
  };
  copy(LoopVertices, LoopVertexCount);
  copy(CircleEdges, CircleEdgeCount);
  copy(LineEdges, LineEdgeCount);
}

void ModelPickForm::CheckListBoxClosedClickCheck() {
  // 1.
  auto showAll = [](auto& items, std::int32_t count) {
    for (std::int32_t i = 1; i <= count; ++i) items[static_cast<std::size_t>(i)].Visible = 1;
  };
  showAll(Faces, FaceCount);
  showAll(LoopVertices, LoopVertexCount);
  showAll(LineEdges, LineEdgeCount);
  showAll(CircleEdges, CircleEdgeCount);
  showAll(MeshFacets, MeshFacetCount);
  // 2.
  std::unordered_set<std::int32_t> hiddenShells;
  for (std::size_t k = 0; k < CheckListBoxClosed.Items.size(); ++k) {
    std::int32_t shell = 0;
    const bool ticked = k < CheckListBoxClosed.Checked.size() && CheckListBoxClosed.Checked[k];
    if (!ticked && WholeNumber(CheckListBoxClosed.Items[k], shell)) hiddenShells.insert(shell);
  }
  std::unordered_set<std::int32_t> hiddenFaces;
  for (std::int32_t i = 1; i <= FaceCount; ++i) {
    FaceT& face = Faces[static_cast<std::size_t>(i)];
    if (hiddenShells.contains(face.Shell)) face.Visible = 0;
    if (face.Visible == 0) hiddenFaces.insert(face.FaceId);
  }
  // 3.
  auto hide = [&](auto& items, std::int32_t count) {
    for (std::int32_t i = 1; i <= count; ++i) {
      auto& item = items[static_cast<std::size_t>(i)];
      if (hiddenFaces.contains(item.Face)) item.Visible = 0;
    }
  };
  if (!hiddenFaces.empty()) {
    hide(LoopVertices, LoopVertexCount);
    hide(LineEdges, LineEdgeCount);
    hide(CircleEdges, CircleEdgeCount);
    hide(MeshFacets, MeshFacetCount);
  }
  // 4.
  ListBoxFace.Clear();
  for (std::int32_t i = 1; i <= FaceCount; ++i) {
    const FaceT& face = Faces[static_cast<std::size_t>(i)];
    if (face.Visible != 0) ListBoxFace.Items.push_back(std::to_string(face.FaceId));
  }
  Repaint();
}

void ModelPickForm::ListBoxFaceClick() {
  if (!ListBoxFace.Visible || !PanelFace.Visible || !ListBoxFace.Enabled) return;
  FocusListBoxFace = true;
  ListBoxFace.Tag = 0;
  const int k = ListBoxFace.ItemIndex;
  std::int32_t id = 0;
  if (k >= 0 && k < static_cast<int>(ListBoxFace.Items.size()) &&
      WholeNumber(ListBoxFace.Items[static_cast<std::size_t>(k)], id))
    ListBoxFace.Tag = id;
  Repaint();
}

void ModelPickForm::PanelFaceMouseMove() {
  PanelFace.Width = 80;
  FocusCheckListBoxClosed = true;
}

void ModelFrameForm::ButtonViewAllClick() {
  ButtonViewAll.Tag = 1;
  const bool state = !CheckBoxFacePlan.Checked;
  for (ui::CheckBox* box : {&CheckBoxFacePlan, &CheckBoxFaceCylindr, &CheckBoxFaceConical, &CheckBoxFaceToroidal,
                            &CheckBoxFaceSpherical, &CheckBoxFaceSpline, &CheckBoxAxes})
    box->Checked = state;
  ButtonViewAll.Tag = 0;
  Repaint();
}

void ModelFrameForm::FaceKindClick() {
  if (ButtonViewAll.Tag != 1) Repaint();
}

void ModelFrameForm::RepaintClick() { Repaint(); }

// ---- Tool boxes ----

void ModelViewForm::ToggleToolBox(ui::Panel& Box) {
  if (!Box.Enabled) {
    Box.Visible = false;
  } else {
    BoxToFront = &Box;
    Box.Visible = !Box.Visible;
  }
  Repaint();
}

void ModelViewForm::SpeedButtonRotClick() { ToggleToolBox(GroupBoxRot); }

void ModelSectionForm::PlanClick() {
  SpeedButtonPlan1.Tag = 1;
  SpeedButtonPlan2.Tag = 1;
  ToggleToolBox(GroupBoxPlan);
}

void ModelFrameForm::ElemClick() { ToggleToolBox(GroupBoxView); }

void ModelFrameForm::ButtonCloseViewClick() {
  GroupBoxView.Visible = false;
  Repaint();
}

void ModelViewForm::ButtonRotCloseClick() {
  GroupBoxRot.Visible = false;
  Repaint();
}

void ModelSectionForm::ButtonPlanCloseClick() {
  ResetSectionButtons();
  ResetSectionBars();
  GroupBoxPlan.Visible = false;
  Repaint();
}

void ModelSectionForm::SpeedButtonPlan1Click() {
  SpeedButtonPlan1.Tag = -SpeedButtonPlan1.Tag;
  Repaint();
}
void ModelSectionForm::SpeedButtonPlan2Click() {
  SpeedButtonPlan2.Tag = -SpeedButtonPlan2.Tag;
  Repaint();
}
void ModelSectionForm::SpeedButtonPlan3Click() {
  SpeedButtonPlan3.Tag = -SpeedButtonPlan3.Tag;
  Repaint();
}
void ModelSectionForm::SpeedButtonPlan4Click() {
  SpeedButtonPlan4.Tag = -SpeedButtonPlan4.Tag;
  Repaint();
}

void ModelViewForm::GroupBoxColorMouseDown(ui::Panel& Box, int X, int Y) {
  PickX = X;
  PickY = Y;
  Box.Tag = 1;
  BoxToFront = &Box;
}

void ModelViewForm::GroupBoxColorMouseMove(ui::Panel& Box, ui::ShiftState Shift, int X, int Y) {
  if (Shift != ui::ssLeft) return;
  Box.Left += X - PickX;
  Box.Top += Y - PickY;
}

// ---- Rotation box, 30° buttons and zoom buttons ----

std::string ModelViewForm::RotationBarText() const {
  return "a" + TFormaDaten::FormatNumber(3, ScrollBarRotA.Position) + "  b" +
         TFormaDaten::FormatNumber(3, ScrollBarRotB.Position) + "  c" +
         TFormaDaten::FormatNumber(3, ScrollBarRotC.Position);
}

void ModelViewForm::ShowViewAngles() {
  Edit.Text = RotationBarText();
  EditChange();
}

void ModelViewForm::SpeedButtonAClick(int Tag) {
  ui::ScrollBar* bars[] = {&ScrollBarRotA, &ScrollBarRotB, &ScrollBarRotC};
  if (Tag >= 1 && Tag <= 3) bars[Tag - 1]->Position = 0;
  ShowViewAngles();
  Repaint();
}

void ModelViewForm::SpeedButtonRotAClick(const ui::Action& Button) {
  const auto multiple = [](double angle) { return std::remainder(angle, kRotationStep) == 0; };
  if (!multiple(ViewAngles.A) || !multiple(ViewAngles.B) || !multiple(ViewAngles.C)) {
    ResetViewAngles();
    Repaint();
    return;
  }
  AnglesT angles = ViewAngles;
  const struct {
    const ui::Action* button;
    double* angle;
    double step;
  } steps[] = {{&SpeedButtonRotA, &angles.A, kRotationStep},  {&SpeedButtonRotAA, &angles.A, -kRotationStep},
               {&SpeedButtonRotB, &angles.B, kRotationStep},  {&SpeedButtonRotBB, &angles.B, -kRotationStep},
               {&SpeedButtonRotC, &angles.C, kRotationStep},  {&SpeedButtonRotCC, &angles.C, -kRotationStep}};
  for (const auto& s : steps)
    if (s.button == &Button) *s.angle += s.step;
  for (double* angle : {&angles.A, &angles.B, &angles.C})
    *angle = std::clamp(*angle, double(ScrollBarRotA.Min), double(ScrollBarRotA.Max));
  ScrollBarRotA.Position = static_cast<int>(std::nearbyint(angles.A));
  ScrollBarRotB.Position = static_cast<int>(std::nearbyint(angles.B));
  ScrollBarRotC.Position = static_cast<int>(std::nearbyint(angles.C));
  ShowViewAngles();
  Repaint();
}

void ModelViewForm::SpeedButtonPlusClick() {
  Zoom = std::min(Zoom * kZoomButtonIn, ZoomMax);
  Repaint();
}

void ModelViewForm::SpeedButtonMinusClick() {
  Zoom = std::max(Zoom * kZoomButtonOut, ZoomMin);
  Repaint();
}

void ModelViewForm::EditChange() {
  if (!Edit.Enabled) {
    Repaint();
    return;
  }
  SpeedButtonRotFix.Enabled = true;
  std::string text = " " + Edit.Text + " ";
  for (char& ch : text)
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  TFormaDaten& daten = *FormaDaten;
  double* angles[] = {&ViewAngles.A, &ViewAngles.B, &ViewAngles.C};
  ui::ScrollBar* bars[] = {&ScrollBarRotA, &ScrollBarRotB, &ScrollBarRotC};
  const char* letters[] = {"A", "B", "C"};
  for (int k = 0; k < 3; ++k) {
    const double v = daten.GetKeywordValue(text, letters[k]);
    *angles[k] = v == NoValue ? 0 : v;
  }
  for (int k = 0; k < 3; ++k) {
    const double rounded = std::nearbyint(*angles[k]);
    if (bars[k]->Position != *angles[k] && rounded >= bars[k]->Min && rounded <= bars[k]->Max)
      bars[k]->Position = static_cast<int>(rounded);
  }
  Repaint();
}

// ---- Language, help, file manager, closing ----

void ModelNavigationForm::ComboBoxLanguageChange() { FormaSettings->SetLanguage(ComboBoxLanguage.ItemIndex); }

void ModelNavigationForm::HelpAboutClick() {
  FormaInfo->SetCaption(Application.Title);
  ui::runModal(*FormaInfo);
}

void ModelNavigationForm::HelpPdfClick() {
  const std::string folder = FormaDaten->GetInfoFolder();
  if (!folder.empty()) FormaDaten->OpenFolderInShell(folder);
}

void ModelNavigationForm::ActionManagerExecute() {
  FormaManager->PresetExtension("stp");
  FormaManager->Show();
  FormaManager->SetFocus();
}

void ModelNavigationForm::PCloseClick() {
  bool canClose = true;
  FormCloseQuery(canClose);
  if (!canClose) return;
  FormClose();
  Hide();
}

const ui::HandlerTable<ModelViewForm>& ModelViewForm::ViewHandlers() {
  static const ui::HandlerTable<ModelViewForm> table = {
      {"ActionReferens", &ModelViewForm::ActionReferensExecute},
      {"SpeedButtonNormal", &ModelViewForm::ActionReferensExecute},
      {"SpeedButtonRot", &ModelViewForm::SpeedButtonRotClick},
      {"ButtonRotClose", &ModelViewForm::ButtonRotCloseClick},
      {"SpeedButtonA", &ModelViewForm::SpeedButtonAxisZeroClick<1>},
      {"SpeedButtonB", &ModelViewForm::SpeedButtonAxisZeroClick<2>},
      {"SpeedButtonC", &ModelViewForm::SpeedButtonAxisZeroClick<3>},
      {"SpeedButtonRotA", &ModelViewForm::SpeedButtonRotItemClick<&ModelViewForm::SpeedButtonRotA>},
      {"SpeedButtonRotAA", &ModelViewForm::SpeedButtonRotItemClick<&ModelViewForm::SpeedButtonRotAA>},
      {"SpeedButtonRotB", &ModelViewForm::SpeedButtonRotItemClick<&ModelViewForm::SpeedButtonRotB>},
      {"SpeedButtonRotBB", &ModelViewForm::SpeedButtonRotItemClick<&ModelViewForm::SpeedButtonRotBB>},
      {"SpeedButtonRotC", &ModelViewForm::SpeedButtonRotItemClick<&ModelViewForm::SpeedButtonRotC>},
      {"SpeedButtonRotCC", &ModelViewForm::SpeedButtonRotItemClick<&ModelViewForm::SpeedButtonRotCC>},
      {"SpeedButtonPlus", &ModelViewForm::SpeedButtonPlusClick},
      {"SpeedButtonMinus", &ModelViewForm::SpeedButtonMinusClick},
      {"SpeedButtonRotFix", &ModelViewForm::SpeedButtonRotFixClick},
      {"SpeedButtonRotFixAbort", &ModelViewForm::SpeedButtonRotFixAbortClick},
      {"SpeedButtonPolus", &ModelViewForm::SpeedButtonPolusClick},
      {"Edit", &ModelViewForm::EditChange},
      {"ScrollBarRotA", &ModelViewForm::ScrollBarRotAScroll},
      {"ScrollBarRotB", &ModelViewForm::ScrollBarRotAScroll},
      {"ScrollBarRotC", &ModelViewForm::ScrollBarRotAScroll},
      {"SpeedButtonColor", &ModelViewForm::SpeedButtonColorClick},
      {"SpeedButtonColorClose", &ModelViewForm::SpeedButtonColorCloseClick},
      {"ComboBoxColor", &ModelViewForm::ComboBoxColorSelect},
      {"ScrollBarColorR", &ModelViewForm::ScrollBarColorRScroll},
      {"ScrollBarColorG", &ModelViewForm::ScrollBarColorRScroll},
      {"ScrollBarColorB", &ModelViewForm::ScrollBarColorRScroll},
      {"Default", &ModelViewForm::DefaultClick},
  };
  return table;
}

const ui::HandlerTable<ModelPickForm>& ModelPickForm::PickHandlers() {
  static const ui::HandlerTable<ModelPickForm> table = {
      {"PVisible", &ModelPickForm::PVisibleClick},
      {"PEnabled", &ModelPickForm::PEnabledClick},
      {"PVisibleAll", &ModelPickForm::PVisibleAllClick},
      {"CheckListBoxClosed", &ModelPickForm::CheckListBoxClosedClickCheck},
      {"ListBoxFace", &ModelPickForm::ListBoxFaceClick},
      {"FixPoint", &ModelPickForm::FixPointClick},
      {"FixLine", &ModelPickForm::FixLineClick},
      {"FixPlan", &ModelPickForm::FixPlanClick},
      {"FixDel", &ModelPickForm::FixDelClick},
  };
  return table;
}

const ui::HandlerTable<ModelFrameForm>& ModelFrameForm::FrameHandlers() {
  static const ui::HandlerTable<ModelFrameForm> table = {
      {"ButtonViewAll", &ModelFrameForm::ButtonViewAllClick},
      {"CheckBoxFacePlan", &ModelFrameForm::FaceKindClick},
      {"CheckBoxFaceCylindr", &ModelFrameForm::FaceKindClick},
      {"CheckBoxFaceConical", &ModelFrameForm::FaceKindClick},
      {"CheckBoxFaceToroidal", &ModelFrameForm::FaceKindClick},
      {"CheckBoxFaceSpherical", &ModelFrameForm::FaceKindClick},
      {"CheckBoxFaceSpline", &ModelFrameForm::FaceKindClick},
      {"CheckBoxAxes", &ModelFrameForm::FaceKindClick},
      {"SelectSpline", &ModelFrameForm::RepaintClick},
      {"SelectIdent", &ModelFrameForm::RepaintClick},
      {"Effect", &ModelFrameForm::RepaintClick},
      {"Draht", &ModelFrameForm::RepaintClick},
      {"Line", &ModelFrameForm::RepaintClick},
      {"Elem", &ModelFrameForm::ElemClick},
      {"ButtonCloseView", &ModelFrameForm::ButtonCloseViewClick},
  };
  return table;
}

const ui::HandlerTable<ModelSectionForm>& ModelSectionForm::SectionHandlers() {
  static const ui::HandlerTable<ModelSectionForm> table = {
      {"Plan", &ModelSectionForm::PlanClick},
      {"ButtonPlanClose", &ModelSectionForm::ButtonPlanCloseClick},
      {"SpeedButtonPlan1", &ModelSectionForm::SpeedButtonPlan1Click},
      {"SpeedButtonPlan2", &ModelSectionForm::SpeedButtonPlan2Click},
      {"SpeedButtonPlan3", &ModelSectionForm::SpeedButtonPlan3Click},
      {"SpeedButtonPlan4", &ModelSectionForm::SpeedButtonPlan4Click},
      {"PDrill", &ModelSectionForm::PDrillMenuClick},
      {"CheckListBoxDrill", &ModelSectionForm::CheckListBoxDrillClick},
      {"EditDrill", &ModelSectionForm::CheckListBoxDrillClick},
      {"CheckBoxDrill", &ModelSectionForm::CheckBoxDrillClick},
      {"ButtonSelectDrillClose", &ModelSectionForm::ButtonSelectDrillCloseClick},
      {"ComboBoxBlock", &ModelSectionForm::ComboBoxBlockClick},
      {"ScrollBarPlanX", &ModelSectionForm::SectionBarScroll<&ModelSectionForm::ScrollBarPlanX>},
      {"ScrollBarPlanY", &ModelSectionForm::SectionBarScroll<&ModelSectionForm::ScrollBarPlanY>},
      {"ScrollBarPlanZ", &ModelSectionForm::SectionBarScroll<&ModelSectionForm::ScrollBarPlanZ>},
      {"ScrollBarPlanA", &ModelSectionForm::ScrollBarPlanAScroll},
  };
  return table;
}

const ui::HandlerTable<ModelPlacementForm>& ModelPlacementForm::PlacementHandlers() {
  static const ui::HandlerTable<ModelPlacementForm> table = {
      {"NullPlan", &ModelPlacementForm::NullPlanItemClick<ModelPlacementForm::PlanAxesT::AB>},
      {"NullPlanA0", &ModelPlacementForm::NullPlanItemClick<ModelPlacementForm::PlanAxesT::AOnly>},
      {"NullPlanB0", &ModelPlacementForm::NullPlanItemClick<ModelPlacementForm::PlanAxesT::BOnly>},
      {"NullPlanPoly", &ModelPlacementForm::NullPlanPolyClick},
      {"NullLine", &ModelPlacementForm::NullLineClick},
      {"NullAng", &ModelPlacementForm::NullAngClick},
      {"NullPoint", &ModelPlacementForm::NullPointClick},
      {"SpeedButton0", &ModelPlacementForm::SpeedButtonSlotClick<0>},
      {"SpeedButton1", &ModelPlacementForm::SpeedButtonSlotClick<1>},
      {"SpeedButton2", &ModelPlacementForm::SpeedButtonSlotClick<2>},
      {"SpeedButton3", &ModelPlacementForm::SpeedButtonSlotClick<3>},
      {"SpeedButton4", &ModelPlacementForm::SpeedButtonSlotClick<4>},
      {"SpeedButton5", &ModelPlacementForm::SpeedButtonSlotClick<5>},
      {"SpeedButton6", &ModelPlacementForm::SpeedButtonSlotClick<6>},
      {"SpeedButton7", &ModelPlacementForm::SpeedButtonSlotClick<7>},
      {"SpeedButton8", &ModelPlacementForm::SpeedButtonSlotClick<8>},
      {"SpeedButton9", &ModelPlacementForm::SpeedButtonSlotClick<9>},
      {"SpeedButton10", &ModelPlacementForm::SpeedButtonSlotClick<10>},
      {"TransInsert", &ModelPlacementForm::TransInsertClick},
      {"TransActiv", &ModelPlacementForm::TransActivClick},
      {"TransActivReturn", &ModelPlacementForm::SpeedButtonTransReferClick},
      {"SpeedButtonTransRefer", &ModelPlacementForm::SpeedButtonTransReferClick},
      {"TransClear", &ModelPlacementForm::TransClearClick},
      {"TransClearAll", &ModelPlacementForm::TransClearAllClick},
      {"TransEdit", &ModelPlacementForm::TransEditClick},
      {"TransSave", &ModelPlacementForm::TransSaveClick},
      {"TransOpen", &ModelPlacementForm::TransOpenClick},
  };
  return table;
}

const ui::HandlerTable<ModelNavigationForm>& ModelNavigationForm::NavigationHandlers() {
  static const ui::HandlerTable<ModelNavigationForm> table = {
      {"ActionManager", &ModelNavigationForm::ActionManagerExecute},
      {"PClose", &ModelNavigationForm::PCloseClick},
      {"HelpAbout", &ModelNavigationForm::HelpAboutClick},
      {"HelpPdf", &ModelNavigationForm::HelpPdfClick},
      {"ComboBoxLanguage", &ModelNavigationForm::ComboBoxLanguageChange},
      {"PModus", &ModelNavigationForm::PModusClick},
      {"SelectPlan", &ModelNavigationForm::SelectModeClick<&ModelPickForm::SelectPlan>},
      {"SelectRot", &ModelNavigationForm::SelectModeClick<&ModelPickForm::SelectRot>},
      {"SelectBlock", &ModelNavigationForm::SelectModeClick<&ModelPickForm::SelectBlock>},
      {"SelectLine", &ModelNavigationForm::SelectModeClick<&ModelPickForm::SelectLine>},
      {"SpeedButtonSelectFace", &ModelNavigationForm::SpeedButtonSelectFaceClick},
      {"ScrollBarScaleX", &ModelNavigationForm::ScrollBarScaleXScroll},
      {"PScenePol", &ModelNavigationForm::PScenePolClick},
      {"PScenePlan", &ModelNavigationForm::PScenePlanClick},
      {"PSceneSave", &ModelNavigationForm::PSceneSaveClick},
      {"PSceneRef", &ModelNavigationForm::PSceneRefClick},
      {"PSceneScale", &ModelNavigationForm::PSceneScaleClick},
  };
  return table;
}

const ui::HandlerTable<TFormaModel>& TFormaModel::Handlers() {
  static const ui::HandlerTable<TFormaModel> handlers = [] {
    ui::HandlerTable<TFormaModel> all = {
        {"POpen", &TFormaModel::POpenClick},
        {"FilesFolder", &TFormaModel::FilesFolderClick},
        {"ActionClear", &TFormaModel::ActionClearExecute},
        {"PBlockSelectModelPlan", &TFormaModel::PBlockSelectModelItemClick<&ModelExtractForm::PBlockSelectModelPlan>},
        {"PBlockSelectModelPlanAll",
         &TFormaModel::PBlockSelectModelItemClick<&ModelExtractForm::PBlockSelectModelPlanAll>},
        {"PBlockSelectModelTop", &TFormaModel::PBlockSelectModelItemClick<&ModelExtractForm::PBlockSelectModelTop>},
        {"PBlockSelectModelRot", &TFormaModel::PBlockSelectModelRotClick},
        {"SpeedButtonError", &TFormaModel::SpeedButtonErrorClick},
    };
    ui::JoinHandlers(all, ViewHandlers());
    ui::JoinHandlers(all, PickHandlers());
    ui::JoinHandlers(all, FrameHandlers());
    ui::JoinHandlers(all, SectionHandlers());
    ui::JoinHandlers(all, PlacementHandlers());
    ui::JoinHandlers(all, NavigationHandlers());
    return all;
  }();
  return handlers;
}
