#pragma once
// What the NC generators share: the values of one milling process as the TNC
// and the ISO milling generators read them from the process list, the texts
// of the program head, and the finishing rules every program follows. Where
// the generators differ (turning reads its list its own way, the ISO milling
// generator keeps the infeed across objects) the difference stays with them.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/data_text.h"
#include "core/text.h"
#include "ncoutput/nc_program.h"

namespace nc {

class ProgramLabels;

// The values of one milling process; an "OBJECT=" line resets them.
struct MillingProcessT {
  std::string Object, Name, Tool;
  // The TOOL text that the last "TOOL=" line replaced (the ISO generator also
  // sets it when it writes its spindle line).
  std::string PreviousTool;
  double T = 0;
  double S = NoValue;
  double FeedFactor = 1.0;
  double FV = NoValue, FH = NoValue;
  double CN = NoValue;
  double CZ0 = NoValue, CZ1 = NoValue, CZ2 = NoValue, CZ3 = NoValue;
  double CM = 0, CD = 0;
};

// One entry of a milling process's label table: the label as written and its
// value.
struct ProcessLabelT {
  std::string Text;
  double Value = NoValue;
};

// Formats each label of the table up to the first empty entry and hands its
// text to call.
template <class Call>
void CallLabels(std::vector<ProcessLabelT>& Labels, Call&& call) {
  for (ProcessLabelT& e : Labels) {
    if (e.Text.empty()) break;
    FormatLabelNumber(e.Value, e.Text);
    call(e.Text);
  }
}

// The depth passes of the milling cycles 91 (each label in turn down to the
// bottom) and 92 (every label at each depth; also 91 when one step reaches
// the bottom), at Depths, those of MillingPassDepths. pass(z, hSet, h)
// writes the depth z of a pass, with the safety height h once hSet;
// call(text) writes the call of a label.
struct DepthPassesT {
  double CZ0 = 0, CZ1 = 0, CZ2 = 0, CI = 0, Safety = 0;
};
template <class Pass, class Call>
void WriteDepthPasses(int cn, const DepthPassesT& d, const std::vector<double>& Depths,
                      std::vector<ProcessLabelT>& Labels, Pass&& pass, Call&& call) {
  if (cn == 91 && d.CI >= d.CZ2) cn = 92;
  bool hSet = false;
  double h = 0;
  auto lowered = [&](double z) {
    if (d.Safety != 0) {
      h = d.Safety + z;
      hSet = true;
    }
  };
  if (cn == 91) {
    CallLabels(Labels, [&](const std::string& text) {
      if (hSet) h = d.CZ0 + d.CZ1;
      for (double z : Depths) {
        pass(z, hSet, h);
        call(text);
        lowered(z);
      }
    });
    return;
  }
  for (double z : Depths) {
    pass(z, hSet, h);
    lowered(z);
    CallLabels(Labels, call);
  }
}

// A speed line refused (a cutting speed at a diameter of 0) and why.
std::string RefusedSpeedLine(std::string_view Line);

// Reads the lines of a milling process list into the values of the process.
class MillingProcessReader {
public:
  enum class LineT { Read, Label, Refused };
  // Values: the keyword reader whose value table a "LABEL=" line fills.
  // ObjectResetsInfeed: whether an "OBJECT=" line resets the infeed CI too
  // (a "CN=" line always does).
  MillingProcessReader(DataTextServices& Values, double SpindleLimit, bool ObjectResetsInfeed)
      : reader_(Values), limit_(SpindleLimit), objectResetsInfeed_(ObjectResetsInfeed) {}

  // Reads one line. Label: a "LABEL=" line with a value, its labels in the
  // reader's value table. Refused: a speed that cannot be written.
  LineT Read(std::string_view Line);

  // Reads List line by line; at each Label line writeProcess(index, the
  // trimmed line) writes the process and stops the reading by returning
  // false. A Refused line stops it with the line and why as Refusal. False when the
  // reading stopped.
  template <class WriteProcess>
  bool ReadList(const std::vector<std::string>& List, std::string& Refusal, WriteProcess&& writeProcess) {
    for (std::size_t i = 0; i < List.size(); ++i) {
      const LineT line = Read(List[i]);
      if (line == LineT::Read) continue;
      const std::string trimmed(text::Trim(List[i]));
      if (line == LineT::Refused) {
        Refusal = RefusedSpeedLine(trimmed);
        return false;
      }
      if (!writeProcess(i, trimmed)) return false;
    }
    return true;
  }

  // After a Label line, its labels as the interpreter reads them (CN 93
  // works on the depth passes n+1000) into Labels: 254 entries, empty after
  // the last. Those for which definesLabel(value) holds, the labels the
  // program writes a subprogram for, go into Known. On a clash the two
  // clashing labels as "first, second", else an empty text.
  std::string ReadLabels(std::vector<ProcessLabelT>& Labels, ProgramLabels& Known,
                         const std::function<bool(double)>& definesLabel) const;

