/*
 * Keeps the state of the program panel's controls and the handlers that need only that state. The
 * constructor sets start values, lists and disabled buttons. PreparePanel then enables the options
 * and post-processor items of the project type, and CheckOfferedPostProcessor moves the radio
 * choice onto an offered item. PanelOptions and CheckedPostProcessor read the settings back for
 * generation, and ShowProgram displays the result. PostProcessorItems links each menu action,
 * through a member pointer, to its control, so the radio-group loops work over one table.
 */
#include "ncoutput/program_panel.h"

#include <algorithm>

namespace {

// ItemIndex becomes the position of text among the items, or -1 when text is not listed.
void SetCombo(ui::ComboBox& box, std::vector<std::string> items, const std::string& text) {
  box.Items = std::move(items);
  box.Text = text;
  const auto it = std::find(box.Items.begin(), box.Items.end(), text);
  box.ItemIndex = it == box.Items.end() ? -1 : static_cast<int>(it - box.Items.begin());
}

}  // namespace

// The order here is the menu order, and CheckOfferedPostProcessor falls back to the first enabled
// item in this order.
const std::array<ProgramPanel::PostProcessorItem, 6> ProgramPanel::PostProcessorItems = {{
    {&ProgramPanel::Fanuc, nc::PostProcessor::Fanuc, "Fanuc", "Fanuc"},
    {&ProgramPanel::Siemens_840_C, nc::PostProcessor::Siemens840C, "Siemens_840_C", "Siemens_840_C"},
    {&ProgramPanel::Siemens_840_D, nc::PostProcessor::Siemens840D, "Siemens_840_D", "Siemens_840_D"},
    {&ProgramPanel::Tnc410, nc::PostProcessor::Tnc410, "Tnc410", "TNC 410"},
    {&ProgramPanel::Tnc426, nc::PostProcessor::Tnc426, "Tnc426", "TNC 426"},
    {&ProgramPanel::Tnc530, nc::PostProcessor::Tnc530, "Tnc530", "TNC 530"},
}};

ProgramPanel::ProgramPanel() {
  PanelCnc.Visible = false;
  CheckBoxDepart.Checked = true;
  CheckBoxM0.Checked = true;
  SetCombo(ComboBoxLen, {"0", "0.5", "1.0", "2.0", "3.0", "4.0", "5.0"}, "0");
  SetCombo(ComboBoxDepart, {"50", "100", "200", "300", "400", "500"}, "200");
  SetCombo(ComboBoxRapid, {"max", "2000", "4000", "6000", "8000", "10000", ""}, "2000");
  SetCombo(ComboBoxExt, {"h", "nc", "txt"}, "h");
  ButtonProgramCreate.Enabled = false;
  ButtonProgramSave.Enabled = false;
  GroupBoxOption.Visible = false;
  GroupBoxOption.Width = 360;
  GroupBoxOption.Height = 440;
  CheckBoxTool.Checked = true;
  CheckBoxProcess.Checked = true;
  // Row 0 stays empty, so "at most one row" means an empty table.
  StringGridModif.FixedCols = 0;
  StringGridModif.FixedRows = 1;
  // Two columns and only the fixed header row, so the table starts unfilled.
  StringGridModif.SetSize(2, 1);
  ButtonModivActiv.Enabled = false;
  Postprocessor.Visible = false;
  // Every post-processor item stays disabled until PreparePanel enables the ones the project type
  // offers.
  for (const auto& item : PostProcessorItems) (this->*item.Item).Enabled = false;
}

// The combo texts are passed as typed, without parsing.
nc::OptionsT ProgramPanel::PanelOptions() const {
  nc::OptionsT o;
  o.M8 = CheckBoxM8.Checked;
  o.Depart = CheckBoxDepart.Checked;
  o.M0 = CheckBoxM0.Checked;
  o.Plan = CheckBoxPlan.Checked;
  o.Len = ComboBoxLen.Text;
  o.DepartHeight = ComboBoxDepart.Text;
  o.Rapid = ComboBoxRapid.Text;
  o.Index = CheckBoxIndex.Checked;
  o.Info = CheckBoxInfo.Checked;
  o.Block = CheckBoxBlock.Checked;
  o.Date = CheckBoxDate.Checked;
  o.Liste = CheckBoxListe.Checked;
  o.Group = CheckBoxGroup.Checked;
  o.Tool = CheckBoxTool.Checked;
  o.Process = CheckBoxProcess.Checked;
  o.Reg = CheckBoxReg.Checked;
  o.G33 = SpeedButtonG33.Checked;
  return o;
}

