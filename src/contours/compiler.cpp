#include <algorithm>
#include <charconv>
#include <cstring>
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "contours/geom_form.h"
#include "core/geometry_kernel.h"
#include "core/daten_form.h"
#include "core/forms.h"
#include "core/text.h"
#include "ui/platform.h"

namespace {

// The shape words, in the order in which they are marked.
constexpr std::string_view kShapeWords[] = {"RECTANGULAR", "ENGRAVING", "DRILLING", "TAPPING",
                                            "CIRCULAR",    "THREAD",    "SLOT"};

bool IsUpperLetter(char c) { return c >= 'A' && c <= 'Z'; }

// A name read on the line becomes the contour's name.
void TakeName(CompileState& s, std::string& name, bool& nameOnLine) {
  if (!nameOnLine) return;
  s.Name = std::move(name);
  s.NameRead = true;
  nameOnLine = false;
}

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
  using Prepared = TFormaGeom::Prepared;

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

TFormaGeom::Prepared TFormaGeom::PrepareLine(CompileState& s, const std::string& raw, std::string& name,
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

bool TFormaGeom::AssignVariables(CompileState& s) {
  if (!s.MayHold(" #")) return true;
  // Assignments "#n=" are done in increasing n, before every other word.
  std::vector<int> numbers;
  for (std::size_t pos = s.Line.find(" #"); pos != std::string::npos; pos = s.Line.find(" #", pos + 1)) {
    std::size_t digits = pos + 2;
    while (digits < s.Line.size() && s.Line[digits] >= '0' && s.Line[digits] <= '9') ++digits;
    if (digits == pos + 2 || digits >= s.Line.size() || s.Line[digits] != '=' || s.Line[pos + 2] == '0') continue;
    int n = 0;
    const auto [ptr, ec] = std::from_chars(s.Line.data() + pos + 2, s.Line.data() + digits, n);
    if (ec != std::errc() || n < 1 || n > DataTextServices::VariableCount) continue;
    numbers.push_back(n);
  }
  std::sort(numbers.begin(), numbers.end());
  numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
  char word[8] = " #";
  for (int n : numbers) {
    const auto [end, ec] = std::to_chars(word + 2, word + 6, n);
    *end = '=';
    double v = NoValue;
    s.Take(std::string_view(word, static_cast<std::size_t>(end + 1 - word)), v);
    if (v == NoValue) return false;
    FormaDaten->Variables[static_cast<std::size_t>(n)] = v;
  }
  return true;
}

[[gnu::cold]] bool TFormaGeom::EndOfContour(CompileState& s) {
  const std::int32_t n = s.Contour;
  if (n < 1 || n > SlotCount) return true;
  if (s.PointKnown() && ElementCount == s.ElementsAtContourStart && !AddPoint(s, s.PX, s.PY)) return false;
  // The contour's elements all stand after its start: no other contour makes
  // elements with its number, and a header never opens it again.
  const std::int32_t from = s.ElementsAtContourStart + 1;
  if (s.NameRead) ContourNames[static_cast<std::size_t>(n)] = s.Name;
  const bool applyKind = s.Kind != 0 && s.KindOverride == -1;
  const double alias = n + AliasOffset;
  const bool everyElement = s.NameRead || applyKind;
  for (std::int32_t i = from; i <= ElementCount; ++i) {
    GeomT* e = Elements[static_cast<std::size_t>(i)].get();
    if (!e) continue;
    CurrentElement = e;
    if (e->Contour == n) {
      s.ContourClosed[static_cast<std::size_t>(n)] = true;
      if (!everyElement) break;
      if (s.NameRead) e->ContourName = s.Name;
    }
    if (applyKind && (e->Contour == n || e->Contour == alias)) e->Kind = static_cast<std::uint8_t>(s.Kind);
  }
  return true;
}

[[gnu::cold]] LineStep TFormaGeom::HeaderWord(CompileState& s, std::string& name, bool& nameOnLine) {
  double v = NoValue;
  s.Take(" %", v);
  if (!EndOfContour(s)) return LineStep::Failed;
  s.ResetContour(ElementCount);
  // A name on the header line belongs to the contour it starts.
  TakeName(s, name, nameOnLine);
  if (v != NoValue) {
    const double n = std::fabs(std::nearbyint(v));
    s.Contour = static_cast<std::int32_t>(n);
    if (n < 1 || n > SlotCount || s.ContourClosed[static_cast<std::size_t>(n)]) return LineStep::Failed;
    return LineStep::Done;
  }
  // The preview slot is never chosen for a contour without number.
  for (int n = 1; n < PreviewSlot; ++n) {
    if (!s.ContourClosed[static_cast<std::size_t>(n)]) {
      s.Contour = n;
      return LineStep::Done;
    }
  }
  return LineStep::Failed;
}

LineStep TFormaGeom::KindAndIsoWords(CompileState& s) {
  // Before the contour's first point a kind word sets the whole contour's
  // kind; after it, the kind of the elements that follow.
  const bool beforeFirstPoint = s.PX == NoValue && s.PY == NoValue;
  auto kindWord = [&](int kind) {
    if (!beforeFirstPoint)
      s.KindOverride = kind;
    else if (kind != 0)
      s.Kind = kind;
  };
  if (s.MayHold(" G")) {
    if (s.TakeFlag(" G40 ")) kindWord(0);
    if (s.TakeFlag(" G41 ")) kindWord(1);
    if (s.TakeFlag(" G42 ")) kindWord(2);
    if (s.MayHold(" G8")) {
      static constexpr std::string_view drilling[] = {" G81 ", " G82 ", " G83 ", " G84 ", " G85 ",
                                                      " G86 ", " G87 ", " G88 ", " G89 "};
      for (std::string_view w : drilling)
        if (s.TakeFlag(w)) s.Kind = 3;
    }
    // Written out, so that each quick test is a constant; of several, the
    // last one tested sets the mode.
    if (s.TakeFlag(" G0 ")) s.GMode = 0;
    if (s.TakeFlag(" G1 ")) s.GMode = 1;
    if (s.TakeFlag(" G2 ")) s.GMode = 2;
    if (s.TakeFlag(" G3 ")) s.GMode = 3;
    if (s.TakeFlag(" G00 ")) s.GMode = 0;
    if (s.TakeFlag(" G01 ")) s.GMode = 1;
    if (s.TakeFlag(" G02 ")) s.GMode = 2;
    if (s.TakeFlag(" G03 ")) s.GMode = 3;
    if (s.TakeFlag(" G90 ")) s.Absolute = true;
    if (s.TakeFlag(" G91 ")) s.Absolute = false;
  }
  if (s.GMode != -1) return IsoWords(s);
  return LineStep::Continue;
}

LineStep TFormaGeom::CompileLine(CompileState& s, std::string& name, bool& nameOnLine) {
  const std::int32_t lineStart = ElementCount;
  const std::uint64_t finishedBefore = s.Finished;
  const bool chainAtQ = s.ChainEndsAtQ;
  s.StartWords();
  s.PreviousBaseRadius = s.BaseRadius;
  s.BaseRadius = 0;
  s.ShortArcRadius = s.LongArcRadius = 0;

  if (s.MayHold(" #") && !AssignVariables(s)) return LineStep::Failed;

  if (s.MayHold(" &")) {
    if (s.Has(" &ENGRAVING")) return s.Handled(HandleENGRAVING(s));
    if (s.Has(" &CIRCULAR")) return s.Handled(HandleCIRCULAR(s));
    if (s.Has(" &RECTANGULAR")) return s.Handled(HandleRECTANGULAR(s));
  }

  if (s.Has(" %")) return HeaderWord(s, name, nameOnLine);
  TakeName(s, name, nameOnLine);

  double v = NoValue;
  if (s.Take(" D", v) && s.Contour >= 1 && s.Contour <= SlotCount) {
    if (v == NoValue) return LineStep::Failed;
    auto& holes = HoleDiameters[static_cast<std::size_t>(s.Contour)];
    holes.fill(0);
    for (int k = 1; k <= 10; ++k) {
      const double d = s.Value(k);
      if (d == NoValue) break;
      holes[static_cast<std::size_t>(k - 1)] = d;
    }
  }

  if (s.Has(" |") && text::Trim(s.Line) == "|") {
    if (s.PointKnown() && s.PreviousKnown()) {
      // The next point starts a new piece, without a connecting element.
      s.QX = s.QY = NoValue;
      s.PieceStart = ElementCount;
      s.ChainEndsAtQ = false;
      s.GMode = -1;
      s.ShortArcRadius = s.LongArcRadius = 0;
      s.BaseRadius = s.PreviousBaseRadius = 0;
      s.PendingRounding = s.ModalRounding = s.PendingChamfer = s.ModalChamfer = NoValue;
    }
    return LineStep::Done;
  }

  // The steps that most lines pass over are entered only when their words
  // may be in the line.
  if (s.MayHold(" RDM") || s.MayHold(" CFM")) {
    if (LineStep step = ModalCornerWords(s); step != LineStep::Continue) return step;
  }
  if (s.MayHold(" G") || s.GMode != -1) {
    if (LineStep step = KindAndIsoWords(s); step != LineStep::Continue) return step;
  }

  // The contour words, in this order; each written out, so that its quick
  // test is a constant.
  if (s.MayHold(" F") || s.MayHold(" R")) {
    if (s.Has(" REPL")) return s.Handled(HandleREPL(s));
    if (s.Has(" REPA")) return s.Handled(HandleREPA(s));
    if (s.Has(" FREPZ")) return s.Handled(HandleFREPZ(s));
    if (s.Has(" FREPE")) return s.Handled(HandleFREPE(s));
    if (s.Has(" FREPL")) return s.Handled(HandleFREPL(s));
    if (s.Has(" FREPA")) return s.Handled(HandleFREPA(s));
    if (s.Has(" FREP")) return s.Handled(HandleFREP(s));
    if (s.Has(" FA")) return s.Handled(HandleFA(s));
    if (s.Has(" FE")) return s.Handled(HandleFE(s));
    if (s.Has(" FL")) return s.Handled(HandleFL(s));
    if (s.Has(" FS")) return s.Handled(HandleFS(s));
    if (s.Has(" FMX")) return s.Handled(HandleFMX(s));
    if (s.Has(" FMY")) return s.Handled(HandleFMY(s));
    if (s.Has(" FN")) return s.Handled(HandleFN(s));
    if (s.Has(" FRL")) return s.Handled(HandleFRL(s));
    if (s.Has(" FR")) return s.Handled(HandleFR(s));
    if (s.Has(" FT")) return s.Handled(HandleFT(s));
  }

  if (LineStep step = PointWords(s); step != LineStep::Continue) return step;

  const std::int32_t beforeMove = ElementCount;
  const bool moving = s.PointKnown();
  s.MoveStartsAtQ = false;
  s.MoveFinished = 0;
  if (LineStep step = MoveToPoint(s); step != LineStep::Continue) return step;
  if (ElementCount > beforeMove && s.CornerMayChange()) {
    if (LineStep step = CornerDecision(s); step != LineStep::Continue) return step;
  }
  // Elements made only by a move that starts where the chain ends join by
  // construction.
  const bool joined = chainAtQ && s.MoveStartsAtQ && beforeMove == lineStart &&
                      s.Finished - finishedBefore == s.MoveFinished &&
                      static_cast<std::uint64_t>(ElementCount - lineStart) == s.MoveFinished;
  if (s.Finished - finishedBefore != s.MoveFinished) s.ChainEndsAtQ = false;

  // Within a piece, each element the line made starts where the one before
  // it ended.
  if (ElementCount > lineStart && !joined) {
    const GeomT* previous = nullptr;
    for (std::int32_t i = lineStart; i > s.PieceStart && !previous; --i)
      previous = Elements[static_cast<std::size_t>(i)].get();
    for (std::int32_t i = lineStart + 1; i <= ElementCount; ++i) {
      const GeomT* e = Elements[static_cast<std::size_t>(i)].get();
      if (!e) continue;
      if (previous) {
        const kernel::Point end = kernel::EndPoint(ElementGeometryOf(*previous)).value_or(kernel::Point{});
        const kernel::Point start = kernel::StartPoint(ElementGeometryOf(*e)).value_or(kernel::Point{});
        const double ex = end.x, ey = end.y, sx = start.x, sy = start.y;
        if ((ex - sx) * (ex - sx) + (ey - sy) * (ey - sy) > tolerance::kJoinGap * tolerance::kJoinGap)
          return LineStep::Failed;
      }
      previous = e;
    }
  }
  if (moving) s.KeepAsPreviousMovingLine();

  if (s.MayHold(" &")) {
    if (s.Has(" &DRILLING")) return s.Handled(HandleDRILLING(s));
    if (s.Has(" &TAPPING")) return s.Handled(HandleTAPPING(s));
    if (s.Has(" &THREAD")) return s.Handled(HandleTHREAD(s));
    if (s.Has(" &SLOT")) return s.Handled(HandleSLOT(s));
  }
  return LineStep::Continue;
}

CompileStatus TFormaGeom::CompileContours(const std::vector<std::string>& Lines, std::string& ErrorText) {
  if (Busy) return CompileStatus::Busy;
  ErrorText.clear();
  Busy = 1;
  FreeElements();
  TFormaDaten& daten = *FormaDaten;
  for (int n = 1; n <= DataTextServices::VariableCount; ++n) daten.Variables[static_cast<std::size_t>(n)] = 0;
  for (int n = 1; n <= SlotCount; ++n) {
    ContourNames[static_cast<std::size_t>(n)].clear();
    HoleDiameters[static_cast<std::size_t>(n)].fill(0);
  }

  CompileState s;
  s.Data = &daten;
  CompileState* const outer = Compile;
  Compile = &s;
  s.Input = &Lines;
  s.ResetContour(ElementCount);
  if (StartInContourOne) s.Contour = 1;

  bool cancelled = false;
  bool failed = false;
  std::string failedLine;
  std::int32_t failedContour = 0;
  auto fail = [&](const std::string& line) {
    failed = true;
    failedLine = line;
    failedContour = s.Contour;
  };
  // Pumps events; false when the compilation was cancelled meanwhile.
  auto pump = [&] {
    ui::pumpEvents();
    if (Busy) return true;
    cancelled = true;
    return false;
  };

  std::string name;
  for (std::size_t w = 0; w < Lines.size() && !failed; ++w) {
    if (!pump() || w >= Lines.size()) break;
    const std::string& raw = Lines[w];
    if (raw.empty()) continue;
    s.LineIndex = w;
    s.RawLine = raw;
    bool nameOnLine = false;
    const Prepared prepared = PrepareLine(s, raw, name, nameOnLine);
    // A name counts even on a line that is then left out.
    if (prepared != Prepared::Ready) TakeName(s, name, nameOnLine);
    if (prepared == Prepared::NameOnly || prepared == Prepared::Skip) continue;
    if (prepared == Prepared::SkipToHeader) {
      // Everything up to the next line that begins with "%1".."%9" is left out.
      std::size_t next = w + 1;
      for (; next < Lines.size(); ++next) {
        const std::string_view t = text::Trim(Lines[next]);
        if (t.size() >= 2 && t[0] == '%' && t[1] >= '1' && t[1] <= '9') break;
        if (!pump()) break;
      }
      if (cancelled) break;
      w = next - 1;
      continue;
    }
    const LineStep step = CompileLine(s, name, nameOnLine);
    TakeName(s, name, nameOnLine);
    if (step == LineStep::Failed)
      fail(raw);
    else if (step == LineStep::Statement)
      EndOfStatement(s);
  }

  if (!failed && !cancelled && !EndOfContour(s)) {
    // Only the point element of the last contour can fail here (a full
    // store); the report names the contour's last line.
    auto last =
        std::find_if(Lines.rbegin(), Lines.rend(), [](const std::string& l) { return !text::Trim(l).empty(); });
    fail(last != Lines.rend() ? *last : std::string("%"));
  }

  if (!failed && !cancelled && ElementCount > 0 && !TransformLines.empty()) {
    CompactContourElements();
    for (const std::string& raw : TransformLines) {
      s.Contour = -1;
      s.RawLine = raw;
      std::string& line = s.Line;
      line.assign(1, ' ');
      line.append(raw, 0, raw.find(';'));
      line += ' ';
      LinePreparation::Finish(s);
      s.StartWords();
      if (TransformationLine(s) == LineStep::Failed) {
        fail(raw);
        break;
      }
    }
  }

  // Lines of point and move words alone leave no empty slot and no negative
  // contour number: the compaction would then only walk every record (long
  // out of the cache) to find nothing to do.
  if (s.OnlyWordElements && TransformLines.empty() && ElementCount > 0 &&
      Elements.size() == static_cast<std::size_t>(ElementCount) + 1) {
    ++Generation;
    CurrentElement = Elements.back().get();
  } else {
    CompactContourElements();
  }
  ApproachEnabled = 1;
  if (failed && !text::Trim(failedLine).empty()) {
    char number[16];
    const auto [end, ec] = std::to_chars(number, number + sizeof number, failedContour);
    ErrorText.assign(number, end);
    ErrorText += "   :   ( ";
    ErrorText += failedLine;
    ErrorText += " )";
  }
  if (!cancelled) SetCaption(ErrorText);
  Busy = 0;
  StartInContourOne = 0;
  Compile = outer;
  return cancelled ? CompileStatus::Cancelled : CompileStatus::Done;
}

void TFormaGeom::RebuildAndCompile() {
  // A compilation running now may be reading WholeText: it is cancelled.
  Busy = 0;
  WholeText.clear();
  for (int n = 1; n <= SlotCount; ++n) {
    const auto& slot = ContourTexts[static_cast<std::size_t>(n)];
    if (slot.empty()) continue;
    WholeText.push_back("%" + std::to_string(n));
    WholeText.insert(WholeText.end(), slot.begin(), slot.end());
    WholeText.emplace_back();
  }
  std::string error;
  if (CompileContours(WholeText, error) == CompileStatus::Done) SetCaption(error);
  WholeText.clear();
}

void TFormaGeom::ClearAllContours() {
  // The texts change: a compilation running now is cancelled.
  Busy = 0;
  ListBox.Items.clear();
  ListBox.ItemIndex = -1;
  WholeText.clear();
  for (int n = 1; n <= SlotCount; ++n) {
    ContourNames[static_cast<std::size_t>(n)].clear();
    ContourTexts[static_cast<std::size_t>(n)].clear();
  }
  RebuildAndCompile();
}
