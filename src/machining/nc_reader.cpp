// The NC program reader: an ISO program file (milling or turning) read line
// by line into program elements, so that a program written here or elsewhere
// can be shown, stepped through and simulated. A heuristic subset of ISO:
// every word outside it is ignored.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numbers>
#include <optional>
#include <string>
#include <string_view>

#include "core/daten_form.h"
#include "core/forms.h"
#include "core/geometry_kernel.h"
#include "core/novalue.h"
#include "core/settings_form.h"
#include "core/text.h"
#include "core/textfile.h"
#include "machining/program_form.h"
#include "machining/rounding.h"
#include "ui/platform.h"

namespace {

bool Has(std::string_view line, std::string_view word) { return line.find(word) != std::string_view::npos; }

// A coordinate or offset word counts when it was read with a magnitude below
// the unset mark.
bool Usable(double v) { return std::fabs(v) < NoValue; }

// Trimmed, with one blank before and after: every word test below looks for
// a blank followed by the word.
void Reframe(std::string& s) {
  const std::string_view trimmed = text::Trim(s);
  const std::size_t first = static_cast<std::size_t>(trimmed.data() - s.data());
  const std::size_t size = trimmed.size();
  s.erase(first + size);
  s.erase(0, first);
  s.insert(s.begin(), ' ');
  s.push_back(' ');
}

// Tabs as blanks (a word after a tab would otherwise never be found), ASCII
// upper case, framed by blanks: into Prepared, in one pass, reusing its room.
void PrepareLine(std::string_view line, std::string& prepared) {
  // Trimming takes tabs as it takes blanks.
  const std::string_view trimmed = text::Trim(line);
  prepared.resize(trimmed.size() + 2);
  char* out = prepared.data();
  *out++ = ' ';
  for (char c : trimmed) *out++ = c == '\t' ? ' ' : text::UpperAscii(c);
  *out = ' ';
}

// Removes the first "(...)" comment (to the line end when no ")" follows),
// then everything from ";".
void RemoveComments(std::string& line) {
  const std::size_t open = line.find('(');
  if (open != std::string::npos) {
    const std::size_t close = line.find(')');
    line.erase(open, close != std::string::npos && close > open ? close - open + 1 : std::string::npos);
    Reframe(line);
  }
  const std::size_t semicolon = line.find(';');
  if (semicolon != std::string::npos) {
    line.erase(semicolon);
    Reframe(line);
  }
}

// Every skip word starts with a blank and a G or an M: one pass over the
// line tries them only where such a pair stands.
bool SkippedLine(std::string_view line) {
  static constexpr std::string_view skipped[] = {" MPF", " G92 ", " G4 ",  " G54 ", " G55 ", " G56 ",
                                                 " G57 ", " G58 ", " G59 ", " G04",  " G76", " M0 ",
                                                 " M1 ",  " M00", " M01"};
  if (line.starts_with(" &") || line.starts_with(" /")) return true;
  for (std::size_t at = 0; at + 1 < line.size(); ++at) {
    if (line[at] != ' ' || (line[at + 1] != 'G' && line[at + 1] != 'M')) continue;
    const std::string_view rest = line.substr(at);
    for (std::string_view word : skipped)
      if (rest.starts_with(word)) return true;
  }
  return false;
}

// "G1X10Y20" becomes "G1 X10 Y20": the first occurrence of each of the words
// T, D, M, S, G0..G9, I, J, K, X, Y, Z, C, R, F gets a blank before it when a
// number ends right before it. A blank put in moves no other word's first
// occurrence to another word, nor changes what stands before it, so the
// occurrences are found in one pass and the blanks put in afterwards.
void SeparateWords(std::string& line) {
  static constexpr std::string_view letters = "TDMSIJKXYZCRF";
  std::uint32_t seen = 0;  // bit k: letters[k]; bit 13 + d: "G" and digit d
  std::size_t blanks[23];
  int count = 0;
  for (std::size_t at = 0; at < line.size(); ++at) {
    const char c = line[at];
    int bit = -1;
    if (c == 'G') {
      if (at + 1 < line.size() && line[at + 1] >= '0' && line[at + 1] <= '9') bit = 13 + (line[at + 1] - '0');
    } else if (const std::size_t k = letters.find(c); k != std::string_view::npos) {
      bit = static_cast<int>(k);
    }
    if (bit < 0 || (seen >> bit & 1)) continue;
    seen |= 1u << bit;
    if (at == 0) continue;
    const char before = line[at - 1];
    if ((before >= '0' && before <= '9') || before == '.') blanks[count++] = at;
  }
  // From the back, so that each position still holds.
  for (int i = count - 1; i >= 0; --i) line.insert(blanks[i], 1, ' ');
}

struct Point3 {
  double X = NoValue, Y = NoValue, Z = NoValue;
  bool operator==(const Point3&) const = default;
};

// Takes a coordinate word into target: absolute replaces it, incremental adds
// to it, and an increment on a coordinate still unset leaves it unset (it
// would otherwise move to about 65535).
void TakeCoordinate(double& target, double word, bool absolute) {
  if (!Usable(word)) return;
  if (absolute) {
    target = word;
  } else if (target != NoValue) {
    target += word;
  }
}

}  // namespace

