#pragma once
// The main window's tool path on show: the simulation panel and the option
// box, the tool-centre path check, and the turning, thread and slot boxes
// that preview a turning operation before it is stored.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "contours/geom_form.h"
#include "mainwindow/buffer_form.h"
#include "ui/colors.h"
#include "ui/controls.h"
#include "ui/timer.h"

enum class TurnFault : std::uint8_t;

// Where the milling simulation puts its pixels: the view's draw bitmap, the
// simulation bitmap of the same size, and the screen. The window paints
// into its two pictures; a test records or renders. Rectangles are
// half-open: left <= x < right, top <= y < bottom. Every write is clipped to
// the pictures as they are now.
class SimulationCanvas {
public:
  enum class Picture { Draw, Simulation };
  virtual ~SimulationCanvas() = default;
  virtual void Fill(Picture picture, ui::Color colour) = 0;
  virtual void FillRect(Picture picture, int left, int top, int right, int bottom, ui::Color colour) = 0;
  virtual void SetPixel(Picture picture, int x, int y, ui::Color colour) = 0;
  // The draw bitmap copied whole onto the simulation bitmap.
  virtual void CopyDrawToSimulation() = 0;
  // A filled disc in the box (right and bottom included) on the simulation
  // bitmap.
  virtual void DrawDisc(int left, int top, int right, int bottom, ui::Color colour) = 0;
  // A one-pixel frame around the rectangle on the simulation bitmap.
  virtual void DrawFrame(int left, int top, int right, int bottom, ui::Color colour) = 0;
  // The rectangle of the picture copied to the screen.
  virtual void Show(Picture picture, int left, int top, int right, int bottom) = 0;
};

class TFormaTurn;

class MainSimulationForm : public MainBufferForm {
public:
  // Seconds on a steady clock; while it is set, the speed bar sets the pace
  // of a run in time as well (the program sets it, tests may).
  std::function<double()> SimulationClock;

  // The tool filter list's text as the last repaint tick left it.
  std::string LastToolListText;

  // ---- Controls ----

  // The Tools menu's simulation effects.
  ui::Action PEffect;
  // Simulation panel and option box (the rest are the tool path's).
  ui::Action ButtonAbort, ButtonNext, ButtonRapid2, ButtonOptionClose, SpeedButtonStop, SpeedButtonStopTool,
      ButtonModalSave;
  ui::ScrollBar ScrollBarRapid;
  ui::Panel GroupBoxOption;
  // The left panel's buttons that open the turning, thread and slot boxes.
  ui::Action SpeedButtonBufTurn, SpeedButtonBufThread, SpeedButtonBufSlot;
  // Turning, thread and slot boxes.
  ui::Panel GroupBoxTurn, GroupBoxTurnAppr, GroupBoxTurnParam, GroupBoxTurnTrans, GroupBoxThread, GroupBoxSlot;
  ui::Action ButtonTurnSave, ButtonTurnClose, ButtonThreadSave, ButtonThreadClose, ButtonSlotSave, ButtonSlotClose,
      SpeedButtonThreadNorm;
  ui::ComboBox ComboBoxTurnF, ComboBoxTurnM, ComboBoxTurnK, ComboBoxTurnL;
  // The turning box's approach and departure, shift and allowance, the
  // compensation side, and the extra allowances of groove cycle (2).
  ui::ComboBox ComboBoxTurnA1, ComboBoxTurnA2, ComboBoxTurnL1, ComboBoxTurnL2, ComboBoxTurnE1, ComboBoxTurnE2,
      ComboBoxTurnE3, ComboBoxTurnTyp;
  ui::Edit EditTurn;
  // The thread box: designation, passes, run-in and run-out, shift; the
  // value line (v1= w1= v2= w2=), depth and pitch.
  ui::ComboBox ComboBoxThreadTyp2, ComboBoxThreadP, ComboBoxThreadL1, ComboBoxThreadL2, ComboBoxThreadE1,
      ComboBoxThreadE2;
  ui::Edit EditThreadValue, EditThreadH, EditThreadF;
  // The slot box: feed, step, lift-off and allowance.
  ui::ComboBox ComboBoxSlotF, ComboBoxSlotM, ComboBoxSlotH, ComboBoxSlotE;
  // Thread kind (external, internal) and turning cycle of the turning
  // boxes; the language switch replaces their items and keeps the choice.
  ui::ComboBox ComboBoxThreadTyp1;
  ui::ComboBox ComboBoxTurn;

  // The stepping bar of the preview contour; shown exactly while the preview
  // text holds lines.
  ui::Panel Panel254;

