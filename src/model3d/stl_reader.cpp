// The two STL readers, and the open's choice of one of them by the file's
// first bytes. Both fill mesh facets only, pump the window's events every
// 10,000 steps and stop when the progress bar was hidden meanwhile.
#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/daten_form.h"
#include "core/data_text.h"
#include "core/forms.h"
#include "core/textfile.h"
#include "core/tolerances.h"
#include "model3d/model_form.h"
#include "ui/platform.h"

namespace {

// The readers look at the window's events this often (records or lines).
constexpr std::int64_t kPumpEvery = 10'000;

// A binary STL: an 80-byte header, the facet count, then 50-byte records.
constexpr std::size_t kHeaderSize = 80;
constexpr std::size_t kFirstRecord = 84;
constexpr std::size_t kRecordSize = 50;
constexpr std::uint32_t kLargestCount = 0x7FFFFFFF;
// Binary records are read this many at a time: a file of a million facets is
// never held whole, and the piece stays small enough to be reused.
constexpr std::size_t kRecordsAPiece = 1'000;

// The bound of the values a binary file's floats may give: the float nearest
// to the model's bound. Not finite values lie beyond it.
const double kLargestFloat = static_cast<double>(static_cast<float>(tolerance::kLargestCoordinate));

// A larger magnitude is no value of a text STL, as of any text the system
// reads: its facet is left out.
constexpr double kLargestTextValue = 999'999.0;

// The words of a line (blanks apart; tabs are blanks by then), one at a
// time.
class Words {
 public:
  explicit Words(std::string_view line) : line_(line) {}
  bool Next(std::string_view& word) {
    const char* p = line_.data() + at_;
    const char* end = line_.data() + line_.size();
    while (p < end && *p == ' ') ++p;
    if (p == end) return false;
    const char* start = p;
    while (p < end && *p != ' ') ++p;
    word = std::string_view(start, static_cast<std::size_t>(p - start));
    at_ = static_cast<std::size_t>(p - line_.data());
    return true;
  }

 private:
  std::string_view line_;
  std::size_t at_ = 0;
};

// A word as a value of a text STL: a number as the keyword reader takes it
// (a first "," as the point, a leading "+"), of a magnitude up to 999,999.
bool TextValue(std::string_view word, double& value) {
  const char c = word[0];
  if ((c >= '0' && c <= '9') || c == '-' || c == '.') {
    // The usual number: from_chars alone, when it takes the whole word.
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (error == std::errc() && end == word.data() + word.size()) return std::fabs(value) <= kLargestTextValue;
    if (word.find(',') == std::string_view::npos) return false;
  } else if (c != '+') {
    return false;
  }
  return keyword::ReadNumber(word, value) && std::fabs(value) <= kLargestTextValue;
}

// The facets of a text STL from its words, whatever blanks, tabs and line
// ends stand between them: "FACET NORMAL" and three numbers, then three
// times "VERTEX" and three numbers, other words between them (the loop's)
// passed over. A facet that lacks a number, or meets the next "FACET" or an
// end word before its third vertex, is left out.
class FacetWords {
 public:
  enum class Seen { Nothing, Facet, Incomplete };
  // The next word; Facet when it completed a facet (Numbers() then holds its
  // twelve numbers), Incomplete when it left one out.
  Seen Take(std::string_view word) {
    switch (state_) {
      case State::Outside: break;
      case State::Normal:
        if (word == "NORMAL") {
          ++facetKeywords_;
          state_ = State::NormalNumbers;
          count_ = 0;
          return Seen::Nothing;
        }
        state_ = State::Outside;
        break;
      case State::NormalNumbers:
      case State::VertexNumbers: {
        double v;
        if (!TextValue(word, v)) return Abandon(word);
        numbers_[filled_ + count_++] = v;
        if (count_ < 3) return Seen::Nothing;
        filled_ += 3;
        if (filled_ < 12) {
          state_ = State::Vertex;
          return Seen::Nothing;
        }
        state_ = State::Outside;
        return Seen::Facet;
      }
      case State::Vertex:
        if (word == "VERTEX") {
          state_ = State::VertexNumbers;
          count_ = 0;
          return Seen::Nothing;
        }
        if (word == "FACET" || word == "ENDLOOP" || word == "ENDFACET" || word == "SOLID" || word == "ENDSOLID")
          return Abandon(word);
        return Seen::Nothing;
    }
    if (word == "FACET") Start();
    return Seen::Nothing;
  }
  // At the end of the text: whether a facet was left unfinished.
  bool Unfinished() const { return state_ != State::Outside && state_ != State::Normal; }
  const double* Numbers() const { return numbers_; }
  // How often "FACET NORMAL" stood in the words taken.
  std::int64_t FacetKeywords() const { return facetKeywords_; }

