// The moves of a LABEL line: turning copies of the labelled contours, hole
// positions of the drilling cycles, depth-pass contours (CN 93), contour
// chains (CN 91 and 92), and the TRANS and ROTATE transformations of the
// finished path.
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "contours/geom_form.h"
#include "core/daten_form.h"
#include "core/forms.h"
#include "core/geometry_kernel.h"
#include "core/novalue.h"
#include "core/text.h"
#include "machining/contour_index.h"
#include "machining/contour_leads.h"
#include "machining/program_form.h"
#include "machining/refusal_text.h"
#include "machining/turn_form.h"
#include "machining/turn_moves.h"
#include "machining/turn_nose_check.h"
#include "machining/rounding.h"
#include "machining/row_messages.h"
#include "machining/row_travel.h"

namespace {

using SourceT = TFormaGeom::GeomT;
using GeomT = TFormaProgram::GeomT;
using kernel::Point;

using tolerance::kJoinGap;

// Why a row stops at its contour n: the reason, then the contour and,
// where the reason is its kind, the kind.
std::string ContourWhy(rowmessage::Id Why, double n, const char* Kind = nullptr) {
  std::string named = refusal::Number(n);
  if (Kind) named += std::string(" ") + Kind;
  return rowmessage::Why({.reason = Why, .named = std::move(named)});
}

// Why a contour row stops at the hole contour n.
std::string HoleContourWhy(double n) { return ContourWhy(rowmessage::Id::ContourRowNeedsCutContour, n, "g81"); }

// Why a row stops where a store of Most places is full.
std::string FullWhy(rowmessage::Id Why, std::int64_t Most) {
  return rowmessage::Why({.value = "LABEL", .reason = Why, .named = std::to_string(Most)});
}

ElementGeometry GeometryOf(const GeomT& e) { return {e.ElementType, e.X1, e.Y1, e.X2, e.Y2, e.Z1}; }
ElementGeometry MoveGeometry(const turn_moves::MoveT& m) {
  const auto& g = m.geometry;
  return {m.type, g[0], g[1], g[2], g[3], g[4]};
}

// The start and end of a line or arc; (0, 0) for another type.
Point StartOf(const SourceT& e) { return kernel::StartPoint(ElementGeometryOf(e)).value_or(Point{}); }
Point EndOf(const SourceT& e) { return kernel::EndPoint(ElementGeometryOf(e)).value_or(Point{}); }
Point EndOf(const GeomT& e) { return kernel::EndPoint(GeometryOf(e)).value_or(Point{}); }

bool IsLineOrArc(const SourceT& e) { return e.ElementType == 1 || e.ElementType == 2; }

// The radius the active tool is compensated by.
double CompensationRadiusOf(const TFormaProgram::ToolActivT& tool) {
  GeomT shape;
  shape.ToolShape = tool.ToolShape;
  shape.ToolRadius = tool.ToolRadius;
  shape.ToolValue2 = tool.ToolValue2;
  return std::fabs(TFormaProgram::CompensationRadius(shape));
}

// The direction of (cos θ, sin θ) with its cosine (mode 1) or sine (mode 2)
// negated: a form tool's angle for a contour run backwards.
double MirrorAngle(double angle, double mode) {
  double c = std::cos(angle), s = std::sin(angle);
  if (mode == 1)
    c = -c;
  else if (mode == 2)
    s = -s;
  else
    return angle;
  return kernel::DirectionAngle({0, 0}, {c, s});
}

}  // namespace

bool TFormaProgram::StopRow(std::string Why) {
  ProcessRun.Why = std::move(Why);
  return false;
}

TFormaProgram::GeomT* TFormaProgram::AppendMove() {
  if (!AddProgramElement()) {
    StopRow(FullWhy(rowmessage::Id::MovesDoNotFit, MaxProgramElements));
    return nullptr;
  }
  StoreModalStateInElement();
  return CurrentProgramElement;
}

