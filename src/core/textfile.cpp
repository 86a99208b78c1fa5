#include "core/textfile.h"

#include <fcntl.h>
#include <iconv.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>

#include "core/text.h"

namespace textfile {
namespace {

CodePage currentCodePage = CodePage::Windows1252;

// One converter per direction and code page, opened on first use.
class Converter {
public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Converter() {
    if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
  }
  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  // Converts `in`; on an invalid or unrepresentable sequence calls
  // onBad(in, pos) which appends a replacement and returns the bytes to skip,
  // or 0 to give up.
  template <class OnBad>
  bool convert(std::string_view in, std::string& out, OnBad onBad) {
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    std::array<char, 4096> buf;
    char* src = const_cast<char*>(in.data());
    size_t srcLeft = in.size();
    while (srcLeft > 0) {
      char* dst = buf.data();
      size_t dstLeft = buf.size();
      size_t r = iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
      out.append(buf.data(), dst - buf.data());
      if (r != static_cast<size_t>(-1)) continue;
      if (errno == E2BIG) continue;
      size_t skip = onBad(out, static_cast<size_t>(src - in.data()));
      if (skip == 0 || skip > srcLeft) return false;
      src += skip;
      srcLeft -= skip;
      iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    }
    return true;
  }

private:
  iconv_t cd_;
};

Converter& Decoder(CodePage cp) {
  static Converter d1251("UTF-8", "CP1251"), d1252("UTF-8", "CP1252");
  return cp == CodePage::Windows1251 ? d1251 : d1252;
}

Converter& Encoder(CodePage cp) {
  static Converter e1251("CP1251", "UTF-8"), e1252("CP1252", "UTF-8");
  return cp == CodePage::Windows1251 ? e1251 : e1252;
}

// The UTF-8 of every byte of a code page, as the converter gives it; a byte
// the code page leaves undefined becomes the control character of the same
// number, so no byte is lost.
struct ByteTable {
  std::array<std::array<char, 4>, 256> Utf8{};
  std::array<std::uint8_t, 256> Length{};
};

const ByteTable& DecodeTable(CodePage cp) {
  auto build = [](CodePage page) {
    ByteTable table;
    for (unsigned b = 0; b < 256; ++b) {
      const char byte = static_cast<char>(b);
      std::string out;
      Decoder(page).convert(std::string_view(&byte, 1), out, [&](std::string& o, size_t) {
        text::AppendUtf8(o, b);
        return size_t{1};
      });
      table.Length[b] = static_cast<std::uint8_t>(std::min<std::size_t>(out.size(), 4));
      std::memcpy(table.Utf8[b].data(), out.data(), table.Length[b]);
    }
    return table;
  };
  static const ByteTable t1251 = build(CodePage::Windows1251), t1252 = build(CodePage::Windows1252);
  return cp == CodePage::Windows1251 ? t1251 : t1252;
}

// Whether the code page leaves the byte 0x80 + i undefined, for the 32 bytes
// 0x80..0x9F (the only ones that Windows code pages leave open).
const std::array<bool, 32>& UndefinedHighBytes(CodePage cp) {
  auto table = [](CodePage page) {
    std::array<bool, 32> undefined{};
    for (unsigned i = 0; i < undefined.size(); ++i) {
      const char byte = static_cast<char>(0x80 + i);
      std::string out;
      bool bad = false;
      Decoder(page).convert(std::string_view(&byte, 1), out, [&](std::string&, size_t) {
        bad = true;
        return size_t{1};
      });
      undefined[i] = bad;
    }
    return undefined;
  };
  static const std::array<bool, 32> u1251 = table(CodePage::Windows1251), u1252 = table(CodePage::Windows1252);
  return cp == CodePage::Windows1251 ? u1251 : u1252;
}

std::string_view StripBom(std::string_view bytes) {
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  return bytes;
}

// The file a write to `path` replaces: a symbolic link is followed to the
// file it names, so that the link stays a link. Empty for a chain of links
// that never ends.
std::string WriteTarget(const std::string& path) {
  namespace fs = std::filesystem;
  fs::path target(path);
  for (int links = 0; links < 40; ++links) {
    std::error_code ec;
    if (!fs::is_symlink(fs::symlink_status(target, ec))) return target.string();
    const fs::path named = fs::read_symlink(target, ec);
    if (ec) return {};
    target = named.is_absolute() ? named : target.parent_path() / named;
  }
  return {};
}

// Whether the file may be replaced. The rename alone would replace a file
// this user may not write whenever the folder is writable, so the file's own
// rights are asked; and a file its owner may not write is read-only for every
// user, root included: saving over it would drop the protection with the old
// contents.
bool MayReplace(const std::string& target) {
  struct stat st;
  if (::stat(target.c_str(), &st) != 0) return errno == ENOENT;
  if (S_ISDIR(st.st_mode) || !(st.st_mode & S_IWUSR)) return false;
  return ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) == 0;
}

// The folder of a file, for calls that take a folder.
std::string FolderOf(const std::string& file) {
  const std::string folder = std::filesystem::path(file).parent_path().string();
  return folder.empty() ? "." : folder;
}

// Whether the process of that number runs (perhaps under another user).
bool ProcessRuns(pid_t pid) { return ::kill(pid, 0) == 0 || errno == EPERM; }

// A whole decimal number that fills `digits`.
template <class T>
bool WholeNumber(std::string_view digits, T& value) {
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  return !digits.empty() && ec == std::errc() && end == digits.data() + digits.size() && digits[0] != '-' &&
         digits[0] != '+';
}

// A save that was killed leaves its temporary file NAME.tmpPID-N. The next
// save of NAME removes those whose process no longer runs; a running
// instance's save (this one's included) is left alone.
void RemoveLeftovers(const std::string& target) {
  namespace fs = std::filesystem;
  const fs::path file(target);
  const std::string prefix = file.filename().string() + ".tmp";
  std::error_code ec;
  for (fs::directory_iterator it(FolderOf(target), ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (!name.starts_with(prefix)) continue;
    const std::string_view rest = std::string_view(name).substr(prefix.size());
    const std::size_t dash = rest.find('-');
    pid_t pid = 0;
    unsigned long n = 0;
    if (dash == std::string_view::npos || !WholeNumber(rest.substr(0, dash), pid) ||
        !WholeNumber(rest.substr(dash + 1), n) || pid <= 0)
      continue;
    if (pid == ::getpid() || ProcessRuns(pid)) continue;
    std::error_code removed;
    if (fs::is_regular_file(fs::symlink_status(it->path(), removed))) fs::remove(it->path(), removed);
  }
}

// Flushes a folder's entries to disk, so that a rename in it outlives a
// power loss.
void SyncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Puts `from` in the place of `to` when nothing is there yet.
bool RenameWithoutReplacing(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  // File systems without that rename: a new link fails on a taken name too.
  if (errno != EINVAL && errno != ENOSYS) return false;
  if (::link(from.c_str(), to.c_str()) != 0) return false;
  ::unlink(from.c_str());
  return true;
}

enum class Replace { Allowed, Never };

// Writes to a fresh temporary file beside the target, flushes it to disk and
// renames it over the target (or, with Replace::Never, only into a free
// name), then flushes the folder.
bool WriteAtomically(const std::string& path, std::string_view bytes, Replace replace = Replace::Allowed) {
  if (path.empty()) return false;
  // A new file takes the name itself, whatever a link there would name.
  const std::string target = replace == Replace::Never ? path : WriteTarget(path);
  if (target.empty() || !MayReplace(target)) return false;
  RemoveLeftovers(target);
  std::string tmp = target + ".tmp" + std::to_string(getpid()) + "-" + std::to_string(std::random_device{}() % 1000000);
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  bool ok = true;
  const char* p = bytes.data();
  size_t left = bytes.size();
  while (ok && left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) ok = false;
    else p += n, left -= static_cast<size_t>(n);
  }
  if (ok && ::fsync(fd) != 0) ok = false;
  if (::close(fd) != 0) ok = false;
  // Keep the permissions of the file being replaced.
  struct stat st;
  if (ok && ::stat(target.c_str(), &st) == 0) ::chmod(tmp.c_str(), st.st_mode & 07777);
  if (ok) ok = replace == Replace::Never ? RenameWithoutReplacing(tmp, target) : ::rename(tmp.c_str(), target.c_str()) == 0;
  if (!ok) ::unlink(tmp.c_str());
  if (ok) SyncFolder(FolderOf(target));
  return ok;
}

std::string JoinCrLf(const std::vector<std::string>& lines) {
  std::string s;
  size_t total = 0;
  for (const auto& l : lines) total += l.size() + 2;
  s.reserve(total);
  for (const auto& l : lines) {
    s += l;
    s += "\r\n";
  }
  return s;
}

}  // namespace

