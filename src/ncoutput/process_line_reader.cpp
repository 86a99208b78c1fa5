/*
 * Reads a milling process list keyword by keyword into one MillingProcessT and an infeed. From
 * those it derives the cycle values, pass depths and refusal texts, and it also holds the head
 * texts and line tidying of a finished program. Read changes Process and Infeed in place. A
 * "LABEL=" line only reports Label; its labels stay in the wrapped reader's value table, where
 * ReadLabels takes them. MillingCycleValues comes first, because MillingPassDepths reads the cycle
 * it filled.
 */
#include "ncoutput/process_line_reader.h"

#include <cmath>
#include <numbers>

#include "core/text.h"
#include "machining/pass_depths.h"
#include "machining/row_messages.h"
#include "machining/row_travel.h"
#include "ncoutput/program_labels.h"

namespace nc {

namespace {

bool Given(double v) { return v != NoValue; }

// A refusal's value and why, in the words the interpreter uses for the same
// check: "FV=0: the cycle needs a plunging feed above 0".
std::string Why(std::string Value, rowmessage::Id Message) {
  return rowmessage::Why({.value = std::move(Value), .reason = Message});
}

}  // namespace

MillingProcessReader::LineT MillingProcessReader::Read(std::string_view Line) {
  const std::string_view trimmed = text::Trim(Line);
  const std::string upper = text::UpperAscii(trimmed);
  MillingProcessT& p = Process;
  // Keywords are matched on the upper-case copy, but the text after them comes from the trimmed
  // original, so its case is kept. The reset also empties Tool and PreviousTool.
  if (upper.starts_with("OBJECT=")) {
    p = MillingProcessT{};
    if (objectResetsInfeed_) Infeed = 0;
    p.Object = std::string(trimmed.substr(7));
    return LineT::Read;
  }
  if (upper.starts_with("TOOL=")) {
    p.PreviousTool = p.Tool;
    p.Tool = std::string(trimmed.substr(5));
    return LineT::Read;
  }
  if (upper.starts_with("NAME=")) {
    p.Name = std::string(trimmed.substr(5));
    return LineT::Read;
  }
  // Each try refills the reader's value table. The chain stops at the first keyword that yields a
  // value, so a line holding several keywords sets only one of them.
  auto read = [&](const char* key, double& value) {
    value = reader_.GetKeywordValue(upper, key);
    return Given(value);
  };
  double v = 0;
  if (read("T=", v)) {
    // Whole and unsigned: -3.4 gives 3.
    p.T = std::fabs(std::nearbyint(v));
  } else if (read("S=", v)) {
    double s = std::fabs(std::nearbyint(v));
    // A second value on the S= line is the tool diameter.
    const double diameter = reader_.Values[2];
    if (Given(diameter)) {
      // A cutting speed in m/min with the tool diameter in mm.
      if (diameter == 0) return LineT::Refused;
      // S=120 at diameter 10: 120000/π/10 is 3819.7, over 10 is 381.97, rounded is 382, and that
      // gives 3820 revolutions, kept to tens.
      s = std::nearbyint(s * 1000 / std::numbers::pi / diameter / 10) * 10;
      if (!std::isfinite(s)) return LineT::Refused;
    }
    p.S = s;
    p.FeedFactor = 1.0;
    // Speed 6000 under a limit of 4000 gives 0.667. Feeds read after this line are scaled by it; a
    // feed read before keeps the factor it was read with.
    if (s > 0 && limit_ > 0 && s > limit_) p.FeedFactor = limit_ / s;
  } else if (read("FV=", v)) {
    p.FV = ProcessFeed(v);
  } else if (read("FH=", v)) {
    p.FH = ProcessFeed(v);
  } else if (read("CN=", v)) {
    p.CN = std::fabs(std::nearbyint(v));
    // An infeed read before the cycle number is lost.
    Infeed = 0;
  } else if (read("CZ0=", v)) {
    p.CZ0 = v;
  } else if (read("CZ1=", v)) {
    // The safety distance the interpreter draws at, whatever was typed.
    p.CZ1 = travel::SafetyDistance(v);
  } else if (read("CZ2=", v)) {
    p.CZ2 = std::fabs(v);
  } else if (read("CZ3=", v)) {
    p.CZ3 = v;
  } else if (read("CI=", v)) {
    Infeed = std::fabs(v);
  } else if (read("CM=", v)) {
    p.CM = std::fabs(v);
  } else if (read("CD=", v)) {
    p.CD = std::fabs(v);
  } else if (read("LABEL=", v)) {
    // Nothing is stored here; the labels wait in the value table.
    return LineT::Label;
  }
  return LineT::Read;
}

std::string MillingProcessReader::ReadLabels(std::vector<ProcessLabelT>& Labels, ProgramLabels& Known,
                                             const std::function<bool(double)>& definesLabel) const {
  const bool depthPasses = Given(Process.CN) && Process.CN == 93;
  // Every call starts from 254 empty entries, so no label of an earlier line survives. The entries
  // after the first missing value keep an empty Text, which is where CallLabels stops.
  Labels.assign(254, ProcessLabelT{});
  for (std::size_t k = 1; k <= 254; ++k) {
    const double raw = reader_.Values[k];
    if (!Given(raw)) break;
    double value = NormalisedLabel(raw);
    if (depthPasses) value += 1000;
    ProcessLabelT& e = Labels[k - 1];
    e.Value = value;
    e.Text = LabelText(value);
    // Labels the program writes no subprogram for still enter the table for their calls, but not
    // Known.
    if (!definesLabel(value)) continue;
    std::string first, second;
    // A clash returns at once, and the entries after it stay empty.
    if (!Known.Add(value, first, second)) return first + ", " + second;
  }
  return {};
}

double MillingProcessReader::ProcessFeed(double v) const {
  double f = std::fabs(v);
  if (!Given(f)) f = 0;
  // Per revolution only with a known speed.
  if (f > 0 && f <= 1 && Given(Process.S) && Process.S > 0) f = std::nearbyint(Process.S * f);
  return f * Process.FeedFactor;
}

bool SameToolFollows(const std::vector<std::string>& ProcessList, std::size_t LabelLine, const std::string& Tool,
                     double T, const leads::ProgramLeadsT* Leads) {
  std::string nextTool, nextToolLine;
  DataTextServices reader;
  // Stopping one line short keeps ProcessList[i + 1] in range. The last TOOL= line before the next
  // unrefused label line wins, with the line after it as the one that holds its T=.
  for (std::size_t i = LabelLine + 1; i + 1 < ProcessList.size(); ++i) {
    const std::string upper = text::UpperAscii(text::Trim(ProcessList[i]));
    if (upper.starts_with("TOOL=")) {
      nextTool = upper.substr(5);
      if (nextTool.empty()) break;
      nextToolLine = text::UpperAscii(text::Trim(ProcessList[i + 1]));
    }
    if (upper.find("LABEL=") != std::string::npos && Given(reader.GetKeywordValue(upper, "LABEL=")) &&
        !(Leads && Leads->IsRefused(i)))
      break;
  }
  // Tool names compare without case. The number must equal the T= value exactly.
  return text::UpperAscii(Tool) == nextTool && reader.GetKeywordValue(nextToolLine, "T=") == T;
}

void ApplySpindleLimit(double Limit, double& S) {
  if (!Given(S)) S = 0;
  // Limit 4000 caps S=6000 at 4000. A limit of 0 or NoValue leaves S as it is.
  if (Limit != 0 && Limit != NoValue && Limit < S) S = Limit;
}

bool NeedsFV(int cn) { return cn == 81 || cn == 82 || cn == 83 || cn == 85 || cn == 91 || cn == 92; }
bool NeedsFH(int cn) { return cn == 85 || cn == 86 || cn == 87 || cn == 91 || cn == 92; }

std::string MillingCycleValues(const MillingProcessT& P, double Infeed, int cn, MillingCycleT& Cycle) {
  if (!Given(P.CZ0) || !Given(P.CZ1))
    return Given(P.CZ0) ? Why("CZ1", rowmessage::Id::NeedsSafetyDistance) : Why("CZ0", rowmessage::Id::NeedsSurface);
  const double cz3 = travel::RetractPlane(P.CZ3, Given(P.CZ3), P.CZ0 + P.CZ1);
  double cz2 = P.CZ2;
  // A missing or zero depth becomes 0.0001. The infeed then falls back to it, so one step reaches
  // the bottom, and WriteDepthPasses makes a 91 a 92.
  if (cz2 == 0 || !Given(cz2)) cz2 = 0.0001;
  double ci = Infeed;
  if (ci == 0 || !Given(ci)) ci = cz2;
  double fv = P.FV, fh = P.FH;
  if (P.S > 0) {
    // A feed read before its speed was known is still 1 or less here: 0.1 at S=1500 becomes 150,
    // unrounded.
    if (Given(fv) && fv <= 1) fv *= P.S;
    if (Given(fh) && fh <= 1) fh *= P.S;
  }
  const double cd = Given(P.CD) ? P.CD : 0;
  const double cm = Given(P.CM) ? P.CM : 0;
  if (!Given(fv)) fv = 0;
  if (!Given(fh)) fh = 0;
  // Cycle is filled before the checks, so a refused row still leaves its values.
  Cycle = MillingCycleT{cz2, cz3, ci, fv, fh, cd, cm};
  if (NeedsFV(cn) && fv == 0) return Why("FV=0", rowmessage::Id::NeedsPlungingFeed);
  if (NeedsFH(cn) && fh == 0) return Why("FH=0", rowmessage::Id::NeedsHorizontalFeed);
  // A tap without a pitch has no feed.
  if (cn == 84 && cm == 0) return Why("CM=0", rowmessage::Id::TapNeedsPitch);
  return {};
}

std::string MillingPassDepths(const MillingProcessT& P, double Infeed, const MillingCycleT& Cycle, int cn,
                              std::vector<double>& Depths) {
  Depths.clear();
  double count = 1;
  double step = Cycle.CI;
  // Cycle 93 counts from the raw CZ1, CZ2 and Infeed and names Infeed as its step. Every other
  // cycle counts 1 and is never refused here.
  if (cn == 91 || cn == 92) {
    passes::ContourPassesT made = passes::ContourPassDepths(P.CZ0, Cycle.CZ2, Cycle.CI);
    count = made.Count;
    Depths = std::move(made.Depths);
  } else if (cn == 93) {
    count = passes::DepthContourPassCount(P.CZ1, P.CZ2, Infeed);
    step = Infeed;
  }
  if (count <= passes::kMostPasses) return {};
  return Why(passes::TooManyPassesValue(step, count), rowmessage::Id::TooManyPasses);
}

std::string ProcessRefusal(const MillingProcessT& P, const std::string& LabelLine, const std::string& Why) {
  return rowmessage::Row(rowmessage::RowName(LabelLine, P.Name), Why);
}

std::string SpeedText(double S) { return S == 0 ? "0" : DataTextServices::FormatNumber(0, S); }

std::string SpeedRefusal(double S) { return Why("S=" + SpeedText(S), rowmessage::Id::NeedsSpindleSpeed); }

std::string RefusedSpeedLine(std::string_view Line) {
  return rowmessage::Row(std::string(Line), rowmessage::Why({.reason = rowmessage::Id::CuttingSpeedNeedsDiameter}));
}

bool OptionNumber(DataTextServices& Reader, const std::string& Text, double& Value) {
  Value = Reader.GetKeywordValue(Text, "");
  // 0.5 passes and 10000 does not.
  return Given(Value) && Value > 0 && Value < 10000;
}

std::vector<std::string> HeaderCommentTexts(const std::vector<std::string>& ProjectSettingsList) {
  std::vector<std::string> texts;
  for (const std::string& raw : ProjectSettingsList) {
    const std::string_view line = text::Trim(raw);
    // A line reading "Part A" x gives Part A. Empty quotes, blank quotes and an unclosed quote
    // give nothing.
    if (!line.starts_with('"')) continue;
    const std::size_t close = line.find('"', 1);
    if (close == std::string_view::npos) continue;
    const std::string_view inner = text::Trim(line.substr(1, close - 1));
    if (inner.empty()) continue;
    texts.emplace_back(inner);
  }
  return texts;
}

std::string DateText(const DateT& Today) {
  auto two = [](int v) {
    // The value is taken modulo 100 and made non-negative: 7 reads "07" and -3 reads "97".
    const std::string s = std::to_string(((v % 100) + 100) % 100);
    return s.size() < 2 ? "0" + s : s;
  };
  return two(Today.Day) + "." + two(Today.Month) + "." + two(Today.Year);
}

std::string BlankSizeText(double v) {
  // NoValue of either sign reads "0"; any other size is written with three decimals.
  return std::fabs(v) == NoValue ? std::string("0") : DataTextServices::FormatNumber(3, v);
}

void DropDoubledEmptyBlocks(std::vector<std::string>& Lines) {
  // In place: the lines kept move forward, and line i + 1 is still where it
  // was when line i is judged.
  const std::size_t n = Lines.size();
  // Counts the lines not yet dropped. Five lines "0" keep three: the pairs starting at the first
  // two lines go, then fewer than three lines remain after them.
  std::size_t remaining = n;
  std::size_t kept = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const bool zero = text::Trim(Lines[i]) == "0";
    // Lines after i that are still in the list: n - 1 - i. The pair
    // (i, i + 1) may go while i is not the second-to-last remaining line.
    if (zero && i + 1 < n && text::Trim(Lines[i + 1]) == "0" && remaining >= 3 && (n - 1 - i) >= 2) {
      --remaining;
      continue;
    }
    // The check skips moving a line onto itself.
    if (kept != i) Lines[kept] = std::move(Lines[i]);
    ++kept;
  }
  Lines.resize(kept);
}

void AppendTidied(std::string& Out, std::string_view Rest) {
  for (std::size_t i = 0; i < Rest.size(); ++i) {
    const char c = Rest[i];
    // "X+-5" becomes "X-5". A blank after a blank, or after one that ends Out, is dropped, so "A
    // B" becomes "A B".
    if (c == '+' && i + 1 < Rest.size() && Rest[i + 1] == '-') continue;
    if (c == ' ' && !Out.empty() && Out.back() == ' ') continue;
    Out += c;
  }
}

}  // namespace nc
