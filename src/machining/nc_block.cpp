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
  void Read(std::string_view key, NcWord& w) const {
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
    double v = 0;
    if (keyword::ReadNumber(number, v) && !Usable(v)) w.Beyond = std::string(key.substr(1)) + std::string(number);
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

// The G words of a line, found in one pass over the places where a G
// follows a blank: "G0 " or "G00", "G41" and the like begin such a place;
// "G32", "G80" and the like stand there as words of their own.
void ReadGWords(std::string_view words, NcBlock& block) {
  bool rapid = false, linear = false, clockwise = false, counterClockwise = false, thread = false;
  bool g41 = false, g42 = false, g90 = false, g91 = false, g98 = false, g99 = false;
  for (std::size_t at = 1; at < words.size(); ++at) {
    if (words[at] != 'G' || words[at - 1] != ' ') continue;
    // The characters after the G; past the line's end none matches.
    auto c = [&words, at](std::size_t k) { return at + k < words.size() ? words[at + k] : '\0'; };
    const char first = c(1), second = c(2);
    const bool alone = !std::isalnum(static_cast<unsigned char>(c(3)));  // a word of three characters
    switch (first) {
      case '0':
        rapid = rapid || second == '0' || second == ' ';
        linear = linear || second == '1';
        clockwise = clockwise || second == '2';
        counterClockwise = counterClockwise || second == '3';
        break;
      case '1': linear = linear || second == ' '; break;
      case '2': clockwise = clockwise || second == ' '; break;
      case '3':
        counterClockwise = counterClockwise || second == ' ';
        thread = thread || ((second == '2' || second == '3') && alone);
        break;
      case '4':
        g41 = g41 || second == '1';
        g42 = g42 || second == '2';
        block.CancelsCompensation = block.CancelsCompensation || (second == '0' && c(3) == ' ');
        break;
      case '8':
        block.EndsDrilling = block.EndsDrilling || (second == '0' && alone);
        // The first G81..G89 names the drilling cycle.
        if (block.DrillKind == 0 && second >= '1' && second <= '9' && !IsDigit(c(3)))
          block.DrillKind = 80 + (second - '0');
        break;
      case '9':
        g90 = g90 || second == '0';
        g91 = g91 || second == '1';
        block.SetsPosition = block.SetsPosition || (second == '2' && alone);
        g98 = g98 || (second == '8' && alone);
        g99 = g99 || (second == '9' && alone);
        break;
      default: break;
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
  if (((letters & LettersOf("GM")) || text.starts_with(" &")) && SkippedLine(text)) {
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
  if (letters & LettersOf("XYZIJKRC")) {
    w.Read(" X", block.X);
    w.Read(" Y", block.Y);
    w.Read(" Z", block.Z);
    w.Read(" I", block.I);
    w.Read(" J", block.J);
    w.Read(" K", block.K);
    w.Read(" R", block.R);
    w.Read(" CR=", block.CR);
  }
}

}  // namespace ncread
