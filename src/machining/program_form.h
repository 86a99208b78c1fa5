#pragma once
// The main window's tool path: the program elements, the hole cycles, the
// tool-centre path, the modal tool state, the blank and the process
// interpreter. A base of the main window's form, so that the interpreter and
// the NC generators build and are tested without the main window.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "contours/geom_form.h"
#include "core/forms.h"
#include "core/record_pool.h"
#include "core/shared_text.h"
#include "core/slot_list.h"
#include "machining/contour_leads.h"
#include "machining/lead_planner.h"
#include "machining/row_travel.h"
#include "ui/controls.h"

class ContourIndex;

class TFormaProgram {
public:
  TFormaProgram();
  virtual ~TFormaProgram();
  TFormaProgram(const TFormaProgram&) = delete;
  TFormaProgram& operator=(const TFormaProgram&) = delete;

  static constexpr std::int32_t MaxProgramElements = 100000;
  // The hole cycle list refuses only above 1,000 records, so 1,001 fit.
  static constexpr std::int32_t MaxHoleCycles = 1001;
  static constexpr std::int32_t MaxEquidistantElements = 100000;
  static constexpr int ChainTableSize = 1000;

  // The parameters of one hole cycle (CN 81..87), after the interpreter's
  // checks: BottomZ is the Z of the hole bottom, RetractZ never below it.
  struct HoleCycleT {
    double CircleDiameter = 0;  // CD; 0 when not given
    double Feed = 0;            // FV
    double FeedHorizontal = 0;  // FH
    double ThreadPitch = 0;     // CM
    double CycleNumber = 0;     // CN
    double SurfaceZ = 0;        // CZ0
    double SafetyDistance = 0;  // CZ1, 1..10
    double BottomZ = 0;         // CZ2
    double RetractZ = 0;        // CZ3
    double PlungeStep = 0;      // CI
  };

  // One program element: one straight or circular move of the tool with the
  // modal state that was in force when it was made. A line holds start X, Y,
  // end X, Y, start Z, end Z; an arc centre X, Y, signed radius (negative
  // clockwise), start and end angle, end Z.
  struct GeomT {
    // Eight-byte fields first, then the four- and one-byte ones: a program
    // holds up to 100,000 of them, and padding would cost a tenth of that.
    double Feed = 0;         // NoValue: rapid
    double ElementType = 0;  // 1 line, 2 arc; 0 without geometry
    double X1 = 0;
    double Y1 = 0;
    double X2 = 0;
    double Y2 = 0;
    double Z1 = 0;
    double Z2 = 0;
    double ToolShape = 0;  // 0 none, 1 cylinder, 2 pointed, 3 form tool
    double ToolRadius = 0;
    double ToolValue2 = 0;
    double ToolValue3 = 0;
    double HelixDepth = 0;  // start Z minus end Z of a helical arc read from an NC program
    // The names are shared by all the elements of one tool or process: an
    // element holds a pointer, not a text of its own.
    SharedText ProcessName;
    SharedText ToolName;
    std::int32_t HoleCycle = 0;    // index into HoleCycles; 0 none
    std::int32_t CycleIndex = -1;  // the data window's cycle record of the source; -1 none
    std::int32_t ElementCode = 0;  // 284 tapping, 233 thread
    std::int32_t Label = 0;        // source contour of a CN 91/92 move; 0 otherwise
    std::int32_t SpindleSpeed = 0;
    std::int32_t ToolNumber = 0;
    std::int32_t ToolIndex = 0;  // tool lines read when the move was made
    // A move read from an NC program names its line as written by where it
    // stands in the file (ProcessName stays empty then): the line's offset
    // times NcLineSpan plus its length, at most NcLineLongest; 0 for none.
    std::uint64_t NcLine = 0;
    std::uint8_t Reversed = 0;       // 2 for a contour run backwards (negative turning label)
    std::uint8_t SpindleCode = 255;  // 3 or 4; 255 none
    std::uint8_t CoolantCode = 255;  // 7, 8 or 27; 255 none
    std::uint8_t Compensation = 0;   // 0 G40, 1 G41, 2 G42