TFormaProgram::GeomT* TFormaProgram::AppendRapidLine(double X1, double Y1, double X2, double Y2, double Z1,
                                                     double Z2) {
  GeomT* e = AppendMove();
  if (!e) return nullptr;
  e->ElementType = 1;
  e->X1 = X1;
  e->Y1 = Y1;
  e->X2 = X2;
  e->Y2 = Y2;
  e->Z1 = Z1;
  e->Z2 = Z2;
  e->Feed = NoValue;
  e->Compensation = 0;
  return e;
}

bool TFormaProgram::AppendRowTravel(const GeomT& Previous, double ToX, double ToY, double RetractZ) {
  const Point from = EndOf(Previous), to{ToX, ToY};
  const double stand = Previous.Z2;
  // Within a row the tool travels over its own retract plane; from another
  // row over every row of the run, whose highest retract plane is known
  // only when the run ends: up, across and down are made at the height the
  // tool stands and raised then. Those that go nowhere are dropped with
  // every other such move.
  const bool sameRow = ProgramElementCount >= rowFirstElement_;
  const double across = sameRow ? travel::RowTravelZ(stand, RetractZ) : stand;
  // None of these moves belongs to a hole cycle.
  auto move = [this](Point a, Point b, double z1, double z2) {
    GeomT* e = AppendRapidLine(a.x, a.y, b.x, b.y, z1, z2);
    if (e) e->HoleCycle = 0;
    return e != nullptr;
  };
  // Between rows all three are made, to be raised when the run ends.
  const std::int32_t up = ProgramElementCount + 1;
  if ((!sameRow || across > stand) && !move(from, from, stand, across)) return false;
  if ((!sameRow || kernel::Distance(from, to) > 0) && !move(from, to, across, across)) return false;
  if ((!sameRow || across > RetractZ) && !move(to, to, across, RetractZ)) return false;
  if (!sameRow) rowTravels_.push_back({up, stand});
  return true;
}

double TFormaProgram::RaiseRowTravels() {
  for (const RowTravelT& t : rowTravels_) {
    GeomT* up = ProgramElement(t.Up);
    GeomT* across = ProgramElement(t.Up + 1);
    GeomT* down = ProgramElement(t.Up + 2);
    if (!up || !across || !down) continue;
    up->Z2 = across->Z1 = across->Z2 = down->Z1 = travel::RowTravelZ(t.StandZ, highestRetractZ_);
  }
  rowTravels_.clear();
  return highestRetractZ_;
}

TFormaProgram::GeomT* TFormaProgram::AppendCopy(const SourceT& source) {
  GeomT* e = AppendMove();
  if (!e) return nullptr;
  e->ElementType = source.ElementType;
  e->X1 = source.Geometry[0];
  e->Y1 = source.Geometry[1];
  e->X2 = source.Geometry[2];
  e->Y2 = source.Geometry[3];
  e->Z1 = source.Geometry[4];
  e->Compensation = source.Kind;
  return e;
}

int TFormaProgram::LabelContourKind(double n) const {
  const std::vector<std::int32_t>* list = contours_->Of(n);
  return list ? FormaGeom->Element(list->front())->Kind : -1;
}

