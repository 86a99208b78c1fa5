#pragma once
// The DXF drawing window's form: the store of the drawing it has read (lines,
// arcs and ellipse arcs, texts) and the reader that fills it from an ASCII
// DXF file. The main window reads the element and text stores directly.
#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/box_index.h"
#include "core/novalue.h"
#include "dxf/color_box.h"
#include "core/point.h"
#include "core/slot_list.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/keys.h"
#include "ui/timer.h"

// A layer or block name of the DXF store: one number for each name read,
// so that a million elements do not each hold their names. Reads as the
// name's text.
class DxfName {
public:
  DxfName() = default;
  DxfName(std::string_view name) : id_(Intern(name)) {}
  DxfName(const std::string& name) : DxfName(std::string_view(name)) {}
  DxfName(const char* name) : DxfName(std::string_view(name)) {}
  DxfName& operator=(std::string_view name) {
    id_ = Intern(name);
    return *this;
  }
  DxfName& operator=(const std::string& name) { return *this = std::string_view(name); }
  DxfName& operator=(const char* name) { return *this = std::string_view(name); }

  const std::string& str() const { return Text(id_); }
  operator const std::string&() const { return str(); }
  bool empty() const { return id_ == 0; }
  void clear() { id_ = 0; }

  friend bool operator==(const DxfName& a, const DxfName& b) { return a.id_ == b.id_; }
  friend bool operator==(const DxfName& a, const std::string& b) { return a.str() == b; }
  friend bool operator==(const DxfName& a, const char* b) { return a.str() == b; }
  friend bool operator==(const DxfName& a, std::string_view b) { return a.str() == b; }

private:
  static std::uint32_t Intern(std::string_view name);
  static const std::string& Text(std::uint32_t id);
  std::uint32_t id_ = 0;  // 0 is the empty name
};

class TFormaDxf : public ui::Form, public FloatingColorEditor {
public:
  TFormaDxf();
  ~TFormaDxf() override;

  static constexpr std::int32_t MaxElements = 1000000;
  static constexpr std::int32_t MaxTexts = 100000;
  // An arc whose radius is larger than this in magnitude is no usable arc.
  static constexpr double MaxArcRadius = 65534;

  // One line or arc of the drawing. A new record holds the values below
  // until the reader finishes it. A drawing holds up to a million of them:
  // the record holds only what is read of it (80 bytes), its names are
  // shared, and the records come from blocks of their own.
  struct GeomT {
    // Line: X1, Y1, X2, Y2 and the Z read for it (not drawn); a point is a
    // line of length 0. Arc: centre X, Y, signed radius (negative clockwise),
    // start and end angle (equal for a full circle). Ellipse arc: centre,
    // major radius, start and end parameter.
    std::array<double, 5> Geometry{};
    double EllipseRatio = 0;         // minor / major axis of an ellipse arc; 0 otherwise
    double EllipseAngle = 0;         // direction of an ellipse arc's major axis
    double ElementType = 0;          // 1 line, 2 arc; 0 not yet filled
    DxfName BlockName;               // block definition holding it; empty at drawing level
    DxfName Layer;                   // upper case; empty when the file names none
    std::uint8_t Additional = 0;     // 1: copied from a dimension's block
    std::uint8_t ParentEnabled = 1;  // 0 while the main window ignores it
    std::uint8_t Mark = 0;           // 1, 2 main window; 200 search hit
    std::uint8_t LineType = 0;       // line-type class, the pen style
    std::uint8_t Enabled = 1;        // 0 while switched off in this window

    static void* operator new(std::size_t size);
    static void* operator new(std::size_t size, const std::nothrow_t&) noexcept;
    static void operator delete(void* record, std::size_t size) noexcept;
  };

  // One text line of the drawing.
  struct GeomTextT {
    double Rotation = 0;
    std::string BlockName;
    std::int32_t Spare = 0;
    std::uint8_t Additional = 0;     // 1: the value of a dimension
    double Height = 0;
    double StackHeight = 0;
    std::string Layer;
    std::int32_t Viewport = -1;
    std::uint8_t Mark = 0;
    std::string Text;                // UTF-8
    std::string UpperText;           // parts of a stacked fraction
    std::string LowerText;
    std::int32_t HorizontalAlign = 0;
    std::int32_t Attachment = 0;     // MTEXT: the attachment point negated
    double X = 0, Y = 0;
    double UpperX = 0, UpperY = 0;
    double LowerX = 0, LowerY = 0;
    double WidthFactor = 0;
    std::uint8_t Enabled = 1;
  };

