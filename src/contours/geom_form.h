#pragma once
// The contour table window's form: the contour store (the 254 contour slots
// with their texts, names, hole diameters and visibility, and one list of the
// compiled elements of all contours), the geometry text reader and writer,
// and the writers of one contour as contour text and as ISO code.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "contours/compile_state.h"
#include "core/slot_list.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/timer.h"

class TFormaGeom : public ui::Form {
public:
  TFormaGeom();
  ~TFormaGeom() override;

  // Limits and the special contour numbers. Real contours are 1..253 and the
  // preview slot 254; n + 255 is an alias of contour n for the operations
  // that accept it; n + 1000 is the derived contour of n (equidistant, 3D
  // repetition, radial passes, depth passes); the scratch contours below are
  // emptied before a compilation ends.
  static constexpr std::int32_t MaxElements = 100000;
  static constexpr int SlotCount = 254;
  static constexpr int PreviewSlot = 254;
  static constexpr std::int32_t AliasOffset = 255;
  static constexpr std::int32_t DerivedOffset = 1000;
  static constexpr std::int32_t OffsetScratchContour = 1000;
  static constexpr std::int32_t ShapeScratchContour = 2000;
  static constexpr std::int32_t RadialPassScratchContour = 2001;

  // One compiled contour element. Geometry holds the five values of the
  // element geometry, indexed 0..4 here: a line X1, Y1, X2, Y2 (the fifth is
  // 0, or a start Z in 3D contours); an arc centre X, centre Y, signed radius
  // (>= 0 counter-clockwise), start angle, end angle in radians.
  struct GeomT {
    std::uint8_t Marked = 0;        // 1: added by an approach or departure word
    std::int32_t CycleIndex = -1;   // thread: index of its cycle record in the data window
    double Offset = 0;              // distance an offset operation built it with
    double Feed = 0;                // 0 none; NoValue (65535) rapid
    std::string ContourName;
    std::int32_t ElementCode = 0;   // 233 thread element, 284 tapping feed move
    std::int32_t Contour = 0;
    std::int32_t ThreadStep = 0;    // 1..6 within a thread pass
    double ElementType = 0;         // 1 line (a point is a line with equal ends), 2 arc
    std::array<double, 5> Geometry{};
    double Extra = 0;               // a Z value (3D repetition, depth passes)
    std::string Text;
    std::uint8_t Kind = 0;          // 0 G40, 1 G41, 2 G42, 3 drilling

    // Records come from a pool: every compilation frees and makes them by
    // the ten thousand.
    static void* operator new(std::size_t size);
    static void* operator new(std::size_t size, const std::nothrow_t&) noexcept;
    static void operator delete(void* p) noexcept;
    static void operator delete(void* p, const std::nothrow_t&) noexcept;
  };

  using ElementList = std::vector<std::unique_ptr<GeomT>>;

  // The compiled elements of all contours, a slot list under the names the
  // contour code uses: a slot may be empty after a deletion until the next
  // compaction, and every reader skips empty slots. Records never move, so a
  // pointer to one stays valid until that element is disposed of; but see
  // Generation. A compilation frees and makes records by the ten thousand:
  // freed ones are kept and used again.
  SlotList<GeomT> ElementStore{MaxElements, FreedRecords::Reused};
  ElementList& Elements = ElementStore.Slots;
  std::int32_t& ElementCount = ElementStore.Count;
  // The element last visited: every operation that walks the list leaves it
  // at the last element it looked at, NewElement at the new one.
  GeomT*& CurrentElement = ElementStore.Current;
  // A second list of the same records, the working copy of the depth passes.
  SlotList<GeomT> SecondElementStore{MaxElements, FreedRecords::Reused};
  ElementList& SecondElements = SecondElementStore.Slots;
  std::int32_t& SecondElementCount = SecondElementStore.Count;
  GeomT*& CurrentSecondElement = SecondElementStore.Current;
  // Raised by every clear, compaction and deletion in either list (the
  // lists' own generations are not used). Whoever keeps a pointer or an
  // index into the lists keeps the generation with it and drops the
  // reference when it has changed.
  std::uint64_t Generation = 0;

