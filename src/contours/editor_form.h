#pragma once
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/color_editor.h"
#include "core/novalue.h"
#include "ui/colors.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/keys.h"
#include "ui/timer.h"

// The contour editor: one contour written in the contour language, compiled
// at every change and drawn beside the text. Shown modally, for a slot of the
// contour store (EditGeometryText) or for a text of another window (which
// fills Memo, sets NewText and reads Memo back when SpeedButtonSave.Tag is 1).
// While it is open, the contour store's element list holds what its text
// compiles to.
class TFormaEditor : public ui::Form, public ColorEditor {
public:
  TFormaEditor();

  static constexpr int MinWidth = 800;
  static constexpr int MinHeight = 480;
  static constexpr int MinFontSize = 10;
  static constexpr int MaxFontSize = 30;

  struct PointT {
    double x = 0;
    double y = 0;
    bool operator==(const PointT&) const = default;
  };
  struct PixelT {
    int x = 0;
    int y = 0;
    bool operator==(const PixelT&) const = default;
  };

  // The text handed in by the opener; loaded into Memo when editing starts.
  std::vector<std::string> EditText;
  // 1 while a window edits a text of its own: it may be saved as soon as it
  // is modified, even when it compiles to no element.
  std::uint8_t NewText = 0;
  // Generated text: the ISO code of one contour, the island result.
  std::vector<std::string> ResultText;
  // The lines last written to a file, and how many writes succeeded: an
  // opener learns whether its text went to a file.
  std::vector<std::string> WrittenLines;
  std::uint64_t FileWrites = 0;

  // What the view shows; the language switch replaces its items and keeps
  // the choice.
  ui::ComboBox ComboBoxView;
  // Contour texts (.geo) are opened and saved in PathProject.
  ui::FileDialog OpenDialog;
  ui::FileDialog SaveDialog;

  // Actions.
  ui::Action ActionAuto;
  ui::Action ActionClear;
  ui::Action ActionEditor;
  ui::Action ActionDiametr;
  // "Дополнительные параметры" ("All parameters"), checked at creation.
  ui::Action ActionParameter;
  ui::Action ActionReferens;
  ui::Action ActionReferens0;
  ui::Action ActionReferensX;
  ui::Action ActionReferensY;
  ui::Action ActionReferensInput;
  ui::Action ActionPolus;
  // The main menu (the colour panel's pop-up item is the colour editor's).
  ui::Action PFile, PNew, POpen, PSave, PSaveAs, PClose;
  ui::Action PTools, PSyntax, PScrollBar, AutoShow, PIso;
  // The tool bar. SpeedButtonWindow is down while Checked.
  ui::Action SpeedButtonWindow, SpeedButtonWindowMinus, SpeedButtonWindowPlus;
  ui::Action SpeedButtonReferens, SpeedButtonText, SpeedButtonAlign, SpeedButtonPolus;
  // The compiler's error text; enabled only while it has one.
  ui::Action SpeedButtonCaption;
  // Ends the editing with saving; its tag is 1 once it was pressed.
  ui::Action SpeedButtonSave;
  // The island panel's controls (the panel itself is GroupBoxInsel).
  ui::Action ButtonInselClick, ButtonInselClose, ButtonInselSave, SpeedButtonInselTyp;
  // One item "contour : kind" per contour of the pocket; the ticked ones take
  // part in the run.
  ui::CheckListBox CheckListBoxInsel;
  // Step-over in percent of the tool diameter, tool diameter, hatch angle in
  // degrees: the texts are read, so a typed value counts as well as an item.
  ui::ComboBox ComboBoxInsel_K;
  ui::ComboBox ComboBoxInsel_D;
  ui::ComboBox ComboBoxInsel_A;
  // The hourglass over GroupBoxInsel while the hatching runs.
  bool GroupBoxInselWaitCursor = false;

  // Panels. PanelMemo fills the drawing area or, while MemoDockedLeft, stands
  // at its left with its Width.
  ui::Panel PanelTool;
  ui::Panel PanelSave;
  ui::Panel PanelMemo;
  bool MemoDockedLeft = false;
  ui::Panel PanelIso;
  ui::Panel Splitter;
  ui::Panel GroupBoxInsel;
  // The panel that was last brought to the front; the window raises it.
  const ui::Panel* FrontPanel = nullptr;