 private:
  enum class State { Outside, Normal, NormalNumbers, Vertex, VertexNumbers };
  void Start() {
    state_ = State::Normal;
    filled_ = 0;
  }
  // The facet under way is left out; the word may start the next one.
  Seen Abandon(std::string_view word) {
    state_ = State::Outside;
    if (word == "FACET") Start();
    return Seen::Incomplete;
  }
  State state_ = State::Outside;
  int filled_ = 0, count_ = 0;
  double numbers_[12] = {};
  std::int64_t facetKeywords_ = 0;
};

// A control character other than a tab, a line end or a form feed: no byte
// of a plain text, while a binary STL's count and records hold them (its
// zeros, if nothing else).
constexpr bool ControlByte(unsigned char c) {
  return (c < '\t') | (static_cast<unsigned char>(c - 14) < 18) | (c == 127);
}

// Upper case, and a tab as a blank: words may stand apart by any run of
// blanks and tabs. Without a branch per byte, so that the compiler can take
// many at once. True when a byte is a control character: no plain text.
bool UpperAscii(char* text, std::size_t size) {
  unsigned char control = 0;
  for (std::size_t i = 0; i < size; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    const unsigned char upper = static_cast<unsigned char>(c - (static_cast<unsigned char>(c - 'a') < 26 ? 'a' - 'A' : 0));
    control |= static_cast<unsigned char>(ControlByte(c));
    text[i] = static_cast<char>(c == '\t' ? ' ' : upper);
  }
  return control != 0;
}

// A cleaned number: rounding noise around 0 and 1 taken away.
double Cleaned(double v) {
  if (std::fabs(v) < 1e-6) return 0;
  if (std::fabs(v - 1) <= 1e-6) return 1;
  return v;
}

float FloatAt(std::string_view bytes, std::size_t at) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + at);
  const std::uint32_t bits = std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 |
                             std::uint32_t{p[3]} << 24;
  return std::bit_cast<float>(bits);
}

std::uint32_t CountAt(std::string_view bytes, std::size_t at) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + at);
  return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[3]} << 24;
}

}  // namespace

namespace {

// The lines of a text read a piece at a time into Buffer and upper-cased as
// they come. A line ends at LF, CR LF or a lone CR; a line end at the very end
// of the text starts no further line.
class PieceLines {
 public:
  // Read(buffer, size): up to size bytes, 0 at the end, -1 on a failure.
  using ReadT = std::function<std::ptrdiff_t(char*, std::size_t)>;

  // The buffer starts at room bytes, or at a piece where that is less; a
  // line longer than longest ends the text (TooLong).
  PieceLines(model::LargeVector<char>& buffer, std::size_t piece, std::size_t room, std::size_t longest, ReadT read)
      : buffer_(buffer), read_(std::move(read)), piece_(std::max<std::size_t>(piece, 1)), longest_(longest) {
    buffer_.resize(std::max<std::size_t>(std::min(room, piece_), 1));
  }

  // The next line, valid until the next call; nothing at the end of the text
  // or when reading failed.
  std::optional<std::string_view> Next() {
    if (tooLong_) return std::nullopt;
    for (;;) {
      const char* data = buffer_.data();
      const std::size_t left = end_ - begin_;
      const void* lf = std::memchr(data + begin_, '\n', left);
      const std::size_t lfAt = lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - data) : end_;
      if (const void* cr = std::memchr(data + begin_, '\r', lfAt - begin_)) {
        const std::size_t crAt = static_cast<std::size_t>(static_cast<const char*>(cr) - data);
        // Whether an LF follows decides where the next line starts.
        if (crAt + 1 < end_ || atEnd_) return Take(crAt, lf && crAt + 1 == lfAt ? lfAt + 1 : crAt + 1);
      } else if (lf) {
        return Take(lfAt, lfAt + 1);
      } else if (atEnd_) {
        if (left == 0) return std::nullopt;
        return Take(end_, end_);
      }
      if (!Fill()) atEnd_ = true;
    }
  }