    // Elements are made by the hundred thousand: from blocks, not one
    // allocation each.
    static void* operator new(std::size_t size) { return RecordPool<GeomT>::Take(size); }
    static void operator delete(void* p, std::size_t size) { RecordPool<GeomT>::Give(p, size); }
    static void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
      return RecordPool<GeomT>::TakeOrNull(size);
    }
    static void operator delete(void* p, const std::nothrow_t&) noexcept { RecordPool<GeomT>::Give(p); }
  };


  // The modal tool and process state of the interpreter; outside a run the
  // tool state of the element the stepping controls show.
  struct ToolActivT {
    std::int32_t HoleCycle = 0;  // index into HoleCycles; 0 none
    std::int32_t Reversed = 0;
    double Feed = 0;            // turning F, milling FV
    double FeedHorizontal = 0;  // milling FH
    std::int32_t ToolIndex = 0;
    std::uint8_t SpindleCode = 3;
    std::uint8_t CoolantCode = 255;
    double ToolShape = 0;
    double ToolRadius = 0;
    double ToolValue2 = 0;
    double ToolValue3 = 0;
    std::int32_t SpindleSpeed = 0;
    std::int32_t ToolNumber = 0;
    SharedText ProcessName;
    SharedText ToolName;
    std::uint8_t Compensation = 0;
    double LastX = 65535;  // last tool position; 65535 none
    double LastY = 65535;
    double LastZ = 65535;
  };

  // One element of the equidistant list: the tool-centre check's scratch
  // copy of a program element, the buffer's offset preview and the gear's
  // construction lines. Geometry in the order of GeomT's X1..Z2.
  struct EquidistantElementT {
    std::uint8_t Flag = 1;
    std::int32_t Contour = 0;
    double ElementType = 0;
    std::array<double, 6> Geometry{};
    std::uint8_t Compensation = 0;
  };

  struct BlankPointT {
    double X = 0;
    double Y = 0;
    double Z = 0;
  };

  // One piece (chain) of the contours of a CN 91/92 line: first and last
  // index into the contour store; (0, 0) is free.
  using ChainT = leads::ChainT;

  // The stores: slot lists under the names the tool-path code uses. A slot
  // may be empty after a deletion until the next compaction; readers skip
  // empty slots. Every interpreter run frees and makes records by the ten
  // thousand: freed ones are kept and used again.
  SlotList<GeomT> ProgramStore{MaxProgramElements, FreedRecords::Reused};
  std::vector<std::unique_ptr<GeomT>>& ProgramElements = ProgramStore.Slots;
  std::int32_t& ProgramElementCount = ProgramStore.Count;
  GeomT*& CurrentProgramElement = ProgramStore.Current;
  std::uint64_t& ProgramGeneration = ProgramStore.Generation;

  SlotList<HoleCycleT> HoleCycleStore{MaxHoleCycles, FreedRecords::Reused};
  std::vector<std::unique_ptr<HoleCycleT>>& HoleCycles = HoleCycleStore.Slots;
  std::int32_t& HoleCycleCount = HoleCycleStore.Count;
  HoleCycleT*& CurrentHoleCycle = HoleCycleStore.Current;
  std::uint64_t& HoleCycleGeneration = HoleCycleStore.Generation;

  SlotList<EquidistantElementT> EquidistantStore{MaxEquidistantElements, FreedRecords::Reused};
  std::vector<std::unique_ptr<EquidistantElementT>>& Equidistant = EquidistantStore.Slots;
  std::int32_t& EquidistantCount = EquidistantStore.Count;
  EquidistantElementT*& CurrentEquidistantElement = EquidistantStore.Current;
  std::uint64_t& EquidistantGeneration = EquidistantStore.Generation;

  ToolActivT ActiveTool;

  // The blank (workpiece box) of the project settings; 65535 and -65535
  // when not set. Valid when X and Y are increasing and Z does not decrease.
  BlankPointT BlankMin;
  BlankPointT BlankMax;
  bool BlankValid = false;
  // The spindle speed limit of the settings line smax; 0 none.
  std::int32_t SpindleLimit = 0;
  // The program panel's "Зона" (Zone): the drilling rows return between
  // their holes to their retract plane CZ3, else to their safety plane. The
  // process table sets it before each run, so that the path travels where
  // the programs do.
  bool HoleReturnToRetract = false;
  // The turning start position typed in EditRefer; 65535 when unset. The
  // turning moves approach it while SpeedButtonRefer is down.
  double ReferenceX = 65535;
  double ReferenceY = 65535;
  // 0 no project, 2 turning, 3 milling.
  int ProjectType = 0;
  // The project settings lines: blank, smax, TRANS, ROTATE, quoted header
  // texts and the contour transformation lines.
  std::vector<std::string> ProjectSettingsList;
  // What the NC program read for display holds: 0 none, 2 turning (Z and X
  // words), 3 milling (X and Y words).
  std::int32_t NcProgramKind = 0;
  // The drilling cycle call of an NC program being read: set by
  // ParseCycleCall, drawn by the reader where the tool stands, a modal call
  // after each following line that moves the tool.
  std::uint8_t NcCycleActive = 0;
  std::uint8_t NcCycleModal = 0;
  double NcCycleFeed = 0;
  double NcCycleRadius = 0;
  double NcCycleTopZ = 0;
  double NcCycleBottomZ = 0;
  // The plane the tool returns to after each hole of the call (its RTP;
  // 65535 when the call names none), and for a tapping call its pitch (0
  // when not given): a tap feeds out of the hole at its feed.
  double NcCycleReturnZ = 65535;
  std::uint8_t NcCycleTap = 0;
  double NcCycleTapPitch = 0;
  // The file line (1-based) at which the last read stopped because the
  // program list was full; 0 when it was not cut short.
  std::int32_t NcProgramCutLine = 0;
  // The lines the last read walked: the main program's, every pass of every
  // call and the subprogram bodies passed over.
  std::uint64_t NcLinesWalked = 0;
  // Their bytes, line ends included.
  std::uint64_t NcTextWalked = 0;
  // The NC program file last read, as it was then. Its moves' lines are not
  // kept but read again from it when shown, as long as it is that file: a
  // long program's lines would cost as much memory as its moves.
  struct NcFileIdentity {
    std::string Path;
    std::uint64_t Device = 0, Inode = 0, Size = 0;
    std::int64_t ModifiedSeconds = 0, ModifiedNanoseconds = 0;
    bool operator==(const NcFileIdentity&) const = default;
  };
  NcFileIdentity NcSourceFile;
  static constexpr std::uint64_t NcLineLongest = 4096;
  static constexpr std::uint64_t NcLineSpan = 8192;
  // What the last read could not follow or read, one line each (at most
  // NcLoadErrorLimit, the last "..." once more came).
  std::vector<std::string> NcLoadErrors;
  static constexpr std::size_t NcLoadErrorLimit = 10;
  // The chains of one CN 91/92 line, indexes 0..ChainTableSize - 1.
  std::array<ChainT, ChainTableSize> ChainTable{};
  // What the last run leaves for the NC generators: the pieces of the
  // contours its CN 91 and 92 rows cut with compensation, with their leads,
  // and the contour rows it refused (they made no moves), by label line.
  std::shared_ptr<const leads::ProgramLeadsT> Leads = std::make_shared<leads::ProgramLeadsT>();
  // The world position under the mouse; the path check moves it to a fault.
  double MouseWorldX = 0;
  double MouseWorldY = 0;

  // Control state that the tool-path code reads and writes.
  ui::Action ActionRadius;              // the tool-centre path check; Tag 1 while it is shown
  ui::Action ActionKonturEquidistTest;  // the compensation test; Tag 1 while it is shown
  ui::ScrollBar ScrollBarTool;          // steps through the program elements
  ui::ComboBox ComboBoxTool;            // tool filter: item k names the tool of ToolIndex k
  ui::Action SpeedButtonRefer;          // start position active while down (Checked)
  // The option box's display filters, all down (Checked) at start.
  ui::Action SpeedButtonF;
  ui::Action SpeedButtonG40;
  ui::Action SpeedButtonG41;
  ui::Action SpeedButtonG42;
  ui::Action SpeedButtong81;
  ui::Action SpeedButtonMax;
  ui::Action SpeedButtonEnabledProcess;  // hides the program elements while down
  ui::Action ButtonMillStart;            // "Simulate"; disabled at start
  ui::Action ButtonStart;                // the simulation panel's start button
  ui::Action ButtonRapid;                // Tag 1: the simulation was started with "--->"
  ui::Panel PanelOption;                 // the simulation panel

  // Store operations. Each add returns false, changing nothing, when its
  // store is full, and otherwise makes the new record current.
  bool AddProgramElement();
  bool AddHoleCycleRecord();
  bool AddEquidistantElement();
  // Puts a copy of Element into slot Index (1..count + 1), the elements from
  // there on moving up one slot; the current element stays. False, changing
  // nothing, when the program is full or Index lies outside.
  bool InsertProgramElement(std::int32_t Index, const GeomT& Element);
  // Copies of the Elements, each put before the slot it names (slots of the
  // program as it stands, in increasing order), in one pass: as
  // InsertProgramElement for each from the last to the first. False,
  // changing nothing, when they do not all fit or a slot lies outside.
  bool InsertProgramElements(const std::vector<std::pair<std::int32_t, GeomT>>& Elements);
  // The record at index i, or nullptr for an empty slot or an index outside
  // 1..count.
  GeomT* ProgramElement(std::int32_t i) const;
  HoleCycleT* HoleCycleRecord(std::int32_t i) const;
  EquidistantElementT* EquidistantElement(std::int32_t i) const;

  // Frees every hole cycle record and program element; clears the pole and
  // the gear module (no gear preview), NcProgramKind and the blank, and the
  // active tool's link to a hole cycle.
  void ClearProgram();
  // True when there was an element.
  bool ClearEquidistantElements();
  // Blank X, Y, Z of BlankMin 65535, of BlankMax -65535, BlankValid false.
  void ResetBlank();
  // ActiveTool to its reset values; ToolIndex, ProcessName and ToolName keep
  // theirs.
  void ResetModalState();

  // The eight cycle values of a milling process; NoValue when not given.
  struct CycleValuesT {
    double CN = 65535;
    double CM = 65535;
    double CZ0 = 65535;
    double CZ1 = 65535;
    double CZ2 = 65535;
    double CZ3 = 65535;
    double CI = 65535;
    double CD = 65535;
  };

  // The working state of one interpreter run.
  struct ProcessRunT {
    std::string NumberText;       // from the last " N=" line
    // Why the failing line failed, when the run can say more than its line.
    std::string Why;
    bool ToolNumberRead = false;  // a " T=" line was read in this run
    // The tool geometry of the last " Q=" line and its mirror mode (the
    // fourth value), from which every turning label restores the tool.
    double SavedShape = 0;
    double SavedValue1 = 0;
    double SavedValue2 = 0;
    double SavedValue3 = 0;
    double MirrorMode = 65535;
    // The cycle values as the keys set them, and the copy that a milling
    // LABEL line checks and completes and its moves use; the checks never
    // write back, so a second LABEL line of a process sees the keyed values.
    CycleValuesT Cycle;
    CycleValuesT Label;
    // The depths of the passes of a CN 91 or 92 row, and the one at which
    // MachineChain makes its pass.
    std::vector<double> ChainDepths;
    double ChainDepth = 0;
  };
  ProcessRunT ProcessRun;

  // The process interpreter. Builds the tool path from the process list:
  // Error is empty on success, else the failing line (or the last " N="
  // text), " / " and the process name when a tool is set, ": " and the
  // reason when the run knows one, and " ?". Reads the
  // project settings lines for the spindle limit, the blank and the path
  // transformations. Uses the contour store (FormaGeom) and the data window
  // (FormaDaten), which must exist.
  void RunProcessTable(const std::vector<std::string>& List, std::string& Error);
  // The sizes the milling rows of List ask the leads of each contour for
  // (the largest tool radius, the longest radius plus clearance): List read
  // as a run reads it, up to the line that stops it, making no moves, so
  // that one subprogram of a contour serves every row cutting it. The tool
  // of the last row that would make moves stands for the last move's at a
  // tool line. The run state is left as a run starts with it; a project
  // other than milling asks for none.
  leads::SizesT LeadSizesOf(const std::vector<std::string>& List);
  // A "TOOL=" line: the same name (ignoring case) as the last element's tool
  // keeps the tool and continues from that element's end; another name
  // resets the modal state and numbers the tool previous + 1.
  void ChangeTool(const std::string& Name);
  // The tool geometry of a " Q=" line from its values d, a, l (NoValue when
  // absent): shape 1 cylinder, 2 pointed tool, 3 form tool, 0 none.
  static void SetToolShape(double& Shape, double& Value1, double& Value2, double& Value3, double D, double A,
                           double L);
  // The eight cycle values to NoValue; the active tool leaves its hole cycle.
  void ResetCycleValues();

  // The program elements' own steps.
  //
  // Copies the modal state into the element just appended; Label 0.
  void StoreModalStateInElement();
  // The last step of every program builder: drops empty moves, prepares
  // the stepping scroll bar, the tool filter and the path check action.
  void FinalizeProgram();
  void CompactProgramElements();
  // Shows program element Index (the stepping scroll bar's position, -1 to
  // count + 1) as the tool position: 0 the start of element 1, k the end of
  // element k.
  void GotoProgramElement(int Index);
  bool MatchesToolFilter() const;
  // Polled by the simulation and animation loops.
  bool SimulationStopRequested() const;

  // The machining moves of a LABEL line. Each returns false when it cannot
  // make its moves (an error of the line).
  //
  // First and last store index of contour n, the start of the first and the
  // end of the last element; false for n 0 or a contour without elements.
  bool ContourRange(double n, std::int32_t& First, std::int32_t& Last, double& StartX, double& StartY,
                    double& EndX, double& EndY);
  // The hole positions of drilling contour n at the retract Z.
  bool MachineHoleContour(double n);
  // Adds the connected pieces of contour n to ChainTable; n 0 empties it.
  bool SplitContourIntoChains(int n);
  // One pass over one chain (store indexes) at ProcessRun.ChainDepth: down
  // from CZ3 to the safety plane, the plunge, the chain, and up to CZ3. A
  // compensated chain is cut as its piece of Leads: down and up at its
  // leads' ends, led in and out.
  bool MachineChain(std::int32_t First, std::int32_t Last);
  // TRANS and ROTATE of the whole path (angle in degrees, counter-clockwise).
  void ShiftPath(double DX, double DY);
  void RotatePath(double Angle, double CX, double CY);
  // The blank of the project settings lines as a run of the process table
  // leaves it, without running it: for a program read from an NC file.
  void ReadProjectBlank();
  // A blank Z not given counts as 0; the blank is valid when it has room in
  // X and Y.
  void SettleBlank();

  // The NC program reader: shows an ISO program file as program elements.
  // True when nothing was read (busy, missing or unreadable file; nothing
  // changes then) or when at least one move was made; false for a file that
  // yields no move. Tell false reads a file again without telling its load
  // errors once more.
  bool ReadNcProgram(const std::string& FileName, bool Tell = true);
  // Reads a drilling cycle call ("CYCLE81(...)" ... "CYCLE90(...)") into the
  // NcCycle fields; Feed is the feed in force before the call line.
  void ParseCycleCall(const std::string& Line, double Feed);
  void ClearNcCycle();
  // The line a program element was made from: its process name, or for a
  // move read from an NC program that line as written, read from its file
  // (empty when the file changed since).
  std::string ElementLine(const GeomT& e) const;

  // The tool-centre path check. Moves every G41/G42 element sideways by the
  // tool's compensation radius, joins moved neighbours at their crossings and
  // checks that the path still hangs together. At the first fault it reports
  // the element and cuts the program off from it. The contour rows the run
  // refused are told first. False for an empty program and after a fault.
  // The equidistant list is its scratch and is empty afterwards. Not to be
  // run twice on one program: it would offset the offset elements again.
  bool BuildToolCentrePath();
  // Tells the operator which element the tool does not fit and puts the
  // mouse world position (and the pointer) on its end point; nothing for an
  // empty slot.
  // Why, when given, is the value that does not fit against the tool's
  // radius or diameter ("R4 < R5", "L4 < D6").
  void ReportToolPathFault(std::int32_t Index, const std::string& Why = "");
  // The radius a G41/G42 element is compensated by: the cylinder's radius,
  // the pointed tool's half diameter; 0 for other shapes.
  static double CompensationRadius(const GeomT& e);

  // Hooks of the main window. The tool-path code reaches the window's view,
  // status bar and picking only through these.
  //
  // Arms the repaint timer, marks the project modified when Modified is 1,
  // and repaints at once.
  virtual void RefreshView(int Modified) {}
  // Sets the pole and the gear pair's module to 0 (part of ClearProgram).
  virtual void ClearPoleAndGearModule() {}
  virtual void ClearPickedElement() {}
  virtual void ClearStatusBar() {}
  // Shows the current program element in the status bar and tells the view
  // not to overwrite it with cursor data (the status bar's tag 1).
  virtual void ShowStatusBar() {}
  // A text over the whole status bar, kept like a program element's.
  virtual void ShowStatusLine(const std::string& Text) {}
  virtual void DrawScene() {}
  // True when any of the seven view values differs from the copy the
  // running simulation saved when it started.
  virtual bool ViewDiffersFromSaved() const { return false; }
  // Moves the mouse pointer onto the world point when it lies in the view.
  virtual void MovePointerToWorld(double X, double Y, double Z) {}
  // The work list of text lines into which the NC reader loads its file.
  virtual std::vector<std::string>& ScratchTextList() { return scratchText_; }
  // Saves the project (the process table's save button).
  virtual void FilesSaveClick() {}
  // Shows the contours Numbers (rounded absolute values) as the selection
  // of the geometry panel, for the operator to change and confirm.
  virtual void EditContourSelection(const std::vector<std::int32_t>& Numbers) {}