  // The simulation panel's state that the milling simulation reads and
  // writes beside the buttons above: the hidden 3D button, the font colour
  // of PanelCursor ("Fmax" in red) and the progress bar's range.
  ui::Action Button3D;
  ui::Color PanelCursorFontColor = ui::clBlack;
  int ProgressBarPosition = 0, ProgressBarMax = 100;
  // The panel's holders of the colour scheme bar and of the speed bar.
  ui::Panel PanelColorOpt, PanelRapid;
  // The widths the panel gives its buttons beside PanelCursor's and
  // PanelColorOpt's: 1 puts them out of sight in a turning project.
  int Button3DWidth = 80, ButtonRapidWidth = 80, ButtonRapid2Width = 80;

  // ---- The simulation panel and the option box ----

  // "Симулировать" ("Simulate"): opens the panel over a freshly interpreted program.
  void ButtonMillStartClick();
  // "Старт" ("Start"); "--->" starts through ButtonStartClickFrom with itself.
  void ButtonStartClick() { ButtonStartClickFrom(ButtonStart); }
  void ButtonStartClickFrom(const ui::Action& Sender);
  void ButtonRapidClick();
  void ButtonRapid2MouseDown() { ButtonRapid2.Tag = 1; }
  void ButtonRapid2MouseUp() { ButtonRapid2.Tag = 0; }
  void ButtonNextClick();
  void SpeedButtonStopClick();
  void SpeedButtonStopToolClick();
  void PanelCursorClick() { PanelCursor.Tag = 0; }
  // "Закрыть" ("Cancel") of the panel (also Esc, a double click and leaving the window
  // while the panel shows): releases a pause, else ends a run, else closes.
  void ButtonAbortClick();
  void ButtonOptionCloseClick();
  void PEffectClick();
  // The simulation panel keeps a picture (the frozen view or a run's
  // material) made with another blank than the program's now: the picture
  // shows a blank that is no longer the project's.
  bool SimulationBlankOutdated() const;
  void ScrollBarColorScroll() { RepaintSimulation(); }
  // Also the speed bar's scroll and exit.
  void ScrollBarToolScroll();
  void ScrollBarToolExit() { ClearStatusBar(); }
  // All six display filters.
  void SpeedButtonG40Click() { Repaint(); }
  // The stepping bar covers the first run of the chosen tool's moves.
  void ComboBoxToolSelect();
  void ComboBoxToolKeyDown(int Key);
  // The hidden 3D button: the red edge picture of the blank's window.
  void Button3DClick();

  // The turning animation: the tool symbol moved along every move of the
  // program; nothing outside a turning project.
  void AnimateProgram();
  bool IsOutsideBlank(double Y, double X) const;
  bool IsOffDrawingArea(double X, double Y) const;

  // ---- Milling simulation ----

  // One pixel of the simulation: the material left there and whether it
  // lies on an edge of the machined shape. Its world point is not stored:
  // SimulationCellWorld gives it from the view the run started with.
  struct SimulationCellT {
    double Height = 0;
    std::uint8_t Edge = 0;
  };
  // (SimulationWidth + 1) x (SimulationHeight + 1) cells, column by column:
  // cell [x][y] is SimulationCell(x, y).
  std::vector<SimulationCellT> SimulationCells;
  std::int32_t SimulationWidth = 0, SimulationHeight = 0;
  // The blank's pixel rectangle: left <= x < right, top <= y < bottom.
  struct SimulationWindowT {
    std::int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
  };
  SimulationWindowT SimulationWindow;
  // Set by the window (or a test); without it the heights are kept and
  // nothing is painted.
  SimulationCanvas* SimulationPaint = nullptr;

  SimulationCellT& SimulationCell(int x, int y) {
    return SimulationCells[static_cast<std::size_t>(x) * static_cast<std::size_t>(SimulationHeight + 1) +
                           static_cast<std::size_t>(y)];
  }
  // The world point under pixel (x, y) of the buffer.
  void SimulationCellWorld(int x, int y, double& WorldX, double& WorldY) const;

  // Runs the milling simulation of the program over the blank; returns when
  // it has ended or was stopped. Nothing outside a milling project.
  void SimulateMilling();
  // Removes the material under one tool position; Feed 65535 is a rapid.
  void StampToolDisc(double Feed, double Radius, double Z, double Y, double X);
  void PaintSimulationArea();
  // Mode 1 marks the edge pixels (never clears a mark), mode 2 draws them.
  void UpdateSimulationEdges(std::uint8_t Mode);
  ui::Color DepthColour(double Height) const;
  // The depth picture again, in the colour scheme now chosen.
  void RepaintSimulation();
  void FreeSimulationBuffer();
  // Any of the seven view values differs from the saved copy: a running
  // simulation's pixels no longer match the view.
  bool ViewDiffersFromSaved() const override;

  ui::Timer TimerTurn;    // 100 ms: turning box preview
  ui::Timer TimerThread;  // 200 ms: thread box preview
  ui::Timer TimerSlot;    // 100 ms: slot box preview

