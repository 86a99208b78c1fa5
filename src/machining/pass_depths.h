#pragma once
// The depths of the passes of a milling row. The process interpreter and
// every NC generator take them from here, so that the tool path, the view
// and the simulation show exactly the passes the machine makes, and a row
// that would make more passes than a program can hold is refused alike.
#include <string>
#include <vector>

namespace passes {

// No row makes more passes than the program holds elements.
inline constexpr double kMostPasses = 100000;

// The passes of a contour cycle (CN 91 and 92) from the values of its row:
// from the surface Surface down in steps of Step to Depth below it. A depth
// of 0 (or none) is a pass 0.0001 below the surface, a step of 0 (or none)
// one pass to the bottom. Each pass lies Step below the one before, never
// below the bottom, and the last one is the bottom.
struct ContourPassesT {
  // How many passes the row makes; at least 1.
  double Count = 0;
  // Their Z, the first pass first; empty when Count exceeds kMostPasses.
  std::vector<double> Depths;
};
ContourPassesT ContourPassDepths(double Surface, double Depth, double Step);

// How many depths the depth-pass contour of CN 93 has: from the safety
// plane, Safety (held to 1..10) above the surface, down in steps of Step to
// Depth below the surface. A step of 0 (or none), or one longer than the
// whole way, is one pass.
double DepthContourPassCount(double Safety, double Depth, double Step);

// The value a row of more passes than kMostPasses stops at: its step, the
// passes it makes and the most it may, "CI=0.5: 280000 > 100000".
std::string TooManyPassesValue(double Step, double Count);

}  // namespace passes
