// A line of an NC program read into a block.
#include "machining/nc_block.h"

#include <algorithm>
#include <charconv>
#include <cctype>
#include <cmath>

#include "core/data_text.h"
#include "core/text.h"
#include "machining/nc_line_reader.h"

namespace ncread {

namespace {

bool IsDigitOrPoint(char c) { return IsDigit(c) || c == '.'; }

// A word as a load-error line names it: one of thousands of characters (a
// line of brackets) by its start.
std::string Told(std::string_view word) {
  constexpr std::size_t longest = 40;
  const std::size_t cut = text::ByteIndex(word, longest);
  if (cut >= word.size()) return std::string(word);
  return std::string(word.substr(0, cut)) + "...";
}

// The words of a line, searched as the reader searches them: a word whose
// letter the line lacks is not looked for.
class WordsOf {
public:
  WordsOf(const std::string& words, std::uint32_t letters, DataTextServices& keywords)
      : words_(words), letters_(letters), keywords_(keywords) {}

  bool Holds(std::string_view word) const { return MayHold(letters_, word) && Has(words_, word); }
  double Value(std::string_view key) const {
    return MayHold(letters_, key) ? keywords_.GetKeywordValue(words_, key) : NoValue;
  }
  // Into Word, left as it is when the line lacks Key: the value after Key,
  // and the word as told when its number is at or beyond the store's range
  // (the keyword reader gives no value beyond 999,999, and one below it
  // that is still too large for the store).
  // A word whose value is written as a number and is none ("X1.2.3", "X-",
  // "X--1") is told as unreadable; a word that goes on with a letter
  // ("RET" for " R") is another word.
  void Read(std::string_view key, NcWord& w, std::vector<BlockProblem>& problems) const {
    // Every key is a blank and its letter.
    if (!(letters_ >> (key[1] - 'A') & 1)) return;
    w.Value = keywords_.GetKeywordValue(words_, key);
    if (Usable(w.Value)) return;
    const std::size_t at = Find(words_, key);
    if (at == std::string::npos) return;
    std::size_t from = at + key.size();
    while (from < words_.size() && words_[from] == ' ') ++from;
    std::size_t to = from;
    while (to < words_.size() && words_[to] != ' ') ++to;
    const std::string_view number(words_.data() + from, to - from);
    // Signs before the number are read as a control reads them ("X--1" is
    // X1).
    std::size_t signs = 0;
    bool minus = false;
    while (signs + 1 < number.size() && (number[signs] == '-' || number[signs] == '+')) minus ^= number[signs++] == '-';
    double v = 0;
    if (signs > 1 && keyword::ReadNumber(number.substr(signs), v) && IsDigitOrPoint(number[signs])) {
      w.Value = minus ? -v : v;
      if (!Usable(w.Value)) w.Value = NoValue, w.Beyond = std::string(key.substr(1)) + std::string(number);
    } else if (keyword::ReadNumber(number, v)) {
      if (!Usable(v)) w.Beyond = std::string(key.substr(1)) + std::string(number);
    } else if (!number.empty() && (IsDigit(number[0]) || number[0] == '-' || number[0] == '.')) {
      problems.push_back({&TFormaSettings::MessageInfoT::NcValueUnreadable, Told(std::string(key.substr(1)) + std::string(number))});
    }
  }
  const std::string& Text() const { return words_; }
  DataTextServices& Keywords() const { return keywords_; }

private:
  const std::string& words_;
  std::uint32_t letters_;
  DataTextServices& keywords_;
};

// The number written after Key (a word's start) as a repeat count or name:
// the digits, or empty.
std::string DigitsAfter(std::string_view words, std::string_view key) {
  const std::size_t at = Find(words, key);
  if (at == std::string_view::npos) return {};
  return NumberName(words.substr(at + key.size()));
}

std::uint64_t RepeatCount(const std::string& digits) {
  if (digits.empty()) return 1;
  if (digits.size() > 12) return 1'000'000'000'000ULL;
  std::uint64_t n = 0;
  std::from_chars(digits.data(), digits.data() + digits.size(), n);
  return n;
}

// "M98 P<n> [L<k>]" (Fanuc) or "L<n> [P<k>]" (Siemens).
std::optional<Call> SubprogramCallIn(const std::string& words) {
  Call call;
  if (const std::size_t m98 = Find(words, " M98"); m98 != std::string::npos) {
    const std::string_view rest = std::string_view(words).substr(m98 + 4);
    const std::size_t p = rest.find('P');
    if (p == std::string_view::npos || (p > 0 && rest.substr(0, p).find_first_not_of(' ') != std::string_view::npos))
      return std::nullopt;
    call.Number = NumberName(rest.substr(p + 1));
    call.Name = "P" + std::string(rest.substr(p + 1, std::min<std::size_t>(rest.size() - p - 1, rest.find(' ', p) - p - 1)));
    call.Repeats = RepeatCount(DigitsAfter(words, " L"));
  } else {
    std::size_t at = Find(words, " L");
    while (at != std::string::npos && !(at + 2 < words.size() && IsDigit(words[at + 2]))) at = Find(words, " L", at + 1);
    if (at == std::string::npos) return std::nullopt;
    std::size_t end = at + 2;
    while (end < words.size() && IsDigit(words[end])) ++end;
    if (end < words.size() && words[end] != ' ') return std::nullopt;
    call.Number = NumberName(std::string_view(words).substr(at + 2));
    call.Name = words.substr(at + 1, end - at - 1);
    call.Repeats = RepeatCount(DigitsAfter(words, " P"));
    call.ModalOnly = Has(words, "MCALL");
  }
  if (call.Number.empty()) return std::nullopt;
  return call;
}

NcToolWord ToolOf(const WordsOf& w) {
  NcToolWord tool;
  for (std::string_view key : {" T", " T="}) {
    const double v = w.Value(key);
    if (v == NoValue) continue;
    tool.Number = v;
    tool.Name = w.Keywords().ValueTexts[1];
  }
  const std::string& words = w.Text();
  if (const std::size_t quote = words.find('"'); quote != std::string::npos) {
    const std::size_t end = words.find('"', quote + 1);
    tool.Name = words.substr(quote + 1, end == std::string::npos ? std::string::npos : end - quote - 1);
  }
  tool.Name = std::string(text::Trim(tool.Name));
  return tool;
}

// Whether the reader reads a G word, or the word changes nothing of the
// path it draws (a feed mode, a tool length, a work offset the reader takes
// as none). Lines is the line's letters: G50 sets the position on a lathe
// when it holds X or Z (else it limits the spindle speed), and G71 is a
// Fanuc roughing cycle when it holds P or Q (else Siemens' millimetres).
bool GWordRead(int code, int fraction, std::uint32_t letters) {
  if (fraction >= 0) return (code == 61 || code == 91) && fraction == 1;
  switch (code) {
    case 0: case 1: case 2: case 3: case 4: case 9: case 15: case 17: case 18: case 19: case 20: case 21:
    case 22: case 23: case 25: case 26: case 32: case 33: case 40: case 41: case 42: case 43: case 44:
    case 49: case 54: case 55: case 56: case 57: case 58: case 59: case 60: case 61: case 62: case 63:
    case 64: case 69: case 80: case 81: case 82: case 83: case 84: case 85: case 86: case 87: case 88:
    case 89: case 90: case 91: case 92: case 94: case 95: case 96: case 97: case 98: case 99: case 500:
      return true;
    case 50: {
      constexpr std::uint32_t position = LettersOf("XZ");
      return !(letters & position);
    }
    case 71: {
      constexpr std::uint32_t contour = LettersOf("PQ");
      return !(letters & contour);
    }
    default: return false;
  }
}

// The G words of a line, found in one pass over the places where a G
// follows a blank, each read by its number ("G0" and "G00" alike) and an
// optional fraction ("G92.1"). A G word the reader neither reads nor may
// pass over is told.
void ReadGWords(std::string_view words, NcBlock& block) {
  bool rapid = false, linear = false, clockwise = false, counterClockwise = false, thread = false;
  bool g41 = false, g42 = false, g90 = false, g91 = false, g98 = false, g99 = false;
  for (std::size_t at = 1; at < words.size(); ++at) {
    if (words[at] != 'G' || words[at - 1] != ' ') continue;
    std::size_t end = at + 1;
    int code = 0;
    while (end < words.size() && IsDigit(words[end]) && end - at <= 4) code = code * 10 + (words[end++] - '0');
    if (end == at + 1) continue;  // "GOTO" and the like
    int fraction = -1;
    if (end + 1 < words.size() && words[end] == '.' && IsDigit(words[end + 1])) {
      fraction = words[end + 1] - '0';
      end += 2;
    }
    if (!GWordRead(code, fraction, block.Letters)) {
      std::size_t to = end;
      while (to < words.size() && words[to] != ' ') ++to;
      block.Problems.push_back({&TFormaSettings::MessageInfoT::NcWordLeftAside, Told(words.substr(at, to - at))});
      continue;
    }
    if (fraction >= 0) continue;
    switch (code) {
      case 0: rapid = true; break;
      case 1: linear = true; break;
      case 2: clockwise = true; break;
      case 3: counterClockwise = true; break;
      case 17: block.ArcPlane = Plane::XY; break;
      case 18: block.ArcPlane = Plane::ZX; break;
      case 19: block.ArcPlane = Plane::YZ; break;
      case 20: block.Inch = true; break;
      case 21: block.Inch = false; break;
      case 32: case 33: thread = true; break;
      case 40: block.CancelsCompensation = true; break;
      case 41: g41 = true; break;
      case 42: g42 = true; break;
      case 80: block.EndsDrilling = true; break;
      case 90: g90 = true; break;
      case 91: g91 = true; break;
      case 92: block.SetsPosition = true; break;
      case 98: g98 = true; break;
      case 99: g99 = true; break;
      default:
        // The first G81..G89 names the drilling cycle.
        if (code >= 81 && code <= 89 && block.DrillKind == 0) block.DrillKind = code;
        break;
    }
  }
  // Of several motion words, the later in this order counts; so do G42
  // over G41, G91 over G90 and G99 over G98.
  if (rapid) block.Move = Motion::Rapid;
  if (linear) block.Move = Motion::Linear;
  if (clockwise) block.Move = Motion::Clockwise;
  if (counterClockwise) block.Move = Motion::CounterClockwise;
  if (thread) block.Move = Motion::Thread;
  if (g41) block.Compensation = 1;
  if (g42) block.Compensation = 2;
  if (g90) block.Absolute = true;
  if (g91) block.Absolute = false;
  if (g98) block.ReturnToR = false;
  if (g99) block.ReturnToR = true;
}

// A character that starts a word's value: a number, its sign or point, a
// parameter or a bracket.
bool StartsNumber(char c) { return IsDigit(c) || c == '-' || c == '.' || c == '#' || c == '['; }

// The words of other controls and axes that a line may hold and the reader
// leaves aside, each told: a LinuxCNC O-word that defines, calls or loops
// ("O100 SUB"; a Fanuc program's number stands alone), the axes A, B, C, U,
// V and W (told by their letter), and LinuxCNC's polar words "@" and "^".
void TellWordsLeftAside(std::string_view words, std::uint32_t letters, NcBlock& block) {
  auto tell = [&block](std::string_view word) {
    block.Problems.push_back({&TFormaSettings::MessageInfoT::NcWordLeftAside, Told(word)});
  };
  // The word that starts at At, to the next blank.
  auto wordAt = [&words](std::size_t at) { return words.substr(at, words.find(' ', at) - at); };
  if (MayHold(letters, "O")) {
    std::size_t at = 1;
    if (words.size() > 2 && words[1] == 'N') at = words.find(' ', 1) + 1;
    const bool oWord = at + 1 < words.size() && words[at] == 'O' && (IsDigit(words[at + 1]) || words[at + 1] == '<');
    const std::size_t keyword = oWord ? words.find(' ', at) + 1 : 0;
    if (keyword > 0 && keyword < words.size() && words[keyword] >= 'A' && words[keyword] <= 'Z')
      tell(words.substr(at, words.find(' ', keyword) - at));
  }
  constexpr std::uint32_t otherAxes = LettersOf("ABCUVW");
  std::uint32_t axes = letters & otherAxes;
  for (std::size_t at = 1; axes != 0 && at + 1 < words.size(); ++at) {
    const char c = words[at], next = words[at + 1];
    if (c < 'A' || c > 'Z' || !(axes >> (c - 'A') & 1) || words[at - 1] != ' ') continue;
    if (StartsNumber(next)) {
      tell(words.substr(at, 1));
      axes &= ~(1u << (c - 'A'));
    }
  }
  for (const char polar : {'@', '^'})
    for (std::size_t at = letters & kPolarBit ? words.find(polar) : std::string_view::npos;
         at != std::string_view::npos; at = words.find(polar, at + 1))
      if (at + 1 < words.size() && StartsNumber(words[at + 1])) {
        tell(wordAt(at));
        break;
      }
}

// The cycle call's values, each as the number it stands for: an R
// parameter, an expression or a number in Siemens' "EX" notation reads as
// the same value written as a plain number. A value that cannot be had
// (unreadable, of a parameter not set, at or beyond the store's range) is
// told, and refuses the call: no hole is drawn from it.
void ReadCycleValues(NcBlock& block, NcParameters& parameters) {
  CycleCallText& call = *block.CycleCall;
  std::string& words = call.Line;
  const std::string_view name = NcCycles::CallName(words);
  // The name went with a setting that could not be read ("#101=CYCLE90"):
  // no cycle is called.
  if (name.empty()) return;
  const std::size_t nameEnd = static_cast<std::size_t>(name.data() - words.data()) + name.size();
  const std::string cycle(name);
  const bool known = NcCycles::CallKind(words) != 0;
  std::string values;
  const std::string_view arguments = block.CallArguments;
  int place = 0;
  for (std::size_t at = 0; at <= arguments.size() && ++place <= NcCycles::ValuesRead;) {
    std::size_t comma = arguments.find(',', at);
    if (comma == std::string_view::npos) comma = arguments.size();
    const std::string_view written = text::Trim(arguments.substr(at, comma - at));
    if (at > 0) values += ',';
    at = comma + 1;
    // A value that cannot be had ends the values with its comma.
    auto refuse = [&](std::string TFormaSettings::MessageInfoT::*message, std::string word) {
      if (message) block.Problems.push_back({message, std::move(word)});
      call.Refused = true;
      if (!values.empty() && values.back() == ',') values.pop_back();
    };
    if (!known || written.empty()) {
      values += written;
      continue;
    }
    const NcValue v = parameters.Evaluate(written, [&block](const std::string& parameter) {
      block.Problems.push_back({&TFormaSettings::MessageInfoT::NcParameterUnset, parameter});
    });
    if (v.Error != NcExpressionError::None) {
      // An unset parameter is told as such, above.
      refuse(v.Error == NcExpressionError::UnsetParameter ? nullptr : &TFormaSettings::MessageInfoT::NcValueUnreadable,
             cycle + " " + Told(written));
      break;
    }
    if (!Usable(v.Value)) {
      refuse(&TFormaSettings::MessageInfoT::NcValueOutOfRange, cycle + " " + Told(written));
      break;
    }
    values += NumberText(v.Value);
  }
  words.insert(nameEnd, "(" + values + ")");
}

}  // namespace

void NcBlock::Clear() {
  Empty = true;
  End = BlockEnd::None;
  PassedOver = false;
  CycleCall.reset();
  CallArguments.clear();
  Mcall = false;
  SetsSiemensPlanes = false;
  Problems.clear();
  Words.clear();
  Letters = 0;
  Tool.reset();
  SpindleSpeed = Feed = NoValue;
  Move = Motion::None;
  Compensation.reset();
  CancelsCompensation = false;
  Absolute.reset();
  ReturnToR.reset();
  SetsPosition = EndsDrilling = false;
  DrillKind = 0;
  SubprogramCall.reset();
  HasX = HasY = HasZ = false;
  for (NcWord* w : {&X, &Y, &Z, &I, &J, &K, &R, &CR}) {
    w->Value = NoValue;
    if (!w->Beyond.empty()) w->Beyond.clear();
  }
}

void ParseBlock(std::string_view asWritten, NcParameters& parameters, DataTextServices& keywords, NcBlock& block) {
  block.Clear();
  if (text::Trim(asWritten).empty()) return;
  block.Empty = false;

  std::string& text = block.Words;
  bool callFound = false;
  // Reading a line only ever takes letters out of it, so the letters of
  // the line as first prepared serve all its later forms.
  const std::uint32_t letters = block.Letters = PrepareWords(asWritten, text, block.CallArguments, callFound);
  if (!callFound) block.CallArguments.clear();
  // Block delete is off on a control unless the operator switches it on.
  if (text.starts_with(" /")) {
    text[1] = ' ';
    Reframe(text);
  }
  if (MayHold(letters, "M") || MayHold(letters, "R")) block.End = EndOf(text);
  const bool cycleWord = (MayHold(letters, "CYCLE") && Has(text, "CYCLE")) || (MayHold(letters, "M") && Has(text, "MCALL"));
  // High-speed settings: nothing of the line but its end is read.
  if (cycleWord && Has(text, "CYCLE832")) {
    block.PassedOver = true;
    return;
  }
  block.Mcall = cycleWord && Has(text, "MCALL");
  // Only a drilling line (G81..G89) reads its planes from R2 and R3.
  block.SetsSiemensPlanes = MayHold(letters, "R") && MayHold(letters, "G") && Has(text, "G8") &&
                            (Has(text, " R2=") || Has(text, " R3="));

  parameters.Substitute(
      text,
      [&block](const std::string& parameter) {
        block.Problems.push_back({&TFormaSettings::MessageInfoT::NcParameterUnset, parameter});
      },
      // An unset parameter is told where it is used, above.
      [&block](const std::string& word, NcExpressionError error) {
        if (error != NcExpressionError::UnsetParameter)
          block.Problems.push_back({&TFormaSettings::MessageInfoT::NcValueUnreadable, Told(word)});
      });
  if (cycleWord) {
    block.CycleCall = CycleCallText{text, false};
    if (callFound) ReadCycleValues(block, parameters);
  }
  if (text.find('+') != std::string::npos) std::erase(text, '+');
  constexpr std::uint32_t skipWords = LettersOf("GM");
  if (((letters & skipWords) || text.starts_with(" &")) && SkippedLine(text)) {
    block.PassedOver = true;
    return;
  }
  SeparateWords(text);

  const WordsOf w(text, letters, keywords);
  if (w.Holds(" T")) block.Tool = ToolOf(w);
  block.SpindleSpeed = w.Value(" S");
  block.Feed = w.Value(" F");
  if (MayHold(letters, "G")) ReadGWords(text, block);
  if (MayHold(letters, "L") || MayHold(letters, "M")) block.SubprogramCall = SubprogramCallIn(text);
  block.HasX = w.Holds(" X");
  block.HasY = w.Holds(" Y");
  block.HasZ = w.Holds(" Z");
  // Most lines of a program that calls subprograms hold none of them.
  constexpr std::uint32_t coordinates = LettersOf("XYZIJKRC");
  if (letters & coordinates) {
    using Key = std::pair<std::string_view, NcWord NcBlock::*>;
    static constexpr Key keys[] = {{" X", &NcBlock::X}, {" Y", &NcBlock::Y}, {" Z", &NcBlock::Z},
                                   {" I", &NcBlock::I}, {" J", &NcBlock::J}, {" K", &NcBlock::K},
                                   {" R", &NcBlock::R}, {" CR=", &NcBlock::CR}};
    for (const auto& [key, word] : keys) w.Read(key, block.*word, block.Problems);
  }
  TellWordsLeftAside(text, letters, block);
}

}  // namespace ncread