  // The contour-language text of each slot 1..254 (index 0 unused); an empty
  // list is an empty slot. Slot 254 is the preview text that the main
  // window's memo check and the turning dialogs fill and compile.
  std::array<std::vector<std::string>, SlotCount + 1> ContourTexts;
  std::vector<std::string>& PreviewText = ContourTexts[PreviewSlot];
  std::array<std::string, SlotCount + 1> ContourNames;
  // Up to ten hole diameters per contour; the list ends at the first 0.
  std::array<std::array<double, 10>, SlotCount + 1> HoleDiameters{};
  std::array<std::uint8_t, SlotCount + 1> ContourVisible{};

  std::uint8_t Busy = 0;  // 1 while a compilation runs; clearing it cancels the compilation
  std::uint8_t ContoursModified = 0;
  std::uint8_t ApproachEnabled = 1;
  std::uint8_t StartInContourOne = 0;
  // The project's transformation lines, applied to all contours after a
  // compilation's main pass.
  std::vector<std::string> TransformLines;
  // The joined geometry text used for loading and for compiling all slots.
  std::vector<std::string> WholeText;

  // The recycle bin of deleted contours, one "%n" header and the contour's
  // lines per block, the newest first.
  struct {
    std::vector<std::string> Items;
    int ItemIndex = -1;
    bool Visible = false;
  } ListBox;

  // Element store operations. Contour numbers are doubles compared with the
  // integer number of each element.

  // Appends a new element and makes it CurrentElement; false when the list
  // already holds MaxElements (or the record cannot be allocated).
  bool NewElement();
  bool NewElement2();
  // Disposes of every element; FreeElements also empties the data window's
  // cycle records.
  void FreeElements();
  void FreeElements2();
  // Removes the empty slots (making negative contour numbers positive); when
  // transformation lines are set, also regroups the elements by contour
  // number: 1..254, then 1000..1254, then any other number, each group in its
  // previous order.
  void CompactContourElements();
  bool ContourExists(double n);
  // The kind of the first element of contour n; -1 (ContourKindByte: 255)
  // when the contour has no element.
  int ContourKind(double n);
  std::uint8_t ContourKindByte(double n);
  // Sets the kind of every element numbered n or n + 255; false for n outside
  // 1..509 and when no element matched.
  bool SetContourKind(double n, double kind);
  bool RenumberContour(double oldNumber, double newNumber);
  // Disposes of the elements numbered exactly n, leaving empty slots.
  void DeleteContourElements(double n);
  // Disposes of the elements of the scratch contours, leaving empty slots.
  void PurgeTemporaryElements();
  // The first and last element of the first unbroken run of elements numbered
  // n (empty slots do not break it); both null and false when there is none.
  bool FindContourFirstAndLast(double n, GeomT*& first, GeomT*& last);
  // Marks the elements numbered n that stand before first and after last.
  bool MarkElementsOutsideRange(GeomT* first, GeomT* last, double n);
  bool SetContourName(const std::string& name, double n);
  void ShowAllContours();
  // The first empty slot 1..253 (254 is the preview slot).
  bool FirstFreeContour(int& slot);

  // The element at index i, or nullptr for an empty slot or an index outside
  // 1..ElementCount.
  GeomT* Element(std::int32_t i) const;

  // Walks the list positions from..ElementCount in order, passing over empty
  // slots. Each element becomes CurrentElement before visit(element, i)
  // looks at it, so that a walk leaves CurrentElement at the last element it
  // looked at; visit returns false to stop there. True when it stopped.
  // The walk ends at position `to` when it is given (>= 0), else at the
  // element count, read anew at each step (elements appended meanwhile are
  // visited too).
  template <class Visit>
  bool WalkElements(Visit&& visit, std::int32_t from = 1, std::int32_t to = -1) {
    for (std::int32_t i = from; i <= (to < 0 ? ElementCount : to); ++i) {
      GeomT* e = Elements[static_cast<std::size_t>(i)].get();
      if (!e) continue;
      CurrentElement = e;
      if (!visit(*e, i)) return true;
    }
    return false;
  }
  // The same rule walking the positions from..1 backwards (from at most the
  // element count); visit may append elements and empty the slot it visits.
  template <class Visit>
  bool WalkElementsBackward(Visit&& visit, std::int32_t from) {
    for (std::int32_t i = from; i >= 1; --i) {
      GeomT* e = Elements[static_cast<std::size_t>(i)].get();
      if (!e) continue;
      CurrentElement = e;
      if (!visit(*e, i)) return true;
    }
    return false;
  }

