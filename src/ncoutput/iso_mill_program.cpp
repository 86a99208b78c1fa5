// The ISO milling generator: program frame, options, the per-process state
// read from the process list, the tool change, the spindle line and the
// cycles of the three controls. The hole positions and the contour
// subprograms are in iso_mill_subprograms.cpp.
#include "ncoutput/iso_mill_program.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

#include "core/text.h"
#include "machining/row_travel.h"
#include "ncoutput/iso_mill_writer.h"
#include "ncoutput/process_line_reader.h"
#include "ncoutput/program_labels.h"

namespace nc {

namespace {

bool Given(double v) { return v != NoValue; }

std::string Fmt0(double v) { return DataTextServices::FormatNumber(0, v); }
std::string Fmt3(double v) { return DataTextServices::FormatNumber(3, v); }

class MillingProgram {
public:
  explicit MillingProgram(const GeneratorInput& in)
      : in_(in),
        w_(in, lines_),
        fanuc_(in.Control == PostProcessor::Fanuc),
        d840_(in.Control == PostProcessor::Siemens840D),
        // The infeed CI outlives an "OBJECT=" line: only a "CN=" line resets it.
        process_(reader_, in.SpindleLimit, false),
        p_(process_.Process) {}
  GeneratorResult Run();

private:
  void ReadOptions();
  // A comment block in the control's form.
  std::string Comment(const std::string& text) const { return w_.Comment(text); }
  bool WriteMillingHeaderComments();
  bool WriteMillingToolList();
  void WriteMillingLabelCalls();
  std::string CallOf(std::string label) const {
    return fanuc_ ? "0 M98 P" + label : "0 L" + w_.SubprogramName(std::move(label));
  }
  bool IsProgramLabel(std::int32_t n) const { return labels_.IsProgramLabel(n); }
  bool WriteProcess(std::size_t labelLine, const std::string& labelText);
  void WriteCycle(int cn);
  void WritePasses(int cn);
  void Add(std::string line) { lines_.push_back(std::move(line)); }
  // Up to Z where the tool stands known and lower; it stands there then.
  void RiseTo(double Z) {
    if (!standZ_ || *standZ_ >= Z) return;
    Add("0 G0 Z" + Fmt3(Z));
    standZ_ = Z;
  }
  bool Refuse(std::string reason) {
    refusal_ = std::move(reason);
    return false;
  }

  const GeneratorInput& in_;
  std::vector<std::string> lines_;
  IsoMillWriter w_;
  const bool fanuc_;
  const bool d840_;
  DataTextServices reader_;
  std::string refusal_;
  std::vector<std::string> refusedRows_;
  // A refused row took the tool without starting its spindle.
  bool spindleOwed_ = false;

  std::string returnCode_ = "G99";
  double safety_ = 0;
  std::string departHeight_ = "200";

  std::string lastToolLine_;
  double lastToolNumber_ = 0;
  std::string toolChangeMark_;
  ProcessComments comments_;
  ProgramLabels labels_;

  // The holes of a Siemens drilling row being written.
  IsoMillWriter::HoleRowT holeRow_;
  // Where the tool stands after the last row written (after its departure
  // at the end of a tool's rows); unknown before the first.
  std::optional<double> standZ_;
  double departZ_ = 200;
  // The height every travel from one row to the next is made at, at least:
  // the highest retract plane of the rows the interpreter machined.
  double travelZ_ = travel::kNoRow;