bool TFormaProgram::MachineTurningLabels(const std::vector<double>& labels) {
  TFormaGeom& geom = *FormaGeom;
  TFormaDaten& daten = *FormaDaten;
  ToolActivT& tool = ActiveTool;
  const bool fromStart = SpeedButtonRefer.Checked && ReferenceX != NoValue;
  for (std::size_t j = 1; j <= labels.size(); ++j) {
    const double v = labels[j - 1];
    const double n = std::fabs(v);
    const std::vector<std::int32_t>* list = contours_->Of(n);
    if (!list) return StopRow(ContourWhy(rowmessage::Id::ContourMissing, n));

    tool.Reversed = 0;
    tool.ToolShape = ProcessRun.SavedShape;
    tool.ToolRadius = ProcessRun.SavedValue1;
    tool.ToolValue2 = ProcessRun.SavedValue2;
    tool.ToolValue3 = ProcessRun.SavedValue3;
    if (v < 0) {
      tool.Reversed = 2;
      if (tool.ToolShape == 3) {
        tool.ToolRadius = MirrorAngle(tool.ToolRadius, ProcessRun.MirrorMode);
        tool.ToolValue2 = MirrorAngle(tool.ToolValue2, ProcessRun.MirrorMode);
      }
    }

    // The moves as the programs write them.
    const double lead = (tool.ToolShape == 1 ? std::fabs(tool.ToolRadius) : 0) + turn::kLeadClearance;
    const std::vector<turn_moves::MoveT> moves = turn_moves::TurningMoves(geom, *list, lead);
    if (j == 1 && fromStart) {
      tool.LastX = ReferenceX;
      tool.LastY = ReferenceY;
      const Point start = kernel::StartPoint(MoveGeometry(moves.front())).value_or(Point{});
      if (!AppendRapidLine(ReferenceX, ReferenceY, start.x, start.y, 0, 0)) return false;
    }
    for (const turn_moves::MoveT& m : moves) {
      const SourceT& source = *geom.Element(m.source);
      const double feed = source.Feed != 0 ? source.Feed : tool.Feed;
      if (m.role != turn_moves::Role::Element) {
        // A lead onto or off the profile, at the feed of its element.
        const auto& g = m.geometry;
        GeomT* e = AppendRapidLine(g[0], g[1], g[2], g[3], 0, 0);
        if (!e) return false;
        e->Feed = feed;
        e->Compensation = m.compensation;
        continue;
      }
      const Point start = kernel::StartPoint(MoveGeometry(m)).value_or(Point{});
      if (j > 1 && ProgramElementCount > 0) {
        const Point from = EndOf(*ProgramElement(ProgramElementCount));
        if (kernel::Distance(from, start) > 0 && !AppendRapidLine(from.x, from.y, start.x, start.y, 0, 0))
          return false;
      }
      GeomT* e = AppendCopy(source);
      if (!e) return false;
      e->Compensation = m.cycle ? source.Kind : m.compensation;
      e->Feed = feed;
      e->ElementCode = source.ElementCode;
      e->CycleIndex = source.CycleIndex;
      if (e->ElementCode == 284 && (e->Feed == 0 || e->Feed == NoValue)) {
        ProcessRun.Why = rowmessage::Why({.value = "F=0", .reason = rowmessage::Id::TapNeedsFeed});
        return false;
      }
      if (e->CycleIndex != -1) {
        TFormaDaten::CycleT* thread = daten.CycleRecord(e->CycleIndex);
        if (thread && thread->Kind == 233) {
          // A thread without its own feed takes the process's.
          double& feed = thread->Values[23];
          if (feed == 0) feed = tool.Feed;
          if (feed == 0) {
            ProcessRun.Why = rowmessage::Why({.value = "F=0", .reason = rowmessage::Id::ThreadNeedsFeed});
            return false;
          }
        }
      }
    }
  }
  if (fromStart && !labels.empty() && ProgramElementCount > 0) {
    const Point end = EndOf(*ProgramElement(ProgramElementCount));
    tool.LastX = end.x;
    tool.LastY = end.y;
    if (!AppendRapidLine(end.x, end.y, ReferenceX, ReferenceY, 0, 0)) return false;
  }
  return true;
}

std::string TFormaProgram::TurningRowRefusal(const std::vector<double>& labels) {
  const double nose = ProcessRun.SavedShape == 1 ? std::fabs(ProcessRun.SavedValue1) : 0;
  if (nose == 0) return {};
  const TFormaGeom& geom = *FormaGeom;
  for (const double v : labels) {
    const std::vector<std::int32_t>* list = contours_->Of(std::fabs(v));
    if (!list) continue;
    // The moves as the programs write them; the cycles' own are no contour
    // moves.
    std::vector<TFormaTurn::ElementT> moves;
    for (const turn_moves::MoveT& m : turn_moves::TurningMoves(geom, *list, nose + turn::kLeadClearance)) {
      if (m.cycle || !m.written) continue;
      TFormaTurn::ElementT e;
      e.ElementType = m.type;
      e.Geometry = m.geometry;
      e.Compensation = m.compensation;
      e.Feed = geom.Element(m.source)->Feed;
      moves.push_back(e);
    }
    const turn_check::NoseVerdict verdict = turn_check::CheckNose(moves, nose);
    if (verdict.Fault == turn_check::NoseFault::None) continue;
    const std::string row = rowmessage::RowName(text::Trim(currentLine_), ActiveTool.ProcessName);
    return refusal::RowText(row, RoundToInt32(std::fabs(v)), turn_check::NoseFaultText(verdict, nose));
  }
  return {};
}

