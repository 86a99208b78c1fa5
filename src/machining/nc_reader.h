#pragma once
// The NC reader's reading of one line: its words into the modal state and
// its move into a program element. The drilling cycles (nc_cycles.h) and the
// subprogram walk (nc_program_walk.h) work with it.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "core/settings_form.h"
#include "core/shared_text.h"
#include "machining/nc_cycles.h"
#include "machining/nc_expression.h"
#include "machining/nc_line_reader.h"
#include "machining/nc_read_state.h"
#include "machining/program_form.h"

namespace ncread {

class NcReader : public NcCycleOutput {
public:
  explicit NcReader(TFormaProgram& form);

  enum class LineEnd { Next, Stop, Return, Full, Call };

  // One line of the file, as written; Offset is where it starts in the file
  // and Number its line number (1-based). After Call, PendingCall holds it.
  LineEnd ReadLine(std::string_view asWritten, std::uint64_t offset, std::int64_t number);

  // The tool's state after a tool change: the position and the
  // absolute/incremental mode stay, as on a control.
  void ResetNcToolState();

  // A call of a program that is not in the file but lives in the control;
  // false for any other program (nc_cycles.h).
  bool ControlProgram(const Call& call) { return cycles_.ControlProgram(call, s_.Feed); }
  // A cycle call that waits for the position of the next line draws at the
  // end of the file where the tool is. False when the list was full.
  bool FinishPendingCycle() { return cycles_.FinishPendingCall(); }

  void AddLoadError(const std::string& text);
  // The line that says why the read ended early: kept past the list's limit,
  // so that it is never lost behind "...".
  void AddLastLoadError(const std::string& text);
  // One error line for each thing named, the first time.
  void AddLoadErrorOnce(const std::string* message, const std::string& name, std::int64_t line);
  const TFormaSettings::MessageInfoT* Messages() const { return FormaSettings ? &FormaSettings->Messages : nullptr; }

  TFormaProgram::GeomT* NewMove() override;
  void Tell(std::string TFormaSettings::MessageInfoT::*message, const std::string& name) override;

  std::optional<Call> pendingCall_;
  bool MadeMove = false;


private:
  // Names the line being read, as written, in the element made from it.
  void KeepLine(TFormaProgram::GeomT& e);
  void FillNcElement(TFormaProgram::GeomT& e);
  LineEnd ReadWords();

  // Has and GetKeywordValue on the line being read, passing over the words
  // whose letter it lacks.
  bool Holds(std::string_view line, std::string_view word) const { return MayHold(letters_, word) && Has(line, word); }
  bool HoldsWord(std::string_view line, std::string_view word) const {
    return MayHold(letters_, word) && HasWord(line, word);
  }
  double Value(const std::string& line, std::string_view key) const;
  // Whether the line holds Key with a number of magnitude 65,535 or more,
  // which is then told; the word as told goes to beyondWord_.
  bool Beyond(const std::string& line, std::string_view key);
  // A setting or word whose value cannot be had, told with the line.
  void TellRefused(const std::string& word, NcExpressionError error);

  void ReadCall(const std::string& line);
  void SetPosition(bool turning, double x, double y, double z);
  void ReadTool(const std::string& line);
  bool ReadModalWords(const std::string& line);
  void MakeArc(TFormaProgram::GeomT& e, bool turning, bool hasOffset, double offset1, double offset2,
               double radius) const;

  TFormaProgram& f_;
  NcReadState s_;
  NcParameters parameters_;
  NcParameters::UnsetHandler unset_;
  NcParameters::RefusedHandler refused_;
  NcCycles cycles_;
  std::string line_;  // the line being read, prepared; its room is kept from line to line
  std::uint32_t letters_ = ~0u;  // LettersOf the line being read
  std::string_view raw_;
  std::uint64_t rawOffset_ = 0;
  std::int64_t lineNumber_ = 0;
  // The line being read positions the tool: it programs a move to a known
  // place, which runs a modal cycle call after it.
  bool positions_ = false;
  std::unordered_set<std::string> reported_;
  std::string beyondWord_;
  // The axes of the position (1 X, 2 Y, 4 Z) that a word beyond the range
  // left unknown, and that word until the first move left out for it is
  // told.
  std::uint32_t lost_ = 0;
  std::string lostWord_;
};

}  // namespace ncread