  // Geometry text: every non-empty slot as a "%n" header and its lines.
  // Appends the slots 1..253 (the preview slot is never saved) to a text,
  // whose own leading and trailing blank lines are trimmed first.
  void AppendGeometryText(std::vector<std::string>& List);
  enum class GeometryLoad {
    Loaded,
    FileMissing,       // nothing was changed
    PreviewNotLoaded,  // a "%254" block found no free slot and was dropped
  };
  // Replaces all slots by the "%n" blocks of a text file (lines before the
  // first valid header and malformed headers are ignored; a repeated header
  // appends to its slot; a "%254" block goes to the first free slot), then
  // compiles all slots (RebuildAndCompile).
  GeometryLoad LoadGeometryFile(const std::string& FileName);
  // The geometry part of a project's lines: the "%n" blocks after the first
  // "{Geometry}" line (none without one), distributed as above but not
  // compiled; the opener compiles next.
  GeometryLoad LoadProjectGeometry(const std::vector<std::string>& Lines);
  // Empties every slot and distributes WholeText from line First on.
  GeometryLoad DistributeGeometry(std::size_t First);

  // Writes the elements numbered exactly Contour (0 too) as contour text:
  // dialect 3 with "x"/"y", dialect 2 with "v"/"w" (Y doubled); Extra after
  // "d", Name as the first line "(Name)". False, with Lines untouched, for an
  // empty element list or a negative contour; false also when no element of
  // the contour was written.
  bool ContourToText(int Contour, int Dialect, std::vector<std::string>& Lines, const std::string& Extra,
                     const std::string& Name);
  // Writes a contour (every element for Contour 0) as an ISO subprogram in
  // the plane G17, G18 or G19. False, with Lines untouched, for an empty
  // element list, a negative contour or another plane.
  bool ContourToGCode(std::vector<std::string>& Lines, double Contour, double Plane);

  // Compiles a geometry text ("%n" headers, contour-language lines) into
  // Elements, replacing them. ErrorText is empty when everything compiled,
  // else the contour number, "   :   ( ", the failing line and " )"; the
  // elements compiled before the error stay. The table's caption shows the
  // error text. Events are pumped once per line; clearing Busy meanwhile
  // cancels the compilation (the caption is then left alone), and a call
  // while Busy is set is refused. The project's TransformLines are applied
  // after the last contour. StartInContourOne counts for this call only.
  CompileStatus CompileContours(const std::vector<std::string>& Lines, std::string& ErrorText);
  // Joins all non-empty slots into WholeText ("%n", the lines, an empty
  // line), compiles it and shows the error text as the caption. A
  // compilation running meanwhile is cancelled first.
  void RebuildAndCompile();
  // Empties the recycle bin, WholeText, all names and texts, then compiles.
  void ClearAllContours();
  // Puts "&" before the shape words of an upper-case line, so that no
  // one- or two-letter word is found at their start.
  static void MarkCycleKeywords(std::string& line);

  // The compilation running now (nested ones included), or nullptr.
  CompileState* Compile = nullptr;

  // The element producers of the compiler's word handlers (ContourCompiler)
  // and of the operations below that build elements while compiling.
  // Gives a new or rewritten element the contour number, feed, rapid and kind
  // of the compilation.
  void FinishElement(CompileState& s, GeomT& e);
  // Adds a line (type 1) or arc (type 2) and finishes it; a line of zero
  // length or an arc of radius 0 is left out. False when the store is full.
  bool AddElement(CompileState& s, double type, double v1, double v2, double v3, double v4, double v5);
  // Adds a point element (a line with equal ends); false when the store is full.
  bool AddPoint(CompileState& s, double x, double y);
  // The current and previous point become the end of the last element.
  void EndOfStatement(CompileState& s);

