#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/color_editor.h"
#include "core/novalue.h"
#include "core/point.h"
#include "core/slot_list.h"
#include "sketch/sketch_canvas.h"
#include "sketch/sketch_trace.h"
#include "ui/keys.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/timer.h"

// The sketch editor: a window of its own in which 2D geometry is constructed
// with numbered commands. It keeps its elements in a store of its own, which
// the main window reads, draws and picks from, and saves them to sketch files
// (.ske).
class TFormaSketch : public ui::Form, public ColorEditor {
public:
  TFormaSketch();

  using PointT = kernel::Point;
  struct PixelT {
    int x = 0;
    int y = 0;
    bool operator==(const PixelT&) const = default;
  };

  // ---- The element store ------------------------------------------------

  // One sketch element: a line (a point is a line with equal ends) or an arc,
  // free (Contour 0) or a member of contour 1..254.
  struct ElementT {
    // 1 as created; 0 disabled: not drawn here, skipped by the main window,
    // saved with the flag "1".
    std::uint8_t Enabled = 1;
    std::int32_t Contour = 0;
    // 1 line, 2 arc or circle.
    double ElementType = 0;
    // A line X1, Y1, X2, Y2 (the fifth without meaning); an arc centre X,
    // centre Y, signed radius (positive counter-clockwise), start and end
    // angle in radians, equal ends meaning a full circle.
    std::array<double, 5> Geometry{};
    std::uint8_t Highlight = 0;
    // The main window's mark: 0 none, 1 taken into the current group, 2
    // joined into a contour path or hole order.
    std::uint8_t ParentMark = 0;
  };

  static constexpr std::int32_t MaxElements = 100000;
  static constexpr int MaxContour = 254;

  // The five lists of the window, each 1-based with empty slots after a
  // deletion (every reader skips them), a count and a current record that
  // every operation sets to the record it works on. Each holds at most
  // MaxElements records. The main window reads and writes the store in place.
  // The store keeps the records it frees for the next additions: an open
  // replaces a sketch of a hundred thousand elements at once.
  SlotList<ElementT> Elements{MaxElements, FreedRecords::Reused};
  const std::int32_t& ElementCount = Elements.Count;
  ElementT*& CurrentElement = Elements.Current;
  // Copies of deleted elements, for "Восстановить".
  SlotList<ElementT> RestoreElements{MaxElements};
  const std::int32_t& RestoreCount = RestoreElements.Count;
  ElementT*& CurrentRestoreElement = RestoreElements.Current;
  // The new contour being built with "Создать контур".
  SlotList<ElementT> NewContourElements{MaxElements};
  const std::int32_t& NewContourCount = NewContourElements.Count;
  ElementT*& CurrentNewContourElement = NewContourElements.Current;
  // Scratch copies of the reversed new contour and of text tracing.
  SlotList<ElementT> WorkElements{MaxElements};
  const std::int32_t& WorkCount = WorkElements.Count;
  ElementT*& CurrentWorkElement = WorkElements.Current;
  // Outlines found by text tracing.
  SlotList<ElementT> TraceElements{MaxElements};
  const std::int32_t& TraceCount = TraceElements.Count;
  ElementT*& CurrentTraceElement = TraceElements.Current;

  // The store's generation: raised by every deletion, every clear and every
  // compaction that moves or drops a record. Whoever keeps a pointer or an
  // index into the store keeps it with the generation.
  std::uint64_t Generation() const { return Elements.Generation; }

  // The sketch has changes that are not saved.
  bool Modified = false;
  // The sketch file last read in full or written; empty when there is none.
  std::string SketchFileName;
  // Why the last click was refused, shown in the caption until the next click.
  std::string RefusalText;
  // The lines of a sketch file while it is read or written; empty otherwise.
  std::vector<std::string> FileLines;
  // Decimals of the geometry values in sketch files.
  int FileDecimals = 9;
  // Set while "Восстановить" adds elements back.
  bool Restoring = false;

