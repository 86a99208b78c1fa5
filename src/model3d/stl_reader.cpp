// The two STL readers. Both fill mesh facets only, pump the window's events
// every 10,000 steps and stop when the progress bar was hidden meanwhile.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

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

// A value the model may hold.
bool Storable(double v) { return std::isfinite(v) && std::fabs(v) < tolerance::kLargestCoordinate; }

// The line that starts at pos (a line ends at CR LF, LF or a lone CR); pos
// moves to the start of the next line.
std::string_view NextLine(std::string_view text, std::size_t& pos) {
  const std::size_t start = pos, size = text.size();
  const char* data = text.data();
  const void* lf = std::memchr(data + start, '\n', size - start);
  std::size_t end = lf ? static_cast<const char*>(lf) - data : size;
  // A CR before it ends the line there; followed by the LF, the two are one
  // line end.
  if (const void* cr = std::memchr(data + start, '\r', end - start)) {
    const std::size_t at = static_cast<const char*>(cr) - data;
    pos = lf && at + 1 == end ? end + 1 : at + 1;
    return text.substr(start, at - start);
  }
  pos = lf ? end + 1 : size;
  return text.substr(start, end - start);
}

bool HasFacetKeyword(std::string_view line) { return line.find(kFacetKeyword) != std::string_view::npos; }

// Without a branch per byte, so that the compiler can take many at once.
void UpperAscii(char* text, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    text[i] = static_cast<char>(c - (static_cast<unsigned char>(c - 'a') < 26 ? 'a' - 'A' : 0));
  }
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

// A file's bytes in a buffer of the model's kind; false when it cannot be
// read, which the load then tells.
template <class Buffer>
bool ReadFileInto(const std::string& FileName, Buffer& buffer, TFormaModel::LoadReportT& report) {
  const bool read = textfile::ReadBytes(FileName, [&buffer](std::size_t size) {
    buffer.resize(size);
    return buffer.data();
  });
  if (!read) {
    Buffer().swap(buffer);
    report.FileUnreadable = true;
  }
  return read;
}

}  // namespace

bool TFormaModel::ReadStlAscii(const std::string& FileName) {
  StlFacetLineFound = false;
  if (PanelProgress.Visible || !textfile::FileExists(FileName)) return false;
  if (!ReadFileInto(FileName, StlText, LoadReport)) return false;
  return ReadStlTextLoaded();
}

bool TFormaModel::ReadStlBinary(const std::string& FileName) {
  if (PanelProgress.Visible || !textfile::FileExists(FileName)) return false;
  model::LargeVector<char> bytes;
  if (!ReadFileInto(FileName, bytes, LoadReport)) return false;
  return ReadStlBinaryBytes(std::string_view(bytes.data(), bytes.size()));
}

bool TFormaModel::ReadStlAsciiText(std::string_view Text) {
  StlFacetLineFound = false;
  if (PanelProgress.Visible) return false;
  StlText.assign(Text.begin(), Text.end());
  return ReadStlTextLoaded();
}

bool TFormaModel::ReadStlTextLoaded() {
  StlFacetLineFound = false;
  UpperAscii(StlText.data(), StlText.size());
  const std::string_view text(StlText.data(), StlText.size());

  // The facet lines, all lines but the last two; a line scanned as a facet
  // reads the four lines after it, which may be the last two.
  std::int64_t lines = 0, facetLines = 0;
  bool lastTwo[2] = {false, false};
  for (std::size_t pos = 0; pos < text.size(); ++lines) {
    const bool facet = HasFacetKeyword(NextLine(text, pos));
    facetLines += facet;
    lastTwo[0] = lastTwo[1];
    lastTwo[1] = facet;
  }
  StlFacetLineFound = facetLines > 0;
  const std::int64_t counted = facetLines - lastTwo[0] - lastTwo[1];

  if (counted > 0) {
    TFormaDaten& daten = *FormaDaten;
    const auto& values = std::as_const(daten.Values);
    StartModelProgress(static_cast<std::int32_t>(std::min<std::int64_t>(counted, kLargestCount)));
    ReserveMeshFacets(static_cast<std::int32_t>(std::min<std::int64_t>(counted, ModelArrays::ArrayLimit)));
    const std::int64_t scanEnd = lines - 2;
    std::int64_t scanned = 0;
    std::size_t pos = 0;
    for (std::int64_t L = 0; L < scanEnd;) {
      const std::string_view line = NextLine(text, pos);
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
      if (daten.GetKeywordValue(line, kFacetKeyword) == NoValue) {
        ++LoadReport.ValuesSkipped;
        ++L;
        continue;
      }
      double numbers[12] = {values[1], values[2], values[3]};
      // Lines L + 2 to L + 4 hold the vertices; the first without a value
      // ends the facet, and scanning goes on after it.
      NextLine(text, pos);
      std::int64_t next = L + 5;
      bool complete = true;
      for (int k = 0; k < 3; ++k) {
        const std::int64_t index = L + 2 + k;
        const bool exists = index < lines;
        const std::string_view vertex = exists ? NextLine(text, pos) : std::string_view();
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
  }

  decltype(StlText)().swap(StlText);
  StartModelProgress(0);
  return MeshFacetCount > 0;
}

bool TFormaModel::ReadStlBinaryBytes(std::string_view Bytes) {
  if (PanelProgress.Visible) return false;
  if (Bytes.size() < kFirstRecord) return false;
  const std::uint32_t announced = CountAt(Bytes, kHeaderSize);
  if (announced == 0) return false;
  if (announced > kLargestCount) return MeshFacetCount > 0;

  const std::int64_t present = static_cast<std::int64_t>((Bytes.size() - kFirstRecord) / kRecordSize);
  const std::int64_t records = std::min<std::int64_t>(announced, present);
  StartModelProgress(static_cast<std::int32_t>(announced));
  ReserveMeshFacets(static_cast<std::int32_t>(records));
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
    const std::size_t at = kFirstRecord + kRecordSize * static_cast<std::size_t>(i - 1);
    double numbers[12];
    bool storable = true;
    for (int k = 0; k < 12; ++k) {
      numbers[k] = FloatAt(Bytes, at + 4 * static_cast<std::size_t>(k));
      storable = storable && Storable(numbers[k]);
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