CodePage CurrentCodePage() { return currentCodePage; }
void SetCurrentCodePage(CodePage codePage) { currentCodePage = codePage; }
CodePage CodePageForLanguage(int languageIndex) {
  return languageIndex == 2 ? CodePage::Windows1251 : CodePage::Windows1252;
}

std::string Decode(std::string_view bytes, CodePage codePage) {
  if (text::IsAscii(bytes)) return std::string(bytes);
  // The byte-order mark goes once, and only from a file read as UTF-8: in a
  // code page file its bytes are three characters of the text.
  if (codePage == CodePage::Utf8 || text::IsValidUtf8(bytes)) return std::string(StripBom(bytes));
  return DecodeAs(bytes, codePage);
}

std::string DecodeAs(std::string_view bytes, CodePage codePage) {
  if (text::IsAscii(bytes)) return std::string(bytes);
  // The code pages map byte by byte: each byte's UTF-8 comes from a table.
  const ByteTable& table = DecodeTable(codePage);
  const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t n = bytes.size();
  std::size_t length = 0;
  for (std::size_t i = 0; i < n; ++i) length += table.Length[in[i]];
  std::string out(length, '\0');
  char* o = out.data();
  std::size_t i = 0;
  while (i < n) {
    // ASCII eight bytes at a time.
    std::uint64_t word = 0;
    while (i + 8 <= n && (std::memcpy(&word, in + i, 8), (word & 0x8080808080808080u) == 0)) {
      std::memcpy(o, in + i, 8);
      o += 8;
      i += 8;
    }
    if (i == n) break;
    const unsigned char c = in[i++];
    std::memcpy(o, table.Utf8[c].data(), table.Length[c]);
    o += table.Length[c];
  }
  return out;
}