  // Each appends a record with Enabled 1 and every other field zero and makes
  // it the list's current record; false, changing nothing, when the list is
  // full. Adding to the store, the restore list or the new contour marks the
  // sketch modified; adding to the store clears the restore list, except
  // while restoring.
  bool AddSketchElement();
  bool AddRestoreElement();
  bool AddNewContourElement();
  bool AddWorkElement();
  bool AddTraceElement();
  // Empties the store and the restore list, resets the snap state and puts
  // the pole back to (0, 0).
  void ClearSketchElements();
  void ClearRestoreElements();
  void ClearNewContourElements();
  void ClearWorkElements();
  void ClearTraceElements();
  // Closes the empty slots of the store, the others keeping their order.
  void CompactSketchElements();
  // The smallest contour number 1..254 that no element of the store carries;
  // false, with Number 0, when all are in use.
  bool FindFreeContourNumber(int& Number);
  // Whether CurrentElement passes the show and hide filters.
  bool IsSketchElementVisible();
  // Clears the main window's mark of every element; CurrentElement is then
  // the last element.
  void ClearSketchElementMarks();

  // "Удалить": the element under the cursor, or its whole contour.
  void ActionClearExecute();
  // "Восстановить": every element deleted since the last addition.
  void ActionAbortExecute();
  // "Удалить все".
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

  // The File menu: "Новый", "Открыть", "Сохранить", "Сохранить как..." and
  // "Установить путь к папке".
  void PNewClick();
  void POpenClick();
  void PSaveClick();
  void PSaveAsClick();
  void FilesFolderClick();

  // ---- The view ---------------------------------------------------------

  // The world point OriginX, OriginY stands at the pixel OffsetX, OffsetY,
  // Scale pixels a unit; world y points up, pixel y down.
  double OriginX = 0;
  double OriginY = 0;
  double Scale = 1;
  double MaxScale = 1000;
  double MinScale = 0.01;
  double OffsetX = 0;
  double OffsetY = 0;
  // The world point of the mouse (the snap point when the mouse is near it);
  // NoValue until the first mouse move.
  PointT CursorPoint{NoValue, NoValue};
  // The last processed mouse position, (0, 0) after the mouse entered.
  PixelT MousePixel;
  // The mouse position at the last left press.
  PixelT MouseDownPixel;
  // A processed move or a wheel turn happened since the last left press.
  bool MouseMoved = false;
  // The corners of a pan (pixels) or of a zoom window (world), the offsets
  // when a pan started and the scale of a Ctrl zoom drag.
  double DragStartX = 0, DragStartY = 0, DragEndX = 0, DragEndY = 0;
  double DragOffsetX = 0, DragOffsetY = 0;
  double DragScale = 0;
  // 0 none, 1 zoom in, 2 zoom out while a zoom button is held.
  std::uint8_t ZoomDirection = 0;
  // A repaint or a text trace is running.
  bool Painting = false;
  // The drawing bitmap (the client area less the status bar) and the canvas
  // of text tracing; the paint library holds their pixels.
  struct BitmapT {
    int Width = 0;
    int Height = 0;
  };
  BitmapT BackBuffer;
  BitmapT ScanBuffer;
  // The reference point of the status bar coordinates.
  PointT Pole;
  // The window typed into the fit-window field; all 0 when none is in force.
  struct {
    double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
  } FitWindow;
  // The five panels of the status bar.
  std::array<std::string, 5> StatusBar;
  // Repeats the zoom steps while a zoom button is held.
  ui::Timer Timer{100, [this] { TimerTimer(); }};

  // Where the repaint draws; set by the paint library for one repaint,
  // nullptr otherwise (then the primitives draw nothing).
  sketch::Canvas* Canvas = nullptr;
  // Reused by every arc of a repaint.
  std::vector<double> ArcChordAngles;
  std::vector<sketch::Pixel> ArcChordPixels;
  // The panel along the left edge under the toolbars: the fit centres the
  // view on its middle (pixels of the back bitmap).
  ui::Panel PanelLeft;
  // The small focus field holds the keyboard focus (the wheel zooms only
  // then).
  bool EditFocusFocused = false;

