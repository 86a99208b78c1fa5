#pragma once
// Valid process rows made from the input's bytes, run through the
// interpreter and handed to every generator of the project type with output
// options from the bytes too. Invariants: no program holds a non-finite
// number, a program without lines has a refusal, and two generations of one
// input are the same.
#include "ncoutput/nc_program.h"
#include "process_list.h"

namespace fuzz {

namespace ncgenerators {

// The input read byte by byte; 0 once it is used up.
class Bytes {
public:
  Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  unsigned Next() { return at_ < size_ ? data_[at_++] : 0u; }
  bool Bit() { return Next() % 2 == 1; }
  template <class T>
  const T& Pick(std::initializer_list<T> choices) {
    return choices.begin()[Next() % choices.size()];
  }
  // A number from..to in steps of step, written as the table holds it.
  std::string Number(double from, double to, double step) {
    const unsigned steps = static_cast<unsigned>((to - from) / step);
    return DataTextServices::FormatNumber(3, from + step * (Next() % (steps + 1)));
  }

private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

// A milling row: a hole cycle on the drilling positions, passes along the
// pocket or the open contour, or depth passes in the pocket. Depths and
// steps keep the number of passes small.
inline std::string MillingRow(Bytes& b, int index) {
  const int cn = b.Pick({81, 82, 83, 84, 85, 86, 87, 91, 92, 93});
  const std::string label = cn < 90 ? "2" : cn == 93 ? "1" : b.Pick<std::string>({"1", "3", "1 3", "3 1"});
  const std::string tool = std::to_string(1 + b.Next() % 12);
  std::string row = "Object=Row " + std::to_string(index) + "\nName=Process " + std::to_string(index) +
                    "\nTool=Tool " + tool + "\nT=" + tool + "\nS=" + b.Pick<std::string>({"0", "800", "3000", "12000"}) +
                    "\nFV=" + b.Number(0, 500, 50) + "\nFH=" + b.Number(0, 2000, 100) + "\nCN=" + std::to_string(cn) +
                    "\nCZ0=" + b.Number(-10, 10, 0.5) + "\nCZ1=" + b.Number(1, 10, 1) + "\nCZ2=" + b.Number(0.5, 20, 0.5) +
                    "\nCI=" + b.Number(0.5, 10, 0.5);
  if (b.Bit()) row += "\nCZ3=" + b.Number(0, 30, 2.5);
  if (b.Bit()) row += "\nCM=" + b.Number(0.5, 3, 0.25);
  if (b.Bit()) row += "\nCD=" + b.Number(0, 30, 5);
  if (b.Bit()) row += "\nM=" + b.Pick<std::string>({"3", "4", "8", "3 8"});
  return row + "\nLabel=" + label + "\n";
}

// A turning row along the turned contour or the open one, either way round.
inline std::string TurningRow(Bytes& b, int index) {
  const std::string tool = std::to_string(1 + b.Next() % 12);
  return "Name=Process " + std::to_string(index) + "\nTool=Tool " + tool + "\nT=" + tool +
         "\nS=" + b.Pick<std::string>({"0", "1200", "200 50", "180 0"}) + "\nF=" + b.Number(0, 0.5, 0.05) +
         "\nM=" + b.Pick<std::string>({"3", "4"}) + "\nLabel=" + b.Pick<std::string>({"4", "3", "-4", "4 3"}) + "\n";
}

inline nc::OptionsT Options(Bytes& b) {
  nc::OptionsT o;
  for (bool* flag : {&o.M8, &o.Depart, &o.M0, &o.Plan, &o.Index, &o.Info, &o.Block, &o.Date, &o.Liste, &o.Group,
                     &o.Tool, &o.Process, &o.Reg, &o.G33})
    *flag = b.Bit();
  o.Len = b.Pick<std::string>({"0", "1", "2,5", "abc"});
  o.DepartHeight = b.Pick<std::string>({"200", "50.5", "-10", "x"});
  o.Rapid = b.Pick<std::string>({"2000", "max", "0", "500,5"});
  return o;
}

inline bool SameResult(const nc::GeneratorResult& a, const nc::GeneratorResult& b) {
  return a.Lines == b.Lines && a.Refusal == b.Refusal && a.DefaultExtension == b.DefaultExtension;
}

}  // namespace ncgenerators

// One input; -1 when the input is out of the target's range.
inline int NcGenerators(const std::uint8_t* data, std::size_t size, TFormaProgram& program) {
  using nc::PostProcessor;
  if (size < 2 || size > 512) return -1;
  ncgenerators::Bytes b(data, size);
  processlist::CompileContours(*FormaGeom);
  const bool turning = b.Bit();
  program.ProjectType = turning ? 2 : 3;
  program.ProjectSettingsList = {b.Pick<std::string>({"", "smax=3000", "smax=500"})};
  std::vector<std::string> rows;
  const int count = 1 + static_cast<int>(b.Next() % 4);
  for (int k = 1; k <= count; ++k) {
    for (std::string& line : textfile::SplitLines(turning ? ncgenerators::TurningRow(b, k)
                                                          : ncgenerators::MillingRow(b, k)))
      rows.push_back(std::move(line));
    rows.emplace_back();
  }
  std::string error;
  program.RunProcessTable(rows, error);
  processlist::CheckProgram(program);
  // A row the interpreter refuses makes no program to generate.
  if (!error.empty()) return 0;

  nc::GeneratorInput in;
  in.Options = ncgenerators::Options(b);
  in.ProjectType = program.ProjectType;
  in.ProcessList = rows;
  in.ProjectSettingsList = program.ProjectSettingsList;
  in.Contours = FormaGeom.ifCreated();
  in.Cycles = FormaDaten->Cycles;
  in.BlankMin = {program.BlankMin.X, program.BlankMin.Y, program.BlankMin.Z};
  in.BlankMax = {program.BlankMax.X, program.BlankMax.Y, program.BlankMax.Z};
  in.SpindleLimit = program.SpindleLimit;
  in.Leads = program.Leads;
  in.Today = {7, 3, 2026};
  const nc::GeneratorSet generators = nc::StandardGenerators();
  const auto controls = turning ? std::vector<PostProcessor>{PostProcessor::Fanuc, PostProcessor::Siemens840C,
                                                             PostProcessor::Siemens840D}
                                : std::vector<PostProcessor>{PostProcessor::Fanuc, PostProcessor::Siemens840C,
                                                             PostProcessor::Siemens840D, PostProcessor::Tnc410,
                                                             PostProcessor::Tnc426, PostProcessor::Tnc530};
  for (const PostProcessor control : controls) {
    in.Control = control;
    nc::GeneratorResult first, second;
    Check(nc::GenerateProgram(in, generators, first), "no generator for the project type");
    Check(!first.Lines.empty() || !first.Refusal.empty(), "an empty program without a refusal");
    CheckWritten(first.Lines);
    nc::GenerateProgram(in, generators, second);
    Check(ncgenerators::SameResult(first, second), "two generations of one input differ");
  }
  return 0;
}

}  // namespace fuzz
