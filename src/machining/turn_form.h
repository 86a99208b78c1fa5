#pragma once
// The turning cycles window: it has no controls of its own and exists as the
// owner of the three turning element lists (the operator's input, the
// contour the tool follows, the generated path) and of the cycles that fill
// them. Qt-free; the main window's dialog drives it.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/geometry_kernel.h"
#include "core/novalue.h"
#include "core/slot_list.h"
#include "ui/form.h"

// Why a turning cycle makes no path, or why the path it made may not be used.
enum class TurnFault : std::uint8_t {
  None,
  EndsOnAxis,         // the contour runs to the axis: it encloses the part, not material
  BlankSmaller,       // the part does not fit in the blank
  NoMaterial,         // no material lies between the blank and the profile
  StartInBlank,       // the tool must pass uncut stock to reach the path's start
  NotReached,         // stock lies beyond the contour's ends, where the cycle does not reach
  NoCut,              // the cycle finds nothing to cut with the values given
  NoGroove,           // a groove cycle's mouth or slice crosses the part
  CutIntoPart,        // a cut enters the part or the allowance left on it
  RapidThroughPart,   // a rapid move crosses the part
  RapidThroughStock,  // a rapid move crosses stock no earlier cut took away
  ThreadBeyondElement,  // a thread that lies on no element of the profile
  ThreadIntoPart,       // a thread whose run-in or run-out enters the part
  GrooveTooLarge,       // a groove whose arcs, or one of its lines, are too long to be sampled
  RecessTooNarrow,      // the allowance does not fit a recess narrower than twice it
  OffsetsNotJoined,     // the contour's elements, offset, neither meet nor cross
  ContourFull,          // the contour holds more elements than a turning list
  FromChuck,            // a roughing of a profile chained from the chuck, which it cannot rough
  LeadTooNear,          // the approach or departure line comes nearer the profile than the allowance
};

// Where and why the contour transformation stopped: the allowance, the
// place on the profile and, for a recess, about how wide it is there.
struct TurnStop {
  TurnFault Fault = TurnFault::None;
  kernel::Point At;
  double Allowance = 0;
  double Width = 0;
};

// A stretch a roughing leaves: along the axis from Z1 to Z2, under the
// surface it leaves there at the diameter X, at most Depth of stock above the
// profile, towards the axis from that surface (away from it for a Bore).
// Step is the roughing's step.
struct TurnLeftover {
  double Z1 = 0, Z2 = 0, X = 0, Depth = 0, Step = 0;
  bool Bore = false;
};

// The project's blank: along the axis from MinX to MaxX, radius MinY to MaxY.
struct TurnBlank {
  bool Valid = false;
  double MinX = 0, MaxX = 0, MinY = 0, MaxY = 0;
};

// The first fault of a path and the path slot of the move that makes it
// (0 for none).
struct TurnVerdict {
  TurnFault Fault = TurnFault::None;
  std::int32_t Move = 0;
};

// The values a turning cycle is run with, as the turning dialog reads them
// (angles in radians, NoValue for a missing one).
struct TurnCycleValues {
  int Cycle = 0;  // 0 finishing, 1 and 2 roughing, 3 and 4 groove roughing
  double E1 = 0, E2 = 0, E3 = 0;
  double L1 = 0, A1 = NoValue, L2 = 0, A2 = NoValue;
  double Typ = 0;
  double F = 0, M = 0, K = 0, L = 0;
  std::string Allowances;  // the extra allowances of groove cycle (2)
};

class TFormaTurn : public ui::Form {
public:
  TFormaTurn() : ui::Form("TFormaTurn") {}

  static constexpr std::int32_t MaxElements = 10000;

  // One line or arc of a turning contour or path, in the turning plane (X
  // along the spindle axis, Y the radius). Geometry: a line X1, Y1, X2, Y2
  // (the fifth has no meaning); an arc centre X, centre Y, signed radius
  // (positive counter-clockwise), start angle, end angle in radians.
  struct ElementT {
    double Feed = 0;  // path elements: NoValue rapid, 0 no feed given
    double ElementType = 0;  // 1 line, 2 arc
    std::array<double, 5> Geometry{};
    std::uint8_t Compensation = 0;  // 0 g40, 1 g41, 2 g42
  };

  // A turning list under the names the cycles use; a slot may be empty
  // after a removal, and every reader skips empty slots.
  struct ElementList : SlotList<ElementT> {
    ElementList() : SlotList<ElementT>(MaxElements) {}
    // The element in slot i, or nullptr for an empty slot or i outside 1..Count.
    ElementT* Element(std::int32_t i) const { return at(i); }
    // Appends a zeroed record as the new current element; false (nothing
    // changed) when the list holds MaxElements already.
    bool Add() { return Append(); }
    // Frees the element in the last slot and shrinks the list by it.
    void RemoveLast();
    // Moves the last element to slot 1, the others up one slot.
    void MoveLastToFront();
    // The elements in the first and the last filled slot; false, with both
    // untouched, when the list holds none.
    bool Ends(const ElementT*& first, const ElementT*& last) const;
  };