  // Corners, repetitions and whole-contour transformations.
  // The whole-contour operations select the elements numbered n or
  // n + AliasOffset (every element for n <= 0), skip empty slots and leave
  // CurrentElement at the last element they visited or appended. Appending
  // stops at a full store, and the operation then returns false.
  // Mirrors in X (axis 1) or Y (axis 2); G41 and G42 exchange. True when an
  // element was selected.
  bool MirrorContour(double n, double axis);
  // Turns the first unbroken run of selected elements about the pivot by the
  // angle (radians) in place, or, for copies 1..1000, appends that many
  // copies turned by k times the angle (fresh records of the source's contour
  // and type). NoValue counts as 0; false for an empty list, more than 1000
  // copies, or no angle and no copies.
  bool RotateContour(double n, double pivotX, double pivotY, double angle, double copies);
  // Scales the selected elements about the origin by |factor|; false for 0
  // and 1, and when nothing was selected.
  bool ScaleContour(double n, double factor);
  // Replaces the elements of n, n + AliasOffset and n + DerivedOffset (every
  // element for n <= 0) by reversed copies at the end of the list, in
  // reverse order; their slots are left empty. True when any was reversed.
  bool ReverseContour(double n);
  // Shifts the first unbroken run of selected elements in place, or appends
  // copies 1..100 shifted k times; with no shift, copies are shifted by the
  // vector from the contour's start to its end. A limit k != 0 confines the
  // operation to list positions 1..k. False for an empty list, nothing to
  // do, or a closed contour repeated without shift.
  bool MoveCopyContour(double n, double dX, double dY, double copies, double limit);
  // The start of the first and the end of the last element numbered exactly
  // n; all four NoValue and false when there is none.
  bool ContourEndPoints(double n, double& startX, double& startY, double& endX, double& endY);
  // Appends a copy of the element at i (its mark, name, contour, offset,
  // type, geometry, text and kind) and makes it current; false for a count
  // outside 1..ElementCount, an empty slot, an element of none of n,
  // n + AliasOffset, n + DerivedOffset (for n > 0), or a full store.
  bool AppendElementCopy(int n, std::int32_t i, std::int32_t count);
  // Whether the contour being compiled has made an element of its own.
  bool ContourHasElements(const CompileState& s) const;
  // Gives the contour's elements the contour kind when it is set (with
  // onlySides, only G41 and G42); false when no element took it.
  bool ApplyContourKind(CompileState& s, bool onlySides);
  // REPA: appends copies 1..copies of the contour made so far, turned about
  // (x, y) by k times the angle that carries its start point onto its end
  // point; false when start and end do not lie on one circle about (x, y),
  // when they coincide, or when the store is full.
  bool RepeatRotated(CompileState& s, double x, double y, int copies);
  // Round (with the pending rounding radius) or chamfer (with the pending
  // chamfer) the corner between the last two elements of the current piece
  // of the contour: the first is trimmed, the second becomes the fillet or
  // chamfer, and the rest of the second is appended. True when there was
  // nothing to do; false when the treatment does not fit (a touching point
  // off its element, parallel or reversing lines) or the store is full.
  bool RoundCorner(CompileState& s);
  bool ChamferCorner(CompileState& s);