  // World and bitmap pixels.
  void SketchWorldToScreen(double X, double Y, double& SX, double& SY) const;
  void SketchScreenToWorld(double SX, double SY, double& X, double& Y) const;
  // The drawing primitives, with the current pen, in world coordinates.
  void DrawSegment(double X1, double Y1, double X2, double Y2);
  void DrawSketchArc(double CenterX, double CenterY, double R, double StartAngle, double EndAngle);
  void DrawPointMark(double X, double Y);
  // The cursor point takes the snap point when both lie within 5 pixels in
  // x and in y.
  void CatchSnapPoint();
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
  // Typing in the fit-window field fits the view anew.
  void EditChange();
  // A click into the drawing area: a repaint cut short no longer blocks the
  // next, and the focus field takes the focus (the wheel zooms then).
  void FormClick();
  // Set when the focus field is to take the keyboard focus; the window
  // moves the focus and clears it.
  bool EditFocusRequest = false;

  // Zooming and panning.
  enum MouseButton { mbLeft = 0, mbRight = 1, mbMiddle = 2 };
  // "Увеличить" (Direction 1) and "Уменьшить" (2) pressed and released.
  void ZoomButtonMouseDown(int Direction);
  void ZoomButtonMouseUp();
  void FormMouseDown(int Button, ui::ShiftState Shift, int X, int Y);
  void FormMouseMove(ui::ShiftState Shift, int X, int Y);
  // True when the release was consumed (the zoom window).
  bool FormMouseUp(int Button, ui::ShiftState Shift, int X, int Y);
  void FormMouseEnter();
  void FormMouseWheel(int WheelDelta);
  // The left-button press, drag and release; true when it consumed the
  // event.
  enum NavigateEvent { NavigatePress, NavigateMove, NavigateRelease };
  bool NavigateView(NavigateEvent Event, ui::ShiftState Shift, int X, int Y);
  void ZoomToWindow();
  // "Выделить область": the zoom window is drawn while it is down; a click
  // on it starts with no corners.
  ui::Action SpeedButtonWindow;
  void SpeedButtonWindowClick();
  // The popup item "Формат ISO".
  ui::Action ItemFormatISO;

  // The pole commands.
  void ActionReferens0Execute();
  void ActionReferensXExecute();
  void ActionReferensYExecute();
  void ActionReferensInputExecute();
  void ActionPolusExecute();
  void SpeedButtonPolusClick();
  void FormDblClick();

  // ---- Commands, picks and the construction box ------------------------

  // The active command's code: 0 none, 101..304 the command list's commands,
  // GripEditCode the grip edit.
  static constexpr std::int32_t GripEditCode = 20001;
  std::int32_t CommandCode = 0;

  // An element picked for the active command.
  struct PickElemT {
    // The picked record in the store (not owned); see ReferencesGeneration.
    ElementT* Element = nullptr;
    // 0 an empty slot, 1 line, 2 arc.
    double ElementType = 0;
    std::array<double, 5> Geometry{};
    double Contour = 0;
    // The snap grip kind and the snapped point when it was picked.
    std::int32_t Grip = 0;
    PointT PickPoint;
  };
  // Slots 1..3 (index 0 unused).
  std::array<PickElemT, 4> Picks{};
  // The crossings of the two picked elements (commands 202, 203); NoValue
  // while not computed.
  struct {
    double X1 = NoValue, Y1 = NoValue, X2 = NoValue, Y2 = NoValue;
  } CrossPoints;
  // The base point fixed by the first click of commands 302 and 304.
  PointT BasePoint;
  bool BasePointSet = false;
  // The grip edit: the element's index (0 none), its grip kind (-1 for a free
  // point) and the grip point where the edit started.
  std::int32_t EditElementIndex = 0;
  std::int32_t EditGrip = 0;
  PointT EditGripPoint;
  // Command 304: the direction from the base point to the picked point, and
  // the preview's target angle (radians); commands 301, 302: the move.
  double ReferenceAngle = 0;
  double TargetAngle = 0;
  struct {
    double DX = 0, DY = 0;
  } MoveVector;

