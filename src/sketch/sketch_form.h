#pragma once
#include <cstdint>
#include <string>

#include "core/color_editor.h"
#include "sketch/sketch_construction_form.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/keys.h"

// The sketch editor: a window of its own in which 2D geometry is constructed
// with numbered commands. It keeps its elements in a store of its own, which
// the main window reads, draws and picks from, and saves them to sketch files
// (.ske).
// Each concern is a base of its own (sketch_store_form.h says in which
// order); the form itself keeps the store's commands, the files, the paint
// and the window's events, the contours built over the sketch, the window
// shell and the life cycle.
class TFormaSketch : public SketchConstructionForm, public ColorEditor {
public:
  TFormaSketch();

  // "Удалить" (Delete): the element under the cursor, or its whole contour.
  void ActionClearExecute();
  // "Восстановить" (Restore): every element deleted since the last addition.
  void ActionAbortExecute();
  // "Удалить все" (Delete all).
  void ActionClearAllExecute();

  // ---- Sketch files -----------------------------------------------------

  // Writes the store as a sketch file and clears Modified. False when the
  // file could not be written: the user is told, and Modified and the old
  // file stay as they were.
  bool SaveSketchFile(const std::string& FileName);
  // Open after the dialog: reads the chosen file (.ske, or .geo through the
  // contour compiler) and, only when it is taken whole, replaces the sketch.
  // False, with the user told why and nothing changed, when it is not.
  bool OpenSketchFile(const std::string& FileName);

  // The File menu: "Новый" (New), "Открыть" (Open), "Сохранить" (Save),
  // "Сохранить как..." (Save as...) and "Установить путь к папке" (Set file
  // location).
  void PNewClick();
  void POpenClick();
  void PSaveClick();
  void PSaveAsClick();
  void FilesFolderClick();

  // ---- The paint and the window's events ----------------------------------

  // The whole repaint into Canvas.
  void RenderSketch();
  void DrawHoverElement();
  void DrawAxesPoleAndCursor();
  void DrawZoomWindow();
  void DrawFitWindow();
  // The paint handler: the pole button, the snap point of an empty sketch,
  // then the repaint.
  void FormPaint();
  // The window's drawing bitmap is now Width × Height pixels (the client
  // area less the status bar): the view is centred on it at scale 1, then
  // fitted, and repainted.
  void FormResize(int Width, int Height);
  // A click into the drawing area: a repaint cut short no longer blocks the
  // next, and the focus field takes the focus (the wheel zooms then).
  void FormClick();
  void FormMouseDown(int Button, ui::ShiftState Shift, int X, int Y);
  void FormMouseMove(ui::ShiftState Shift, int X, int Y);
  void FormMouseEnter();
  void FormMouseWheel(int WheelDelta);
  void FormDblClick();

  // ---- Keys and text tracing ----------------------------------------------

  // The key last pressed in the window; 0 after every key-up.
  std::uint16_t LastKey = 0;
  // ---- Contours built over the sketch, the text edit, the ISO export -----

  // "Добавить точку" (Add point), "Добавить дугу между точками" (Add arch
  // between points), "Изменить направление" (Change direction) and
  // "Сохранить" (Save) of the new contour; "Копировать контур" (Copy
  // contour).
  void PCreateBlockPointClick();
  void PCreateBlockCircleClick();
  void PCreateBlockDirectClick();
  void PCreateBlockSaveClick();
  void PCreateBlockCopyClick();
  // "Редактировать элемент" (Edit element), in place, and "Редактировать
  // копию элемента" (Edit a copy of an element), a free copy: the free
  // element under the cursor edited as text.
  void PEditClick();
  void PEditCopyClick();
  // "G17", "G18", "G19": the contour under the cursor, or every contour
  // while "Все" (All) is checked, as ISO subprograms in the memo window; the plane
  // is the item's tag.
  void G17Click(const ui::Action& Item);
  template <ui::Action TFormaSketch::*Item>
  void IsoItemClick() { G17Click(this->*Item); }

  // ---- Controls the commands read and write -------------------------------