  // Offsets, approach and departure moves, derived contours and depth passes.
  //
  // The equidistant of the elements numbered |source| at the given offset
  // (NoValue counts as 0), appended as contour target. The kind of the first
  // element decides the side: G40 no offset, G41 left, G42 right. Lines move
  // sideways and arcs change their radius, and neighbours are trimmed or
  // extended to meet again; but the first line, and a line standing last in
  // the list, stay where they are (they are the lead-in and lead-out of the
  // path) and are only cut or lengthened. Each source element taken is
  // disposed of; points and full circles are left in place. False when the
  // operation stopped (an arc turning inside out or reversing its radius, an
  // arc first or last in the path, elements that cannot be joined, a full
  // store): the elements done so far stay moved. The walk may start at
  // firstPosition when the caller knows that no source element stands before it.
  bool OffsetContour(double source, double target, double offset, std::int32_t firstPosition = 1);
  // The lead-in and lead-out words on contour n (its elements numbered n
  // exactly), angles in radians; the lead-in elements are put in front of
  // the contour, the lead-out elements stay at the end of the list.
  // FR: an arc of signed radius r1 from the absolute angle a1 into the
  // contour's start, an arc of radius r2 from its end to the angle a2; NoValue
  // counts as 0 and a radius 0 adds no arc. True when an arc was added; false
  // for an arc that would not be smaller than the contour's arc it touches on
  // the same side (for the lead-out: the lead-in's result).
  bool ApproachByRadius(double n, double r1, double a1, double r2, double a2);
  // FRL: a line from the centre of an arc of radius r1 (left of a G41
  // contour, right of a G42 one), then that arc over the sweep a1 into the
  // start; at the end the arc of radius r2 over a2 and the line back to its
  // centre. A radius 0, a sweep 0 or above π, and NoValue count as not given.
  // False only when the contour is missing or not G41 or G42 (or the store
  // is full).
  bool ApproachLineRadius(double n, double r1, double a1, double r2, double a2);
  // FL: a line of length l1 coming from the direction a1 into the start, a
  // line of length l2 leaving the end in the direction a2. True when a line
  // was added.
  bool ApproachByLine(double n, double l1, double a1, double l2, double a2);
  // Moves the list's last element to position index + 1, the elements from
  // there on one place up; nothing when index is the element count.
  void MoveLastElement(std::int32_t index);
  // FREPZ: contour n + 1000 as m + 1 copies of contour n (the run from its
  // first to its last element) along the vector (x, y, z), m = round(length /
  // step); copy k is shifted by k/m of the vector, its Z (k·z/m) in Extra and,
  // for a line, in the start Z (the fifth value) too. False for a step below
  // 0.1 or longer than the vector, a missing contour, a full store.
  bool RepeatAlongVector(CompileState& s, double x, double y, double z, double step);
  // FREPE: contour n + 1000 as offset passes of the G41 and G42 elements of
  // contour n, r apart, from the length of the first line (less 0.001) down to
  // r plus the allowance h = min(|e|, r/2); an open contour is cut back and
  // forth, the first pass backwards. Built through the scratch contours 1000
  // and 2001; the passes get the kind G40, and so does the compile state.
  bool RadialPasses(CompileState& s, double r, double e);
  // The milling path of contour |Source| at depths, as contour Target (the
  // caller passes the source number + 1000): per piece of the source (a gap
  // above 0.001 starts a new one) a rapid link at ClearanceZ from the last
  // retract, a rapid descent from ClearanceZ to StartZ, then passes stepping
  // DepthStep down to FinalZ, each entered by a plunge at PlungeFeed and
  // cut at ContourFeed (an uncompensated open piece back and forth, any
  // other always forward), and a rapid retract to ClearanceZ. A line carries its start Z
  // in its fifth value and its end Z in Extra; an arc its Z in Extra. StartZ
  // is the safety plane above the surface (surface Z + safety distance).
  // False, with nothing built, when Target exists, Source does not or the
  // step is not above 0; false when the store fills (the part built is
  // removed again).
  //
  // Leads, when set, is asked for each piece in turn (k from 0) how the
  // tool is led onto it: the piece is then cut as Elements (empty: as it
  // is), the tool goes down at the lead-in's start and comes up at the
  // lead-out's end, and each pass runs along the lead-in before the piece
  // and the lead-out after it, compensated as the piece (an open piece's
  // backward passes take both the other way round; a piece cut forward that
  // comes up elsewhere goes back to the lead-in at StartZ between passes).
  struct PieceLeadsT {
    std::vector<GeomT> Elements;
    bool In = false, Out = false;
    double InX = 0, InY = 0, OutX = 0, OutY = 0;
  };
  using PieceLeads = std::function<PieceLeadsT(int Piece)>;
  bool BuildContourDepthPasses(double Source, double Target, double StartZ, double FinalZ, double ClearanceZ,
                               double DepthStep, double PlungeFeed, double ContourFeed,
                               const PieceLeads& Leads = {});
  // Disposes of every element after list position count, which becomes the
  // element count: what a refused word had appended goes again.
  void DiscardElementsAfter(std::int32_t count);