  ElementList InputElements;
  ElementList ContourElements;
  ElementList PathElements;

  // One sample point of RemoveUndercuts, with the element it lies on.
  struct UndercutSampleT {
    std::int32_t SourceIndex = 0;
    double Used = 0;
    double ElementType = 0;
    std::array<double, 3> Geometry{};
    double X = 0, Y = 0;
  };
  // The work list of RemoveUndercuts, indexed from 0; empty between calls.
  std::vector<UndercutSampleT> UndercutSamples;

  bool AddPathElement() { return PathElements.Add(); }
  bool AddContourElement() { return ContourElements.Add(); }
  bool AddInputElement() { return InputElements.Add(); }
  void ClearPathElements() { PathElements.Clear(); }
  void ClearContourElements() { ContourElements.Clear(); }
  void ClearInputElements() { InputElements.Clear(); }
  // Path, then contour, then input.
  void ClearTurnLists();

  // The start of the first and the end of the last contour element; false,
  // with the outputs untouched, when the contour list holds none.
  bool TurnContourEndPoints(double& StartX, double& StartY, double& EndX, double& EndY) const;
  // Whether a point of the contour lies below the turning axis (a groove
  // deeper than the part's radius): no cycle turns such a contour.
  bool ContourCrossesAxis() const;
  // Drops the path elements whose ends lie less than 1e-7 apart (full circles
  // too) and packs the others, in order, into slots 1..n.
  void CompactPathElements();
  // Writes the path as contour-language lines ("v" for X, "w" for the
  // diameter), replacing Lines. False, with Lines untouched, for an empty path.
  bool WriteTurnPathText(std::vector<std::string>& Lines) const;

  // Builds the contour list from the input list: shifted by (E1, E2), offset
  // by the allowance E3 to the side Typ gives (1 left, 2 right of travel, 0
  // none), re-joined, with an approach line (L1, A1) in front and a departure
  // line (L2, A2) behind. True with the contour's end points in the four
  // outputs; false, outputs untouched, when nothing was written or the
  // transformation stopped (a radius changing sign, a join without crossing,
  // a full list, an allowance that cannot be kept): TransformStop and
  // CycleFault say why.
  bool TransformTurnContour(double& StartX, double& StartY, double E1, double E2, double E3, double L1, double A1,
                            double L2, double A2, double Typ, double& EndX, double& EndY);
  // Why the last transformation stopped (Fault None when it built).
  TurnStop TransformStop;
  // Replaces the contour by one without the parts that run back against the
  // main direction from (StartX, StartY) to (EndX, EndY). True with the new
  // ends in the four values when the new contour has an element.
  bool RemoveUndercuts(double& StartX, double& StartY, double& EndX, double& EndY);

  // The finishing pass: the contour once, at Feed, compensated by Typ.
  bool FinishContourPass(double Typ, double Feed);
  // Roughing in levels of step M: mode 1 cuts along the spindle axis at
  // radius levels, mode 2 across it at positions along the axis; F the feed,
  // L the lift-off distance. The four points are taken from the contour.
  bool RoughContourMode1(double StartX, double StartY, double EndX, double EndY, double M, double F, double L);
  bool RoughContourMode2(double StartX, double StartY, double EndX, double EndY, double M, double F, double L);
  // Cuts the contour back to what a round nose, set at its imaginary tip,
  // follows without reaching over it: the nose lies towards the side the
  // contour starts from along the axis and towards the tool's side across
  // it, so a stretch that runs back towards the start or falls towards the
  // material (a groove's far wall, an undercut) is bridged along the axis
  // and across it, whatever the nose's radius. A contour that runs only
  // away from its start and towards the tool's side stays as it is. False,
  // with CycleFault ContourFull, when the new contour does not fit the list.
  // RoughingLeaves then holds what each bridge leaves, its depth measured to
  // the contour it bridged.
  bool KeepContourInNoseReach();
  // What the last roughing run leaves deeper than its allowance and one
  // step (RunTurnCycle; none after any other run, or one without a path).
  std::vector<TurnLeftover> RoughingLeaves;
  // The blank the roughing levels are counted from: where its surface lies
  // between the contour's ends, the first level lies a step inside it, so
  // that no level takes more than a step of stock; without one (not Valid)
  // they are counted from the contour's end (along the axis, its start).
  TurnBlank LevelsFrom;

