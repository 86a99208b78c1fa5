// Saving the contour under construction as contour text, editing the saved
// text in the contour editor, and the option panel that gives the contour
// its kind, name, hole circle list and approach.
#include <algorithm>
#include <bitset>
#include <charconv>
#include <string>
#include <string_view>
#include <vector>

#include "contours/editor_form.h"
#include "contours/geom_form.h"
#include "core/daten_form.h"
#include "core/forms.h"
#include "core/novalue.h"
#include "core/settings_form.h"
#include "core/text.h"
#include "dxf/viewer_form.h"
#include "ui/platform.h"

namespace {

constexpr int kLastContourNumber = 254;

// The three edits' texts written back trimmed.
void TrimText(ui::Edit& edit) { edit.Text = std::string(text::Trim(edit.Text)); }

// The contour numbers of the "%n" lines of a geometry text, 1..254.
std::bitset<kLastContourNumber + 1> HeaderNumbers(const std::vector<std::string>& Lines) {
  std::bitset<kLastContourNumber + 1> numbers;
  for (const std::string& line : Lines) {
    const std::string_view header = text::Trim(line);
    if (header.size() < 2 || header[0] != '%') continue;
    int n = 0;
    const auto [end, error] = std::from_chars(header.data() + 1, header.data() + header.size(), n);
    if (error == std::errc() && end == header.data() + header.size() && n >= 1 && n <= kLastContourNumber)
      numbers.set(static_cast<std::size_t>(n));
  }
  return numbers;
}

}  // namespace

void TFormaViewer::ComboBoxTypSelect() {
  EditAppr.Text.clear();
  EditBlockListCircle.Text.clear();
  EditAppr.Enabled = ComboBoxTyp.ItemIndex == 1 || ComboBoxTyp.ItemIndex == 2;
  EditBlockListCircle.Enabled = ComboBoxTyp.ItemIndex == 3;
}

void TFormaViewer::SpeedButtonSaveClick() {
  if (Saving) return;
  TFormaGeom& geom = *FormaGeom;
  Saving = true;
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{Saving};
  std::string error;
  // A save numbered from a compilation that did not finish could use a
  // number twice.
  if (geom.CompileContours(SavedGeometry, error) != CompileStatus::Done) return;
  // A number whose text did not compile has no elements, but its block is
  // still in the text: it is not free.
  const auto written = HeaderNumbers(SavedGeometry);
  int n = 1;
  while (n <= kLastContourNumber && (geom.ContourExists(n) || written[static_cast<std::size_t>(n)])) ++n;
  if (n > kLastContourNumber) return;
  const auto kind = static_cast<std::uint8_t>(ComboBoxTyp.ItemIndex < 0 ? 0 : ComboBoxTyp.ItemIndex);
  for (std::int32_t i = 1; i <= ContourElementCount; ++i) {
    const SourceElementT* e = ContourElements.at(i);
    if (!e) continue;
    if (!geom.NewElement()) return;
    geom.CurrentElement->ElementType = e->ElementType;
    geom.CurrentElement->Geometry = e->Geometry;
    geom.CurrentElement->Kind = kind;
  }
  TrimText(EditAppr);
  TrimText(EditBlockName);
  TrimText(EditBlockListCircle);
  if (FormaDaten->GetKeywordValue(EditBlockListCircle.Text, "") == NoValue) EditBlockListCircle.Text.clear();
  if (!geom.ContourToText(0, 3, NewContourText, EditBlockListCircle.Text, EditBlockName.Text)) return;
  if (EditAppr.Enabled && !EditAppr.Text.empty()) NewContourText.push_back(EditAppr.Text);
  std::vector<std::string> block{"%" + std::to_string(n)};
  block.insert(block.end(), NewContourText.begin(), NewContourText.end());
  block.emplace_back();
  NewContourText.clear();
  // A text that does not compile (a coordinate beyond what the contour
  // language writes, say) is no saved contour: the contour under
  // construction and the option panel stay, so that the operator can move
  // the drawing nearer the origin and save again.
  std::string failed;
  const CompileStatus alone = geom.CompileContours(block, failed);
  if (alone != CompileStatus::Done || !failed.empty()) {
    geom.CompileContours(SavedGeometry, error);
    if (alone == CompileStatus::Done)
      ui::showMessage(FormaSettings->Messages.CaptureNotCompiled + "\n" + failed);
    Repaint();
    return;
  }
  SavedGeometry.insert(SavedGeometry.end(), block.begin(), block.end());
  SavedContoursPending = true;
  EditAppr.Text.clear();
  EditBlockName.Text.clear();
  EditBlockListCircle.Text.clear();
  geom.CompileContours(SavedGeometry, error);
  FreeContourElements();
  Repaint();
}

void TFormaViewer::ActionCreateGeomEditorExecute() {
  TFormaEditor& editor = *FormaEditor;
  editor.Memo.Lines.clear();
  editor.PanelIso.Visible = true;
  editor.Memo.Lines = SavedGeometry;
  editor.Memo.Modified = false;
  editor.NewText = 1;
  const std::vector<std::string> before = SavedGeometry;
  const std::uint64_t writes = editor.FileWrites;
  ui::runModal(editor);
  if (editor.SpeedButtonSave.Tag != 0) SavedGeometry = editor.Memo.Lines;
  // Only a file keeps the contours once the window closes: the editor's
  // "Сохранить" ("Save") hands the text back to this window alone.
  if (editor.FileWrites != writes && editor.WrittenLines == SavedGeometry)
    SavedContoursPending = false;
  else if (SavedGeometry != before)
    SavedContoursPending = std::any_of(SavedGeometry.begin(), SavedGeometry.end(),
                                       [](const std::string& line) { return !text::Trim(line).empty(); });
  std::string error;
  FormaGeom->CompileContours(SavedGeometry, error);
  Repaint();
}
