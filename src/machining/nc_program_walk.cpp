// The subprogram walk of the NC reader.
#include "machining/nc_program_walk.h"

#include <cctype>

#include "core/forms.h"
#include "core/text.h"
#include "ui/platform.h"

namespace ncread {

namespace {

char Upper(char c) { return text::UpperAscii(c); }

}  // namespace

// Returns the number with its leading zeros dropped by NumberName, so "O0012" and "O12" both give
// "12". A line must start with O, % or S after leading blanks before any form is tried.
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
    // A Fanuc program's number stands alone or before a comment; LinuxCNC's
    // O-words go on with a keyword ("O100 SUB", "O100 CALL"), which the
    // reader leaves aside.
    const std::string_view rest = text::Trim(t.substr(digits));
    // A number followed by a letter or digit ("O12A") fails endsName. A keyword after a blank
    // ("O100 SUB") fails here.
    const bool alone = rest.empty() || rest[0] == '(' || rest[0] == ';' || rest[0] == '%';
    return endsName(digits) && alone ? name : std::string();
  }
  // Each form is matched without regard to case. A form that matches but has no digits after it
  // lets the next form be tried.
  for (std::string_view word : {"%SPF", "SPF", "%_N_L", "%_N_SPF"}) {
    if (!startsWith(word)) continue;
    std::string name = NumberName(t.substr(word.size()));
    if (name.empty()) continue;
    std::size_t after = word.size();
    while (after < t.size() && IsDigit(t[after])) ++after;
    // The "%_N_" forms need "_SPF" right after the digits: in "%_N_L12_SPF" the digits end at
    // index 7 and t[7..10] is "_SPF".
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

std::int64_t NcProgramWalk::Run() {
  std::uint64_t offset = 0;
  std::int64_t number = 1;
  bool mainNamed = false;
  bool mainStarted = false;
  std::string_view raw;
  std::uint64_t next = 0;
  for (;;) {
    // Events are pumped on every line, so clearing BusyFlag cancels the load, which then reports
    // 0.
    ui::pumpEvents();
    if (Application.BusyFlag == 0) return 0;
    const NcFile::Got got = file_.LineAt(offset, raw, next);
    if (got == NcFile::Got::End) {
      // At the file's end inside a call, the call returns and the walk goes on after it. At the
      // end of the main program the walk stops.
      if (frames_.empty()) break;
      Return(offset, number);
      continue;
    }
    // Every line is counted before it is used, a too-long one included, so the walk limits also
    // bound lines that are passed over.
    if (!Step(number, next - offset)) return 0;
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
      // Only a Fanuc O line met before any other content of the main program names the main
      // program. Any later header starts a body that the main flow passes over.
      if (fanuc && !mainNamed && !mainStarted) {
        mainNamed = true;  // the main program's own name
      } else {
        Register(header, next, number + 1);
        offset = next;
        ++number;
        if (!SkipBody(offset, number)) return 0;
        continue;
      }
      offset = next;
      ++number;
      // Moving scanned_ forward keeps Find from scanning these lines again.
      if (scanned_ < offset) scanned_ = offset, scannedLine_ = number;
      continue;
    }
    if (frames_.empty()) {
      const std::string_view t = text::Trim(raw);
      // A lone "%" or a blank line does not start the main program, so an O line after it still
      // names it.
      if (!t.empty() && t != "%") mainStarted = true;
    }
    const NcReader::LineEnd end = reader_.ReadLine(raw, offset, number);
    if (end == NcReader::LineEnd::Full) return number;
    // In the main program a Return is passed over and the walk goes on. Inside a call, both Stop
    // and Return end the current pass.
    if (end == NcReader::LineEnd::Stop || end == NcReader::LineEnd::Return) {
      if (frames_.empty()) {
        if (end == NcReader::LineEnd::Stop) break;
      } else {
        Return(offset, number);
        continue;
      }
    }
    // The call's own line, kept for error lines, before the number moves on.
    const std::int64_t hereLine = number;
    offset = next;
    ++number;
    if (frames_.empty() && scanned_ < offset) scanned_ = offset, scannedLine_ = number;
    if (end == NcReader::LineEnd::Call && reader_.pendingCall_) {
      const Call call = *reader_.pendingCall_;
      if (Enter(call, hereLine)) {
        // The return place is set only after Enter, because offset and number already point to the
        // line after the call.
        frames_.back().ReturnOffset = offset;
        frames_.back().ReturnLine = number;
        offset = frames_.back().Body.Offset;
        number = frames_.back().Body.Line;
      }
    }
  }
  // A false from FinishPendingCycle is reported like a filled list, with the line the walk
  // reached.
  if (!reader_.FinishPendingCycle()) return number;
  return 0;
}

