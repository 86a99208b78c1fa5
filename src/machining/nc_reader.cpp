// The NC program reader: an ISO program file (milling or turning) read line
// by line into program elements, so that a program written here or elsewhere
// can be shown, stepped through and simulated. A heuristic subset of ISO:
// every word outside it is ignored. Subprograms (Fanuc O<n> .. M99, Siemens
// SPF<n> .. M17) are followed where they are called, with the parameters the
// calling program set; drilling cycles are drawn as the controls run them.
#include "machining/nc_reader.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/daten_form.h"
#include "core/data_text.h"
#include "core/forms.h"
#include "core/geometry_kernel.h"
#include "core/textfile.h"
#include "machining/nc_arc.h"
#include "machining/nc_program_walk.h"
#include "machining/rounding.h"
#include "ui/platform.h"

namespace ncread {

NcReader::NcReader(TFormaProgram& form) : f_(form), cycles_(form, s_, parameters_, *this) {}

void NcReader::KeepLine(TFormaProgram::GeomT& e) {
  std::size_t length = std::min<std::size_t>(raw_.size(), TFormaProgram::NcLineLongest);
  // A CR LF file's line is shown without its CR, as the line reads.
  if (length > 0 && raw_[length - 1] == '\r') --length;
  e.ProcessName.clear();
  e.NcLine = rawOffset_ < UINT64_MAX / TFormaProgram::NcLineSpan ? rawOffset_ * TFormaProgram::NcLineSpan + length : 0;
}

void NcReader::AddLoadError(const std::string& text) {
  auto& errors = f_.NcLoadErrors;
  if (errors.size() >= TFormaProgram::NcLoadErrorLimit) {
    errors.back() = "...";
    return;
  }
  errors.push_back(text);
}

void NcReader::AddLastLoadError(const std::string& text) { f_.NcLoadErrors.push_back(text); }

void NcReader::AddLoadErrorOnce(const std::string* message, const std::string& name, std::int64_t line) {
  if (!reported_.insert(name).second) return;
  AddLoadError((message ? *message : std::string()) + " " + name + ", " + std::to_string(line));
}

void NcReader::ResetNcToolState() {
  s_.ToolNumber = 0;
  s_.ToolName.clear();
  s_.SpindleSpeed = 0;
  s_.Compensation = 0;
  s_.Rapid = false;
  f_.ClearNcCycle();
  cycles_.ResetDrill();
}

void NcReader::FillNcElement(TFormaProgram::GeomT& e) {
  e.Feed = s_.Rapid ? NoValue : s_.Feed;
  e.SpindleSpeed = s_.SpindleSpeed;
  KeepLine(e);
  e.ToolNumber = s_.ToolNumber;
  e.ToolName = s_.ToolName;
  e.Compensation = s_.Compensation;
}

void NcReader::Tell(std::string TFormaSettings::MessageInfoT::*message, const std::string& name) {
  if (const auto* m = Messages()) AddLoadErrorOnce(&(m->*message), name, lineNumber_);
}

TFormaProgram::GeomT* NcReader::NewMove() {
  if (!f_.AddProgramElement()) return nullptr;
  TFormaProgram::GeomT& e = *f_.CurrentProgramElement;
  FillNcElement(e);
  MadeMove = true;
  return &e;
}

TFormaProgram::GeomT* NcReader::NewLine(const Point3& from, const Point3& to, bool withZ) {
  TFormaProgram::GeomT* e = NewMove();
  if (!e) return nullptr;
  e->ElementType = 1;
  e->X1 = from.X;
  e->Y1 = from.Y;
  e->X2 = to.X;
  e->Y2 = to.Y;
  if (withZ) {
    e->Z1 = from.Z;
    e->Z2 = to.Z;
  }
  return e;
}

void NcReader::Tell(const BlockProblem& problem) {
  wordsLeftAside_ = wordsLeftAside_ || problem.Message == &TFormaSettings::MessageInfoT::NcWordLeftAside;
  if (const auto* m = Messages()) AddLoadErrorOnce(&(m->*problem.Message), problem.Word, lineNumber_);
}

std::string TFormaSettings::MessageInfoT::*NcReader::WhyNothingDrawn(bool movesWithoutLength) const {
  using M = TFormaSettings::MessageInfoT;
  if (movesWithoutLength) return &M::NcNoMoveNoLength;
  if (f_.NcProgramKind == 0) return wordsLeftAside_ ? &M::NcNoMoveWordsLeftAside : &M::NcNoMoveNoKind;
  if (f_.NcProgramKind == 3 && !depthKnown_) return &M::NcNoMoveNoDepth;
  return wordsLeftAside_ ? &M::NcNoMoveWordsLeftAside : &M::NcNoMoveNoLength;
}

bool NcReader::TellBeyond(const NcWord& word) {
  if (word.Beyond.empty()) return false;
  Tell(&TFormaSettings::MessageInfoT::NcValueOutOfRange, word.Beyond);
  return true;
}

NcReader::LineEnd NcReader::ReadLine(std::string_view asWritten, std::uint64_t offset, std::int64_t number) {
  raw_ = asWritten;
  rawOffset_ = offset;
  lineNumber_ = number;
  pendingCall_.reset();
  positions_ = false;
  ParseBlock(asWritten, parameters_, *FormaDaten, block_);
  const LineEnd end = Apply(block_);
  if (end == LineEnd::Full) return end;
  // A modal call runs after each block that moves the tool, the one that
  // ends the program or a subprogram too, not in the block where it is
  // set, nor after one that only sets values.
  if (positions_ && f_.NcCycleActive && f_.NcCycleModal && !cycles_.AddCallMoves()) return LineEnd::Full;
  if (end == LineEnd::Next && pendingCall_) return LineEnd::Call;
  return end;
}

NcReader::LineEnd NcReader::Apply(const NcBlock& b) {
  if (b.Empty) return LineEnd::Next;
  // A plain cycle call runs where the tool stands when the next line is
  // read.
  if (f_.NcCycleActive && !f_.NcCycleModal && !cycles_.AddCallMoves()) return LineEnd::Full;
  for (const BlockProblem& problem : b.Problems) Tell(problem);
  if (b.CycleCall) {
    f_.ClearNcCycle();
    cycles_.ReadCall(b.CycleCall->Line, b.CycleCall->Refused);
    // "MCALL" alone ends a modal call: no cycle is active then.
    if (b.Mcall) f_.NcCycleModal = 1;
  }
  // The move of a line that ends the program or a subprogram is made
  // before the end, as a control makes it.
  if (!b.PassedOver && ApplyWords(b) == LineEnd::Full) return LineEnd::Full;
  switch (b.End) {
    case BlockEnd::Program: return LineEnd::Stop;
    case BlockEnd::Subprogram: return LineEnd::Return;
    case BlockEnd::None: break;
  }
  return LineEnd::Next;
}

NcReader::LineEnd NcReader::ApplyWords(const NcBlock& b) {
  if (b.Tool) ApplyTool(*b.Tool);
  if (b.SpindleSpeed != NoValue) s_.SpindleSpeed = RoundToInt32(b.SpindleSpeed);
  // Units first: they hold for the whole line, its feed too.
  ApplyModalWords(b);
  if (b.Feed != NoValue) s_.Feed = Usable(b.Feed) ? b.Feed * s_.Unit : b.Feed;
  if (b.SubprogramCall) pendingCall_ = b.SubprogramCall;

  NcWord xRoom, yRoom, zRoom;
  const NcWord& xWord = InMillimetres(b.X, "X", xRoom);
  const NcWord& yWord = InMillimetres(b.Y, "Y", yRoom);
  const NcWord& zWord = InMillimetres(b.Z, "Z", zRoom);
  if (!KnowKind(b, {xWord.Value, yWord.Value, zWord.Value})) return LineEnd::Next;
  const bool turning = f_.NcProgramKind == 2;
  const double x = xWord.Value;
  const double y = turning ? NoValue : yWord.Value;
  double z = zWord.Value;
  // A coordinate beyond the store's range is told, and the position on its
  // axis is unknown from then on: no move is drawn from or to it.
  const bool xBeyond = !Usable(x) && TellBeyond(xWord);
  const bool yBeyond = !turning && !Usable(y) && TellBeyond(yWord);
  bool zBeyond = !Usable(z) && TellBeyond(zWord);

  if (b.SetsPosition) {
    SetPosition(turning, x, y, z);
    return LineEnd::Next;
  }

  // Drilling cycles of the Fanuc and 840C forms: G80 or a motion word ends
  // one; a G81..G89 line starts one, and while one is in force every line
  // with a position drills there. Its Z is the hole's depth, no position.
  if (cycles_.DrillActive() && (b.EndsDrilling || b.Move != Motion::None)) cycles_.EndDrill();
  if (!turning && (b.DrillKind != 0 || cycles_.DrillActive())) {
    if (const std::optional<bool> made = ApplyDrilling(b, x, y, z, zBeyond))
      return *made ? LineEnd::Next : LineEnd::Full;
    z = NoValue;
    zBeyond = false;
  }

  s_.Start = s_.Target;
  if (turning) {
    // X is a diameter and goes across the view; Z runs along it.
    TakeCoordinate(s_.Target.Y, Usable(x) ? x / 2 : NoValue, s_.Absolute, s_.Offset.Y);
    TakeCoordinate(s_.Target.X, z, s_.Absolute, s_.Offset.X);
  } else {
    TakeCoordinate(s_.Target.X, x, s_.Absolute, s_.Offset.X);
    TakeCoordinate(s_.Target.Y, y, s_.Absolute, s_.Offset.Y);
    TakeCoordinate(s_.Target.Z, z, s_.Absolute, s_.Offset.Z);
    depthKnown_ = depthKnown_ || Usable(s_.Target.Z);
  }
  if (xBeyond || yBeyond || zBeyond) {
    if (xBeyond) (turning ? s_.Target.Y : s_.Target.X) = NoValue, (turning ? lost_.Y : lost_.X) = xWord.Beyond;
    if (yBeyond) s_.Target.Y = NoValue, lost_.Y = yWord.Beyond;
    if (zBeyond) (turning ? s_.Target.X : s_.Target.Z) = NoValue, (turning ? lost_.X : lost_.Z) = zWord.Beyond;
    s_.Start = s_.Target;
    return LineEnd::Next;
  }
  positions_ = Usable(x) || Usable(y) || Usable(z);
  return MakeMove(b, turning) ? LineEnd::Next : LineEnd::Full;
}

// The program's kind, from the first line with X and Z (turning) or X and
// Y (milling). Until a line tells it, the words of the lines only place the
// tool, so that the first plunge after them is drawn from there; false
// while the kind is not known.
bool NcReader::KnowKind(const NcBlock& b, Point3 words) {
  if (f_.NcProgramKind != 0) return true;
  if (b.HasX && b.HasZ) f_.NcProgramKind = 2;
  if (b.HasX && b.HasY) f_.NcProgramKind = 3;
  if (f_.NcProgramKind == 0) {
    TakeCoordinate(placed_.X, words.X, s_.Absolute);
    TakeCoordinate(placed_.Y, words.Y, s_.Absolute);
    TakeCoordinate(placed_.Z, words.Z, s_.Absolute);
    return false;
  }
  if (f_.NcProgramKind == 2) {
    s_.Target.Y = Usable(placed_.X) ? placed_.X / 2 : NoValue;
    s_.Target.X = placed_.Z;
  } else {
    s_.Target = placed_;
  }
  return true;
}

void NcReader::ApplyModalWords(const NcBlock& b) {
  switch (b.Move) {
    case Motion::None: break;
    case Motion::Rapid: s_.Rapid = true, s_.ArcDirection = 0; break;
    case Motion::Linear:
    case Motion::Thread: s_.Rapid = false, s_.ArcDirection = 0; break;
    case Motion::Clockwise: s_.Rapid = false, s_.ArcDirection = -1; break;
    case Motion::CounterClockwise: s_.Rapid = false, s_.ArcDirection = 1; break;
  }
  if (b.Compensation) s_.Compensation = *b.Compensation;
  if (b.Absolute) s_.Absolute = *b.Absolute;
  if (b.ReturnToR) s_.ReturnToR = *b.ReturnToR;
  if (b.ArcPlane) s_.ArcPlane = *b.ArcPlane;
  if (b.Inch) s_.Unit = *b.Inch ? 25.4 : 1;
}

// An inch word in millimetres; one that an inch program writes within the
// store's range but lies beyond it in millimetres is told as beyond.
const NcWord& NcReader::InchesInMillimetres(const NcWord& word, std::string_view letter, NcWord& room) const {
  room.Value = word.Value * s_.Unit;
  if (!Usable(room.Value)) room.Beyond = std::string(letter) + NumberText(word.Value);
  return room;
}

std::optional<bool> NcReader::ApplyDrilling(const NcBlock& b, double x, double y, double z, bool zBeyond) {
  NcWord rRoom;
  const NcWord& rWord = InMillimetres(b.R, "R", rRoom);
  const double r = rWord.Value;
  if (b.DrillKind != 0) cycles_.StartDrill(b.DrillKind, r, z, b.SetsSiemensPlanes);
  else cycles_.UpdateDrill(r, z);
  // A plane beyond the range leaves the holes unknown.
  if (zBeyond || (!Usable(r) && TellBeyond(rWord))) cycles_.EndDrill();
  if (!cycles_.DrillActive()) return std::nullopt;
  if (b.DrillKind == 0 && !Usable(x) && !Usable(y)) return true;
  return cycles_.Drill(x, y);
}

// A move from a position that a word beyond the range left unknown is left
// out rather than drawn from a point made up; the first after each such
// word is told with its own line.
bool NcReader::FromUnknownPoint() {
  if (!lost_.Any()) return false;
  const std::optional<std::string>* from = nullptr;
  if (lost_.X && s_.Start.X == NoValue) from = &lost_.X;
  else if (lost_.Y && s_.Start.Y == NoValue) from = &lost_.Y;
  else if (lost_.Z && s_.Start.Z == NoValue) from = &lost_.Z;
  if (from) {
    if (const auto* m = Messages(); m && !(*from)->empty())
      AddLoadError(m->NcMoveFromUnknownPoint + " " + **from + ", " + std::to_string(lineNumber_));
    for (std::optional<std::string>* axis : {&lost_.X, &lost_.Y, &lost_.Z})
      if (*axis) (*axis)->clear();
  }
  // A word that gives the axis again makes it known.
  if (s_.Target.X != NoValue) lost_.X.reset();
  if (s_.Target.Y != NoValue) lost_.Y.reset();
  if (s_.Target.Z != NoValue) lost_.Z.reset();
  if (!from) return false;
  s_.Start = s_.Target;
  return true;
}

bool NcReader::MakeMove(const NcBlock& b, bool turning) {
  // A line that moves nowhere and gives no centre makes nothing.
  auto absent = [](const NcWord& w) { return w.Value == NoValue && w.Beyond.empty(); };
  if (s_.Start == s_.Target && absent(b.I) && absent(b.J) && absent(b.K) && absent(b.R) && absent(b.CR)) return true;
  // The arc's words in the plane of its arcs: a lathe's is the view's (K
  // along, I across, as G18 takes them); a mill's as G17, G18 or G19 chose
  // it.
  const Plane plane = turning ? Plane::XY : s_.ArcPlane;
  const NcWord* const offsetWords[3][2] = {{&b.I, &b.J}, {&b.K, &b.I}, {&b.J, &b.K}};
  static constexpr std::string_view offsetLetters[3][2] = {{"I", "J"}, {"K", "I"}, {"J", "K"}};
  const int words = turning ? 1 : static_cast<int>(plane);
  NcWord rooms[4];
  const NcWord& word1 = InMillimetres(*offsetWords[words][0], offsetLetters[words][0], rooms[0]);
  const NcWord& word2 = InMillimetres(*offsetWords[words][1], offsetLetters[words][1], rooms[1]);
  const NcWord& rWord = InMillimetres(b.R, "R", rooms[2]);
  const NcWord& crWord = InMillimetres(b.CR, "CR=", rooms[3]);
  const double offset1 = word1.Value, offset2 = word2.Value;
  double radius = 0;
  if (rWord.Value != NoValue) radius = rWord.Value;
  if (crWord.Value != NoValue) radius = crWord.Value;
  if (!Usable(offset1)) TellBeyond(word1);
  if (!Usable(offset2)) TellBeyond(word2);
  const bool rBeyond = !Usable(rWord.Value) && TellBeyond(rWord);
  if ((!Usable(crWord.Value) && TellBeyond(crWord)) || rBeyond || !Usable(radius)) radius = 0;
  const bool hasOffset = Usable(offset1) || Usable(offset2);

  if (s_.Start == s_.Target && !hasOffset) return true;
  if (FromUnknownPoint()) return true;
  if (s_.Start.X == NoValue) s_.Start.X = s_.Target.X;
  if (s_.Start.Y == NoValue) s_.Start.Y = s_.Target.Y;
  if (s_.Start.Z == NoValue) s_.Start.Z = s_.Target.Z;
  if (s_.Start.X == NoValue || s_.Start.Y == NoValue || (!turning && s_.Start.Z == NoValue)) {
    s_.Start = s_.Target;
    return true;
  }

  if (Usable(s_.Start.X) && Usable(s_.Start.Y) && Usable(s_.Target.X) && Usable(s_.Target.Y)) {
    std::optional<Point> offset;
    if (hasOffset) offset = Point{Usable(offset1) ? offset1 : 0, Usable(offset2) ? offset2 : 0};
    if (s_.ArcDirection != 0 && plane != Plane::XY) {
      if (!MakePlaneArc(plane, offset, radius)) return false;
    } else {
      TFormaProgram::GeomT* e = NewLine(s_.Start, s_.Target, !turning);
      if (!e) return false;
      if (s_.ArcDirection != 0) MakeArc(*e, turning, offset, radius);
    }
  }

  s_.Start = s_.Target;
  // The move of a G40 line still carries the compensation it ends.
  if (b.CancelsCompensation) s_.Compensation = 0;
  return true;
}

// G92: the position reads as the words give it from now on.
void NcReader::SetPosition(bool turning, double x, double y, double z) {
  auto set = [](double& position, double& offset, double word) {
    if (!Usable(word)) return;
    if (position == NoValue) position = word;
    offset = position - word;
  };
  if (turning) {
    set(s_.Target.Y, s_.Offset.Y, Usable(x) ? x / 2 : NoValue);
    set(s_.Target.X, s_.Offset.X, z);
  } else {
    set(s_.Target.X, s_.Offset.X, x);
    set(s_.Target.Y, s_.Offset.Y, y);
    set(s_.Target.Z, s_.Offset.Z, z);
  }
  s_.Start = s_.Target;
}

// A new tool name changes the tool: its state starts afresh.
void NcReader::ApplyTool(const NcToolWord& tool) {
  if (tool.Name.empty() || tool.Name == s_.ToolName) return;
  ResetNcToolState();
  s_.ToolNumber = tool.Number == NoValue ? 0 : RoundToInt32(tool.Number);
  s_.ToolName = tool.Name;
}

// The circle of the move's arc in the plane of the axes A and B of the
// start and target, or none, told as a control refuses it: the move is
// then the straight line to the target.
std::optional<ArcCircle> NcReader::ArcOf(Point start, Point target, std::optional<Point> offset, double radius) {
  const ArcCircle arc = FindArcCircle(start, target, s_.ArcDirection, offset, radius, s_.Unit != 1);
  const auto* m = Messages();
  switch (arc.fault) {
    case ArcCircle::Fault::None: return arc;
    case ArcCircle::Fault::NoCentre: return std::nullopt;
    case ArcCircle::Fault::EndOffCircle:
      if (m)
        AddLoadError(m->NcArcEndOffCircle + " r1=" + DataTextServices::FormatNumber(4, arc.startRadius / s_.Unit) +
                     " r2=" + DataTextServices::FormatNumber(4, arc.endRadius / s_.Unit) + ", " +
                     std::to_string(lineNumber_));
      return std::nullopt;
    case ArcCircle::Fault::RadiusTooSmall:
      if (m)
        AddLoadError(m->NcArcRadiusTooSmall + " R" + DataTextServices::FormatNumber(4, radius / s_.Unit) + ", " +
                     std::to_string(lineNumber_));
      return std::nullopt;
  }
  return std::nullopt;
}

// Turns the line element just made into an arc; without a usable centre
// it stays the line.
void NcReader::MakeArc(TFormaProgram::GeomT& e, bool turning, std::optional<Point> offset, double radius) {
  const Point start{s_.Start.X, s_.Start.Y};
  const Point target{s_.Target.X, s_.Target.Y};
  const std::optional<ArcCircle> arc = ArcOf(start, target, offset, radius);
  if (!arc) return;
  if (s_.Start.Z != s_.Target.Z) e.HelixDepth = s_.Start.Z - s_.Target.Z;
  e.ElementType = 2;
  e.X1 = arc->centre.x;
  e.Y1 = arc->centre.y;
  e.X2 = arc->signedRadius;
  e.Y2 = kernel::SegmentLengthAndAngle(arc->centre, start).angle;
  e.Z1 = kernel::SegmentLengthAndAngle(arc->centre, target).angle;
  // A centre move back to its start is a whole circle on every control.
  if (arc->whole) e.Z1 = e.Y2 + 2 * std::numbers::pi * s_.ArcDirection;
  if (!turning) e.Z2 = s_.Target.Z;
}

// An arc of a mill in G18 or G19 is drawn where it runs, its chords in
// three dimensions, so that the view shows it as a control cuts it; the
// axis across its plane moves evenly along it (a helix). False when the list
// filled.
bool NcReader::MakePlaneArc(Plane plane, std::optional<Point> offset, double radius) {
  // Its first and second axis as X and Y of its plane, the third across.
  auto inPlane = [plane](const Point3& p) {
    return plane == Plane::ZX ? Point{p.Z, p.X} : Point{p.Y, p.Z};
  };
  auto across = [plane](const Point3& p) { return plane == Plane::ZX ? p.Y : p.X; };
  auto at = [plane](Point q, double c) {
    return plane == Plane::ZX ? Point3{q.y, c, q.x} : Point3{c, q.x, q.y};
  };
  const Point start = inPlane(s_.Start), target = inPlane(s_.Target);
  const std::optional<ArcCircle> arc = ArcOf(start, target, offset, radius);
  std::vector<Point> points;
  if (arc) points = ArcChordPoints(*arc, start, target);
  else points.push_back(target);
  Point3 from = s_.Start;
  const double c1 = across(s_.Start), c2 = across(s_.Target);
  for (std::size_t k = 0; k < points.size(); ++k) {
    const Point3 to = k + 1 == points.size() ? s_.Target : at(points[k], c1 + (c2 - c1) * (k + 1) / points.size());
    if (!NewLine(from, to, true)) return false;
    from = to;
  }
  return true;
}

}  // namespace ncread