  // An element type with its five values.
  struct GeometryT {
    double ElementType = 0;
    std::array<double, 5> Geometry{};
  };
  // What the preview computed; the click commits the result.
  struct BoxElemT {
    double Angle = 0;
    double Offset = 0;
    double Length = 0;
    // 0 no result, 1 line (or point), 2 arc.
    double ResultType = 0;
    std::array<double, 5> ResultGeometry{};
    std::string Text;
    PointT WorkPoint;
    // The last arc of command 106; survives ClearConstructionBox.
    GeometryT LastArc;
  };
  BoxElemT Box;
  // The measurement texts the painter shows beside the cursor.
  std::string MeasureText1;
  std::string MeasureText2;

  // The preview of the active command: the box computed afresh from the
  // grid, the picks, the base point and the cursor point, drawn dotted into
  // Canvas when a repaint is under way. With no command the box is left as
  // it is.
  void PreviewConstruction();
  // The smallest cursor distance of the candidates tried in one preview.
  double BestCandidateDistance = NoValue;

  // The candidate pickers of the corner commands. Each writes the box result
  // only when one of its scored points lies strictly nearer the cursor than
  // BestCandidateDistance, which then takes that distance; true when it did.
  // So among equal scores the candidate tried first stays.
  // The tangent line of two circles (a point is a circle of radius 0).
  bool TryCircleTangentLine(double X1, double Y1, double R1, double X2, double Y2, double R2);
  // The rounding of radius Offset between the line through (PX, PY) at Angle
  // moved sideways by Shift and the circle about (CX, CY) of radius R.
  bool TryLineCircleFillet(double PX, double PY, double Shift, double Angle, double CX, double CY, double R,
                           double Offset);
  // The rounding of radius Offset between two circles.
  bool TryCircleCircleFillet(double X1, double Y1, double R1, double X2, double Y2, double R2, double Offset);
  // The corner between lines 1 and 2 rounded by the radius of element 3 (an
  // arc) or chamfered by its length (a line).
  bool TryCornerBetweenLines(const GeometryT& Element1, const GeometryT& Element2, const GeometryT& Element3);

  // ---- Clicks, picks and the commit ------------------------------------

  // The tag of "Дублировать" is 1 only while a duplicating commit runs.
  // Picks the snapped element into the first empty slot; picking an element
  // of equal geometry again empties its slot, a pick with all three slots
  // filled empties them all.
  void ActionElementExecute();
  // The crossings of the elements of slots 1 and 2; without any both slots
  // are emptied.
  void ComputeCrossPoints();
  // Turns the copies in slots 1 and 2 so that slot 1 ends and slot 2 starts
  // at their shared corner; without one both slots are emptied.
  void OrientCornerPicks();
  // One click of the active command: fills the next values of the grid from
  // the box or the cursor, or commits; true when something was committed
  // (the values and picks are then reset).
  bool ApplyConstructionClick();
  // The box result into Target, or into a new free element when Target is
  // nullptr. Nothing when there is no result, or no store record to take it
  // (a full store): that still counts as done. False only when the result
  // holds a value no sketch list may hold; then nothing changes.
  bool CommitConstruction(ElementT* Target);
  // The elements moved or rotated with slot 1: its element, or its whole
  // contour when it is a contour member.
  bool IsInTransformSelection();
  // Rotates a geometry about the base point by TargetAngle − ReferenceAngle;
  // false for another type or no target angle.
  bool RotateElementGeometry(double& ElementType, std::array<double, 5>& Geometry);
  // The distance of P from the base point and its direction less
  // ReferenceAngle.
  void PolarAboutBasePoint(PointT P, double& R, double& Phi) const;
  // "Редактировать параметры элемента мышкой": the grip edit of the free
  // element under the cursor starts.
  void ActionEditExecute();
  // "Дублировать": the commit of the command, its results added as copies.
  void PCopyClick();

  // The alignment aids of the preview, each true when it moved the point.
  // Q := P with P's x put on R's when their screen x differ by less than 5
  // pixels, else its y on R's when their screen y do.
  bool AxisAlignAid(PointT R, PointT P, PointT& Q) const;
  // Q := P3 put on the line P1 P2 (at its distance from P2) when the angle at
  // P2 lies within 1 degree of 0 or 180 degrees.
  bool CollinearAid(PointT P1, PointT P2, PointT P3, PointT& Q) const;
  // Q := P3 put on the perpendicular to P1 P2 at P2, on the side nearer P3,
  // when the angle at P2 lies within 1 degree of 90 degrees.
  bool PerpendicularAid(PointT P1, PointT P2, PointT P3, PointT& Q) const;
  // A dash-dot cross through (X, Y) with arms of |Size| world units, or 50
  // pixels when Size is 0 or NoValue; the pen stays as it was.
  void DrawCentreMark(double X, double Y, double Size);

