// The process interpreter: the line loop over the process list with its key
// tables, the tool state, the checks of a milling LABEL line, the project
// settings lines and the closing steps. The moves a LABEL line makes are in
// label_moves.cpp.
#include <cmath>
#include <limits>
#include <numbers>
#include <stdexcept>
#include <string_view>

#include "contours/geom_form.h"
#include "core/daten_form.h"
#include "core/geometry_kernel.h"
#include "core/novalue.h"
#include "core/text.h"
#include "machining/contour_index.h"
#include "machining/pass_depths.h"
#include "machining/program_form.h"
#include "machining/refusal_text.h"
#include "machining/rounding.h"
#include "machining/row_messages.h"
#include "machining/row_travel.h"

namespace {

bool Given(double v) { return v != NoValue; }

bool Has(std::string_view upper, std::string_view key) { return upper.find(key) != std::string_view::npos; }

// The trimmed text after the first "=" of the line, in its own letter case.
std::string TextAfterEquals(std::string_view line) {
  const auto eq = line.find('=');
  if (eq == std::string_view::npos) return {};
  return std::string(text::Trim(line.substr(eq + 1)));
}

// Up to 254 values read by the last keyword call, ending at the first absent one.
std::vector<double> LabelValues(const TFormaDaten& daten) {
  std::vector<double> values;
  for (int k = 1; k <= 254; ++k) {
    const double v = daten.Values[static_cast<std::size_t>(k)];
    if (!Given(v)) break;
    values.push_back(v);
  }
  return values;
}

// A feed of 0 < f <= 1 is per revolution while a spindle speed is set.
double FeedPerMinute(double feed, std::int32_t spindleSpeed) {
  if (spindleSpeed > 0 && feed > 0 && feed <= 1) return RoundHalfEven(spindleSpeed * feed);
  return feed;
}

}  // namespace

void TFormaProgram::ResetCycleValues() {
  ProcessRun.Cycle = CycleValuesT{};
  ActiveTool.HoleCycle = 0;
}

void TFormaProgram::SetToolShape(double& Shape, double& Value1, double& Value2, double& Value3, double D, double A,
                                 double L) {
  Shape = Value1 = Value2 = Value3 = 0;
  if (Given(D)) Shape = 1;
  if (Given(A)) Shape = 2;
  if (Given(L)) Shape = 3;
  constexpr double degree = tolerance::kDegree;
  if (Shape == 1) {
    Value1 = std::fabs(D) / 2;
  } else if (Shape == 2) {
    const double a = std::fabs(A);
    if (!(a > 90 && a < 180)) {
      Shape = 0;
      return;
    }
    // The tip length of a drill of point angle a.
    Value1 = std::fabs(D) / 2 / std::tan(a / 2 * degree);
    if (D < 0) Value1 = -Value1;
    Value2 = std::fabs(D) / 2;
  } else if (Shape == 3) {
    const double l = std::fabs(L);
    if (l == 0 || l > 100 || D == A) return;
    Value1 = D * degree;
    Value2 = A * degree;
    Value3 = l;
  }
}

void TFormaProgram::ChangeTool(const std::string& Name) {
  if (ProgramElementCount > 0) {
    const GeomT* last = ProgramElement(ProgramElementCount);
    if (last && text::EqualsIgnoreCaseAscii(last->ToolName.view(), Name)) {
      if (const auto end = kernel::EndPoint({last->ElementType, last->X1, last->Y1, last->X2, last->Y2, last->Z1})) {
        ActiveTool.LastX = end->x;
        ActiveTool.LastY = end->y;
      }
      return;
    }
  }
  NewTool(Name);
}

void TFormaProgram::NewTool(const std::string& Name) {
  const std::int32_t number = ActiveTool.ToolNumber;
  ResetModalState();
  // A number read at the top of the range stays there rather than wrapping.
  ActiveTool.ToolNumber = number < std::numeric_limits<std::int32_t>::max() ? number + 1 : number;
  ActiveTool.ToolName = Name;
}

