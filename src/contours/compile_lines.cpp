#include <algorithm>
#include <charconv>
#include <cstring>
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "contours/compiler.h"
#include "contours/geom_form.h"
#include "core/geometry_kernel.h"
#include "core/daten_form.h"
#include "core/text.h"
#include "ui/platform.h"

namespace {

// The shape words, in the order in which they are marked.
constexpr std::string_view kShapeWords[] = {"RECTANGULAR", "ENGRAVING", "DRILLING", "TAPPING",
                                            "CIRCULAR",    "THREAD",    "SLOT"};

bool IsUpperLetter(char c) { return c >= 'A' && c <= 'Z'; }

}  // namespace

void TFormaGeom::MarkCycleKeywords(std::string& line) {
  for (std::string_view word : kShapeWords) {
    std::size_t pos = line.find(word);
    while (pos != std::string::npos) {
      line.insert(pos, 1, '&');
      pos = line.find(word, pos + word.size() + 1);
    }
  }
}

namespace {

// Where the word (with its leading blank) first occurs in line among the
// word starts, or npos.
[[gnu::always_inline]] inline std::size_t FindAtStarts(std::string_view line, const std::uint32_t* starts,
                                                       std::size_t count, std::string_view word) {
  const char* letters = word.data() + 1;
  const std::size_t length = word.size() - 1;
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint32_t p = starts[i];
    if (line[p] != letters[0] || line.size() - p < length) continue;
    std::size_t k = 1;
    while (k < length && line[p + k] == letters[k]) ++k;
    if (k == length) return p - 1;
  }
  return CompileState::npos;
}

}  // namespace

std::size_t CompileState::FindAmongStarts(std::string_view word) const {
  return FindAtStarts(Line, wordStarts_.data(), wordStartCount_, word);
}

void CompileState::NoteStart(std::size_t pos) {
  const auto c = static_cast<unsigned char>(Line[pos]);
  if (c == ' ') return;
  index_.Note(c, pos + 1 < Line.size() ? static_cast<unsigned char>(Line[pos + 1]) : 0);
  const auto at = static_cast<std::uint32_t>(pos);
  std::size_t i = wordStartCount_;
  while (i > 0 && wordStarts_[i - 1] > at) --i;
  if (i > 0 && wordStarts_[i - 1] == at) return;
  if (wordStartCount_ == wordStarts_.size()) wordStarts_.push_back(0);
  std::copy_backward(wordStarts_.begin() + static_cast<std::ptrdiff_t>(i),
                     wordStarts_.begin() + static_cast<std::ptrdiff_t>(wordStartCount_),
                     wordStarts_.begin() + static_cast<std::ptrdiff_t>(wordStartCount_ + 1));
  wordStarts_[i] = at;
  ++wordStartCount_;
}

bool CompileState::TakeFound(std::string_view word, double& first) {
  const std::size_t pos = FindAtStarts(Line, wordStarts_.data(), wordStartCount_, word);
  if (pos == npos) return false;
  // The word's place is the first occurrence that the keyword reader would
  // find in the whole line, so its search is spared.
  const std::size_t after = pos + word.size();
  first = Data->GetValueAfterKeyword(std::string_view(Line.data() + after, Line.size() - after));
  MarkErrorWord(Line, pos + 1, word.size() - 1);
  return true;
}

bool CompileState::TakeFlagFound(std::string_view word) {
  const std::size_t pos = FindAmongStarts(word);
  if (pos == npos) return false;
  std::size_t letters = word.size() - 1;
  while (letters > 0 && word[letters] == ' ') --letters;
  BlankLetters(pos + 1, letters);
  return true;
}

void CompileState::MarkErrorWord(std::string& line, std::size_t pos, std::size_t letters) {
  const std::size_t end = std::min(pos + letters, line.size());
  for (std::size_t i = pos; i < end; ++i) line[i] = ' ';
  if (end < line.size()) line[end] = '_';
}

void CompileState::BlankLetters(std::size_t pos, std::size_t letters) {
  const std::size_t end = std::min(pos + letters, Line.size());
  for (std::size_t i = pos; i < end; ++i) Line[i] = ' ';
  // The character after the word now follows a blank.
  if (end < Line.size() && end > pos) NoteStart(end);
}

// What the line preparation needs to know of a character: its upper case
// in the low byte, and above it these bits.
enum : unsigned {
  kLetterShift = 8,                 // A..Z, a..z
  kVisible = 1u << 9,               // above the blank (bytes of UTF-8 sequences too)
  kStop = 1u << 10,                 // ";" (the comment), "/" (a skipped line) or "(" (a name)
  kNotBlankShift = 11,              // anything but the blank
};