private:
  // How a process line ends: with the error cleared, with the error kept
  // (reported only when it is the last line), or the run stops with its
  // error.
  // A tool line and a milling row are read up to what a pass does with
  // them: the run changes tools and machines the row, the sizes pass notes
  // what the row asks its leads for. A row with contours and no tool before
  // it is left out by the run and passed over by the sizes pass.
  enum class LineResult { Next, Finished, Stop, Tool, MillingRow, Toolless };
  // The parameters a depth-pass contour was built with in this run.
  struct DepthPassT {
    std::int32_t Contour = 0;
    double CZ0 = 0, CZ1 = 0, CZ2 = 0, CZ3 = 0, CI = 0, FV = 0, FH = 0;
  };

  void StartProcessRun();
  // The tool and process state, the cycle values and the keyword values
  // back to those a run starts with.
  void ResetRunState();
  // Reads the lines of List in order; false when a line stopped the run,
  // Error holding that line (or the last line read when it set nothing).
  bool ReadProcessList(const std::vector<std::string>& List, std::string& Error);
  // Line of List at Index padded with blanks into own and upper-cased into
  // upper; false for a line no pass reads (empty, blank, "/ "). End is set
  // at "//", which ends the list.
  bool PadProcessLine(const std::vector<std::string>& List, std::size_t Index, std::string& own, std::string& upper,
                      bool& End);
  LineResult ProcessLine(const std::string& own, const std::string& upper);
  // The tool of a tool line (after the pass has changed to it): its index
  // counted, its cycle values reset.
  void TakeTool(std::string Name);
  // A milling row's labels and cycle values, when it passes the checks
  // every row must pass to be cut (false stops the run).
  bool CheckMillingRow(const std::string& upper, std::vector<double>& Labels, CycleValuesT& Cycle);
  bool MillingLabel(const std::string& upper);
  // The sizes a milling row that passed its checks asks the leads of its
  // contours for, with its cycle values c and labels; LastTool becomes its
  // tool when it would make moves.
  void NoteRowSizes(const std::vector<double>& labels, const CycleValuesT& c, leads::SizesT& Sizes,
                    std::string& LastTool) const;
  // Whether a LABEL line whose first value is First can be machined: a
  // " T=" line read before it and a value; else why not.
  bool LabelReadable(double First);
  // A new tool of that name: the modal state reset, the number previous + 1.
  void NewTool(const std::string& Name);
  void ReadSettingsLines();
  void ReadBlankKeys(const std::string& upper, bool turningKeys, bool millingKeys);
  void ReadBlankAfterError();
  // Each axis of the blank from its lower to its upper value.
  void OrderBlank();
  void LimitSpindleSpeed(std::int32_t limit);

  // Why the contour row of the labels (CN 91 and 92, or 93 when Depth) is
  // refused: the first piece its tool cannot cut along the leads with the
  // clearance of the row; empty when it is cut.
  std::string ContourRowRefusal(const std::vector<double>& labels, bool Depth, double Clearance);

  bool MachineTurningLabels(const std::vector<double>& labels);
  // Why the row's round nose cannot follow one of its labels' contours
  // under compensation, as every program says it; empty when it can.
  std::string TurningRowRefusal(const std::vector<double>& labels);
  bool MachineHoleLabels(const std::vector<double>& labels);
  bool MachineDepthPassLabels(const std::vector<double>& labels);
  bool MachineChainLabels(const std::vector<double>& labels);
  // The kind of the first element of contour n; -1 when it has none.
  int LabelContourKind(double n) const;
  // Stops the row at its LABEL line: Why says what does not fit. False.
  bool StopRow(std::string Why);
  // Appends a program element with the modal state; nullptr when the store
  // is full, which stops the row.
  GeomT* AppendMove();
  GeomT* AppendRapidLine(double X1, double Y1, double X2, double Y2, double Z1, double Z2);
  // The rapid moves from the end of Previous to (ToX, ToY) at RetractZ, the
  // retract plane of the row they lead into: up where the tool stands lower
  // than the travel height, across, and down to RetractZ. Within a row the
  // travel height is the row's retract plane; from the row before, or from
  // another tool's last move, the highest retract plane of the run's rows.
  bool AppendRowTravel(const GeomT& Previous, double ToX, double ToY, double RetractZ);
  // Raises the travels between rows to the highest retract plane of the
  // rows the run machined, where the tool stood lower; that plane.
  double RaiseRowTravels();
  GeomT* AppendCopy(const TFormaGeom::GeomT& source);

  // The leads of the run going on; outside a run asking for them is a
  // programming error and throws.
  leads::PlannerT& Planner();

  std::unique_ptr<ContourIndex> contours_;
  // The leads of the run going on, published as Leads when it ends; none
  // between runs.
  std::optional<leads::PlannerT> leadPlanner_;
  // The index of the line being read, and the line.
  std::size_t lineIndex_ = 0;
  std::string_view currentLine_;
  std::vector<std::string> scratchText_;
  // The depth-pass contours this run built, and those of the last run with
  // the contour store's generation when it ended: while the store is
  // unchanged since, they are still there and are deleted at the next start.
  std::vector<DepthPassT> depthPassRuns_;
  // The travels this run made from one row to the next, each an up, an
  // across and a down move from the element Up on, made at the height the
  // tool stood at, StandZ; the highest retract plane of the rows machined;
  // the first element of the row being machined.
  struct RowTravelT {
    std::int32_t Up = 0;
    double StandZ = 0;
  };
  std::vector<RowTravelT> rowTravels_;
  double highestRetractZ_ = travel::kNoRow;
  std::int32_t rowFirstElement_ = 1;
  std::vector<std::int32_t> builtDepthPasses_;
  std::uint64_t depthPassGeneration_ = 0;
  bool depthPassesKnown_ = false;
};