  bool Failed() const { return failed_; }
  // How many bytes the reads gave so far.
  std::size_t BytesRead() const { return bytesRead_; }
  bool TooLong() const { return tooLong_; }
  // Whether a byte read so far was a control character (Fill).
  bool Control() const { return control_; }

 private:
  std::optional<std::string_view> Take(std::size_t lineEnd, std::size_t next) {
    if (lineEnd - begin_ > longest_) {
      tooLong_ = true;
      return std::nullopt;
    }
    const std::string_view line(buffer_.data() + begin_, lineEnd - begin_);
    begin_ = next;
    return line;
  }

  // Moves the unfinished line to the front and reads a piece after it,
  // growing the buffer while one line fills it; false at the end or on a
  // failure.
  bool Fill() {
    if (failed_) return false;
    if (begin_ > 0) {
      std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
      end_ -= begin_;
      begin_ = 0;
    }
    // The unfinished line may end with a CR whose LF is still to come.
    if (end_ > longest_ + 1) {
      tooLong_ = true;
      return false;
    }
    if (end_ == buffer_.size()) buffer_.resize(std::min(2 * buffer_.size(), longest_ + 2));
    const std::ptrdiff_t n = read_(buffer_.data() + end_, std::min(piece_, buffer_.size() - end_));
    if (n <= 0) {
      failed_ = n < 0;
      return false;
    }
    control_ = UpperAscii(buffer_.data() + end_, static_cast<std::size_t>(n)) || control_;
    bytesRead_ += static_cast<std::size_t>(n);
    end_ += static_cast<std::size_t>(n);
    return true;
  }

  model::LargeVector<char>& buffer_;
  ReadT read_;
  std::size_t piece_;
  std::size_t longest_;
  std::size_t begin_ = 0, end_ = 0, bytesRead_ = 0;
  bool atEnd_ = false, failed_ = false, tooLong_ = false, control_ = false;
};

}  // namespace

// A text that can be read from its start again.
struct TFormaModel::StlSourceT {
  virtual ~StlSourceT() = default;
  // How many bytes the text has, where that is known beforehand.
  virtual std::size_t Size() const { return std::numeric_limits<std::size_t>::max(); }
  virtual std::ptrdiff_t Read(char* buffer, std::size_t size) = 0;
  virtual bool Rewind() = 0;
};