bool TFormaProgram::ContourRange(double n, std::int32_t& First, std::int32_t& Last, double& StartX, double& StartY,
                                 double& EndX, double& EndY) {
  const std::vector<std::int32_t>* list = n == 0 ? nullptr : contours_->Of(n);
  if (!list) return false;
  const TFormaGeom& geom = *FormaGeom;
  First = list->front();
  Last = list->back();
  const Point start = StartOf(*geom.Element(First));
  const Point end = EndOf(*geom.Element(Last));
  StartX = start.x;
  StartY = start.y;
  EndX = end.x;
  EndY = end.y;
  return true;
}

bool TFormaProgram::MachineHoleLabels(const std::vector<double>& labels) {
  for (double n : labels) {
    if (const int kind = LabelContourKind(n); kind >= 0 && kind <= 2) {
      // The contour exists but is cut along, not drilled: say which it is
      // and how it becomes a hole contour.
      static const char* const kinds[] = {"g40", "g41", "g42"};
      return StopRow(ContourWhy(rowmessage::Id::DrillingNeedsHoleContour, n, kinds[kind]));
    }
    if (!MachineHoleContour(n)) return false;
  }
  return true;
}

bool TFormaProgram::MachineHoleContour(double n) {
  ToolActivT& tool = ActiveTool;
  std::int32_t first = 0, last = 0;
  Point start, end;
  if (tool.HoleCycle == 0) return false;
  if (!ContourRange(n, first, last, start.x, start.y, end.x, end.y))
    return StopRow(ContourWhy(rowmessage::Id::ContourMissing, n));
  const CycleValuesT& c = ProcessRun.Label;
  // The tool travels between the holes at the plane the cycle returns to.
  const double holeZ = travel::HolePlane(RoundToInt32(c.CN), c.CZ0 + c.CZ1, c.CZ3, HoleReturnToRetract);
  bool made = false;
  if (ProgramElementCount > 0) {
    const GeomT* previous = ProgramElement(ProgramElementCount);
    // From the row's previous label on to this one, as from hole to hole;
    // from another row, or after a tool change, over every row.
    if (previous && previous->ToolName == tool.ToolName && previous->HoleCycle == tool.HoleCycle) {
      const Point from = EndOf(*previous);
      if (!AppendRapidLine(from.x, from.y, start.x, start.y, previous->Z2, holeZ)) return false;
    } else if (previous && !AppendRowTravel(*previous, start.x, start.y, c.CZ3)) {
      return false;
    }
  }
  const TFormaGeom& geom = *FormaGeom;
  for (std::int32_t k : *contours_->Of(n)) {
    const SourceT& source = *geom.Element(k);
    const Point a = StartOf(source), b = EndOf(source);
    const double d = kernel::Distance(a, b);
    if (d > 0 && d < kJoinGap) continue;
    // A point of the drilling contour is a hole; a longer element a
    // traverse between holes. The travel to the contour makes none.
    if (!AppendRapidLine(a.x, a.y, b.x, b.y, holeZ, holeZ)) return false;
    made = true;
  }
  return made || StopRow(ContourWhy(rowmessage::Id::HoleContourNoHole, n));
}

