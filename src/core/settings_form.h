#pragma once
#include <array>
#include <string>
#include <string_view>

#include "core/window_texts.h"
#include "ui/colors.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/timer.h"

// The settings window: never shown; holds the program-wide settings that
// every window reads (colours, folders, the 3D view's X scale, the language,
// the last project type). They are read from Settings.ini when the window is
// created and written back when it is destroyed at exit.
class TFormaSettings : public ui::Form {
public:
  TFormaSettings();

  // Drawing colours (0x00BBGGRR), read by the windows at every paint and
  // written directly by their colour panels. All but the last two are stored.
  ui::Color ColorCursor;
  ui::Color ColorAxesX;
  ui::Color ColorAxesY;
  ui::Color ColorAxesZ;
  ui::Color ColorBrush;
  ui::Color ColorTextNormal;
  ui::Color ColorTextCursor;
  ui::Color ColorTextMessage;
  ui::Color ColorDefault;
  ui::Color ColorDefaultAdditional;
  ui::Color ColorSelect;
  ui::Color ColorContCreate;
  ui::Color ColorEnabled;
  ui::Color ColorToolType0;
  ui::Color ColorToolType1;
  ui::Color ColorToolType2;
  ui::Color ColorToolMax;
  ui::Color ColorToolDrill;
  ui::Color ColorToolThread;
  ui::Color ColorModel;
  ui::Color ColorModelBrush;
  ui::Color ColorModelAdditional;
  ui::Color ColorModelTransparent;
  ui::Color ColorSimulationArea;
  // Font size of the texts drawn on the canvases.
  int TextSize;

  // The 3D view's X compression in percent; 0 is none.
  int ScaleX = 0;

  // Folders; empty when unset. An empty PathDxf, PathModel or PathSketch
  // means PathProject.
  std::string PathDxf;
  std::string PathModel;
  std::string PathSketch;
  std::string PathMaster;
  std::string PathProject;
  std::string PathProgram;
  std::string PathProcesses;

  // The last project type: "Mill" or "Turn" (the hints of the main window's
  // ProcessTypMill and ProcessTypTurn), or empty.
  std::string ProjectTypeName;

  // The language: three radio items of a hidden menu; their captions hold
  // the hints "Russian", "German", "English", which Settings.ini stores and
  // the translation table uses as language names.
  ui::Action Language_Russian;
  ui::Action Language_German;
  ui::Action Language_English;
  // The hidden menu item above them; its caption is the current language name.
  ui::Action Language;
  // The language switch; enabled by the layout, disabled after every switch.
  // Its caption is the language name that the lookups search for.
  ui::Action ActionLanguage;

  // An action whose hint names the settings file it reads or writes.
  struct FileAction : ui::Action {
    std::string Hint;
  };
  FileAction ActionOpen;
  FileAction ActionSave;
  ui::FileDialog OpenDialog;

