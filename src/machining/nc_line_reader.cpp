// The NC reader's lines: the file by blocks and the preparation of a line.
#include "machining/nc_line_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstring>

#include "core/text.h"

namespace ncread {

void Reframe(std::string& s) {
  const std::string_view trimmed = text::Trim(s);
  const std::size_t first = static_cast<std::size_t>(trimmed.data() - s.data());
  const std::size_t size = trimmed.size();
  s.erase(first + size);
  s.erase(0, first);
  s.insert(s.begin(), ' ');
  s.push_back(' ');
}

namespace {

bool IsAlnum(char c) { return IsDigit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Whether the words so far end with a cycle's name ("CYCLE81"), maybe
// followed by blanks: a bracket there opens the cycle's values.
bool EndsWithCycleName(std::string_view words) {
  std::size_t end = words.size();
  while (end > 0 && words[end - 1] == ' ') --end;
  std::size_t start = end;
  while (start > 0 && IsAlnum(words[start - 1])) --start;
  return words.substr(start, end - start).starts_with("CYCLE");
}

// Where the bracket that closes the one opened before From stands, brackets
// inside counted; npos when the line ends first.
std::size_t ClosingBracket(std::string_view line, std::size_t from) {
  int depth = 1;
  for (std::size_t at = from; at < line.size(); ++at) {
    if (line[at] == '(') ++depth;
    if (line[at] == ')' && --depth == 0) return at;
  }
  return std::string_view::npos;
}

}  // namespace

namespace {

// Each character as the words hold it: upper case, a tab as a blank; 0 for
// the two that start a comment, which the loop below stops at.
constexpr auto kWordCharacters = [] {
  std::array<char, 256> map{};
  for (int c = 0; c < 256; ++c) map[c] = text::UpperAscii(static_cast<char>(c));
  map['\t'] = ' ';
  map['('] = map[';'] = 0;
  return map;
}();

}  // namespace

// A comment is passed over by a search for its end, not copied: a line of a
// few words and a long comment costs what its words cost.
std::uint32_t PrepareWords(std::string_view line, std::string& words, std::string& arguments, bool& callFound) {
  const std::string_view trimmed = text::Trim(line);
  arguments.clear();
  callFound = false;
  // Room for the whole line, cut to what is kept.
  words.resize(trimmed.size() + 2);
  char* const first = words.data();
  char* out = first;
  *out++ = ' ';
  std::uint32_t letters = 0;
  auto sofar = [&] { return std::string_view(first, static_cast<std::size_t>(out - first)); };
  for (std::size_t at = 0; at < trimmed.size(); ++at) {
    const char c = kWordCharacters[static_cast<unsigned char>(trimmed[at])];
    if (c != 0) {
      *out++ = c;
      letters |= LetterBit(c);
      continue;
    }
    if (trimmed[at] != '(') {
      if (trimmed[at] == ';') break;
      *out++ = trimmed[at];  // a NUL byte stays what it is
      continue;
    }
    if (!callFound && EndsWithCycleName(sofar())) {
      const std::size_t close = ClosingBracket(trimmed, at + 1);
      if (close == std::string_view::npos) break;
      for (char v : trimmed.substr(at + 1, close - at - 1)) arguments.push_back(v == '\t' ? ' ' : text::UpperAscii(v));
      callFound = true;
      at = close;
      continue;
    }
    const std::size_t close = trimmed.find(')', at + 1);
    if (close == std::string_view::npos) break;
    at = close;
  }
  // A comment taken out may leave blanks at either end: the words are
  // trimmed and framed again, moved only when they have to be.
  const std::string_view kept = text::Trim(std::string_view(first + 1, static_cast<std::size_t>(out - first - 1)));
  if (kept.data() != first + 1) std::memmove(first + 1, kept.data(), kept.size());
  words.resize(kept.size() + 2);
  words.back() = ' ';
  return letters;
}

// Every skip word starts with a blank and a G or an M: one pass over the
// line tries them only where such a pair stands.
bool SkippedLine(std::string_view line) {
  // Work offsets (G54..G59) and G92 lines are read; a "/" line is read as a
  // control reads it with block delete off.
  // " MPF", " G4 ", " G04", " G76", " M0 ", " M1 ", " M00", " M01".
  if (line.starts_with(" &")) return true;
  for (std::size_t at = 0; at + 1 < line.size(); ++at) {
    if (line[at] != ' ' || (line[at + 1] != 'G' && line[at + 1] != 'M')) continue;
    // The characters after the letter; past the line's end none matches.
    auto c = [&line, at](std::size_t k) { return at + 1 + k < line.size() ? line[at + 1 + k] : '\0'; };
    const char first = c(1), second = c(2);
    if (line[at + 1] == 'G') {
      if ((first == '4' && second == ' ') || (first == '0' && second == '4') || (first == '7' && second == '6'))
        return true;
    } else if ((first == 'P' && second == 'F') || ((first == '0' || first == '1') && second == ' ') ||
               (first == '0' && (second == '0' || second == '1'))) {
      return true;
    }
  }
  return false;
}

// A blank put in moves no other word's first occurrence to another word,
// nor changes what stands before it, so the occurrences are found in one
// pass and the blanks put in afterwards.
void SeparateWords(std::string& line) {
  // The bit of each letter: its place in "TDMSIJKXYZCRF"; 0 for others.
  static constexpr auto letterBits = [] {
    std::array<std::uint8_t, 256> bits{};
    constexpr std::string_view letters = "TDMSIJKXYZCRF";
    for (std::size_t k = 0; k < letters.size(); ++k) bits[static_cast<unsigned char>(letters[k])] = static_cast<std::uint8_t>(k + 1);
    return bits;
  }();
  std::uint32_t seen = 0;  // bit k: the k-th letter; bit 13 + d: "G" and digit d
  std::size_t blanks[23];
  int count = 0;
  for (std::size_t at = 0; at < line.size(); ++at) {
    const char c = line[at];
    int bit = -1;
    if (c == 'G') {
      if (at + 1 < line.size() && line[at + 1] >= '0' && line[at + 1] <= '9') bit = 13 + (line[at + 1] - '0');
    } else if (const int k = letterBits[static_cast<unsigned char>(c)]; k != 0) {
      bit = k - 1;
    }
    if (bit < 0 || (seen >> bit & 1)) continue;
    seen |= 1u << bit;
    if (at == 0) continue;
    const char before = line[at - 1];
    if ((before >= '0' && before <= '9') || before == '.') blanks[count++] = at;
  }
  // From the back, each piece moved once to where it ends up.
  if (count == 0) return;
  std::size_t from = line.size();
  line.resize(from + static_cast<std::size_t>(count));
  char* const d = line.data();
  std::size_t to = line.size();
  for (int i = count - 1; i >= 0; --i) {
    const std::size_t piece = from - blanks[i];
    to -= piece;
    from -= piece;
    std::memmove(d + to, d + from, piece);
    d[--to] = ' ';
  }
}

bool HasWord(std::string_view line, std::string_view word) {
  for (std::size_t at = line.find(word); at != std::string_view::npos; at = line.find(word, at + 1)) {
    const std::size_t after = at + word.size();
    if (at > 0 && line[at - 1] != ' ') continue;
    if (after < line.size() && std::isalnum(static_cast<unsigned char>(line[after]))) continue;
    return true;
  }
  return false;
}

namespace {

// The end words of prepared words, found in one pass over their M and R:
// M02 and M30 followed by a blank anywhere, M2, M99, M17 and RET as words
// of their own (after a blank or at the start, and not followed by a digit
// or a letter).
struct EndWords {
  bool program = false, subprogram = false;
};
EndWords EndWordsOf(std::string_view words) {
  EndWords found;
  for (std::size_t at = 0; at < words.size(); ++at) {
    const char c = words[at];
    if (c != 'M' && c != 'R') continue;
    const std::string_view rest = words.substr(at);
    const bool start = at == 0 || words[at - 1] == ' ';
    auto word = [&rest, start](std::string_view w) {
      return start && rest.starts_with(w) &&
             (rest.size() == w.size() || !std::isalnum(static_cast<unsigned char>(rest[w.size()])));
    };
    if (c == 'R') {
      found.subprogram = found.subprogram || word("RET");
      continue;
    }
    found.program = found.program || rest.starts_with("M02 ") || rest.starts_with("M30 ") || word("M2");
    found.subprogram = found.subprogram || word("M99") || word("M17");
  }
  return found;
}

}  // namespace

bool EndsSubprogram(std::string_view words) {
  if (words.starts_with(" /")) words.remove_prefix(2);
  return EndWordsOf(words).subprogram;
}

BlockEnd EndOf(std::string_view words) {
  const EndWords found = EndWordsOf(words);
  return found.program ? BlockEnd::Program : found.subprogram ? BlockEnd::Subprogram : BlockEnd::None;
}

bool LineEndsSubprogram(std::string_view line, std::string& words, std::string& arguments) {
  bool callFound = false;
  PrepareWords(line, words, arguments, callFound);
  return EndsSubprogram(words);
}

std::string NumberName(std::string_view s) {
  std::size_t n = 0;
  while (n < s.size() && IsDigit(s[n])) ++n;
  if (n == 0) return {};
  std::size_t first = 0;
  while (first + 1 < n && s[first] == '0') ++first;
  return std::string(s.substr(first, n - first));
}

namespace {

TFormaProgram::NcFileIdentity IdentityOf(const struct stat& st) {
  TFormaProgram::NcFileIdentity id;
  id.Device = static_cast<std::uint64_t>(st.st_dev);
  id.Inode = static_cast<std::uint64_t>(st.st_ino);
  id.Size = st.st_size > 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
  id.ModifiedSeconds = static_cast<std::int64_t>(st.st_mtim.tv_sec);
  id.ModifiedNanoseconds = static_cast<std::int64_t>(st.st_mtim.tv_nsec);
  return id;
}

}  // namespace

bool ReadFileSpan(const TFormaProgram::NcFileIdentity& file, std::uint64_t offset, std::size_t length,
                  std::string& text) {
  const int fd = ::open(file.Path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  bool same = ::fstat(fd, &st) == 0 && !S_ISDIR(st.st_mode);
  if (same) {
    TFormaProgram::NcFileIdentity now = IdentityOf(st);
    now.Path = file.Path;
    same = now == file && offset + length <= now.Size;
  }
  text.resize(same ? length : 0);
  std::size_t got = 0;
  while (same && got < length) {
    const ssize_t n = ::pread(fd, text.data() + got, length - got, static_cast<off_t>(offset + got));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) same = false;
    else got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  return same;
}

NcFile::~NcFile() {
  if (fd_ >= 0) ::close(fd_);
}

bool NcFile::Open(const std::string& path) {
  fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ < 0) return false;
  struct stat st {};
  if (::fstat(fd_, &st) != 0 || S_ISDIR(st.st_mode)) return false;
  size_ = st.st_size > 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
  identity_ = IdentityOf(st);
  windows_.reserve(Windows);
  windows_.emplace_back();
  Fill(windows_.back(), 0, FirstRead);
  return !failed_;
}

NcFile::Window* NcFile::WindowAt(std::uint64_t offset) {
  auto holds = [offset](const Window& w) { return offset >= w.start && offset - w.start <= w.length; };
  // Most lines follow the one before in the same window.
  if (last_ < windows_.size() && holds(windows_[last_])) return &windows_[last_];
  for (Window& w : windows_)
    if (holds(w)) return &w;
  return nullptr;
}

NcFile::Window& NcFile::SpareWindow() {
  if (windows_.size() < Windows) return windows_.emplace_back();
  Window* least = &windows_.front();
  for (Window& w : windows_)
    if (w.used < least->used) least = &w;
  return *least;
}

NcFile::Got NcFile::LineAt(std::uint64_t offset, std::string_view& line, std::uint64_t& next) {
  Window* w = WindowAt(offset);
  if (!w) {
    w = &SpareWindow();
    const std::uint64_t before = readAtJumps_;
    if (!Fill(*w, offset, FirstRead)) return Got::End;
    readAtJumps_ = before + w->length;
  }
  w->used = ++clock_;
  last_ = static_cast<std::size_t>(w - windows_.data());
  // Where the search for the line's end goes on: the bytes before it hold
  // none.
  std::uint64_t searched = offset;
  for (;;) {
    const char* from = w->bytes.data() + (offset - w->start);
    const std::size_t available = static_cast<std::size_t>(w->start + w->length - offset);
    const std::size_t skip = static_cast<std::size_t>(searched - offset);
    if (const void* end = available > skip ? std::memchr(from + skip, '\n', available - skip) : nullptr) {
      const std::size_t n = static_cast<std::size_t>(static_cast<const char*>(end) - from);
      line = std::string_view(from, n);
      next = offset + n + 1;
      return Got::Line;
    }
    searched = offset + available;
    if (atEnd_ && w->start + w->length == end_) {
      if (available == 0) return Got::End;
      line = std::string_view(from, available);
      next = offset + available;
      return Got::Line;
    }
    if (offset == w->start && w->length >= LongestLine) {
      next = SkipLine(*w, offset + w->length);
      return Got::TooLong;
    }
    // The line runs past the window: the window grows to twice its size,
    // keeping its start (a subprogram's body read again stays in it), and
    // once it holds a block it moves on to the line's start, so that reading
    // on through a long program costs a read per block. What it holds from
    // its new start on is kept, never read again.
    const std::size_t size = std::min(std::max(2 * w->length, FirstRead), Block);
    if (!Fill(*w, size > w->length ? w->start : offset, size)) return Got::End;
  }
}

bool NcFile::Fill(Window& w, std::uint64_t offset, std::size_t size) {
  std::size_t kept = 0;
  if (offset >= w.start && offset - w.start <= w.length) {
    kept = static_cast<std::size_t>(w.start + w.length - offset);
    if (offset != w.start) std::memmove(w.bytes.data(), w.bytes.data() + (offset - w.start), kept);
  }
  w.start = offset;
  w.length = kept;
  if (atEnd_ && offset + kept >= end_) return kept > 0;
  if (w.bytes.size() < size) w.bytes.resize(size);
  while (w.length < size) {
    const ssize_t got = ::pread(fd_, w.bytes.data() + w.length, size - w.length, static_cast<off_t>(offset + w.length));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      failed_ = true;
      atEnd_ = true;
      end_ = offset + w.length;
      break;
    }
    if (got == 0) {
      atEnd_ = true;
      end_ = offset + w.length;
      break;
    }
    w.length += static_cast<std::size_t>(got);
  }
  return w.length > 0;
}

std::uint64_t NcFile::SkipLine(Window& w, std::uint64_t from) {
  w.length = 0;  // nothing of the window is kept
  while (Fill(w, from, Block)) {
    if (const void* end = std::memchr(w.bytes.data(), '\n', w.length))
      return from + static_cast<std::uint64_t>(static_cast<const char*>(end) - w.bytes.data()) + 1;
    from += w.length;
  }
  return from;
}

}  // namespace ncread
