#include "machining/refusal_text.h"

#include <cmath>

#include "core/data_text.h"
#include "machining/written_text.h"

namespace refusal {

namespace {

// The most decimals a comparison is written to: beyond them two values a
// touch apart read alike.
constexpr int kMostDecimals = 6;

const char* Phrase(Side side) {
  switch (side) {
    case Side::ToolLeft: return ", tool on the left";
    case Side::ToolRight: return ", tool on the right";
    case Side::ToolsSide: return ", on the tool's side";
    case Side::PartsSide: return ", on the part's side";
    case Side::OnContour: return ", on the contour";
  }
  return "";
}

// "value op limit", or the value alone where there is no limit. A limit of
// several parts is compared by the sum of the parts as written.
std::string Comparison(const RefusalT& r) {
  if (r.limit.empty()) return r.name + Number(r.value);
  double limit = 0;
  for (double part : r.parts) limit += part;
  const bool same = std::fabs(r.value - limit) <= r.touch;
  const char op = same ? '=' : r.value < limit ? '<' : '>';
  std::string value, parts;
  for (int decimals = 3;; ++decimals) {
    parts.clear();
    double sum = 0;
    for (double part : r.parts) {
      parts += (parts.empty() ? "" : "+") + DataTextServices::FormatNumber(decimals, part);
      sum += written::Number(part, decimals);
    }
    value = DataTextServices::FormatNumber(decimals, same ? sum : r.value);
    const double read = written::Number(same ? sum : r.value, decimals);
    if (same || decimals == kMostDecimals || (op == '<' ? read < sum : read > sum)) break;
  }
  return r.name + value + " " + op + " " + r.limit + parts;
}

}  // namespace

std::string Number(double v) { return DataTextServices::FormatNumber(3, v); }

std::string Radius(double r) { return "R" + Number(std::fabs(r)); }

std::string InPlane(kernel::Point p) { return "X" + Number(p.x) + " Y" + Number(p.y); }

std::string OnShaft(kernel::Point p) { return "v" + Number(p.x) + " w" + Number(2 * p.y); }

Side ToolSide(kernel::Side side) { return side == kernel::Side::Left ? Side::ToolLeft : Side::ToolRight; }

Side ToolSide(int kind) {
  return kind == 1 || kind == 2 ? ToolSide(kernel::CompensationSide(kind)) : Side::OnContour;
}

std::string Text(const RefusalT& refusal) {
  std::string out;
  if (!refusal.what.empty()) out = refusal.what + " at " + refusal.where + Phrase(refusal.side);
  if (!refusal.name.empty()) out += (out.empty() ? "" : ": ") + Comparison(refusal);
  for (const std::string& note : refusal.notes) out += (out.empty() ? "(" : " (") + note + ")";
  return out;
}

std::string RowText(const std::string& Row, int Contour, const std::string& Why) {
  return Row + ": " + std::to_string(Contour) + ": " + Why;
}

}  // namespace refusal