  ui::Memo Memo;
  ui::Memo MemoIso;
  ui::Memo MemoTemplate;
  int MemoFontSize = 13;
  int MemoIsoFontSize = 13;
  int MemoTemplateFontSize = 13;
  ui::Edit EditIndex;
  // The 13 × 13 edit that holds the keyboard focus for the drawing area.
  ui::Edit EditFocus;
  ui::ComboBox ComboBoxTool;
  ui::ScrollBar ScrollBarIndex;
  // The six panels of the status bar.
  std::array<std::string, 6> StatusBar;

  // Which control the window is to give the focus at its next refresh.
  enum class FocusTarget { None, Memo, EditFocus, ComboBoxColor };
  FocusTarget FocusRequest = FocusTarget::None;

  // Zoom repeat, first compile after activation, island pocketing run.
  ui::Timer Timer{100, [this] { TimerTimer(); }};
  ui::Timer TimerStart{200, [this] { TimerStartTimer(); }};
  // TimerInsel.Tag 1: the next run fits the view to its extents once.
  ui::Timer TimerInsel{100, [this] { TimerInselTimer(); }};

  // The window's size (0 × 0 until it is shown maximised), the height of the
  // bars above the drawing area and of the status bar.
  int Width = 0;
  int Height = 0;
  int TopBarsHeight = 75;
  int StatusBarHeight = 20;

  // The view: the world point ViewOrigin stands at the pixel ScreenOrigin,
  // Scale pixels a unit, world y upwards.
  PointT ViewOrigin;
  PointT ScreenOrigin;
  double Scale = 1.0;
  double ScaleMin = 0.01;
  double ScaleMax = 1000.0;
  // The pole (the reference of the relative values), the snap point nearest
  // the mouse and the world point under the mouse.
  PointT Pole;
  PointT SnapPoint;
  int SnapKind = 0;
  std::array<PointT, 17> SnapPoints{};  // kinds 1..16
  PointT CursorPoint{NoValue, NoValue};
  // The last mouse position over the drawing area (x 0: not known yet) and
  // at the last press or release.
  PixelT MousePoint;
  PixelT PressPoint;
  // Where a group box was grabbed, inside the box.
  PixelT BoxDragStart;

  // The element under the cursor, copied from the compiled store (or an
  // island result). Index 0: none. It belongs to the store's generation
  // noted with it and is dropped when the store has changed since.
  struct HoverElementT {
    std::int32_t Index = 0;
    std::int32_t Contour = 0;
    double ElementType = 0;
    std::array<double, 5> Geometry{};
    double Extra = 0;
    double Feed = 0;
    std::uint8_t Kind = 0;
    std::uint64_t Generation = 0;
  };
  HoverElementT HoverElement;
  // The element under the cursor, or nullptr when there is none or the
  // store has changed since it was found.
  const HoverElementT* Hover() const;

  // Check mode: the tool shape chosen in ComboBoxTool (angles in radians,
  // NoValue where not given).
  std::uint8_t ToolShapeOn = 0;
  double ToolRadius = NoValue;
  double ToolAngle1 = NoValue;
  double ToolAngle2 = NoValue;
  double ToolLength = NoValue;
  // Zoom repeat: 0 none, 1 in, 2 out, per tick of Timer.
  std::uint8_t ZoomStep = 0;
  // A pan drag's press and current screen point; in zoom-window mode the two
  // world corners. The screen origin and scale at the press.
  PointT DragStart;
  PointT DragEnd;
  PointT DragScreenOrigin;
  double DragScale = 1.0;
  // 1 makes the next arc a filled polygon.
  std::uint8_t FillNextArc = 0;
  // Whether the 13 × 13 focus edit of the drawing area has the keyboard
  // focus; the window keeps it up to date.
  bool EditFocusFocused = false;
  // The right button opens PopupMenuDefault while this is set.
  bool PopupAuto = false;

  // What a wheel turn is over.
  enum class WheelTarget { Drawing, Memo, MemoIso, MemoTemplate, Other };

