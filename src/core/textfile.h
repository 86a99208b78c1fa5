#pragma once
// The one reader and writer of the system's text files.
//
// Files are written in the 8-bit code page of the interface language
// (Windows-1251 for Russian, Windows-1252 otherwise) with CR LF line ends. A
// file that holds a character its code page cannot represent is written whole
// in UTF-8 instead (nothing is replaced), except NC programs, whose controls
// read 8-bit text only: such a program is refused and nothing is written. Readers accept CR LF and LF; a file whose bytes are
// valid UTF-8 and hold non-ASCII characters is read as UTF-8, any other as the
// code page. A write goes to a temporary file beside the target that is then
// renamed over it, so a failed write leaves the old file as it was.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace textfile {

enum class CodePage { Windows1251, Windows1252, Utf8 };

// The code page of the current interface language; the language switch sets it.
CodePage CurrentCodePage();
void SetCurrentCodePage(CodePage codePage);
// LanguageIndex 0 German, 1 English, 2 Russian.
CodePage CodePageForLanguage(int languageIndex);

// Bytes of a file to UTF-8 (see above for the choice of decoding).
std::string Decode(std::string_view bytes, CodePage codePage);
// Bytes that begin with a UTF-16 byte-order mark (little or big endian) to
// UTF-8 without the mark. Nothing when there is no such mark or when the rest
// is no whole, valid UTF-16 text.
std::optional<std::string> DecodeUtf16(std::string_view bytes);
bool HasUtf16Bom(std::string_view bytes);

// UTF-8 to the code page; nothing when a character cannot be represented.
std::optional<std::string> Encode(std::string_view utf8, CodePage codePage);

enum class Kind { Document, NcProgram };

// The bytes a writer puts in a file for a UTF-8 text: the code page's, else
// (documents only) UTF-8, so that the reader gives back the same text, a
// leading byte-order mark included. Nothing for an NC program that the code
// page cannot hold.
std::optional<std::string> FileBytes(std::string_view utf8, CodePage codePage, Kind kind);

// Splits a text into lines at CR LF, LF or a lone CR; a line end at the very
// end does not start another line.
std::vector<std::string> SplitLines(std::string_view text);
// The same lines as views into text, which must outlive them: for reading
// large files without a string a line.
void SplitLines(std::string_view text, std::vector<std::string_view>& lines);
// The lines as one text, `separator` between them and none after the last.
std::string JoinLines(const std::vector<std::string>& lines, std::string_view separator = "\n");

// Whether `path` names a regular file (false for an empty path).
bool FileExists(const std::string& path);

// Reads a whole file as lines. False, with `lines` emptied, when the file is
// missing, is no regular file or cannot be read.
bool ReadLines(const std::string& path, std::vector<std::string>& lines,
               CodePage codePage = CurrentCodePage());
// Reads a whole file as one text with "\n" line ends.
bool ReadText(const std::string& path, std::string& text, CodePage codePage = CurrentCodePage());
// Reads a file's bytes unchanged.
bool ReadBytes(const std::string& path, std::string& bytes);
// The same into a buffer of the reader's own: Buffer is asked once, with the
// file's size, for room for that many bytes.
bool ReadBytes(const std::string& path, const std::function<char*(std::size_t size)>& Buffer);

// A file's bytes a piece at a time: for a file too large to hold whole beside
// what is made of it.
class ByteReader {
 public:
  ByteReader() = default;
  ByteReader(const ByteReader&) = delete;
  ByteReader& operator=(const ByteReader&) = delete;
  ~ByteReader();

  // False when the path is empty, names no regular file or cannot be opened.
  bool Open(const std::string& path);
  // Up to size bytes into buffer: how many, 0 at the end of the file, -1 when
  // reading failed.
  std::ptrdiff_t Read(char* buffer, std::size_t size);
  // Back to the first byte; false when that failed.
  bool Rewind();

 private:
  int fd_ = -1;
};

// Writes each line followed by CR LF. False when the file could not be
// written; the old file is then unchanged.
bool WriteLines(const std::string& path, const std::vector<std::string>& lines,
                CodePage codePage = CurrentCodePage(), Kind kind = Kind::Document);
// Writes a text whose lines end with "\n" (or CR LF) with CR LF line ends.
bool WriteText(const std::string& path, std::string_view text, CodePage codePage = CurrentCodePage(),
               Kind kind = Kind::Document);
// Writes bytes unchanged, through a temporary file and a rename.
bool WriteBytes(const std::string& path, std::string_view bytes);

}  // namespace textfile