void TFormaProgram::ClearNcCycle() {
  NcCycleActive = 0;
  NcCycleModal = 0;
  NcCycleFeed = 0;
  NcCycleRadius = 0;
  NcCycleTopZ = 0;
  NcCycleBottomZ = 0;
}

void TFormaProgram::ParseCycleCall(const std::string& Line, double Feed) {
  const std::size_t open = Line.find('(');
  const std::size_t close = Line.find(')');
  if (!Has(Line, "CYCLE") || open == std::string::npos || close == std::string::npos || close < open) return;

  std::string values;
  for (char c : std::string_view(Line).substr(open + 1, close - open - 1))
    if (c != ' ') values += c;
  // An empty place between two commas is an absent value.
  for (std::size_t at = values.find(",,"); at != std::string::npos; at = values.find(",,"))
    values.insert(at + 1, "9999");
  for (char& c : values)
    if (c == ',') c = ' ';

  TFormaDaten& daten = *FormaDaten;
  if (daten.GetKeywordValue(values, "") == NoValue) return;
  auto value = [&daten](int i) { return daten.Values[i] == 9999 ? NoValue : daten.Values[i]; };
  const double reference = value(2);
  const double safety = value(3);
  const double depth = value(4);
  const double relativeDepth = value(5);
  const double radius = value(6);

  static constexpr std::pair<std::string_view, int> kinds[] = {
      {"CYCLE81", 81}, {"CYCLE82", 82}, {"CYCLE83", 83}, {"CYCLE84", 84}, {"CYCLE840", 84}, {"CYCLE85", 85},
      {"CYCLE86", 86}, {"CYCLE87", 87}, {"CYCLE88", 88}, {"CYCLE89", 89}, {"CYCLE90", 90}};
  int kind = 0;
  for (const auto& [word, k] : kinds)
    if (Has(Line, word)) kind = k;
  if (kind == 0) return;

  NcCycleActive = 1;
  if (Has(Line, "MCALL")) NcCycleModal = 1;
  NcCycleTopZ = reference + std::fabs(safety);
  NcCycleBottomZ = reference - std::fabs(depth);
  if (relativeDepth != NoValue) NcCycleBottomZ = reference - relativeDepth;
  // A thread milling call without its radius draws no circle rather than one
  // of radius 65535.
  if (kind == 90 && radius != NoValue) NcCycleRadius = radius;
  if (kind >= 81 && kind <= 83) NcCycleFeed = Feed;
}