bool TFormaProgram::MachineDepthPassLabels(const std::vector<double>& labels) {
  TFormaGeom& geom = *FormaGeom;
  const CycleValuesT& c = ProcessRun.Label;
  const DepthPassT wanted{0, c.CZ0, c.CZ1, c.CZ2, c.CZ3, c.CI, ActiveTool.Feed, ActiveTool.FeedHorizontal};
  bool havePrevious = false;
  Point previous;
  for (double n : labels) {
    if (LabelContourKind(n) == 3) return StopRow(HoleContourWhy(n));
    const double m = n + TFormaGeom::DerivedOffset;
    if (!contours_->Of(m)) {
      if (LabelContourKind(n) < 0) return StopRow(ContourWhy(rowmessage::Id::ContourMissing, n));
      // A compensated contour's passes go down and up at the ends of their
      // leads.
      TFormaGeom::PieceLeads leads;
      const int kind = LabelContourKind(n);
      if (kind == 1 || kind == 2) {
        const std::vector<leads::PieceT>* pieces =
            &Planner().DepthPiecesOf(RoundToInt32(n), CompensationRadiusOf(ActiveTool), ProcessRun.Label.CZ1);
        leads = [pieces](int k) {
          TFormaGeom::PieceLeadsT lead;
          if (k < 0 || static_cast<std::size_t>(k) >= pieces->size()) return lead;
          const leads::PieceT& piece = (*pieces)[static_cast<std::size_t>(k)];
          lead.Elements = piece.elements;
          if (piece.in) lead.In = true, lead.InX = piece.in->x, lead.InY = piece.in->y;
          if (piece.out) lead.Out = true, lead.OutX = piece.out->x, lead.OutY = piece.out->y;
          return lead;
        };
      }
      // The contour is there and the step above 0: only a full store
      // leaves the passes unbuilt.
      if (!geom.BuildContourDepthPasses(n, m, c.CZ0 + c.CZ1, c.CZ2, c.CZ3, c.CI, wanted.FV, wanted.FH, leads)) {
        contours_->Sync(geom);
        return StopRow(FullWhy(rowmessage::Id::MovesDoNotFit, TFormaGeom::MaxElements));
      }
      DepthPassT built = wanted;
      built.Contour = RoundToInt32(m);
      depthPassRuns_.push_back(built);
      builtDepthPasses_.push_back(built.Contour);
      contours_->Sync(geom);
    } else {
      // Passes this run built for another process are reused only for the
      // same depths and feeds; those the compiler made are taken as they are.
      for (const DepthPassT& run : depthPassRuns_)
        if (run.Contour == m && !(run.CZ0 == wanted.CZ0 && run.CZ1 == wanted.CZ1 && run.CZ2 == wanted.CZ2 &&
                                  run.CZ3 == wanted.CZ3 && run.CI == wanted.CI && run.FV == wanted.FV &&
                                  run.FH == wanted.FH))
          return StopRow(ContourWhy(rowmessage::Id::DepthPassesDiffer, n));
    }
    const std::vector<std::int32_t>* list = contours_->Of(m);
    if (!list) return StopRow(ContourWhy(rowmessage::Id::ContourMissing, n));
    for (std::int32_t k : *list) {
      const SourceT& source = *geom.Element(k);
      const Point start = StartOf(source);
      // The row starts at its retract plane over its first point, where the
      // tool comes over the rows before it.
      if (!havePrevious && ProgramElementCount > 0) {
        const GeomT* last = ProgramElement(ProgramElementCount);
        if (last && !AppendRowTravel(*last, start.x, start.y, c.CZ3)) return false;
      }
      if (havePrevious && kernel::Distance(previous, start) > kJoinGap &&
          !AppendRapidLine(previous.x, previous.y, start.x, start.y, c.CZ3, c.CZ3))
        return false;
      GeomT* e = AppendCopy(source);
      if (!e) return false;
      e->Z2 = source.Extra;
      e->Feed = source.Feed;
      previous = EndOf(*e);
      havePrevious = true;
    }
  }
  return true;
}