  // The groove in the contour list: its mouth S..E, the midpoint of the
  // mouth, the depth and the direction Theta from the mouth into it.
  bool MeasureGroove(double& Theta, double& Depth, double& MidX, double& MidY, double& StartX, double& StartY,
                     double& EndX, double& EndY) const;
  // One slice of the first groove cycle between the outer chord P1..P2 and
  // the inner chord Q1..Q2, started and ended at C; Last 1 for the final one.
  bool CutGrooveSlice(double Theta, double CX, double CY, double P1x, double P1y, double P2x, double P2y,
                      double Q1x, double Q1y, double Q2x, double Q2y, double M, double F, double Last);
  // Groove cycle (1): slices of depth M at feed F, started K outside the mouth.
  bool RoughGrooveMode1(double K, double M, double F);
  // Groove cycle (2): the whole profile once per extra allowance listed in
  // AllowanceText, the last first, alternating the direction.
  bool RoughGrooveMode2(double K, double E1, double E2, double E3, double L1, double A1, double L2, double A2,
                        double Typ, const std::string& AllowanceText);

  // Why the last cycle run made no path, where the cycle itself (or the
  // contour transformation it ran) knows it.
  TurnFault CycleFault = TurnFault::None;
  // The samples the last groove cycle kept of its contour: those of its
  // arcs; lines, approach and departure lines among them, keep none.
  std::size_t GrooveSamplesKept = 0;
  // Whether the blank leaves material to cut round the input profile moved
  // by (E1, E2), the tool on side Typ: None, BlankSmaller or NoMaterial.
  TurnFault CheckTurnBlank(double E1, double E2, double Typ, const TurnBlank& Blank) const;
  // The check every path passes before it is shown or stored, whichever
  // cycle made it: against the input profile moved by (E1, E2), the part on
  // the side away from the tool (Typ; the axis side without one), no cut
  // closer to the profile than Allowance or into the part, no rapid through
  // the part, and with a blank no rapid through stock that no earlier cut of
  // the path took away, and a start the tool reaches from outside the blank.
  TurnVerdict CheckTurnPath(double E1, double E2, double Allowance, double Typ, const TurnBlank& Blank) const;

  // The check of a thread from (X1, Y1) to (X2, Y2), depth H (negative
  // cutting towards the axis), run-in L1 and run-out L2, against the input
  // profile: the thread must lie on one of its lines, and its passes,
  // run-in and run-out included and moved by (DX, DY), must not reach the
  // part beyond that line (a shoulder after the thread, say).
  TurnFault CheckTurnThread(double X1, double Y1, double X2, double Y2, double H, double L1, double L2, double DX,
                            double DY) const;
  // Runs a cycle on the input list as the turning dialog does: the blank
  // first, then the contour transformation and the cycle, then the check of
  // its path. The verdict says why no path was made, or why the path made
  // may not be used; with None the path list holds a path that passed.
  TurnVerdict RunTurnCycle(const TurnCycleValues& Values, const TurnBlank& Blank);

  // A sample point of a contour element and the slot it lies on.
  struct SamplePoint {
    double X = 0, Y = 0;
    std::int32_t Slot = 0;
  };
  // Where a groove slice's chord meets the contour: the first sample within
  // 0.005 of the chord's line (H1, on slot A1), and the last later one at
  // least 0.1 from it (H2, on slot A2); slot 0 for none.
  struct ChordHits {
    double H1x = 0, H1y = 0, H2x = 0, H2y = 0;
    std::int32_t A1 = 0, A2 = 0;
  };
  // Records the sample p of the contour if it hits the chord's line through
  // (lx, ly) along the unit (ux, uy); any becomes true on a hit.
  static void RecordChordHit(const SamplePoint& p, double lx, double ly, double ux, double uy, ChordHits& hits,
                             bool& any);
  // RecordChordHit for every sample of the line e on slot `slot`, in slot
  // order, whatever the line's length: in closed form, not sample by sample.
  static void RecordLineHits(const ElementT& e, std::int32_t slot, double lx, double ly, double ux, double uy,
                             ChordHits& hits, bool& any);

private:
  // How a groove slice ended: a full path list ends the whole cycle, a slice
  // without hits only that slice.
  enum class SliceResult { Cut, NoCut, ListFull };
  struct Level;