namespace {

// The reader's state for one run.
struct NcReadState {
  Point3 Start, Target;
  double Feed = NoValue;
  std::int32_t SpindleSpeed = 0;
  std::int32_t ToolNumber = 0;
  std::string ToolName;
  std::uint8_t Compensation = 0;
  bool Rapid = false;
  int ArcDirection = 0;
  bool Absolute = true;
};

// The fields a cycle's moves take over from the element they start at.
struct CycleElementFields {
  std::int32_t Reversed = 0;
  std::uint8_t SpindleCode = 255, CoolantCode = 255;
  double ToolShape = 0, ToolRadius = 0, ToolValue2 = 0, ToolValue3 = 0;
  std::int32_t SpindleSpeed = 0, ToolNumber = 0;
  std::string ProcessName, ToolName;
};

CycleElementFields SaveCycleElementFields(const TFormaProgram::GeomT& e) {
  return {e.Reversed,   e.SpindleCode,  e.CoolantCode, e.ToolShape,  e.ToolRadius,  e.ToolValue2,
          e.ToolValue3, e.SpindleSpeed, e.ToolNumber,  e.ProcessName, e.ToolName};
}

void CopyCycleElementFields(const CycleElementFields& saved, TFormaProgram::GeomT& e) {
  e.Reversed = saved.Reversed;
  e.SpindleCode = saved.SpindleCode;
  e.CoolantCode = saved.CoolantCode;
  e.ToolShape = saved.ToolShape;
  e.ToolRadius = saved.ToolRadius;
  e.ToolValue2 = saved.ToolValue2;
  e.ToolValue3 = saved.ToolValue3;
  e.SpindleSpeed = saved.SpindleSpeed;
  e.ToolNumber = saved.ToolNumber;
  e.ProcessName = saved.ProcessName;
  e.ToolName = saved.ToolName;
}

// The end point of a line or arc element.
kernel::Point EndPoint(const TFormaProgram::GeomT& e) {
  if (e.ElementType == 2) {
    const double r = std::fabs(e.X2);
    return {e.X1 + r * std::cos(e.Z1), e.Y1 + r * std::sin(e.Z1)};
  }
  return {e.X2, e.Y2};
}

class NcReader {
public:
  explicit NcReader(TFormaProgram& form) : f_(form) {}

  // False when the list was full.
  bool AddNcCycleMoves() {
    if (f_.ProgramElementCount == 0 || !f_.NcCycleActive || f_.NcCycleTopZ == f_.NcCycleBottomZ) return true;
    const TFormaProgram::GeomT* current = f_.CurrentProgramElement;
    if (!current) return true;
    // A modal call drawn again over its own circle starts where the tool
    // is, at the circle's centre, not on the circle.
    const bool onOwnCircle = current == cycleCircle_ && f_.ProgramGeneration == cycleCircleGeneration_;
    const kernel::Point at = onOwnCircle ? kernel::Point{current->X1, current->Y1} : EndPoint(*current);
    const double z = current->Z2;
    const CycleElementFields saved = SaveCycleElementFields(*current);

    auto append = [&](double feed) -> TFormaProgram::GeomT* {
      if (!f_.AddProgramElement()) return nullptr;
      TFormaProgram::GeomT& e = *f_.CurrentProgramElement;
      CopyCycleElementFields(saved, e);
      e.Feed = feed;
      return &e;
    };
    auto vertical = [&](double z1, double z2, double feed) {
      TFormaProgram::GeomT* e = append(feed);
      if (!e) return false;
      e->ElementType = 1;
      e->X1 = e->X2 = at.x;
      e->Y1 = e->Y2 = at.y;
      e->Z1 = z1;
      e->Z2 = z2;
      return true;
    };

    bool full = false;
    if (f_.NcCycleTopZ != z && !vertical(z, f_.NcCycleTopZ, NoValue)) full = true;
    if (!full && !vertical(f_.NcCycleTopZ, f_.NcCycleBottomZ, f_.NcCycleFeed)) full = true;
    if (!full && f_.NcCycleRadius != 0) {
      TFormaProgram::GeomT* e = append(0);
      if (e) {
        e->ElementType = 2;
        e->X1 = at.x;
        e->Y1 = at.y;
        e->X2 = f_.NcCycleRadius;
        e->Y2 = 0;
        // The double nearest 2π: its sine is not exactly 0, so the circle is
        // no empty move.
        e->Z1 = 2 * std::numbers::pi;
        e->Z2 = f_.NcCycleBottomZ;
        cycleCircle_ = e;
        cycleCircleGeneration_ = f_.ProgramGeneration;
      } else {
        full = true;
      }
    }
    if (!f_.NcCycleModal) f_.ClearNcCycle();
    return !full;
  }

