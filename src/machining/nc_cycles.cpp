// Drilling cycles and the control's own programs, as the NC reader draws
// them.
#include "machining/nc_cycles.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>
#include <string_view>
#include <utility>

#include "core/daten_form.h"
#include "core/forms.h"
#include "core/geometry_kernel.h"
#include "core/data_text.h"
#include "core/text.h"
#include "machining/nc_line_reader.h"

using ncread::Has;

namespace {

// The kind of the drilling cycle a call line names, the last match in this
// order winning; 0 for none.
int CycleCallKind(std::string_view line) {
  static constexpr std::pair<std::string_view, int> kinds[] = {
      {"CYCLE81", 81}, {"CYCLE82", 82}, {"CYCLE83", 83}, {"CYCLE84", 84}, {"CYCLE840", 84}, {"CYCLE85", 85},
      {"CYCLE86", 86}, {"CYCLE87", 87}, {"CYCLE88", 88}, {"CYCLE89", 89}, {"CYCLE90", 90}};
  int kind = 0;
  for (const auto& [word, k] : kinds)
    if (Has(line, word)) kind = k;
  return kind;
}

// The lead of an ISO metric coarse thread of nominal size Size (the 840D's
// MPIT, 3 for M3 up to 48 for M48, its sign the hand); 0 for a value that
// names no such thread.
double MetricCoarseLead(double Size) {
  static constexpr std::pair<double, double> leads[] = {
      {3, 0.5},  {4, 0.7},  {5, 0.8},  {6, 1},    {8, 1.25}, {10, 1.5}, {12, 1.75}, {14, 2},   {16, 2},   {18, 2.5},
      {20, 2.5}, {22, 2.5}, {24, 3},   {27, 3},   {30, 3.5}, {33, 3.5}, {36, 4},    {39, 4},   {42, 4.5}, {45, 4.5},
      {48, 5}};
  const double size = std::fabs(Size);
  for (const auto& [nominal, lead] : leads)
    if (size == nominal) return lead;
  return 0;
}

}  // namespace

void TFormaProgram::ClearNcCycle() {
  NcCycleActive = 0;
  NcCycleModal = 0;
  NcCycleFeed = 0;
  NcCycleRadius = 0;
  NcCycleTopZ = 0;
  NcCycleBottomZ = 0;
  NcCycleReturnZ = NoValue;
  NcCycleTap = 0;
  NcCycleTapPitch = 0;
}

void TFormaProgram::ParseCycleCall(const std::string& Line, double Feed) {
  // A feed on the call line is the drilling feed.
  const double lineFeed = FormaDaten->GetKeywordValue(Line, " F");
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
  // An empty safety distance is none, as on the control.
  const double safety = value(3) == NoValue ? 0 : value(3);
  const double depth = value(4);
  const double relativeDepth = value(5);
  const double radius = value(6);

  const int kind = CycleCallKind(Line);
  if (kind == 0) return;

  NcCycleActive = 1;
  if (Has(Line, "MCALL")) NcCycleModal = 1;
  NcCycleTopZ = reference + std::fabs(safety);
  // The depth is the absolute bottom as the controls read it; a depth above
  // the reference plane is taken as its distance below it, as hand-written
  // programs give it.
  NcCycleBottomZ = depth != NoValue && depth <= reference ? depth : reference - std::fabs(depth);
  if (relativeDepth != NoValue) NcCycleBottomZ = reference - relativeDepth;
  // A thread milling call without its radius draws no circle rather than one
  // of radius 65535.
  if (kind == 90 && radius != NoValue) NcCycleRadius = radius;
  if (kind >= 81 && kind <= 83) NcCycleFeed = Feed;
  if (lineFeed != NoValue && kind <= 89) NcCycleFeed = lineFeed;
  // The tool goes back to the return plane RTP after each hole.
  if (const double rtp = value(1); ncread::Usable(rtp)) NcCycleReturnZ = rtp;
  // A tap feeds in and out at its pitch times its speed: CYCLE84 gives the
  // pitch as the lead PIT or as the size MPIT of a metric coarse thread, and
  // the speed as SST; CYCLE840 gives them two places further on and taps at
  // the spindle speed in force, which the reader adds. A size that names no
  // such thread, or one whose lead is not the PIT also given, stops the
  // control: the tap has no pitch then.
  if (kind == 84) {
    NcCycleTap = 1;
    const bool compensating = Has(Line, "CYCLE840");
    const double pit = value(compensating ? 11 : 9), mpit = value(compensating ? 10 : 8);
    const bool lead = ncread::Usable(pit) && pit != 0, size = ncread::Usable(mpit) && mpit != 0;
    double pitch = lead ? std::fabs(pit) : 0;
    if (size) {
      const double coarse = MetricCoarseLead(mpit);
      pitch = !lead || std::fabs(coarse - pitch) < 1e-9 ? coarse : 0;
    }
    const double speed = compensating ? NoValue : value(11);
    NcCycleTapPitch = pitch;
    if (pitch > 0 && ncread::Usable(speed) && speed > 0) NcCycleFeed = pitch * speed;
  }
}