  // The texts that the windows show in message boxes and help lines, in the
  // current language; every language switch fills them.
  struct MessageInfoT {
    std::string TransformationPrompt;
    std::string DeleteQuestion;
    std::string InvalidInput;
    std::string InvalidFormat;
    std::string ProjectChangedQuit;
    std::string ProjectChangedOpen;
    std::string ProjectChangedNew;
    std::string ChangeQuestion;
    std::string ReplaceFileQuestion;
    // The names of the cycles CycleNumbers, in that order.
    std::array<std::string, 10> CycleNames;
    // The help lines of the process table's columns ColumnNames, in that order.
    std::array<std::string, 16> ColumnHelp;
    std::string ToolNameCaption;
    // The start of a generator's refusal; its reason follows.
    std::string ProgramNotGenerated;
    // An NC program line the code page cannot hold; its number follows.
    std::string CharacterNotInCodePage;
    // Two contours that would become the same NC label; both follow.
    std::string LabelClash;
    // A program saved without the rows it left out, which its head names;
    // their count follows.
    std::string ProgramRowsLeftOut;
    // The program panel took another post-processor than the one checked,
    // which writes none for the project's kind; "checked → taken" follows.
    std::string PostProcessorTaken;
    // "Program" with no project open: how to start or open one.
    std::string ProgramNeedsProject;
    // A contour row left out of the program and the simulation; the row,
    // the contour, the value that does not fit and the tool's radius follow.
    std::string RowNotMachined;
    // A drilling row on a contour that is no hole contour, and how to make
    // it one; the contour and its kind follow.
    std::string HoleRowNoHoleContour;
    // Why the process interpreter stops at a row or leaves it out; the
    // value that does not fit stands before each.
    std::string TapNeedsPitch;
    std::string RowNeedsSpindleSpeed;
    std::string RowNeedsSurface;
    std::string RowNeedsSafetyDistance;
    std::string CircleSmallerThanTool;
    std::string CycleNeedsPlungingFeed;
    std::string CycleNeedsHorizontalFeed;
    std::string RowTooManyPasses;
    std::string RowNeedsToolNumber;
    std::string RowNeedsTool;
    std::string RowNeedsLabel;
    std::string HoleCyclesFull;
    std::string CuttingSpeedNeedsDiameter;
    std::string TapNeedsFeed;
    std::string ThreadNeedsFeed;
    // A row stopped at a contour: the contour (and its kind) follows.
    std::string RowContourMissing;
    std::string ContourRowNoCutContour;
    std::string DepthPassesDiffer;
    std::string HoleContourNoHole;
    // Why a turning program refuses a row; the value follows the row.
    std::string TurnNeedsSpindleSpeed;
    std::string TurnNeedsSpindleTurning;
    std::string CutNeedsFeed;
    std::string ArcNotRapid;
    // A row whose moves or pieces outgrow their store; the limit follows.
    std::string RowMovesDoNotFit;
    std::string RowTooManyPieces;
    // A contour row refused because no element of its piece is long enough
    // for a lead; the approach words that let it be written follow.
    std::string LeadOfItsOwn;
    // Chaining a drawing while no project is open: which kind to start.
    std::string ChainingNeedsProject;
    // The comment of a contour's ISO export after its G40 block.
    std::string IsoLeaveContour;
    // A file could not be written; the writer adds the file's path.
    std::string WriteFailed;
    // A project's "%254" block found no free contour slot and was left out.
    std::string ContourNotLoaded;
    // A file could not be read; the reader adds the file's path.
    std::string ReadFailed;
    // A sketch file was refused; the number of its first line that the
    // sketch cannot take follows, then a line with the path.
    std::string SketchNotLoaded;
    // A sketch command refused because a result would lie at 1e15 or beyond.
    std::string SketchValueOutOfRange;
    // A DXF drawing read in part: what was left out (the count and the line
    // of the first follow), and where a full store stopped the read (the
    // limits and the line follow).
    std::string DxfEntitiesSkipped;
    std::string DxfStoreFull;      // the elements' store
    std::string DxfTextStoreFull;
    // A DXF drawing whose block references multiply beyond what is placed:
    // the limit of references and the line of the reference where placing
    // stopped follow.
    std::string DxfTooManyReferences;
    // Entities of a DXF drawing in another plane, left out, and entities
    // whose extrusion direction is zero or unreadable, read as seen from
    // above (the count and the line of the first follow); block references
    // with unequal X and Y scale (the count follows); blocks that insert
    // themselves (their names follow); a line too long to read (the limit
    // and the line follow).
    std::string DxfOtherPlane;
    // A DXF drawing of which nothing is left to show because every entity
    // read lies in another plane (the count and the line of the first
    // follow): said in place of "Invalid format !".
    std::string DxfNothingInPlane;
    std::string DxfExtrusionUnreadable;
    std::string DxfUnequalScale;
    std::string DxfBlockCycle;
    std::string DxfLineTooLong;
    // A captured contour whose text does not compile was not saved; the
    // compiler's message follows.
    std::string CaptureNotCompiled;
    // Closing the capture window would drop the contours saved in it, which
    // never went to the contour editor: close anyway?
    std::string CaptureContoursNotKept;
    // A hand-over to the capture window beyond its store: the count left out
    // follows.
    std::string CaptureStoreFull;
    std::string NcProgramCutShort;
    // Load-error lines of an NC program read, each followed by what it names
    // and the file line; the last when the file gave no move at all.
    std::string NcSubprogramMissing;
    std::string NcSubprogramCallsItself;
    std::string NcSubprogramTooDeep;
    std::string NcParameterUnset;
    std::string NcLineTooLong;
    // A word of magnitude 65,535 or more (the word and the line follow); a
    // read stopped after the lines one load may walk, in a call (the call and
    // its line follow) or in the main program (the line follows); a tapping
    // cycle with no feed, pitch or speed (the cycle and the line follow); a
    // cycle whose return plane lies below the bottom of its hole (the plane
    // and the line follow); a value that cannot be read (the word and the
    // line follow); moves left out because they start where a word beyond
    // the range left the position unknown (that word and the first move's
    // line follow).
    std::string NcValueOutOfRange;
    std::string NcReadingStopped;
    std::string NcReadingStoppedAtLine;
    std::string NcTapWithoutFeed;
    std::string NcReturnBelowBottom;
    std::string NcValueUnreadable;
    std::string NcMoveFromUnknownPoint;
    std::string NcProgramNoMove;
    // A program read in the project: tools the project does not have (their
    // numbers follow), and a program of which no move can be simulated.
    std::string NcToolsNotInProject;
    std::string NcNothingToSimulate;
    // Why a turning cycle made no path, or why its path was refused (the
    // moves' follow by number); why a thread was refused.
    std::string TurnEndsOnAxis;
    std::string TurnBlankSmaller;
    std::string TurnNoMaterial;
    std::string TurnStartInBlank;
    std::string TurnNotReached;
    std::string TurnNoCut;
    std::string TurnNoGroove;
    std::string TurnCutIntoPart;
    std::string TurnRapidThroughPart;
    std::string TurnRapidThroughStock;
    std::string ThreadBeyondElement;
    std::string ThreadIntoPart;
    std::string TurnGrooveTooLarge;
    // Why the turning contour could not be built with the allowance: a
    // recess narrower than twice it (the allowance, the place and the
    // recess's width follow), offsets that cannot be joined (the allowance
    // and the place follow), a contour beyond a turning list; why a roughing
    // finds nothing to cut on a profile chained from the chuck; an approach
    // or departure line nearer the profile than the allowance (the allowance
    // and the place follow).
    std::string TurnRecessTooNarrow;
    std::string TurnOffsetsNotJoined;
    std::string TurnContourFull;
    std::string TurnFromChuck;
    std::string TurnLeadTooNear;
    // The word before the number of a turning move a refusal names.
    std::string TurnMove;
    // The thread or slot box with no line at the buffer's end to cut on.
    std::string OperationNeedsLine;
    // The blank of a new turning project taken from the profile's extent;
    // the settings written follow.
    std::string TurnBlankFromProfile;
    // Said beside a path made with g40 while an allowance is typed: g40
    // gives the allowance no side, so the path lies on the profile.
    std::string TurnAllowanceNotApplied;
    // Said once at start, each followed by a line with the path it is about.
    // Settings.ini was no readable settings file and was kept under the name
    // that follows.
    std::string SettingsFileKept;
    // The program folder, or a folder or file in it, cannot be created or
    // written.
    std::string ProgramFolderUnusable;
    // The program ended on a signal with an unsaved project, which was kept
    // as the recovery copies that follow, one path a line.
    std::string RecoveryCopiesKept;
    // A model load that put nothing into the model, followed by one reason
    // and the path.
    std::string ModelNotLoaded;
    std::string ModelNoGeometry;
    std::string ModelFileUnreadable;
    // A model load that kept part of its file, followed by a line per cause
    // with its count (or, for a full store, the store's name).
    std::string ModelLoadIncomplete;
    std::string ModelValuesSkipped;
    std::string ModelFileShort;
    std::string ModelRowsCut;
    std::string ModelStoreFull;
    // A model file that needed more memory than there is; the path follows.
    std::string ModelOutOfMemory;
    // A model file's line longer than a reader takes (64 MB); the line's
    // number and the path follow.
    std::string ModelLineTooLong;
    // A transformation of the model refused: a coordinate would leave the
    // range the model holds.
    std::string ModelTransformRefused;
    // The 3D view could not get an OpenGL context; Qt's reason follows.
    std::string NoOpenGl;
    // Contours confirmed in the capture window found no transformation slot.
    std::string CaptureNotStored;
    // No contour slot 1..253 is free, so a contour could not be stored.
    std::string NoFreeContour;
    // Why an island pocketing run left no path, after "???" in the island
    // panel's caption.
    std::string IslandListFull;
    std::string IslandTooManyLines;
    std::string IslandOffsetsCross;
    std::string IslandOutOfRange;
    // Alt+5 on an element the construction buffer already holds.
    std::string BufferElementAlreadyIn;
    // After a turning refusal that a different approach or departure would
    // mend, followed by the values that pass ("a2=135").
    std::string TurnLeadThatPasses;
    // What a roughing leaves deeper than its allowance and one step, before
    // the places (in the turning box, the program panel and the program);
    // a later row that meets more of it in one cut than the roughing's step,
    // after the row and before the places (in the program panel).
    std::string TurnRoughingLeaves;
    std::string TurnMeetsLeftStock;