namespace {

struct StlFileSource final : TFormaModel::StlSourceT {
  textfile::ByteReader file;
  std::size_t size = std::numeric_limits<std::size_t>::max();
  std::size_t Size() const override { return size; }
  std::ptrdiff_t Read(char* buffer, std::size_t size) override { return file.Read(buffer, size); }
  bool Rewind() override { return file.Rewind(); }
  // Opens the file and takes its size; false when either fails.
  bool OpenSized(const std::string& name) {
    std::error_code error;
    const std::uintmax_t bytes = std::filesystem::file_size(name, error);
    if (error || !file.Open(name)) return false;
    size = static_cast<std::size_t>(bytes);
    return true;
  }
};

struct StlBytesSource final : TFormaModel::StlSourceT {
  explicit StlBytesSource(std::string_view bytes) : bytes(bytes) {}
  std::string_view bytes;
  std::size_t at = 0;
  std::size_t Size() const override { return bytes.size(); }
  std::ptrdiff_t Read(char* buffer, std::size_t size) override {
    const std::size_t n = std::min(size, bytes.size() - at);
    std::memcpy(buffer, bytes.data() + at, n);
    at += n;
    return static_cast<std::ptrdiff_t>(n);
  }
  bool Rewind() override {
    at = 0;
    return true;
  }
};

// Up to size bytes, in as many reads as that takes: fewer only at the end
// of the text; -1 when a read failed.
std::ptrdiff_t ReadFull(TFormaModel::StlSourceT& source, char* buffer, std::size_t size) {
  std::size_t got = 0;
  while (got < size) {
    const std::ptrdiff_t n = source.Read(buffer + got, size - got);
    if (n < 0) return -1;
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  return static_cast<std::ptrdiff_t>(got);
}

// Whether the text is exactly as long as a binary STL of its announced
// facet count.
bool SizedAsBinary(TFormaModel::StlSourceT& source) {
  char head[kFirstRecord];
  if (source.Size() == std::numeric_limits<std::size_t>::max() || !source.Rewind() ||
      ReadFull(source, head, kFirstRecord) != static_cast<std::ptrdiff_t>(kFirstRecord))
    return false;
  const std::uint64_t announced = CountAt(std::string_view(head, kFirstRecord), kHeaderSize);
  return kFirstRecord + kRecordSize * announced == source.Size();
}

// Whether a file of size bytes that begins with head (its header and count,
// or the whole of a shorter file) is a binary STL: exactly as long as its
// announced records, or with a control byte in its header or count, which a
// text never holds. Some binary headers begin with "solid" as a text does;
// the count after them tells them apart. A file shorter than a header and
// count holds no record: it is a text or nothing.
bool BinaryLayout(std::string_view head, std::size_t size) {
  if (head.size() < kFirstRecord) return false;
  const std::uint64_t announced = CountAt(head, kHeaderSize);
  if (kFirstRecord + kRecordSize * announced == size) return true;
  return std::any_of(head.begin(), head.end(), [](char c) { return ControlByte(static_cast<unsigned char>(c)); });
}

// A source whose header and count are read ahead, to tell which reader it
// goes to, and then given to that reader again as its first bytes: the file
// itself is read once. Counts the bytes taken from the file.
class HeadFirst final : public TFormaModel::StlSourceT {
 public:
  explicit HeadFirst(TFormaModel::StlSourceT& source)
      : source_(source), headSize_(ReadFull(source, head_, kFirstRecord)) {
    taken_ = static_cast<std::size_t>(std::max<std::ptrdiff_t>(headSize_, 0));
  }
  bool Failed() const { return headSize_ < 0; }
  std::string_view Head() const { return std::string_view(head_, Failed() ? 0 : static_cast<std::size_t>(headSize_)); }
  std::size_t Taken() const { return taken_; }

  std::size_t Size() const override { return source_.Size(); }
  std::ptrdiff_t Read(char* buffer, std::size_t size) override {
    if (given_ < Head().size()) {
      const std::size_t n = std::min(size, Head().size() - given_);
      std::memcpy(buffer, head_ + given_, n);
      given_ += n;
      return static_cast<std::ptrdiff_t>(n);
    }
    const std::ptrdiff_t n = source_.Read(buffer, size);
    if (n > 0) taken_ += static_cast<std::size_t>(n);
    return n;
  }
  // From the file's first byte again: the head is not given twice.
  bool Rewind() override {
    given_ = Head().size();
    return source_.Rewind();
  }

 private:
  TFormaModel::StlSourceT& source_;
  char head_[kFirstRecord];
  std::ptrdiff_t headSize_;
  std::size_t given_ = 0, taken_ = 0;
};

}  // namespace

bool TFormaModel::ReadStlAscii(const std::string& FileName) {
  StlFacetLineFound = false;
  if (LoadRefused() || !textfile::FileExists(FileName)) return false;
  StlFileSource source;
  if (!source.file.Open(FileName)) {
    LoadReport.FileUnreadable = true;
    return false;
  }
  return ReadStlLines(source);
}

bool TFormaModel::ReadStlBinary(const std::string& FileName) {
  if (LoadRefused() || !textfile::FileExists(FileName)) return false;
  StlFileSource source;
  if (!source.OpenSized(FileName)) {
    LoadReport.FileUnreadable = true;
    return false;
  }
  return ReadStlRecords(source);
}

bool TFormaModel::ReadStl(const std::string& FileName) {
  StlFormat = StlFormatT::None;
  StlBytesRead = 0;
  StlFacetLineFound = StlPlainText = false;
  if (LoadRefused() || !textfile::FileExists(FileName)) return false;
  StlFileSource source;
  if (!source.OpenSized(FileName)) {
    LoadReport.FileUnreadable = true;
    return false;
  }
  return ReadStlOnce(source);
}

bool TFormaModel::ReadStlBytes(std::string_view Bytes) {
  StlFormat = StlFormatT::None;
  StlBytesRead = 0;
  StlFacetLineFound = StlPlainText = false;
  if (LoadRefused()) return false;
  StlBytesSource source(Bytes);
  return ReadStlOnce(source);
}

bool TFormaModel::ReadStlOnce(StlSourceT& Source) {
  HeadFirst source(Source);
  bool read = false;
  if (source.Failed()) {
    LoadReport.FileUnreadable = true;
  } else if (BinaryLayout(source.Head(), source.Size())) {
    StlFormat = StlFormatT::Binary;
    read = ReadStlRecords(source);
  } else {
    StlFormat = StlFormatT::Text;
    read = ReadStlLines(source);
  }
  StlBytesRead = source.Taken();
  return read;
}

bool TFormaModel::ReadStlAsciiText(std::string_view Text) {
  StlFacetLineFound = false;
  if (LoadRefused()) return false;
  StlBytesSource source(Text);
  return ReadStlLines(source);
}

bool TFormaModel::ReadStlLines(StlSourceT& Source) {
  StlFacetLineFound = false;
  StlPlainText = false;
  const auto read = [&Source](char* buffer, std::size_t size) { return Source.Read(buffer, size); };
  // A short text gets a buffer of its own size, one more byte to see its end.
  const std::size_t size = Source.Size();
  const std::size_t room = size < StlPieceSize ? size + 1 : StlPieceSize;
  // However the read ends, the work text goes.
  struct FreeText {
    model::LargeVector<char>& text;
    ~FreeText() { model::LargeVector<char>().swap(text); }
  } freeText{StlText};

  // One reading: the facets are taken as their words come. The bar goes by
  // the bytes read, in thousandths of the text where its size is known.
  const std::int32_t facetsBefore = MeshFacetCount;
  const std::int64_t skippedBefore = LoadReport.ValuesSkipped;
  const bool sized = size != std::numeric_limits<std::size_t>::max() && size > 0;
  constexpr std::int32_t kSteps = 1'000;
  StartModelProgress(sized ? kSteps : 1);
  PieceLines text(StlText, StlPieceSize, room, StlLongestLine, read);
  FacetWords reader;
  bool anyWord = false, startsSolid = false, stopped = false;
  std::int64_t lines = 0;
  for (std::optional<std::string_view> line; !stopped && (line = text.Next());) {
    if (++lines % kPumpEvery == 0) {
      if (sized)
        while (PanelProgressLeft.Tag < static_cast<std::int32_t>(text.BytesRead() * kSteps / size))
          AdvanceModelProgress();
      ui::pumpEvents();
      if (!PanelProgress.Visible) {
        LoadReport.Cancelled = true;
        break;
      }
    }
    Words words(*line);
    for (std::string_view word; words.Next(word);) {
      if (!anyWord) startsSolid = word.substr(0, 5) == "SOLID";
      anyWord = true;
      const FacetWords::Seen seen = reader.Take(word);
      if (seen == FacetWords::Seen::Nothing) continue;
      if (seen == FacetWords::Seen::Incomplete) {
        ++LoadReport.ValuesSkipped;
        continue;
      }
      double numbers[12];
      bool missing = false;
      for (int k = 0; k < 12; ++k) {
        numbers[k] = Cleaned(reader.Numbers()[k]);
        // NoValue marks a value that is not given: no facet has one.
        missing = missing || std::fabs(numbers[k]) == NoValue;
      }
      if (missing) {
        ++LoadReport.ValuesSkipped;
        continue;
      }
      if (!AppendMeshFacet()) {
        LoadReport.StoreFull.push_back("MeshFacets");
        stopped = true;
        break;
      }
      MeshFacetT& facet = MeshFacets[static_cast<std::size_t>(MeshFacetCount)];
      facet.Normal = {numbers[0], numbers[1], numbers[2]};
      for (int k = 0; k < 3; ++k) facet.Vertices[k] = {numbers[3 + 3 * k], numbers[4 + 3 * k], numbers[5 + 3 * k]};
    }
  }
  StartModelProgress(0);
  StlFacetLineFound = reader.FacetKeywords() > 0;
  // What this reading took back out, when the text is refused whole.
  const auto refuse = [&] {
    TruncateMeshFacets(facetsBefore);
    LoadReport.ValuesSkipped = skippedBefore;
  };
  if (text.TooLong()) {
    refuse();
    // A binary file may hold no line end in many megabytes: one whose
    // size is that of its announced facets goes to the binary reader.
    if (!StlFacetLineFound && SizedAsBinary(Source)) return false;
    // Refused whole, as a text: its bytes are not read as binary facets
    // either.
    LoadReport.LineTooLong = lines + 1;
    StlFacetLineFound = true;
    return false;
  }
  // A file that fails while it is read gives no half model.
  if (text.Failed()) {
    refuse();
    LoadReport.FileUnreadable = true;
    return false;
  }
  // A text the end cut in a facet leaves that facet out.
  if (!stopped && !LoadReport.Cancelled && reader.Unfinished()) ++LoadReport.ValuesSkipped;
  // A binary file's count and records hold control bytes (its zeros, if
  // nothing else): a text of plain characters that begins as an STL, or
  // holds nothing but blanks and line ends, is none.
  StlPlainText = (startsSolid || !anyWord) && !text.Control();
  return MeshFacetCount > 0;
}

bool TFormaModel::ReadStlBinaryBytes(std::string_view Bytes) {
  if (LoadRefused()) return false;
  StlBytesSource source(Bytes);
  return ReadStlRecords(source);
}

bool TFormaModel::ReadStlRecords(StlSourceT& Source) {
  char head[kFirstRecord];
  const std::ptrdiff_t headRead = ReadFull(Source, head, kFirstRecord);
  if (headRead < 0) LoadReport.FileUnreadable = true;
  if (headRead < static_cast<std::ptrdiff_t>(kFirstRecord)) return false;
  const std::uint32_t announced = CountAt(std::string_view(head, kFirstRecord), kHeaderSize);
  if (announced == 0) return false;

  // A count beyond what the file holds (up to 2^32 - 1) reads the records
  // that are there; the missing ones are told.
  const std::int64_t present = static_cast<std::int64_t>((Source.Size() - kFirstRecord) / kRecordSize);
  std::int64_t records = std::min<std::int64_t>(announced, present);
  StartModelProgress(static_cast<std::int32_t>(std::min<std::int64_t>(records, kLargestCount)));
  ReserveMeshFacets(static_cast<std::int32_t>(records));
  std::vector<char> piece(kRecordsAPiece * kRecordSize);
  std::size_t inPiece = 0, used = 0;
  bool stopped = false;
  for (std::int64_t i = 1; i <= records; ++i) {
    AdvanceModelProgress();
    if (i % kPumpEvery == 0) {
      ui::pumpEvents();
      if (!PanelProgress.Visible) {
        LoadReport.Cancelled = stopped = true;
        break;
      }
    }
    if (used == inPiece) {
      const std::size_t wanted = static_cast<std::size_t>(std::min<std::int64_t>(kRecordsAPiece, records - i + 1));
      const std::ptrdiff_t got = ReadFull(Source, piece.data(), wanted * kRecordSize);
      if (got < 0) {
        // A file that fails while it is read gives no half model.
        StartModelProgress(0);
        ClearMeshFacets();
        LoadReport.FileUnreadable = true;
        return false;
      }
      inPiece = static_cast<std::size_t>(got) / kRecordSize;
      used = 0;
      // A file cut while it is read ends where its whole records end.
      if (inPiece < wanted) records = i - 1 + static_cast<std::int64_t>(inPiece);
      if (inPiece == 0) break;
    }
    const std::string_view record(piece.data() + kRecordSize * used++, kRecordSize);
    double numbers[12];
    bool storable = true;
    for (int k = 0; k < 12; ++k) {
      numbers[k] = FloatAt(record, 4 * static_cast<std::size_t>(k));
      // NoValue marks a coordinate that is not given: no facet has one. A
      // file's 1e15 is the float nearest to it, which lies just below.
      storable = storable && std::fabs(numbers[k]) < kLargestFloat && std::fabs(numbers[k]) != NoValue;
    }
    if (!storable) {
      ++LoadReport.ValuesSkipped;
      continue;
    }
    if (!AppendMeshFacet()) {
      LoadReport.StoreFull.push_back("MeshFacets");
      stopped = true;
      break;
    }
    MeshFacetT& facet = MeshFacets[static_cast<std::size_t>(MeshFacetCount)];
    facet.Normal = {numbers[0], numbers[1], numbers[2]};
    for (int k = 0; k < 3; ++k) facet.Vertices[k] = {numbers[3 + 3 * k], numbers[4 + 3 * k], numbers[5 + 3 * k]};
  }
  if (!stopped && records < announced) LoadReport.FileShort += announced - records;
  StartModelProgress(0);
  return MeshFacetCount > 0;
}
