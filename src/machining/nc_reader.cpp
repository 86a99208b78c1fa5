// The NC program reader: an ISO program file (milling or turning) read line
// by line into program elements, so that a program written here or elsewhere
// can be shown, stepped through and simulated. A heuristic subset of ISO:
// every word outside it is ignored. Subprograms (Fanuc O<n> .. M99, Siemens
// SPF<n> .. M17) are followed where they are called, with the parameters the
// calling program set; drilling cycles are drawn as the controls run them.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <unordered_set>
#include <vector>
#include <cstddef>
#include <cstdint>
#include <numbers>
#include <optional>
#include <string>
#include <string_view>

#include "core/daten_form.h"
#include "core/forms.h"
#include "core/geometry_kernel.h"
#include "core/novalue.h"
#include "core/settings_form.h"
#include "core/text.h"
#include "core/textfile.h"
#include "machining/program_form.h"
#include "machining/rounding.h"
#include "ui/platform.h"

namespace {

bool Has(std::string_view line, std::string_view word) { return line.find(word) != std::string_view::npos; }

// The letters A..Z a line holds, one bit each: a word whose letter the line
// lacks is not looked for. Reading a line only ever takes letters out of it,
// so the letters of the line as first prepared serve all its later forms.
std::uint32_t LettersOf(std::string_view line) {
  std::uint32_t letters = 0;
  for (char c : line)
    if (c >= 'A' && c <= 'Z') letters |= 1u << (c - 'A');
  return letters;
}
bool MayHold(std::uint32_t letters, std::string_view word) {
  for (char c : word)
    if (c >= 'A' && c <= 'Z') return letters >> (c - 'A') & 1;
  return true;
}

// A coordinate or offset word counts when it was read with a magnitude below
// the unset mark.
bool Usable(double v) { return std::fabs(v) < NoValue; }

// Trimmed, with one blank before and after: every word test below looks for
// a blank followed by the word.
void Reframe(std::string& s) {
  const std::string_view trimmed = text::Trim(s);
  const std::size_t first = static_cast<std::size_t>(trimmed.data() - s.data());
  const std::size_t size = trimmed.size();
  s.erase(first + size);
  s.erase(0, first);
  s.insert(s.begin(), ' ');
  s.push_back(' ');
}

// Tabs as blanks (a word after a tab would otherwise never be found), ASCII
// upper case, framed by blanks: into Prepared, in one pass, reusing its room.
void PrepareLine(std::string_view line, std::string& prepared) {
  // Trimming takes tabs as it takes blanks.
  const std::string_view trimmed = text::Trim(line);
  prepared.resize(trimmed.size() + 2);
  char* out = prepared.data();
  *out++ = ' ';
  for (char c : trimmed) *out++ = c == '\t' ? ' ' : text::UpperAscii(c);
  *out = ' ';
}

// Removes the first "(...)" comment (to the line end when no ")" follows),
// then everything from ";".
void RemoveComments(std::string& line) {
  const std::size_t open = line.find('(');
  if (open != std::string::npos) {
    const std::size_t close = line.find(')');
    line.erase(open, close != std::string::npos && close > open ? close - open + 1 : std::string::npos);
    Reframe(line);
  }
  const std::size_t semicolon = line.find(';');
  if (semicolon != std::string::npos) {
    line.erase(semicolon);
    Reframe(line);
  }
}

// Dwell, thread and stop lines are passed over. Every skip word starts with a
// blank and a G or an M: one pass over the
// line tries them only where such a pair stands.
bool SkippedLine(std::string_view line) {
  // Work offsets (G54..G59) and G92 lines are read; a "/" line is read as a
  // control reads it with block delete off.
  static constexpr std::string_view skipped[] = {" MPF", " G4 ", " G04", " G76", " M0 ", " M1 ", " M00", " M01"};
  if (line.starts_with(" &")) return true;
  for (std::size_t at = 0; at + 1 < line.size(); ++at) {
    if (line[at] != ' ' || (line[at + 1] != 'G' && line[at + 1] != 'M')) continue;
    const std::string_view rest = line.substr(at);
    for (std::string_view word : skipped)
      if (rest.starts_with(word)) return true;
  }
  return false;
}

// "G1X10Y20" becomes "G1 X10 Y20": the first occurrence of each of the words
// T, D, M, S, G0..G9, I, J, K, X, Y, Z, C, R, F gets a blank before it when a
// number ends right before it. A blank put in moves no other word's first
// occurrence to another word, nor changes what stands before it, so the
// occurrences are found in one pass and the blanks put in afterwards.
void SeparateWords(std::string& line) {
  static constexpr std::string_view letters = "TDMSIJKXYZCRF";
  std::uint32_t seen = 0;  // bit k: letters[k]; bit 13 + d: "G" and digit d
  std::size_t blanks[23];
  int count = 0;
  for (std::size_t at = 0; at < line.size(); ++at) {
    const char c = line[at];
    int bit = -1;
    if (c == 'G') {
      if (at + 1 < line.size() && line[at + 1] >= '0' && line[at + 1] <= '9') bit = 13 + (line[at + 1] - '0');
    } else if (const std::size_t k = letters.find(c); k != std::string_view::npos) {
      bit = static_cast<int>(k);
    }
    if (bit < 0 || (seen >> bit & 1)) continue;
    seen |= 1u << bit;
    if (at == 0) continue;
    const char before = line[at - 1];
    if ((before >= '0' && before <= '9') || before == '.') blanks[count++] = at;
  }
  // From the back, so that each position still holds.
  for (int i = count - 1; i >= 0; --i) line.insert(blanks[i], 1, ' ');
}

struct Point3 {
  double X = NoValue, Y = NoValue, Z = NoValue;
  bool operator==(const Point3&) const = default;
};

// Takes a coordinate word into target: absolute replaces it (shifted by the
// G92 offset), incremental adds to it, and an increment on a coordinate still
// unset leaves it unset (it would otherwise move to about 65535).
void TakeCoordinate(double& target, double word, bool absolute, double offset = 0) {
  if (!Usable(word)) return;
  if (absolute) {
    target = word + offset;
  } else if (target != NoValue) {
    target += word;
  }
}

}  // namespace

void TFormaProgram::ClearNcCycle() {
  NcCycleActive = 0;
  NcCycleModal = 0;
  NcCycleFeed = 0;
  NcCycleRadius = 0;
  NcCycleTopZ = 0;
  NcCycleBottomZ = 0;
}

