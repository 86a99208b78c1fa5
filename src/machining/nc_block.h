#pragma once
// One line of an NC program read as a control reads a block, before any of
// it acts: its comments gone, its parameters set and substituted, the word
// that ends the program or a subprogram found, a Siemens cycle call with its
// values, and each word the reader knows as a value. The reader then
// applies the block to its modal state (nc_reader.h); what ParseBlock finds
// does not depend on that state, only on the parameters set so far.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/novalue.h"
#include "core/settings_form.h"
#include "machining/nc_cycles.h"
#include "machining/nc_expression.h"
#include "machining/nc_line_reader.h"

class DataTextServices;

namespace ncread {

// The motion a line's G word sets; of several, the later in this order.
enum class Motion : std::uint8_t { None, Rapid, Linear, Clockwise, CounterClockwise, Thread };

// A word of the line to be told with the line's number: the message and the
// word it names.
struct BlockProblem {
  std::string TFormaSettings::MessageInfoT::*Message = nullptr;
  std::string Word;
  bool operator==(const BlockProblem&) const = default;
};

// A numeric word: what the keyword reader gives (NoValue when it is absent
// or no number), and, when it is written at or beyond the store's range,
// the word as the load tells it ("X70000").
struct NcWord {
  double Value = NoValue;
  std::string Beyond;
  bool operator==(const NcWord&) const = default;
};


// A Siemens cycle call or MCALL line.
struct CycleCallText {
  // The line as the cycle reader takes it: its words and the call's
  // values, each given as the number it stands for ("MCALL CYCLE81(20,0,2,-11) F100").
  std::string Line;
  // A value that cannot be had (told with the line): no hole of the call
  // is known.
  bool Refused = false;
  bool operator==(const CycleCallText&) const = default;
};

struct NcToolWord {
  double Number = NoValue;
  std::string Name;  // trimmed; from quotes when the line has them
  bool operator==(const NcToolWord&) const = default;
};

struct NcBlock {
  bool Empty = true;  // blanks only: no word, not even a comment
  BlockEnd End = BlockEnd::None;
  // A line of which nothing but its end word is read: a dwell (G4), a
  // thread cycle (G76), a stop (M0, M1), CYCLE832, an "&" line, MPF.
  bool PassedOver = false;
  // The line holds a Siemens cycle call or MCALL (read before its words).
  std::optional<CycleCallText> CycleCall;
  std::string CallArguments;  // the cycle's values as written, between its brackets
  bool Mcall = false;
  // 840C drilling planes set on the line (R2=, R3=).
  bool SetsSiemensPlanes = false;
  // Told in the order found: unset parameters, settings and words whose
  // value cannot be had, cycle values unreadable or beyond the range,
  // coordinate words that are no number ("X1.2.3"), and words the reader
  // leaves aside whose effect on the path it cannot show ("G28", "A90",
  // "O100 SUB").
  std::vector<BlockProblem> Problems;

  // The words as the reader searches them: upper case, framed by blanks,
  // without comments, block delete, settings and "+", parameters given as
  // numbers, each word apart ("G1X10" as "G1 X10").
  std::string Words;
  std::uint32_t Letters = 0;  // the letters A..Z of Words as first prepared: those of Words, or more

  std::optional<NcToolWord> Tool;
  double SpindleSpeed = NoValue;
  double Feed = NoValue;
  Motion Move = Motion::None;
  std::optional<std::uint8_t> Compensation;  // 1 G41, 2 G42
  bool CancelsCompensation = false;          // G40
  std::optional<bool> Absolute;              // G90 true, G91 false
  std::optional<bool> ReturnToR;             // G99 true, G98 false
  std::optional<Plane> ArcPlane;             // G17, G18, G19
  std::optional<bool> Inch;                  // G20 true, G21 false
  bool SetsPosition = false;                 // G92
  bool EndsDrilling = false;                 // G80
  int DrillKind = 0;                         // 81..89 for G81..G89
  std::optional<Call> SubprogramCall;
  bool HasX = false, HasY = false, HasZ = false;
  NcWord X, Y, Z, I, J, K, R, CR;

  // As no line has been read into it, its room kept.
  void Clear();
};

// Reads one line as written into Block, whose room is kept from line to
// line. Settings on the line ("R1=5", "#101=2") go into Parameters as they
// are met, as a control sets them: later words of the line, and later
// lines, read them. Keywords is the keyword reader the words are read with.
void ParseBlock(std::string_view asWritten, NcParameters& parameters, DataTextServices& keywords, NcBlock& block);

}  // namespace ncread