  // ---- The turning, thread and slot boxes ----
  // Each writes its preview as contour text into the preview slot 254; Save
  // stores that text as a new contour, Close discards it.

  void SpeedButtonBufTurnClick();
  void SpeedButtonBufThreadClick();
  void SpeedButtonBufSlotClick();
  // The turning cycle chosen: every value box to its first item ("m1.0"
  // for the step), g41/g42 from the profile, the boxes the cycle uses
  // enabled; then the preview.
  void ComboBoxTurnSelect();
  // The compensation the profile the turning box works on carries: the
  // buffer's first five slots (a later one over an earlier), else the
  // selected contour's; 0 (g40) when neither gives a side.
  int ProfileCompensation() const;
  // While the project's blank is the one a new turning project starts with,
  // the profile in Turn's input list sets it: its extent along the axis and
  // its largest diameter, written into the project settings in place of
  // those lines, and the table runs again. The lines written ("v1=-55 v2=0
  // w=36"), or empty when the blank stays as it is.
  std::string TakeBlankFromProfile(const TFormaTurn& Turn);
  // Any change of a turning value: the preview runs once the edits pause.
  // A set busy and cancel flag is only cleared.
  void ComboBoxTurnA1Click();
  void ComboBoxTurnA1KeyDown(int Key);
  void TimerTurnTimer();
  void ButtonTurnSaveClick() { StoreDialogResult(); }
  void ButtonTurnCloseClick() { CloseOperationDialog(GroupBoxTurn); }
  void GroupBoxTurnDblClick();
  // The preview as a new contour; the buffer is cleared once it is stored.
  // With no free contour nothing changes and the operator is told.
  bool StoreDialogResult();
  void CloseOperationDialog(ui::Panel& Box);
  void ResetTurnDialog();
  // The text of a value box as a number's text: "a1=30" gives "30", "m1.0"
  // "1.0", "f.2" ".2".
  static std::string StripValuePrefix(std::string Text);
  // Item Index chosen: its text becomes the box's text (empty for no item).
  static void SelectItem(ui::ComboBox& Box, int Index);

  // The designation "M16 x 2 x 1.23" gives the pitch "m2" and the depth "h1.23".
  void ComboBoxThreadTyp2Change();
  void ComboBoxThreadTyp1Click();
  // "Изменить направление": the points change places, and so do the run-in
  // and the run-out.
  void SpeedButtonThreadNormClick();
  void EditThreadFClick();
  void TimerThreadTimer();
  void ButtonThreadSaveClick();
  void ButtonThreadCloseClick() { CloseOperationDialog(GroupBoxThread); }
  void GroupBoxThreadDblClick();
  void ResetThreadDialog();
  // As a thread or slot box opens: the newest of the lines the user pointed
  // at in the view (rested the mouse on or clicked) that the buffer holds is
  // the line the box works on while the buffer holds it; when the user
  // pointed at none of the buffer's lines, the box takes the buffer's last
  // line.
  void TakeOperationLine();
  // The start and end of the line the thread and slot boxes work on; false
  // when there is none.
  bool OperationLineEnds(double& V1, double& W1, double& V2, double& W2) const;
  // The designation of the thread box's list that fits the line's diameter,
  // for the kind of thread chosen, with its pitch and depth.
  void OfferThreadDesignation();
  std::optional<std::array<double, 4>> OperationLine;
  // The designation last offered for a line ("" for none).
  std::string ThreadOffered;
  void ComboBoxSlotFClick();
  void ComboBoxSlotFKeyDown(int Key);
  void TimerSlotTimer();
  void ButtonSlotCloseClick() { CloseOperationDialog(GroupBoxSlot); }

  // The stepping bar of contour 254: "Tag 1" (a new preview) puts it on the
  // contour's first element; then the element at its position, or null.
  const TFormaGeom::GeomT* Contour254StepElement();
  void ScrollBar254Scroll() { Repaint(); }

  static const ui::HandlerTable<MainSimulationForm>& TurnDialogHandlers();