void TFormaProgram::ParseCycleCall(const std::string& Line, double Feed) {
  // A feed on the call line is the drilling feed.
  const double lineFeed = FormaDaten->GetKeywordValue(Line, " F");
  const std::size_t open = Line.find('(');
  const std::size_t close = Line.find(')');
  if (!Has(Line, "CYCLE") || open == std::string::npos || close == std::string::npos || close < open) return;

  std::string values;
  for (char c : std::string_view(Line).substr(open + 1, close - open - 1))
    if (c != ' ') values += c;
  // An empty place between two commas is an absent value.
  for (std::size_t at = values.find(",,"); at != std::string::npos; at = values.find(",,"))
    values.insert(at + 1, "9999");
  for (char& c : values)
    if (c == ',') c = ' ';

  TFormaDaten& daten = *FormaDaten;
  if (daten.GetKeywordValue(values, "") == NoValue) return;
  auto value = [&daten](int i) { return daten.Values[i] == 9999 ? NoValue : daten.Values[i]; };
  const double reference = value(2);
  const double safety = value(3);
  const double depth = value(4);
  const double relativeDepth = value(5);
  const double radius = value(6);

  static constexpr std::pair<std::string_view, int> kinds[] = {
      {"CYCLE81", 81}, {"CYCLE82", 82}, {"CYCLE83", 83}, {"CYCLE84", 84}, {"CYCLE840", 84}, {"CYCLE85", 85},
      {"CYCLE86", 86}, {"CYCLE87", 87}, {"CYCLE88", 88}, {"CYCLE89", 89}, {"CYCLE90", 90}};
  int kind = 0;
  for (const auto& [word, k] : kinds)
    if (Has(Line, word)) kind = k;
  if (kind == 0) return;

  NcCycleActive = 1;
  if (Has(Line, "MCALL")) NcCycleModal = 1;
  NcCycleTopZ = reference + std::fabs(safety);
  // The depth is the absolute bottom as the controls read it; a depth above
  // the reference plane is taken as its distance below it, as hand-written
  // programs give it.
  NcCycleBottomZ = depth != NoValue && depth <= reference ? depth : reference - std::fabs(depth);
  if (relativeDepth != NoValue) NcCycleBottomZ = reference - relativeDepth;
  // A thread milling call without its radius draws no circle rather than one
  // of radius 65535.
  if (kind == 90 && radius != NoValue) NcCycleRadius = radius;
  if (kind >= 81 && kind <= 83) NcCycleFeed = Feed;
  if (lineFeed != NoValue && kind <= 89) NcCycleFeed = lineFeed;
}

namespace {

// ---- The file, read in blocks ----

// An NC file read through a window of one block, so that a program of any
// length needs no more memory than a block (and the lines its moves keep).
// Lines are reached by their offset: a subprogram call jumps back and forth.
class NcFile {
public:
  // A quarter megabyte: the window is part of what a read costs in memory.
  static constexpr std::size_t Block = std::size_t{256} << 10;
  // No NC line comes near it; a longer one is passed over whole.
  static constexpr std::size_t LongestLine = Block;

  NcFile() = default;
  NcFile(const NcFile&) = delete;
  NcFile& operator=(const NcFile&) = delete;
  ~NcFile() {
    if (fd_ >= 0) ::close(fd_);
  }

  // False when the file cannot be opened or its first block cannot be read.
  bool Open(const std::string& path) {
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) return false;
    struct stat st {};
    if (::fstat(fd_, &st) != 0 || S_ISDIR(st.st_mode)) return false;
    size_ = st.st_size > 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
    window_.resize(Block);
    Fill(0);
    return !failed_;
  }
  // True when a block after the first could not be read: the read ends there.
  bool Failed() const { return failed_; }
  // The file's length when it was opened.
  std::uint64_t Size() const { return size_; }

  enum class Got { Line, TooLong, End };
  // The line that starts at Offset, without its line end, valid until the
  // next call; Next is where the following line starts.
  Got LineAt(std::uint64_t offset, std::string_view& line, std::uint64_t& next) {
    for (int pass = 0; pass < 2; ++pass) {
      if (offset < start_ || offset > start_ + length_ || (pass == 1 && offset != start_)) {
        if (!Fill(offset)) return Got::End;
      }
      const char* from = window_.data() + (offset - start_);
      const std::size_t available = static_cast<std::size_t>(start_ + length_ - offset);
      if (const void* end = available ? std::memchr(from, '\n', available) : nullptr) {
        const std::size_t n = static_cast<std::size_t>(static_cast<const char*>(end) - from);
        line = std::string_view(from, n);
        next = offset + n + 1;
        return Got::Line;
      }
      if (atEnd_ && start_ + length_ == end_) {
        if (available == 0) return Got::End;
        line = std::string_view(from, available);
        next = offset + available;
        return Got::Line;
      }
      if (offset == start_ && length_ >= LongestLine) {
        next = SkipLine(offset + length_);
        return Got::TooLong;
      }
    }
    return Got::End;
  }

private:
  // Reads a window from Offset: a whole block, or up to the end of the file.
  bool Fill(std::uint64_t offset) {
    start_ = offset;
    length_ = 0;
    if (atEnd_ && offset >= end_) return false;
    while (length_ < window_.size()) {
      const ssize_t got = ::pread(fd_, window_.data() + length_, window_.size() - length_,
                                  static_cast<off_t>(offset + length_));
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) {
        failed_ = true;
        atEnd_ = true;
        end_ = offset + length_;
        break;
      }
      if (got == 0) {
        atEnd_ = true;
        end_ = offset + length_;
        break;
      }
      length_ += static_cast<std::size_t>(got);
    }
    return length_ > 0;
  }
  // Where the line after the one running through From starts (or the end).
  std::uint64_t SkipLine(std::uint64_t from) {
    while (Fill(from)) {
      if (const void* end = std::memchr(window_.data(), '\n', length_))
        return from + static_cast<std::uint64_t>(static_cast<const char*>(end) - window_.data()) + 1;
      from += length_;
    }
    return from;
  }

  int fd_ = -1;
  std::vector<char> window_;
  std::uint64_t start_ = 0;
  std::size_t length_ = 0;
  bool atEnd_ = false;  // end_ is the file's length
  std::uint64_t end_ = 0;
  bool failed_ = false;
  std::uint64_t size_ = 0;
};

// ---- Words and numbers ----

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
char Upper(char c) { return text::UpperAscii(c); }

// The digits at the start of s, without leading zeros ("0" for zeros only);
// empty when s does not start with a digit.
std::string NumberName(std::string_view s) {
  std::size_t n = 0;
  while (n < s.size() && IsDigit(s[n])) ++n;
  if (n == 0) return {};
  std::size_t first = 0;
  while (first + 1 < n && s[first] == '0') ++first;
  return std::string(s.substr(first, n - first));
}

// The subprogram a line begins (Fanuc "O12", Siemens "%SPF12", "SPF12",
// "%_N_L12_SPF", "%_N_SPF12_SPF"), by its number; empty for any other line.
std::string SubprogramHeader(std::string_view raw, bool& fanuc) {
  const std::string_view t = text::TrimLeft(raw);
  if (t.empty()) return {};
  const char c = Upper(t[0]);
  if (c != 'O' && c != '%' && c != 'S') return {};
  auto startsWith = [&t](std::string_view word) {
    if (t.size() < word.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i)
      if (Upper(t[i]) != word[i]) return false;
    return true;
  };
  auto endsName = [&t](std::size_t at) { return at >= t.size() || !std::isalnum(static_cast<unsigned char>(t[at])); };
  fanuc = c == 'O';
  if (fanuc) {
    std::string name = NumberName(t.substr(1));
    std::size_t digits = 1;
    while (digits < t.size() && IsDigit(t[digits])) ++digits;
    return endsName(digits) ? name : std::string();
  }
  for (std::string_view word : {"%SPF", "SPF", "%_N_L", "%_N_SPF"}) {
    if (!startsWith(word)) continue;
    std::string name = NumberName(t.substr(word.size()));
    if (name.empty()) continue;
    std::size_t after = word.size();
    while (after < t.size() && IsDigit(t[after])) ++after;
    if (word.starts_with("%_N_")) {
      if (t.size() >= after + 4 && Upper(t[after]) == '_' && Upper(t[after + 1]) == 'S' && Upper(t[after + 2]) == 'P' &&
          Upper(t[after + 3]) == 'F')
        return name;
      continue;
    }
    if (endsName(after)) return name;
  }
  return {};
}