  // A block definition of the file being read.
  struct RecordBlockT {
    std::string Name;
    std::string Spare;
    double BaseX = 0, BaseY = 0;
  };

  // A block reference of the file being read.
  struct RecordInsertT {
    std::string OwnerBlock;          // the block it stands in; empty at drawing level
    std::string BlockName;
    std::string ReferenceName;
    std::uint8_t FromDimension = 0;
    double ScaleSignX = 0, ScaleSignY = 0;
    std::int32_t Viewport = 0;
    double BaseX = 0, BaseY = 0;
    double Rotation = 0;
    double Scale = 0;
    double X = 0, Y = 0;
    double ReferenceX = 0, ReferenceY = 0;
    std::string Layer;               // upper case; the layer of its layer-0 contents
    std::int64_t Line = 0;           // the file line of the entity that places it, counted from 1
  };

  // A viewport of the ENTITIES section: its values of the group codes 10,
  // 20, 12, 22, 13, 23, 17, 27, 40, 41 and 45, in this order.
  struct ViewportEntryT {
    std::array<double, 11> Values{};
  };

  // The snapped element, text or point, and the measuring pole.
  struct MessenT {
    std::int32_t Index = 0;          // in Elements, or in Texts when Text is not empty
    double Kind = 0;                 // 0 nothing, 1 line (a text too), 2 arc
    std::array<double, 5> Geometry{};
    std::string BlockName;
    std::string Layer;
    std::string Text;
    double SnapX = 0, SnapY = 0;
    double PoleX = 0, PoleY = 0;
  };

  // A tool button that shows a caption, with the hint it gives.
  struct CaptionButtonT : ui::Action {
    std::string Hint;
  };
  // The status bar's four texts.
  struct StatusBarT {
    bool Enabled = true;
    std::array<std::string, 4> Panels;
  };

  // The texts of the window's controls, which the language switch writes
  // into ui::Form::Texts: in this window that name is the drawing's text
  // store below.
  ui::TextTable& ControlTexts = ui::Form::Texts;

  // Every open empties the stores and fills them anew, by the hundred
  // thousand: freed records are kept for the next drawing.
  SlotList<GeomT> Elements{MaxElements, FreedRecords::Reused};
  std::int32_t& ElementCount = Elements.Count;
  GeomT*& CurrentElement = Elements.Current;
  SlotList<GeomTextT> Texts{MaxTexts, FreedRecords::Reused};
  std::int32_t& TextCount = Texts.Count;
  GeomTextT*& CurrentText = Texts.Current;

  // Filled while a file is read, emptied when the read ends.
  SlotList<RecordBlockT> Blocks;
  std::int32_t& BlockCount = Blocks.Count;
  SlotList<RecordInsertT> Inserts;
  std::int32_t& InsertCount = Inserts.Count;
  SlotList<ViewportEntryT> Viewports;
  std::int32_t& ViewportCount = Viewports.Count;
  // The bytes of the file being read. Emptied when the read ends, it keeps
  // its memory for the next file: filling fresh memory costs more than
  // reading the file.
  std::string FileLines;
  // The bytes being read: the file mapped into memory by ReadDxfFile, else
  // FileLines. The parts of a mapped file already read are handed back as
  // the read goes on (ReleaseFileBytes): a drawing of a hundred megabytes
  // never lies in memory whole.
  std::string_view FileBytes() const {
    return mapBase_ ? std::string_view(static_cast<const char*>(mapBase_), mapSize_) : std::string_view(FileLines);
  }
  // Hands back the mapped file's pages before upTo, less a margin for the
  // pairs looked ahead; nothing for bytes in FileLines.
  void ReleaseFileBytes(const char* upTo);
  // Whether the bytes being read are valid UTF-8, looked at part by part.
  bool FileBytesAreUtf8();

