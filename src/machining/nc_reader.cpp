// The NC program reader: an ISO program file (milling or turning) read line
// by line into program elements, so that a program written here or elsewhere
// can be shown, stepped through and simulated. A heuristic subset of ISO:
// every word outside it is ignored. Subprograms (Fanuc O<n> .. M99, Siemens
// SPF<n> .. M17) are followed where they are called, with the parameters the
// calling program set; drilling cycles are drawn as the controls run them.
#include "machining/nc_reader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>

#include "core/daten_form.h"
#include "core/data_text.h"
#include "core/forms.h"
#include "core/geometry_kernel.h"
#include "core/text.h"
#include "core/textfile.h"
#include "machining/nc_program_walk.h"
#include "machining/rounding.h"
#include "ui/platform.h"

namespace ncread {

namespace {

// The number written after Letter (at a word's start, maybe after Word) as a
// repeat count or name: the digits, or empty.
std::string DigitsAfter(std::string_view line, std::string_view key) {
  const std::size_t at = line.find(key);
  if (at == std::string_view::npos) return {};
  return NumberName(line.substr(at + key.size()));
}

std::uint64_t RepeatCount(const std::string& digits) {
  if (digits.empty()) return 1;
  if (digits.size() > 12) return 1'000'000'000'000ULL;
  std::uint64_t n = 0;
  std::from_chars(digits.data(), digits.data() + digits.size(), n);
  return n;
}

}  // namespace

NcReader::NcReader(TFormaProgram& form)
    : f_(form),
      unset_([this](const std::string& name) {
        if (const auto* m = Messages()) AddLoadErrorOnce(&m->NcParameterUnset, name, lineNumber_);
      }),
      refused_([this](const std::string& word, NcExpressionError error) { TellRefused(word, error); }),
      cycles_(form, s_, parameters_, *this) {}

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

double NcReader::Value(const std::string& line, std::string_view key) const {
  return MayHold(letters_, key) ? FormaDaten->GetKeywordValue(line, key) : NoValue;
}

bool NcReader::Beyond(const std::string& line, std::string_view key) {
  if (!MayHold(letters_, key)) return false;
  const std::size_t at = line.find(key);
  if (at == std::string::npos) return false;
  std::size_t from = at + key.size();
  while (from < line.size() && line[from] == ' ') ++from;
  std::size_t to = from;
  while (to < line.size() && line[to] != ' ') ++to;
  const std::string_view word(line.data() + from, to - from);
  double v = 0;
  if (!keyword::ReadNumber(word, v) || Usable(v)) return false;
  beyondWord_ = std::string(key.substr(1)) + std::string(word);
  Tell(&TFormaSettings::MessageInfoT::NcValueOutOfRange, beyondWord_);
  return true;
}

// An unset parameter is told by its own handler, where it is used.
void NcReader::TellRefused(const std::string& word, NcExpressionError error) {
  if (error == NcExpressionError::UnsetParameter) return;
  Tell(&TFormaSettings::MessageInfoT::NcValueUnreadable, word);
}

NcReader::LineEnd NcReader::ReadLine(std::string_view asWritten, std::uint64_t offset, std::int64_t number) {
  raw_ = asWritten;
  rawOffset_ = offset;
  lineNumber_ = number;
  pendingCall_.reset();
  positions_ = false;
  const LineEnd end = ReadWords();
  // A modal call runs after each block that moves the tool, not in the
  // block where it is set, nor after one that only sets values.
  if (end == LineEnd::Next && positions_ && f_.NcCycleActive && f_.NcCycleModal && !cycles_.AddCallMoves())
    return LineEnd::Full;
  if (end == LineEnd::Next && pendingCall_) return LineEnd::Call;
  return end;
}

NcReader::LineEnd NcReader::ReadWords() {
  if (text::Trim(raw_).empty()) return LineEnd::Next;
  std::string& line = line_;
  PrepareLine(raw_, line);
  letters_ = LettersOf(line);

  // A plain cycle call runs where the tool stands when it is read.
  if (f_.NcCycleActive && !f_.NcCycleModal && !cycles_.AddCallMoves()) return LineEnd::Full;

  if (Holds(line, "CYCLE") || Holds(line, "MCALL")) {
    if (Holds(line, "CYCLE832")) {
      RemoveComments(line);
      return EndsSubprogram(line) ? LineEnd::Return : LineEnd::Next;
    }
    f_.ClearNcCycle();
    cycles_.ReadCall(line);
    // "MCALL" alone ends a modal call: no cycle is active then.
    if (Holds(line, "MCALL")) f_.NcCycleModal = 1;
  }

  RemoveComments(line);
  // Block delete is off on a control unless the operator switches it on.
  if (line.starts_with(" /")) {
    line[1] = ' ';
    Reframe(line);
  }
  // Decided here, as the walk decides it of a body it passes over.
  const bool endsSubprogram = (MayHold(letters_, "M") || MayHold(letters_, "R")) && EndsSubprogram(line);
  const bool cycle840C = Holds(line, " R2=") || Holds(line, " R3=");
  parameters_.Substitute(line, unset_, refused_);
  std::erase(line, '+');
  if (SkippedLine(line)) return endsSubprogram ? LineEnd::Return : LineEnd::Next;
  if (Holds(line, "M02 ") || Holds(line, "M30 ") || HoldsWord(line, "M2")) return LineEnd::Stop;
  if (endsSubprogram) return LineEnd::Return;
  SeparateWords(line);

  ReadTool(line);
  if (const double s = Value(line, " S"); s != NoValue) s_.SpindleSpeed = RoundToInt32(s);
  if (const double feed = Value(line, " F"); feed != NoValue) s_.Feed = feed;
  const bool motionWord = ReadModalWords(line);
  ReadCall(line);

  if (f_.NcProgramKind == 0) {
    const bool x = Holds(line, " X");
    if (x && Holds(line, " Z")) f_.NcProgramKind = 2;
    if (x && Holds(line, " Y")) f_.NcProgramKind = 3;
    if (f_.NcProgramKind == 0) return LineEnd::Next;
  }
  const bool turning = f_.NcProgramKind == 2;

  const double x = Value(line, " X");
  const double y = turning ? NoValue : Value(line, " Y");
  double z = Value(line, " Z");
  // A coordinate beyond the store's range is told, and the position on its
  // axis is unknown from then on: no move is drawn from or to it.
  const bool xBeyond = !Usable(x) && Beyond(line, " X");
  const bool yBeyond = !turning && !Usable(y) && Beyond(line, " Y");
  bool zBeyond = !Usable(z) && Beyond(line, " Z");

  if (HoldsWord(line, "G92")) {
    SetPosition(turning, x, y, z);
    return LineEnd::Next;
  }

  // Drilling cycles of the Fanuc and 840C forms: G80 or a motion word ends
  // one; a G81..G89 line starts one, and while one is in force every line
  // with a position drills there.
  if (cycles_.DrillActive() && (HoldsWord(line, "G80") || motionWord)) cycles_.EndDrill();
  const int drillKind = NcCycles::DrillKind(line);
  if (!turning && (drillKind != 0 || cycles_.DrillActive())) {
    const double r = Value(line, " R");
    if (drillKind != 0) cycles_.StartDrill(drillKind, r, z, cycle840C);
    else cycles_.UpdateDrill(r, z);
    // A plane beyond the range leaves the holes unknown.
    if (zBeyond || (!Usable(r) && Beyond(line, " R"))) cycles_.EndDrill();
    zBeyond = false;  // the depth, not a position
    if (cycles_.DrillActive()) {
      if (drillKind == 0 && !Usable(x) && !Usable(y)) return LineEnd::Next;
      return cycles_.Drill(x, y) ? LineEnd::Next : LineEnd::Full;
    }
    z = NoValue;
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
  }
  if (xBeyond || yBeyond || zBeyond) {
    if (xBeyond) {
      (turning ? s_.Target.Y : s_.Target.X) = NoValue;
      lost_ |= turning ? 2 : 1;
    }
    if (yBeyond) {
      s_.Target.Y = NoValue;
      lost_ |= 2;
    }
    if (zBeyond) {
      (turning ? s_.Target.X : s_.Target.Z) = NoValue;
      lost_ |= turning ? 1 : 4;
    }
    s_.Start = s_.Target;
    lostWord_ = beyondWord_;
    return LineEnd::Next;
  }

  positions_ = Usable(x) || Usable(y) || Usable(z);

  double offset1 = NoValue;
  double offset2 = NoValue;
  double radius = 0;
  if (turning) {
    offset2 = Value(line, " I");
    offset1 = Value(line, " K");
  } else {
    offset1 = Value(line, " I");
    offset2 = Value(line, " J");
  }
  const double r = Value(line, " R"), cr = Value(line, " CR=");
  if (r != NoValue) radius = r;
  if (cr != NoValue) radius = cr;
  if (!Usable(offset1)) Beyond(line, turning ? " K" : " I");
  if (!Usable(offset2)) Beyond(line, turning ? " I" : " J");
  const bool rBeyond = !Usable(r) && Beyond(line, " R");
  if ((!Usable(cr) && Beyond(line, " CR=")) || rBeyond) radius = 0;
  const bool hasOffset = Usable(offset1) || Usable(offset2);

  if (s_.Start == s_.Target && !hasOffset) return LineEnd::Next;

  // A move from a position that a word beyond the range left unknown is
  // left out rather than drawn from a point made up; the first after each
  // such word is told with its own line.
  if (lost_ != 0) {
    const bool fromLost = ((lost_ & 1) && s_.Start.X == NoValue) || ((lost_ & 2) && s_.Start.Y == NoValue) ||
                          ((lost_ & 4) && s_.Start.Z == NoValue);
    if (s_.Target.X != NoValue) lost_ &= ~1u;
    if (s_.Target.Y != NoValue) lost_ &= ~2u;
    if (s_.Target.Z != NoValue) lost_ &= ~4u;
    if (fromLost) {
      if (const auto* m = Messages(); m && !lostWord_.empty())
        AddLoadError(m->NcMoveFromUnknownPoint + " " + lostWord_ + ", " + std::to_string(lineNumber_));
      lostWord_.clear();
      s_.Start = s_.Target;
      return LineEnd::Next;
    }
  }
  if (s_.Start.X == NoValue) s_.Start.X = s_.Target.X;
  if (s_.Start.Y == NoValue) s_.Start.Y = s_.Target.Y;
  if (s_.Start.Z == NoValue) s_.Start.Z = s_.Target.Z;
  if (s_.Start.X == NoValue || s_.Start.Y == NoValue || (!turning && s_.Start.Z == NoValue)) {
    s_.Start = s_.Target;
    return LineEnd::Next;
  }

  if (Usable(s_.Start.X) && Usable(s_.Start.Y) && Usable(s_.Target.X) && Usable(s_.Target.Y)) {
    if (!f_.AddProgramElement()) return LineEnd::Full;
    TFormaProgram::GeomT& e = *f_.CurrentProgramElement;
    FillNcElement(e);
    e.ElementType = 1;
    e.X1 = s_.Start.X;
    e.Y1 = s_.Start.Y;
    e.X2 = s_.Target.X;
    e.Y2 = s_.Target.Y;
    if (!turning) {
      e.Z1 = s_.Start.Z;
      e.Z2 = s_.Target.Z;
    }
    MadeMove = true;
    if (s_.ArcDirection != 0) MakeArc(e, turning, hasOffset, offset1, offset2, radius);
  }

  s_.Start = s_.Target;
  if (Holds(line, " G40 ")) s_.Compensation = 0;
  return LineEnd::Next;
}

// "M98 P<n> [L<k>]" (Fanuc) or "L<n> [P<k>]" (Siemens).
void NcReader::ReadCall(const std::string& line) {
  Call call;
  if (const std::size_t m98 = line.find(" M98"); m98 != std::string::npos) {
    const std::string_view rest = std::string_view(line).substr(m98 + 4);
    const std::size_t p = rest.find('P');
    if (p == std::string_view::npos || (p > 0 && rest.substr(0, p).find_first_not_of(' ') != std::string_view::npos))
      return;
    call.Number = NumberName(rest.substr(p + 1));
    call.Name = "P" + std::string(rest.substr(p + 1, std::min<std::size_t>(rest.size() - p - 1, rest.find(' ', p) - p - 1)));
    call.Repeats = RepeatCount(DigitsAfter(line, " L"));
  } else {
    std::size_t at = line.find(" L");
    while (at != std::string::npos && !(at + 2 < line.size() && IsDigit(line[at + 2]))) at = line.find(" L", at + 1);
    if (at == std::string::npos) return;
    std::size_t end = at + 2;
    while (end < line.size() && IsDigit(line[end])) ++end;
    if (end < line.size() && line[end] != ' ') return;
    call.Number = NumberName(std::string_view(line).substr(at + 2));
    call.Name = line.substr(at + 1, end - at - 1);
    call.Repeats = RepeatCount(DigitsAfter(line, " P"));
    call.ModalOnly = Holds(line, "MCALL");
  }
  if (call.Number.empty()) return;
  pendingCall_ = std::move(call);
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

void NcReader::ReadTool(const std::string& line) {
  if (!Holds(line, " T")) return;
  TFormaDaten& daten = *FormaDaten;
  double number = NoValue;
  std::string name;
  for (std::string_view word : {" T", " T="}) {
    const double v = Value(line, word);
    if (v == NoValue) continue;
    number = v;
    name = daten.ValueTexts[1];
  }
  if (const std::size_t quote = line.find('"'); quote != std::string::npos) {
    const std::size_t end = line.find('"', quote + 1);
    name = line.substr(quote + 1, end == std::string::npos ? std::string::npos : end - quote - 1);
  }
  name = std::string(text::Trim(name));
  if (name.empty() || name == s_.ToolName) return;
  ResetNcToolState();
  s_.ToolNumber = number == NoValue ? 0 : RoundToInt32(number);
  s_.ToolName = name;
}

// True when the line holds a motion word (G0..G3).
bool NcReader::ReadModalWords(const std::string& line) {
  bool motion = false;
  if (Holds(line, " G0 ") || Holds(line, " G00")) s_.Rapid = true, s_.ArcDirection = 0, motion = true;
  if (Holds(line, " G1 ") || Holds(line, " G01")) s_.Rapid = false, s_.ArcDirection = 0, motion = true;
  if (Holds(line, " G2 ") || Holds(line, " G02")) s_.Rapid = false, s_.ArcDirection = -1, motion = true;
  if (Holds(line, " G3 ") || Holds(line, " G03")) s_.Rapid = false, s_.ArcDirection = 1, motion = true;
  // A thread move (Fanuc G32, Siemens G33) runs straight at its feed.
  if (HoldsWord(line, "G32") || HoldsWord(line, "G33")) s_.Rapid = false, s_.ArcDirection = 0, motion = true;
  if (Holds(line, " G41")) s_.Compensation = 1;
  if (Holds(line, " G42")) s_.Compensation = 2;
  if (Holds(line, " G90")) s_.Absolute = true;
  if (Holds(line, " G91")) s_.Absolute = false;
  if (HoldsWord(line, "G98")) s_.ReturnToR = false;
  if (HoldsWord(line, "G99")) s_.ReturnToR = true;
  return motion;
}

// Turns the line element just made into an arc; without a usable centre
// it stays the line.
void NcReader::MakeArc(TFormaProgram::GeomT& e, bool turning, bool hasOffset, double offset1, double offset2,
                       double radius) const {
  const kernel::Point start{s_.Start.X, s_.Start.Y};
  const kernel::Point target{s_.Target.X, s_.Target.Y};
  kernel::Point centre;
  double signedRadius = 0;
  if (hasOffset) {
    centre = {start.x + (Usable(offset1) ? offset1 : 0), start.y + (Usable(offset2) ? offset2 : 0)};
    signedRadius = kernel::SegmentLengthAndAngle(start, centre).length * s_.ArcDirection;
  } else if (radius != 0) {
    signedRadius = std::fabs(radius) * s_.ArcDirection;
    const auto crossing = kernel::IntersectCircles(start, 0, target, 0, signedRadius, radius > 0 ? 1 : 2);
    if (!crossing) return;
    centre = crossing->cross;
  } else {
    return;
  }
  if (s_.Start.Z != s_.Target.Z) e.HelixDepth = s_.Start.Z - s_.Target.Z;
  e.ElementType = 2;
  e.X1 = centre.x;
  e.Y1 = centre.y;
  e.X2 = signedRadius;
  e.Y2 = kernel::SegmentLengthAndAngle(centre, start).angle;
  e.Z1 = kernel::SegmentLengthAndAngle(centre, target).angle;
  // A centre move back to its start is a whole circle on every control;
  // a control compares the two within the programs' finest rounding.
  constexpr double sameEnd = 0.0001;
  if (hasOffset && std::fabs(start.x - target.x) <= sameEnd && std::fabs(start.y - target.y) <= sameEnd)
    e.Z1 = e.Y2 + 2 * std::numbers::pi * s_.ArcDirection;
  if (!turning) e.Z2 = s_.Target.Z;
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
  const bool cancelled = Application.BusyFlag == 0;
  NcProgramCutLine = static_cast<std::int32_t>(std::min<std::int64_t>(cutLine, INT32_MAX));

  Application.BusyFlag = 0;
  FinalizeProgram();
  if (FormaSettings && Tell) {
    const auto& m = FormaSettings->Messages;
    if (file.Failed()) ui::messageBox(m.ReadFailed + "\r\n" + FileName, Application.Title);
    if (!NcLoadErrors.empty()) ui::messageBox(textfile::JoinLines(NcLoadErrors, "\r\n"), Application.Title);
    if (NcProgramCutLine != 0) ui::messageBox(m.NcProgramCutShort + " " + std::to_string(NcProgramCutLine), Application.Title);
    if (!reader.MadeMove && !cancelled) ui::messageBox(m.NcProgramNoMove, Application.Title);
  }
  return reader.MadeMove;
}

std::string TFormaProgram::ElementLine(const GeomT& e) const {
  const std::uint64_t length = e.NcLine % NcLineSpan;
  if (length == 0) return std::string(e.ProcessName.view());
  std::string line;
  if (!ncread::ReadFileSpan(NcSourceFile, e.NcLine / NcLineSpan, static_cast<std::size_t>(length), line)) line.clear();
  return line;
}
