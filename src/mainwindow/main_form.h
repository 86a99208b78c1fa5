#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "contours/geom_form.h"
#include "mainwindow/project_form.h"
#include "ui/controls.h"
#include "ui/form.h"

// The main window: the 2D view, contour construction, the project and its
// processes. Each concern is a base of its own (gear_form.h says in which
// order); the form itself keeps the life cycle, the form commands, the
// Tools and Info menus, the language, and what the scene shows of all the
// concerns together.
class TForma : public MainProjectForm {
public:
  TForma();
  ~TForma() override;

  // ---- Controls ----

  // The Tools and Info menus.
  ui::Action Tools, Calc, Info, HelpAbout, HelpPdf;
  // Interface language selector: items de, en, ru (LanguageIndex).
  ui::ComboBox ComboBoxLanguage;

  // ---- Life cycle ----

  void FormCreate() override;
  void FormShow();
  // Keeps the window at least MinWidth x MinHeight, sizes the view pictures
  // to it and places the floating panels.
  void FormResize();
  void FormDestroy() override;

  void HandleFormCommand(int code) override;
  void LanguageChanged(const ui::LanguageChange& change) override;

  // ---- Commands ----

  void ComboBoxLanguageChange();
  // The tool windows that exist become the main window's, each once.
  void EmbedToolWindows();
  // False while the program runs the DXF or the model window alone: those
  // windows then keep their stand-alone menus through every language change.
  bool EmbedsToolWindows = true;
  void HelpAboutClick();
  void HelpPdfClick();
  void CalcClick();

  // The calculator Calc starts: the first of the known desktop calculators
  // found on PATH; empty when there is none.
  static std::string FindCalculator();

  // ---- The paint, Esc, keys and clicks ----

  // The paint handler (also the process toggle's click): brings the
  // commands' enabled and visible states up to date, places the contour
  // panel, fits a view that still has its first transform and picks. False
  // when the scene is not to be drawn: no picture, data or settings window
  // yet, a zero scale, or the milling simulation's picture on show (the
  // command states then stay as they are).
  bool FormPaint();
  // The left panel's process buttons, by the last element of the buffer or
  // of the first selected contour.
  void EnableProcessButtons();
  // Esc: undoes the most specific pending state, one step a press, then
  // arms the repaint tick and repaints.
  void CancelByEscape();
  // Keys over the window, whichever control has the focus. Ctrl acts on its
  // first key-down only: a held key repeats key-downs without key-ups.
  void FormKeyDown(int& Key);
  void FormKeyUp(int& Key);
  void FormClick();
  void FormDblClick();
  void FormDeactivate();
  void FormActivate();
  // "Отменить" ("Abort") of the buffer: Esc's chain.
  void ActionBuferClearExecute() { CancelByEscape(); }
  // The control the window gives the keyboard focus at its next refresh;
  // empty for none.
  std::string FocusRequest;

  // ---- What the scene shows ----

  // The display filter of program elements: the option box's buttons and
  // tool choice while it is shown, the tool choice of the simulation panel,
  // nothing while the contour table window is shown. False for no element.
  bool IsProgramElementVisible(const GeomT* e) const;
  // The display filter of contour elements: hidden contours, rapid moves
  // while the option box hides them, depth-pass copies of hidden contours.
  bool GeomElementVisible(const TFormaGeom::GeomT* e) const;
  // Program element Index is the one the stepping bar of the option box
  // stands at, and it is a line or an arc.
  bool IsSteppedProgramElement(std::int32_t Index) const;
  // Whether an element taken from a store of the given kind still refers to
  // that store as it was: a clear, compaction or deletion since drops it.
  // Program, buffer and tool-centre elements keep their index and the
  // store's generation; a contour element keeps only the contour store's
  // generation. Origin, pole and grid points (a program pick without index)
  // refer to no store.
  bool ElementReferenceCurrent(std::int32_t Kind, const ElementHandle& Source) const;
  // The texts beside the cursor, one a line: the picked element's data and
  // the mouse position from the pole, or the picked point while the hole
  // centre search is on.
  std::vector<std::string> CursorInfoLines() const;