  // Runs the preview at once, into no canvas, so that the box holds what a
  // click would commit before the window paints; then asks the window to
  // paint (which runs the preview again, drawing it).
  void Repaint();

  // The store's generation when the pick slots and the grip edit were last
  // known to be current. Code that reads or fills them calls
  // DropStaleReferences first.
  std::uint64_t ReferencesGeneration = 0;
  // Empties the pick slots and forgets the grip edit when the store has
  // changed under them (the command stays active with its values); true when
  // something was dropped.
  bool DropStaleReferences();

  // The resets of a command.
  // Empties the three slots, the grip edit and the crossings.
  void ClearPicks();
  // No command; the grid's two rows emptied.
  void ClearCommand();
  // Every field of the box except LastArc.
  void ClearConstructionBox();
  // True when a value cell held text; empties the values and makes cell
  // (0, 1) current.
  bool ClearParameterValues();
  void ClearParallelFlags();
  // One Escape level: the typed values, or else the command.
  void CancelCommandStep();

  // The command list: the command of the chosen item becomes active with
  // its parameter names in the grid's header row; a separator item only
  // discards a new contour.
  void ComboBoxIndexChange();
  // Characters typed into the command list go nowhere (Key becomes 0).
  void ComboBoxIndexKeyPress(char32_t& Key);
  // The value of the first column headed Name (case and blanks ignored) in
  // internal units: Y halved in the diameter mode, A, IA, A1 and A2 from
  // degrees; a cell of two numbers a b gives atan(a / b / 2) instead. NoValue
  // when there is no such column or the cell gives no value (b = 0
  // included). A value is also left in the data window's Values[1].
  double GetParameterValue(const std::string& Name);
  // The column headed Name holds a value (no conversion; a cell of two
  // numbers whose second is 0 holds none).
  bool IsParameterGiven(const std::string& Name);
  // A column headed Name holds exactly "*".
  bool IsParameterStarred(const std::string& Name) const;
  // Writes Value in grid units (degrees for names beginning with "A", Y
  // doubled in the diameter mode) into the first column headed Name; nothing
  // when there is none.
  void WriteParameterValue(const std::string& Name, double Value);
  // False for the moves and the rotation (301..304).
  bool IsNotTransformCommand() const;
  // The grid's key filter: the letters A, I, J, L, R, X, Y move to the next
  // column whose header holds them; only digits, backspace, Enter and
  // "*+,-." are typed (Key becomes 0 for the others).
  void StringGridKeyPress(char32_t& Key);
  // Entering the grid, a key released in it and the diameter mode repaint at
  // once: the preview reads the grid.
  void StringGridEnter();
  void StringGridKeyUp();
  void ActionDiametrExecute();
  // "Параллельно оси X" and "Параллельно оси Y": one at most is checked.
  void PParall_XClick();
  void PParall_YClick();

  // ---- Snapping -----------------------------------------------------------