bool HasUtf16Bom(std::string_view bytes) {
  return bytes.substr(0, 2) == "\xFF\xFE" || bytes.substr(0, 2) == "\xFE\xFF";
}

std::optional<std::string> DecodeUtf16(std::string_view bytes) {
  if (!HasUtf16Bom(bytes)) return std::nullopt;
  const bool little = bytes[0] == '\xFF';
  bytes.remove_prefix(2);
  if (bytes.size() % 2 != 0) return std::nullopt;
  static Converter fromLe("UTF-8", "UTF-16LE"), fromBe("UTF-8", "UTF-16BE");
  Converter& d = little ? fromLe : fromBe;
  std::string out;
  out.reserve(bytes.size());
  // A lone surrogate or a cut-off pair makes the whole text unreadable.
  if (!d.ok() || !d.convert(bytes, out, [](std::string&, size_t) { return size_t{0}; })) return std::nullopt;
  return out;
}

std::optional<std::string> Encode(std::string_view utf8, CodePage codePage) {
  if (codePage == CodePage::Utf8 || text::IsAscii(utf8)) return std::string(utf8);
  std::string out;
  out.reserve(utf8.size());
  // Control characters 0x80..0x9F came from bytes the code page leaves
  // undefined: those are written back. Where the code page defines the byte
  // ("€" at 0x80 in 1252), the character has no place in it.
  const std::array<bool, 32>& undefined = UndefinedHighBytes(codePage);
  bool ok = Encoder(codePage).convert(utf8, out, [&](std::string& o, size_t pos) -> size_t {
    auto c0 = static_cast<unsigned char>(utf8[pos]);
    if (c0 == 0xC2 && pos + 1 < utf8.size()) {
      auto c1 = static_cast<unsigned char>(utf8[pos + 1]);
      if (c1 >= 0x80 && c1 <= 0x9F && undefined[c1 - 0x80]) {
        o += static_cast<char>(c1);
        return 2;
      }
    }
    return 0;
  });
  if (!ok) return std::nullopt;
  return out;
}

