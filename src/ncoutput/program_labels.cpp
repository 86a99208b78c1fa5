/*
 * Records the contour values of one NC program and detects label clashes. Each added value is kept
 * twice: in values_, in order, for Values() and lookups, and in written_ as the label it writes
 * to, alongside the labels reserved through Reserve. Add compares a new value's label against
 * every written_ entry, so Reserve must come before the Adds it should guard. present_ is a lazily
 * allocated bitmap over 0..1254 that lets IsProgramLabel answer for small numbers without
 * scanning.
 */
#include "ncoutput/program_labels.h"

#include <cmath>

#include "core/data_text.h"
#include "ncoutput/nc_program.h"

namespace nc {

// Rounds with the current rounding mode and drops the sign; for example, -4.6 becomes 5.
double NormalisedLabel(double v) { return std::fabs(std::nearbyint(v)); }

void ProgramLabels::Reserve(std::int32_t Label, std::string Owner) {
  // A reserved label goes only into written_, so it takes part in clash checks but never appears
  // in Values() or IsProgramLabel.
  written_.push_back({static_cast<double>(Label), NoValue, std::move(Owner)});
}

bool ProgramLabels::Add(double Value, std::string& First, std::string& Second) {
  // A value already stored, or one whose stored entry has the same magnitude, counts as present:
  // success with nothing recorded.
  for (double v : values_)
    if (std::fabs(v) == Value) return true;
  // Values above 1000 write to the label 900 lower: 1005 goes to label 105, so it clashes with an
  // earlier 105 but not with 5.
  const double label = std::nearbyint(Value > 1000 ? Value - 900 : Value);
  // On a clash, First names the earlier holder (its formatted value, or the Reserve owner, such as
  // "250"), and Second holds the new value; nothing is recorded.
  for (const Written& w : written_) {
    if (w.label != label) continue;
    First = w.owner;
    Second = DataTextServices::FormatNumber(0, Value);
    return false;
  }
  values_.push_back(Value);
  written_.push_back({label, Value, DataTextServices::FormatNumber(0, Value)});
  // Only whole values in 0..1254 are marked in the bitmap; the bitmap gets all 1255 slots on the
  // first such value.
  if (Value >= 0 && Value <= 1254 && Value == std::floor(Value)) {
    if (present_.empty()) present_.assign(1255, false);
    present_[static_cast<std::size_t>(Value)] = true;
  }
  return true;
}

// Numbers in 0..1254 are answered from the bitmap alone; other numbers are found by scanning
// values_ for an exact match.
bool ProgramLabels::IsProgramLabel(std::int32_t n) const {
  if (n >= 0 && n <= 1254) return !present_.empty() && present_[static_cast<std::size_t>(n)];
  for (double v : values_)
    if (v == n) return true;
  return false;
}

}  // namespace nc