// Whether the prepared line holds Word as a word of its own: after a blank,
// and not followed by a digit or a letter.
bool HasWord(std::string_view line, std::string_view word) {
  for (std::size_t at = line.find(word); at != std::string_view::npos; at = line.find(word, at + 1)) {
    const std::size_t after = at + word.size();
    if (at > 0 && line[at - 1] != ' ') continue;
    if (after < line.size() && std::isalnum(static_cast<unsigned char>(line[after]))) continue;
    return true;
  }
  return false;
}

// Whether a raw line ends a subprogram (M99, M17, RET).
bool EndsSubprogram(std::string_view raw) {
  std::string upper(text::Trim(raw));
  for (char& c : upper) c = Upper(c);
  upper.insert(upper.begin(), ' ');
  return HasWord(upper, "M99") || HasWord(upper, "M17") || HasWord(upper, "RET");
}

// The number written after Letter (at a word's start, maybe after Word) as a
// repeat count or name: the digits, or empty.
std::string DigitsAfter(std::string_view line, std::string_view key) {
  const std::size_t at = line.find(key);
  if (at == std::string_view::npos) return {};
  return NumberName(line.substr(at + key.size()));
}

std::uint64_t RepeatCount(const std::string& digits) {
  if (digits.empty()) return 1;
  if (digits.size() > 12) return 1'000'000'000'000ULL;
  std::uint64_t n = 0;
  std::from_chars(digits.data(), digits.data() + digits.size(), n);
  return n;
}

std::string NumberText(double v) {
  char buffer[64];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
  return ec == std::errc() ? std::string(buffer, end) : std::string("#");
}

// The reader's state for one run.
struct NcReadState {
  Point3 Start, Target;
  Point3 Offset{0, 0, 0};  // G92: machine position minus programmed position
  double Feed = NoValue;
  std::int32_t SpindleSpeed = 0;
  std::int32_t ToolNumber = 0;
  SharedText ToolName;
  std::uint8_t Compensation = 0;
  bool Rapid = false;
  int ArcDirection = 0;
  bool Absolute = true;
  bool ReturnToR = false;  // G99; G98 returns to the starting plane
};

// A Fanuc G81..G89 or 840C G81..G89 cycle in force.
struct DrillCycle {
  bool Active = false;
  int Kind = 0;
  double R = NoValue;       // the plane the feed starts from
  double Bottom = NoValue;  // the bottom of the hole
  double Initial = NoValue; // the Z where the cycle began
  double Retract = NoValue; // 840C: R10
  double Feed = NoValue;
};

// The fields a cycle's moves take over from the element they start at.
struct CycleElementFields {
  std::int32_t Reversed = 0;
  std::uint8_t SpindleCode = 255, CoolantCode = 255;
  double ToolShape = 0, ToolRadius = 0, ToolValue2 = 0, ToolValue3 = 0;
  std::int32_t SpindleSpeed = 0, ToolNumber = 0;
  SharedText ProcessName, ToolName;
  std::uint32_t LineOffset = 0;
  std::uint32_t LineLength = 0;
};

CycleElementFields SaveCycleElementFields(const TFormaProgram::GeomT& e) {
  return {e.Reversed,   e.SpindleCode,  e.CoolantCode, e.ToolShape,   e.ToolRadius, e.ToolValue2,
          e.ToolValue3, e.SpindleSpeed, e.ToolNumber,  e.ProcessName, e.ToolName,   e.LineOffset,
          e.LineLength};
}

void CopyCycleElementFields(const CycleElementFields& saved, TFormaProgram::GeomT& e) {
  e.Reversed = saved.Reversed;
  e.SpindleCode = saved.SpindleCode;
  e.CoolantCode = saved.CoolantCode;
  e.ToolShape = saved.ToolShape;
  e.ToolRadius = saved.ToolRadius;
  e.ToolValue2 = saved.ToolValue2;
  e.ToolValue3 = saved.ToolValue3;
  e.SpindleSpeed = saved.SpindleSpeed;
  e.ToolNumber = saved.ToolNumber;
  e.ProcessName = saved.ProcessName;
  e.ToolName = saved.ToolName;
  e.LineOffset = saved.LineOffset;
  e.LineLength = saved.LineLength;
}

// The end point of a line or arc element.
kernel::Point EndPoint(const TFormaProgram::GeomT& e) {
  if (e.ElementType == 2) {
    const double r = std::fabs(e.X2);
    return {e.X1 + r * std::cos(e.Z1), e.Y1 + r * std::sin(e.Z1)};
  }
  return {e.X2, e.Y2};
}

// A subprogram call found on a line.
struct Call {
  std::string Name;     // as the error lines name it: "P12", "L12"
  std::string Number;   // the subprogram's number
  std::uint64_t Repeats = 1;
  bool ModalOnly = false;  // MCALL: drawn nowhere, only looked up
};

class NcReader {
public:
  explicit NcReader(TFormaProgram& form) : f_(form) {}

  // The line as written, kept for the elements made from it: once per file
  // line (a subprogram's lines are kept once, however often it runs), at most
  // its first KeptLineLength bytes.
  static constexpr std::size_t KeptLineLength = 4096;
  void KeepLine(TFormaProgram::GeomT& e) {
    if (!keptValid_) {
      std::string_view line = raw_.substr(0, std::min(raw_.size(), KeptLineLength));
      // A CR LF file's line is shown without its CR, as the line reads.
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      std::uint64_t at = f_.NcLineText.size();
      // Past the offsets an element can hold no line is kept (the kept
      // lines of a full list stay far below it).
      if (at + line.size() > UINT32_MAX) line = {};
      bool known = false;
      if (inSubprogram_) {
        const auto [found, added] = keptLines_.try_emplace(rawOffset_, at);
        known = !added;
        at = found->second;
      }
      if (!known) f_.NcLineText.append(line);
      keptOffset_ = at;
      keptLength_ = static_cast<std::uint32_t>(line.size());
      keptValid_ = true;
    }
    e.ProcessName.clear();
    e.LineOffset = static_cast<std::uint32_t>(keptOffset_);
    e.LineLength = keptLength_;
  }

  void AddLoadError(const std::string& text) {
    auto& errors = f_.NcLoadErrors;
    if (errors.size() >= TFormaProgram::NcLoadErrorLimit) {
      errors.back() = "...";
      return;
    }
    errors.push_back(text);
  }
  // One error line for each thing named, the first time.
  void AddLoadErrorOnce(const std::string* message, const std::string& name, std::int64_t line) {
    if (!reported_.insert(name).second) return;
    AddLoadError((message ? *message : std::string()) + " " + name + ", " + std::to_string(line));
  }
  const TFormaSettings::MessageInfoT* Messages() const { return FormaSettings ? &FormaSettings->Messages : nullptr; }