std::string JoinLines(const std::vector<std::string>& lines, std::string_view separator) {
  std::string s;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) s += separator;
    s += lines[i];
  }
  return s;
}

bool FileExists(const std::string& path) {
  std::error_code ec;
  return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

namespace {

// Calls Line with each line of s, as SplitLines splits it.
template <class LineFn>
void ForEachLine(std::string_view s, LineFn&& Line) {
  const char* p = s.data();
  const char* const end = p + s.size();
  while (p < end) {
    // The next LF, then a CR before it: right before it a CR LF, anywhere
    // else a lone CR that ends the line first.
    const char* lf = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
    const char* stop = lf ? lf : end;
    const char* cr = static_cast<const char*>(std::memchr(p, '\r', static_cast<size_t>(stop - p)));
    if (cr && cr + 1 != lf) {
      Line(std::string_view(p, static_cast<size_t>(cr - p)));
      p = cr + 1;
      continue;
    }
    Line(std::string_view(p, static_cast<size_t>((cr ? cr : stop) - p)));
    p = stop + (lf ? 1 : 0);
  }
}

}  // namespace

void SplitLines(std::string_view s, std::vector<std::string_view>& lines) {
  lines.clear();
  ForEachLine(s, [&lines](std::string_view line) { lines.push_back(line); });
}

std::vector<std::string> SplitLines(std::string_view s) {
  std::vector<std::string> lines;
  ForEachLine(s, [&lines](std::string_view line) { lines.emplace_back(line); });
  return lines;
}

bool ReadBytes(const std::string& path, const std::function<char*(std::size_t size)>& Buffer) {
  if (path.empty()) return false;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  in.seekg(0, std::ios::end);
  auto size = in.tellg();
  if (size < 0) return false;
  in.seekg(0);
  char* buffer = Buffer(static_cast<size_t>(size));
  return size == 0 || static_cast<bool>(in.read(buffer, size));
}

ByteReader::~ByteReader() {
  if (fd_ >= 0) close(fd_);
}

bool ByteReader::Open(const std::string& path) {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  if (path.empty()) return false;
  // Not blocking on the open: a named pipe would wait for a writer.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return false;
  }
  fd_ = fd;
  return true;
}

std::ptrdiff_t ByteReader::Read(char* buffer, std::size_t size) {
  if (fd_ < 0) return -1;
  for (;;) {
    const ssize_t n = read(fd_, buffer, size);
    if (n >= 0) return n;
    if (errno != EINTR) return -1;
  }
}

bool ByteReader::Rewind() { return fd_ >= 0 && lseek(fd_, 0, SEEK_SET) == 0; }

bool ReadBytes(const std::string& path, std::string& bytes) {
  bytes.clear();
  const bool read = ReadBytes(path, [&bytes](std::size_t size) {
    bytes.resize(size);
    return bytes.data();
  });
  if (!read) bytes.clear();
  return read;
}