    static constexpr std::array<int, 10> CycleNumbers = {81, 82, 83, 84, 85, 86, 87, 91, 92, 93};
    static constexpr std::array<std::string_view, 16> ColumnNames = {
        "CZ0", "CZ1", "CZ2", "CZ3", "CI", "CM", "CD", "CS", "G", "F", "FV", "FH", "M", "Q", "T", "S"};
  };
  MessageInfoT Messages;

  // The controls that the last language switch found no window control for,
  // per window class (see ApplyWindowTexts).
  UnresolvedTargets UnresolvedTextTargets;

  // The start timer (200 ms, armed at creation) and the colour timer (100 ms).
  ui::Timer Timer;
  ui::Timer TimerColor;

  // Set by ActionOpenExecute: the file exists but is no readable settings
  // file (binary bytes, no section, over 1 MB, not a file). Cleared when the
  // file was put aside.
  bool SettingsFileUnusable = false;
  // The name under which creation kept an unusable Settings.ini
  // ("Settings.ini.bad", or "Settings.ini.bad2", ... beside older ones), so
  // that the file written at exit loses nothing of the user's; empty when
  // nothing was kept.
  std::string SettingsFileKept;

  // Defaults, then Settings.ini (an unusable one is kept aside); arms the
  // start timer.
  void FormCreate() override;
  // Writes Settings.ini, unless the start was abandoned.
  void FormDestroy() override;
  // Set when the program ends on a signal: nobody is there to answer a
  // message, so a failed write of Settings.ini is told on standard error.
  bool QuietExit = false;

