#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "contours/geom_form.h"
#include "core/daten_form.h"
#include "core/forms.h"
#include "core/novalue.h"
#include "core/text.h"
#include "core/textfile.h"

void TFormaGeom::AppendGeometryText(std::vector<std::string>& List) {
  // The text as a whole loses its leading and trailing blanks and empty lines.
  std::size_t begin = 0, end = List.size();
  while (begin < end && text::Trim(List[begin]).empty()) ++begin;
  while (end > begin && text::Trim(List[end - 1]).empty()) --end;
  List.erase(List.begin() + static_cast<std::ptrdiff_t>(end), List.end());
  List.erase(List.begin(), List.begin() + static_cast<std::ptrdiff_t>(begin));
  if (!List.empty()) {
    List.front() = std::string(text::TrimLeft(List.front()));
    List.back() = std::string(text::TrimRight(List.back()));
  }
  // The preview slot is scratch and never part of a project.
  for (int n = 1; n < PreviewSlot; ++n) {
    const auto& slot = ContourTexts[static_cast<std::size_t>(n)];
    if (slot.empty()) continue;
    List.emplace_back();
    List.push_back("%" + std::to_string(n));
    for (const std::string& line : slot) {
      const std::string_view trimmed = text::Trim(line);
      if (!trimmed.empty()) List.emplace_back(trimmed);
    }
  }
}

TFormaGeom::GeometryLoad TFormaGeom::DistributeGeometry(std::size_t First) {
  for (int n = 1; n <= SlotCount; ++n) {
    ContourTexts[static_cast<std::size_t>(n)].clear();
    HoleDiameters[static_cast<std::size_t>(n)].fill(0);
  }

  // A block headed "%254" was a preview when it was saved; it is given the
  // first free slot once every other block is in place.
  std::vector<std::string> previewBlock;
  bool previewSeen = false;
  std::vector<std::string>* slot = nullptr;
  for (std::size_t i = First; i < WholeText.size(); ++i) {
    const std::string_view line = text::Trim(WholeText[i]);
    if (!line.empty() && line.front() == '%') {
      const double v = FormaDaten->GetKeywordValue(line, "%");
      if (v == NoValue || v < 1 || v > SlotCount) continue;
      const int n = static_cast<int>(std::nearbyint(v));
      if (n == PreviewSlot) {
        slot = &previewBlock;
        previewSeen = true;
      } else {
        slot = &ContourTexts[static_cast<std::size_t>(n)];
      }
      const std::size_t open = line.find('('), close = line.find(')');
      // The name line starts with the whole character before the "(".
      if (open != std::string_view::npos && close != std::string_view::npos && open < close) {
        const std::size_t from = text::PreviousCharStart(line, open);
        slot->emplace_back(text::Trim(line.substr(from, close + 1 - from)));
      }
      continue;
    }
    if (slot) slot->emplace_back(line);
  }

  if (!previewSeen || previewBlock.empty()) return GeometryLoad::Loaded;
  int free = 0;
  if (!FirstFreeContour(free)) return GeometryLoad::PreviewNotLoaded;
  ContourTexts[static_cast<std::size_t>(free)] = std::move(previewBlock);
  return GeometryLoad::Loaded;
}

TFormaGeom::GeometryLoad TFormaGeom::LoadGeometryFile(const std::string& FileName) {
  std::vector<std::string> lines;
  if (!textfile::ReadLines(FileName, lines)) return GeometryLoad::FileMissing;
  // The texts change: a compilation running now (perhaps over WholeText) is
  // cancelled.
  Busy = 0;
  WholeText = std::move(lines);
  const GeometryLoad result = DistributeGeometry(0);
  RebuildAndCompile();
  RefreshContourGrid();
  return result;
}

TFormaGeom::GeometryLoad TFormaGeom::LoadProjectGeometry(const std::vector<std::string>& Lines) {
  Busy = 0;
  // Only what follows the marker is geometry: a settings or process line
  // that begins with "%" is no contour header.
  std::size_t first = Lines.size();
  for (std::size_t i = 0; i < Lines.size(); ++i)
    if (text::UpperAscii(text::Trim(Lines[i])) == "{GEOMETRY}") {
      first = i + 1;
      break;
    }
  WholeText.assign(Lines.begin() + static_cast<std::ptrdiff_t>(first), Lines.end());
  return DistributeGeometry(0);
}