  std::int32_t CodePage = 0;       // 1251 or 1252 as the file announces it, else 0
  std::uint8_t Loading = 0;        // 1 while a file is read
  std::uint8_t FitPending = 0;       // 1: the main window fits its view once
  std::uint8_t ResultShown = 0;      // 1 while a search result is shown
  std::string CaptionPath;         // " | " and the path of the last file read

  MessenT Picked;

  // Interface language selector: items de, en, ru (LanguageIndex).
  ui::ComboBox ComboBoxLanguage;
  // Drawings are opened in PathDxf, else PathProject.
  ui::FileDialog OpenDialog;
  // Shown exactly while a file is read; hiding it stops the read.
  ui::ProgressBar ProgressBar;
  // "Показать в родительском окне" (Show in the parent window): the main
  // window draws the drawing while it is down (Checked). Down from the
  // start, shown once the window is embedded.
  ui::Action SpeedButtonParent;
  // Hide options that a read resets: "Скрыть окружности" (Hide circles),
  // "Скрыть дополнительные элементы" (Hide additional elements), "Скрыть
  // линии" (Hide lines) and "Скрыть текст" (Hide text).
  ui::Action ActionEnabledCircle, ActionEnabledDimension, ActionEnabledLine, ActionEnabledText;
  // "Сравнить файлы" (Compare files): the next file is read on top of the
  // drawing; clearing only unchecks it.
  ui::Action PTest;

  // The commands that the analysis of a drawing switches by what it holds;
  // their behaviour comes with the window's tools.
  ui::Action ActionClear, ActionEnabledArc, ActionEnabledElement, ActionEnabledFalse, ActionEnabledHiden,
      ActionEnabledMuster, ActionEnabledSolid, ActionEnabledTrue, ActionEnabledView, ActionEnabledViewAll,
      ActionEnabledVisuel;
  ui::Action ActionSearchBlock, ActionSearchCenterElement, ActionSearchCircle, ActionSearchDiam, ActionSearchEdit,
      ActionSearchGroup, ActionSearchMuster, ActionSearchParam, ActionSearchPolyline, ActionSearchSymmetr,
      ActionSearchText;
  // Menu items.
  ui::Action GeomRotat, GeomSpieg1, GeomSpieg2, NullCenter, NullInput, NullInput_X, NullInput_Y, NullLine, MasDiam,
      MasLen, MasParam, MasPoint, MasRad, PEnabled, PGeom, PNull, PMas, PMessen, SearchElement, SearchText;
  // Tool buttons; SpeedButtonScale and SpeedButtonCenter stay down (Checked).
  ui::Action SpeedButtonCenter, SpeedButtonCursor, SpeedButtonElement, SpeedButtonEnabled, SpeedButtonLayer,
      SpeedButtonScale;
  CaptionButtonT SpeedButtonCaption;  // a search result's count
  StatusBarT StatusBar;
  ui::Panel GroupBoxParam, PanelScrollSelect;
  // The layers of the drawing, shown when it has at least two.
  ui::ComboBox ComboBoxLayer;
  ui::Panel PanelLayer;
  // The hole list: the diameters of the full circles, largest first.
  ui::ListBox ListBox;
  std::vector<std::string> SortedHoles;
  // A search result's distinct first points, used from 1.
  std::vector<kernel::Point> HitPoints = std::vector<kernel::Point>(1);
  std::int32_t HitPointCount = 0;
  std::shared_ptr<struct DxfSearchScratch> SearchScratch;  // the searches' memory, kept from run to run

  // The width and height in pixels of a text at a pixel height; the window
  // gives its font's. Without one a character is 0.6 of the height wide.
  std::function<std::pair<double, double>(const std::string& text, int pixelHeight)> MeasureText;

  void HandleFormCommand(int code) override;
  void LanguageChanged(const ui::LanguageChange& change) override;

  // Appends a line or arc record, or reuses the last one when it is
  // degenerate, and makes it CurrentElement with its initial values. False,
  // changing nothing, when the store is full.
  bool AppendDxfElement();
  // Appends a text record and makes it CurrentText. False, changing nothing,
  // when the store is full.
  bool AppendDxfText();
  // Frees every element and text, unless "Сравнить файлы" is checked, which
  // it then only unchecks.
  void ClearDrawing();

