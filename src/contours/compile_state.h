#pragma once
// The state of one run of the contour compiler, shared by the handlers of
// the contour-language words. The compiler reads a line word by word in a
// fixed order; each handler finds its words in the working copy of the line,
// reads their values with the data window's keyword reader, removes them from
// the line, and tells the compiler how the line goes on (LineStep).
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/data_text.h"
#include "core/novalue.h"

// How a handler leaves the line it was given.
enum class LineStep {
  Continue,   // go on with the next words of the line
  Statement,  // the line is complete; the current and previous point become
              // the end of the last element of the list
  Done,       // the line is complete and changes nothing more (a word passed over)
  Failed,     // the line is in error: the compilation stops and reports it
};

// What a call of CompileContours did.
enum class CompileStatus {
  Done,       // compiled to the end or to the first error (see the error text)
  Busy,       // refused: another compilation was running; nothing changed
  Cancelled,  // stopped because Busy was cleared while it pumped events
};

// Which characters start the words of a line, and which pairs of first two
// characters (hashed): a quick test that rules out most absent words.
struct WordStartIndex {
  std::uint64_t chars[2] = {0, 0};
  std::uint64_t pairs[2] = {0, 0};

  // False when no word of the line begins like the word (given with its
  // leading blank); true does not mean that one does.
  bool MayHold(std::string_view word) const {
    const auto c = static_cast<unsigned char>(word[1]);
    if (c < 128 && !((chars[c >> 6] >> (c & 63)) & 1)) return false;
    if (word.size() < 3) return true;
    const unsigned bit = PairBit(c, static_cast<unsigned char>(word[2]));
    return (pairs[bit >> 6] >> (bit & 63)) & 1;
  }
  void Note(unsigned char first, unsigned char second) {
    if (first < 128) chars[first >> 6] |= std::uint64_t{1} << (first & 63);
    const unsigned bit = PairBit(first, second);
    pairs[bit >> 6] |= std::uint64_t{1} << (bit & 63);
  }
  void Clear() { chars[0] = chars[1] = pairs[0] = pairs[1] = 0; }
  static unsigned PairBit(unsigned char first, unsigned char second) { return (first * 11u + second) & 127u; }
};

struct CompileState {
  static constexpr std::size_t npos = std::string::npos;

  // The contour being compiled: 0 before the first element of a text without
  // header (the first element makes it 1), -1 while the transformation lines
  // are applied.
  std::int32_t Contour = 0;
  // TFormaGeom::ElementCount when the contour began: the contour's own
  // elements stand after it.
  std::int32_t ElementsAtContourStart = 0;
  // ElementCount when the current piece of the contour began (contour start
  // or chain break).
  std::int32_t PieceStart = 0;

  // The current point (the line's target) and the previous point (the end of
  // the last element); NoValue where not given.
  double PX = NoValue, PY = NoValue;
  double QX = NoValue, QY = NoValue;

  std::string Name;      // the last "(name)" read in the contour
  bool NameRead = false;
  int Kind = 0;          // 0 G40, 1 G41, 2 G42, 3 drilling: the whole contour's kind
  int KindOverride = -1; // kind of the following elements after G40/41/42 behind the first point
  double Feed = 0;       // 0 none
  bool Rapid = false;    // MAX: the line's first element, when a line, is rapid

  double BaseRadius = 0;          // R of this line's point
  double PreviousBaseRadius = 0;  // R of the previous point
  // Where the last move touched the base circle of its end point (the angle
  // from which the next move's arc about that point starts).
  double TangentAngle();
  void SetTangentAngle(double angle) {
    tangentAngle_ = angle;
    tangentFromLine_ = false;
  }
  // After a plain line the angle is the line's direction, worked out only
  // when a base circle needs it.
  void SetTangentAngleAlong(double x1, double y1, double x2, double y2) {
    tangentLine_[0] = x1, tangentLine_[1] = y1, tangentLine_[2] = x2, tangentLine_[3] = y2;
    tangentFromLine_ = true;
  }
  double ShortArcRadius = 0;      // B r (or an ISO arc) of this line
  double LongArcRadius = 0;       // B r 2 (or a long ISO arc) of this line

  // Corner treatment: RD, RDM, CF, CFM values, NoValue when not given.
  double PendingRounding = NoValue, ModalRounding = NoValue;
  double PendingChamfer = NoValue, ModalChamfer = NoValue;

  // ISO moves: G-mode -1 none, 0..3 for G0..G3; G90 / G91; the plane's
  // coordinate and centre words (with their leading blank), chosen on the
  // first ISO line that holds both coordinates; the divisor of the second
  // coordinate (2 in the turning plane).
  int GMode = -1;
  bool Absolute = true;
  bool PlaneChosen = false;
  std::string_view FirstWord, SecondWord, FirstCentreWord, SecondCentreWord;
  double Divisor = 1;

  std::int32_t FrepLimit = 0;   // ElementCount at the contour's first FREP; 0 before
  bool DerivedContour = false;  // after FE: transformations also act on contour + 1000

  // Within a piece every element must start where the one before it ended;
  // the compiler checks that after each line that made elements, except
  // where it holds by construction. For that, every element that a word
  // makes or changes goes through FinishElement, which counts it here.
  std::uint64_t Finished = 0;
  // The last element of the piece ends at the previous point Q by
  // construction (a move to a point without base radius, or the
  // end-of-statement update).
  bool ChainEndsAtQ = false;
  // Set by the move: its elements start at Q by construction, and how many
  // it finished.
  bool MoveStartsAtQ = false;
  std::uint64_t MoveFinished = 0;

