#pragma once
// The invariant checks of the fuzz targets. A broken invariant aborts, which
// the fuzzer reports like a crash and keeps the input; the replay test sets
// OnBroken to report it as a test failure instead.
#include <stdlib.h>

#include <cstdlib>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "contours/geom_form.h"
#include "core/daten_form.h"
#include "core/textfile.h"
#include "core/tolerances.h"

namespace fuzz {

// Called with what broke; must not return (abort or throw).
inline void (*OnBroken)(const char* what) = [](const char* what) {
  std::fprintf(stderr, "invariant broken: %s\n", what);
  std::abort();
};

[[noreturn]] inline void Broken(const char* what) {
  OnBroken(what);
  std::abort();
}

inline void Check(bool holds, const char* what) {
  if (!holds) Broken(what);
}

// A value that may stand in a store or a result: finite, below the bound.
inline bool Storable(double v) { return std::fabs(v) < tolerance::kLargestCoordinate; }

// A scratch file in the program folder, for readers that take a path.
inline std::string ScratchFile(const char* name) { return std::string(getenv("ZARNO_HOME")) + name; }

// Every element in the store holds storable values only.
inline void CheckStore(const TFormaGeom& geom) {
  for (std::int32_t i = 1; i <= geom.ElementCount; ++i) {
    const TFormaGeom::GeomT* e = geom.Element(i);
    if (!e) continue;
    for (double v : e->Geometry) Check(Storable(v), "element value not storable");
    Check(Storable(e->Extra) && Storable(e->Offset) && Storable(e->Feed), "element field not storable");
  }
}

// No written line holds a number the writers print for a non-finite value.
inline void CheckWritten(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) {
    std::string lower;
    for (char c : line) lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    Check(lower.find("nan") == std::string::npos && lower.find("inf") == std::string::npos,
          "a written line holds nan or inf");
  }
}

// The input's bytes as the text a reader would make of a file.
inline std::string InputText(const std::uint8_t* data, std::size_t size) {
  return textfile::Decode(std::string_view(reinterpret_cast<const char*>(data), size),
                          textfile::CodePage::Windows1252);
}

}  // namespace fuzz