  // Opens, clears and reads a drawing; says "Invalid format !" when nothing
  // could be read. Refused while a read runs. True when the read stored an
  // element or a text.
  bool OpenDxfFile(const std::string& Path);
  // Reads a file into the store; true when the store holds an element or a
  // text afterwards. Refused while a read runs.
  bool ReadDxfFile(const std::string& Path);
  // ReadDxfFile on the bytes of a file already in memory.
  bool ReadDxfBytes(std::string_view Bytes);

  // What the last read told the operator beyond its result: the entities,
  // values and broken lines it left out, and where a full store stopped it.
  struct ReadReportT {
    std::int32_t Skipped = 0;
    std::int64_t FirstSkippedLine = 0;  // 1-based file line
    std::int64_t StoreFullLine = 0;     // 0 when the store did not fill
    // Entities in another plane than the drawing's (left out), and entities
    // whose extrusion direction is zero or unreadable (read as seen from
    // above): counts and the line of the first.
    std::int32_t OtherPlane = 0;
    std::int64_t FirstOtherPlaneLine = 0;
    std::int32_t ExtrusionUnreadable = 0;
    std::int64_t FirstExtrusionUnreadableLine = 0;
    // Block references with unequal X and Y scale, copied with one.
    std::int32_t UnequalScales = 0;
    // The blocks that insert themselves, directly or through others; their
    // copies into themselves were left out.
    std::vector<std::string> CycleBlocks;
    // A line too long to read (TooLongLine is its number): nothing was read.
    std::int64_t TooLongLine = 0;
  };
  // The longest line a drawing may hold, line end excluded. No value of a
  // DXF file comes near it: texts come in parts of 250 characters.
  static constexpr std::size_t MaxLineLength = 65536;
  ReadReportT ReadReport;

  // The steps after a scan that reached its end: the contents of frozen
  // layers and of layers switched off by a negative colour are freed, then
  // every block reference gets copies of its block's elements and texts, in
  // the order the references were read, and the block definitions are
  // freed. Freed entries stay null until AnalyseLoadedDrawing.
  void RemoveHiddenLayers();
  // The layers RemoveHiddenLayers found switched off or frozen: block copies
  // whose layer-0 contents take such a layer are left out too.
  std::vector<std::string> HiddenLayers;
  void RemoveLayerContents(const std::string& Name);
  void ExpandBlockInserts();
  // The end of every read that stored something, and of a clear: the
  // commands switched by what the drawing holds, degenerate lines and arcs
  // freed, arc angles in [0, 2π), texts switched on and decoded, blank ones
  // freed, both stores compacted, the layer selector filled.
  void AnalyseLoadedDrawing();
  // In the Text of CurrentText, the first occurrence of the code (matched
  // regardless of case) replaced.
  void ReplaceFirstCode(const std::string& Code, const std::string& Replacement);
  // Adds a name to ComboBoxLayer unless an item equals it.
  void AddLayerName(const std::string& Name);
  // A text's formatting codes decoded into Text, its stacked fraction's
  // parts and their places.
  void DecodeDxfText(GeomTextT& Text);
  // The snapped record emptied, the pole kept, the status texts emptied.
  void ClearDxfMeasure();
  // Whether CurrentElement is shown: switched on, not hidden by a hide
  // option, a full circle while the circle search snaps; never during a
  // read.
  bool IsDxfElementVisible() const;
  // The hole list anew from the shown full circles (an ellipse is none):
  // each diameter once, largest first; "Список отверстий" enabled exactly
  // when it lists one. Without elements it keeps its items.
  void FillDxfHoleList();
  void SortDxfHoleList();


  // ---- The view: transform, hide options, painting state ----

  double ViewCentreX = 0, ViewCentreY = 0;  // the drawing point shown at the screen origin
  double Scale = 1;                         // pixels per drawing unit
  double ScaleMin = 0.01, ScaleMax = 1000;  // what zooming keeps Scale within
  double ScreenOriginX = 0, ScreenOriginY = 0;
  double CursorX = NoValue, CursorY = NoValue;  // the pointer in drawing units
  // The off-screen picture belongs to the window; the form keeps its size.
  int BitmapWidth = 0, BitmapHeight = 0;
  // The window's client size and the status bar's height, as the window
  // last told them.
  int ClientWidth = 0, ClientHeight = 0, StatusBarHeight = 0;
  std::uint8_t Painting = 0;   // 1 while PaintDrawing runs
  std::uint8_t Magnified = 0;  // 1 while the magnifier view is held
  std::uint8_t QuickDraw = 0;  // 1 while the mouse moves with a button or modifier held
  // Set by a mouse move that changed nothing but the pointer and the snap:
  // the next paint may draw only the marks over the kept drawing.
  bool PointerMoveOnly = false;