  // The prepared text (before any word was read) of the last line that
  // reached the move step; its corner words round or chamfer the corner at
  // the end of its move. Kept across contour headers.
  std::string PreviousMovingLine;
  // False when the word (" RD") is surely not in the previous moving line.
  // Every moving line is probed for the corner words and most hold none.
  bool PreviousMayHold(std::string_view word) const { return previousIndex_.MayHold(word); }
  // False when the corner at the end of the previous move surely stays as it
  // is: no corner word can be in the previous moving line and no rounding or
  // chamfer is pending or modal.
  bool CornerMayChange() const {
    return PreviousMayHold(" R") || PreviousMayHold(" C") || PendingRounding != NoValue ||
           ModalRounding != NoValue || PendingChamfer != NoValue || ModalChamfer != NoValue;
  }
  // The prepared line becomes the previous moving line, with its index. A
  // line whose copy was not kept holds no corner word, and neither does the
  // empty line that stands for it.
  void KeepAsPreviousMovingLine() {
    if (keepPrepared_)
      std::swap(PreviousMovingLine, PreparedLine);
    else
      PreviousMovingLine.clear();
    previousIndex_ = index_;
  }

  // Whether the prepared line holds a corner word (RD, RDM, CF, CFM, C).
  bool PreparedHoldsCornerWord() const;

  // The line being compiled: as typed, and the line prepared (name and
  // comment cut, upper case, shape words marked with "&", a blank at both
  // ends), from which every word is removed once it has been read. A copy of
  // the prepared line is kept (by StartWords) only when it may hold a corner
  // word.
  std::string_view RawLine;
  std::string PreparedLine;
  std::string Line;

  // Where the word (given with its leading blank, " RD") first occurs in the
  // working line, or npos.
  std::size_t Find(std::string_view word) const {
    if (!MayHold(word)) return npos;
    return FindAmongStarts(word);
  }
  bool Has(std::string_view word) const { return Find(word) != npos; }
  // False when the word is surely not in the line (a quick test; true does
  // not mean it is there).
  bool MayHold(std::string_view word) const { return index_.MayHold(word); }
  // Finds the word, reads its values with the keyword reader (Value(k) gives
  // them) and removes it from the line. False when the word is not in the
  // line; `first` is the first value, NoValue when the word has none.
  bool Take(std::string_view word, double& first) { return MayHold(word) && TakeFound(word, first); }
  // Finds a word that takes no value and blanks its letters.
  bool TakeFlag(std::string_view word) { return MayHold(word) && TakeFlagFound(word); }
  // Value k (1-based) of the last Take.
  double Value(int k) const { return std::as_const(Data->Values)[static_cast<std::size_t>(k)]; }
  // Removes a word read at pos of a line: its letters and the character
  // after them become blanks, and that character then "_".
  static void MarkErrorWord(std::string& line, std::size_t pos, std::size_t letters);
  // Blanks only the letters of a word without value.
  void BlankLetters(std::size_t pos, std::size_t letters);

  // The next input line, padded with a blank on each side, upper-cased and
  // with its shape words marked (name and comment kept); empty when there is
  // no next line. Prepared when first asked for on a line.
  const std::string& Lookahead();

  bool PointKnown() const { return PX != NoValue && PY != NoValue; }
  bool PreviousKnown() const { return QX != NoValue && QY != NoValue; }

  // The data window, whose keyword reader and tables the words use.
  DataTextServices* Data = nullptr;

  // The input and where the compiler stands in it (for the lookahead).
  const std::vector<std::string>* Input = nullptr;
  std::size_t LineIndex = 0;

  // False once a handler of a contour word (a shape, a repetition, an
  // operation) ran: those may leave empty slots or any contour number. The
  // point, move and corner words make elements of the contour being
  // compiled (numbered 1 and up) only.
  bool OnlyWordElements = true;
  LineStep Handled(LineStep step) {
    OnlyWordElements = false;
    return step;
  }

  // Contours closed in this compilation with elements of their own: a header
  // cannot open them again, and "%" without number skips them.
  std::array<bool, 256> ContourClosed{};

  // Starts the reading of the prepared line (whose words were indexed when
  // it was prepared).
  void StartWords();

  // Resets the state for a new contour (its number 0), keeping the line
  // being compiled, the previous moving line and the closed contours.
  void ResetContour(std::int32_t elementCount);

private:
  // Where a blank is followed by another character, in increasing order,
  // and the index of their first characters, so that a search for an absent
  // word mostly stops at once and a present one looks only there. The index
  // only grows while words are read (a blanked word lets the character after
  // it start a word), so it holds for the prepared line as well.
  // The list's vector only grows: the first wordStartCount_ entries hold.
  std::vector<std::uint32_t> wordStarts_;
  std::size_t wordStartCount_ = 0;
  WordStartIndex index_;
  WordStartIndex previousIndex_;
  bool keepPrepared_ = false;
  void NoteStart(std::size_t pos);
  std::size_t FindAmongStarts(std::string_view word) const;
  bool TakeFound(std::string_view word, double& first);
  bool TakeFlagFound(std::string_view word);
  friend struct LinePreparation;
  double tangentAngle_ = 0;
  bool tangentFromLine_ = false;
  double tangentLine_[4] = {0, 0, 0, 0};
  std::string lookahead_;
  bool lookaheadReady_ = false;
  friend class TFormaGeom;
};
