// The TNC generator: program frame, options, the per-process state read from
// the process list, the tool calls and the cycles. The label subprograms are
// in tnc_subprograms.cpp.
#include "ncoutput/tnc_program.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

#include "core/text.h"
#include "machining/row_travel.h"
#include "ncoutput/process_line_reader.h"
#include "ncoutput/program_labels.h"
#include "ncoutput/tnc_writer.h"

namespace nc {

namespace {

bool Given(double v) { return v != NoValue; }

std::string Fmt0(double v) { return DataTextServices::FormatNumber(0, v); }
std::string Fmt3(double v) { return DataTextServices::FormatNumber(3, v); }

class TncProgram {
public:
  // Here an "OBJECT=" line resets the infeed with the other values.
  explicit TncProgram(const GeneratorInput& in)
      : in_(in), w_(in, lines_), process_(reader_, in.SpindleLimit, true), p_(process_.Process) {}
  GeneratorResult Run();

private:
  void ReadOptions();
  bool WriteTncHeaderComments();
  bool WriteTncToolList();
  void WriteTncLabelCalls();
  bool IsProgramLabel(std::int32_t n) const { return labels_.IsProgramLabel(n); }
  bool WriteProcess(std::size_t labelLine, const std::string& labelText);
  void WriteCycle(int cn);
  void WritePasses(int cn);
  void Add(std::string line) { lines_.push_back(std::move(line)); }
  // Up to Z where the tool stands known and lower; it stands there then.
  void RiseTo(double Z) {
    if (!standZ_ || *standZ_ >= Z) return;
    Add("0 L Z+" + Fmt3(Z) + " FMAX");
    standZ_ = Z;
  }
  bool Refuse(std::string reason) {
    refusal_ = std::move(reason);
    return false;
  }

  const GeneratorInput& in_;
  std::vector<std::string> lines_;
  TncWriter w_;
  DataTextServices reader_;
  std::string refusal_;
  std::vector<std::string> refusedRows_;

  double safety_ = 0;
  std::string departHeight_ = "200";
  double departZ_ = 200;
  // Where the tool stands after the last row written (after its departure
  // at the end of a tool's rows); unknown before the first. Every label
  // ends at its row's retract plane Q1.
  std::optional<double> standZ_;
  // The height every travel from one row to the next is made at, at least:
  // the highest retract plane of the rows the interpreter machined.
  double travelZ_ = travel::kNoRow;

  std::string lastToolCall_;
  double lastToolNumber_ = 0;
  ProcessComments comments_;
  ProgramLabels labels_;