  // The construction element of three picked points; type 0 none.
  struct ReferenceElementT {
    double ElementType = 0;
    std::array<double, 5> Geometry{};
  };
  ReferenceElementT ReferenceElement;
  std::uint8_t PointOnElementFixed = 0;

  // The hide options: eight checks, each mirrored by an item of
  // CheckListBoxOption in this order.
  ui::CheckListBox CheckListBoxOption;
  ui::Action ActionDiametr;  // "Диаметральные размеры": the cursor shows twice Y
  // The hidden focus holder: the wheel and the keys act only while it has
  // the focus.
  struct FocusHolderT {
    bool Visible = true;
    bool Focused = false;
  };
  FocusHolderT EditFocus;
  // The window itself: enabled, its menu shown, full screen.
  bool WindowEnabled = true;
  bool MenuShown = true;
  bool HandCursor = false;
  ui::ScrollBar ScrollBarSelect;
  ui::Panel PanelLeft, PanelSelect, ToolBarWindow;
  std::array<int, 4> StatusPanelWidths{};

  // The file menu, "?" (Info) with its items, "Отменить" and the hole
  // list's "Закрыть".
  ui::Action PFile, POpen, PClose, FilesFolder, Info, HelpAbout, HelpPdf, SpeedButtonAbort, SpeedButtonParamClose;
  ui::Panel PanelLang;
  // Set once by the embedded mode: the window stays on top of the main
  // window, with only the system menu and maximise in its title bar.
  bool StayOnTop = false;
  bool ToolWindowBorder = false;
  // The construction points P1, P2, P3 of "Между точками".
  std::array<kernel::Point, 3> ConstructionPoints{
      {{NoValue, NoValue}, {NoValue, NoValue}, {NoValue, NoValue}}};

  // Commands of the window that the paint enables or the navigation uses.
  ui::Action ActionReferens, ActionReferens0, ActionReferensInput, ActionReferensX, ActionReferensXY,
      ActionReferensY, ActionManager, PGeomCreate, PModus, SpeedButtonPolus, SpeedButtonWindow,
      SpeedButtonWindowMinus, SpeedButtonWindowPlus, SpeedButtonOptim;

  // ---- Navigation ----

  std::uint8_t ZoomDirection = 0;  // 0 none, 1 zoom in, 2 zoom out
  std::int32_t MouseDownX = 0, MouseDownY = 0;
  std::int32_t MouseX = 0, MouseY = 0;
  kernel::Point DragScreenOrigin;
  kernel::Point AreaCorner1, AreaCorner2;
  struct ExtentsT {
    double MinX = 0, MinY = 0, MaxX = 0, MaxY = 0;
  };
  ExtentsT Extents;
  struct SavedViewT {
    double ViewCentreX = 0, ViewCentreY = 0, Scale = 1, ScreenOriginX = 0, ScreenOriginY = 0;
  };
  SavedViewT SavedView;
  ui::Timer Timer;  // 100 ms, re-armed in its tick while a zoom button is held

  // Drawing point to pixel (Y grows downwards) and back.
  void DxfToScreen(double X, double Y, double& SX, double& SY) const;
  void ScreenToDxf(double SX, double SY, double& X, double& Y) const;
  // Whether CurrentText is shown.
  bool IsDxfTextVisible() const;
  // The pixel at the middle of the drawing area.
  kernel::Point DrawingAreaCentre() const;

  // The handlers of the window's controls, by control name.
  static const ui::HandlerTable<TFormaDxf>& Handlers();

  void CheckListBoxOptionClickCheck();
  // "Скрыть элементы": shows or hides the list of hide options.
  void SpeedButtonElementClick();
  void SpeedButtonCursorClick();
  // The hide options and "Диаметральные размеры" check themselves; their
  // execution repaints.
  void ActionEnabledOptionExecute();
  void ActionDiametrExecute();

