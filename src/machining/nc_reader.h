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
#include "machining/nc_arc.h"
#include "machining/nc_block.h"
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

  // Why a read that drew nothing drew nothing: the message's second line.
  std::string TFormaSettings::MessageInfoT::*WhyNothingDrawn(bool movesWithoutLength) const;


private:
  // Names the line being read, as written, in the element made from it.
  void KeepLine(TFormaProgram::GeomT& e);
  void FillNcElement(TFormaProgram::GeomT& e);

  // The block read from the line, applied to the reader's state: Next,
  // Full, or how the line ends the program or a subprogram once its move is
  // made.
  LineEnd Apply(const NcBlock& block);
  // Its words: the tool, feeds, modal words, then the move. Next or Full.
  LineEnd ApplyWords(const NcBlock& block);
  void ApplyModalWords(const NcBlock& block);
  bool KnowKind(const NcBlock& block, Point3 words);
  // A Fanuc or 840C drilling cycle the line starts, changes or runs at X,
  // Y: whether the list took its moves, or nothing when no cycle is in
  // force after the line.
  std::optional<bool> ApplyDrilling(const NcBlock& block, double x, double y, double z, bool zBeyond);
  // Whether the move from the start is left out because a word beyond the
  // range left its start unknown; the first such move is told.
  bool FromUnknownPoint();
  // The line or arc from the start to the target; false when the list is
  // full.
  bool MakeMove(const NcBlock& block, bool turning);
  void SetPosition(bool turning, double x, double y, double z);
  void ApplyTool(const NcToolWord& tool);
  // A straight move of the list from From to To, its Z left unset for a
  // lathe; null when the list is full.
  TFormaProgram::GeomT* NewLine(const Point3& from, const Point3& to, bool withZ);
  void MakeArc(TFormaProgram::GeomT& e, bool turning, std::optional<Point> offset, double radius);
  bool MakePlaneArc(Plane plane, std::optional<Point> offset, double radius);
  std::optional<ArcCircle> ArcOf(Point start, Point target, std::optional<Point> offset, double radius);
  // A length word in millimetres: the word itself, or Room holding it.
  // Read on every line: the millimetre case stays inline.
  const NcWord& InMillimetres(const NcWord& word, std::string_view letter, NcWord& room) const {
    if (s_.Unit == 1 || !Usable(word.Value)) return word;
    return InchesInMillimetres(word, letter, room);
  }
  const NcWord& InchesInMillimetres(const NcWord& word, std::string_view letter, NcWord& room) const;
  // The word as its load-error line names it, the first time.
  void Tell(const BlockProblem& problem);
  // Tells a word written beyond the store's range; false for any other.
  bool TellBeyond(const NcWord& word);

  TFormaProgram& f_;
  NcReadState s_;
  NcParameters parameters_;
  NcCycles cycles_;
  NcBlock block_;  // the line being read; its room is kept from line to line
  std::string_view raw_;
  std::uint64_t rawOffset_ = 0;
  std::int64_t lineNumber_ = 0;
  // The line being read positions the tool: it programs a move to a known
  // place, which runs a modal cycle call after it.
  bool positions_ = false;
  std::unordered_set<std::string> reported_;
  // Where the words of the lines before the program's kind is known placed
  // the tool, in the program's own axes.
  Point3 placed_;
  bool depthKnown_ = false;  // a milling program gave a Z
  bool wordsLeftAside_ = false;
  // Each axis of the position (as the store holds it: X along, Y across a
  // turning program) that a word beyond the range left unknown, with that
  // word until the first move left out for it is told.
  struct LostAxes {
    std::optional<std::string> X, Y, Z;
    bool Any() const { return X || Y || Z; }
  } lost_;
};

}  // namespace ncread