struct CharTable {
  std::uint16_t entry[256];
};

constexpr CharTable MakeCharTable() {
  CharTable t{};
  for (unsigned c = 0; c < 256; ++c) {
    unsigned entry = c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c;
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) entry |= 1u << kLetterShift;
    if (c > ' ') entry |= kVisible;
    if (c == ';' || c == '/' || c == '(') entry |= kStop;
    if (c != ' ') entry |= 1u << kNotBlankShift;
    t.entry[c] = static_cast<std::uint16_t>(entry);
  }
  return t;
}

constexpr CharTable kChars = MakeCharTable();

// Prepares a line: upper case, shape words marked, a blank at both ends, and
// the places where its words start.
struct LinePreparation {
  using Prepared = ContourCompiler::Prepared;

  // The prepared line from a line without its name: a blank, the text up to
  // its comment without trailing blanks, upper case, a blank; its shape
  // words marked and its words indexed. Done in one pass over the text,
  // since every line of every compilation goes through it. With `named`,
  // a text that holds "(" is left as soon as that is seen, with *named set
  // (the result then means nothing): the caller cuts the name out first.
  static Prepared Copy(CompileState& s, std::string_view text, bool* named) {
    std::string& line = s.Line;
    line.resize(text.size() + 2);
    char* out = line.data();
    out[0] = ' ';
    // At most one word starts at each character; the count says how many
    // did. The loop has no branch on the kind of character but the rare
    // stop at ";", "/" or "(".
    std::uint32_t* starts = Starts(s, text.size());
    std::size_t count = 0, last = 0;
    unsigned letters = 0;
    bool slash = false;
    unsigned afterBlank = 1;
    for (std::size_t i = 0; i < text.size(); ++i) {
      const auto c = static_cast<unsigned char>(text[i]);
      const unsigned entry = kChars.entry[c];
      if (entry & kStop) [[unlikely]] {
        if (c == ';') {
          if (named && text.find('(', i) != std::string_view::npos) {
            *named = true;
            return Prepared::Skip;
          }
          break;
        }
        if (c == '/') {
          slash = true;
        } else if (named) {
          *named = true;
          return Prepared::Skip;
        }
      }
      const std::size_t n = i + 1;
      out[n] = static_cast<char>(entry);
      letters += (entry >> kLetterShift) & 1;
      last = (entry & kVisible) ? n : last;
      starts[count] = static_cast<std::uint32_t>(n);
      count += afterBlank & (entry >> kNotBlankShift);
      afterBlank = c == ' ';
    }
    if (!last) return Prepared::Skip;
    // A blank stays at both ends, so that a word at the end is found too.
    line[last + 1] = ' ';
    line.resize(last + 2);
    while (count > 0 && starts[count - 1] > last) --count;
    s.wordStartCount_ = count;
    if (last >= 2 && line[last] == '0' && line[last - 1] == '%') {
      std::size_t first = 1;
      while (static_cast<unsigned char>(line[first]) <= ' ') ++first;
      if (first == last - 1) return Prepared::Skip;
    }
    if (slash) {
      if (line.find(" / ") != std::string::npos) return Prepared::Skip;
      if (line.find(" //") != std::string::npos) return Prepared::SkipToHeader;
    }
    if (letters >= 4 && HasLongRun(line)) {
      const std::size_t before = line.size();
      TFormaGeom::MarkCycleKeywords(line);
      if (line.size() != before) Index(s);
    }
    NotePairs(s);
    return Prepared::Ready;
  }

  // Room for the word starts of a line of this many characters (and the
  // blanks around it).
  static std::uint32_t* Starts(CompileState& s, std::size_t characters) {
    if (s.wordStarts_.size() < characters + 2) s.wordStarts_.resize(characters + 2);
    return s.wordStarts_.data();
  }

  // Whether an upper-case line holds a run of four or more letters (only
  // then can a shape word be in it).
  static bool HasLongRun(std::string_view line) {
    int run = 0;
    for (char c : line) {
      if (!IsUpperLetter(c))
        run = 0;
      else if (++run == 4)
        return true;
    }
    return false;
  }

  // Upper-cases a line and marks its shape words.
  static void UpperCaseAndMark(std::string& line) {
    for (char& c : line) c = text::UpperAscii(c);
    if (HasLongRun(line)) TFormaGeom::MarkCycleKeywords(line);
  }