  // Fit to what is shown.
  void ActionReferensExecute();
  void SpeedButtonWindowPlusMouseDown();
  void SpeedButtonWindowMinusMouseDown();
  void TimeStop();
  void TimerTimer();
  void FormMouseWheel(int Delta);
  void FormMouseWheelDown();
  void FormKeyDown(int& Key, ui::ShiftState Shift);
  void FormMouseDown(ui::ShiftState Shift, int X, int Y);
  void FormMouseMove(ui::ShiftState Shift, int X, int Y);
  void FormMouseUp(ui::ShiftState Shift, int X, int Y);
  // Phase 1 press, 2 move, 3 release; true when it acted.
  bool HandleDxfDrag(ui::ShiftState Shift, int Phase, int Y, int X);
  void MagnifyDxfAtSnap();
  void ZoomDxfToArea();
  void ClearDxfAreaFrame();
  bool IsDxfAreaMode() const;
  void SpeedButtonWindowClick();
  void SpeedButtonScaleClick();
  void PModusClick();
  void EnterDxfFullScreen();
  void LeaveDxfFullScreen();
  // The window took a new client size (the status bar's height below it).
  void FormResize();
  // What the paint does before drawing: the enabled states, the pointer
  // shape and the caption. False when the window is not to be painted.
  bool FormPaint();

  // The lines of the cursor information and the four status texts, as the
  // paint writes them.
  std::vector<std::string> DxfCursorInfoLines() const;
  std::array<std::string, 4> DxfStatusTexts() const;

  // At the release of an area drag: the entries with a test point strictly
  // inside the rectangle get Enabled := Enable; with SwitchOthersOff the
  // others are switched off first. Ends the result display.
  void ApplyDxfArea(int Enable, bool SwitchOthersOff);

  // ---- Snapping, the pole and the construction points ----

  // 1 while snapping offers points along the elements.
  std::uint8_t PointOnElementMode = 0;
  // What one snapping candidate gives the snapped record when it wins.
  struct SnapCandidateT {
    std::int32_t Index = 0;
    double Kind = 0;
    const std::array<double, 5>* Geometry = nullptr;
    const std::string* BlockName = nullptr;
    const std::string* Layer = nullptr;
    const std::string* Text = nullptr;
  };
  // Picked from the candidate point nearest to the pointer, in pixels; the
  // earlier of equally near ones wins.
  void SnapToNearestDxfElement();
  // The points one element, text or the construction element offers.
  void AddElementSnapCandidates(const SnapCandidateT& Candidate, double& Best);
  // Takes the point (X, Y), measured at (CompareX, CompareY), when it is
  // strictly nearer than Best.
  bool TryDxfSnapCandidate(const SnapCandidateT& Candidate, double X, double Y, double CompareX, double CompareY,
                           double& Best);
  // Snapping looks first at the elements and texts near the pointer; off,
  // it looks at every one, which must come to the same (for comparing).
  bool SnapNearPointerFirst = true;
  void EndPointOnElementMode();
  // The Ctrl key: points along the elements, or back when the same item
  // comes again.
  void SwitchPointOnElementMode();
  // The pole to the snapped point, its X, its Y, back to the origin, typed.
  void ActionReferensXYExecute();
  void ActionReferensXExecute();
  void ActionReferensYExecute();
  void ActionReferens0Execute();
  void ActionReferensInputExecute();
  void FormDblClick();
  // "Между точками": the next of the three construction points.
  void ActionSearchCenterElementExecute();
  // "Поиск центра отверстий".
  void SpeedButtonCenterClick();

  // ---- Transforms of the whole drawing ----

  void NullCenterClick();
  // The zero-point items, told apart by their tags.
  void NullInputClick(ui::Action& Sender);
  // The scale items, told apart by the item.
  void MasParamClick(ui::Action& Sender);
  void GeomRotatClick();
  void GeomSpieg1Click(const ui::Action& Sender);
  // Every element and text moved by (DX, DY); false, changing nothing, when
  // a value would leave the usable range or nothing would change.
  bool ShiftDxfDrawing(double DX, double DY);
  bool ScaleDxfDrawing(double F);
  bool RotateDxfElements(double Phi);
  bool RotateDxfTexts(double Phi);
  bool MirrorDxfElements(int Tag);
  template <ui::Action TFormaDxf::*Item>
  void NullInputItemClick() { NullInputClick(this->*Item); }
  template <ui::Action TFormaDxf::*Item>
  void MasParamItemClick() { MasParamClick(this->*Item); }
  template <ui::Action TFormaDxf::*Item>
  void GeomSpiegItemClick() { GeomSpieg1Click(this->*Item); }