  // False when the list was full.
  bool AddNcCycleMoves() {
    if (f_.ProgramElementCount == 0 || !f_.NcCycleActive || f_.NcCycleTopZ == f_.NcCycleBottomZ) return true;
    const TFormaProgram::GeomT* current = f_.CurrentProgramElement;
    if (!current) return true;
    // A modal call drawn again over its own circle starts where the tool
    // is, at the circle's centre, not on the circle.
    const bool onOwnCircle = current == cycleCircle_ && f_.ProgramGeneration == cycleCircleGeneration_;
    const kernel::Point at = onOwnCircle ? kernel::Point{current->X1, current->Y1} : EndPoint(*current);
    const double z = current->Z2;
    const CycleElementFields saved = SaveCycleElementFields(*current);

    auto append = [&](double feed) -> TFormaProgram::GeomT* {
      if (!f_.AddProgramElement()) return nullptr;
      TFormaProgram::GeomT& e = *f_.CurrentProgramElement;
      CopyCycleElementFields(saved, e);
      e.Feed = feed;
      return &e;
    };
    auto vertical = [&](double z1, double z2, double feed) {
      TFormaProgram::GeomT* e = append(feed);
      if (!e) return false;
      e->ElementType = 1;
      e->X1 = e->X2 = at.x;
      e->Y1 = e->Y2 = at.y;
      e->Z1 = z1;
      e->Z2 = z2;
      return true;
    };

    bool full = false;
    if (f_.NcCycleTopZ != z && !vertical(z, f_.NcCycleTopZ, NoValue)) full = true;
    if (!full && !vertical(f_.NcCycleTopZ, f_.NcCycleBottomZ, f_.NcCycleFeed)) full = true;
    if (!full && f_.NcCycleRadius != 0) {
      TFormaProgram::GeomT* e = append(0);
      if (e) {
        e->ElementType = 2;
        e->X1 = at.x;
        e->Y1 = at.y;
        e->X2 = f_.NcCycleRadius;
        e->Y2 = 0;
        // The double nearest 2π: its sine is not exactly 0, so the circle is
        // no empty move.
        e->Z1 = 2 * std::numbers::pi;
        e->Z2 = f_.NcCycleBottomZ;
        cycleCircle_ = e;
        cycleCircleGeneration_ = f_.ProgramGeneration;
      } else {
        full = true;
      }
    }
    if (!f_.NcCycleModal) f_.ClearNcCycle();
    return !full;
  }

  // The tool's state after a tool change: the position and the
  // absolute/incremental mode stay, as on a control.
  void ResetNcToolState() {
    s_.ToolNumber = 0;
    s_.ToolName.clear();
    s_.SpindleSpeed = 0;
    s_.Compensation = 0;
    s_.Rapid = false;
    f_.ClearNcCycle();
    drill_ = DrillCycle{};
  }

  void FillNcElement(TFormaProgram::GeomT& e) {
    e.Feed = s_.Rapid ? NoValue : s_.Feed;
    e.SpindleSpeed = s_.SpindleSpeed;
    KeepLine(e);
    e.ToolNumber = s_.ToolNumber;
    e.ToolName = s_.ToolName;
    e.Compensation = s_.Compensation;
  }

  enum class LineEnd { Next, Stop, Return, Full, Call };

  // Has and GetKeywordValue on the line being read, passing over the words
  // whose letter it lacks.
  bool Holds(std::string_view line, std::string_view word) const { return MayHold(letters_, word) && Has(line, word); }
  bool HoldsWord(std::string_view line, std::string_view word) const {
    return MayHold(letters_, word) && HasWord(line, word);
  }
  double Value(const std::string& line, std::string_view key) const {
    return MayHold(letters_, key) ? FormaDaten->GetKeywordValue(line, key) : NoValue;
  }

  // One line of the file, as written; Offset is where it starts in the file
  // and Number its line number (1-based). After Call, PendingCall holds it.
  LineEnd ReadLine(std::string_view asWritten, std::uint64_t offset, std::int64_t number, bool inSubprogram) {
    raw_ = asWritten;
    rawOffset_ = offset;
    lineNumber_ = number;
    inSubprogram_ = inSubprogram;
    keptValid_ = false;
    pendingCall_.reset();
    const LineEnd end = ReadWords();
    if (end == LineEnd::Next && pendingCall_) return LineEnd::Call;
    return end;
  }

  // A call of a program that is not in the file but lives in the control:
  // the cycles 701 (circular pocket), 702 (bore milling) and 703 (thread
  // milling) that milling programs call with their values in parameters, the
  // turning programs' departure 100 and the 840C turning cycles L84 (tapping)
  // and L97 (thread). The file is right to call them, so none is a load
  // error. The three milling cycles are drawn as a hole cycle at the position
  // where they are called (every following position while a modal call is in
  // force): rapid to the safety plane, the feed to the bottom and, with a
  // diameter, the circle at the bottom. The others move the tool where only
  // the control knows, and draw nothing. False for any other program.
  bool ControlProgram(const Call& call) {
    const bool siemens = !call.Name.empty() && call.Name[0] == 'L';
    if (call.Number == "100" || (siemens && (call.Number == "84" || call.Number == "97"))) return true;
    if (call.Number != "701" && call.Number != "702" && call.Number != "703") return false;
    // The parameters' places: #101.. on Fanuc, R1.. on Siemens.
    auto parameter = [&](int place) {
      const auto& table = siemens ? siemensParameters_ : fanucParameters_;
      const auto found = table.find(std::to_string(siemens ? place : 100 + place));
      return found == table.end() || !Usable(found->second) ? NoValue : found->second;
    };
    const double safety = parameter(2), bottom = parameter(3), diameter = parameter(7);
    // The pocket plunges at its own feed; the others at the one the call
    // line's parameters leave for the circle, else the feed in force.
    double feed = call.Number == "701" ? parameter(4) : NoValue;
    if (feed == NoValue) feed = parameter(5);
    if (feed == NoValue) feed = s_.Feed;
    f_.ClearNcCycle();
    if (safety == NoValue || bottom == NoValue) return true;
    f_.NcCycleActive = 1;
    f_.NcCycleModal = call.ModalOnly ? 1 : 0;
    f_.NcCycleTopZ = safety;
    f_.NcCycleBottomZ = bottom;
    f_.NcCycleFeed = feed;
    if (diameter > 0) f_.NcCycleRadius = diameter / 2;
    return true;
  }

  // A cycle call that waits for the position of the next line draws at the
  // end of the file where the tool is.
  bool FinishPendingCycle() { return !f_.NcCycleActive || f_.NcCycleModal || AddNcCycleMoves(); }