void TFormaProgram::StartProcessRun() {
  ResetBlank();
  ClearProgram();
  ResetRunState();
  // Depth passes an earlier run built are made anew, so that none carries
  // the depths of an earlier process table. They are known only while the
  // store is unchanged since that run: a compilation has replaced them.
  TFormaGeom& geom = *FormaGeom;
  if (depthPassesKnown_ && geom.Generation == depthPassGeneration_)
    for (std::int32_t contour : builtDepthPasses_) geom.DeleteContourElements(contour);
  builtDepthPasses_.clear();
  depthPassesKnown_ = false;
  depthPassRuns_.clear();
  rowTravels_.clear();
  highestRetractZ_ = travel::kNoRow;
  rowFirstElement_ = 1;
  // Contours may have been renumbered since the last run without a change
  // of generation: the index is built afresh once per run.
  contours_->Invalidate();
  contours_->Sync(geom);
}

void TFormaProgram::ResetRunState() {
  ResetCycleValues();
  ResetModalState();
  ProcessRun.NumberText.clear();
  ProcessRun.Why.clear();
  ProcessRun.ToolNumberRead = false;
  ActiveTool.ToolIndex = 0;
  ActiveTool.ProcessName.clear();
  ActiveTool.ToolName.clear();
  ProcessRun.SavedShape = ProcessRun.SavedValue1 = ProcessRun.SavedValue2 = ProcessRun.SavedValue3 = 0;
  ProcessRun.MirrorMode = NoValue;
  SpindleLimit = 0;
  TFormaDaten& daten = *FormaDaten;
  for (std::size_t k = 1; k <= 254; ++k) {
    daten.Values[k] = NoValue;
    daten.Variables[k] = 0;
  }
}

void TFormaProgram::RunProcessTable(const std::vector<std::string>& List, std::string& Error) {
  Error.clear();
  bool settingsRead = false;
  if (ProjectType != 0) {
    StartProcessRun();
    // The leads of a contour serve every row that cuts it, so their sizes
    // are read first, in a pass over the list that makes no moves.
    leadPlanner_.emplace(*contours_, *FormaGeom, LeadSizesOf(List));
    if (ReadProcessList(List, Error)) {
      ReadSettingsLines();
      settingsRead = true;
    }
  }
  std::shared_ptr<leads::ProgramLeadsT> left =
      leadPlanner_ ? std::move(*leadPlanner_).Finish() : std::make_shared<leads::ProgramLeadsT>();
  leadPlanner_.reset();
  left->TravelZ = RaiseRowTravels();
  Leads = std::move(left);

  if (!Error.empty()) {
    if (!ProcessRun.NumberText.empty()) Error = ProcessRun.NumberText;
    if (!ActiveTool.ToolName.empty()) Error += " / " + ActiveTool.ProcessName;
    Error = rowmessage::Stop(Error, ProcessRun.Why);
  }
  ResetModalState();
  ClearPickedElement();
  ClearEquidistantElements();
  FinalizeProgram();
  // A run stopped by an error has not read the settings lines; the blank is
  // still shown, without the spindle limit and the path transformations.
  if (!Error.empty() && !settingsRead) ReadBlankAfterError();
  if (ProjectType == 2 || ProjectType == 3) SettleBlank();
  if (ProjectType != 0) {
    depthPassGeneration_ = FormaGeom->Generation;
    depthPassesKnown_ = true;
  }
}

leads::SizesT TFormaProgram::LeadSizesOf(const std::vector<std::string>& List) {
  leads::SizesT sizes;
  if (ProjectType != 3) return sizes;
  // The pass makes no moves: the tool of the last row that would make them
  // stands for the last move's.
  std::string lastTool;
  std::string own;
  std::string upper;
  std::vector<double> labels;
  CycleValuesT c;
  bool end = false;
  for (std::size_t i = 0; i < List.size() && !end; ++i) {
    if (!PadProcessLine(List, i, own, upper, end)) continue;
    const LineResult result = ProcessLine(own, upper);
    if (result == LineResult::Stop) break;
    if (result == LineResult::Tool) {
      std::string name = TextAfterEquals(own);
      if (!text::EqualsIgnoreCaseAscii(lastTool, name)) NewTool(name);
      TakeTool(std::move(name));
    } else if (result == LineResult::MillingRow) {
      if (!CheckMillingRow(upper, labels, c)) break;
      NoteRowSizes(labels, c, sizes, lastTool);
    }
  }
  ResetRunState();
  return sizes;
}

