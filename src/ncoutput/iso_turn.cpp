// The ISO turning generator: program frame, the per-process state read from
// the process list, tool changes, and the machining block of every label
// with its contour moves, tapping and thread cycles.
#include "ncoutput/iso_turn.h"

#include <charconv>
#include <cmath>
#include <numbers>

#include "contours/geom_form.h"
#include "core/geometry_kernel.h"
#include "core/segments.h"
#include "core/tolerances.h"
#include "core/text.h"
#include "machining/contour_index.h"
#include "machining/contour_leads.h"
#include "machining/row_messages.h"
#include "machining/turn_form.h"
#include "machining/turn_leftover.h"
#include "machining/turn_moves.h"
#include "ncoutput/process_line_reader.h"

namespace nc {

namespace {

bool Given(double v) { return v != NoValue; }
std::string Fmt0(double v) { return DataTextServices::FormatNumber(0, v); }
std::string Fmt3(double v) { return DataTextServices::FormatNumber(3, v); }

// Coordinates closer than this are the same on the control: a word is
// written for a coordinate that changes by this or more.
using tolerance::kIsoCoordinateChange;

using GeomT = TFormaGeom::GeomT;
using CycleT = DataTextServices::CycleT;

// A thread record's values by number.
enum ThreadValue {
  kZ1 = 10, kR1 = 11, kZ2 = 12, kR2 = 13,
  kLastZ1 = 18, kLastR1 = 19, kLastZ2 = 20, kLastR2 = 21,
  kPitch = 23, kDepth = 24, kPasses = 25, kRunIn = 27, kRunOut = 28,
};

struct EndsT {
  double Z1 = 0, R1 = 0, Z2 = 0, R2 = 0;
};

EndsT EndsOf(const GeomT& e) {
  EndsT p;
  const auto& g = e.Geometry;
  GeometryKernel::ElementStartEndPoints(e.ElementType, g[0], g[1], g[2], g[3], g[4], p.Z1, p.R1, p.Z2, p.R2);
  return p;
}

// The value a number written with 3 decimals stands for on the control.
double Written3(double v) {
  const std::string text = Fmt3(v);
  double out = 0;
  std::from_chars(text.data(), text.data() + text.size(), out);
  return out;
}

class TurningProgram {
public:
  explicit TurningProgram(const GeneratorInput& in)
      : in_(in), fanuc_(in.Control == PostProcessor::Fanuc), c840d_(in.Control == PostProcessor::Siemens840D) {}
  GeneratorResult Run();

private:
  void Add(std::string line) {
    if (line.find('{') != std::string::npos && line.find('}') != std::string::npos)
      placeholders_.push_back(lines_.size());
    lines_.push_back(std::move(line));
  }
  // A comment block in the control's form: the 840D reads none in "(...)".
  std::string CommentLine(std::string_view text) const {
    return c840d_ ? "0 ; " + CommentText(text, false) : "0 (" + CommentText(text, true) + ")";
  }
  void Comment(std::string_view text) { Add(CommentLine(text)); }
  bool Refuse(std::string reason) {
    refusal_ = std::move(reason);
    return false;
  }
  // Refuses the row with the value that does not fit and why.
  bool RefuseRow(const std::string& value, rowmessage::Id why) {
    return Refuse(rowmessage::Row(ProcessWhere(), rowmessage::Why({.value = value, .reason = why})));
  }
  // The head of a refusal: the label line, with the process's name.
  std::string ProcessWhere() const {
    return rowmessage::RowName(labelLine_, processName_);
  }
  bool WriteTurningHeaderComments();
  bool WriteTurningToolList();
  bool ReadLine(const std::string& line);
  void ToolChange(double t);
  bool SpindleSpeed(std::string_view line);
  bool MachiningBlock(std::string_view line);
  bool MachineLabel(double label, bool first);
  // What the roughing of a label's contour leaves, named at the row; and
  // what the rows before left, cut down by the row's moves.
  void NameLeftovers(double label);
  void MeetLeftStock(const std::vector<turn_moves::MoveT>& moves);
  // At the row's end: the panel's notes of the row, and what it leaves
  // becomes stock for the rows after it.
  void TellLeftStock();
  bool ContourMove(const GeomT& e, const turn_moves::MoveT& m);
  // The moves that switch compensation on before the first cut and off
  // after the last.
  bool LeadIn(const GeomT& e, const turn_moves::MoveT& m);
  void LeadOut(const GeomT& e, const turn_moves::MoveT& m);
  // " F" with the feed in force when it is not the one last written; none
  // for a rapid.
  std::string FeedText(bool rapid);
  void Tapping(const GeomT& e, const EndsT& p);
  void Thread(std::int32_t k, const GeomT& e, const CycleT& record);
  const CycleT* ThreadRecord(const GeomT& e) const;
  void StartPosition();
  void Departure() { Add(fanuc_ ? "0 M98 P100" : "0 L100 "); }
  void ReplacePlaceholders();
  // " Z" and " X" of a move from (z1, r1) to (z2, r2), each left out when it
  // does not change; X as a diameter. The control then stands where the
  // words put it.
  std::string Target(double z1, double r1, double z2, double r2);
  // A rapid to (z, r) with both words.
  std::string RapidTo(double z, double r);
  const GeomT& At(std::int32_t k) const { return *in_.Contours->Element(k); }