  // Tracking: the element and the snap point nearest the mouse.
  void TrackElementUnderCursor();
  // The cursor point becomes the snap point when that lies within 5 pixels
  // of the mouse in x and in y.
  void ApplyCursorSnap();
  // Navigation.
  void FormResize();
  void FormMouseDown(int Button, ui::ShiftState Shift, int X, int Y);
  void FormMouseMove(ui::ShiftState Shift, int X, int Y);
  // Island mode: brings the island panel to the front, shows it and arms
  // the first run.
  void ShowIslandPanel();
  void FormMouseUp(int Button, ui::ShiftState Shift, int X, int Y);
  bool FormMouseWheel(ui::ShiftState Shift, int WheelDelta, WheelTarget Target);
  void EditFocusKeyDown(int& Key, ui::ShiftState Shift);
  bool HandleMouseDrag(ui::ShiftState Shift, int Phase, int Y, int X);
  void ApplyZoomWindow();
  void SpeedButtonWindowClick();
  void SpeedButtonWindowPlusMouseDown();
  void SpeedButtonWindowMinusMouseDown();
  void TimeStop();
  // Check mode.
  void ComboBoxToolChange();
  void ResetToolShape();
  void ScrollBarIndexEnter();
  void ScrollBarIndexExit();
  void ScrollBarIndexScroll();
  // A scale kept within ScaleMin..ScaleMax.
  double Clamped(double scale) const;

  // The status bar's panels for the snap point and the element under the
  // cursor; panel 5 stays when no line or arc is under it.
  void UpdateStatusTexts();
  // The texts beside the cursor, top to bottom; none while there is no
  // cursor point.
  std::vector<std::string> CursorTexts() const;

  // The island panel's chain choice and result scroll bar, read by the
  // preview.
  ui::ComboBox ComboBoxSelect;
  ui::ScrollBar ScrollBarInsel;
  void ComboBoxSelectChange();
  void ScrollBarInselScroll();

  // The island panel. Every control that would start a run cancels the
  // running one instead while the busy flag is set.
  // The pocketing run: compiles the memo, pockets the ticked contours with
  // the panel's parameters and reports the result in the caption.
  void TimerInselTimer();
  void CheckListBoxInselClickCheck();
  // "Обработать" ("Edit"): a run showing everything.
  void ButtonInselClickClick();
  // A change of the step-over, diameter or angle.
  void ComboBoxInsel_DClick();
  void ComboBoxInsel_DKeyDown(int& Key);
  void ComboBoxViewClick();
  // The selected item's kind: 0, 1, 2, then 0 again.
  void SpeedButtonInselTypClick();
  // Stores the result as a new contour in the first free slot and closes.
  void ButtonInselSaveClick();
  void ButtonInselCloseClick();
  void GroupBoxInselDblClick();

  // Mouse buttons as FormMouseDown and FormMouseUp take them.
  enum MouseButton { mbLeft = 0, mbRight = 1, mbMiddle = 2 };

  // The modal editing of contour slot Slot (0: the first free slot 1..253)
  // starting from EditText. True when the slot's text was replaced: Save was
  // pressed, the text compiles and differs from the slot's. False, showing
  // nothing, when Slot is 0 and no slot is free.
  bool EditGeometryText(int Slot);
  // 0 repaints; 3000..3081 open the editor for a contour (see the source).
  void HandleFormCommand(int code) override;
  void LanguageChanged(const ui::LanguageChange& change) override;