  std::optional<Call> pendingCall_;
  bool MadeMove = false;

private:
  LineEnd ReadWords() {
    if (text::Trim(raw_).empty()) return LineEnd::Next;
    std::string& line = line_;
    PrepareLine(raw_, line);
    letters_ = LettersOf(line);

    if (f_.NcCycleActive && !AddNcCycleMoves()) return LineEnd::Full;

    if (Holds(line, "CYCLE") || Holds(line, "MCALL")) {
      if (Holds(line, "CYCLE832")) return LineEnd::Next;
      f_.ClearNcCycle();
      f_.ParseCycleCall(line, s_.Feed);
      // "MCALL" alone ends a modal call: no cycle is active then.
      if (Holds(line, "MCALL")) f_.NcCycleModal = 1;
    }

    RemoveComments(line);
    // Block delete is off on a control unless the operator switches it on.
    if (line.starts_with(" /")) {
      line[1] = ' ';
      Reframe(line);
    }
    const bool cycle840C = Holds(line, " R2=") || Holds(line, " R3=");
    if (!ReadParameters(line)) return LineEnd::Next;
    std::erase(line, '+');
    if (SkippedLine(line)) return LineEnd::Next;
    if (Holds(line, "M02 ") || Holds(line, "M30 ") || HoldsWord(line, "M2")) return LineEnd::Stop;
    if (HoldsWord(line, "M99") || HoldsWord(line, "M17") || HoldsWord(line, "RET")) return LineEnd::Return;
    SeparateWords(line);

    ReadTool(line);
    if (const double s = Value(line, " S"); s != NoValue) s_.SpindleSpeed = RoundToInt32(s);
    if (const double feed = Value(line, " F"); feed != NoValue) s_.Feed = feed;
    const bool motionWord = ReadModalWords(line);
    ReadCall(line);

    if (f_.NcProgramKind == 0) {
      const bool x = Holds(line, " X");
      if (x && Holds(line, " Z")) f_.NcProgramKind = 2;
      if (x && Holds(line, " Y")) f_.NcProgramKind = 3;
      if (f_.NcProgramKind == 0) return LineEnd::Next;
    }
    const bool turning = f_.NcProgramKind == 2;

    const double x = Value(line, " X");
    const double y = turning ? NoValue : Value(line, " Y");
    double z = Value(line, " Z");

    if (HoldsWord(line, "G92")) {
      SetPosition(turning, x, y, z);
      return LineEnd::Next;
    }

    // Drilling cycles of the Fanuc and 840C forms: G80 or a motion word ends
    // one; a G81..G89 line starts one, and while one is in force every line
    // with a position drills there.
    if (drill_.Active && (HoldsWord(line, "G80") || motionWord)) drill_.Active = false;
    const int drillKind = DrillKind(line);
    if (!turning && (drillKind != 0 || drill_.Active)) {
      const double r = Value(line, " R");
      if (drillKind != 0) StartDrillCycle(drillKind, r, z, cycle840C);
      else UpdateDrillCycle(r, z);
      if (drill_.Active) {
        if (drillKind == 0 && !Usable(x) && !Usable(y)) return LineEnd::Next;
        return Drill(x, y);
      }
      z = NoValue;
    }

    s_.Start = s_.Target;
    if (turning) {
      // X is a diameter and goes across the view; Z runs along it.
      TakeCoordinate(s_.Target.Y, Usable(x) ? x / 2 : NoValue, s_.Absolute, s_.Offset.Y);
      TakeCoordinate(s_.Target.X, z, s_.Absolute, s_.Offset.X);
    } else {
      TakeCoordinate(s_.Target.X, x, s_.Absolute, s_.Offset.X);
      TakeCoordinate(s_.Target.Y, y, s_.Absolute, s_.Offset.Y);
      TakeCoordinate(s_.Target.Z, z, s_.Absolute, s_.Offset.Z);
    }

    double offset1 = NoValue;
    double offset2 = NoValue;
    double radius = 0;
    if (turning) {
      offset2 = Value(line, " I");
      offset1 = Value(line, " K");
    } else {
      offset1 = Value(line, " I");
      offset2 = Value(line, " J");
    }
    if (const double r = Value(line, " R"); r != NoValue) radius = r;
    if (const double r = Value(line, " CR="); r != NoValue) radius = r;
    const bool hasOffset = Usable(offset1) || Usable(offset2);

    if (s_.Start == s_.Target && !hasOffset) return LineEnd::Next;

    if (s_.Start.X == NoValue) s_.Start.X = s_.Target.X;
    if (s_.Start.Y == NoValue) s_.Start.Y = s_.Target.Y;
    if (s_.Start.Z == NoValue) s_.Start.Z = s_.Target.Z;
    if (s_.Start.X == NoValue || s_.Start.Y == NoValue || (!turning && s_.Start.Z == NoValue)) {
      s_.Start = s_.Target;
      return LineEnd::Next;
    }

    if (Usable(s_.Start.X) && Usable(s_.Start.Y) && Usable(s_.Target.X) && Usable(s_.Target.Y)) {
      if (!f_.AddProgramElement()) return LineEnd::Full;
      TFormaProgram::GeomT& e = *f_.CurrentProgramElement;
      FillNcElement(e);
      e.ElementType = 1;
      e.X1 = s_.Start.X;
      e.Y1 = s_.Start.Y;
      e.X2 = s_.Target.X;
      e.Y2 = s_.Target.Y;
      if (!turning) {
        e.Z1 = s_.Start.Z;
        e.Z2 = s_.Target.Z;
      }
      MadeMove = true;
      if (s_.ArcDirection != 0) MakeArc(e, turning, hasOffset, offset1, offset2, radius);
    }

    s_.Start = s_.Target;
    if (Holds(line, " G40 ")) s_.Compensation = 0;
    return LineEnd::Next;
  }

  // ---- Parameters ----

  // Reads the parameter settings of the line ("#101=2", "R3=-4") and writes
  // the value of every parameter a word uses ("Z#101", "Z=R1") into the
  // word. A word whose parameter is not set is left out and named once.
  // False when nothing of the line is left.
  bool ReadParameters(std::string& line) {
    if (line.find('#') == std::string::npos && line.find('=') == std::string::npos) return true;
    std::string out;
    out.reserve(line.size() + 16);
    std::size_t at = 0;
    while (at < line.size()) {
      if (line[at] == ' ') {
        out += ' ';
        ++at;
        continue;
      }
      std::size_t end = line.find(' ', at);
      if (end == std::string::npos) end = line.size();
      std::string_view token(line.data() + at, end - at);
      // A bracketed expression may hold blanks: the token runs to its close.
      if (std::count(token.begin(), token.end(), '[') > std::count(token.begin(), token.end(), ']')) {
        const std::size_t close = line.find(']', end);
        if (close != std::string::npos) {
          end = line.find(' ', close);
          if (end == std::string::npos) end = line.size();
          token = std::string_view(line.data() + at, end - at);
        }
      }
      at = end;
      out += Token(token);
    }
    line = std::move(out);
    Reframe(line);
    return true;
  }

  // One token with its parameters taken care of.
  std::string Token(std::string_view token) {
    // A setting: "#n=expr" or "Rn=expr".
    const bool fanucSetting = token.size() > 2 && token[0] == '#' && IsDigit(token[1]);
    const bool siemensSetting = token.size() > 2 && token[0] == 'R' && IsDigit(token[1]);
    const std::size_t equals = token.find('=');
    if ((fanucSetting || siemensSetting) && equals != std::string_view::npos) {
      const std::string number = NumberName(token.substr(1));
      std::size_t digits = 1;
      while (digits < token.size() && IsDigit(token[digits])) ++digits;
      if (digits == equals) {
        const double v = Evaluate(token.substr(equals + 1));
        auto& table = fanucSetting ? fanucParameters_ : siemensParameters_;
        if (!std::isnan(v)) table[number] = v;
        return {};
      }
    }
    // A word using parameters: address letters, then "=" and an expression
    // (Siemens) or an expression with "#" or "[" (Fanuc).
    std::size_t letters = 0;
    while (letters < token.size() && std::isalpha(static_cast<unsigned char>(token[letters]))) ++letters;
    if (letters == 0 || letters > 2 || letters == token.size()) return std::string(token);
    std::string_view value = token.substr(letters);
    const bool siemens = value[0] == '=' && value.find('R') != std::string_view::npos;
    const bool fanuc = value.find('#') != std::string_view::npos || value[0] == '[';
    if (!siemens && !fanuc) return std::string(token);
    const std::string_view address = token.substr(0, letters);
    if (address == "T") return std::string(token);
    if (value[0] == '=') value.remove_prefix(1);
    const double v = Evaluate(value);
    if (std::isnan(v)) return {};
    return std::string(address) + (address == "CR" ? "=" : "") + NumberText(v);
  }