  const GeneratorInput& in_;
  const bool fanuc_;
  const bool c840d_;
  std::vector<std::string> lines_;
  // Lines with "{" and "}" not yet looked at by the placeholder replacement.
  std::vector<std::size_t> placeholders_;
  std::string refusal_;
  std::vector<std::string> refusedRows_;
  // The process list line being read.
  std::size_t lineIndex_ = 0;
  DataTextServices reader_;
  ContourIndex index_;

  std::string limitText_;
  std::string toolName_;
  std::string toolNumberText_;
  std::string secondOffsetText_;
  std::string currentOffsetText_;
  std::string spindleText_;
  // An M3 or M4 was written for the tool and no M5 since: the spindle turns,
  // as a thread or a tapping cycle needs it.
  bool spindleTurns_ = false;
  // The speed line in force when it gave no speed (0, or a cutting speed at
  // a negative diameter): a cut after it is refused.
  std::string speedRefused_;
  double currentFeed_ = NoValue;
  double writtenFeed_ = NoValue;
  int plane_ = 18;
  int workOffset_ = 54;
  int speedMode_ = 96;
  std::size_t groupStart_ = 0;
  // The process name, for the reasons of a refusal.
  std::string processName_;
  std::string labelLine_;
  // The first move of a label is written; a tapping or a thread cycle counts
  // as one.
  bool moved_ = false;
  // Where the control stands, Z and the radius, as the written words put it:
  // an arc's centre is given from there.
  double atZ_ = 0, atR_ = 0;
  // The tool's nose radius, from the row's tool geometry (half its "Q=").
  double noseRadius_ = 0;
  // The stock roughing rows left deeper than their allowance and a step, as
  // the rows after them cut it; the most of each that the row being written
  // meets in one cut, and what the row leaves. The panel's notes.
  std::vector<leftover::Stock> stocks_;
  std::vector<double> rowMeets_;
  std::vector<TurnLeftover> rowLeaves_;
  std::vector<std::string> notes_;
};

std::string TurningProgram::Target(double z1, double r1, double z2, double r2) {
  std::string s;
  if (std::fabs(z2 - z1) >= kIsoCoordinateChange) {
    s += " Z" + Fmt3(z2);
    atZ_ = Written3(z2);
  }
  if (std::fabs(2 * r2 - 2 * r1) >= kIsoCoordinateChange) {
    s += " X" + Fmt3(2 * r2);
    atR_ = Written3(2 * r2) / 2;
  }
  return s;
}

std::string TurningProgram::RapidTo(double z, double r) {
  atZ_ = Written3(z);
  atR_ = Written3(2 * r) / 2;
  return "0 G0 Z" + Fmt3(z) + " X" + Fmt3(2 * r);
}

bool TurningProgram::WriteTurningHeaderComments() {
  const std::vector<std::string> texts = HeaderCommentTexts(in_.ProjectSettingsList);
  for (const std::string& t : texts) Comment(t);
  return !texts.empty();
}

bool TurningProgram::WriteTurningToolList() {
  bool wrote = false;
  for (const std::string& cell : in_.ToolCells) {
    const std::string_view tool = text::Trim(cell);
    if (tool.empty()) continue;
    Comment(tool);
    wrote = true;
  }
  return wrote;
}

bool TurningProgram::ReadLine(const std::string& raw) {
  const std::string_view trimmed = text::Trim(raw);
  const std::string upper = text::UpperAscii(trimmed);
  // The texts of these three lines are never read for keys: an object named
  // "12" is no tool change.
  if (upper.starts_with("OBJECT=")) {
    if (!in_.Options.Group) return true;
    const std::string_view object = trimmed.substr(7);
    if (!object.empty()) Comment(object);
    writtenFeed_ = currentFeed_ = NoValue;
    spindleText_.clear();
    speedRefused_.clear();
    plane_ = 18;
    workOffset_ = 54;
    speedMode_ = 96;
    groupStart_ = lines_.empty() ? 0 : lines_.size() - 1;
    return true;
  }
  if (upper.starts_with("NAME=")) {
    processName_ = std::string(text::Trim(trimmed.substr(5)));
    if (in_.Options.Process && trimmed.size() > 5) Comment(trimmed.substr(5));
    return true;
  }
  if (upper.starts_with("TOOL=")) {
    if (!in_.Options.Tool) return true;
    toolName_ = std::string(trimmed.substr(5));
    if (!toolName_.empty()) Comment(toolName_);
    writtenFeed_ = currentFeed_ = NoValue;
    spindleText_.clear();
    speedRefused_.clear();
    return true;
  }
  // Keys count only at the start of a word, as the interpreter reads them.
  const std::string words = " " + upper;
  auto read = [&](const char* key, double& v) {
    if (words.find(key) == std::string::npos) return false;
    v = reader_.GetKeywordValue(words, key);
    return Given(v);
  };
  auto each = [&](auto&& use) {
    for (std::size_t k = 1; k <= DataTextServices::ValueCount && Given(reader_.Values[k]); ++k)
      use(reader_.Values[k]);
  };
  double v = 0;
  if (read(" T=", v)) {
    ToolChange(v);
  } else if (read(" Q=", v)) {
    // The tool's shape as the interpreter reads it: a diameter alone is a
    // round nose; an angle or a length makes a pointed or a form tool.
    const double angle = reader_.Values[2], length = reader_.Values[3];
    noseRadius_ = Given(angle) || Given(length) ? 0 : std::fabs(v) / 2;
  } else if (read(" S=", v)) {
    return SpindleSpeed(trimmed);
  } else if (read(" G=", v)) {
    each([this](double g) {
      if (g == 17 || g == 18 || g == 19) plane_ = static_cast<int>(g);
      if (g == 54 || g == 55 || g == 56 || g == 57) workOffset_ = static_cast<int>(g);
      if (g == 97) speedMode_ = 97;
    });
  } else if (words.find(" M=") != std::string::npos && Given(reader_.GetLetteredValue(words, " M=", 'M'))) {
    each([this](double m) {
      if (m != 3 && m != 4) return;
      Add(m == 3 ? "0 M3" : "0 M4");
      spindleTurns_ = true;
      if (in_.Options.M8) Add("0 M8");
    });
  } else if (read(" F=", v)) {
    if (v > 0) currentFeed_ = v;
  } else if (read(" LABEL=", v)) {
    return MachiningBlock(trimmed);
  }
  return true;
}

void TurningProgram::ToolChange(double t) {
  if (in_.Options.Depart) Departure();
  const double number = std::fabs(std::nearbyint(t));
  toolNumberText_ = Fmt0(number);
  if (fanuc_ && toolNumberText_.size() == 1) toolNumberText_ = "0" + toolNumberText_;
  std::string designation =
      fanuc_ ? toolNumberText_ + toolNumberText_ : toolNumberText_ + " D" + toolNumberText_;
  secondOffsetText_ = Fmt0(number + 50);
  if (in_.DesignationsFilled) ReplaceToolDesignation(in_.Designations, toolName_, "=", designation);
  Add("0 T" + designation);
  spindleTurns_ = false;
  noseRadius_ = 0;
  Add(fanuc_ ? "0 {G18} G40 {G54} G90 G95 {G96} G99" : "0 {G18} G40 {G54} G90 G95 {G96}");
  currentOffsetText_ = toolNumberText_;
  plane_ = 18;
  workOffset_ = 54;
  speedMode_ = 96;
}

bool TurningProgram::SpindleSpeed(std::string_view line) {
  double s = reader_.Values[1];
  const double diameter = reader_.Values[2];
  if (Given(diameter)) {
    // A cutting speed in m/min at a diameter in mm, in steps of ten.
    if (diameter == 0) return Refuse(RefusedSpeedLine(line));
    s = std::nearbyint(s * 1000 / std::numbers::pi / diameter / 10) * 10;
  } else {
    s = std::nearbyint(s);
  }
  if (!std::isfinite(s)) return Refuse(RefusedSpeedLine(line));
  // The speed's sign is of no account, as the milling rows read it; a
  // negative diameter is no diameter.
  const bool noSpeed = s == 0 || (Given(diameter) && diameter < 0);
  speedRefused_ = noSpeed ? std::string(line) : std::string();
  if (s == 0) return true;
  spindleText_ = Fmt0(std::fabs(s));
  Add("0 S" + spindleText_);
  return true;
}

bool TurningProgram::MachiningBlock(std::string_view line) {
  labelLine_ = std::string(line);
  if (!speedRefused_.empty()) return RefuseRow(speedRefused_, rowmessage::Id::TurnNeedsSpindleSpeed);
  // The reader's table is shared: take the labels before anything reads again.
  std::vector<double> labels;
  for (std::size_t k = 1; k <= 254 && Given(reader_.Values[k]); ++k) labels.push_back(reader_.Values[k]);
  if (in_.Leads && in_.Leads->IsRefused(lineIndex_)) {
    // A row the interpreter refused made no move: none of its moves is
    // written, and the program says so.
    refusedRows_.push_back(in_.RowNotMachinedText + " " + in_.Leads->Refused.at(lineIndex_));
  } else {
    rowMeets_.assign(stocks_.size(), 0);
    rowLeaves_.clear();
    for (std::size_t k = 0; k < labels.size(); ++k)
      if (!MachineLabel(labels[k], k == 0)) return false;
    StartPosition();
    TellLeftStock();
  }
  if (in_.Options.Depart) Departure();
  if (!spindleText_.empty() && spindleText_ != "0") {
    Add("0 M5");
    spindleTurns_ = false;
    if (in_.Options.M8) Add("0 M9");
  }
  if (in_.Options.M0) Add(fanuc_ ? "0 M1" : "0 M0");
  Add("");
  ReplacePlaceholders();
  return true;
}

void TurningProgram::StartPosition() {
  if (!in_.Refer || !Given(in_.ReferenceX)) return;
  Add(RapidTo(in_.ReferenceX, in_.ReferenceY));
}

bool TurningProgram::MachineLabel(double label, bool first) {
  moved_ = false;
  if (label > 0 && currentOffsetText_ != toolNumberText_) {
    Add("0 D" + toolNumberText_);
    currentOffsetText_ = toolNumberText_;
  }
  if (label < 0 && currentOffsetText_ != secondOffsetText_) {
    Add("0 D" + secondOffsetText_);
    currentOffsetText_ = secondOffsetText_;
  }
  if (first) StartPosition();

  if (in_.Contours) {
    if (const std::vector<std::int32_t>* elements = index_.Of(std::fabs(label))) {
      // The moves as the tool path and the nose check take them.
      const std::vector<turn_moves::MoveT> moves =
          turn_moves::TurningMoves(*in_.Contours, *elements, noseRadius_ + turn::kLeadClearance);
      NameLeftovers(label);
      MeetLeftStock(moves);
      for (std::size_t i = 0; i < moves.size(); ++i) {
        const turn_moves::MoveT& m = moves[i];
        const GeomT& e = At(m.source);
        if (m.role == turn_moves::Role::LeadIn) {
          if (!LeadIn(e, m)) return false;
          continue;
        }
        if (m.role == turn_moves::Role::LeadOut) {
          LeadOut(e, m);
          continue;
        }
        if (e.ElementCode == 233 || e.ElementCode == 284) speedMode_ = 97;
        const CycleT* record = e.ElementCode == 284 ? nullptr : ThreadRecord(e);
        // A control refuses a thread with the spindle stopped, or starts the
        // cycle without it.
        if ((e.ElementCode == 284 || record) && !spindleTurns_)
          return RefuseRow("M3/M4", rowmessage::Id::TurnNeedsSpindleTurning);
        if (e.ElementCode == 284) {
          Tapping(e, EndsOf(e));
          moved_ = true;
        } else if (record) {
          Thread(m.source, e, *record);
          moved_ = true;
        } else if (e.ElementCode == 233) {
          continue;  // a pass of a thread written by its first element
        } else if (!ContourMove(e, m)) {
          return false;
        }
        if (m.cycle && m.switchesOff) lines_.back() += " G40";
      }
    }
  }
  return true;
}

void TurningProgram::NameLeftovers(double label) {
  const double slot = std::fabs(std::nearbyint(label));
  if (!(slot >= 1 && slot <= TFormaGeom::SlotCount)) return;
  for (const TurnLeftover& left : leftover::NotesOf(in_.Contours->ContourTexts[static_cast<std::size_t>(slot)])) {
    for (const std::string& piece : CommentPieces(in_.RoughingLeavesText + " " + leftover::ProgramPlaceText(left)))
      Comment(piece);
    rowLeaves_.push_back(left);
  }
}

void TurningProgram::MeetLeftStock(const std::vector<turn_moves::MoveT>& moves) {
  for (const turn_moves::MoveT& m : moves) {
    // A rapid cuts nothing; the path check keeps it out of the stock.
    if (m.cycle || !m.written || At(m.source).Feed == NoValue) continue;
    for (std::size_t i = 0; i < stocks_.size(); ++i)
      rowMeets_[i] = std::max(rowMeets_[i], stocks_[i].Cut(m.type, m.geometry));
  }
}

void TurningProgram::TellLeftStock() {
  for (std::size_t i = 0; i < stocks_.size(); ++i)
    if (rowMeets_[i] > stocks_[i].Left().Step + kIsoCoordinateChange)
      notes_.push_back(ProcessWhere() + ": " + in_.MeetsLeftStockText + " " +
                       leftover::MetText(stocks_[i].Left(), rowMeets_[i]));
  if (rowLeaves_.empty()) return;
  notes_.push_back(ProcessWhere() + ": " + in_.RoughingLeavesText + " " + leftover::PlacesText(rowLeaves_));
  for (const TurnLeftover& left : rowLeaves_) stocks_.emplace_back(left);
}

bool TurningProgram::LeadIn(const GeomT& e, const turn_moves::MoveT& m) {
  const bool rapid = e.Feed == NoValue;
  if (rapid && e.ElementType == kArcType) return true;  // refused with the element
  if (e.Feed > 0 && !rapid) currentFeed_ = e.Feed;
  if (!rapid && !Given(currentFeed_)) return RefuseRow("F", rowmessage::Id::CutNeedsFeed);
  moved_ = true;
  const auto& g = m.geometry;
  Add(RapidTo(g[0], g[1]));
  Add((rapid ? "0 G0" : "0 G1") + Target(g[0], g[1], g[2], g[3]) + (m.switchesOn == 1 ? " G41" : " G42") +
      FeedText(rapid));
  return true;
}

void TurningProgram::LeadOut(const GeomT& e, const turn_moves::MoveT& m) {
  const bool rapid = e.Feed == NoValue;
  const auto& g = m.geometry;
  Add((rapid ? "0 G0" : "0 G1") + Target(g[0], g[1], g[2], g[3]) + " G40");
}

std::string TurningProgram::FeedText(bool rapid) {
  if (rapid || currentFeed_ == writtenFeed_) return {};
  writtenFeed_ = currentFeed_;
  return " F" + Fmt3(currentFeed_);
}

const CycleT* TurningProgram::ThreadRecord(const GeomT& e) const {
  if (e.ElementCode != 233 || e.CycleIndex < 0) return nullptr;
  const auto index = static_cast<std::size_t>(e.CycleIndex);
  if (index >= in_.Cycles.size()) return nullptr;
  const CycleT& record = in_.Cycles[index];
  if (record.Kind != 233) return nullptr;
  // A record without one of the values the cycles write is no thread.
  for (int v : {kZ1, kR1, kZ2, kR2, kLastZ1, kLastR1, kLastZ2, kLastR2, kDepth, kPasses, kRunIn, kRunOut}) {
    const double value = record.Values[static_cast<std::size_t>(v)];
    if (!Given(value) || !std::isfinite(value)) return nullptr;
  }
  if (record.Values[kPasses] == 0) return nullptr;
  return &record;
}

bool TurningProgram::ContourMove(const GeomT& e, const turn_moves::MoveT& m) {
  const bool rapid = e.Feed == NoValue;
  const bool arc = e.ElementType == kArcType;
  if (rapid && arc) {
    return RefuseRow("%" + std::to_string(e.Contour) + " G0 " + (e.Geometry[2] > 0 ? "G3" : "G2"),
                     rowmessage::Id::ArcNotRapid);
  }
  if (!m.written) return true;
  const EndsT p{m.fromX, m.fromY, m.toX, m.toY};
  if (e.Feed > 0 && !rapid) currentFeed_ = e.Feed;
  // A cut with no feed in force would run at whatever feed the control last
  // had, or be refused by it halfway through the program.
  if (!rapid && !Given(currentFeed_)) return RefuseRow("F", rowmessage::Id::CutNeedsFeed);
  const std::string feed = FeedText(rapid);
  if (!moved_) {
    // The first move of the label: to its start, then straight to its end.
    moved_ = true;
    Add(RapidTo(p.Z1, p.R1));
    Add((rapid ? "0 G0" : "0 G1") + Target(p.Z1, p.R1, p.Z2, p.R2) + feed);
  } else if (arc) {
    const double r = e.Geometry[2];
    // The centre seen from where the control stands, so that its rounding
    // does not move the arc.
    const double kk = e.Geometry[0] - atZ_;
    const double ii = e.Geometry[1] - atR_;
    const std::string target = Target(p.Z1, p.R1, p.Z2, p.R2);
    std::string centre;
    if (std::fabs(kk) >= kIsoCoordinateChange) centre += " K" + Fmt3(kk);
    if (std::fabs(ii) >= kIsoCoordinateChange) centre += " I" + Fmt3(ii);
    Add((r > 0 ? "0 G3" : "0 G2") + target + centre + feed);
  } else {
    Add((rapid ? "0 G0" : "0 G1") + Target(p.Z1, p.R1, p.Z2, p.R2) + feed);
  }
  if (m.switchesOff) lines_.back() += " G40";
  if (m.switchesOn) lines_.back() += m.switchesOn == 1 ? " G41" : " G42";
  return true;
}

void TurningProgram::Tapping(const GeomT& e, const EndsT& p) {
  const double feed = e.Feed == 0 || e.Feed == NoValue ? currentFeed_ : e.Feed;
  const std::string start = Fmt3(p.Z1), end = Fmt3(p.Z2), f = Fmt3(feed);
  if (fanuc_) {
    Add("0 M29 S" + spindleText_);
    Add("0 G84 R" + start + " Z" + end + " F" + f + " ");
    Add("0 G80");
  } else if (!c840d_) {
    Add("0 R2=" + start + " R3=" + end + " R4=0 R6=0 R7=3 R8=1 R9=" + f + " R10=" + start + " L84");
  } else {
    Add("0 CYCLE84(" + start + "," + start + ",2," + end + ",,0,3,," + f + ",0," + spindleText_ + "," +
        spindleText_ + ",3,1,0,0,,)");
  }
}

void TurningProgram::Thread(std::int32_t k, const GeomT& e, const CycleT& record) {
  const auto& v = record.Values;
  double pitch = v[kPitch];
  if (pitch == 0 || !Given(pitch)) pitch = currentFeed_;
  const EndsT p = EndsOf(e);
  const std::int32_t previous = index_.Previous(k);
  if (previous == 0 || At(previous).Contour != e.Contour) Add(RapidTo(p.Z1, p.R1));

  if (in_.Options.G33) {
    // Single moves, up to the end of this thread: the next element that is
    // no pass of it ends them.
    for (std::int32_t j = k; j != 0; j = index_.Next(j)) {
      const GeomT& t = At(j);
      if (t.Contour != e.Contour || t.ElementCode != 233) break;
      if (j != k && ThreadRecord(t)) break;
      const EndsT q = EndsOf(t);
      const std::string target = Target(q.Z1, q.R1, q.Z2, q.R2);
      switch (t.ThreadStep) {
        case 1: Add("0 G1" + target + (j == k ? " F" + Fmt3(pitch) : std::string())); break;
        case 2:
          Add(fanuc_ ? "0 G32" + target + " F" + Fmt3(pitch) : "0 G33" + target + " K" + Fmt3(pitch));
          break;
        case 3: Add("0 G1" + target); break;
        case 4:
        case 5:
        case 6: Add("0 G0" + target); break;
        default: break;
      }
    }
    return;
  }

  const double depth = v[kDepth];
  const double passes = v[kPasses];
  if (fanuc_) {
    const std::string taperValue = Fmt3(v[kLastR1] - v[kLastR2]);
    const std::string taper = taperValue == "0" ? std::string() : " R+" + taperValue + " ";
    Add("0 G76 P020060 Q100 R0.05");
    Add("0 G76 Z" + Fmt3(v[kLastZ2]) + " X" + Fmt3(2 * v[kLastR2]) + " " + taper + "P" +
        Fmt3(std::fabs(depth) * 1000) + " Q" + Fmt0(std::fabs(depth / passes * 1000)) + " F" +
        Fmt3(std::fabs(pitch)) + " ");
  } else if (!c840d_) {
    Add("0 R20=" + Fmt3(pitch) + " R21=" + Fmt3(2 * v[kR1]) + " R22=" + Fmt3(v[kZ1]) + " R23=1 R24=" +
        Fmt3(depth) + " R25=0 R26=0 R27=0 R28=" + Fmt0(passes) + " R29=30 R30=" + Fmt3(2 * v[kR2]) +
        " R31=" + Fmt3(v[kZ2]) + " L97");
  } else {
    Add("0 CYCLE97(" + Fmt3(pitch) + ",," + Fmt3(v[kZ1]) + "," + Fmt3(v[kZ2]) + "," + Fmt3(2 * v[kR1]) + "," +
        Fmt3(2 * v[kR2]) + "," + Fmt3(v[kRunIn]) + "," + Fmt3(v[kRunOut]) + "," + Fmt3(std::fabs(depth)) +
        ",0,0,0," + Fmt0(passes) + ",1," + (depth < 0 ? "1" : "2") + ",1,0)");
  }
  moved_ = true;
}

void TurningProgram::ReplacePlaceholders() {
  const int speed = speedMode_ == 96 ? 96 : fanuc_ ? 97 : 95;
  std::size_t kept = 0;
  for (const std::size_t i : placeholders_) {
    if (i < groupStart_) {
      placeholders_[kept++] = i;
      continue;
    }
    std::string& line = lines_[i];
    ReplaceGPlaceholder("G18", plane_, line, in_.Control);
    ReplaceGPlaceholder("G54", workOffset_, line, in_.Control);
    ReplaceGPlaceholder("G96", speed, line, in_.Control);
  }
  placeholders_.resize(kept);
}

GeneratorResult TurningProgram::Run() {
  GeneratorResult result;
  result.DefaultExtension = "nc";
  if (in_.Contours) index_.Sync(*in_.Contours);
  const double limit = in_.SpindleLimit;
  limitText_ = limit != 0 && limit != NoValue ? Fmt0(limit) : "3000";

  if (fanuc_) {
    Add("%");
    Add("O100");
    Add("0 G50 S" + limitText_);
  } else if (!c840d_) {
    Add("%MPF100");
  } else {
    Add("%_N_MPF_100");
    Add("0  LIMS=" + limitText_);
  }
  Add("");
  const std::size_t head = lines_.size();
  if (in_.Options.Block) {
    const struct {
      const char* name;
      double value, written;
    } sizes[] = {{"Zmin=", in_.BlankMin.X, in_.BlankMin.X},
                 {"Zmax=", in_.BlankMax.X, in_.BlankMax.X},
                 {"Xmax=", in_.BlankMax.Y, 2 * in_.BlankMax.Y}};
    for (const auto& s : sizes)
      if (std::fabs(s.value) != NoValue) Comment(s.name + Fmt3(s.written));
    Add("");
  }
  if (in_.Options.Info && WriteTurningHeaderComments()) Add("");
  if (in_.Options.Date) {
    Comment(DateText(in_.Today));
    Add("");
  }
  if (in_.Options.Liste && WriteTurningToolList()) Add("");

  for (lineIndex_ = 0; lineIndex_ < in_.ProcessList.size(); ++lineIndex_) {
    if (!ReadLine(in_.ProcessList[lineIndex_])) {
      result.Refusal = refusal_;
      return result;
    }
  }
  // The rows left out are named first, before any other comment.
  InsertRowsLeftOut(lines_, head, refusedRows_, [this](const std::string& t) { return CommentLine(t); }, "");
  Add("0 M30");
  if (fanuc_) Add("%");
  DropRepeatedShortLines(lines_);
  FinishTurningProgram(lines_, in_.Options.Index, in_.Options.Reg);
  result.Lines = std::move(lines_);
  result.RefusedRows = std::move(refusedRows_);
  result.Notes = std::move(notes_);
  return result;
}

}  // namespace

GeneratorResult GenerateTurningProgram(const GeneratorInput& input) { return TurningProgram(input).Run(); }

void ReplaceGPlaceholder(const std::string& Name, int Number, std::string& Line, PostProcessor Control) {
  const std::string placeholder = "{" + Name + "}";
  const std::size_t at = Line.find(placeholder);
  if (at == std::string::npos) return;
  const bool written = Number != 0 && !(Control == PostProcessor::Siemens840D && Number == 97);
  Line.replace(at, placeholder.size(), written ? "G" + std::to_string(Number) : std::string());
}

void FinishTurningProgram(std::vector<std::string>& Lines, bool Index, bool Upper) {
  long counter = 0;
  char digits[24];
  for (std::string& line : Lines) {
    std::string_view t = text::Trim(line);
    // Where the trimmed text starts in the line.
    std::size_t at = line.size() - text::TrimLeft(line).size();
    const bool slash = Index && t.starts_with('/');
    if (slash) {
      t.remove_prefix(1);
      ++at;
    }
    const bool block = !t.empty() && t.front() == '0';
    std::string out;
    out.reserve(line.size() + 8);
    std::string_view rest = line;
    if (block) {
      if (Index) {
        // The rest of the line follows as it is, a trailing blank too.
        counter += 10;
        if (slash) out += '/';
        out += 'N';
        const auto r = std::to_chars(digits, digits + sizeof digits, counter);
        out.append(digits, r.ptr);
        rest = std::string_view(line).substr(at + 1);
      } else {
        rest = text::Trim(t.substr(1));
      }
    }
    // Upper case before the "+-" and blank rules, which it cannot change.
    std::string upper;
    if (Upper) {
      upper = text::UpperText(rest);
      rest = upper;
    }
    AppendTidied(out, rest);
    line = std::move(out);
  }
}

}  // namespace nc