bool TFormaProgram::ReadNcProgram(const std::string& FileName, bool Tell) {
  if (Application.BusyFlag != 0 || !textfile::FileExists(FileName)) return true;
  ncread::NcFile file;
  if (!file.Open(FileName)) {
    if (FormaSettings)
      ui::messageBox(FormaSettings->Messages.ReadFailed + "\r\n" + FileName, Application.Title);
    return true;
  }

  Application.BusyFlag = 1;
  ClearProgram();
  ResetModalState();
  ClearPickedElement();
  NcLoadErrors.clear();
  NcSourceFile = file.Identity();
  NcSourceFile.Path = FileName;
  // Room for the list's slots as the file's size suggests, so that they are
  // not copied as they grow: room not yet written costs no memory.
  {
    constexpr std::uint64_t shortestMoveLine = 8;
    ProgramElements.reserve(static_cast<std::size_t>(
        std::min<std::uint64_t>(file.Size() / shortestMoveLine + 2, MaxProgramElements + 1)));
  }
  ncread::NcReader reader(*this);
  reader.ResetNcToolState();
  NcProgramKind = 0;
  NcProgramCutLine = 0;

  ncread::NcProgramWalk walk(*this, file, reader);
  const std::int64_t cutLine = walk.Run();
  NcLinesWalked = walk.Walked();
  NcTextWalked = walk.WalkedText();
  const bool cancelled = Application.BusyFlag == 0;
  NcProgramCutLine = static_cast<std::int32_t>(std::min<std::int64_t>(cutLine, INT32_MAX));

  Application.BusyFlag = 0;
  FinalizeProgram();
  // Moves that all had no length leave nothing to show.
  const bool drawn = reader.MadeMove && ProgramElementCount > 0;
  if (FormaSettings && Tell) {
    const auto& m = FormaSettings->Messages;
    if (file.Failed()) ui::messageBox(m.ReadFailed + "\r\n" + FileName, Application.Title);
    if (!NcLoadErrors.empty()) ui::messageBox(textfile::JoinLines(NcLoadErrors, "\r\n"), Application.Title);
    if (NcProgramCutLine != 0) ui::messageBox(m.NcProgramCutShort + " " + std::to_string(NcProgramCutLine), Application.Title);
    if (!drawn && !cancelled)
      ui::messageBox(m.NcProgramNoMove + "\r\n" + m.*reader.WhyNothingDrawn(reader.MadeMove), Application.Title);
  }
  return drawn;
}

std::string TFormaProgram::ElementLine(const GeomT& e) const {
  const std::uint64_t length = e.NcLine % NcLineSpan;
  if (length == 0) return std::string(e.ProcessName.view());
  std::string line;
  if (!ncread::ReadFileSpan(NcSourceFile, e.NcLine / NcLineSpan, static_cast<std::size_t>(length), line)) line.clear();
  return line;
}