  // Upper-cases the prepared line, marks its shape words and indexes it.
  static void Finish(CompileState& s) {
    UpperCaseAndMark(s.Line);
    Index(s);
    NotePairs(s);
  }

  // Notes where the words of the line start.
  static void Index(CompileState& s) {
    const std::string& line = s.Line;
    std::uint32_t* starts = Starts(s, line.size());
    std::size_t count = 0;
    char previous = 'x';
    for (std::size_t i = 0; i < line.size(); ++i) {
      const char c = line[i];
      if (previous == ' ' && c != ' ') starts[count++] = static_cast<std::uint32_t>(i);
      previous = c;
    }
    s.wordStartCount_ = count;
  }

  static void NotePairs(CompileState& s) {
    const std::string& line = s.Line;
    s.index_.Clear();
    for (std::size_t i = 0; i < s.wordStartCount_; ++i) {
      const std::uint32_t p = s.wordStarts_[i];
      s.index_.Note(static_cast<unsigned char>(line[p]),
                    p + 1 < line.size() ? static_cast<unsigned char>(line[p + 1]) : 0);
    }
  }
};

void CompileState::StartWords() {
  // Only a line that may hold a corner word needs its prepared text kept for
  // the corner at the end of its move; most lines hold none.
  keepPrepared_ = index_.MayHold(" R") || index_.MayHold(" C");
  if (keepPrepared_) PreparedLine = Line;
  lookaheadReady_ = false;
}

double CompileState::TangentAngle() {
  if (tangentFromLine_) {
    // What the kernel's tangent of two circles of radius 0 gives.
    tangentAngle_ = kernel::DirectionAngle({tangentLine_[0], tangentLine_[1]}, {tangentLine_[2], tangentLine_[3]});
    tangentFromLine_ = false;
  }
  return tangentAngle_;
}

// The functions marked cold run once per contour or for rare words; they are
// compiled for size and kept apart from the code that every line runs, so
// that this stays in the instruction cache.
[[gnu::cold]] const std::string& CompileState::Lookahead() {
  if (!lookaheadReady_) {
    lookaheadReady_ = true;
    lookahead_.clear();
    if (Input && LineIndex + 1 < Input->size()) {
      lookahead_ = " " + (*Input)[LineIndex + 1] + " ";
      LinePreparation::UpperCaseAndMark(lookahead_);
    }
  }
  return lookahead_;
}

void CompileState::ResetContour(std::int32_t elementCount) {
  Contour = 0;
  ElementsAtContourStart = PieceStart = elementCount;
  PX = PY = QX = QY = NoValue;
  Name.clear();
  NameRead = false;
  Kind = 0;
  KindOverride = -1;
  Feed = 0;
  Rapid = false;
  BaseRadius = PreviousBaseRadius = 0;
  SetTangentAngle(0);
  ShortArcRadius = LongArcRadius = 0;
  PendingRounding = ModalRounding = PendingChamfer = ModalChamfer = NoValue;
  GMode = -1;
  Absolute = true;
  PlaneChosen = false;
  FirstWord = SecondWord = FirstCentreWord = SecondCentreWord = {};
  Divisor = 1;
  FrepLimit = 0;
  DerivedContour = false;
  ChainEndsAtQ = false;
}

ContourCompiler::Prepared ContourCompiler::PrepareLine(CompileState& s, const std::string& raw, std::string& name,
                                             bool& nameOnLine) {
  // Most lines hold no name: they are prepared as they stand, and the
  // preparation says when it meets a "(".
  bool named = false;
  const Prepared prepared = LinePreparation::Copy(s, raw, &named);
  if (!named) return prepared;
  // The name is taken before the comment is cut, so "x10 ; old (Flange)"
  // names the contour.
  const std::size_t open = raw.find('(');
  const std::size_t close = raw.rfind(')');
  if (close != std::string::npos && close > open) {
    name.assign(text::Trim(std::string_view(raw).substr(open + 1, close - open - 1)));
    nameOnLine = true;
    std::string rest;
    rest.reserve(raw.size());
    rest.append(raw, 0, open);
    rest.append(raw, close + 1);
    if (text::Trim(rest).empty()) return Prepared::NameOnly;
    return LinePreparation::Copy(s, rest, nullptr);
  }
  return LinePreparation::Copy(s, raw, nullptr);
}

void ContourCompiler::PrepareTransformationLine(CompileState& s, const std::string& raw) {
  std::string& line = s.Line;
  line.assign(1, ' ');
  line.append(raw, 0, raw.find(';'));
  line += ' ';
  LinePreparation::Finish(s);
}