  // Index of the hovered element (0 none), its contour (-1 a fit-window edge),
  // a copy of its geometry, the grip kind and the snapped world point.
  std::int32_t SnapElementIndex = 0;
  std::int32_t SnapContour = 0;
  GeometryT SnapElementGeometry;
  std::int32_t SnapGrip = 0;
  PointT SnapPoint;
  // The grip points 1..15 of the element the search looked at last.
  std::array<PointT, 16> GripPoints{};
  bool ElementPickMode = false;
  bool ElementHit = false;
  // Clears the snap state, the base point and the status bar texts (not the
  // pole, the grip points or the cursor point).
  void ResetSnapState();
  // The element and the snap point nearest the mouse at any distance; ends
  // with CatchSnapPoint. In element-pick mode the elements' curves are
  // sampled instead of their grips.
  void SnapToElements();
  // SnapToElements in element-pick mode.
  void SnapToElementCurves();

private:
  // The previews of the commands that create free elements.
  void PreviewPoint();
  void PreviewLine();
  void PreviewCircle();
  void PreviewThreePointCircle();
  void PreviewCentredArc();
  void PreviewArcWithoutCentre();
  // The previews of the commands that relate picked elements.
  void PreviewPointOnElement();
  void PreviewCrossing();
  void PreviewMating();
  void PreviewLinkingElement();
  void PreviewRounding();
  // Command 205 has R typed: a link arc of that radius stands in for element
  // 3.
  bool LinkArcTyped();
  // The previews of the moves, the parallel and the rotation.
  void PreviewMove();
  void PreviewParallel();
  void PreviewRotation();
  // The elements that move with slot 1 drawn moved by DX, DY or rotated;
  // true when there is one.
  bool DrawTransformationSet(double DX, double DY, bool Rotation);
  // The grip edit's preview and its rules by the element's type and grip.
  void PreviewGripEdit();
  void EditPointGrip();
  void EditLineEndGrip();
  void EditLineMiddleGrip();
  void EditLineFrameGrip();
  void EditArcEndGrip();
  void EditArcRadiusGrip();
  void EditArcAngleGrip();
  void EditArcChordGrip();
  void EditArcAxisGrip();
  void EditArcQuadrantGrip();
  // The solid pen of width 3 in the select colour, and the edited arc drawn
  // with it.
  void SelectGripPen();
  void DrawEditedArc();
  // The radius from Z to Q with Q marked.
  void DrawRadiusTo(PointT Z, PointT Q);
  // The first two points of 104 and 106 from the grid, marked; while one is
  // missing the cursor stands in for it (with the axis rules when asked) and
  // the result is false.
  bool PreviewTwoPoints(double& x1, double& y1, double& x2, double& y2, bool AxisRules);
  // Label and value in TextDecimals decimals; an angle in degrees.
  std::string Measure(const char* Label, double Value) const;
  std::string MeasureAngle(const char* Label, double Radians) const;
  // The preview's pen takes the select colour for the rest of its branch.
  void SelectPreviewPen();
  // The box result; a full arc or line.
  void SetBoxResult(double Type, const std::array<double, 5>& Geometry);
  // Takes distance d of a candidate point when strictly below the best.
  bool ImprovesCandidate(PointT P);
  // A click: the snap search for the release point, then the commit step.
  void ConstructionClick();
  // Picks into slot Slot; the pick is undone when Rejected says so. True when
  // the slot is filled afterwards.
  template <class Reject>
  bool PickInto(int Slot, Reject Rejected);
  // The transform commit of the moves and the rotation.
  bool CommitTransform(bool Rotation);
  // The trimmed text of the first value cell, kept over the post-commit
  // reset.
  std::string KeptCellText;
  bool CellTextKept = false;

  // One search: the best screen distance so far and the element on offer.
  struct SnapCandidateT {
    std::int32_t Index = 0;
    std::int32_t Contour = 0;
    GeometryT Geometry;
  };
  double SnapBestDistance = 65535;
  // The best distance's square before the rule that puts distances below
  // 1e-7 at 0: a farther candidate is turned away without a root.
  double SnapBestSquare = 65535.0 * 65535.0;
  SnapCandidateT SnapCandidate;
  // Offers the candidate's grips (or, in element-pick mode, its curve).
  void CollectElementSnapPoints();
  // Takes (X, Y) with the candidate when it lies strictly nearer the mouse
  // than the best so far.
  bool OfferSnapCandidate(double X, double Y);
  // The same for a bare point: only the snap point moves.
  bool OfferSnapPoint(double X, double Y);
  // Distance of (X, Y) on screen from the mouse when strictly below the
  // best, else a negative value.
  double NearerThanBest(double X, double Y);
  // No point of the world box (X1, Y1)-(X2, Y2) can lie nearer the mouse
  // than the best so far.
  bool OutOfSnapReach(double X1, double Y1, double X2, double Y2) const;
  // The candidate's grip points into GripPoints; for an arc from the cosines
  // and sines of its angles.
  void WriteGripPoints();
  void WriteArcGripPoints(double c1, double s1, double c2, double s2);
  // The element looked at last was passed over before its grip points were
  // written.
  bool GripPointsPending = false;

public:

  // ---- Keys and text tracing ----------------------------------------------

  // The key last pressed in the window; 0 after every key-up.
  std::uint16_t LastKey = 0;
  // Where the top-left corner of a traced text goes.
  PointT TextPosition;

  // ---- Contours built over the sketch, the text edit, the ISO export -----

  // "Добавить точку", "Добавить дугу между точками", "Изменить направление"
  // and "Сохранить" of the new contour; "Копировать контур".
  void PCreateBlockPointClick();
  void PCreateBlockCircleClick();
  void PCreateBlockDirectClick();
  void PCreateBlockSaveClick();
  void PCreateBlockCopyClick();
  // "Редактировать элемент" (in place) and "Редактировать копию элемента"
  // (a free copy): the free element under the cursor edited as text.
  void PEditClick();
  void PEditCopyClick();
  // "G17", "G18", "G19": the contour under the cursor, or every contour
  // while "Все" is checked, as ISO subprograms in the memo window; the plane
  // is the item's tag.
  void G17Click(const ui::Action& Item);
  template <ui::Action TFormaSketch::*Item>
  void IsoItemClick() { G17Click(this->*Item); }

  // ---- Text tracing -------------------------------------------------------

  // The font dialog's font: its face and style trace the text, and H, the
  // absolute value of its height, is the traced text's height in units.
  ui::Font FontDialog{"Tahoma", -33};
  // The text field's font: the chosen face at the field's own height (0:
  // the field's default).
  ui::Font EditScanFont;
  // Under the text field: the text's pixel position, seen while the field
  // is hidden.
  ui::Panel PanelParam;
  // Renders Text in Font's face and style at a pixel size of 500, black on
  // white as the trace wants it; the window fills it from the paint library.
  std::function<bool(const std::string& Text, const ui::Font& Font, sketch::TraceBitmap& Bitmap)> RenderTraceText;
  // "Сканировать текст": the tracing panel shown or hidden, any command
  // cancelled.
  void ActionScanTextExecute();
  // "Закрыть", "Шрифт", "Позиция" and the text field changed.
  void SpeedButtonTexCloseClick();
  void SpeedButtonTextFontClick();
  void SpeedButtonTextPosClick();
  void EditScanChange();
  // "Сканировать": the text traced into closed contours at TextPosition.
  void SpeedButtonTextScanClick();
  // One step of the trace on the last element of the sketch; false when the
  // store has no room left for it.
  bool AppendTraceSegment(double AX, double AY, double BX, double BY);
  // The segments of a chained boundary, step by step, into the sketch
  // (pixel coordinates); false when the store ran out of room.
  bool AppendTraceSegments(const std::vector<sketch::TracePoint>& Points);
  // A trace is running: the sketch then acts only on Escape and on a click
  // into the drawing area, which cancel it.
  bool TraceRunning() const { return Tracing; }

private:
  bool Tracing = false;
  // The number of the outline being traced, and the most elements the trace
  // may leave in the store so that every previous element fits back.
  std::int32_t TraceOutline = 1;
  std::int32_t TraceElementLimit = MaxElements;
  // The trace's events: pumps and tells whether the trace may go on.
  bool TraceGoesOn();
  // Steps 10 to 12 of the trace: the outlines placed, regrouped under
  // Number and closed.
  void PlaceTracedOutlines(int Number);
  // The end of every trace: the previous elements back after the traced
  // ones, the outlines numbered.
  void FinishTrace(int FirstNumber, bool WasModified);

public:

  // ---- Controls the commands read and write -------------------------------