  // "Редактировать элемент" (Edit element) and "Редактировать копию
  // элемента" (Edit a copy of an element).
  ui::Action PEdit, PEditCopy;
  // "Удалить все" (Delete all); tag 1 skips its question.
  ui::Action ActionClearAll;
  // "Показать в родительском окне" (Show in main window): while down
  // (checked) the main window shows and picks the sketch.
  ui::Action SpeedButtonParent;
  // "Вернуть полюс на место" (Return pole back into place).
  ui::Action SpeedButtonPolus;
  // Interface language selector: items de, en, ru (LanguageIndex).
  ui::ComboBox ComboBoxLanguage;
  // Sketches are opened and saved in PathSketch, else PathProject.
  ui::FileDialog OpenDialog;
  ui::FileDialog SaveDialog;

  // ---- Handlers ---------------------------------------------------------

  // The controls' handlers by the controls' names.
  static const ui::HandlerTable<TFormaSketch>& Handlers();

  void FormCreate() override;
  void HandleFormCommand(int code) override;
  void LanguageChanged(const ui::LanguageChange& change) override;

  // ---- The window shell ---------------------------------------------------

  // The window takes part only while enabled: destruction disables it.
  bool Enabled = true;
  // The window's own colour, under the drawing.
  ui::Color Color = ui::clBlack;
  // The hand pointer over the window while a command picks elements.
  bool HandCursor = false;
  // The menu "?" with "О программе..." (About...) and "Информация"
  // (Information); hidden, with the language selector, once the window is
  // embedded.
  ui::Action PHelp, HelpAbout, HelpPdf;
  // The embedded window stays on top of the others, its border offers only
  // the system menu and maximise, and the grid panel stands in front.
  bool StayOnTop = false;
  bool GridPanelInFront = false;
  // The items and buttons the paint enables.
  ui::Action ActionClear, ActionAbort;
  ui::Action PCreateBlock, PCreateBlockPoint, PCreateBlockCircle, PCreateBlockDirect, PCreateBlockSave,
      PCreateBlockCopy;
  ui::Action PFormatIsoAll, PFormatIsoG17, PFormatIsoG18, PFormatIsoG19;
  ui::Action PSave, PSaveAs, FilesFolder;
  // The parameter grid's panel; when shown, the command list takes the focus
  // as the window shows.
  ui::Panel PanelGrid;
  // Set when the command list is to take the keyboard focus; the window
  // moves the focus and clears it.
  bool ComboBoxIndexFocusRequest = false;
  // The show or hide menu that is to open again under its button; the window
  // opens it and clears this.
  enum class MenuToReopen { None, Show, Hide };
  MenuToReopen ReopenMenu = MenuToReopen::None;

  // Every control enabled exactly when it can act, at each paint.
  void EnableControls();
  // The hand cursor for the commands that pick, and the caption: the
  // title, the sketch's file and the refusal, each when there is one.
  void ShowCursorAndCaption();
  // A show item (the radio group) or a hide item (independent toggles)
  // chosen: the other group is cleared and the snap state reset.
  void ViewPointClick(ui::Action& Item);
  void EnabledPointClick(ui::Action& Item);
  // The same for the handler table, one per item.
  template <ui::Action SketchStoreForm::*Item>
  void ViewItemClick() { ViewPointClick(this->*Item); }
  template <ui::Action SketchStoreForm::*Item>
  void EnabledItemClick() { EnabledPointClick(this->*Item); }
  // The main window takes the sketch in as a tool window, once.
  void SetSketchEmbeddedMode();
  void FormShow();
  void FormKeyDown(int& Key);
  void FormKeyUp(int Key);
  // True when the window may close: outside the embedded mode a modified
  // sketch is asked about first.
  bool FormCloseQuery();
  void FormClose();
  void FormDestroy() override;
  // The language selector: 0 de, 1 en, 2 ru.
  void ComboBoxLanguageChange();
  void HelpAboutClick();
  void HelpPdfClick();
  void PCloseClick();

protected:
  void ColorPanelChanged() override { Repaint(); }
  void ColorPanelOpened() override {}
  void FocusComboBoxColor() override { ComboBoxColorFocusRequest = true; }

public:
  // Set when the colour role list is to take the keyboard focus.
  bool ComboBoxColorFocusRequest = false;
};

inline TFormaSketch& SketchStoreForm::Main() { return static_cast<TFormaSketch&>(*this); }
inline const TFormaSketch& SketchStoreForm::Main() const { return static_cast<const TFormaSketch&>(*this); }