  MillingProcessT Process;
  // The infeed CI.
  double Infeed = 0;

private:
  double ProcessFeed(double v) const;

  DataTextServices& reader_;
  const double limit_;
  const bool objectResetsInfeed_;
};

// True when the next tool of the list after LabelLine is Tool with number T,
// so the process ends without departure, stop and empty line. Rows that
// Leads refuses are passed over: nothing of them is written.
bool SameToolFollows(const std::vector<std::string>& ProcessList, std::size_t LabelLine, const std::string& Tool,
                     double T, const leads::ProgramLeadsT* Leads = nullptr);

// The spindle speed a process runs at: none is 0, and a limit other than 0
// caps it.
void ApplySpindleLimit(double Limit, double& S);

// Feeds that the interpreter requires for a milling cycle: FV, FH.
bool NeedsFV(int cn);
bool NeedsFH(int cn);

// The values of a milling cycle from those of its process.
struct MillingCycleT {
  double CZ2 = 0, CZ3 = 0, CI = 0, FV = 0, FH = 0, CD = 0, CM = 0;
};
// Fills Cycle; returns why the row is refused ("CZ0", "CZ1", "FV=0",
// "FH=0" or "CM=0", and the reason) when cycle cn lacks a height, a feed or
// the pitch it requires, else an empty text.
std::string MillingCycleValues(const MillingProcessT& P, double Infeed, int cn, MillingCycleT& Cycle);
// The depths of the passes of cycle cn 91 or 92 into Depths (those the
// interpreter makes); cycle 93 is only counted. Returns why the row is
// refused (its step, the pass count and the reason) when the row makes more
// passes than a program holds, else an empty text.
std::string MillingPassDepths(const MillingProcessT& P, double Infeed, const MillingCycleT& Cycle, int cn,
                              std::vector<double>& Depths);
// A process refused at its label line and why: the line, with the
// process's name when it has one, and Why.
std::string ProcessRefusal(const MillingProcessT& P, const std::string& LabelLine, const std::string& Why);
// A spindle speed as a refusal names it: whole revolutions, 0 without a sign.
std::string SpeedText(double S);
// Why a row is refused for a speed no row runs at: "S=0" and the reason.
std::string SpeedRefusal(double S);

// The comments of a process before its tool change: the object, the process
// and the tool, each when its option is on and it changed.
class ProcessComments {
public:
  template <class Comment>
  void Write(const OptionsT& Options, const MillingProcessT& P, Comment&& comment) {
    if (Options.Group && !P.Object.empty() && P.Object != lastGroup_) {
      comment(P.Object);
      lastGroup_ = P.Object;
    }
    if (Options.Process && !P.Name.empty() && P.Name != lastProcess_) {
      comment(P.Name);
      lastProcess_ = P.Name;
    }
    if (Options.Tool && !P.Tool.empty() && P.Tool != lastTool_) {
      comment(P.Tool);
      lastTool_ = P.Tool;
    }
  }

private:
  std::string lastGroup_, lastProcess_, lastTool_;
};

// The number an option's combo box holds: only a positive one below 10000;
// false otherwise.
bool OptionNumber(DataTextServices& Reader, const std::string& Text, double& Value);

// The texts between the first two double quotes of the project settings'
// lines that start with one, each trimmed, empty ones left out.
std::vector<std::string> HeaderCommentTexts(const std::vector<std::string>& ProjectSettingsList);
// The tool column's tools as comments (Comment makes the line), each once
// and not when the program already holds that line; true when one was added.
template <class Comment>
bool AddDistinctToolComments(const GeneratorInput& In, std::vector<std::string>& Lines, Comment&& comment) {
  if (!In.HasToolColumn) return false;
  bool wrote = false;
  for (const std::string& cell : In.ToolCells) {
    const std::string_view tool = text::Trim(cell);
    if (tool.empty()) continue;
    std::string line = comment(std::string(tool));
    bool known = false;
    for (const std::string& l : Lines) known = known || l == line;
    if (known) continue;
    Lines.push_back(std::move(line));
    wrote = true;
  }
  return wrote;
}

// "dd.mm.yy".
std::string DateText(const DateT& Today);
// A blank size as written: "0" for none.
std::string BlankSizeText(double v);

// Of two adjacent lines "0" the first goes, as long as the list has three
// lines and the pair is not the last two lines.
void DropDoubledEmptyBlocks(std::vector<std::string>& Lines);
// Appends Rest to Out with "+-" made "-" and runs of blanks made one (also
// with a blank that ends Out).
void AppendTidied(std::string& Out, std::string_view Rest);

}  // namespace nc
