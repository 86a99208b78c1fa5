#pragma once
// The modal state the NC reader carries from line to line.
#include <cstdint>

#include "core/novalue.h"
#include "core/shared_text.h"
#include "machining/nc_line_reader.h"

namespace ncread {

// The plane of the arcs, as G17, G18 and G19 select it; its first axis
// runs as X does in G17 (Z in G18, Y in G19), its second as Y does.
enum class Plane : std::uint8_t { XY, ZX, YZ };

struct Point3 {
  double X = NoValue, Y = NoValue, Z = NoValue;
  bool operator==(const Point3&) const = default;
};

// The reader's modal state for one run.
struct NcReadState {
  Point3 Start, Target;
  Point3 Offset{0, 0, 0};  // G92: machine position minus programmed position
  double Feed = NoValue;
  std::int32_t SpindleSpeed = 0;
  std::int32_t ToolNumber = 0;
  SharedText ToolName;
  std::uint8_t Compensation = 0;
  bool Rapid = false;
  int ArcDirection = 0;
  bool Absolute = true;
  bool ReturnToR = false;  // G99; G98 returns to the starting plane
  Plane ArcPlane = Plane::XY;
  // Millimetres per unit of the program's lengths and feeds: 25.4 after
  // G20, 1 after G21.
  double Unit = 1;
};

// Takes a coordinate word into target: absolute replaces it (shifted by the
// G92 offset), incremental adds to it, and an increment on a coordinate still
// unset leaves it unset (it would otherwise move to about 65535).
inline void TakeCoordinate(double& target, double word, bool absolute, double offset = 0) {
  if (!Usable(word)) return;
  if (absolute) {
    target = word + offset;
  } else if (target != NoValue) {
    target += word;
  }
}

}  // namespace ncread
