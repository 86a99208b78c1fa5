#pragma once
// A contour text through the compiler and both writers. Lines beginning with
// "@" become the project's transformation lines. Invariants: the store holds
// only storable values, and neither writer prints "nan" or "inf".
#include "checks.h"
#include "core/forms.h"

namespace fuzz {

// One input; -1 when the input is out of the target's range.
inline int ContourText(const std::uint8_t* data, std::size_t size) {
  if (size > 8192) return -1;
  TFormaGeom& geom = *FormaGeom;
  std::vector<std::string> lines;
  geom.TransformLines.clear();
  for (std::string& line : textfile::SplitLines(fuzz::InputText(data, size))) {
    if (!line.empty() && line[0] == '@')
      geom.TransformLines.push_back(line.substr(1));
    else
      lines.push_back(std::move(line));
  }
  std::string error;
  geom.CompileContours(lines, error);
  fuzz::CheckStore(geom);
  // Each contour that has elements, written both ways.
  std::vector<int> contours;
  for (std::int32_t i = 1; i <= geom.ElementCount; ++i)
    if (const auto* e = geom.Element(i); e && e->Contour >= 0 && e->Contour < 3000 &&
                                         (contours.empty() || contours.back() != e->Contour))
      contours.push_back(e->Contour);
  if (contours.size() > 8) contours.resize(8);
  for (int n : contours) {
    for (int dialect : {2, 3}) {
      std::vector<std::string> text;
      geom.ContourToText(n, dialect, text, "", "");
      fuzz::CheckWritten(text);
    }
    std::vector<std::string> iso;
    geom.ContourToGCode(iso, n, 17);
    fuzz::CheckWritten(iso);
  }
  geom.TransformLines.clear();
  return 0;
}

}  // namespace fuzz