leads::PlannerT& TFormaProgram::Planner() {
  if (!leadPlanner_) throw std::logic_error("the leads are planned only while the interpreter runs");
  return *leadPlanner_;
}

bool TFormaProgram::PadProcessLine(const std::vector<std::string>& List, std::size_t Index, std::string& own,
                                   std::string& upper, bool& End) {
  const std::string& line = List[Index];
  lineIndex_ = Index;
  currentLine_ = line;
  if (line.empty()) return false;
  own.assign(" ").append(line).append(" ");
  if (own.starts_with(" //")) {
    End = true;
    return false;
  }
  if (own.starts_with(" / ") || text::Trim(line).empty()) return false;
  upper = text::UpperAscii(own);
  return true;
}

bool TFormaProgram::ReadProcessList(const std::vector<std::string>& List, std::string& Error) {
  std::string own;
  std::string upper;
  bool end = false;
  for (std::size_t i = 0; i < List.size() && !end; ++i) {
    Error.clear();
    if (!PadProcessLine(List, i, own, upper, end)) continue;
    Error = List[i];
    LineResult result = ProcessLine(own, upper);
    if (result == LineResult::Tool) {
      std::string name = TextAfterEquals(own);
      ChangeTool(name);
      TakeTool(std::move(name));
      result = LineResult::Next;
    } else if (result == LineResult::MillingRow) {
      result = MillingLabel(upper) ? LineResult::Next : LineResult::Stop;
    } else if (result == LineResult::Toolless) {
      // The row makes no move, every program leaves it out, the other rows
      // are made.
      Planner().Refuse(i, rowmessage::Row(rowmessage::RowName(text::Trim(currentLine_), ActiveTool.ProcessName),
                                          rowmessage::Why({.reason = rowmessage::Id::NeedsTool})));
      result = LineResult::Next;
    }
    if (result == LineResult::Next) Error.clear();
    if (result == LineResult::Stop) return false;
  }
  return true;
}

void TFormaProgram::TakeTool(std::string Name) {
  ActiveTool.ToolName = std::move(Name);
  ++ActiveTool.ToolIndex;
  ResetCycleValues();
}

