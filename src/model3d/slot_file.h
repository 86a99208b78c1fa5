#pragma once
// The text of the transformation slot file: a header per slot with its angles
// and position, then the slot's contour lines. Qt-free.
#include <array>
#include <string>
#include <vector>

class TFormaDaten;

namespace slotfile {

constexpr int SlotCount = 21;  // slots 0..20
// A, B, C (radians) and X, Y, Z; NoValue when not given.
using ValuesT = std::array<double, 6>;
struct SlotsT {
  std::array<ValuesT, SlotCount> Values;
  std::array<std::vector<std::string>, SlotCount> Texts;
  SlotsT();
};

// The file's lines: each slot with a value, its header, its lines trimmed and
// one empty line after a text that has any.
std::vector<std::string> Lines(const std::array<ValuesT, SlotCount>& Values,
                               const std::array<std::vector<std::string>, SlotCount>& Texts);
// Reads the lines of a slot file into Slots (emptied first). False when no
// header gives a slot number 0..20: nothing in the file is a slot.
bool Read(TFormaDaten& Reader, const std::vector<std::string>& FileLines, SlotsT& Slots);

}  // namespace slotfile