  // The value of an expression of numbers, parameters, + - * / and brackets;
  // NaN when it cannot be read or uses a parameter that is not set.
  double Evaluate(std::string_view text) {
    expression_ = text;
    at_ = 0;
    const double v = Sum();
    if (at_ != expression_.size() || !std::isfinite(v)) return std::nan("");
    return v;
  }
  double Sum() {
    double v = Product();
    while (at_ < expression_.size() && (expression_[at_] == '+' || expression_[at_] == '-')) {
      const char op = expression_[at_++];
      const double w = Product();
      v = op == '+' ? v + w : v - w;
    }
    return v;
  }
  double Product() {
    double v = Unary();
    while (at_ < expression_.size() && (expression_[at_] == '*' || expression_[at_] == '/')) {
      const char op = expression_[at_++];
      const double w = Unary();
      v = op == '*' ? v * w : w == 0 ? std::nan("") : v / w;
    }
    return v;
  }
  double Unary() {
    if (at_ < expression_.size() && expression_[at_] == '-') return ++at_, -Unary();
    if (at_ < expression_.size() && expression_[at_] == '+') return ++at_, Unary();
    return Primary();
  }
  double Primary() {
    while (at_ < expression_.size() && expression_[at_] == ' ') ++at_;
    if (at_ >= expression_.size()) return std::nan("");
    const char c = expression_[at_];
    if (c == '[' || c == '(') {
      ++at_;
      const double v = Sum();
      while (at_ < expression_.size() && expression_[at_] == ' ') ++at_;
      if (at_ >= expression_.size() || (expression_[at_] != ']' && expression_[at_] != ')')) return std::nan("");
      ++at_;
      return v;
    }
    if ((c == '#' || c == 'R') && at_ + 1 < expression_.size() && IsDigit(expression_[at_ + 1])) {
      ++at_;
      const std::string number = NumberName(expression_.substr(at_));
      while (at_ < expression_.size() && IsDigit(expression_[at_])) ++at_;
      const auto& table = c == '#' ? fanucParameters_ : siemensParameters_;
      const auto found = table.find(number);
      if (found != table.end()) return found->second;
      if (const auto* m = Messages())
        AddLoadErrorOnce(&m->NcParameterUnset, std::string(1, c) + number, lineNumber_);
      return std::nan("");
    }
    std::size_t end = at_;
    while (end < expression_.size() && (IsDigit(expression_[end]) || expression_[end] == '.')) ++end;
    double v = 0;
    const auto [ptr, ec] = std::from_chars(expression_.data() + at_, expression_.data() + end, v);
    if (ec != std::errc() || ptr != expression_.data() + end) return std::nan("");
    at_ = end;
    return v;
  }

  // ---- Calls ----

  // "M98 P<n> [L<k>]" (Fanuc) or "L<n> [P<k>]" (Siemens).
  void ReadCall(const std::string& line) {
    Call call;
    if (const std::size_t m98 = line.find(" M98"); m98 != std::string::npos) {
      const std::string_view rest = std::string_view(line).substr(m98 + 4);
      const std::size_t p = rest.find('P');
      if (p == std::string_view::npos || (p > 0 && rest.substr(0, p).find_first_not_of(' ') != std::string_view::npos))
        return;
      call.Number = NumberName(rest.substr(p + 1));
      call.Name = "P" + std::string(rest.substr(p + 1, std::min<std::size_t>(rest.size() - p - 1, rest.find(' ', p) - p - 1)));
      call.Repeats = RepeatCount(DigitsAfter(line, " L"));
    } else {
      std::size_t at = line.find(" L");
      while (at != std::string::npos && !(at + 2 < line.size() && IsDigit(line[at + 2]))) at = line.find(" L", at + 1);
      if (at == std::string::npos) return;
      std::size_t end = at + 2;
      while (end < line.size() && IsDigit(line[end])) ++end;
      if (end < line.size() && line[end] != ' ') return;
      call.Number = NumberName(std::string_view(line).substr(at + 2));
      call.Name = line.substr(at + 1, end - at - 1);
      call.Repeats = RepeatCount(DigitsAfter(line, " P"));
      call.ModalOnly = Holds(line, "MCALL");
    }
    if (call.Number.empty()) return;
    pendingCall_ = std::move(call);
  }

  // ---- Positions ----

  // G92: the position reads as the words give it from now on.
  void SetPosition(bool turning, double x, double y, double z) {
    auto set = [](double& position, double& offset, double word) {
      if (!Usable(word)) return;
      if (position == NoValue) position = word;
      offset = position - word;
    };
    if (turning) {
      set(s_.Target.Y, s_.Offset.Y, Usable(x) ? x / 2 : NoValue);
      set(s_.Target.X, s_.Offset.X, z);
    } else {
      set(s_.Target.X, s_.Offset.X, x);
      set(s_.Target.Y, s_.Offset.Y, y);
      set(s_.Target.Z, s_.Offset.Z, z);
    }
    s_.Start = s_.Target;
  }

  // ---- Drilling cycles of the Fanuc and 840C forms ----

  static int DrillKind(const std::string& line) {
    for (std::size_t at = line.find(" G8"); at != std::string::npos; at = line.find(" G8", at + 1)) {
      const std::size_t d = at + 3;
      if (d < line.size() && line[d] >= '1' && line[d] <= '9' && (d + 1 >= line.size() || !IsDigit(line[d + 1])))
        return 80 + (line[d] - '0');
    }
    return 0;
  }

  double Parameter(const std::string& number) const {
    const auto found = siemensParameters_.find(number);
    return found == siemensParameters_.end() ? NoValue : found->second;
  }

  void StartDrillCycle(int kind, double r, double z, bool cycle840C) {
    const double initial = s_.Target.Z;
    drill_.Kind = kind;
    drill_.Initial = initial;
    drill_.Feed = s_.Feed;
    if (cycle840C && r == NoValue) {
      drill_.R = Parameter("2");
      drill_.Bottom = Parameter("3");
      drill_.Retract = Parameter("10");
    } else {
      drill_.Retract = NoValue;
      UpdateDrillCycle(r, z);
    }
    if (drill_.R == NoValue) drill_.R = initial;
    drill_.Active = Usable(drill_.R) && Usable(drill_.Bottom);
  }

  // R and Z words on a line of a cycle in force change its planes.
  void UpdateDrillCycle(double r, double z) {
    if (Usable(r)) drill_.R = s_.Absolute ? r + s_.Offset.Z : Usable(drill_.Initial) ? drill_.Initial + r : NoValue;
    if (Usable(z)) drill_.Bottom = s_.Absolute ? z + s_.Offset.Z : Usable(drill_.R) ? drill_.R + z : NoValue;
    drill_.Feed = s_.Feed;
  }

  // Positions at X, Y at rapid and drills there: rapid to R, the feed to the
  // bottom, the return to the R plane (G99), the starting plane (G98) or the
  // 840C retract plane.
  LineEnd Drill(double x, double y) {
    s_.Start = s_.Target;
    TakeCoordinate(s_.Target.X, x, s_.Absolute, s_.Offset.X);
    TakeCoordinate(s_.Target.Y, y, s_.Absolute, s_.Offset.Y);
    if (s_.Target.X == NoValue || s_.Target.Y == NoValue) return LineEnd::Next;
    if (s_.Start.X == NoValue) s_.Start.X = s_.Target.X;
    if (s_.Start.Y == NoValue) s_.Start.Y = s_.Target.Y;
    double z = s_.Target.Z == NoValue ? drill_.R : s_.Target.Z;
    s_.Start.Z = s_.Target.Z = z;
    auto move = [&](double x1, double y1, double z1, double x2, double y2, double z2, double feed) {
      if (x1 == x2 && y1 == y2 && z1 == z2) return true;
      if (!f_.AddProgramElement()) return false;
      TFormaProgram::GeomT& e = *f_.CurrentProgramElement;
      FillNcElement(e);
      e.Feed = feed;
      e.ElementType = 1;
      e.X1 = x1;
      e.Y1 = y1;
      e.X2 = x2;
      e.Y2 = y2;
      e.Z1 = z1;
      e.Z2 = z2;
      MadeMove = true;
      return true;
    };
    const double px = s_.Target.X, py = s_.Target.Y;
    const double back = Usable(drill_.Retract) ? drill_.Retract
                        : s_.ReturnToR || !Usable(drill_.Initial) ? drill_.R
                                                                  : std::max(drill_.Initial, drill_.R);
    const bool feedOut = drill_.Kind == 85 || drill_.Kind == 89;
    if (!move(s_.Start.X, s_.Start.Y, z, px, py, z, NoValue) || !move(px, py, z, px, py, drill_.R, NoValue) ||
        !move(px, py, drill_.R, px, py, drill_.Bottom, drill_.Feed) ||
        !move(px, py, drill_.Bottom, px, py, back, feedOut ? drill_.Feed : NoValue))
      return LineEnd::Full;
    s_.Target.Z = back;
    s_.Start = s_.Target;
    return LineEnd::Next;
  }