  MillingProcessReader process_;
  MillingProcessT& p_;
  std::vector<MillingLabelT> entries_;
  // The cycle texts of the process being written.
  std::string Z0_, SD_, RET_, SAFE_, BOTTOM_, STEP_, PITCH_, DIA_, F1_, F2_, SPEED_;
  double cz0_ = 0, cz1_ = 0, cz2_ = 0, cz3_ = 0, cycleCi_ = 0, cm_ = 0;
  // The depths of the passes of cycles 91 and 92.
  std::vector<double> depths_;
};

void MillingProgram::ReadOptions() {
  auto number = [this](const std::string& s, double& v) { return OptionNumber(reader_, s, v); };
  double v = 0;
  safety_ = number(in_.Options.Len, v) ? std::fabs(v) : 0;
  w_.RapidText = number(in_.Options.Rapid, v) ? Fmt3(v) : "";
  departZ_ = number(in_.Options.DepartHeight, v) ? v : 200;
  departHeight_ = Fmt3(departZ_);
  if (in_.Leads) travelZ_ = in_.Leads->TravelZ;
  w_.CoolantText = in_.Options.M8 ? " M8 " : "";
  returnCode_ = in_.Options.Plan ? "G98 " : "G99";
}

bool MillingProgram::WriteMillingHeaderComments() {
  const std::vector<std::string> texts = HeaderCommentTexts(in_.ProjectSettingsList);
  for (const std::string& t : texts) Add(Comment(t));
  return !texts.empty();
}

bool MillingProgram::WriteMillingToolList() {
  return AddDistinctToolComments(in_, lines_, [this](const std::string& tool) { return Comment(tool); });
}

void MillingProgram::WriteMillingLabelCalls() {
  CallLabels(entries_, [this](const std::string& label) { Add(CallOf(label)); });
}

bool MillingProgram::WriteProcess(std::size_t labelLine, const std::string& labelText) {
  // A contour row that the interpreter refused made no move: nothing of it
  // is written, and the program says so.
  if (in_.Leads && in_.Leads->IsRefused(labelLine)) {
    refusedRows_.push_back(in_.RowNotMachinedText + " " + in_.Leads->Refused.at(labelLine));
    // Its tool line was not written, nor its spindle started.
    spindleOwed_ = true;
    return true;
  }
  // 1. and 2. The labels. Only a contour that gets a subprogram is a program
  // label: drilling contours are written into the main program, and a
  // missing contour gets none, so neither can clash.
  auto getsSubprogram = [this](double value) {
    const bool inStore = value <= 1254 && w_.ContourExists(static_cast<std::int32_t>(value));
    const int kind = inStore ? w_.ContourKind(static_cast<std::int32_t>(value)) : -1;
    return kind >= 0 && kind <= 2;
  };
  if (const std::string clash = process_.ReadLabels(entries_, labels_, getsSubprogram); !clash.empty())
    return Refuse(in_.LabelClashText + " " + clash);

  // 3. The spindle limit.
  ApplySpindleLimit(in_.SpindleLimit, p_.S);

  const bool cycle = Given(p_.CN) && p_.CN >= 81 && p_.CN <= 93;
  const int cn = cycle ? static_cast<int>(p_.CN) : 0;
  // Every cycle row writes the spindle line with its speed; a negative speed
  // (a cutting speed at a negative diameter) serves no row.
  if (p_.S < 0 || (cycle && p_.S == 0)) return Refuse(ProcessRefusal(p_, labelText, SpeedRefusal(p_.S)));

  // 4. Comments and the tool change.
  auto start = w_.StartPosition(entries_[0].Value);
  // A Siemens drilling cycle is set where the tool does not stand over the
  // first hole: then the block that takes it there moves, and the cycle runs
  // at that hole once, whether the control drills in the cycle's own block
  // or after each block that moves. So the tool waits over the row's next
  // hole. A row of one hole the tool comes down over: the 840D serves it
  // with a plain call where the tool stands, the 840C's cycle block names
  // the hole where the tool stands.
  holeRow_ = {};
  if (!fanuc_ && cycle && cn >= 81 && (cn <= 84 || (d840_ && cn <= 87))) {
    holeRow_ = w_.HoleRow(entries_);
    if (holeRow_.Other)
      start = holeRow_.Other;
    else if (holeRow_.First)
      start = holeRow_.First;
  }
  auto startWords = [&start] { return " X" + Fmt3(start->x) + " Y" + Fmt3(start->y); };
  if (!p_.Tool.empty() || (Given(p_.T) && p_.T != 0)) {
    comments_.Write(in_.Options, p_, [this](const std::string& t) { Add(Comment(t)); });
    if (!p_.Tool.empty() && p_.T == 0) p_.T = 1;
    if (Given(p_.T) && p_.T != 0) {
      std::string tool = Fmt0(p_.T);
      if (in_.DesignationsFilled) ReplaceToolDesignation(in_.Designations, p_.Tool, "=", tool);
      std::string toolLine = "0 T" + tool;
      if (toolLine != lastToolLine_ || p_.T != lastToolNumber_) {
        // The new tool goes across to the row at the height the old one
        // left: over every row first, with the old tool's length.
        RiseTo(travelZ_);
        Add(toolLine + " M6");
        lastToolNumber_ = p_.T;
        Add((fanuc_ ? "0 G0 G40 G49 G80 G90 D" : "0 G0 G40 G80 G90 D") + Fmt0(p_.T));
        if (start) lines_.back() += startWords();
        lastToolLine_ = toolLine;
        toolChangeMark_ = std::move(toolLine);
        standZ_.reset();
      }
    }
  }

  // 5. to 7. The cycle values.
  if (!cycle) return true;
  MillingCycleT c;
  if (const std::string missing = MillingCycleValues(p_, process_.Infeed, cn, c); !missing.empty())
    return Refuse(ProcessRefusal(p_, labelText, missing));
  if (const std::string tooMany = MillingPassDepths(p_, process_.Infeed, c, cn, depths_); !tooMany.empty())
    return Refuse(ProcessRefusal(p_, labelText, tooMany));
  const double cz3 = c.CZ3, cz2 = c.CZ2, ci = c.CI, fv = c.FV, fh = c.FH, cd = c.CD, cm = c.CM;
  cz0_ = p_.CZ0;
  cz1_ = p_.CZ1;
  cz2_ = cz2;
  cz3_ = cz3;
  cycleCi_ = ci;
  cm_ = cm;
  Z0_ = Fmt3(p_.CZ0);
  SD_ = Fmt3(p_.CZ1);
  RET_ = Fmt3(cz3);
  SAFE_ = Fmt3(p_.CZ0 + p_.CZ1);
  BOTTOM_ = Fmt3(p_.CZ0 - cz2);
  STEP_ = Fmt3(ci);
  PITCH_ = Fmt3(cm);
  DIA_ = Fmt3(cd);
  F1_ = Fmt0(fv);
  F2_ = Fmt0(fh);
  SPEED_ = Fmt0(p_.S);

  // 8. To the start of the first label when the tool stayed in: over every
  // row, first up where it stands lower.
  if (toolChangeMark_ != lastToolLine_ && start) {
    RiseTo(std::max(travelZ_, cz3));
    Add("0 G0" + startWords());
  }
  toolChangeMark_.clear();

  // 9. The spindle line.
  if (p_.Tool != p_.PreviousTool || spindleOwed_) {
    Add("0 G0 G43 H" + Fmt0(p_.T) + " Z" + RET_ + " S" + SPEED_ + " M3" + w_.CoolantText);
    p_.PreviousTool = p_.Tool;
    spindleOwed_ = false;
  } else {
    Add("0 G0 Z" + RET_);
  }

  // 11. and 12. A drilling row leaves the tool at the plane its holes
  // return to; a contour row's last call at its retract plane.
  if (cn >= 81 && cn <= 87) WriteCycle(cn);
  if (cn == 91 || cn == 92) WritePasses(cn);
  standZ_ = cn <= 87 ? travel::HolePlane(cn, p_.CZ0 + p_.CZ1, cz3, in_.Options.Plan) : cz3;
  // 14. The depth passes end with a retract to the first parameter, so it
  // is set here too.
  if (cn == 93) {
    if (fanuc_) {
      Add("0 #101=" + Fmt3(cz3_));
      Add("0 #104=" + F1_);
      Add("0 #105=" + F2_);
    } else {
      Add("0 R1=" + Fmt3(cz3_) + " R4=" + F1_ + " R5=" + F2_);
    }
    WriteMillingLabelCalls();
  }
  // 13. and 15.
  if (SameToolFollows(in_.ProcessList, labelLine, p_.Tool, p_.T, in_.Leads.get())) return true;
  if (in_.Options.Depart) {
    Add(CallOf(LabelText(250)));
    standZ_ = departZ_;
  }
  if (in_.Options.M0) Add(fanuc_ ? "0 M1" : "0 M0");
  Add("");
  return true;
}

void MillingProgram::WriteCycle(int cn) {
  const std::string g9x = returnCode_;
  auto positions = [this](const std::string& call) { w_.WriteMillingHolePositions(call, entries_); };
  // The cycle programs 701..703 of CN 85..87 take their values from
  // parameters.
  const std::string program = cn >= 85 ? LabelText(700 + (cn - 84)) : std::string();
  if (fanuc_) {
    switch (cn) {
      case 81: Add("0 " + g9x + " G81 R" + SAFE_ + " Z" + BOTTOM_ + " F" + F1_); break;
      case 82: Add("0 " + g9x + " G82 R" + SAFE_ + " Z" + BOTTOM_ + " F" + F1_ + " P500"); break;
      case 83: Add("0 " + g9x + " G83 R" + SAFE_ + " Z" + BOTTOM_ + " F" + F1_ + " Q" + STEP_); break;
      // The tap starts at the safety plane, as every cycle does: G99 returns
      // there, G98 to the start height the zone asks for.
      case 84:
        Add("0 M29 S" + SPEED_);
        Add("0 " + g9x + " G84 R" + SAFE_ + " Z" + BOTTOM_ + " F" + Fmt3(p_.S * cm_));
        break;
      default:
        Add("0 #101=" + RET_);
        Add("0 #102=" + SAFE_);
        Add("0 #103=" + BOTTOM_);
        if (cn == 85) Add("0 #104=" + F1_);
        Add("0 #105=" + F2_);
        Add("0 #106=" + (cn == 87 ? PITCH_ : STEP_));
        Add("0 #107=" + DIA_);
        positions("0 M98 P" + program);
        return;
    }
    positions("");
    Add("0 G80");
    return;
  }
  // One hole alone gets a plain call where the tool stands; several a modal
  // call, which runs after each block that moves, the first hole's
  // included.
  const bool plain = holeRow_.First && !holeRow_.Other;
  if (cn >= 85) {
    Add("0 R1=" + RET_ + " R2=" + SAFE_ + " R3=" + BOTTOM_ + (cn == 85 ? " R4=" + F1_ : std::string()) + " R5=" +
        F2_ + " R6=" + (cn == 87 ? PITCH_ : STEP_) + " R7=" + DIA_);
    if (!d840_ || plain) {
      positions("0 L" + program);
      return;
    }
    Add("0 MCALL L" + program);
    w_.WriteMillingHolePositions("", entries_, true);
    Add("0 MCALL");
    return;
  }
  // Between the holes a Siemens cycle returns to its retract plane: the
  // plane the zone is set for, else the safety plane, where Fanuc's G99
  // returns to R.
  const std::string& back = in_.Options.Plan ? RET_ : SAFE_;
  if (d840_) {
    std::string call = "CYCLE" + std::to_string(cn) + "(" + back + "," + Z0_ + "," + SD_ + "," + BOTTOM_;
    switch (cn) {
      case 81: call += ",,) F" + F1_; break;
      case 82: call += ",,1) F" + F1_; break;
      case 83: call += ",," + STEP_ + ",,0,0,0,1,1) F" + F1_; break;
      // DPR, DTB, SDAC, MPIT (a thread size, left out), PIT, POSS, SST, SST1.
      default: call += ",,0,3,," + PITCH_ + ",0," + SPEED_ + "," + SPEED_ + ")"; break;
    }
    if (plain) {
      Add("0 " + call);
      return;
    }
    Add("0 MCALL  " + call);
    w_.WriteMillingHolePositions("", entries_, true);
    Add("0 MCALL");
    return;
  }
  // The cycle's block takes the tool to the first hole.
  const std::string first =
      holeRow_.First ? " X" + Fmt3(holeRow_.First->x) + " Y" + Fmt3(holeRow_.First->y) : std::string();
  switch (cn) {
    case 81: Add("0 G81" + first + " R2=" + SAFE_ + " R3=" + BOTTOM_ + " R10=" + back + " F" + F1_); break;
    case 82: Add("0 G82" + first + " R2=" + SAFE_ + " R3=" + BOTTOM_ + " R4=0.5 R10=" + back + " F" + F1_); break;
    case 83:
      Add("0 G83" + first + " R0=0 R1=" + STEP_ + " R2=" + SAFE_ + " R3=" + BOTTOM_ + " R4=0 R5=0 R10=" + back +
          " R11=1 F" + F1_);
      break;
    default:
      Add("0 G84" + first + " R2=" + SAFE_ + " R3=" + BOTTOM_ + " R6=0 R8=1 R9=" + PITCH_ + " R10=" + back);
      break;
  }
  positions("");
  Add("0 G80");
}

void MillingProgram::WritePasses(int cn) {
  if (fanuc_) {
    Add("0 #101=" + Fmt3(cz3_));
    Add("0 #102=" + Fmt3(cz0_ + cz1_));
    Add("0 #104=" + F1_);
    Add("0 #105=" + F2_);
  } else {
    Add("0 R1=" + Fmt3(cz3_) + " R2=" + Fmt3(cz0_ + cz1_) + " R4=" + F1_ + " R5=" + F2_);
  }
  auto pass = [this](double z, bool hSet, double h) {
    if (hSet) Add((fanuc_ ? "0 #102=" : "0 R2=") + Fmt3(h));
    Add((fanuc_ ? "0 #103=" : "0 R3=") + Fmt3(z));
  };
  WriteDepthPasses(cn, {cz0_, cz1_, cz2_, cycleCi_, safety_}, depths_, entries_, pass,
                   [this](const std::string& label) { Add(CallOf(label)); });
}

GeneratorResult MillingProgram::Run() {
  GeneratorResult result;
  result.DefaultExtension = "nc";
  ReadOptions();
  w_.Index();
  lines_.reserve(ExpectedMillingLines(in_));
  // Labels the program defines itself.
  if (fanuc_) labels_.Reserve(100, "O100");
  if (in_.Options.Depart) labels_.Reserve(250, LabelText(250));

  if (fanuc_) {
    Add("%");
    Add("O100");
    Add("0 G17 G21 G54");
  } else {
    Add(d840_ ? "%_N_MPF_100" : "%MPF100");
    Add("0 G17 G54");
  }
  Add("");
  const std::size_t head = lines_.size();
  if (in_.Options.Block) {
    auto blank = BlankSizeText;
    const std::string first = "x1=" + blank(in_.BlankMin.X) + " y1=" + blank(in_.BlankMin.Y) +
                              " z1=" + blank(in_.BlankMin.Z);
    const std::string second = "x2=" + blank(in_.BlankMax.X) + " y2=" + blank(in_.BlankMax.Y) +
                               " z2=" + blank(in_.BlankMax.Z);
    Add(Comment(first));
    Add(Comment(second));
    Add("");
  }
  if (in_.Options.Info && WriteMillingHeaderComments()) Add("");
  if (in_.Options.Date) {
    Add(Comment(DateText(in_.Today)));
    Add("");
  }
  if (in_.Options.Liste && WriteMillingToolList()) Add("");

  const auto writeProcess = [this](std::size_t line, const std::string& text) { return WriteProcess(line, text); };
  if (!process_.ReadList(in_.ProcessList, refusal_, writeProcess)) {
    result.Refusal = refusal_;
    return result;
  }
  result.RefusedRows = refusedRows_;
  // The rows left out are named first, before any other comment.
  InsertRowsLeftOut(lines_, head, refusedRows_, [this](const std::string& t) { return Comment(t); }, "");

  Add("0 M30");
  Add("%");
  Add("");
  auto flat = [this](std::int32_t n) {
    if (!IsProgramLabel(n) || !w_.ContourExists(n)) return false;
    const int kind = w_.ContourKind(n);
    return kind >= 0 && kind <= 2;
  };
  for (std::int32_t n = 1; n <= 254; ++n)
    if (flat(n)) w_.WriteMillingContourSubprogram(n);
  for (std::int32_t n = 1001; n <= 1254; ++n)
    if (flat(n)) w_.WriteMillingContourSubprogram(n);
  for (std::int32_t n = 1001; n <= 1254; ++n)
    if (flat(n)) w_.WriteMillingContourSubprogramHigh(n);
  if (in_.Options.Depart) {
    const std::string label = LabelText(250);
    if (fanuc_) {
      Add("%");
      Add("O" + label);
      Add("0 G0 Z" + departHeight_);
      Add("0 M99");
    } else {
      Add("%SPF" + label);
      Add("0 G0 Z+" + departHeight_);
      Add("0 M17");
    }
    Add("%");
    Add("");
  }
  DropRepeatedShortLines(lines_);
  FinishMillingProgram(lines_, in_.Options.Index, in_.Options.Reg);
  result.Lines = std::move(lines_);
  return result;
}

}  // namespace

GeneratorResult GenerateMillingProgram(const GeneratorInput& input) { return MillingProgram(input).Run(); }

void FinishMillingProgram(std::vector<std::string>& Lines, bool Index, bool Upper) {
  auto marked = [](std::string_view t) { return !t.empty() && t.front() == '0'; };
  // Upper case leaves the markers as they are, so it may come first; and
  // without numbers every "0" block has lost its marker before doubled ones
  // are looked for, so none is found then.
  if (Upper)
    for (std::string& line : Lines) line = text::UpperText(line);

  // Doubled empty blocks: of two adjacent lines "0" the first goes, as long
  // as the list has three lines and the pair is not the last two lines.
  if (Index) DropDoubledEmptyBlocks(Lines);

  // The markers go (trimmed again) or become N0, N1, ...; then "+-" to "-"
  // and runs of blanks to one, in one pass per line: the number ends in a
  // digit, so neither rule reaches across it.
  long counter = -1;
  char digits[24];
  // Each line is tidied into one buffer and copied back into its own
  // storage: a line is allocated anew only where it has grown past it.
  std::string out;
  for (std::string& line : Lines) {
    const std::string_view t = text::Trim(line);
    std::string_view rest = line;
    out.clear();
    if (marked(t)) {
      if (Index) {
        ++counter;
        const auto r = std::to_chars(digits, digits + sizeof digits, counter);
        out += 'N';
        out.append(digits, r.ptr);
        rest = t.substr(1);
      } else {
        rest = text::Trim(t.substr(1));
      }
    }
    AppendTidied(out, rest);
    line.assign(out);
  }
}

}  // namespace nc