void NcProgramWalk::Register(const std::string& name, std::uint64_t bodyOffset, std::int64_t bodyLine) {
  // If a name is defined twice, the first definition stays.
  subprograms_.try_emplace(name, Subprogram{bodyOffset, bodyLine});
}

bool NcProgramWalk::SkipBody(std::uint64_t& offset, std::int64_t& number) {
  std::string_view raw;
  std::uint64_t next = 0;
  for (;;) {
    const NcFile::Got got = file_.LineAt(offset, raw, next);
    if (got == NcFile::Got::End) break;
    bool fanuc = false;
    // The next header stops the pass before it is counted or consumed, so the caller sees it as a
    // header again.
    if (got == NcFile::Got::Line && !SubprogramHeader(raw, fanuc).empty()) break;
    if (!Step(number, next - offset)) return false;
    offset = next;
    ++number;
    // The end line is counted and consumed, so the walk resumes after it.
    if (got == NcFile::Got::Line && LineEndsSubprogram(raw, words_, arguments_)) break;
  }
  if (scanned_ < offset) scanned_ = offset, scannedLine_ = number;
  return true;
}

bool NcProgramWalk::Step(std::int64_t number, std::uint64_t bytes) {
  const std::uint64_t text = WalkedText();
  // Comparing bytes against the room left, not text + bytes against the limit, cannot overflow.
  // With text at the limit minus 10, a 20-byte line stops the load.
  if (walked_ < WalkedLinesLimit && text <= WalkedTextLimit && bytes <= WalkedTextLimit - text) {
    ++walked_;
    walkedText_ += bytes;
    return true;
  }
  // The message names the bound that stopped the load, and the outermost
  // call, the line of the main program where reading stopped.
  if (const auto* m = reader_.Messages()) {
    const bool lines = walked_ >= WalkedLinesLimit;
    if (frames_.empty())
      reader_.AddLastLoadError((lines ? m->NcReadingStoppedAtLine : m->NcReadingStoppedByTextAtLine) + " " +
                               std::to_string(number));
    else
      reader_.AddLastLoadError((lines ? m->NcReadingStopped : m->NcReadingStoppedByText) + " " +
                               frames_.front().Name + ", " + std::to_string(frames_.front().CallLine));
  }
  return false;
}

const Subprogram* NcProgramWalk::Find(const std::string& number) {
  for (;;) {
    // Each header met on the way is registered, not only the one sought. Found lines are kept, so
    // each line is scanned once.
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

bool NcProgramWalk::Enter(const Call& call, std::int64_t line) {
  const auto* m = reader_.Messages();
  const Subprogram* body = Find(call.Number);
  if (!body) {
    // A missing body is an error unless ControlProgram accepts the call.
    if (!reader_.ControlProgram(call))
      reader_.AddLoadErrorOnce(m ? &m->NcSubprogramMissing : nullptr, call.Name, line);
    return false;
  }
  // Modal or zero-repeat calls are not entered, but their body must still exist.
  if (call.ModalOnly || call.Repeats == 0) return false;
  // Any frame on the stack with the same number means recursion, direct or indirect.
  for (const Frame& frame : frames_)
    if (frame.Number == call.Number) {
      reader_.AddLoadErrorOnce(m ? &m->NcSubprogramCallsItself : nullptr, call.Name, line);
      return false;
    }
  if (frames_.size() >= DeepestCall) {
    reader_.AddLoadErrorOnce(m ? &m->NcSubprogramTooDeep : nullptr, call.Name, line);
    return false;
  }
  // The return place is left at 0 here; Run fills it in. The element count is taken as the first
  // pass's baseline.
  frames_.push_back({call.Number, *body, 0, 0, call.Repeats, f_.ProgramElementCount, call.Name, line});
  return true;
}

// The end of a pass of the innermost subprogram: the next pass, or back to
// the caller. A pass that made no move ends the repeats: every further
// pass would make none either. A subprogram that ran into the end of the
// file or the next subprogram's start ends likewise.
void NcProgramWalk::Return(std::uint64_t& offset, std::int64_t& number) {
  Frame& frame = frames_.back();
  // With Repeats 3, the first return leaves 2 and runs the body again, but only if that pass added
  // elements.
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

}  // namespace ncread