namespace ncread {

CycleElementFields SaveCycleElementFields(const TFormaProgram::GeomT& e) {
  return {e.Reversed,   e.SpindleCode,  e.CoolantCode, e.ToolShape,   e.ToolRadius, e.ToolValue2,
          e.ToolValue3, e.SpindleSpeed, e.ToolNumber,  e.ProcessName, e.ToolName,   e.NcLine};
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
  e.NcLine = saved.NcLine;
}

namespace {

// The end point of a line or arc element.
kernel::Point MoveEnd(const TFormaProgram::GeomT& e) {
  if (e.ElementType == 2) {
    const double r = std::fabs(e.X2);
    return {e.X1 + r * std::cos(e.Z1), e.Y1 + r * std::sin(e.Z1)};
  }
  return {e.X2, e.Y2};
}

}  // namespace

bool NcCycles::AddCallMoves() {
  if (f_.ProgramElementCount == 0 || !f_.NcCycleActive || f_.NcCycleTopZ == f_.NcCycleBottomZ) return true;
  const TFormaProgram::GeomT* current = f_.CurrentProgramElement;
  if (!current) return true;
  // A modal call drawn again over its own circle starts where the tool
  // is, at the circle's centre, not on the circle.
  const bool onOwnCircle = current == cycleCircle_ && f_.ProgramGeneration == cycleCircleGeneration_;
  const kernel::Point at = onOwnCircle ? kernel::Point{current->X1, current->Y1} : MoveEnd(*current);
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
  // A tap feeds out to the top at its feed; then the tool goes back to the
  // return plane, where it stays for the next line's move.
  double reached = f_.NcCycleBottomZ;
  if (!full && f_.NcCycleTap) {
    if (!vertical(f_.NcCycleBottomZ, f_.NcCycleTopZ, f_.NcCycleFeed)) full = true;
    reached = f_.NcCycleTopZ;
  }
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
  const double back = f_.NcCycleReturnZ;
  if (Usable(back) && f_.NcProgramKind == 3) {
    if (!full && back != reached && !vertical(reached, back, NoValue)) full = true;
    s_.Target.Z = back;
  }
  if (!f_.NcCycleModal) f_.ClearNcCycle();
  return !full;
}

namespace {

// The first of a drilling call's planes and depth that its values leave
// empty ("CYCLE81(10,,2,-5)" leaves RFP), as the control names it; empty
// when it has them all. A value of exactly 9999 is an empty one.
std::string_view MissingCycleValue(std::string_view line) {
  const std::size_t open = line.find('('), close = line.find(')');
  if (open == std::string_view::npos || close == std::string_view::npos || close < open) return "RTP";
  std::string_view values[5];
  std::string_view rest = line.substr(open + 1, close - open - 1);
  for (std::string_view& value : values) {
    const std::size_t comma = rest.find(',');
    value = text::Trim(rest.substr(0, comma));
    if (value == "9999") value = {};
    rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
  }
  if (values[0].empty()) return "RTP";
  if (values[1].empty()) return "RFP";
  if (values[3].empty() && values[4].empty()) return "DP";
  return {};
}

}  // namespace

void NcCycles::ReadCall(const std::string& line, bool refused) {
  // The call's values are the program's lengths: in an inch program the
  // cycle reads them as inches, and its feed in force as well.
  const double unit = s_.Unit;
  f_.ParseCycleCall(line, Usable(s_.Feed) ? s_.Feed / unit : s_.Feed);
  if (refused) {
    f_.ClearNcCycle();
    return;
  }
  const std::string cycle(CallName(line));
  if (cycle.empty() || CycleCallKind(line) == 0) return;
  // A call without its reference plane or depth draws no hole from the
  // value it lacks; one without its return plane draws the hole, and no
  // return, where the control would go back to a plane not known.
  if (const std::string_view missing = MissingCycleValue(line); !missing.empty()) {
    out_.Tell(&TFormaSettings::MessageInfoT::NcCycleValueMissing, cycle + " " + std::string(missing));
    if (missing != "RTP") {
      f_.ClearNcCycle();
      return;
    }
  }
  if (!f_.NcCycleActive) return;
  if (unit != 1) {
    for (double* length : {&f_.NcCycleTopZ, &f_.NcCycleBottomZ, &f_.NcCycleRadius, &f_.NcCycleTapPitch,
                           &f_.NcCycleFeed, &f_.NcCycleReturnZ})
      if (Usable(*length)) *length *= unit;
  }
  if (f_.NcCycleTap && f_.NcCycleFeed == 0 && f_.NcCycleTapPitch > 0 && s_.SpindleSpeed > 0)
    f_.NcCycleFeed = f_.NcCycleTapPitch * s_.SpindleSpeed;
  if (f_.NcCycleTap && (f_.NcCycleFeed == 0 || !Usable(f_.NcCycleFeed))) {
    f_.NcCycleFeed = 0;
    out_.Tell(&TFormaSettings::MessageInfoT::NcTapWithoutFeed, cycle);
  }
  // A return plane below the hole's bottom would plunge: the tool is drawn
  // back to the cycle's safety plane only.
  if (Usable(f_.NcCycleReturnZ) && f_.NcCycleReturnZ < f_.NcCycleBottomZ) {
    out_.Tell(&TFormaSettings::MessageInfoT::NcReturnBelowBottom,
              "RTP " + DataTextServices::FormatNumber(4, f_.NcCycleReturnZ));
    f_.NcCycleReturnZ = f_.NcCycleTopZ;
  }
}

// A call of a program that is not in the file but lives in the control:
// the cycles 701 (circular pocket), 702 (bore milling) and 703 (thread
// milling) that milling programs call with their values in parameters, the
// turning programs' departure 100 and the 840C turning cycles L84 (tapping)
// and L97 (thread). The file is right to call them, so none is a load
// error. The three milling cycles are drawn as a hole cycle at the position
// where they are called (every following position while a modal call is in
// force): rapid to the safety plane, the feed to the bottom and, with a
// diameter, the circle at the bottom. The others move the tool where only
// the control knows, and draw nothing. False for any other program.
bool NcCycles::ControlProgram(const Call& call, double feedInForce) {
  const bool siemens = !call.Name.empty() && call.Name[0] == 'L';
  if (call.Number == "100" || (siemens && (call.Number == "84" || call.Number == "97"))) return true;
  if (call.Number != "701" && call.Number != "702" && call.Number != "703") return false;
  // The parameters' places: #101.. on Fanuc, R1.. on Siemens.
  auto parameter = [&](int place) {
    const auto& table = siemens ? parameters_.Siemens : parameters_.Fanuc;
    const auto found = table.find(std::to_string(siemens ? place : 100 + place));
    return found == table.end() || !Usable(found->second) ? NoValue : found->second;
  };
  const double safety = parameter(2), bottom = parameter(3), diameter = parameter(7);
  // The pocket plunges at its own feed; the others at the one the call
  // line's parameters leave for the circle, else the feed in force.
  double feed = call.Number == "701" ? parameter(4) : NoValue;
  if (feed == NoValue) feed = parameter(5);
  if (feed == NoValue) feed = feedInForce;
  f_.ClearNcCycle();
  if (safety == NoValue || bottom == NoValue) return true;
  f_.NcCycleActive = 1;
  f_.NcCycleModal = call.ModalOnly ? 1 : 0;
  f_.NcCycleTopZ = safety;
  f_.NcCycleBottomZ = bottom;
  f_.NcCycleFeed = feed;
  // Without a diameter the program mills no circle.
  if (diameter != NoValue && diameter > 0) f_.NcCycleRadius = diameter / 2;
  return true;
}

int NcCycles::CallKind(std::string_view line) { return CycleCallKind(line); }

std::string_view NcCycles::CallName(std::string_view line) {
  const std::size_t name = line.find("CYCLE");
  if (name == std::string_view::npos) return {};
  std::size_t end = name;
  while (end < line.size() && std::isalnum(static_cast<unsigned char>(line[end]))) ++end;
  return line.substr(name, end - name);
}

void NcCycles::StartDrill(int kind, double r, double z, bool cycle840C) {
  // A G8x block within a series keeps the series' initial plane: G98 after
  // G99 goes back to where the series began, not to the R plane it stands
  // on.
  const double initial = drill_.Active ? drill_.Initial : s_.Target.Z;
  auto parameter = [this](const std::string& number) {
    const auto found = parameters_.Siemens.find(number);
    return found == parameters_.Siemens.end() ? NoValue : found->second;
  };
  drill_.Kind = kind;
  drill_.Initial = initial;
  drill_.Feed = s_.Feed;
  drill_.Siemens = cycle840C && r == NoValue;
  if (drill_.Siemens) {
    drill_.R = parameter("2");
    drill_.Bottom = parameter("3");
    drill_.Retract = parameter("10");
    // A plane set beyond the store's range leaves the holes unknown.
    for (const char* number : {"2", "3", "10"})
      if (const auto found = parameters_.Siemens.find(number);
          found != parameters_.Siemens.end() && !Usable(found->second)) {
        out_.Tell(&TFormaSettings::MessageInfoT::NcValueOutOfRange,
                  std::string("R") + number + "=" + DataTextServices::FormatNumber(4, found->second));
        drill_.Bottom = NoValue;
      }
  } else {
    drill_.Retract = NoValue;
    UpdateDrill(r, z);
  }
  if (drill_.R == NoValue) drill_.R = initial;
  drill_.Active = Usable(drill_.R) && Usable(drill_.Bottom);
  if (!drill_.Active) return;
  // The 840C tap runs at its pitch R9 times the spindle speed; the Fanuc one
  // at its F.
  if (kind == 84 && drill_.Siemens) {
    const double pitch = parameter("9");
    drill_.Feed = Usable(pitch) && s_.SpindleSpeed > 0 ? std::fabs(pitch) * s_.SpindleSpeed : 0;
  }
  if (kind == 84 && (drill_.Feed == 0 || !Usable(drill_.Feed))) {
    drill_.Feed = 0;
    out_.Tell(&TFormaSettings::MessageInfoT::NcTapWithoutFeed, "G84");
  }
  // A return plane below the hole's bottom would plunge: the tool is drawn
  // back to the R plane only.
  if (Usable(drill_.Retract) && drill_.Retract < drill_.Bottom) {
    out_.Tell(&TFormaSettings::MessageInfoT::NcReturnBelowBottom,
              "R10=" + DataTextServices::FormatNumber(4, drill_.Retract));
    drill_.Retract = drill_.R;
  }
}

void NcCycles::UpdateDrill(double r, double z) {
  if (Usable(r)) drill_.R = s_.Absolute ? r + s_.Offset.Z : Usable(drill_.Initial) ? drill_.Initial + r : NoValue;
  if (Usable(z)) drill_.Bottom = s_.Absolute ? z + s_.Offset.Z : Usable(drill_.R) ? drill_.R + z : NoValue;
  // The 840C tap keeps the feed of its pitch.
  if (!(drill_.Kind == 84 && drill_.Siemens)) drill_.Feed = s_.Feed;
}

// Positions at X, Y at rapid and drills there: rapid to R, the feed to the
// bottom, the return to the R plane (G99), the starting plane (G98) or the
// 840C retract plane.
bool NcCycles::Drill(double x, double y) {
  s_.Start = s_.Target;
  TakeCoordinate(s_.Target.X, x, s_.Absolute, s_.Offset.X);
  TakeCoordinate(s_.Target.Y, y, s_.Absolute, s_.Offset.Y);
  if (s_.Target.X == NoValue || s_.Target.Y == NoValue) return true;
  if (s_.Start.X == NoValue) s_.Start.X = s_.Target.X;
  if (s_.Start.Y == NoValue) s_.Start.Y = s_.Target.Y;
  double z = s_.Target.Z == NoValue ? drill_.R : s_.Target.Z;
  s_.Start.Z = s_.Target.Z = z;
  auto move = [&](double x1, double y1, double z1, double x2, double y2, double z2, double feed) {
    if (x1 == x2 && y1 == y2 && z1 == z2) return true;
    TFormaProgram::GeomT* made = out_.NewMove();
    if (!made) return false;
    TFormaProgram::GeomT& e = *made;
    e.Feed = feed;
    e.ElementType = 1;
    e.X1 = x1;
    e.Y1 = y1;
    e.X2 = x2;
    e.Y2 = y2;
    e.Z1 = z1;
    e.Z2 = z2;
    return true;
  };
  const double px = s_.Target.X, py = s_.Target.Y;
  const double back = Usable(drill_.Retract) ? drill_.Retract
                      : s_.ReturnToR || !Usable(drill_.Initial) ? drill_.R
                                                                : std::max(drill_.Initial, drill_.R);
  const bool feedOut = drill_.Kind == 85 || drill_.Kind == 89;
  // A tap feeds out at its feed: the Fanuc one to its return plane, as
  // LinuxCNC's interpreter runs it, the 840C one to the R plane and then at
  // rapid to R10.
  const bool tap = drill_.Kind == 84;
  const double tapOut = tap && drill_.Siemens ? drill_.R : back;
  if (!move(s_.Start.X, s_.Start.Y, z, px, py, z, NoValue) || !move(px, py, z, px, py, drill_.R, NoValue) ||
      !move(px, py, drill_.R, px, py, drill_.Bottom, drill_.Feed) ||
      (tap && !move(px, py, drill_.Bottom, px, py, tapOut, drill_.Feed)) ||
      !move(px, py, tap ? tapOut : drill_.Bottom, px, py, back, feedOut ? drill_.Feed : NoValue))
    return false;
  s_.Target.Z = back;
  s_.Start = s_.Target;
  return true;
}

}  // namespace ncread