nc::PostProcessor ProgramPanel::CheckedPostProcessor() const {
  for (const auto& item : PostProcessorItems)
    if ((this->*item.Item).Checked) return item.Control;
  return nc::PostProcessor::None;
}

void ProgramPanel::CheckPostProcessor(nc::PostProcessor Control) {
  for (const auto& item : PostProcessorItems) (this->*item.Item).Checked = item.Control == Control;
}

// Walks the items in order. If the checked item is enabled, nothing changes. Otherwise the first
// enabled item is checked. Example: in a turning project with TNC 530 checked, Fanuc is the first
// enabled item, so the result is "TNC 530 → Fanuc". With no item checked, Fanuc is checked and the
// result is empty. With nothing enabled, nothing changes.
std::string ProgramPanel::CheckOfferedPostProcessor() {
  const nc::PostProcessor checked = CheckedPostProcessor();
  const PostProcessorItem* first = nullptr;
  const PostProcessorItem* gone = nullptr;
  for (const auto& item : PostProcessorItems) {
    if (item.Control == checked) gone = &item;
    if (!(this->*item.Item).Enabled) continue;
    if (item.Control == checked) return {};
    if (!first) first = &item;
  }
  if (!first) return {};
  CheckPostProcessor(first->Control);
  return gone ? std::string(gone->Caption) + " → " + first->Caption : std::string();
}

// Everything is disabled and cleared first, so the previous project type's state does not carry
// over. Type 2 offers only Fanuc and the two Siemens items. Type 3 offers all six items, plus the
// plan box and the three combos. Any other type leaves the menu hidden.
void ProgramPanel::PreparePanel(int ProjectType, const std::string& ProgramName,
                                const std::vector<std::string>& Cz0Cells) {
  for (ui::CheckBox* box : {&CheckBoxDepart, &CheckBoxPlan}) box->Enabled = false;
  for (ui::ComboBox* box : {&ComboBoxDepart, &ComboBoxLen, &ComboBoxRapid}) box->Enabled = false;
  for (const auto& item : PostProcessorItems) (this->*item.Item).Enabled = false;
  Postprocessor.Visible = false;
  PanelPlan.Caption.clear();
  EditProgramName.Text = ProgramName;
  const bool milling = ProjectType == 3;
  if (ProjectType == 2 || milling) {
    for (const auto& item : PostProcessorItems)
      (this->*item.Item).Enabled = milling || item.Control == nc::PostProcessor::Fanuc ||
                                   item.Control == nc::PostProcessor::Siemens840C ||
                                   item.Control == nc::PostProcessor::Siemens840D;
    CheckBoxDepart.Enabled = true;
    Postprocessor.Visible = true;
  }
  if (milling) {
    CheckBoxPlan.Enabled = true;
    for (ui::ComboBox* box : {&ComboBoxDepart, &ComboBoxLen, &ComboBoxRapid}) box->Enabled = true;
    PanelPlan.Caption = nc::SurfaceMark(Cz0Cells);
  }
}

// Program's refusals and text are moved out. The memo is marked unmodified, and the save button
// follows the new text.
void ProgramPanel::ShowProgram(nc::PanelProgramT&& Program) {
  ShownRefusals = std::move(Program.Refusals);
  ShownRowsLeftOut = Program.RowsLeftOut;
  MemoCnc.Lines = std::move(Program.Text);
  MemoCnc.Modified = false;
  ButtonProgramCreate.Enabled = Program.CreateEnabled;
  ProgramTextChanged();
}

void ProgramPanel::ProgramTextChanged() { ButtonProgramSave.Enabled = !MemoCnc.Lines.empty(); }

void ProgramPanel::SetAllFormatOptions() {
  // The busy mark must be up before the loop, so the check box clicks it triggers do not
  // regenerate.
  CheckBoxAllBusy = true;
  CheckBoxIndex.Enabled = false;
  for (ui::CheckBox* box : {&CheckBoxIndex, &CheckBoxInfo, &CheckBoxBlock, &CheckBoxDate, &CheckBoxListe,
                            &CheckBoxGroup, &CheckBoxProcess, &CheckBoxTool})
    box->Checked = CheckBoxAll.Checked;
  CheckBoxIndex.Enabled = true;
  CheckBoxAllBusy = false;
}