  // The construction commands; -1 none selected.
  ui::ComboBox ComboBoxIndex;
  // The fit-window field ("x1 y1 x2 y2").
  ui::Edit Edit{"-100 -50 100 50"};
  // The small field that holds the keyboard focus for the drawing area.
  ui::Edit EditFocus;
  // The parameter grid: 6 columns, row 0 the parameter names, row 1 values.
  ui::StringGrid StringGrid;
  // The show items (one at most checked) and the hide items.
  ui::Action ViewPoint, ViewLine, ViewCircle, ViewBlock;
  ui::Action EnabledPoint, EnabledLine, EnabledCircle, EnabledBlock;
  // "Дублировать" (its tag 1 while a duplicate commits), "Параллельно оси X"
  // and "Параллельно оси Y".
  ui::Action PCopy, PParall_X, PParall_Y;
  // "Редактировать элемент" and "Редактировать копию элемента".
  ui::Action PEdit, PEditCopy;
  // Diameter mode while checked.
  ui::Action ActionDiametr;
  // "Удалить все"; tag 1 skips its question.
  ui::Action ActionClearAll;
  // "Показать в родительском окне": while down (checked) the main window
  // shows and picks the sketch.
  ui::Action SpeedButtonParent;
  // "Включить курсор", "Отменить", "Вернуть полюс на место".
  ui::Action SpeedButtonCursor, SpeedButtonAbort, SpeedButtonPolus;
  // The text-tracing panel, its text and "Позиция".
  ui::Panel GroupBoxScan;
  ui::Edit EditScan{"12345"};
  ui::Action SpeedButtonTextPos;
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

  // "Отменить": the new contour, else the picks, else one level of the
  // command.
  void SpeedButtonAbortClick();
  // Escape: one level back, from the parallel flags and the new contour's
  // last point over the picks and the command to the view's own states.
  void StepBack();

  // "Вернуть": fits the view to the fit window and the elements.
  void ActionReferensExecute();
  // The zoom buttons' repeat.
  void TimerTimer();
  // The text to trace, drawn on the sketch at its traced size, and its
  // pixel position in PanelParam.
  void DrawTextScanPreview();

  // ---- The window shell ---------------------------------------------------

  // The window takes part only while enabled: destruction disables it.
  bool Enabled = true;
  // The window's own colour, under the drawing.
  ui::Color Color = ui::clBlack;
  // The hand pointer over the window while a command picks elements.
  bool HandCursor = false;
  // The menu "?" with "О программе..." and "Информация"; hidden, with the
  // language selector, once the window is embedded.
  ui::Action PHelp, HelpAbout, HelpPdf;
  // The embedded window stays on top of the others, its border offers only
  // the system menu and maximise, and the grid panel stands in front.
  bool StayOnTop = false;
  bool GridPanelInFront = false;
  // The items and buttons the paint enables.
  ui::Action ActionClear, ActionAbort, ActionEdit;
  ui::Action PCreateBlock, PCreateBlockPoint, PCreateBlockCircle, PCreateBlockDirect, PCreateBlockSave,
      PCreateBlockCopy;
  ui::Action PFormatIsoAll, PFormatIsoG17, PFormatIsoG18, PFormatIsoG19;
  ui::Action PSave, PSaveAs, FilesFolder;
  // The parameter grid's panel; when shown, the command list takes the focus
  // as the window shows.
  ui::Panel PanelGrid;
  // Shows the progress of text tracing; hidden otherwise.
  ui::ProgressBar ProgressBar;
  // Set when the command list is to take the keyboard focus; the window
  // moves the focus and clears it.
  bool ComboBoxIndexFocusRequest = false;
  // The show or hide menu that is to open again under its button; the window
  // opens it and clears this.
  enum class MenuToReopen { None, Show, Hide };
  MenuToReopen ReopenMenu = MenuToReopen::None;

  // Paint step 3: every control enabled exactly when it can act.
  void EnableControls();
  // Step 4 and the caption of step 5.
  void ShowCursorAndCaption();
  // A show item (the radio group) or a hide item (independent toggles)
  // chosen: the other group is cleared and the snap state reset.
  void ViewPointClick(ui::Action& Item);
  void EnabledPointClick(ui::Action& Item);
  // The same for the handler table, one per item.
  template <ui::Action TFormaSketch::*Item>
  void ViewItemClick() { ViewPointClick(this->*Item); }
  template <ui::Action TFormaSketch::*Item>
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