bool TFormaProgram::MachineChainLabels(const std::vector<double>& labels) {
  SplitContourIntoChains(0);
  // The chains of each label: pairs [from, to) of the table.
  auto filled = [this] {
    std::size_t n = 0;
    while (n < ChainTable.size() && ChainTable[n].First != 0) ++n;
    return n;
  };
  std::vector<std::pair<std::size_t, std::size_t>> labelChains;
  for (double n : labels) {
    const std::size_t from = filled();
    if (LabelContourKind(n) == 3) return StopRow(HoleContourWhy(n));
    // No contour is numbered 0, and a 0 would empty the table of the
    // labels before it.
    if (n == 0) return StopRow(ContourWhy(rowmessage::Id::ContourMissing, n));
    if (!SplitContourIntoChains(RoundToInt32(n))) return false;
    labelChains.emplace_back(std::min(from, filled()), filled());
  }
  auto chains = [this](std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i) {
      const ChainT& chain = ChainTable[i];
      if (chain.First != 0 && chain.Last != 0 && !MachineChain(chain.First, chain.Last)) return false;
    }
    return true;
  };
  // One pass per call, in the order the programs cut: CN 91 every piece of a
  // label at one depth before the label's next depth, label after label;
  // CN 92 every piece of every label at one depth before the next depth.
  const std::vector<double>& depths = ProcessRun.ChainDepths;
  if (ProcessRun.Label.CN == 91) {
    for (const auto& [from, to] : labelChains)
      for (double z : depths) {
        ProcessRun.ChainDepth = z;
        if (!chains(from, to)) return false;
      }
    return true;
  }
  for (double z : depths) {
    ProcessRun.ChainDepth = z;
    if (!chains(0, ChainTable.size())) return false;
  }
  return true;
}

bool TFormaProgram::SplitContourIntoChains(int n) {
  if (n == 0) {
    ChainTable.fill(ChainT{});
    return true;
  }
  const TFormaGeom& geom = *FormaGeom;
  if (geom.ElementCount == 1) {
    // A label that names no contour must not machine another one.
    const SourceT* only = geom.Element(1);
    if (!only || only->Contour != n) return StopRow(ContourWhy(rowmessage::Id::ContourMissing, n));
    ChainTable.fill(ChainT{});
    ChainTable[0] = {1, 1};
    return true;
  }
  std::size_t free = 0;
  while (free < ChainTable.size() && (ChainTable[free].First != 0 || ChainTable[free].Last != 0)) ++free;
  auto full = [this] { return StopRow(FullWhy(rowmessage::Id::TooManyPieces, ChainTableSize)); };
  if (free == ChainTable.size()) return full();
  const std::vector<ChainT>& chains = Planner().ChainsOf(n);
  if (chains.empty()) return StopRow(ContourWhy(rowmessage::Id::ContourMissing, n));
  for (const ChainT& chain : chains) {
    // More chains than the table holds are an error of the line.
    if (free == ChainTable.size()) return full();
    ChainTable[free++] = chain;
  }
  return true;
}

void TFormaProgram::NoteRowSizes(const std::vector<double>& labels, const CycleValuesT& c, leads::SizesT& Sizes,
                                 std::string& LastTool) const {
  const double cn = RoundHalfEven(c.CN);
  const bool contours = c.CN == 91 || c.CN == 92 || c.CN == 93;
  if ((cn >= 81 && cn <= 87) || contours) LastTool = ActiveTool.ToolName;
  if (contours) leads::NoteRow(Sizes, labels, c.CN == 93, CompensationRadiusOf(ActiveTool), c.CZ1);
}

std::string TFormaProgram::ContourRowRefusal(const std::vector<double>& labels, bool Depth, double Clearance) {
  const double radius = CompensationRadiusOf(ActiveTool);
  for (double n : labels) {
    const int kind = LabelContourKind(n);
    if (kind != 1 && kind != 2) continue;
    const int contour = RoundToInt32(n);
    // The tool keeps off the contour it finishes.
    if (const std::string& why = Planner().Verdict(contour, Depth, radius, Clearance); !why.empty()) {
      const std::string row = rowmessage::RowName(text::Trim(currentLine_), ActiveTool.ProcessName);
      return refusal::RowText(row, contour, why);
    }
  }
  return {};
}

