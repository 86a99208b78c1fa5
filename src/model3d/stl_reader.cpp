// The two STL readers. Both fill mesh facets only, pump the window's events
// every 10,000 steps and stop when the progress bar was hidden meanwhile.
#include <algorithm>
#include <bit>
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
#include "core/forms.h"
#include "core/textfile.h"
#include "core/tolerances.h"
#include "model3d/model_form.h"
#include "ui/platform.h"

namespace {

// The readers look at the window's events this often (records or lines).
constexpr std::int64_t kPumpEvery = 10'000;

constexpr std::string_view kFacetKeyword = "FACET NORMAL";
constexpr std::string_view kVertexKeyword = "VERTEX";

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

// Where the values of a facet line start (after "FACET NORMAL", its two
// words apart by any run of blanks); npos for a line that is no facet line.
std::size_t FacetValuesAt(std::string_view line) {
  constexpr std::string_view kFacet = "FACET ", kNormal = "NORMAL";
  for (std::size_t p = line.find(kFacet); p != std::string_view::npos; p = line.find(kFacet, p + 1)) {
    std::size_t q = p + kFacet.size();
    while (q < line.size() && line[q] == ' ') ++q;
    if (line.substr(q, kNormal.size()) == kNormal) return q + kNormal.size();
  }
  return std::string_view::npos;
}

bool HasFacetKeyword(std::string_view line) { return FacetValuesAt(line) != std::string_view::npos; }

// Upper case, and a tab as a blank: words may stand apart by any run of
// blanks and tabs. Without a branch per byte, so that the compiler can take
// many at once. True when a byte is a control character other than a tab,
// a line end or a form feed: no plain text.
bool UpperAscii(char* text, std::size_t size) {
  unsigned char control = 0;
  for (std::size_t i = 0; i < size; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    const unsigned char upper = static_cast<unsigned char>(c - (static_cast<unsigned char>(c - 'a') < 26 ? 'a' - 'A' : 0));
    control |= static_cast<unsigned char>((c < '\t') | (static_cast<unsigned char>(c - 14) < 18) | (c == 127));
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
    end_ += static_cast<std::size_t>(n);
    return true;
  }

  model::LargeVector<char>& buffer_;
  ReadT read_;
  std::size_t piece_;
  std::size_t longest_;
  std::size_t begin_ = 0, end_ = 0;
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
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(FileName, error);
  if (error || !source.file.Open(FileName)) {
    LoadReport.FileUnreadable = true;
    return false;
  }
  source.size = static_cast<std::size_t>(size);
  return ReadStlRecords(source);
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
  const std::size_t room = Source.Size() < StlPieceSize ? Source.Size() + 1 : StlPieceSize;
  // However the read ends, the work text goes.
  struct FreeText {
    model::LargeVector<char>& text;
    ~FreeText() { model::LargeVector<char>().swap(text); }
  } freeText{StlText};

  // The facet lines, all lines but the last two; a line scanned as a facet
  // reads the four lines after it, which may be the last two.
  std::int64_t lines = 0, facetLines = 0;
  bool lastTwo[2] = {false, false};
  {
    PieceLines text(StlText, StlPieceSize, room, StlLongestLine, read);
    bool startsSolid = false;
    for (std::optional<std::string_view> line; (line = text.Next()); ++lines) {
      if (lines == 0) {
        const std::size_t word = line->find_first_not_of(' ');
        startsSolid = word != std::string_view::npos && line->substr(word, 5) == "SOLID";
      }
      const bool facet = HasFacetKeyword(*line);
      facetLines += facet;
      lastTwo[0] = lastTwo[1];
      lastTwo[1] = facet;
    }
    if (text.TooLong()) {
      // A binary file may hold no line end in many megabytes: one whose
      // size is that of its announced facets goes to the binary reader.
      if (facetLines == 0 && SizedAsBinary(Source)) return false;
      // Refused whole, as a text: no line after it is read, and its bytes
      // are not read as binary facets either.
      LoadReport.LineTooLong = lines + 1;
      StlFacetLineFound = true;
      return false;
    }
    if (text.Failed()) {
      LoadReport.FileUnreadable = true;
      return false;
    }
    // A binary file's count and records hold control bytes (its zeros, if
    // nothing else): a text of plain characters is none.
    StlPlainText = startsSolid && !text.Control();
  }
  StlFacetLineFound = facetLines > 0;
  const std::int64_t counted = facetLines - lastTwo[0] - lastTwo[1];

  if (counted > 0) {
    if (!Source.Rewind()) {
      LoadReport.FileUnreadable = true;
      return false;
    }
    PieceLines text(StlText, StlPieceSize, room, StlLongestLine, read);
    // A text that ends early (a file cut between the two readings) reads as
    // empty lines, which hold no facet.
    const auto nextLine = [&text] { return text.Next().value_or(std::string_view()); };
    TFormaDaten& daten = *FormaDaten;
    const auto& values = std::as_const(daten.Values);
    StartModelProgress(static_cast<std::int32_t>(std::min<std::int64_t>(counted, kLargestCount)));
    ReserveMeshFacets(static_cast<std::int32_t>(std::min<std::int64_t>(counted, ModelArrays::ArrayLimit)));
    const std::int64_t scanEnd = lines - 2;
    std::int64_t scanned = 0;
    for (std::int64_t L = 0; L < scanEnd;) {
      const std::string_view line = nextLine();
      AdvanceModelProgress();
      if (++scanned % kPumpEvery == 0) {
        ui::pumpEvents();
        if (!PanelProgress.Visible) {
          LoadReport.Cancelled = true;
          break;
        }
      }
      if (!HasFacetKeyword(line)) {
        ++L;
        continue;
      }
      AdvanceModelProgress();
      // The keyword as written most often, or its words apart by more blanks.
      const double first = line.find(kFacetKeyword) != std::string_view::npos
                               ? daten.GetKeywordValue(line, kFacetKeyword)
                               : daten.GetValueAfterKeyword(line.substr(FacetValuesAt(line)));
      if (first == NoValue) {
        ++LoadReport.ValuesSkipped;
        ++L;
        continue;
      }
      double numbers[12] = {values[1], values[2], values[3]};
      // Lines L + 2 to L + 4 hold the vertices; the first without a value
      // ends the facet, and scanning goes on after it.
      nextLine();
      std::int64_t next = L + 5;
      bool complete = true;
      for (int k = 0; k < 3; ++k) {
        const std::int64_t index = L + 2 + k;
        const bool exists = index < lines;
        const std::string_view vertex = exists ? nextLine() : std::string_view();
        complete = exists && daten.GetKeywordValue(vertex, kVertexKeyword) != NoValue;
        if (!complete) {
          next = index + 1;
          break;
        }
        numbers[3 + 3 * k] = values[1];
        numbers[4 + 3 * k] = values[2];
        numbers[5 + 3 * k] = values[3];
      }
      if (!complete) {
        ++LoadReport.ValuesSkipped;
        L = next;
        continue;
      }
      bool missing = false;
      for (double& v : numbers) {
        v = Cleaned(v);
        missing = missing || std::fabs(v) == NoValue;
      }
      L = next;
      if (missing) {
        ++LoadReport.ValuesSkipped;
        continue;
      }
      if (!AppendMeshFacet()) {
        LoadReport.StoreFull.push_back("MeshFacets");
        break;
      }
      MeshFacetT& facet = MeshFacets[static_cast<std::size_t>(MeshFacetCount)];
      facet.Normal = {numbers[0], numbers[1], numbers[2]};
      for (int k = 0; k < 3; ++k) facet.Vertices[k] = {numbers[3 + 3 * k], numbers[4 + 3 * k], numbers[5 + 3 * k]};
    }
    StartModelProgress(0);
    // A file that failed between the two readings gives no half model.
    if (text.Failed()) {
      ClearMeshFacets();
      LoadReport.FileUnreadable = true;
      return false;
    }
    return MeshFacetCount > 0;
  }

  StartModelProgress(0);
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