TFormaProgram::LineResult TFormaProgram::ProcessLine(const std::string& own, const std::string& upper) {
  TFormaDaten& daten = *FormaDaten;
  ToolActivT& tool = ActiveTool;

  if (Has(upper, " N=")) {
    std::string_view number = text::Trim(own);
    number = number.substr(0, number.find(' '));
    number.remove_prefix(text::ByteIndex(number, 2));
    ProcessRun.NumberText = number;
  }
  if (Has(upper, "NAME=")) {
    tool.ProcessName = TextAfterEquals(own);
    ResetCycleValues();
    return LineResult::Next;
  }
  if (Has(upper, "TOOL=")) {
    return TextAfterEquals(own).empty() ? LineResult::Next : LineResult::Tool;
  }
  if (Has(upper, " T=")) {
    const double v = daten.GetKeywordValue(upper, " T=");
    if (Given(v)) {
      tool.ToolNumber = RoundToInt32(std::fabs(v));
      ProcessRun.ToolNumberRead = true;
      return LineResult::Next;
    }
  }
  if (Has(upper, " Q=")) {
    if (Given(daten.GetKeywordValue(upper, " Q="))) {
      const double d = daten.Values[1], a = daten.Values[2], l = daten.Values[3];
      ProcessRun.MirrorMode = daten.Values[4];
      SetToolShape(tool.ToolShape, tool.ToolRadius, tool.ToolValue2, tool.ToolValue3, d, a, l);
      ProcessRun.SavedShape = tool.ToolShape;
      ProcessRun.SavedValue1 = tool.ToolRadius;
      ProcessRun.SavedValue2 = tool.ToolValue2;
      ProcessRun.SavedValue3 = tool.ToolValue3;
      return LineResult::Next;
    }
  }
  // Constant surface speed on or off: nothing of the tool path depends on it.
  if (Has(upper, " G=") && Given(daten.GetKeywordValue(upper, " G="))) return LineResult::Next;
  if (Has(upper, " S=")) {
    const double s = daten.GetKeywordValue(upper, " S=");
    if (Given(s)) {
      const double diameter = daten.Values[2];
      tool.SpindleSpeed = RoundToInt32(std::fabs(s));
      if (Given(diameter)) {
        // A cutting speed in m/min and the diameter it applies at.
        if (diameter == 0) {
          ProcessRun.Why = rowmessage::Why(
              {.value = "S=" + refusal::Number(s) + " 0", .reason = rowmessage::Id::CuttingSpeedNeedsDiameter});
          return LineResult::Stop;
        }
        // In double: the speed times 1000 passes the integer's range long
        // before the speed does.
        tool.SpindleSpeed =
            RoundToInt32(10 * std::nearbyint(tool.SpindleSpeed * 1000.0 / std::numbers::pi / diameter / 10));
      }
      return LineResult::Next;
    }
  }
  if (Has(upper, " M=")) {
    if (Given(daten.GetLetteredValue(upper, " M=", 'M'))) {
      for (std::size_t k = 1; k <= DataTextServices::ValueCount; ++k) {
        const double m = daten.Values[k];
        if (!Given(m)) break;
        if (m == 3 || m == 4) tool.SpindleCode = static_cast<std::uint8_t>(m);
        if (m == 7 || m == 8 || m == 27) tool.CoolantCode = static_cast<std::uint8_t>(m);
      }
      return LineResult::Next;
    }
  }
  // Contours with no tool named before them: the programs would write the
  // row's moves with nothing computed or checked for a tool.
  if (tool.ToolName.empty() && Has(upper, " LABEL=")) return LineResult::Toolless;
  if (tool.ToolName.empty()) return LineResult::Next;

  if (ProjectType == 2) {
    if (Has(upper, " F=")) {
      const double f = daten.GetKeywordValue(upper, " F=");
      if (Given(f)) tool.Feed = std::fabs(f);
    }
    if (Has(upper, " LABEL=")) {
      const double first = daten.GetKeywordValue(upper, " LABEL=");
      if (!LabelReadable(first)) return LineResult::Stop;
      const std::vector<double> labels = LabelValues(daten);
      // A row whose nose cannot follow its contour makes no move; every
      // program leaves it out with the same message.
      if (std::string refused = TurningRowRefusal(labels); !refused.empty()) {
        Planner().Refuse(lineIndex_, std::move(refused));
        return LineResult::Next;
      }
      return MachineTurningLabels(labels) ? LineResult::Next : LineResult::Stop;
    }
    return LineResult::Finished;
  }

  if (ProjectType == 3) {
    if (Has(upper, " FV=")) {
      const double f = daten.GetKeywordValue(upper, " FV=");
      if (Given(f)) tool.Feed = FeedPerMinute(std::fabs(f), tool.SpindleSpeed);
    }
    if (Has(upper, " FH=")) {
      const double f = daten.GetKeywordValue(upper, " FH=");
      if (Given(f)) tool.FeedHorizontal = FeedPerMinute(std::fabs(f), tool.SpindleSpeed);
    }
    CycleValuesT& c = ProcessRun.Cycle;
    struct CycleKey {
      std::string_view key;
      double CycleValuesT::*value;
      bool absolute;
    };
    static constexpr CycleKey keys[] = {
        {" CN=", &CycleValuesT::CN, true},   {" CM=", &CycleValuesT::CM, true},
        {" CZ0=", &CycleValuesT::CZ0, false}, {" CZ1=", &CycleValuesT::CZ1, true},
        {" CZ2=", &CycleValuesT::CZ2, false}, {" CZ3=", &CycleValuesT::CZ3, false},
        {" CI=", &CycleValuesT::CI, true},   {" CD=", &CycleValuesT::CD, true},
    };
    for (const CycleKey& k : keys) {
      if (!Has(upper, k.key)) continue;
      const double v = daten.GetKeywordValue(upper, k.key);
      if (Given(v)) {
        c.*k.value = k.absolute ? std::fabs(v) : v;
        // A cycle number starts with full-depth plunges until CI says otherwise.
        if (k.value == &CycleValuesT::CN) c.CI = 0;
      }
      return LineResult::Next;
    }
    if (Has(upper, " LABEL=")) return LineResult::MillingRow;
    return LineResult::Finished;
  }
  return LineResult::Finished;
}