bool TFormaProgram::MachineChain(std::int32_t First, std::int32_t Last) {
  const TFormaGeom& geom = *FormaGeom;
  if (First < 1 || Last > geom.ElementCount) return false;
  const SourceT* first = geom.Element(First);
  const SourceT* last = geom.Element(Last);
  if (!first || !last || !IsLineOrArc(*first) || !IsLineOrArc(*last)) return false;

  const CycleValuesT& c = ProcessRun.Label;
  const ToolActivT& tool = ActiveTool;
  const double z = ProcessRun.ChainDepth;
  const leads::PieceT* piece = Planner().ChainPiece(First, CompensationRadiusOf(tool), c.CZ1);
  // A compensated chain goes down and up at the ends of its leads.
  const Point S = piece ? piece->Down() : StartOf(*first);
  const Point E = piece ? piece->Up() : EndOf(*last);

  if (ProgramElementCount > 0) {
    const GeomT* previous = ProgramElement(ProgramElementCount);
    if (previous) {
      const Point from = EndOf(*previous);
      if (kernel::Distance3D({from.x, from.y, previous->Z2}, {S.x, S.y, c.CZ3}) > kJoinGap &&
          !AppendRowTravel(*previous, S.x, S.y, c.CZ3))
        return false;
    }
  }
  const double safety = c.CZ0 + c.CZ1;
  if (!AppendRapidLine(S.x, S.y, S.x, S.y, c.CZ3, safety)) return false;
  GeomT* plunge = AppendRapidLine(S.x, S.y, S.x, S.y, safety, z);
  if (!plunge) return false;
  plunge->Feed = tool.Feed;
  auto cut = [&](const SourceT& source) {
    GeomT* e = AppendCopy(source);
    if (!e) return false;
    e->Feed = tool.FeedHorizontal;
    e->Label = source.Contour;
    if (e->ElementType == 1) e->Z1 = z;
    e->Z2 = z;
    return true;
  };
  if (piece) {
    // The leads are lines of the chain's contour and compensation.
    auto lead = [&](Point from, Point to) {
      SourceT line = piece->elements.front();
      line.ElementType = kLineType;
      line.Geometry = {from.x, from.y, to.x, to.y, 0};
      line.Kind = static_cast<std::uint8_t>(piece->kind);
      return cut(line);
    };
    if (piece->in && !lead(*piece->in, piece->Start())) return false;
    for (const SourceT& source : piece->elements)
      if (!cut(source)) return false;
    if (piece->out && !lead(piece->End(), *piece->out)) return false;
  } else {
    for (std::int32_t k = First; k <= Last; ++k)
      if (const SourceT* source = geom.Element(k); source && !cut(*source)) return false;
  }
  return AppendRapidLine(E.x, E.y, E.x, E.y, z, c.CZ3) != nullptr;
}

void TFormaProgram::ShiftPath(double DX, double DY) {
  if (DX == NoValue) DX = 0;
  if (DY == NoValue) DY = 0;
  if (DX == 0 && DY == 0) return;
  for (std::int32_t i = 1; i <= ProgramElementCount; ++i) {
    GeomT* e = ProgramElement(i);
    if (!e) continue;
    if (e->ElementType == 1) {
      e->X1 += DX;
      e->Y1 += DY;
      e->X2 += DX;
      e->Y2 += DY;
    } else if (e->ElementType == 2) {
      e->X1 += DX;
      e->Y1 += DY;
    }
  }
}

void TFormaProgram::RotatePath(double Angle, double CX, double CY) {
  if (Angle == NoValue) Angle = 0;
  if (Angle == 0) return;
  // Lines turn both ends; arcs their centre, keeping the signed radius, and
  // take their angles from the turned start and end points.
  const double a = Angle * tolerance::kDegree;
  const Point centre{CX == NoValue ? 0 : CX, CY == NoValue ? 0 : CY};
  for (std::int32_t i = 1; i <= ProgramElementCount; ++i) {
    GeomT* e = ProgramElement(i);
    if (!e || (e->ElementType != 1 && e->ElementType != 2)) continue;
    const ElementGeometry g = kernel::Rotated(GeometryOf(*e), a, centre);
    e->X1 = g.V1;
    e->Y1 = g.V2;
    e->X2 = g.V3;
    e->Y2 = g.V4;
    e->Z1 = g.V5;
  }
}