bool ReadText(const std::string& path, std::string& out, CodePage codePage) {
  out.clear();
  std::string bytes;
  if (!ReadBytes(path, bytes)) return false;
  std::string decoded = Decode(bytes, codePage);
  out.reserve(decoded.size());
  for (size_t i = 0; i < decoded.size(); ++i) {
    if (decoded[i] == '\r') {
      out += '\n';
      if (i + 1 < decoded.size() && decoded[i + 1] == '\n') ++i;
    } else {
      out += decoded[i];
    }
  }
  return true;
}

bool ReadLines(const std::string& path, std::vector<std::string>& lines, CodePage codePage) {
  // The list keeps its room from the read before; an ASCII file is split
  // where it was read, without a decoded copy.
  lines.clear();
  std::string bytes;
  if (!ReadBytes(path, bytes)) return false;
  if (!text::IsAscii(bytes)) bytes = Decode(bytes, codePage);
  // Room for the lines at once: a list grown step by step copies itself
  // and touches fresh memory at each step. The larger of the counts of LF
  // and CR is the count of line ends in a file of LF, CR LF or CR ends (a
  // file that mixes them grows the list as needed).
  const auto ends = std::max(std::count(bytes.begin(), bytes.end(), '\n'),
                             std::count(bytes.begin(), bytes.end(), '\r'));
  lines.reserve(static_cast<std::size_t>(ends) + 1);
  ForEachLine(bytes, [&lines](std::string_view line) { lines.emplace_back(line); });
  return true;
}

bool WriteBytes(const std::string& path, std::string_view bytes) { return WriteAtomically(path, bytes); }

std::optional<std::string> FileBytes(std::string_view utf8, CodePage codePage, Kind kind) {
  // Bytes that are no UTF-8 text have no characters to write; written as
  // they are, the next reading would decode the whole file in the code page.
  if (!text::IsValidUtf8(utf8)) return std::nullopt;
  std::optional<std::string> encoded = Encode(utf8, codePage);
  // An NC control reads 8-bit text only, and a program with a character
  // replaced is wrong output: such a program has no bytes at all.
  if (kind == Kind::NcProgram) return encoded;
  // Code page bytes that happen to be valid UTF-8 would be read back as
  // UTF-8, another text: such a text is written in UTF-8 too.
  if (encoded && (text::IsAscii(*encoded) || !text::IsValidUtf8(*encoded))) return encoded;
  // The reader removes one byte-order mark from a UTF-8 file: a text that
  // begins with one of its own gets another in front.
  std::string bytes;
  if (utf8.substr(0, 3) == "\xEF\xBB\xBF") bytes = "\xEF\xBB\xBF";
  bytes += utf8;
  return bytes;
}

static bool WriteEncoded(const std::string& path, const std::string& utf8, CodePage codePage, Kind kind,
                         Replace replace = Replace::Allowed) {
  if (auto bytes = FileBytes(utf8, codePage, kind)) return WriteAtomically(path, *bytes, replace);
  return false;
}

bool WriteLines(const std::string& path, const std::vector<std::string>& lines, CodePage codePage, Kind kind) {
  return WriteEncoded(path, JoinCrLf(lines), codePage, kind);
}

bool WriteNewLines(const std::string& path, const std::vector<std::string>& lines, CodePage codePage) {
  return WriteEncoded(path, JoinCrLf(lines), codePage, Kind::Document, Replace::Never);
}

bool RenameToFreeName(const std::string& from, const std::string& to) {
  return !from.empty() && !to.empty() && RenameWithoutReplacing(from, to);
}

bool WriteText(const std::string& path, std::string_view text, CodePage codePage, Kind kind) {
  std::string s;
  s.reserve(text.size() + text.size() / 16);
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\r') {
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
      s += "\r\n";
    } else if (c == '\n') {
      s += "\r\n";
    } else {
      s += c;
    }
  }
  return WriteEncoded(path, s, codePage, kind);
}

}  // namespace textfile