  MillingProcessReader process_;
  MillingProcessT& p_;
  std::vector<ProcessLabelT> entries_;
  // The cycle texts of the process being written.
  std::string Z0_, SD_, DEPTH_, SD2_, STEP_, PITCH_, DIA_, RAD_, F1_, F2_, BOTTOM_, Q1_, Q2_;
  double cz0_ = 0, cz1_ = 0, cz2_ = 0, ci_ = 0;
  // The depths of the passes of cycles 91 and 92.
  std::vector<double> depths_;
};

void TncProgram::ReadOptions() {
  auto number = [this](const std::string& s, double& v) { return OptionNumber(reader_, s, v); };
  double v = 0;
  safety_ = number(in_.Options.Len, v) ? std::fabs(v) : 0;
  w_.RapidText = number(in_.Options.Rapid, v) ? Fmt3(v) : "MAX";
  departZ_ = number(in_.Options.DepartHeight, v) ? v : 200;
  departHeight_ = Fmt3(departZ_);
  if (in_.Leads) travelZ_ = in_.Leads->TravelZ;
  w_.CoolantText = in_.Options.M8 ? " M8 " : "";
}

bool TncProgram::WriteTncHeaderComments() {
  const std::vector<std::string> texts = HeaderCommentTexts(in_.ProjectSettingsList);
  for (const std::string& t : texts) Add("0 ; " + t);
  return !texts.empty();
}

bool TncProgram::WriteTncToolList() {
  return AddDistinctToolComments(in_, lines_, [](const std::string& tool) { return "0 ; " + tool; });
}

void TncProgram::WriteTncLabelCalls() {
  CallLabels(entries_, [this](const std::string& label) { Add("0 CALL LBL " + label); });
}

bool TncProgram::WriteProcess(std::size_t labelLine, const std::string& labelText) {
  // A contour row that the interpreter refused made no move: nothing of it
  // is written, and the program says so.
  if (in_.Leads && in_.Leads->IsRefused(labelLine)) {
    refusedRows_.push_back(in_.RowNotMachinedText + " " + in_.Leads->Refused.at(labelLine));
    return true;
  }
  // 1. and 2. The labels, each of them a program label.
  const auto every = [](double) { return true; };
  if (const std::string clash = process_.ReadLabels(entries_, labels_, every); !clash.empty())
    return Refuse(in_.LabelClashText + " " + clash);

  // 3. The spindle limit.
  ApplySpindleLimit(in_.SpindleLimit, p_.S);

  const bool cycle = Given(p_.CN) && p_.CN >= 81 && p_.CN <= 93;
  const int cn = cycle ? static_cast<int>(p_.CN) : 0;
  const bool machining = cycle && !(cn >= 88 && cn <= 90);
  // A negative speed (a cutting speed at a negative diameter) serves no row.
  if (p_.S < 0 || (machining && p_.S == 0)) return Refuse(ProcessRefusal(p_, labelText, SpeedRefusal(p_.S)));

  // 4. Comments and the tool call.
  if (!p_.Tool.empty() || (Given(p_.T) && p_.T != 0)) {
    comments_.Write(in_.Options, p_, [this](const std::string& t) { Add("0 ; " + t); });
    if (!p_.Tool.empty() && p_.T == 0) p_.T = 1;
    if (Given(p_.T) && p_.T != 0) {
      std::string tool = Fmt0(p_.T);
      if (in_.DesignationsFilled) ReplaceToolDesignation(in_.Designations, p_.Tool, "", tool);
      std::string call = "0 TOOL CALL " + tool + " Z S" + Fmt0(p_.S);
      if (call != lastToolCall_ || p_.T != lastToolNumber_) {
        // The label positions the new tool at the height the old one left:
        // over every row first, with the old tool's length.
        RiseTo(travelZ_);
        Add(call);
        lastToolCall_ = std::move(call);
        lastToolNumber_ = p_.T;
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
  ci_ = ci;
  Z0_ = Fmt3(p_.CZ0);
  SD_ = Fmt3(p_.CZ1);
  DEPTH_ = Fmt3(cz2);
  SD2_ = Fmt3(cz3 - p_.CZ0);
  STEP_ = Fmt3(ci);
  PITCH_ = Fmt3(cm);
  DIA_ = Fmt3(cd);
  RAD_ = Fmt3(cd / 2);
  F1_ = Fmt0(fv);
  F2_ = Fmt0(fh);
  BOTTOM_ = Fmt3(p_.CZ0 - cz2);
  Q1_ = "0 FN0: Q1=+" + Fmt3(cz3);
  Q2_ = "0 FN0: Q2=+" + Fmt3(p_.CZ0 + p_.CZ1);

  // The first label positions the tool where it stands: over every row
  // first. Cycles 88 to 90 call no label.
  if (cn <= 87 || cn >= 91) {
    RiseTo(std::max(travelZ_, cz3));
    standZ_ = cz3;
  }
  // 8. and 9.
  if (cn >= 81 && cn <= 87) {
    WriteCycle(cn);
    WriteTncLabelCalls();
  }
  if (cn == 91 || cn == 92) WritePasses(cn);
  // 11.
  if (cn == 93) {
    Add("0 FN0: Q4=" + F1_);
    Add("0 FN0: Q5=" + F2_);
    WriteTncLabelCalls();
  }
  // 10. and 12.
  if (SameToolFollows(in_.ProcessList, labelLine, p_.Tool, p_.T, in_.Leads.get())) return true;
  if (in_.Options.Depart) {
    Add("0 CALL LBL " + LabelText(250));
    standZ_ = departZ_;
  }
  if (in_.Options.M0) Add("0 STOP M0");
  Add("0 ; ");
  return true;
}

void TncProgram::WriteCycle(int cn) {
  const PostProcessor control = in_.Control;
  const bool c410 = control == PostProcessor::Tnc410;
  const bool c530 = control == PostProcessor::Tnc530;
  const std::string q200 = "  Q200=" + SD_ + " ;SICHERHEITS-ABST. ~";
  const std::string q201 = "  Q201=-" + DEPTH_ + " ;TIEFE ~";
  const std::string q203 = "  Q203=+" + Z0_ + " ;KOOR. OBERFLAECHE ~";
  const std::string q204 = "  Q204=" + SD2_ + " ;2. SICHERHEITS-ABST. ~";
  auto q12 = [this] {
    Add(Q1_);
    Add(Q2_);
  };
  if (cn == 83) cn = 81;
  switch (cn) {
    case 81:
    case 82:
      if (c410) {
        Add("0 CYCL DEF 1.0 TIEFBOHREN");
        Add("0 CYCL DEF 1.1 ABST " + SD_);
        Add("0 CYCL DEF 1.2 TIEFE -" + DEPTH_);
        Add("0 CYCL DEF 1.3 ZUSTLG " + STEP_);
        Add(cn == 81 ? "0 CYCL DEF 1.4 V.ZEIT 0" : "0 CYCL DEF 1.4 V.ZEIT 0.25");
        Add("0 CYCL DEF 1.5 F" + F1_);
      } else {
        Add("0 CYCL DEF 200 BOHREN ~");
        Add(q200);
        Add(q201);
        Add("  Q206=" + F1_ + " ;VORSCHUB TIEFENZ. ~");
        Add("  Q202=" + STEP_ + " ;ZUSTELL-TIEFE ~");
        Add("  Q210=0 ;VERWEILZEIT OBEN ~");
        Add(q203);
        Add(q204);
        Add(cn == 81 ? "  Q211=0 ;VERWEILZEIT UNTEN;" : "  Q211=0.25 ;VERWEILZEIT UNTEN;");
      }
      q12();
      break;
    case 84:
      if (c410) {
        Add("0 CYCL DEF 17.0 GEW.-BOHREN GS");
        Add("0 CYCL DEF 17.1 ABST " + SD_);
        Add("0 CYCL DEF 17.2 TIEFE -" + DEPTH_);
        Add("0 CYCL DEF 17.3 STEIG +" + PITCH_);
      } else if (!c530) {
        Add("0 CYCL DEF 207 GEW.-BOHREN GS NEU ~");
        Add(q200);
        Add(q201);
        Add("  Q239=+" + PITCH_ + " ;GEWINDESTEIGUNG ~");
        Add(q203);
        Add("  Q204=" + SD2_ + " ;2. SICHERHEITS-ABST.");
      } else {
        Add("0 CYCL DEF 209 GEW.-BOHREN SPANBR. ~");
        Add(q200);
        Add(q201);
        Add("  Q239=+" + PITCH_ + " ;GEWINDESTEIGUNG ~");
        Add(q203);
        Add(q204);
        Add("  Q257=" + STEP_ + " ;BOHRTIEFE SPANBRUCH ~");
        Add("  Q256=0 ;RZ BEI SPANBRUCH ~");
        Add("  Q336=0 ;WINKEL SPINDEL");
      }
      q12();
      break;
    case 85:
      Add("0 CYCL DEF 5.0 KREISTASCHE");
      Add("0 CYCL DEF 5.1 ABST " + SD_);
      Add("0 CYCL DEF 5.2 TIEFE -" + DEPTH_);
      Add("0 CYCL DEF 5.3 ZUSTLG " + STEP_ + " F" + F1_);
      Add("0 CYCL DEF 5.4 RADIUS " + RAD_);
      Add("0 CYCL DEF 5.5 F" + F2_ + " DR+");
      q12();
      break;
    case 86:
      if (c410) {
        q12();
        Add("0 FN0: Q3=+" + BOTTOM_);
        Add("0 FN0: Q5=" + F2_);
        Add("0 FN0: Q6=" + STEP_);
        Add("0 FN0: Q7=" + DIA_);
        Add("0 CYCL DEF 12.0 PGM CALL");
        Add("0 CYCL DEF 12.1 PGM CIRCLE");
      } else {
        Add("  0 CYCL DEF 208 BOHRFRAESEN ~");
        Add(q200);
        Add(q201);
        Add("  Q206=" + F2_ + " ;VORSCHUB TIEFENZ. ~");
        Add("  Q334=" + STEP_ + " ;ZUSTELL-TIEFE ~");
        Add(q203);
        Add(q204);
        Add("  Q335=" + DIA_ + " ;SOLL-DURCHMESSER");
        if (c530) Add("  Q342=0 ;VORGEB. DURCHMESSER");
        q12();
      }
      break;
    case 87:
      if (!c530) {
        q12();
        Add("0 FN0: Q3=+" + BOTTOM_);
        Add("0 FN0: Q4=" + F1_);
        Add("0 FN0: Q5=" + F2_);
        Add("0 FN0: Q6=+" + PITCH_);
        Add("0 FN0: Q7=" + DIA_);
        Add("0 CYCL DEF 12.0 PGM CALL");
        Add("0 CYCL DEF 12.1 PGM THREAD");
      } else {
        Add("  0 CYCL DEF 262 GEWINDEFRAESEN ~");
        Add("  Q335=" + DIA_ + " ;SOLL-DURCHMESSER ~");
        Add("  Q239=+" + PITCH_ + " ;STEIGUNG ~");
        Add(q201);
        Add("  Q355=+1 ;NACHSETZEN ~");
        Add("  Q253=" + F2_ + " ;VORSCHUB VORPOS. ~");
        Add("  Q351=-1 ;FRAESART ~");
        Add(q200);
        Add(q203);
        Add(q204);
        Add("  Q207=" + F2_ + " ;VORSCHUB FRAESEN");
        q12();
      }
      break;
    default: break;
  }
}

void TncProgram::WritePasses(int cn) {
  Add(Q1_);
  Add(Q2_);
  Add("0 FN0: Q4=" + F1_);
  Add("0 FN0: Q5=" + F2_);
  auto pass = [this](double z, bool hSet, double h) {
    if (hSet) Add("0 FN0: Q2=+" + Fmt3(h));
    Add("0 FN0: Q3=+" + Fmt3(z));
  };
  WriteDepthPasses(cn, {cz0_, cz1_, cz2_, ci_, safety_}, depths_, entries_, pass,
                   [this](const std::string& label) { Add("0 CALL LBL " + label); });
}

GeneratorResult TncProgram::Run() {
  GeneratorResult result;
  result.DefaultExtension = "h";
  ReadOptions();
  w_.Index();
  lines_.reserve(ExpectedMillingLines(in_));
  if (in_.Options.Depart) labels_.Reserve(250, LabelText(250));

  Add("0 BEGIN PGM 0 MM");
  if (in_.Options.Block) {
    auto blank = BlankSizeText;
    Add("0 BLK FORM 0.1 Z X+" + blank(in_.BlankMin.X) + " Y+" + blank(in_.BlankMin.Y) + " Z+" +
        blank(in_.BlankMin.Z));
    Add("0 BLK FORM 0.2 X+" + blank(in_.BlankMax.X) + " Y+" + blank(in_.BlankMax.Y) + " Z+" +
        blank(in_.BlankMax.Z));
    Add("0 ; ");
  }
  // The blank's definition keeps its place right after the program's start.
  const std::size_t head = lines_.size();
  if (in_.Options.Info && WriteTncHeaderComments()) Add("0 ; ");
  if (in_.Options.Date) {
    Add("0 ; " + DateText(in_.Today));
    Add("0");
  }
  if (in_.Options.Liste && WriteTncToolList()) Add("0 ; ");

  const auto writeProcess = [this](std::size_t line, const std::string& text) { return WriteProcess(line, text); };
  if (!process_.ReadList(in_.ProcessList, refusal_, writeProcess)) {
    result.Refusal = refusal_;
    return result;
  }
  result.RefusedRows = refusedRows_;
  // The rows left out are named first, before any other comment.
  InsertRowsLeftOut(
      lines_, head, refusedRows_, [](const std::string& t) { return "0 ; " + CommentText(t, false); }, "0 ; ");

  Add("0 M30");
  Add("0 ; ");
  for (std::int32_t n = 1; n <= 254; ++n) {
    if (!IsProgramLabel(n) || !w_.ContourExists(n)) continue;
    const int kind = w_.ContourKind(n);
    if (kind == 3) w_.WriteTncPointSubprogram(n);
    if (kind >= 0 && kind <= 2) w_.WriteTncContourSubprogram(n);
  }
  for (std::int32_t n = 1001; n <= 1254; ++n) {
    if (!IsProgramLabel(n) || !w_.ContourExists(n)) continue;
    const int kind = w_.ContourKind(n);
    if (kind >= 0 && kind <= 2) w_.WriteTncContourSubprogram(n);
  }
  for (std::int32_t n = 1001; n <= 1254; ++n) {
    if (!IsProgramLabel(n) || !w_.ContourExists(n)) continue;
    const int kind = w_.ContourKind(n);
    if (kind >= 0 && kind <= 2) w_.WriteTncContourSubprogramHigh(n);
  }
  if (in_.Options.Depart) {
    Add("0 LBL " + LabelText(250));
    Add("0 L Z+" + departHeight_ + " FMAX");
    Add("0 LBL 0");
    Add("0 ; ");
  }
  DropRepeatedShortLines(lines_);
  FinishTncProgram(lines_, in_.Options.Reg);
  result.Lines = std::move(lines_);
  return result;
}

}  // namespace

GeneratorResult GenerateTncProgram(const GeneratorInput& input) { return TncProgram(input).Run(); }

void FinishTncProgram(std::vector<std::string>& Lines, bool Upper) {
  if (Upper)
    for (std::string& line : Lines) line = text::UpperText(line);

  DropDoubledEmptyBlocks(Lines);

  // Block numbers, then "+-" to "-" and runs of blanks to one, in one pass
  // per line: the number ends in a digit, so neither rule reaches across it.
  long counter = -1;
  char digits[24];
  // Each line is tidied into one buffer and copied back into its own
  // storage: a line is allocated anew only where it has grown past it.
  std::string out;
  for (std::string& line : Lines) {
    const std::string_view t = text::Trim(line);
    const bool numbered = !t.empty() && t.front() == '0';
    std::string_view rest = line;
    out.clear();
    if (numbered) {
      ++counter;
      const auto r = std::to_chars(digits, digits + sizeof digits, counter);
      out.append(digits, r.ptr);
      rest = t.substr(1);
    }
    AppendTidied(out, rest);
    line.assign(out);
  }
}

}  // namespace nc