  void ReadTool(const std::string& line) {
    if (!Holds(line, " T")) return;
    TFormaDaten& daten = *FormaDaten;
    double number = NoValue;
    std::string name;
    for (std::string_view word : {" T", " T="}) {
      const double v = Value(line, word);
      if (v == NoValue) continue;
      number = v;
      name = daten.ValueTexts[1];
    }
    if (const std::size_t quote = line.find('"'); quote != std::string::npos) {
      const std::size_t end = line.find('"', quote + 1);
      name = line.substr(quote + 1, end == std::string::npos ? std::string::npos : end - quote - 1);
    }
    name = std::string(text::Trim(name));
    if (name.empty() || name == s_.ToolName) return;
    ResetNcToolState();
    s_.ToolNumber = number == NoValue ? 0 : RoundToInt32(number);
    s_.ToolName = name;
  }

  // True when the line holds a motion word (G0..G3).
  bool ReadModalWords(const std::string& line) {
    bool motion = false;
    if (Holds(line, " G0 ") || Holds(line, " G00")) s_.Rapid = true, s_.ArcDirection = 0, motion = true;
    if (Holds(line, " G1 ") || Holds(line, " G01")) s_.Rapid = false, s_.ArcDirection = 0, motion = true;
    if (Holds(line, " G2 ") || Holds(line, " G02")) s_.Rapid = false, s_.ArcDirection = -1, motion = true;
    if (Holds(line, " G3 ") || Holds(line, " G03")) s_.Rapid = false, s_.ArcDirection = 1, motion = true;
    // A thread move (Fanuc G32, Siemens G33) runs straight at its feed.
    if (HoldsWord(line, "G32") || HoldsWord(line, "G33")) s_.Rapid = false, s_.ArcDirection = 0, motion = true;
    if (Holds(line, " G41")) s_.Compensation = 1;
    if (Holds(line, " G42")) s_.Compensation = 2;
    if (Holds(line, " G90")) s_.Absolute = true;
    if (Holds(line, " G91")) s_.Absolute = false;
    if (HoldsWord(line, "G98")) s_.ReturnToR = false;
    if (HoldsWord(line, "G99")) s_.ReturnToR = true;
    return motion;
  }

  // Turns the line element just made into an arc; without a usable centre
  // it stays the line.
  void MakeArc(TFormaProgram::GeomT& e, bool turning, bool hasOffset, double offset1, double offset2,
               double radius) const {
    const kernel::Point start{s_.Start.X, s_.Start.Y};
    const kernel::Point target{s_.Target.X, s_.Target.Y};
    kernel::Point centre;
    double signedRadius = 0;
    if (hasOffset) {
      centre = {start.x + (Usable(offset1) ? offset1 : 0), start.y + (Usable(offset2) ? offset2 : 0)};
      signedRadius = kernel::SegmentLengthAndAngle(start, centre).length * s_.ArcDirection;
    } else if (radius != 0) {
      signedRadius = std::fabs(radius) * s_.ArcDirection;
      const auto crossing = kernel::IntersectCircles(start, 0, target, 0, signedRadius, radius > 0 ? 1 : 2);
      if (!crossing) return;
      centre = crossing->cross;
    } else {
      return;
    }
    if (s_.Start.Z != s_.Target.Z) e.HelixDepth = s_.Start.Z - s_.Target.Z;
    e.ElementType = 2;
    e.X1 = centre.x;
    e.Y1 = centre.y;
    e.X2 = signedRadius;
    e.Y2 = kernel::SegmentLengthAndAngle(centre, start).angle;
    e.Z1 = kernel::SegmentLengthAndAngle(centre, target).angle;
    // A centre move back to its start is a whole circle on every control;
    // a control compares the two within the programs' finest rounding.
    constexpr double sameEnd = 0.0001;
    if (hasOffset && std::fabs(start.x - target.x) <= sameEnd && std::fabs(start.y - target.y) <= sameEnd)
      e.Z1 = e.Y2 + 2 * std::numbers::pi * s_.ArcDirection;
    if (!turning) e.Z2 = s_.Target.Z;
  }

  TFormaProgram& f_;
  NcReadState s_;
  DrillCycle drill_;
  std::string line_;  // the line being read, prepared; its room is kept from line to line
  std::uint32_t letters_ = ~0u;  // LettersOf the line being read
  std::string_view raw_;
  std::uint64_t rawOffset_ = 0;
  std::int64_t lineNumber_ = 0;
  bool inSubprogram_ = false;
  bool keptValid_ = false;
  std::uint64_t keptOffset_ = 0;
  std::uint32_t keptLength_ = 0;
  std::unordered_map<std::uint64_t, std::uint64_t> keptLines_;  // file offset -> offset in NcLineText
  std::unordered_map<std::string, double> fanucParameters_, siemensParameters_;
  std::unordered_set<std::string> reported_;
  std::string_view expression_;
  std::size_t at_ = 0;
  const TFormaProgram::GeomT* cycleCircle_ = nullptr;
  std::uint64_t cycleCircleGeneration_ = 0;
};

// Where a subprogram's body starts.
struct Subprogram {
  std::uint64_t Offset = 0;
  std::int64_t Line = 0;
};

// A subprogram being run: where it starts, where to go back to, and how many
// more times it runs.
struct Frame {
  std::string Number;
  Subprogram Body;
  std::uint64_t ReturnOffset = 0;
  std::int64_t ReturnLine = 0;
  std::uint64_t Repeats = 1;
  std::int32_t ElementsAtPassStart = 0;
};

constexpr std::size_t DeepestCall = 20;

// Walks the file: the main program from its start to M30/M2 or the end,
// each called subprogram where it is called.
class NcProgramWalk {
public:
  NcProgramWalk(TFormaProgram& form, NcFile& file, NcReader& reader) : f_(form), file_(file), reader_(reader) {}

