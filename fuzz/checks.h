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

// Whether a written line holds a number the writers print for a non-finite
// value ("nan", "inf", "-inf"), alone or after its address letter ("Xnan",
// "b-inf"). Comments and names, in brackets or after ";", are the user's
// words and may hold these letters ("(naname)", "(Info)").
inline bool HoldsNonFiniteNumber(std::string_view line) {
  std::string words;
  int depth = 0;
  for (char c : line) {
    if (c == ';' && depth == 0) break;
    if (c == '(') ++depth;
    if (depth == 0) words += static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    if (c == ')' && depth > 0) --depth;
  }
  auto letter = [](char c) { return c >= 'a' && c <= 'z'; };
  for (std::size_t i = 0; i < words.size();) {
    if (!letter(words[i])) {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < words.size() && letter(words[end])) ++end;
    std::string_view word = std::string_view(words).substr(i, end - i);
    // An address letter with a sign before the number: "x-inf", "X+nan".
    if (word.size() == 1 && end < words.size() && (words[end] == '-' || words[end] == '+')) {
      std::size_t next = end + 1;
      while (next < words.size() && letter(words[next])) ++next;
      word = std::string_view(words).substr(end + 1, next - end - 1);
      end = next;
    } else if (word.size() == 4) {
      word.remove_prefix(1);
    }
    if (word == "nan" || word == "inf") return true;
    i = end;
  }
  return false;
}

// No written line holds a number the writers print for a non-finite value.
inline void CheckWritten(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) Check(!HoldsNonFiniteNumber(line), "a written line holds nan or inf");
}

// The lines of a text, those that begin with "@" (without it) apart from the
// others: the targets' way of giving side lines with an input.
inline void SplitMarkedLines(std::string_view text, std::vector<std::string>& marked,
                             std::vector<std::string>& others) {
  for (std::string& line : textfile::SplitLines(text)) {
    if (!line.empty() && line[0] == '@')
      marked.push_back(line.substr(1));
    else
      others.push_back(std::move(line));
  }
}

// The input's bytes as the text a reader would make of a file.
inline std::string InputText(const std::uint8_t* data, std::size_t size) {
  return textfile::Decode(std::string_view(reinterpret_cast<const char*>(data), size),
                          textfile::CodePage::Windows1252);
}

}  // namespace fuzz