bool TFormaProgram::LabelReadable(double First) {
  if (!ProcessRun.ToolNumberRead) {
    ProcessRun.Why = rowmessage::Why({.value = "T", .reason = rowmessage::Id::NeedsToolNumber});
    return false;
  }
  if (!Given(First)) {
    ProcessRun.Why = rowmessage::Why({.value = "LABEL", .reason = rowmessage::Id::NeedsLabel});
    return false;
  }
  return true;
}

bool TFormaProgram::CheckMillingRow(const std::string& upper, std::vector<double>& Labels, CycleValuesT& Cycle) {
  TFormaDaten& daten = *FormaDaten;
  ToolActivT& tool = ActiveTool;
  const double first = daten.GetKeywordValue(upper, " LABEL=");
  if (!LabelReadable(first)) return false;
  std::vector<double> labels = LabelValues(daten);
  // The sign of a milling label means nothing.
  for (double& n : labels) n = std::fabs(RoundHalfEven(n));

  CycleValuesT c = ProcessRun.Cycle;
  if (PanelOption.Visible && ButtonRapid.Tag == 1) c.CI = 0;
  // Each check that stops the run says the value and what it must be.
  using rowmessage::Id;
  auto stop = [this](std::string value, Id why) {
    ProcessRun.Why = rowmessage::Why({.value = std::move(value), .reason = why});
    return false;
  };
  auto number = [](double v) { return refusal::Number(v); };
  if (tool.SpindleSpeed == 0 || tool.SpindleSpeed == 65535)
    return stop(tool.SpindleSpeed == 0 ? "S=0" : "S", Id::NeedsSpindleSpeed);
  if (!Given(c.CZ0)) return stop("CZ0", Id::NeedsSurface);
  if (!Given(c.CZ1) || c.CZ1 == 0) return stop(Given(c.CZ1) ? "CZ1=0" : "CZ1", Id::NeedsSafetyDistance);
  if (!Given(c.CZ2)) c.CZ2 = 0;
  const double depth = std::fabs(c.CZ2);
  c.CZ2 = c.CZ0 - depth;
  c.CI = std::fabs(c.CI);
  c.CM = std::fabs(c.CM);
  c.CD = std::fabs(c.CD);
  // The safety distance and the retract plane every program writes: the
  // retract plane no lower than the safety plane the tool goes down to.
  c.CZ1 = travel::SafetyDistance(c.CZ1);
  c.CZ3 = travel::RetractPlane(c.CZ3, Given(c.CZ3), c.CZ0 + c.CZ1);
  const double full = c.CZ1 + c.CZ0 - c.CZ2;
  if (c.CI == 0 || c.CI > full) c.CI = full;
  if (!Given(c.CD)) c.CD = 0;

  const double cn = RoundHalfEven(c.CN);
  if ((cn == 85 || cn == 86) && c.CD / 2 < tool.ToolRadius)
    return stop("CD=" + number(c.CD) + " < D" + number(2 * tool.ToolRadius), Id::CircleSmallerThanTool);
  if ((cn == 81 || cn == 82 || cn == 83 || cn == 85 || cn == 91 || cn == 92) && tool.Feed == 0)
    return stop("FV=0", Id::NeedsPlungingFeed);
  if ((cn == 85 || cn == 86 || cn == 87 || cn == 91 || cn == 92) && tool.FeedHorizontal == 0)
    return stop("FH=0", Id::NeedsHorizontalFeed);
  // The passes are those the NC program makes; a row that makes more than
  // the program holds is an error of its line.
  auto tooMany = [&](double count) { return stop(passes::TooManyPassesValue(c.CI, count), Id::TooManyPasses); };
  if (c.CN == 91 || c.CN == 92) {
    passes::ContourPassesT made = passes::ContourPassDepths(c.CZ0, depth, c.CI);
    if (made.Count > passes::kMostPasses) return tooMany(made.Count);
    ProcessRun.ChainDepths = std::move(made.Depths);
  }
  if (c.CN == 93)
    if (const double count = passes::DepthContourPassCount(c.CZ1, depth, c.CI); count > passes::kMostPasses)
      return tooMany(count);
  Labels = std::move(labels);
  Cycle = c;
  return true;
}