  void ResetNcToolState() {
    s_.ToolNumber = 0;
    s_.ToolName.clear();
    s_.SpindleSpeed = 0;
    s_.Compensation = 0;
    s_.Rapid = false;
    s_.Start = Point3{};
    s_.Target = Point3{};
    f_.ClearNcCycle();
  }

  void FillNcElement(TFormaProgram::GeomT& e, const std::string& asWritten) const {
    e.Feed = s_.Rapid ? NoValue : s_.Feed;
    e.SpindleSpeed = s_.SpindleSpeed;
    e.ProcessName = asWritten;
    e.ToolNumber = s_.ToolNumber;
    e.ToolName = s_.ToolName;
    e.Compensation = s_.Compensation;
  }

  enum class LineEnd { Next, Stop, Full };

  // One line of the file; Line as written, prepared from it.
  LineEnd ReadLine(const std::string& asWritten) {
    if (text::Trim(asWritten).empty()) return LineEnd::Next;
    std::string& line = line_;
    PrepareLine(asWritten, line);
    TFormaDaten& daten = *FormaDaten;

    if (f_.NcCycleActive && !AddNcCycleMoves()) return LineEnd::Full;

    if (Has(line, "CYCLE") || Has(line, "MCALL")) {
      if (Has(line, "CYCLE832")) return LineEnd::Next;
      f_.ClearNcCycle();
      f_.ParseCycleCall(line, s_.Feed);
      // "MCALL" alone ends a modal call: no cycle is active then.
      if (Has(line, "MCALL")) f_.NcCycleModal = 1;
    }

    RemoveComments(line);
    std::erase(line, '+');
    if (SkippedLine(line)) return LineEnd::Next;
    if (Has(line, "M02 ") || Has(line, "M30 ")) return LineEnd::Stop;
    SeparateWords(line);

    ReadTool(line);
    if (const double s = daten.GetKeywordValue(line, " S"); s != NoValue) s_.SpindleSpeed = RoundToInt32(s);
    if (const double feed = daten.GetKeywordValue(line, " F"); feed != NoValue) s_.Feed = feed;
    ReadModalWords(line);

    if (f_.NcProgramKind == 0) {
      const bool x = Has(line, " X");
      if (x && Has(line, " Z")) f_.NcProgramKind = 2;
      if (x && Has(line, " Y")) f_.NcProgramKind = 3;
      if (f_.NcProgramKind == 0) return LineEnd::Next;
    }
    const bool turning = f_.NcProgramKind == 2;

    s_.Start = s_.Target;
    const double x = daten.GetKeywordValue(line, " X");
    const double y = turning ? NoValue : daten.GetKeywordValue(line, " Y");
    const double z = daten.GetKeywordValue(line, " Z");
    if (turning) {
      // X is a diameter and goes across the view; Z runs along it.
      TakeCoordinate(s_.Target.Y, Usable(x) ? x / 2 : NoValue, s_.Absolute);
      TakeCoordinate(s_.Target.X, z, s_.Absolute);
    } else {
      TakeCoordinate(s_.Target.X, x, s_.Absolute);
      TakeCoordinate(s_.Target.Y, y, s_.Absolute);
      TakeCoordinate(s_.Target.Z, z, s_.Absolute);
    }

    double offset1 = NoValue;
    double offset2 = NoValue;
    double radius = 0;
    if (turning) {
      offset2 = daten.GetKeywordValue(line, " I");
      offset1 = daten.GetKeywordValue(line, " K");
    } else {
      offset1 = daten.GetKeywordValue(line, " I");
      offset2 = daten.GetKeywordValue(line, " J");
    }
    if (const double r = daten.GetKeywordValue(line, " R"); r != NoValue) radius = r;
    if (const double r = daten.GetKeywordValue(line, " CR="); r != NoValue) radius = r;
    const bool hasOffset = Usable(offset1) || Usable(offset2);

    if (s_.Start == s_.Target && !hasOffset) return LineEnd::Next;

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
      FillNcElement(e, asWritten);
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
    if (Has(line, " G40 ")) s_.Compensation = 0;
    return LineEnd::Next;
  }

