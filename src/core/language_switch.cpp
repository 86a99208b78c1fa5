#include <set>

#include "core/daten_form.h"
#include "core/form_commands.h"
#include "core/forms.h"
#include "core/settings_form.h"
#include "core/textfile.h"
#include "core/translation.h"
#include "core/window_texts.h"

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
    {&MessageInfoT::ProgramNotGenerated, "900011"}, {&MessageInfoT::CharacterNotInCodePage, "900012"},
    {&MessageInfoT::LabelClash, "900013"},          {&MessageInfoT::RowNotMachined, "900501"},
    {&MessageInfoT::HoleRowNoHoleContour, "900502"}, {&MessageInfoT::IsoLeaveContour, "900503"},
    {&MessageInfoT::TapNeedsPitch, "900504"},
    {&MessageInfoT::LeadOfItsOwn, "900505"},
    {&MessageInfoT::RowNeedsSpindleSpeed, "900506"},
    {&MessageInfoT::RowNeedsSurface, "900507"},
    {&MessageInfoT::RowNeedsSafetyDistance, "900508"},
    {&MessageInfoT::CircleSmallerThanTool, "900509"},
    {&MessageInfoT::CycleNeedsPlungingFeed, "900510"},
    {&MessageInfoT::CycleNeedsHorizontalFeed, "900511"},
    {&MessageInfoT::RowTooManyPasses, "900512"},
    {&MessageInfoT::RowNeedsToolNumber, "900513"},
    {&MessageInfoT::RowNeedsLabel, "900514"},
    {&MessageInfoT::HoleCyclesFull, "900515"},
    {&MessageInfoT::CuttingSpeedNeedsDiameter, "900516"},
    {&MessageInfoT::TapNeedsFeed, "900517"},
    {&MessageInfoT::ThreadNeedsFeed, "900518"},
    {&MessageInfoT::RowContourMissing, "900519"},
    {&MessageInfoT::ContourRowNoCutContour, "900531"},
    {&MessageInfoT::RowMovesDoNotFit, "900532"},
    {&MessageInfoT::RowTooManyPieces, "900533"},
    {&MessageInfoT::DepthPassesDiffer, "900534"},
    {&MessageInfoT::HoleContourNoHole, "900535"},
    {&MessageInfoT::TurnNeedsSpindleSpeed, "900536"},
    {&MessageInfoT::TurnNeedsSpindleTurning, "900537"},
    {&MessageInfoT::CutNeedsFeed, "900538"},
    {&MessageInfoT::ArcNotRapid, "900539"},
    {&MessageInfoT::RowNeedsTool, "900540"},
    {&MessageInfoT::WriteFailed, "900001"},
    {&MessageInfoT::ProgramRowsLeftOut, "900014"},
    {&MessageInfoT::ContourNotLoaded, "900300"},
    {&MessageInfoT::ReadFailed, "900700"},
    {&MessageInfoT::SketchNotLoaded, "900601"},     {&MessageInfoT::SketchValueOutOfRange, "900602"},
    {&MessageInfoT::DxfEntitiesSkipped, "900710"}, {&MessageInfoT::DxfStoreFull, "900711"},
    {&MessageInfoT::CaptureStoreFull, "900712"},
    {&MessageInfoT::DxfOtherPlane, "900713"},      {&MessageInfoT::DxfExtrusionUnreadable, "900714"},
    {&MessageInfoT::DxfUnequalScale, "900715"},    {&MessageInfoT::DxfBlockCycle, "900716"},
    {&MessageInfoT::DxfLineTooLong, "900717"},     {&MessageInfoT::CaptureNotCompiled, "900718"},
    {&MessageInfoT::DxfTooManyReferences, "900719"}, {&MessageInfoT::CaptureContoursNotKept, "900720"},
    {&MessageInfoT::DxfTextStoreFull, "900721"},
    {&MessageInfoT::DxfNothingInPlane, "900740"},
    {&MessageInfoT::NcProgramCutShort, "900401"},
    {&MessageInfoT::NcSubprogramMissing, "900402"}, {&MessageInfoT::NcSubprogramCallsItself, "900403"},
    {&MessageInfoT::NcSubprogramTooDeep, "900404"}, {&MessageInfoT::NcParameterUnset, "900405"},
    {&MessageInfoT::NcLineTooLong, "900406"},       {&MessageInfoT::NcProgramNoMove, "900407"},
    {&MessageInfoT::NcValueOutOfRange, "900408"},   {&MessageInfoT::NcReadingStopped, "900409"},
    {&MessageInfoT::NcTapWithoutFeed, "900410"},    {&MessageInfoT::NcReturnBelowBottom, "900411"},
    {&MessageInfoT::NcReadingStoppedAtLine, "900412"}, {&MessageInfoT::NcValueUnreadable, "900413"},
    {&MessageInfoT::NcMoveFromUnknownPoint, "900414"},
    {&MessageInfoT::NcToolsNotInProject, "900415"}, {&MessageInfoT::NcNothingToSimulate, "900416"},
    {&MessageInfoT::SettingsFileKept, "900101"},    {&MessageInfoT::ProgramFolderUnusable, "900102"},
    {&MessageInfoT::ModelNotLoaded, "900801"},      {&MessageInfoT::ModelNoGeometry, "900802"},
    {&MessageInfoT::ModelFileUnreadable, "900803"}, {&MessageInfoT::ModelLoadIncomplete, "900804"},
    {&MessageInfoT::ModelValuesSkipped, "900805"},  {&MessageInfoT::ModelFileShort, "900806"},
    {&MessageInfoT::ModelRowsCut, "900808"},
    {&MessageInfoT::ModelStoreFull, "900807"},     {&MessageInfoT::NoOpenGl, "900809"},
    {&MessageInfoT::CaptureNotStored, "900810"},
    {&MessageInfoT::ModelOutOfMemory, "900811"},   {&MessageInfoT::ModelLineTooLong, "900812"},
    {&MessageInfoT::ModelTransformRefused, "900813"},
    {&MessageInfoT::RecoveryCopiesKept, "900302"},
    {&MessageInfoT::ChainingNeedsProject, "900303"},
    {&MessageInfoT::NoFreeContour, "900301"},
    {&MessageInfoT::IslandListFull, "900201"},     {&MessageInfoT::IslandTooManyLines, "900202"},
    {&MessageInfoT::IslandOffsetsCross, "900203"}, {&MessageInfoT::IslandOutOfRange, "900204"},
    {&MessageInfoT::BufferElementAlreadyIn, "900206"},
    {&MessageInfoT::TurnLeadThatPasses, "900835"},
    {&MessageInfoT::TurnEndsOnAxis, "900420"},
    {&MessageInfoT::TurnBlankSmaller, "900421"},
    {&MessageInfoT::TurnNoMaterial, "900422"},
    {&MessageInfoT::TurnStartInBlank, "900423"},
    {&MessageInfoT::TurnNotReached, "900424"},
    {&MessageInfoT::TurnNoCut, "900425"},
    {&MessageInfoT::TurnNoGroove, "900426"},
    {&MessageInfoT::TurnCutIntoPart, "900427"},
    {&MessageInfoT::TurnRapidThroughPart, "900428"},
    {&MessageInfoT::TurnRapidThroughStock, "900429"},
    {&MessageInfoT::ThreadBeyondElement, "900430"},
    {&MessageInfoT::ThreadIntoPart, "900431"},
    {&MessageInfoT::TurnGrooveTooLarge, "900432"},
    {&MessageInfoT::TurnRecessTooNarrow, "900814"},
    {&MessageInfoT::TurnOffsetsNotJoined, "900815"},
    {&MessageInfoT::TurnContourFull, "900816"},
    {&MessageInfoT::TurnFromChuck, "900817"},
    {&MessageInfoT::TurnLeadTooNear, "900818"},
    {&MessageInfoT::TurnAllowanceNotApplied, "900819"},
    {&MessageInfoT::PostProcessorTaken, "900961"},
    {&MessageInfoT::ProgramNeedsProject, "900962"},
    {&MessageInfoT::TurnMove, "900963"},
    {&MessageInfoT::OperationNeedsLine, "900964"},
    {&MessageInfoT::TurnBlankFromProfile, "900965"},
    {&MessageInfoT::TurnRoughingLeaves, "900970"},
    {&MessageInfoT::TurnMeetsLeftStock, "900971"},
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