  // ---- Contour saving ----

  // Writes the buffer as contour-language text into ScratchText: the
  // compensation line, the start line, then one line per element with only
  // the coordinates that change. False, with ScratchText unchanged, when the
  // buffer is empty; false also when no line was written.
  bool BufferToContourText();
  // Stores a text (lines split at line ends) in the first free contour slot
  // 1..253, "( )" first when no line holds both brackets, and compiles all
  // contours. Slot becomes that slot; false with Slot 0, and nothing stored,
  // when no slot is free. The caller tells the operator.
  bool StoreContourText(const std::string& Text, int& Slot);
  // "Сохранить контур" ("Save contour"): the buffer as a new contour, with the hole list's
  // name and diameters while the list is shown and the header typed in the
  // header dialog; the buffer is cleared once the contour is stored.
  void ActionKonturSaveExecute();
  // "#": asks for a header (name, hole diameters, approach), then saves.
  void PanelParamClick();
  // The mouse over the save button, whose top in the right panel and height
  // the window gives: the header button shows beside it.
  void SpeedButtonKonturSaveMouseEnter(int ButtonTop, int ButtonHeight);

  // Shows one operation dialog in front with Caption: Kind 0 the memo
  // window, 1 the turning, 2 the thread, 3 the groove box; the others are
  // hidden. The work text, the turning lists, the selection caption, the
  // memo's text and the preview slot start empty, and each box's preview
  // timer runs exactly while its box is shown.
  void ShowOperationDialog(int Kind, const std::string& Caption);
  // The memo check, 200 ms after the memo window reported a change: the
  // memo text is compiled as the preview contour, the error shown and the
  // memo's Save enabled only for a text that compiles.
  void Timer254Timer();
  // Compiles the memo's text as the preview contour: its error in the
  // selection panel, Save enabled as it compiles. True when it compiled.
  bool CompileMemoPreview();
  // 1 after the memo text compiled: the scene restarts its element stepper.
  ui::ScrollBar ScrollBar254;

  // ---- Templates and hole points ----

  // The buttons that write a template into the memo window.
  enum class TemplateButton {
    Circular,     // SpeedButtonKonturCircular
    Rectangular,  // SpeedButtonKonturRectangular
    Engraving,    // SpeedButtonKonturEngraving
    Empty,        // SpeedButtonTemp
    FaceTurn,     // SpeedButtonBufPlan
    PartOff,      // SpeedButtonBufPart
    Drilling,     // SpeedButtonBufDrill
    Tapping,      // SpeedButtonBufTapp
  };
  // Writes the pressed button's template into the memo window, which is
  // shown in front in geometry-edit mode; the turning templates are built
  // from the buffer's last element and refused when it does not fit them.
  void SpeedButtonBufPlanClick(TemplateButton Button);
  // "Просверлить контур" ("Drill contour"): the buffer becomes one hole-point polyline through
  // the first point of every selected contour and through the point after
  // every gap inside the contours.
  void SpeedButtonKonturDrillClick();

  // The controls whose click (or change) the form handles, by object name,
  // for the window to connect: every concern's table and the form's own.
  static const ui::HandlerTable<TForma>& Handlers();

private:
  // The header typed in the header dialog, applied to the new slot's text;
  // DiameterLine: the slot's second line is the hole list's diameter line.
  void ApplyContourHeader(int Slot, bool DiameterLine);
  // The memo window's Save: its text becomes a new contour and the buffer
  // is cleared; with no free contour the memo stays open with its text.
  void StoreMemoText();
  template <TemplateButton Button>
  void TemplateButtonClick() {
    SpeedButtonBufPlanClick(Button);
  }
  // Esc's last resort: a single line or arc becomes its start point, else
  // the last element's group leaves the buffer.
  void UndoLastBufferGroup();
};

inline TForma& MainGearForm::Main() { return static_cast<TForma&>(*this); }
inline const TForma& MainGearForm::Main() const { return static_cast<const TForma&>(*this); }
