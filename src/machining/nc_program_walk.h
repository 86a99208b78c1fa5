#pragma once
// The walk through an NC file: the main program from its start to M30 or M2
// (or the file's end), each called subprogram (Fanuc O<n> .. M99, Siemens
// SPF<n> .. M17) where it is called, with its repeats. One load walks at
// most WalkedLinesLimit lines.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "machining/nc_line_reader.h"
#include "machining/nc_reader.h"
#include "machining/program_form.h"

namespace ncread {

// The subprogram a line begins (Fanuc "O12", Siemens "%SPF12", "SPF12",
// "%_N_L12_SPF", "%_N_SPF12_SPF"), by its number; empty for any other line.
// Fanuc tells which form it was.
std::string SubprogramHeader(std::string_view raw, bool& fanuc);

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
  std::string Name;            // the call as the error lines name it
  std::int64_t CallLine = 0;   // the line of the call
};

constexpr std::size_t DeepestCall = 20;
// What one load may walk, counted over the main program, every pass of
// every call at any depth and the bodies passed over: repeat counts of 20
// digits, or calls nested ten times over at every level, would otherwise
// keep the reader busy for ever, and a bound per call is walked round by
// calling again. The lines bound it where lines are short; the text where
// they are long (a comment of 200 KB on each call line), read or passed
// over alike, and where calls jump between more places than the file keeps
// windows for, each window read again.
constexpr std::uint64_t WalkedLinesLimit = 10'000'000;
constexpr std::uint64_t WalkedTextLimit = std::uint64_t{512} << 20;

class NcProgramWalk {
public:
  NcProgramWalk(TFormaProgram& form, NcFile& file, NcReader& reader) : f_(form), file_(file), reader_(reader) {}

  // Reads the program; the file line (1-based) at which the list filled, 0
  // when it did not.
  std::int64_t Run();
  // The lines and the bytes of text walked so far; the text counts the
  // bytes read again for places jumped to as well (nc_line_reader.h).
  std::uint64_t Walked() const { return walked_; }
  std::uint64_t WalkedText() const { return walkedText_ + file_.ReadAtJumps(); }

private:
  void Register(const std::string& name, std::uint64_t bodyOffset, std::int64_t bodyLine);
  // Passes over a subprogram's body met in the main program's flow; false
  // when the load's walk stopped in it.
  bool SkipBody(std::uint64_t& offset, std::int64_t& number);
  // Counts the line at Number, Bytes long with its line end, as walked;
  // false, and told, when the load has walked its limit and so stops
  // before that line.
  bool Step(std::int64_t number, std::uint64_t bytes);
  // Looks a subprogram up, reading on through the file for its start when it
  // was not met yet.
  const Subprogram* Find(const std::string& number);
  // Starts a call; false (with its error line) when it cannot be followed.
  bool Enter(const Call& call, std::int64_t line);
  // The end of a pass of the innermost subprogram: the next pass, or back to
  // the caller.
  void Return(std::uint64_t& offset, std::int64_t& number);

  TFormaProgram& f_;
  NcFile& file_;
  NcReader& reader_;
  std::vector<Frame> frames_;
  std::unordered_map<std::string, Subprogram> subprograms_;
  std::uint64_t scanned_ = 0;  // the file is known to this offset for subprogram starts
  std::int64_t scannedLine_ = 1;
  std::uint64_t walked_ = 0;      // lines walked so far
  std::uint64_t walkedText_ = 0;  // their bytes
  std::string words_, arguments_;  // a skipped body's line, prepared
};

}  // namespace ncread
