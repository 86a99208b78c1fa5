#pragma once
// The forms the model window reaches, created in the program's order, and
// the STL bytes the reader tests build.
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "contours/geom_form.h"
#include "core/daten_form.h"
#include "core/settings_form.h"
#include "model3d/model_form.h"
#include "support/world.h"

namespace modeltest {

constexpr int kEnglish = 1;

struct ModelForms {
  World world;
  TFormaDaten& daten = world.create<TFormaDaten>();
  TFormaGeom& geom = world.create<TFormaGeom>();
  TFormaModel& model = world.create<TFormaModel>();
  TFormaSettings& settings = world.create<TFormaSettings>();

  // English messages, and the settings' own timers run, so that the clock
  // moves only the model's.
  ModelForms() {
    settings.SetLanguage(kEnglish);
    world.Platform.advance(1000);
    world.Platform.AskedLog.clear();
  }
};

// One binary record: normal, then three vertices.
using Record = std::array<float, 12>;

// A binary STL: the header (padded to 80 bytes), the count, the records.
inline std::string BinaryStl(std::uint32_t count, const std::vector<Record>& records, std::string header = "") {
  header.resize(80, ' ');
  std::string bytes = header;
  for (int k = 0; k < 4; ++k) bytes += static_cast<char>((count >> (8 * k)) & 0xFF);
  for (const Record& r : records) {
    for (float v : r) {
      std::uint32_t bits;
      std::memcpy(&bits, &v, 4);
      for (int k = 0; k < 4; ++k) bytes += static_cast<char>((bits >> (8 * k)) & 0xFF);
    }
    bytes += std::string(2, '\0');  // the attribute word
  }
  return bytes;
}

// N distinct records: facet i lies at x = i.
inline std::vector<Record> Records(int n) {
  std::vector<Record> records;
  records.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    const float x = static_cast<float>(i);
    records.push_back({0, 0, 1, x, 0, 0, x + 1, 0, 0, x, 1, 0});
  }
  return records;
}

// One facet as an STL writer puts it in text: seven lines.
inline std::string AsciiFacet(const std::string& normal, const std::string& v1, const std::string& v2,
                              const std::string& v3) {
  return "  facet normal " + normal + "\n    outer loop\n      vertex " + v1 + "\n      vertex " + v2 +
         "\n      vertex " + v3 + "\n    endloop\n  endfacet\n";
}

inline std::string Fixture(const std::string& name) { return std::string(ZARNO_TEST_DATA "/model3d/").append(name); }

}  // namespace modeltest
