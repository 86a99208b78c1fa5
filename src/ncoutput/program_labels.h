#pragma once
// The labels of one NC program: the distinct contour numbers its processes
// call, in order of first appearance, shared by the TNC and the ISO milling
// generators. Two numbers that would be written as the same label (contour
// 105 and the depth passes 1005 of contour 5, or a contour on a label the
// program itself uses, such as the departure label 250) are a clash: the
// program would hold two definitions of one label.
#include <cstdint>
#include <string>
#include <vector>

namespace nc {

// A milling label as the interpreter reads it: |round(v)|.
double NormalisedLabel(double v);

class ProgramLabels {
public:
  // Reserves a label the program defines itself (Owner names it in a clash).
  void Reserve(std::int32_t Label, std::string Owner);
  // Adds a label value unless it is there. False on a clash, with the two
  // contours (or the reserved owner) in First and Second.
  bool Add(double Value, std::string& First, std::string& Second);
  // True when some entry equals n exactly.
  bool IsProgramLabel(std::int32_t n) const;
  const std::vector<double>& Values() const { return values_; }

private:
  struct Written {
    double label;
    double value;
    std::string owner;
  };
  std::vector<double> values_;
  std::vector<Written> written_;
  std::vector<bool> present_;  // indexed by contour number up to 1254
};

}  // namespace nc