  // ---- Lifecycle and the window's commands ----

  void FormCreate() override;
  void FormDestroy() override;
  // Stops a paint and the zoom timer; closing is always allowed.
  bool FormCloseQuery();
  void FormClose();
  void FormClick();
  // "Закрыть".
  void PCloseClick();
  // "Открыть": the file is read through the form command 300.
  void POpenClick();
  // "Удалить".
  void ActionClearExecute();
  // Esc and "Отменить": ends the first thing going on.
  void CancelDxfOperation();
  // Turns the window into a tool window of the main window; acts once.
  void SetDxfEmbeddedMode();
  void ActionManagerExecute();
  void FilesFolderClick();
  void HelpAboutClick();
  void HelpPdfClick();
  void ComboBoxLanguageChange();
  void SpeedButtonParentClick();
  void PTestClick();
  // P1, P2, P3 not set and no construction element.
  void ClearDxfConstruction();
  // Mark 0 on every element; texts keep theirs.
  void ClearDxfElementMarks();
  // Mark 0 and switched on again, every element and text.
  void ResetDxfMarks();
  // The hit list emptied and its panel hidden.
  void ClearDxfHitPath();

  // ---- Searches, marks and hiding ----

  // The count on the caption button, the first hit's values as its hint,
  // the hit points; a count of 0 clears and disables the button.
  void ShowDxfSearchResult(std::int32_t Count);
  // The distinct first points of the shown hits, for the hit scroll bar.
  void ActionViewPathExecute();
  // Centres the view on the hit point of the scroll bar's position.
  void ScrollBarSelectScroll();
  // Ends the result display; only the button itself also resets the marks.
  void SpeedButtonCaptionClick();
  void EndDxfSearchResult(bool ByCaptionButton);
  void ActionSearchMusterExecute();
  void ActionSearchCircleExecute();
  void ActionSearchParamExecute();
  void ActionSearchSymmetrExecute();
  void ActionSearchPolylineExecute();
  void ActionSearchTextExecute();
  void ActionSearchBlockExecute();
  void ActionSearchGroupExecute();
  void ActionSearchEditExecute();
  // Whether an element is like the picked one: lines of one length, arcs
  // of one signed radius and alike in their ends.
  bool IsSimilarToPicked(const GeomT& E) const;
  static bool IsSimilarArc(const std::array<double, 5>& Picked, const std::array<double, 5>& G);
  // "Скрыть элемент": the element or text under the pointer off or on.
  void ActionEnabledElementExecute();
  // "Скрыть подобные": every shown entry like the picked one switched off.
  void ActionEnabledMusterExecute();
  void ActionEnabledViewAllExecute();
  // The three area modes check themselves; the drag's release applies them.
  void ActionEnabledAreaExecute();
  // Marks the entries of the chosen layer (case counts).
  void ComboBoxLayerSelect();
  // The layer the selector shows: its chosen item, else its text.
  std::string LayerSelectorText() const;
  // "Показать слой": only the chosen layer shown.
  void SpeedButtonLayerClick();
  // "Список отверстий": the hole list shown (filled anew) or hidden.
  void ActionSearchDiamExecute();
  void SpeedButtonParamCloseClick();
  // Marks the shown full circles of the clicked diameter.
  void ListBoxClick();
  // "Показать геометрию в редакторе": the shown lines and arcs handed to
  // the contour capture window, which is run modally.
  void PGeomCreateClick();
  // Adds a line or arc to the capture window unless the same one, in
  // either direction, is there already.
  void AddElementToCapture(double Type, double V1, double V2, double V3, double V4, double V5);
  // A control's caption as the language switch gave it, without its "&".
  std::string CommandCaption(const std::string& Name, const std::string& Design) const;

protected:
  void ColorPanelChanged() override;

private:
  // The start of every search: all switched on and unmarked, no hit
  // points.
  void BeginDxfSearch();
  // The search's question; its answer trimmed and upper-cased, false when
  // cancelled.
  bool AskDxfSearch(const std::string& Name, const std::string& Design, std::string StartText, std::string& Answer);
  // A text search: its question, then the shown texts that Hit finds for
  // the answer (none for an empty one).
  void SearchDxfTexts(const std::string& Name, const std::string& Design,
                      const std::function<bool(const std::string&, const std::string&)>& Hit);
  // The count shown and the window repainted.
  void EndDxfSearch(std::int32_t Count);
  // Action(entry, index) for every shown element, or text; the cursors
  // are left as they were.
  template <class Act>
  void ForEachVisibleElement(Act&& Action) {
    GeomT* const current = CurrentElement;
    for (std::int32_t i = 1; i <= ElementCount; ++i) {
      CurrentElement = Elements.at(i);
      if (CurrentElement && IsDxfElementVisible()) Action(*CurrentElement, i);
    }
    CurrentElement = current;
  }
  template <class Act>
  void ForEachVisibleText(Act&& Action) {
    GeomTextT* const current = CurrentText;
    for (std::int32_t i = 1; i <= TextCount; ++i) {
      CurrentText = Texts.at(i);
      if (CurrentText && IsDxfTextVisible()) Action(*CurrentText, i);
    }
    CurrentText = current;
  }
  // Each shown entry unmarked, then marked 200 when it is a hit; the count.
  std::int32_t MarkVisibleElements(const std::function<bool(const GeomT&)>& Hit);
  std::int32_t MarkVisibleTexts(const std::function<bool(const GeomTextT&)>& Hit);