  bool MadeMove = false;

private:
  void ReadTool(const std::string& line) {
    if (!Has(line, " T")) return;
    TFormaDaten& daten = *FormaDaten;
    double number = NoValue;
    std::string name;
    for (std::string_view word : {" T", " T="}) {
      const double v = daten.GetKeywordValue(line, word);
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

  void ReadModalWords(const std::string& line) {
    if (Has(line, " G0 ") || Has(line, " G00")) s_.Rapid = true, s_.ArcDirection = 0;
    if (Has(line, " G1 ") || Has(line, " G01")) s_.Rapid = false, s_.ArcDirection = 0;
    if (Has(line, " G2 ") || Has(line, " G02")) s_.Rapid = false, s_.ArcDirection = -1;
    if (Has(line, " G3 ") || Has(line, " G03")) s_.Rapid = false, s_.ArcDirection = 1;
    if (Has(line, " G41")) s_.Compensation = 1;
    if (Has(line, " G42")) s_.Compensation = 2;
    if (Has(line, " G90")) s_.Absolute = true;
    if (Has(line, " G91")) s_.Absolute = false;
  }

  // Turns the line element just made into an arc; without a usable centre
  // it stays the line.
  void MakeArc(TFormaProgram::GeomT& e, bool turning, bool hasOffset, double offset1, double offset2,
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
    // A centre move back to its start is a whole circle on every control.
    if (hasOffset && start.x == target.x && start.y == target.y)
      e.Z1 = e.Y2 + 2 * std::numbers::pi * s_.ArcDirection;
    if (!turning) e.Z2 = s_.Target.Z;
  }

  TFormaProgram& f_;
  NcReadState s_;
  std::string line_;  // the line being read, prepared; its room is kept from line to line
  const TFormaProgram::GeomT* cycleCircle_ = nullptr;
  std::uint64_t cycleCircleGeneration_ = 0;
};

}  // namespace

bool TFormaProgram::ReadNcProgram(const std::string& FileName) {
  if (Application.BusyFlag != 0 || !textfile::FileExists(FileName)) return true;
  std::vector<std::string>& lines = ScratchTextList();
  if (!textfile::ReadLines(FileName, lines)) {
    if (FormaSettings)
      ui::messageBox(FormaSettings->Messages.ReadFailed + "\r\n" + FileName, Application.Title);
    return true;
  }

  Application.BusyFlag = 1;
  ClearProgram();
  ResetModalState();
  ClearPickedElement();
  NcReader reader(*this);
  reader.ResetNcToolState();
  NcProgramKind = 0;
  NcProgramCutLine = 0;

  // The list is the form's: a pump may run code that changes it, so lines
  // are reached by index, looked up again after each pump. Reading a line
  // pumps nothing.
  for (std::size_t i = 0; i < lines.size(); ++i) {
    ui::pumpEvents();
    if (Application.BusyFlag == 0 || i >= lines.size()) break;
    const NcReader::LineEnd end = reader.ReadLine(lines[i]);
    if (end == NcReader::LineEnd::Stop) break;
    if (end == NcReader::LineEnd::Full) {
      NcProgramCutLine = static_cast<std::int32_t>(i + 1);
      break;
    }
  }

  Application.BusyFlag = 0;
  FinalizeProgram();
  if (NcProgramCutLine != 0 && FormaSettings)
    ui::messageBox(FormaSettings->Messages.NcProgramCutShort + " " + std::to_string(NcProgramCutLine),
                   Application.Title);
  return reader.MadeMove;
}