  // Shape words and engraving: the stroke font, engraved text, and the joins of the turning words.
  // Creation of the window: the smallest size, an empty store and grid,
  // every contour visible, the flags reset, the font table cleared and the
  // stroke font's lines loaded from "Default/Engraving.txt" beside the
  // program (none when it is missing).
  void FormCreate() override;
  // One stroke of a glyph in font units: the character's code point, then
  // the element type and geometry as in GeomT.
  struct GlyphElementT {
    double Code = 0;
    double ElementType = 0;
    std::array<double, 5> Geometry{};
  };
  // The lines of the stroke font file, parsed on first use into
  // GlyphElements (GlyphTop its last index, -1 when empty) and the
  // font-wide LetterSpacing.
  std::vector<std::string> FontLines;
  std::vector<GlyphElementT> GlyphElements;
  std::int32_t GlyphTop = -1;
  double LetterSpacing = 0;
  // Parses FontLines; reading stops at the first line that breaks the
  // format, keeping what was read before it. True when any stroke or the
  // spacing was read.
  bool ReadEngravingFont();
  void ClearEngravingFont();
  // Adds the strokes of a UTF-8 text as elements of Contour: along a straight
  // base line from (X, Y) in the direction Angle (radians) when Radius is 0,
  // else clockwise round the circle about (X, Y), the first character at
  // Angle. True when elements were added and the store did not run full;
  // false also for text on a circle too small for its letters.
  bool EngraveText(const std::string& Text, double Contour, double X, double Y, double Angle, double Radius,
                   double Height, double K);
  // Makes the compiled contour reach (x, y): the last element of the
  // contour, a line, is stretched there, or a line is added after an arc or
  // from the current point when the contour has no element yet. False when
  // the store is full.
  bool JoinContourToPoint(CompileState& s, double x, double y);

  // The contour table: the window's grid, its pop-up menu and the recycle
  // bin (ListBox above). The grid has the header row and one row per user
  // contour 1..253; its columns are the number, the name, the kind summary
  // and the hide marker.
  static constexpr int GridRows = PreviewSlot;
  static constexpr int MinWidth = 360;
  static constexpr int MinHeight = 240;
  int Width = MinWidth;
  int Height = MinHeight;
  ui::StringGrid StringGrid;
  // Delete, the restores and the bin item start disabled; the new-contour
  // items carry the tags 0..3 (FormCreate).
  ui::Action ActionDelete;
  ui::Action ActionDeleteUndo;
  ui::Action ActionDeleteUndoList;
  ui::Action ActionEdit;
  ui::Action PCreate_G40;
  ui::Action PCreate_G41;
  ui::Action PCreate_G42;
  ui::Action PCreate_G81;
  ui::Action PList;
  ui::FileDialog OpenDialog;
  // 100 ms after a change of what is shown: the main window redraws.
  ui::Timer TimerDraw{100, [this] { TimerDrawTimer(); }};
  // 200 ms after a change of the contours: the main window redraws and the
  // project is marked modified.
  ui::Timer TimerModif{200, [this] { TimerModifTimer(); }};

  // Refills the grid from the store and repaints it.
  void RefreshContourGrid();
  // The column titles and the hide markers take the new language.
  void LanguageChanged(const ui::LanguageChange& change) override;
  // The kind column of a contour text: g40, g41, g42 or g81, the marks of
  // MAX and {1}..{3}, and for drilling the values of its first D word.
  std::string ContourKindSummary(const std::vector<std::string>& Text);

  // Moves the contour of the current row into the recycle bin.
  void ActionDeleteExecute();
  // Restores the bin block under the bin's selection.
  void ActionDeleteUndoListExecute();
  // The bin is empty: restoring and showing it are disabled.
  void DisableBinCommands();
  // Columns 1 and 2: edit the contour in the contour editor; column 3:
  // toggle the hide marker.
  void ActionEditExecute();
  void StringGridClick();
  void StringGridKeyDown(int& Key);
  // A row was dragged from one row onto another.
  void StringGridRowMoved(int FromIndex, int ToIndex);
  void ReplaceNameClick();
  void ReplaceTypClick();
  // The four new-contour items; the item's tag chooses the kind.
  void PCreate_G40Click(const ui::Action& Sender);
  void PLoadClick();
  void PDeleteAllClick();
  void PListClick();
  void ListBoxDblClick();
  void ListBoxKeyDown(int& Key);
  void FormShow();
  void FormHide();
  void FormDeactivate();
  void FormCloseQuery(bool& CanClose);
  void FormKeyDown(int& Key);
  // The column widths for the window's Width and the grid's width.
  void FormResize();
  void FormDestroy() override;
  void TimerDrawTimer();
  void TimerModifTimer();

  // The controls that run a handler without arguments, by object name.
  static const ui::HandlerTable<TFormaGeom>& Handlers();
};