// Acts as a toggle. Tag is reset first, and the grid is cut back to its header row. If it held
// rows before, it stays empty (Tag 0). Otherwise one row is added per distinct designation, in
// column 0, and Tag becomes 1 only if at least one row was added. Example: 3 rows before gives an
// empty table; 1 row before with 2 distinct tools gives 3 rows and Tag 1.
void ProgramPanel::ToggleDesignations(bool HasToolColumn, const std::vector<std::string>& ToolCells) {
  StringGridModif.Tag = 0;
  if (!HasToolColumn) return;
  const int rowsBefore = StringGridModif.RowCount;
  StringGridModif.SetSize(2, 0);
  StringGridModif.SetSize(2, 1);
  if (rowsBefore > 1) return;
  for (const auto& row : nc::DistinctToolDesignations(ToolCells)) {
    StringGridModif.SetSize(2, StringGridModif.RowCount + 1);
    // Cells is indexed column first, so back() of column 0 is the row just added.
    StringGridModif.Cells[0].back() = row[0];
  }
  if (StringGridModif.RowCount > 1) StringGridModif.Tag = 1;
}

std::vector<std::array<std::string, 2>> ProgramPanel::DesignationRows() const {
  std::vector<std::array<std::string, 2>> rows;
  // Starts at row 1 to skip the header; each pair is (designation, replacement).
  for (int r = 1; r < StringGridModif.RowCount; ++r)
    rows.push_back({StringGridModif.Cells[0][static_cast<std::size_t>(r)],
                    StringGridModif.Cells[1][static_cast<std::size_t>(r)]});
  return rows;
}

void ProgramPanel::SpeedButtonOptionClick() { GroupBoxOption.Visible = SpeedButtonOption.Checked; }

void ProgramPanel::ButtonOptionCloseClick() {
  GroupBoxOption.Visible = false;
  SpeedButtonOption.Checked = false;
}

void ProgramPanel::CenterOptionBox(int PanelWidth, int PanelHeight) {
  // A box wider than the panel is pinned at 0 rather than placed at a negative offset; for
  // example, a 300-wide panel with the 360-wide box gives Left 0.
  GroupBoxOption.Left = std::max(0, (PanelWidth - GroupBoxOption.Width) / 2);
  GroupBoxOption.Top = std::max(0, (PanelHeight - GroupBoxOption.Height) / 2);
}

void ProgramPanel::DragOptionBox(int Dx, int Dy, int PanelWidth, int PanelHeight) {
  // The box may leave the panel only so far that a corner of it stays to be
  // grabbed again.
  constexpr int Grip = 40;
  // Example: with the box 360 wide and the panel 800 wide, Left stays within -320..760 and Top
  // within 0..PanelHeight-40.
  GroupBoxOption.Left = std::clamp(GroupBoxOption.Left + Dx, Grip - GroupBoxOption.Width, PanelWidth - Grip);
  GroupBoxOption.Top = std::clamp(GroupBoxOption.Top + Dy, 0, std::max(0, PanelHeight - Grip));
}

// Example: with Width 800 and ExtWidth 100, Create gets 0/200, Save gets 200/200, the name gets
// 400 with width 300, and Ext gets 700/100. ExtWidth is capped at half the width: with 100 and 80,
// Ext gets 50, and the name width drops to 0.
ProgramPanel::BottomBarT ProgramPanel::LayOutBottomBar(int Width, int ExtWidth) {
  BottomBarT bar{};
  Width = std::max(Width, 0);
  ExtWidth = std::clamp(ExtWidth, 0, Width / 2);
  bar.CreateLeft = 0;
  bar.CreateWidth = Width / 4;
  bar.SaveLeft = bar.CreateWidth;
  bar.SaveWidth = Width / 4;
  bar.NameLeft = bar.SaveLeft + bar.SaveWidth;
  bar.ExtLeft = Width - ExtWidth;
  bar.ExtWidth = ExtWidth;
  bar.NameWidth = bar.ExtLeft - bar.NameLeft;
  return bar;
}

void ProgramPanel::WheelFontSize(int NotchesForward) {
  // Example: at 10 points, one notch backward (-1) gives 12, while a notch forward stays at 10.
  MemoCncFontSize = std::clamp(MemoCncFontSize - 2 * NotchesForward, MinFontSize, MaxFontSize);
}