bool TFormaProgram::MillingLabel(const std::string& upper) {
  std::vector<double> labels;
  CycleValuesT c;
  if (!CheckMillingRow(upper, labels, c)) return false;
  ToolActivT& tool = ActiveTool;
  const double cn = RoundHalfEven(c.CN);
  // A tap cuts at one pitch a turn: without a pitch no program can tap. The
  // row makes no move, every program leaves it out, the other rows are
  // made.
  if (cn == 84 && (!Given(c.CM) || c.CM == 0)) {
    const std::string row = rowmessage::RowName(text::Trim(currentLine_), tool.ProcessName);
    Planner().Refuse(lineIndex_,
                     rowmessage::Row(row, rowmessage::Why({.value = "CM=0", .reason = rowmessage::Id::TapNeedsPitch})));
    return true;
  }
  const bool holes = cn >= 81 && cn <= 87;
  if (holes) {
    if (!AddHoleCycleRecord()) {
      ProcessRun.Why = rowmessage::Why(
          {.value = "LABEL", .reason = rowmessage::Id::HoleCyclesFull, .named = std::to_string(HoleCycleCount)});
      return false;
    }
    tool.HoleCycle = HoleCycleCount;
    // Every program taps at the speed times the pitch, whatever FV says.
    const double feed = cn == 84 ? tool.SpindleSpeed * c.CM : tool.Feed;
    *CurrentHoleCycle = {c.CD, feed, tool.FeedHorizontal, c.CM, c.CN, c.CZ0, c.CZ1, c.CZ2, c.CZ3, c.CI};
  }
  ProcessRun.Label = c;
  contours_->Sync(*FormaGeom);
  rowFirstElement_ = ProgramElementCount + 1;
  if (holes) {
    highestRetractZ_ = std::max(highestRetractZ_, c.CZ3);
    return MachineHoleLabels(labels);
  }
  // A contour row that its tool cannot cut along its leads makes no move;
  // every program leaves it out with the same message.
  if (c.CN == 91 || c.CN == 92 || c.CN == 93) {
    std::string refused = ContourRowRefusal(labels, c.CN == 93, c.CZ1);
    if (!refused.empty()) {
      Planner().Refuse(lineIndex_, std::move(refused));
      return true;
    }
  }
  if (c.CN == 91 || c.CN == 92 || c.CN == 93) highestRetractZ_ = std::max(highestRetractZ_, c.CZ3);
  if (c.CN == 93) return MachineDepthPassLabels(labels);
  if (c.CN == 91 || c.CN == 92) return MachineChainLabels(labels);
  return true;
}

// Reads the blank keys of one upper-cased, padded settings line.
void TFormaProgram::ReadBlankKeys(const std::string& upper, bool turningKeys, bool millingKeys) {
  TFormaDaten& daten = *FormaDaten;
  auto read = [&](std::string_view key, double& target) {
    if (!Has(upper, key)) return;
    const double v = daten.GetKeywordValue(upper, key);
    if (Given(v)) target = v;
  };
  auto readWidth = [&](std::string_view key) {
    if (!Has(upper, key)) return;
    const double w = daten.GetKeywordValue(upper, key);
    if (!Given(w)) return;
    BlankMin.Y = -std::fabs(w) / 2;
    BlankMax.Y = std::fabs(w) / 2;
  };
  if (turningKeys) {
    read(" V1=", BlankMin.X);
    read(" V2=", BlankMax.X);
    readWidth(" W=");
    readWidth(" W");
  }
  if (millingKeys) {
    read(" X1=", BlankMin.X);
    read(" X2=", BlankMax.X);
    read(" Y1=", BlankMin.Y);
    read(" Y2=", BlankMax.Y);
    read(" Z1=", BlankMin.Z);
    read(" Z2=", BlankMax.Z);
  }
}

