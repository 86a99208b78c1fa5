#pragma once
// The NC reader's lines: the file read through a window of one block, and
// each line prepared so that its words can be found by a plain search for a
// blank followed by the word.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/novalue.h"
#include "machining/program_form.h"

namespace ncread {

// Where Word first stands in Line at or after From; npos when it does not.
// Words are searched for with the blank before them in lines full of
// blanks: the search looks for the character after the blank.
inline std::size_t Find(std::string_view line, std::string_view word, std::size_t from = 0) {
  if (word.size() < 2 || word[0] != ' ') return line.find(word, from);
  const std::string_view rest = word.substr(1);
  for (std::size_t at = line.find(rest[0], from + 1); at != std::string_view::npos && line.size() - at >= rest.size();
       at = line.find(rest[0], at + 1)) {
    if (line[at - 1] != ' ') continue;
    std::size_t k = 1;
    while (k < rest.size() && line[at + k] == rest[k]) ++k;
    if (k == rest.size()) return at - 1;
  }
  return std::string_view::npos;
}

inline bool Has(std::string_view line, std::string_view word) { return Find(line, word) != std::string_view::npos; }

inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The letters A..Z a line holds, one bit each, and kPolarBit for LinuxCNC's
// polar words "@" and "^": a word whose letter the line lacks is not looked
// for. Reading a line only ever takes letters out of it, so the letters of
// the line as first prepared serve all its later forms.
constexpr std::uint32_t kPolarBit = 1u << 26;
constexpr std::uint32_t LetterBit(char c) {
  return c >= 'A' && c <= 'Z' ? 1u << (c - 'A') : c == '@' || c == '^' ? kPolarBit : 0;
}
constexpr std::uint32_t LettersOf(std::string_view line) {
  std::uint32_t letters = 0;
  for (char c : line) letters |= LetterBit(c);
  return letters;
}
inline bool MayHold(std::uint32_t letters, std::string_view word) {
  for (char c : word)
    if (c >= 'A' && c <= 'Z') return letters >> (c - 'A') & 1;
  return true;
}

// A coordinate or offset word counts when it was read with a magnitude below
// the unset mark.
inline bool Usable(double v) { return std::fabs(v) < NoValue; }

// Trimmed, with one blank before and after: every word test looks for a
// blank followed by the word.
void Reframe(std::string& s);

// The words of a line as written: tabs as blanks, ASCII upper case, framed
// by blanks, with every comment left out as a control leaves it: each
// "(...)" (to the line end when no ")" follows) and everything from a ";"
// outside one. The brackets after a cycle's name ("CYCLE81(10,0,2,-5)")
// hold its values, not a comment: they go to Arguments (without the
// brackets), and the words keep the name alone. Into Words, reusing its
// room; CallFound tells whether a cycle's values were found. Returns
// LettersOf(Words).
std::uint32_t PrepareWords(std::string_view line, std::string& words, std::string& arguments, bool& callFound);

// Dwell, thread and stop lines, which the reader passes over.
bool SkippedLine(std::string_view line);

// "G1X10Y20" becomes "G1 X10 Y20": the first occurrence of each of the words
// T, D, M, S, G0..G9, I, J, K, X, Y, Z, C, R, F gets a blank before it when a
// number ends right before it.
void SeparateWords(std::string& line);

// Whether the prepared line holds Word as a word of its own: after a blank,
// and not followed by a digit or a letter.
bool HasWord(std::string_view line, std::string_view word);

// Whether prepared words end a subprogram: M99, M17 or RET as a word of its
// own, also behind a block-delete "/".
bool EndsSubprogram(std::string_view words);
// The word of a line that ends a subprogram (M99, M17, RET) or the program
// (M30, M2 or M02).
enum class BlockEnd : std::uint8_t { None, Subprogram, Program };
// What prepared words without block delete end: the program, else a
// subprogram as EndsSubprogram says, else nothing.
BlockEnd EndOf(std::string_view words);
// Whether a line as written ends a subprogram, its comments left out. The
// walk that passes over a subprogram's body and the reading of a called one
// end it at the same line. Words and Arguments are room for the line.
bool LineEndsSubprogram(std::string_view line, std::string& words, std::string& arguments);

// The digits at the start of s, without leading zeros ("0" for zeros only);
// empty when s does not start with a digit.
std::string NumberName(std::string_view s);

// An NC file read through a few windows, so that a program of any length
// needs no more memory than they hold (and the lines its moves keep). Lines
// are reached by their offset: a subprogram call jumps to its body and back,
// and each place the walk jumps between keeps a window of its own.
class NcFile {
public:
  // The most a window holds; a window grows to it as the walk reads on
  // through it.
  static constexpr std::size_t Block = std::size_t{256} << 10;
  // No NC line comes near it; a longer one is passed over whole.
  static constexpr std::size_t LongestLine = Block;
  // What a window reads where the walk jumps to: a subprogram's body is
  // mostly a few lines, and reading it costs what a call costs.
  static constexpr std::size_t FirstRead = std::size_t{4} << 10;
  // The windows kept: the main program, one for each of the twenty call
  // levels and the body being entered, and one for the search ahead for
  // a subprogram's start. Nested calls then read every place once.
  static constexpr std::size_t Windows = 24;

  NcFile() = default;
  NcFile(const NcFile&) = delete;
  NcFile& operator=(const NcFile&) = delete;
  ~NcFile();

  // False when the file cannot be opened or its first block cannot be read.
  bool Open(const std::string& path);
  // True when a block after the first could not be read: the read ends there.
  bool Failed() const { return failed_; }
  // The file's length when it was opened.
  std::uint64_t Size() const { return size_; }
  // The file as it was when opened (its path not filled in).
  const TFormaProgram::NcFileIdentity& Identity() const { return identity_; }

  enum class Got { Line, TooLong, End };
  // The line that starts at Offset, without its line end, valid until the
  // next call; Next is where the following line starts.
  Got LineAt(std::uint64_t offset, std::string_view& line, std::uint64_t& next);
  // The bytes read for the windows of places jumped to: a walk that jumps
  // between more places than there are windows reads them again each time,
  // which the load counts as text it read.
  std::uint64_t ReadAtJumps() const { return readAtJumps_; }

private:
  struct Window {
    std::vector<char> bytes;
    std::uint64_t start = 0;
    std::size_t length = 0;
    std::uint64_t used = 0;  // when it last gave a line
  };
  // The window that holds Offset (or ends there), or none.
  Window* WindowAt(std::uint64_t offset);
  // A window for a place jumped to: a new one while there is room, else the
  // one least recently used.
  Window& SpareWindow();
  // Reads Size bytes (or up to the end of the file) from Offset into W; the
  // bytes W holds from Offset on are kept, not read again.
  bool Fill(Window& w, std::uint64_t offset, std::size_t size);
  // Where the line after the one running through From starts (or the end),
  // read through W.
  std::uint64_t SkipLine(Window& w, std::uint64_t from);

  int fd_ = -1;
  std::vector<Window> windows_;
  std::uint64_t clock_ = 0;
  std::size_t last_ = 0;  // the window of the last line
  std::uint64_t readAtJumps_ = 0;
  bool atEnd_ = false;  // end_ is the file's length
  std::uint64_t end_ = 0;
  bool failed_ = false;
  std::uint64_t size_ = 0;
  TFormaProgram::NcFileIdentity identity_;
};

// Length bytes at Offset of the file File names, into Text; false when the
// file is no longer the one File describes or cannot be read.
bool ReadFileSpan(const TFormaProgram::NcFileIdentity& file, std::uint64_t offset, std::size_t length,
                  std::string& text);

}  // namespace ncread
