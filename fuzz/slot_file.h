#pragma once
// Any bytes read as the model window reads a transformation slot file: decoded
// in the current code page, split into lines and read slot by slot.
// Invariants: every slot value is storable or not given, every text line is
// valid UTF-8, and a refused file leaves no slot filled.
#include <string>
#include <vector>

#include "checks.h"
#include "core/forms.h"
#include "core/text.h"
#include "model3d/slot_file.h"

namespace fuzz {

// One input; -1 when the input is out of the target's range.
inline int SlotFile(const std::uint8_t* data, std::size_t size) {
  if (size > (1u << 20)) return -1;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string> lines = textfile::SplitLines(textfile::Decode(bytes, textfile::CurrentCodePage()));
  slotfile::SlotsT slots;
  const bool accepted = slotfile::Read(*FormaDaten, lines, slots);
  Check(slots.Values.size() == slotfile::SlotCount && slots.Texts.size() == slotfile::SlotCount, "not 21 slots");
  bool anyValue = false, anyText = false;
  for (std::size_t n = 0; n < slotfile::SlotCount; ++n) {
    for (double v : slots.Values[n]) {
      Check(v == NoValue || (std::isfinite(v) && Storable(v)), "a slot value not storable");
      anyValue = anyValue || v != NoValue;
    }
    for (const std::string& line : slots.Texts[n]) Check(text::IsValidUtf8(line), "a slot line not UTF-8");
    anyText = anyText || !slots.Texts[n].empty();
  }
  Check(accepted || (!anyValue && !anyText), "a refused file filled a slot");
  return 0;
}

}  // namespace fuzz