void TFormaProgram::ReadSettingsLines() {
  TFormaDaten& daten = *FormaDaten;
  std::string upper;
  for (const std::string& line : ProjectSettingsList) {
    if (text::Trim(line).starts_with('/')) continue;
    upper = text::UpperAscii(" " + line + " ");
    if (Has(upper, " SMAX")) {
      const double withEquals = daten.GetKeywordValue(upper, " SMAX=");
      const double withBlank = daten.GetKeywordValue(upper, " SMAX");
      const double limit = Given(withEquals) && withEquals > 0 ? withEquals
                           : Given(withBlank) && withBlank > 0 ? withBlank
                                                               : 0;
      if (limit > 0) {
        LimitSpindleSpeed(RoundToInt32(limit));
        continue;
      }
    }
    // A path transformation is no blank line: "trans w5" shifts the path and
    // leaves the blank alone.
    if (Has(upper, " TRANS")) {
      double dx = 0, dy = 0;
      for (auto [key, target] : {std::pair<std::string_view, double*>{" V", &dx}, {" W", &dy}, {" X", &dx},
                                 {" Y", &dy}}) {
        const double v = daten.GetKeywordValue(upper, key);
        if (Given(v)) *target = v;
      }
      ShiftPath(dx, dy);
      continue;
    }
    if (Has(upper, " ROTATE")) {
      double angle = 0, cx = 0, cy = 0;
      for (auto [key, target] : {std::pair<std::string_view, double*>{" A", &angle}, {" X", &cx}, {" Y", &cy}}) {
        const double v = daten.GetKeywordValue(upper, key);
        if (Given(v)) *target = v;
      }
      RotatePath(angle, cx, cy);
      continue;
    }
    ReadBlankKeys(upper, true, true);
    OrderBlank();
  }
}

void TFormaProgram::OrderBlank() {
  auto order = [](double& low, double& high) {
    if (std::fabs(low) != NoValue && std::fabs(high) != NoValue && low > high) std::swap(low, high);
  };
  order(BlankMin.X, BlankMax.X);
  order(BlankMin.Y, BlankMax.Y);
  order(BlankMin.Z, BlankMax.Z);
}

void TFormaProgram::SettleBlank() {
  if (std::fabs(BlankMin.Z) == NoValue) BlankMin.Z = 0;
  if (std::fabs(BlankMax.Z) == NoValue) BlankMax.Z = 0;
  BlankValid = BlankMin.X < BlankMax.X && BlankMin.Y < BlankMax.Y && BlankMin.Z <= BlankMax.Z;
}

void TFormaProgram::LimitSpindleSpeed(std::int32_t limit) {
  SpindleLimit = limit;
  if (ProjectType != 3) return;
  // Each hole cycle record is scaled once, by the first element over the
  // limit that points to it.
  std::vector<bool> scaled(static_cast<std::size_t>(HoleCycleCount) + 1, false);
  for (std::int32_t i = 1; i <= ProgramElementCount; ++i) {
    GeomT* e = ProgramElement(i);
    if (!e || e->SpindleSpeed == 0 || e->SpindleSpeed == 65535 || e->SpindleSpeed <= limit) continue;
    const double ratio = static_cast<double>(limit) / e->SpindleSpeed;
    e->SpindleSpeed = limit;
    if (e->Feed != NoValue) e->Feed *= ratio;
    HoleCycleT* h = HoleCycleRecord(e->HoleCycle);
    if (!h || scaled[static_cast<std::size_t>(e->HoleCycle)]) continue;
    scaled[static_cast<std::size_t>(e->HoleCycle)] = true;
    if (h->Feed != NoValue) h->Feed *= ratio;
    if (h->FeedHorizontal != NoValue) h->FeedHorizontal *= ratio;
  }
}

void TFormaProgram::ReadProjectBlank() {
  ResetBlank();
  ReadBlankAfterError();
  OrderBlank();
  SettleBlank();
}

void TFormaProgram::ReadBlankAfterError() {
  std::string upper;
  for (const std::string& line : ProjectSettingsList) {
    if (text::Trim(line).starts_with('/')) continue;
    upper = text::UpperAscii(" " + line + " ");
    if (Has(upper, " TRANS") || Has(upper, " ROTATE")) continue;
    ReadBlankKeys(upper, ProjectType == 2, ProjectType == 3);
  }
}