  // Compiles the memo into the contour store and shows the outcome.
  void ActionAutoExecute();
  // An empty new contour: "()" and "g40".
  void ActionClearExecute();
  // Shows or hides the text panel.
  void ActionEditorExecute();
  void ActionDiametrExecute();
  void ActionParameterExecute();
  // Fits the view to the extents of the compiled elements.
  void ActionReferensExecute();
  // The pole: back to the origin when it is elsewhere, else to the snap point.
  void ActionPolusExecute();
  void ActionReferens0Execute();
  void ActionReferensXExecute();
  void ActionReferensYExecute();
  // Asks the pole's coordinates as "x...y".
  void ActionReferensInputExecute();
  void SpeedButtonPolusClick();
  // Ends the editing with saving.
  void SpeedButtonSaveClick();
  // The .geo file commands.
  void PNewClick();
  void POpenClick();
  void PSaveClick();
  void PSaveAsClick();
  void PCloseClick();
  void PSyntaxClick();
  void PScrollBarClick();
  void PIsoClick();
  // ISO code of the compiled contours (all, or the one in EditIndex) for the
  // plane 17, 18 or 19 into MemoIso.
  void SpeedButton_G17Click(int Plane);
  void SpeedButton_G17_AbortClick();
  void SpeedButtonAlignClick();
  void MemoMouseMove();
  // What the colour panel's handlers ask of the window.
  void ColorPanelChanged() override;
  void ColorPanelOpened() override;
  void FocusComboBoxColor() override;
  // Dragging GroupBoxInsel or GroupBoxColor with the left button.
  void GroupBoxInselMouseDown(ui::Panel& Box, int X, int Y);
  void GroupBoxInselMouseMove(ui::Panel& Box, ui::ShiftState Shift, int X, int Y);


  void FormCreate() override;
  void FormShow();
  void FormActivate();
  void TimerStartTimer();
  // The enabling rules of a paint (the picture is drawn by the window).
  void FormPaint();
  void FormClick();
  void MainMenuChange();
  void PopupMenuDefaultPopup();
  // Every key reaches this first: Esc runs HandleEscape; every key repaints.
  void FormKeyDown(int& Key);
  void FormDblClick();
  // The controls that run a handler without arguments, by object name.
  static const ui::HandlerTable<TFormaEditor>& Handlers();
  // The resets of every close: the opener's changes for a view-only use
  // are undone; the memo keeps its text for the opener.
  void FormClose();
  void FormDestroy() override;
  // Closes the window: FormClose, then hidden (ending a modal run).
  void Close();
  // Esc: the first of cancel, hide the ISO text, hide the template, leave
  // zoom-window mode, stop the zoom timer, forget a mouse move, close.
  void HandleEscape();
  void TimerTimer();
  // Snap points, pole and snap point back to the origin, status panels 0..4
  // empty.
  void ClearElementInfo();

  // The view transform and its inverse; screen values stay doubles until a
  // drawing call rounds them.
  PointT EditorWorldToScreen(double X, double Y) const;
  PointT EditorScreenToWorld(double X, double Y) const;
  // The back bitmap: as wide as the window, as high as the window less the
  // status bar; the drawing band lies between the top bars and the status
  // bar.
  int BitmapWidth() const { return std::max(Width, 0); }
  int BitmapHeight() const { return std::max(Height - StatusBarHeight, 0); }
  double DrawingBandMiddle() const { return (TopBarsHeight + BitmapHeight()) / 2.0; }
  int DrawingBandHeight() const { return std::max(BitmapHeight() - TopBarsHeight, 0); }
  // The width of the docked text panel, 0 when it is hidden or fills the
  // window.
  int DockedMemoWidth() const { return PanelMemo.Visible && MemoDockedLeft ? PanelMemo.Width : 0; }

  // The count of compiled elements in the contour store.
  static int CompiledElementCount();

  // Writes the memo's lines to a .geo file; false (after saying so) when it
  // could not be written.
  bool WriteContourFile(const std::string& Path);

private:
  // Frees the store's elements, cancelling a compilation that runs.
  static void FreeStoreElements();
  // Whether the question was answered Yes.
  static bool Confirm(const std::string& Question);
  std::string HintOf(const char* Control) const;
  std::string CaptionOf(const char* Control) const;
  // The memo text that the last completed compilation compiled, and
  // whether it compiled without error (and to an element, unless NewText).
  std::vector<std::string> compiledLines_;
  bool compiledClean_ = false;
  // The island panel's steps.
  void StartInselRun();
  bool ReadInselParameters();
  // The end of every run: the caption with the counts, or "???" and Reason.
  void ReportInselRun(const std::string& Reason);
  // A run is in progress: a tick that comes during its pumps comes again
  // after it.
  bool inselRunning_ = false;
};