  // Whether every point of a contour lies at least allowance from the
  // input profile shifted by (E1, E2); where one does not, tooNear says
  // where.
  struct TooNear {
    kernel::Point At;     // the point of the profile the contour comes too near
    double Distance = 0;  // how near
    std::int32_t Slot = 0;  // the contour slot that does
  };
  bool KeepsAllowance(const ElementList& contour, double E1, double E2, double allowance,
                      TooNear* tooNear = nullptr) const;
  void RecordUndercutSample(std::int32_t slot, const ElementT& e, double x, double y, double startX,
                            double startY, double endX, double endY);
  bool PartLiesLeftOfContour(double SX, double EY) const;
  // Whether the segment p..q crosses the contour beyond p.
  bool SegmentMeetsContour(kernel::Point p, kernel::Point q) const;
  bool FindEntry(double level, kernel::Point from, bool alongX, Level& state) const;
  bool FindHorizontalEntry(double level, double SX, Level& state) const;
  bool FindVerticalEntry(double level, double EY, Level& state) const;
  bool RoughContour(int mode, double M, double F, double L);
  static void TrackDeepestPoint(double sx, double sy, double ex, double ey, double px, double py, double& depth,
                                double& deepX, double& deepY);
  bool FindGrooveCrossings(const std::vector<SamplePoint>& arcs, double P1x, double P1y, double P2x, double P2y,
                           double Q1x, double Q1y, double Q2x, double Q2y, ChordHits& outer, ChordHits& inner) const;
  SliceResult CutGrooveSlice(const std::vector<SamplePoint>& arcs, double CX, double CY, double P1x, double P1y,
                             double P2x, double P2y, double Q1x, double Q1y, double Q2x, double Q2y, double M,
                             double F, bool last);
  // The sides of the travel (1 left, -1 right, 0 none) on which the
  // contour closed by its mouth lies, and on which the profile (the input,
  // else the contour) closed down to the axis lies; whether that profile
  // starts or ends on the axis.
  struct GrooveSides {
    int Groove = 0, Axis = 0;
    bool ToAxis = false;
  };
  GrooveSides MeasureGrooveSides() const;
  // Whether the contour with its mouth S..E is a groove on the tool's side,
  // off the part; when not, CycleFault says why.
  bool IsGroove(kernel::Point S, kernel::Point E);
  // Whether the line of the contour from J, where it meets the next
  // element, out to its free end F crosses the contour anywhere but at the
  // contour's ends S and E.
  bool LeadCrossesContour(kernel::Point J, kernel::Point F, kernel::Point S, kernel::Point E) const;
  // SampleArcs, then MeasureGroove; false, with CycleFault saying why, when
  // the arcs are too long to be sampled or the contour has no groove.
  bool SampleAndMeasureGroove(std::vector<SamplePoint>& arcs, double& Theta, double& Depth, double& MidX,
                              double& MidY, double& StartX, double& StartY, double& EndX, double& EndY);
  // The contour's arcs sampled a chord of 0.001 apart, in slot order; false
  // (nothing kept) when they would take more samples than the cycles keep,
  // or a line is too long to be walked.
  bool SampleArcs(std::vector<SamplePoint>& samples) const;
  // Appends a path element; nullptr when the path list is full.
  ElementT* AppendPath(double type, const std::array<double, 5>& geometry, double feed);
  ElementT* AppendPathLine(double x1, double y1, double x2, double y2, double feed);
};

// The element records of the turning lists as the kernel sees them.
namespace turn {

using Point = kernel::Point;

// The sample step of the undercut removal and of the groove cycles: lines are
// walked in steps of this length, arcs in steps of this chord.
inline constexpr double kSampleStep = 0.001;

// Start and end point; (0, 0) for an element of another type.
Point StartOf(const TFormaTurn::ElementT& e);
Point EndOf(const TFormaTurn::ElementT& e);
// A line's start (end) point becomes p; an arc's start (end) angle becomes the
// direction from its centre to p.
void MoveStart(TFormaTurn::ElementT& e, Point p);
void MoveEnd(TFormaTurn::ElementT& e, Point p);
// Same points, opposite direction: a line's points swapped, an arc's radius
// negated and its angles swapped.
void Reverse(TFormaTurn::ElementT& e);
// The signed sweep of an arc element.
double Sweep(const TFormaTurn::ElementT& e);
// The direction of a line element from its start to its end.
double LineDirection(const TFormaTurn::ElementT& e);
// A compensated turning contour is entered and left along a straight move
// this much longer than the nose radius, off the profile: the compensation
// comes on and goes off there, never along a profile element.
inline constexpr double kLeadClearance = 1;
// The point `distance` off an element's start (or end) on the side the
// compensation kind puts the tool: right of the travel for 2 (g42), left
// for 1 (g41); the element's own end for any other kind.
Point LeadPoint(double type, const std::array<double, 5>& geometry, bool atStart, int kind, double distance);

// Whether a trimmed piece still stands for its element: same type, a line of
// non-zero length in the same direction, an arc whose sweep is not of the
// other side of half a turn (judged on magnitudes, whichever way it turns).
bool SameDirectionPiece(const TFormaTurn::ElementT& piece, const TFormaTurn::ElementT& whole);

}  // namespace turn