  // What became of a preview the dialogs offered.
  enum class PreviewOutcome {
    Shown,      // the lines compiled: they are the preview, compiled with all contours
    Refused,    // the lines do not compile: the preview text is left as it was
    Cancelled,  // an edit cancelled a compilation meanwhile; its tick runs again
  };
  // The name of a cycle of the turning box as the box shows it, in the
  // interface language.
  std::string TurnCycleName(int Cycle) const;
  // Why a turning cycle or a thread made no path, in the interface
  // language; nothing for no fault.
  static std::string TurnFaultText(TurnFault Fault);
  // Compiles Lines on their own as contour 254; lines that compile (and no
  // lines) become the preview text, lines that do not leave it as it was
  // (KeepOnRefusal) or empty it. Then every contour is compiled again at
  // once, so that the view, picking and the dialogs' next run never meet a
  // store that waits for the repaint tick. The repaint tick is armed in
  // every case.
  PreviewOutcome ShowPreview(const std::vector<std::string>& Lines, bool KeepOnRefusal);
  // Makes sure the store holds the whole compilation of the contour texts a
  // dialog's run reads; false when a compilation was cancelled meanwhile.
  bool CompileContoursIfStale();
  // A dialog's tick that meets a running compilation: cancels it and runs
  // again on the next tick, so that neither the edit nor the compilation is
  // lost. True when the tick has to stop there.
  bool YieldToCompilation(ui::Timer& Timer);

  // ---- A program read from an NC file ----

  // Reads an NC program file for display; in an open project the program
  // then takes the project's tools by their numbers and the project's
  // blank, or else the box its cutting moves sweep, so that it can be
  // simulated, and the status line tells what cannot be. Tell false reads
  // the program shown again without telling its load errors once more.
  // False when the file yields no move.
  bool ReadProgramInProject(const std::string& Path, bool Tell = true);
  // The program shown was read from an NC file.
  bool ReadProgramShown() const { return NcProgramKind != 0; }
  // The geometry of the project's tools by their numbers, as the project's
  // own program shaped them when a file was first read over it.
  struct ProjectToolT {
    double Shape = 0, Radius = 0, Value2 = 0, Value3 = 0;
  };
  std::map<std::int32_t, ProjectToolT> ProjectTools;

  // ---- Commands ----

  // Shows the tool-centre path of the freshly interpreted program, or the
  // plain path again when it is shown (tag 1).
  void ActionRadiusExecute();

  static const ui::HandlerTable<MainSimulationForm>& SimulationHandlers();

protected:
  MainSimulationForm();
  // The items and first states of the turning, thread and slot boxes and
  // their preview timers.
  void SetUpOperationDialogs();
  // The frame of the thread and slot previews: WriteLines puts the two lines
  // into the work text (ScratchText) or returns false; lines that compile on
  // trial become the preview, else the operator reads that the input is
  // invalid.
  void RunLinePreview(ui::Timer& Timer, ui::Action& Save, bool ClearWorkText,
                      const std::function<bool()>& WriteLines);
  // The profile the turning and thread boxes work on, into the turning
  // input list: the buffer, then the selected contour; false when the list
  // is full.
  bool FillTurnInput(TFormaTurn& Turn);

  // The positions of an arc's walk with steps of about Step along it: the
  // count n (at least 1) of angular steps of Sweep / n; a full circle is
  // swept whole in its direction.
  static std::int64_t ArcWalkSteps(const GeomT& Arc, double Step, double& Sweep);
  // Walks a line, or an arc of a radius, from its start to its end in steps
  // of about Step along it. Before each position the run is paced by the
  // travel from the one before (not before an arc's first) and ends when
  // PumpAndStop says so; Visit then gets the position and whether it is the
  // first or the last. False when the run ended.
  bool WalkElement(const GeomT& Move, double Step, const std::function<bool()>& PumpAndStop,
                   const std::function<void(double X, double Y, bool First, bool Last)>& Visit);

private:
  // Waits, pumping, until a walk of Travel mm (and Dwell seconds) has taken
  // the time the speed bar gives: from 10 mm/s and a quarter second per
  // move at 1 to no wait at all at the bar's maximum. True when the run
  // must end.
  // Pump pumps the events and tells whether the run must end.
  bool PaceRun(const std::function<bool()>& Pump, double Travel, double Dwell = 0);
  double paceDue_ = 0;
  // The stamp with the view's transform worked out by the caller.
  void StampDisc(const ScreenMapT& map, double Feed, double Radius, double Z, double Y, double X);
  // A pump, then whether the run must end: a stop request, a rebuilt
  // program or a freed buffer.
  bool PumpAndStop();
  bool SimulationEnded() const;
  // The run's collision mark, the overlay's drawing counter, the program
  // the run walks and the view it started with.
  bool simulationCollision_ = false;
  // "Старт" ("Start") has a simulation or animation running.
  bool runInProgress_ = false;
  // The simulation's tool-centre path of a program read from a file is
  // built once, for the program of this generation: the program is not
  // made again before each run, as the process table's is.
  void CentreReadProgram();
  std::uint64_t centredReadProgram_ = 0;
  bool readProgramCentred_ = false;
  // The blank when the panel's picture was made.
  BlankPointT simulationBlankMin_, simulationBlankMax_;
  bool simulationBlankValid_ = false;
  void KeepSimulationBlank();
  int simulationCounter_ = 0;
  std::uint64_t simulationProgram_ = 0;
  SavedViewT simulationView_;
};