void FillMessages(MessageInfoT& messages, const std::string& language) {
  auto lookup = [&language](const char* id) { return LookupTranslation(id, language); };
  for (const auto& m : kMessageIds) messages.*m.Member = lookup(m.Id);
  for (std::size_t i = 0; i < std::size(kCycleNameIds); ++i) messages.CycleNames[i] = lookup(kCycleNameIds[i]);
  for (std::size_t i = 0; i < std::size(kColumnHelpIds); ++i) messages.ColumnHelp[i] = lookup(kColumnHelpIds[i]);
}

}  // namespace

void TFormaSettings::TranslateMessages() {
  if (const ui::Action* item = CheckedLanguageItem()) FillMessages(Messages, item->Caption);
}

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
  FillMessages(Messages, language);

  // 6. to 9. reach the windows through their forms, step by step over all
  // of them: first every window's texts (each window shows its own at once),
  // then the project type, then the views per language, then the dialogs.
  ui::LanguageChange change;
  change.Language = language;
  change.Lookup = lookup;
  change.ProjectTypeName = ProjectTypeName;
  change.Folders = {.Program = home,
                    .Project = PathProject,
                    .Programs = PathProgram,
                    .Processes = PathProcesses,
                    .Dxf = PathDxf,
                    .Model = PathModel,
                    .Sketch = PathSketch};
  const std::vector<ui::Form*> forms = Application.Forms.forms();
  std::set<ui::Form*> shown;
  auto showTexts = [&](ui::Form& form) {
    shown.insert(&form);
    form.LanguageChanged(change);
    form.Repaint();
  };
  ApplyWindowNames(forms, lookup);
  UnresolvedTextTargets = ApplyWindowTexts(WindowTextMap(), forms, lookup, showTexts);
  for (ui::Form* form : forms)
    if (!shown.contains(form)) showTexts(*form);
  for (ui::LanguageStep step : {ui::LanguageStep::Settings, ui::LanguageStep::Views, ui::LanguageStep::Dialogs}) {
    change.Step = step;
    for (ui::Form* form : forms) form->LanguageChanged(change);
  }

  // 10. Only a caller that enables the action again can switch again.
  ActionLanguage.Enabled = false;
  ActionScreenExecute();
  FormaDaten->BroadcastToForms(FormCommand, CmdLanguageChanged);
}