  // All stored colours, ColorSimulationArea and TextSize to their defaults.
  void ActionDefaultExecute();
  // Reads the file named by ActionOpen's hint over the current settings.
  void ActionOpenExecute();
  // Writes the file named by ActionSave's hint afresh. False when it could
  // not be written; the old file is then unchanged.
  bool ActionSaveExecute();
  // Arms the colour timer, whose tick tells every window to take the colours.
  void ActionScreenExecute();
  void TimerColorTimer();
  // The start timer's tick: the language, then the colours.
  void TimerTimer();
  // The language switch. Runs only while ActionLanguage is enabled, and
  // disables it: puts the messages and every window's texts into the checked
  // language, sets the default folders, lets every form take the change step
  // by step (ui::Form::LanguageChanged: the project type, the views per
  // language, the dialogs' start folders), then refreshes the colours and
  // broadcasts CmdLanguageChanged.
  void ActionLanguageExecute();

  // Puts the messages into the checked language (step 5 of
  // ActionLanguageExecute), for what must be said before the first switch.
  void TranslateMessages();

  // Checks the language of LanguageIndex Index (0 German, 1 English, 2
  // Russian; other values check nothing) and switches to it.
  void SetLanguage(int Index);
  // LanguageIndex of the checked item: 1 English, else 0 German, else 2
  // Russian (tested in this order); -1 when none is checked.
  int GetLanguage() const;
  // Checks the radio item of a LanguageIndex, unchecking the others; false
  // (and nothing changed) for any other value.
  bool CheckLanguage(int LanguageIndex);

private:
  void KeepUnusableSettingsFile();
  ui::Action* LanguageItem(int LanguageIndex);
  // The first checked of Russian, German, English; nullptr when none is.
  const ui::Action* CheckedLanguageItem() const;
  void CheckLanguageItem(ui::Action& item);
};