  // The file line (1-based) at which the list filled; 0 when it did not.
  std::int64_t Run() {
    std::uint64_t offset = 0;
    std::int64_t number = 1;
    bool mainNamed = false;
    bool mainStarted = false;
    std::string_view raw;
    std::uint64_t next = 0;
    for (;;) {
      ui::pumpEvents();
      if (Application.BusyFlag == 0) return 0;
      const NcFile::Got got = file_.LineAt(offset, raw, next);
      if (got == NcFile::Got::End) {
        if (frames_.empty()) break;
        Return(offset, number);
        continue;
      }
      if (got == NcFile::Got::TooLong) {
        if (const auto* m = reader_.Messages()) reader_.AddLoadError(m->NcLineTooLong + " " + std::to_string(number));
        offset = next;
        ++number;
        continue;
      }
      bool fanuc = false;
      const std::string header = SubprogramHeader(raw, fanuc);
      if (!header.empty()) {
        if (!frames_.empty()) {
          // A subprogram without its end runs to the next one's start.
          Return(offset, number);
          continue;
        }
        if (fanuc && !mainNamed && !mainStarted) {
          mainNamed = true;  // the main program's own name
        } else {
          Register(header, next, number + 1);
          offset = next;
          ++number;
          SkipBody(offset, number);
          continue;
        }
        offset = next;
        ++number;
        if (scanned_ < offset) scanned_ = offset, scannedLine_ = number;
        continue;
      }
      if (frames_.empty()) {
        const std::string_view t = text::Trim(raw);
        if (!t.empty() && t != "%") mainStarted = true;
      }
      const NcReader::LineEnd end = reader_.ReadLine(raw, offset, number, !frames_.empty());
      if (end == NcReader::LineEnd::Full) return number;
      if (end == NcReader::LineEnd::Stop || end == NcReader::LineEnd::Return) {
        if (frames_.empty()) {
          if (end == NcReader::LineEnd::Stop) break;
        } else {
          Return(offset, number);
          continue;
        }
      }
      const std::int64_t hereLine = number;
      offset = next;
      ++number;
      if (frames_.empty() && scanned_ < offset) scanned_ = offset, scannedLine_ = number;
      if (end == NcReader::LineEnd::Call && reader_.pendingCall_) {
        const Call call = *reader_.pendingCall_;
        if (Enter(call, hereLine)) {
          frames_.back().ReturnOffset = offset;
          frames_.back().ReturnLine = number;
          offset = frames_.back().Body.Offset;
          number = frames_.back().Body.Line;
        }
      }
    }
    if (!reader_.FinishPendingCycle()) return number;
    return 0;
  }

private:
  void Register(const std::string& name, std::uint64_t bodyOffset, std::int64_t bodyLine) {
    subprograms_.try_emplace(name, Subprogram{bodyOffset, bodyLine});
  }

  // Passes over a subprogram's body met in the main program's flow.
  void SkipBody(std::uint64_t& offset, std::int64_t& number) {
    std::string_view raw;
    std::uint64_t next = 0;
    for (;;) {
      const NcFile::Got got = file_.LineAt(offset, raw, next);
      if (got == NcFile::Got::End) break;
      bool fanuc = false;
      if (got == NcFile::Got::Line && !SubprogramHeader(raw, fanuc).empty()) break;
      offset = next;
      ++number;
      if (got == NcFile::Got::Line && EndsSubprogram(raw)) break;
    }
    if (scanned_ < offset) scanned_ = offset, scannedLine_ = number;
  }

  // Looks a subprogram up, reading on through the file for its start when it
  // was not met yet.
  const Subprogram* Find(const std::string& number) {
    for (;;) {
      if (const auto found = subprograms_.find(number); found != subprograms_.end()) return &found->second;
      std::string_view raw;
      std::uint64_t next = 0;
      const NcFile::Got got = file_.LineAt(scanned_, raw, next);
      if (got == NcFile::Got::End) return nullptr;
      bool fanuc = false;
      if (got == NcFile::Got::Line) {
        const std::string header = SubprogramHeader(raw, fanuc);
        if (!header.empty()) Register(header, next, scannedLine_ + 1);
      }
      scanned_ = next;
      ++scannedLine_;
    }
  }

  // Starts a call; false (with its error line) when it cannot be followed.
  bool Enter(const Call& call, std::int64_t line) {
    const auto* m = reader_.Messages();
    const Subprogram* body = Find(call.Number);
    if (!body) {
      if (!reader_.ControlProgram(call))
        reader_.AddLoadErrorOnce(m ? &m->NcSubprogramMissing : nullptr, call.Name, line);
      return false;
    }
    if (call.ModalOnly || call.Repeats == 0) return false;
    for (const Frame& frame : frames_)
      if (frame.Number == call.Number) {
        reader_.AddLoadErrorOnce(m ? &m->NcSubprogramCallsItself : nullptr, call.Name, line);
        return false;
      }
    if (frames_.size() >= DeepestCall) {
      reader_.AddLoadErrorOnce(m ? &m->NcSubprogramTooDeep : nullptr, call.Name, line);
      return false;
    }
    frames_.push_back({call.Number, *body, 0, 0, call.Repeats, f_.ProgramElementCount});
    return true;
  }

  // The end of a pass of the innermost subprogram: the next pass, or back to
  // the caller. A pass that made no move ends the repeats: every further
  // pass would make none either. A subprogram that ran into the end of the
  // file or the next subprogram's start ends likewise.
  void Return(std::uint64_t& offset, std::int64_t& number) {
    Frame& frame = frames_.back();
    if (--frame.Repeats > 0 && f_.ProgramElementCount != frame.ElementsAtPassStart) {
      frame.ElementsAtPassStart = f_.ProgramElementCount;
      offset = frame.Body.Offset;
      number = frame.Body.Line;
      return;
    }
    offset = frame.ReturnOffset;
    number = frame.ReturnLine;
    frames_.pop_back();
  }

  TFormaProgram& f_;
  NcFile& file_;
  NcReader& reader_;
  std::vector<Frame> frames_;
  std::unordered_map<std::string, Subprogram> subprograms_;
  std::uint64_t scanned_ = 0;  // the file is known to this offset for subprogram starts
  std::int64_t scannedLine_ = 1;
};

}  // namespace

bool TFormaProgram::ReadNcProgram(const std::string& FileName) {
  if (Application.BusyFlag != 0 || !textfile::FileExists(FileName)) return true;
  NcFile file;
  if (!file.Open(FileName)) {
    if (FormaSettings)
      ui::messageBox(FormaSettings->Messages.ReadFailed + "\r\n" + FileName, Application.Title);
    return true;
  }

  Application.BusyFlag = 1;
  ClearProgram();
  ResetModalState();
  ClearPickedElement();
  NcLineText.clear();
  NcLoadErrors.clear();
  // Room for the kept lines and the list's slots as the file's size
  // suggests, so that neither is copied as it grows: room not yet written
  // costs no memory.
  {
    constexpr std::uint64_t keptTextRoom = std::uint64_t{64} << 20;
    constexpr std::uint64_t shortestMoveLine = 8;
    NcLineText.reserve(static_cast<std::size_t>(std::min(file.Size(), keptTextRoom)));
    ProgramElements.reserve(static_cast<std::size_t>(
        std::min<std::uint64_t>(file.Size() / shortestMoveLine + 2, MaxProgramElements + 1)));
  }
  NcReader reader(*this);
  reader.ResetNcToolState();
  NcProgramKind = 0;
  NcProgramCutLine = 0;

  NcProgramWalk walk(*this, file, reader);
  const std::int64_t cutLine = walk.Run();
  const bool cancelled = Application.BusyFlag == 0;
  NcProgramCutLine = static_cast<std::int32_t>(std::min<std::int64_t>(cutLine, INT32_MAX));

  Application.BusyFlag = 0;
  FinalizeProgram();
  if (FormaSettings) {
    const auto& m = FormaSettings->Messages;
    if (file.Failed()) ui::messageBox(m.ReadFailed + "\r\n" + FileName, Application.Title);
    if (!NcLoadErrors.empty()) ui::messageBox(textfile::JoinLines(NcLoadErrors, "\r\n"), Application.Title);
    if (NcProgramCutLine != 0) ui::messageBox(m.NcProgramCutShort + " " + std::to_string(NcProgramCutLine), Application.Title);
    if (!reader.MadeMove && !cancelled) ui::messageBox(m.NcProgramNoMove, Application.Title);
  }
  return reader.MadeMove;
}
