#include "contours/editor_form.h"
#include "contours/syntax_form.h"
#include "core/daten_form.h"
#include "core/form_commands.h"
#include "core/forms.h"
#include "core/settings_form.h"
#include "core/textfile.h"
#include "core/translation.h"
#include "core/window_texts.h"
#include "dxf/dxf_form.h"
#include "mainwindow/main_form.h"
#include "model3d/model_form.h"
#include "ncoutput/stringgrid_form.h"
#include "sketch/sketch_form.h"

namespace {

using MessageInfoT = TFormaSettings::MessageInfoT;

const struct {
  std::string MessageInfoT::*Member;
  const char* Id;
} kMessageIds[] = {
    {&MessageInfoT::TransformationPrompt, "47145"}, {&MessageInfoT::DeleteQuestion, "536152"},
    {&MessageInfoT::InvalidInput, "232599"},        {&MessageInfoT::InvalidFormat, "243341"},
    {&MessageInfoT::ProjectChangedQuit, "818876"},  {&MessageInfoT::ProjectChangedOpen, "59781"},
    {&MessageInfoT::ProjectChangedNew, "498155"},   {&MessageInfoT::ChangeQuestion, "95225"},
    {&MessageInfoT::ReplaceFileQuestion, "381600"}, {&MessageInfoT::ToolNameCaption, "77555"},
    {&MessageInfoT::WriteFailed, "900001"},
};

// In the order of MessageInfoT::CycleNumbers.
const char* const kCycleNameIds[] = {"444481", "444482", "444483", "444484", "444485",
                                     "444486", "444487", "444491", "444492", "444493"};
static_assert(std::size(kCycleNameIds) == MessageInfoT::CycleNumbers.size());

// In the order of MessageInfoT::ColumnNames; CS and M share their text.
const char* const kColumnHelpIds[] = {"514710", "514711", "514715", "514712", "514713", "514720",
                                      "514714", "514718", "646714", "516718", "514716", "514717",
                                      "514718", "616716", "246712", "514719"};
static_assert(std::size(kColumnHelpIds) == MessageInfoT::ColumnNames.size());

// The texts that the process table shows in place of its untranslated grid
// titles.
const struct {
  std::string TFormaStringGrid::*Field;
  const char* Id;
} kGridTitleIds[] = {
    {&TFormaStringGrid::CaptionName, "437786"},   {&TFormaStringGrid::CaptionTool, "637516"},
    {&TFormaStringGrid::CaptionObject, "331596"}, {&TFormaStringGrid::CaptionLabel, "176511"},
    {&TFormaStringGrid::CaptionPosition, "415166"},
};

void StartIn(ui::FileDialog& dialog, const std::string& folder) {
  dialog.FileName.clear();
  dialog.InitialDir = folder;
}

const std::string& OrProject(const std::string& folder, const std::string& project) {
  return folder.empty() ? project : folder;
}

}  // namespace

void TFormaSettings::ActionLanguageExecute() {
  if (!ActionLanguage.Enabled) return;

  // 1. The language name that every lookup searches for.
  if (const ui::Action* item = CheckedLanguageItem()) ActionLanguage.Caption = item->Caption;
  Language.Caption = ActionLanguage.Caption;
  const std::string& language = ActionLanguage.Caption;
  // Text files follow the interface language's code page.
  textfile::SetCurrentCodePage(textfile::CodePageForLanguage(GetLanguage()));

  // 2. and 3. Folders.
  const std::string home = FormaDaten->GetProgramFolder();
  OpenDialog.InitialDir = home;
  if (PathProject.empty()) PathProject = home + "Project/";
  if (PathProgram.empty()) PathProgram = home + "Program/";
  if (PathProcesses.empty()) PathProcesses = home + "Processes/";

  // 4. The built-in table is kept trimmed and indexed, so the lookups need no
  // working copy.
  auto lookup = [&language](const std::string& id) { return LookupTranslation(id, language); };

  // 5. Messages.
  for (const auto& m : kMessageIds) Messages.*m.Member = lookup(m.Id);
  for (std::size_t i = 0; i < std::size(kCycleNameIds); ++i) Messages.CycleNames[i] = lookup(kCycleNameIds[i]);
  for (std::size_t i = 0; i < std::size(kColumnHelpIds); ++i) Messages.ColumnHelp[i] = lookup(kColumnHelpIds[i]);

  // 6. The windows' texts; each window shows its own at once.
  TFormaStringGrid* grid = FormaStringGrid.ifCreated();
  UnresolvedTextTargets =
      ApplyWindowTexts(WindowTextMap(), Application.Forms.forms(), lookup, [&](ui::Form& form) {
        if (grid && &form == grid)
          for (const auto& t : kGridTitleIds) grid->*t.Field = lookup(t.Id);
        form.Repaint();
      });

  // 7. The project type that the settings hold.
  if (TForma* main = Forma.ifCreated()) {
    main->ProcessTypMill.Checked = main->ProcessTypMill.Caption == ProjectTypeName;
    main->ProcessTypTurn.Checked = main->ProcessTypTurn.Caption == ProjectTypeName;
  }

  // 8. The syntax help shows the tree of the language, fully collapsed.
  if (TFormaSyntax* syntax = FormaSyntax.ifCreated()) {
    syntax->TreeViewSyntaxRu.Visible = language == "Russian";
    syntax->TreeViewSyntaxDe.Visible = language == "German";
    syntax->TreeViewSyntaxEn.Visible = language == "English";
    syntax->FullExpand.Tag = 0;
    syntax->Repaint();
  }

  // 9. File dialogs start afresh in their folders. The main window's caption
  // keeps the project's name: it comes from the project, not the dialog.
  if (TForma* main = Forma.ifCreated()) {
    StartIn(main->OpenDialog, PathProject);
    StartIn(main->SaveDialog, PathProject);
    StartIn(main->OpenDialogISO, PathProgram);
  }
  if (TFormaEditor* editor = FormaEditor.ifCreated()) {
    StartIn(editor->OpenDialog, PathProject);
    StartIn(editor->SaveDialog, PathProject);
  }
  if (TFormaDxf* dxf = FormaDxf.ifCreated()) StartIn(dxf->OpenDialog, OrProject(PathDxf, PathProject));
  if (TFormaModel* model = FormaModel.ifCreated()) {
    const std::string& folder = OrProject(PathModel, PathProject);
    StartIn(model->OpenDialog, folder);
    StartIn(model->OpenDialogTrans, folder);
    StartIn(model->SaveDialogTrans, folder);
  }
  if (TFormaSketch* sketch = FormaSketch.ifCreated()) {
    const std::string& folder = OrProject(PathSketch, PathProject);
    StartIn(sketch->OpenDialog, folder);
    StartIn(sketch->SaveDialog, folder);
  }
  if (grid) {
    StartIn(grid->OpenDialogProcesses, PathProcesses);
    StartIn(grid->SaveDialogProcesses, PathProcesses);
    StartIn(grid->OpenDialogTool, home);
    StartIn(grid->SaveDialogProgram, PathProgram);
  }

  // 10. Only a caller that enables the action again can switch again.
  ActionLanguage.Enabled = false;
  ActionScreenExecute();
  FormaDaten->BroadcastToForms(FormCommand, CmdLanguageChanged);
}