  // Snapping over the elements and texts whose numbers are listed (elements
  // 1..ElementCount, then text i as ElementCount + i, ascending), or over
  // all of them.
  void SnapToCandidates(const std::vector<std::int32_t>* Numbers, double& Best);
  // Snapping over those near the pointer only, with windows growing until
  // the result is the one of all of them; false, leaving Picked and Best as
  // they were, when that cannot be told.
  bool SnapNearPointer(double& Best);
  // The boxes of the elements and texts, numbered as SnapToCandidates
  // lists them, gathered again whenever a store has changed.
  struct SnapBoxesT {
    std::int32_t elementCount = -1, textCount = -1;
    std::uint64_t elementGeneration = 0, textGeneration = 0;
    kernel::BoxIndex boxes;
    // How many of the numbers offer points.
    std::size_t shapes = 0;
    // Each number's points lie on a segment (kind 1: two ends), on a
    // circle or at its centre (kind 2: centre, radius) or at one point
    // (kind 3); kind 0 offers none. Kept beside the boxes so that the many
    // long elements whose boxes hold the pointer are told apart without
    // reading their records.
    struct ShapeT {
      std::uint8_t kind = 0;
      double a = 0, b = 0, c = 0, d = 0;
      // Whether every point it offers lies farther than distance from
      // (x, y); false when rounding leaves that in doubt.
      bool Farther(double x, double y, double distance) const;
    };
    std::vector<ShapeT> places;
    std::vector<std::int32_t> near;
    // The best distance of the last snapping that looked near the pointer,
    // and where the pointer was.
    double lastBest = std::numeric_limits<double>::infinity();
    int lastMouseX = 0, lastMouseY = 0;
  };
  SnapBoxesT SnapBoxes;
  void GatherSnapBoxes();
  // While snapping looks only near the pointer: within this many pixels of
  // it the best distance so far is the one a run over every element would
  // have; SnapChoiceUnsure is set when a point was taken or left for a best
  // distance beyond that.
  double SnapSureWithin = std::numeric_limits<double>::infinity();
  bool SnapChoiceUnsure = false;

  // A read of the bytes of FileBytes, which hold `lines` lines (-1: count
  // them); false for a file that could not be read.
  bool Read(bool loaded, std::int64_t lines = -1);
  bool ReadEndStep(bool parentDown);
  void TellReadReport();
  bool MapFile(const std::string& Path);
  void UnmapFile();
  void* mapBase_ = nullptr;
  std::size_t mapSize_ = 0;
  std::size_t mapReleased_ = 0;  // bytes at the start of the mapping handed back
};
