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

void TFormaModel::PVisibleClick() {
  const std::int32_t n = PVisible.Tag;
  if (n >= 1 && n <= FaceCount) Faces[static_cast<std::size_t>(n)].Visible = 0;
  PropagateFaceVisibility();
  Repaint();
}

void TFormaModel::PEnabledClick() {
  const std::int32_t n = PickedFace;
  if (n >= 1 && n <= FaceCount) {
    for (std::int32_t i = 1; i <= FaceCount; ++i) Faces[static_cast<std::size_t>(i)].Visible = 0;
    Faces[static_cast<std::size_t>(n)].Visible = 1;
  }
  PropagateFaceVisibility();
  Repaint();
}

void TFormaModel::PVisibleAllClick() {
  for (std::int32_t i = 1; i <= FaceCount; ++i) Faces[static_cast<std::size_t>(i)].Visible = 1;
  PropagateFaceVisibility();
  Repaint();
}

void TFormaModel::PropagateFaceVisibility() {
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

void TFormaModel::CheckListBoxClosedClickCheck() {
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

void TFormaModel::ListBoxFaceClick() {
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

void TFormaModel::PanelFaceMouseMove() {
  PanelFace.Width = 80;
  FocusCheckListBoxClosed = true;
}

void TFormaModel::ButtonViewAllClick() {
  ButtonViewAll.Tag = 1;
  const bool state = !CheckBoxFacePlan.Checked;
  for (ui::CheckBox* box : {&CheckBoxFacePlan, &CheckBoxFaceCylindr, &CheckBoxFaceConical, &CheckBoxFaceToroidal,
                            &CheckBoxFaceSpherical, &CheckBoxFaceSpline, &CheckBoxAxes})
    box->Checked = state;
  ButtonViewAll.Tag = 0;
  Repaint();
}

void TFormaModel::FaceKindClick() {
  if (ButtonViewAll.Tag != 1) Repaint();
}

void TFormaModel::RepaintClick() { Repaint(); }

// ---- Tool boxes ----

void TFormaModel::ToggleToolBox(ui::Panel& Box) {
  if (!Box.Enabled) {
    Box.Visible = false;
  } else {
    BoxToFront = &Box;
    Box.Visible = !Box.Visible;
  }
  Repaint();
}

void TFormaModel::SpeedButtonRotClick() { ToggleToolBox(GroupBoxRot); }

void TFormaModel::PlanClick() {
  SpeedButtonPlan1.Tag = 1;
  SpeedButtonPlan2.Tag = 1;
  ToggleToolBox(GroupBoxPlan);
}

void TFormaModel::ElemClick() { ToggleToolBox(GroupBoxView); }

void TFormaModel::ButtonCloseViewClick() {
  GroupBoxView.Visible = false;
  Repaint();
}

void TFormaModel::ButtonRotCloseClick() {
  GroupBoxRot.Visible = false;
  Repaint();
}

void TFormaModel::ButtonPlanCloseClick() {
  ResetSectionButtons();
  ResetSectionBars();
  GroupBoxPlan.Visible = false;
  Repaint();
}

void TFormaModel::SpeedButtonPlan1Click() {
  SpeedButtonPlan1.Tag = -SpeedButtonPlan1.Tag;
  Repaint();
}
void TFormaModel::SpeedButtonPlan2Click() {
  SpeedButtonPlan2.Tag = -SpeedButtonPlan2.Tag;
  Repaint();
}
void TFormaModel::SpeedButtonPlan3Click() {
  SpeedButtonPlan3.Tag = -SpeedButtonPlan3.Tag;
  Repaint();
}
void TFormaModel::SpeedButtonPlan4Click() {
  SpeedButtonPlan4.Tag = -SpeedButtonPlan4.Tag;
  Repaint();
}

void TFormaModel::GroupBoxColorMouseDown(ui::Panel& Box, int X, int Y) {
  PickX = X;
  PickY = Y;
  Box.Tag = 1;
  BoxToFront = &Box;
}

void TFormaModel::GroupBoxColorMouseMove(ui::Panel& Box, ui::ShiftState Shift, int X, int Y) {
  if (Shift != ui::ssLeft) return;
  Box.Left += X - PickX;
  Box.Top += Y - PickY;
}

// ---- Rotation box, 30° buttons and zoom buttons ----

std::string TFormaModel::RotationBarText() const {
  return "a" + TFormaDaten::FormatNumber(3, ScrollBarRotA.Position) + "  b" +
         TFormaDaten::FormatNumber(3, ScrollBarRotB.Position) + "  c" +
         TFormaDaten::FormatNumber(3, ScrollBarRotC.Position);
}

void TFormaModel::ShowViewAngles() {
  Edit.Text = RotationBarText();
  EditChange();
}

void TFormaModel::SpeedButtonAClick(int Tag) {
  ui::ScrollBar* bars[] = {&ScrollBarRotA, &ScrollBarRotB, &ScrollBarRotC};
  if (Tag >= 1 && Tag <= 3) bars[Tag - 1]->Position = 0;
  ShowViewAngles();
  Repaint();
}

void TFormaModel::SpeedButtonRotAClick(const ui::Action& Button) {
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

void TFormaModel::SpeedButtonPlusClick() {
  Zoom = std::min(Zoom * kZoomButtonIn, ZoomMax);
  Repaint();
}

void TFormaModel::SpeedButtonMinusClick() {
  Zoom = std::max(Zoom * kZoomButtonOut, ZoomMin);
  Repaint();
}

void TFormaModel::EditChange() {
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

void TFormaModel::ComboBoxLanguageChange() { FormaSettings->SetLanguage(ComboBoxLanguage.ItemIndex); }

void TFormaModel::HelpAboutClick() {
  FormaInfo->SetCaption(Application.Title);
  ui::runModal(*FormaInfo);
}

void TFormaModel::HelpPdfClick() {
  const std::string folder = FormaDaten->GetInfoFolder();
  if (!folder.empty()) FormaDaten->OpenFolderInShell(folder);
}

void TFormaModel::ActionManagerExecute() {
  FormaManager->PresetExtension("stp");
  FormaManager->Show();
  FormaManager->SetFocus();
}

void TFormaModel::PCloseClick() {
  bool canClose = true;
  FormCloseQuery(canClose);
  if (!canClose) return;
  FormClose();
  Hide();
}

const ui::HandlerTable<TFormaModel>& TFormaModel::Handlers() {
  static const ui::HandlerTable<TFormaModel> table = {
      {"POpen", &TFormaModel::POpenClick},
      {"FilesFolder", &TFormaModel::FilesFolderClick},
      {"ActionManager", &TFormaModel::ActionManagerExecute},
      {"PClose", &TFormaModel::PCloseClick},
      {"HelpAbout", &TFormaModel::HelpAboutClick},
      {"HelpPdf", &TFormaModel::HelpPdfClick},
      {"ComboBoxLanguage", &TFormaModel::ComboBoxLanguageChange},
      {"ActionClear", &TFormaModel::ActionClearExecute},
      {"PBlockSelectModelPlan", &TFormaModel::PBlockSelectModelItemClick<&TFormaModel::PBlockSelectModelPlan>},
      {"PBlockSelectModelPlanAll", &TFormaModel::PBlockSelectModelItemClick<&TFormaModel::PBlockSelectModelPlanAll>},
      {"PBlockSelectModelTop", &TFormaModel::PBlockSelectModelItemClick<&TFormaModel::PBlockSelectModelTop>},
      {"PBlockSelectModelRot", &TFormaModel::PBlockSelectModelRotClick},
      {"ActionReferens", &TFormaModel::ActionReferensExecute},
      {"SpeedButtonNormal", &TFormaModel::ActionReferensExecute},
      {"PModus", &TFormaModel::PModusClick},
      {"SpeedButtonError", &TFormaModel::SpeedButtonErrorClick},
      {"PVisible", &TFormaModel::PVisibleClick},
      {"PEnabled", &TFormaModel::PEnabledClick},
      {"PVisibleAll", &TFormaModel::PVisibleAllClick},
      {"CheckListBoxClosed", &TFormaModel::CheckListBoxClosedClickCheck},
      {"ListBoxFace", &TFormaModel::ListBoxFaceClick},
      {"ButtonViewAll", &TFormaModel::ButtonViewAllClick},
      {"CheckBoxFacePlan", &TFormaModel::FaceKindClick},
      {"CheckBoxFaceCylindr", &TFormaModel::FaceKindClick},
      {"CheckBoxFaceConical", &TFormaModel::FaceKindClick},
      {"CheckBoxFaceToroidal", &TFormaModel::FaceKindClick},
      {"CheckBoxFaceSpherical", &TFormaModel::FaceKindClick},
      {"CheckBoxFaceSpline", &TFormaModel::FaceKindClick},
      {"CheckBoxAxes", &TFormaModel::FaceKindClick},
      {"SelectPlan", &TFormaModel::SelectModeClick<&TFormaModel::SelectPlan>},
      {"SelectRot", &TFormaModel::SelectModeClick<&TFormaModel::SelectRot>},
      {"SelectBlock", &TFormaModel::SelectModeClick<&TFormaModel::SelectBlock>},
      {"SelectLine", &TFormaModel::SelectModeClick<&TFormaModel::SelectLine>},
      {"SelectSpline", &TFormaModel::RepaintClick},
      {"SelectIdent", &TFormaModel::RepaintClick},
      {"Effect", &TFormaModel::RepaintClick},
      {"Draht", &TFormaModel::RepaintClick},
      {"Line", &TFormaModel::RepaintClick},
      {"Plan", &TFormaModel::PlanClick},
      {"Elem", &TFormaModel::ElemClick},
      {"SpeedButtonRot", &TFormaModel::SpeedButtonRotClick},
      {"ButtonCloseView", &TFormaModel::ButtonCloseViewClick},
      {"ButtonRotClose", &TFormaModel::ButtonRotCloseClick},
      {"ButtonPlanClose", &TFormaModel::ButtonPlanCloseClick},
      {"SpeedButtonPlan1", &TFormaModel::SpeedButtonPlan1Click},
      {"SpeedButtonPlan2", &TFormaModel::SpeedButtonPlan2Click},
      {"SpeedButtonPlan3", &TFormaModel::SpeedButtonPlan3Click},
      {"SpeedButtonPlan4", &TFormaModel::SpeedButtonPlan4Click},
      {"SpeedButtonA", &TFormaModel::SpeedButtonAxisZeroClick<1>},
      {"SpeedButtonB", &TFormaModel::SpeedButtonAxisZeroClick<2>},
      {"SpeedButtonC", &TFormaModel::SpeedButtonAxisZeroClick<3>},
      {"SpeedButtonRotA", &TFormaModel::SpeedButtonRotItemClick<&TFormaModel::SpeedButtonRotA>},
      {"SpeedButtonRotAA", &TFormaModel::SpeedButtonRotItemClick<&TFormaModel::SpeedButtonRotAA>},
      {"SpeedButtonRotB", &TFormaModel::SpeedButtonRotItemClick<&TFormaModel::SpeedButtonRotB>},
      {"SpeedButtonRotBB", &TFormaModel::SpeedButtonRotItemClick<&TFormaModel::SpeedButtonRotBB>},
      {"SpeedButtonRotC", &TFormaModel::SpeedButtonRotItemClick<&TFormaModel::SpeedButtonRotC>},
      {"SpeedButtonRotCC", &TFormaModel::SpeedButtonRotItemClick<&TFormaModel::SpeedButtonRotCC>},
      {"SpeedButtonPlus", &TFormaModel::SpeedButtonPlusClick},
      {"SpeedButtonMinus", &TFormaModel::SpeedButtonMinusClick},
      {"SpeedButtonSelectFace", &TFormaModel::SpeedButtonSelectFaceClick},
      {"SpeedButtonRotFix", &TFormaModel::SpeedButtonRotFixClick},
      {"SpeedButtonRotFixAbort", &TFormaModel::SpeedButtonRotFixAbortClick},
      {"SpeedButtonPolus", &TFormaModel::SpeedButtonPolusClick},
      {"Edit", &TFormaModel::EditChange},
      {"ScrollBarRotA", &TFormaModel::ScrollBarRotAScroll},
      {"ScrollBarRotB", &TFormaModel::ScrollBarRotAScroll},
      {"ScrollBarRotC", &TFormaModel::ScrollBarRotAScroll},
      {"ScrollBarScaleX", &TFormaModel::ScrollBarScaleXScroll},
      {"PScenePol", &TFormaModel::PScenePolClick},
      {"PScenePlan", &TFormaModel::PScenePlanClick},
      {"PSceneSave", &TFormaModel::PSceneSaveClick},
      {"PSceneRef", &TFormaModel::PSceneRefClick},
      {"PSceneScale", &TFormaModel::PSceneScaleClick},
      {"SpeedButtonColor", &TFormaModel::SpeedButtonColorClick},
      {"SpeedButtonColorClose", &TFormaModel::SpeedButtonColorCloseClick},
      {"ComboBoxColor", &TFormaModel::ComboBoxColorSelect},
      {"ScrollBarColorR", &TFormaModel::ScrollBarColorRScroll},
      {"ScrollBarColorG", &TFormaModel::ScrollBarColorRScroll},
      {"ScrollBarColorB", &TFormaModel::ScrollBarColorRScroll},
      {"Default", &TFormaModel::DefaultClick},
      {"FixPoint", &TFormaModel::FixPointClick},
      {"FixLine", &TFormaModel::FixLineClick},
      {"FixPlan", &TFormaModel::FixPlanClick},
      {"FixDel", &TFormaModel::FixDelClick},
      {"PDrill", &TFormaModel::PDrillMenuClick},
      {"CheckListBoxDrill", &TFormaModel::CheckListBoxDrillClick},
      {"EditDrill", &TFormaModel::CheckListBoxDrillClick},
      {"CheckBoxDrill", &TFormaModel::CheckBoxDrillClick},
      {"ButtonSelectDrillClose", &TFormaModel::ButtonSelectDrillCloseClick},
      {"ComboBoxBlock", &TFormaModel::ComboBoxBlockClick},
      {"ScrollBarPlanX", &TFormaModel::SectionBarScroll<&TFormaModel::ScrollBarPlanX>},
      {"ScrollBarPlanY", &TFormaModel::SectionBarScroll<&TFormaModel::ScrollBarPlanY>},
      {"ScrollBarPlanZ", &TFormaModel::SectionBarScroll<&TFormaModel::ScrollBarPlanZ>},
      {"ScrollBarPlanA", &TFormaModel::ScrollBarPlanAScroll},
      {"NullPlan", &TFormaModel::NullPlanItemClick<TFormaModel::PlanAxesT::AB>},
      {"NullPlanA0", &TFormaModel::NullPlanItemClick<TFormaModel::PlanAxesT::AOnly>},
      {"NullPlanB0", &TFormaModel::NullPlanItemClick<TFormaModel::PlanAxesT::BOnly>},
      {"NullPlanPoly", &TFormaModel::NullPlanPolyClick},
      {"NullLine", &TFormaModel::NullLineClick},
      {"NullAng", &TFormaModel::NullAngClick},
      {"NullPoint", &TFormaModel::NullPointClick},
      {"SpeedButton0", &TFormaModel::SpeedButtonSlotClick<0>},
      {"SpeedButton1", &TFormaModel::SpeedButtonSlotClick<1>},
      {"SpeedButton2", &TFormaModel::SpeedButtonSlotClick<2>},
      {"SpeedButton3", &TFormaModel::SpeedButtonSlotClick<3>},
      {"SpeedButton4", &TFormaModel::SpeedButtonSlotClick<4>},
      {"SpeedButton5", &TFormaModel::SpeedButtonSlotClick<5>},
      {"SpeedButton6", &TFormaModel::SpeedButtonSlotClick<6>},
      {"SpeedButton7", &TFormaModel::SpeedButtonSlotClick<7>},
      {"SpeedButton8", &TFormaModel::SpeedButtonSlotClick<8>},
      {"SpeedButton9", &TFormaModel::SpeedButtonSlotClick<9>},
      {"SpeedButton10", &TFormaModel::SpeedButtonSlotClick<10>},
      {"TransInsert", &TFormaModel::TransInsertClick},
      {"TransActiv", &TFormaModel::TransActivClick},
      {"TransActivReturn", &TFormaModel::SpeedButtonTransReferClick},
      {"SpeedButtonTransRefer", &TFormaModel::SpeedButtonTransReferClick},
      {"TransClear", &TFormaModel::TransClearClick},
      {"TransClearAll", &TFormaModel::TransClearAllClick},
      {"TransEdit", &TFormaModel::TransEditClick},
      {"TransSave", &TFormaModel::TransSaveClick},
      {"TransOpen", &TFormaModel::TransOpenClick},
  };
  return table;
}
