// Sketch files (.ske) and the File menu. A file is read whole or not at all:
// the sketch is replaced only by a file whose every line it can take, so a
// refused file never empties a drawing or lends it its name.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <utility>
#include <vector>

#include "contours/geom_form.h"
#include "core/daten_form.h"
#include "core/text.h"
#include "core/textfile.h"
#include "core/tolerances.h"
#include "sketch/contour_store_aside.h"
#include "sketch/sketch_dialogs.h"
#include "sketch/sketch_form.h"

namespace {

using ElementT = TFormaSketch::ElementT;

// A value the sketch can hold: finite and below the coordinate bound.
bool Storable(double v) { return std::fabs(v) < tolerance::kLargestCoordinate; }

// Tokens are separated by blanks and tabs; any other character, a control
// character too, belongs to its token.
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// One line of a sketch file: contour, element type, the five values and the
// flag (1 disabled), separated by runs of blanks, into a fresh record. False
// for a line that is no element the sketch can take.
bool ReadElementLine(std::string_view line, ElementT& element) {
  constexpr std::size_t kMostTokens = 8;
  double values[kMostTokens];
  std::size_t count = 0;
  std::size_t i = 0;
  while (true) {
    while (i < line.size() && IsBlank(line[i])) ++i;
    if (i == line.size()) break;
    std::size_t end = i;
    while (end < line.size() && !IsBlank(line[end])) ++end;
    if (count == kMostTokens) return false;
    double& v = values[count++];
    if (!keyword::ReadNumber(line.substr(i, end - i), v) || !Storable(v)) return false;
    i = end;
  }
  if (count < 7) return false;
  const double contour = std::nearbyint(values[0]);
  if (!(contour >= 0 && contour <= TFormaSketch::MaxContour)) return false;
  if (values[1] != 1 && values[1] != 2) return false;
  const bool disabled = count == 8 && values[7] == 1;
  if (count == 8 && !disabled && values[7] != 0) return false;
  element.Enabled = disabled ? 0 : 1;
  element.Contour = static_cast<std::int32_t>(contour);
  element.ElementType = values[1];
  for (std::size_t k = 0; k < 5; ++k) element.Geometry[k] = values[k + 2];
  return true;
}

// The elements of a sketch file's text. 0 when every line was taken, else the
// number (from 1) of the first line that was not. Lines end at CR LF, LF or
// a lone CR, as the text-file reader splits them.
std::size_t ReadElementLines(std::string_view text, std::vector<ElementT>& elements) {
  elements.clear();
  // The shortest element line, "0 1 0 0 0 0 0", and its line end.
  constexpr std::size_t kShortestLine = 14;
  elements.reserve(std::min(text.size() / kShortestLine + 1, static_cast<std::size_t>(TFormaSketch::MaxElements)));
  std::size_t number = 0;
  const char* p = text.data();
  const char* const end = p + text.size();
  while (p < end) {
    const char* lineEnd = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
    if (!lineEnd) lineEnd = end;
    const char* next = lineEnd + 1;
    if (const void* cr = std::memchr(p, '\r', static_cast<std::size_t>(lineEnd - p))) {
      lineEnd = static_cast<const char*>(cr);
      next = lineEnd + 1 < end && lineEnd[1] == '\n' ? lineEnd + 2 : lineEnd + 1;
    }
    ++number;
    const std::string_view line = text::Trim(std::string_view(p, static_cast<std::size_t>(lineEnd - p)));
    if (!line.empty()) {
      if (elements.size() == static_cast<std::size_t>(TFormaSketch::MaxElements)) return number;
      if (!ReadElementLine(line, elements.emplace_back())) return number;
    }
    p = next;
  }
  return 0;
}

// Compiles a contour text into sketch elements: each compiled element with
// its type and values, its contour number when that is a sketch's (1..254),
// else free. False, with ErrorText the compiler's error when there is one,
// when the text does not compile in full.
bool CompileContourText(const std::vector<std::string>& lines, std::vector<ElementT>& elements,
                        std::string& ErrorText) {
  elements.clear();
  ErrorText.clear();
  TFormaGeom* geom = FormaGeom.ifCreated();
  TFormaDaten* daten = FormaDaten.ifCreated();
  // A compilation of the main window is running: its store is not touched.
  if (!geom || !daten || geom->Busy) return false;
  sketch::ContourStoreAside aside(*geom, *daten);
  if (geom->CompileContours(lines, ErrorText) != CompileStatus::Done || !ErrorText.empty()) return false;
  for (std::int32_t i = 1; i <= geom->ElementCount; ++i) {
    const TFormaGeom::GeomT* g = geom->Element(i);
    if (!g || (g->ElementType != 1 && g->ElementType != 2)) continue;
    if (elements.size() == static_cast<std::size_t>(TFormaSketch::MaxElements)) return false;
    ElementT& e = elements.emplace_back();
    e.Contour = g->Contour >= 1 && g->Contour <= TFormaSketch::MaxContour ? g->Contour : 0;
    e.ElementType = g->ElementType;
    e.Geometry = g->Geometry;
    for (double v : e.Geometry)
      if (!Storable(v)) return false;
  }
  return true;
}

}  // namespace

// ---- Writing and reading ----------------------------------------------

bool TFormaSketch::SaveSketchFile(const std::string& FileName) {
  FileLines.clear();
  FileLines.reserve(static_cast<std::size_t>(ElementCount));
  std::string line;
  for (std::int32_t i = 1; i <= ElementCount; ++i) {
    const ElementT* e = Elements.at(i);
    if (!e) continue;
    line = TFormaDaten::FormatNumber(0, e->Contour);
    line += ' ';
    line += TFormaDaten::FormatNumber(0, e->ElementType);
    for (double v : e->Geometry) {
      line += ' ';
      line += TFormaDaten::FormatNumber(FileDecimals, v);
    }
    // The eighth field stays empty, so two blanks stand before the flag.
    line += e->Enabled == 0 ? "  1" : "  0";
    FileLines.emplace_back(text::Trim(line));
  }
  const bool written = textfile::WriteLines(FileName, FileLines);
  FileLines.clear();
  if (!written) {
    sketch::Tell(sketch::Message(&sketch::MessageInfoT::WriteFailed) + "\r\n" + FileName);
    return false;
  }
  Modified = false;
  return true;
}

bool TFormaSketch::OpenSketchFile(const std::string& FileName) {
  using sketch::Message;
  using sketch::MessageInfoT;
  const std::string extension = text::LowerAscii(std::filesystem::path(FileName).extension().string());
  const bool contourText = extension == ".geo";
  if (!contourText && extension != ".ske") {
    sketch::Tell(Message(&MessageInfoT::InvalidFormat) + "\r\n" + FileName);
    return false;
  }
  // The file's text, decoded as the text-file reader does: a sketch file is
  // read in place, a contour text goes to the compiler as lines.
  std::string text;
  if (!textfile::ReadBytes(FileName, text)) {
    sketch::Tell(Message(&MessageInfoT::ReadFailed) + "\r\n" + FileName);
    return false;
  }
  // The elements read, apart from the store until the file is taken.
  std::vector<ElementT> read;
  if (contourText) {
    FileLines = textfile::SplitLines(textfile::Decode(text, textfile::CurrentCodePage()));
    std::string error;
    const bool compiled = CompileContourText(FileLines, read, error);
    FileLines.clear();
    if (!compiled) {
      sketch::Tell(Message(&MessageInfoT::ReadFailed) + "\r\n" + FileName + (error.empty() ? "" : "\r\n" + error));
      return false;
    }
  } else {
    std::size_t refused = ReadElementLines(text, read);
    // A line taken holds ASCII only, which decodes to itself; a file with
    // other bytes is read again as the text-file reader decodes it (a UTF-8
    // byte-order mark goes).
    if (refused != 0 && !text::IsAscii(text))
      refused = ReadElementLines(textfile::Decode(text, textfile::CurrentCodePage()), read);
    if (refused != 0) {
      sketch::Tell(Message(&MessageInfoT::SketchNotLoaded) + " " + std::to_string(refused) + "\r\n" + FileName);
      return false;
    }
  }

  ActionClearAll.Enabled = true;
  ActionClearAll.Tag = 1;
  ActionClearAllExecute();
  ActionClearAll.Tag = 0;
  // The elements read become the store's, in the records the old sketch
  // left; no more than the store takes were read.
  ClearSketchElements();
  for (const ElementT& e : read) {
    if (!Elements.Append()) break;
    *Elements.Current = e;
  }
  // The new contour and the command in progress are abandoned.
  SpeedButtonAbortClick();
  SpeedButtonAbortClick();
  CompactSketchElements();
  Modified = false;
  ActionReferensExecute();
  // A contour text is no sketch file: Save must not write over it.
  SketchFileName = contourText ? std::string() : FileName;
  Repaint();
  return true;
}

// ---- The File menu ------------------------------------------------------

void TFormaSketch::PNewClick() {
  if (Modified && !sketch::AskYes(sketch::Message(&sketch::MessageInfoT::ChangeQuestion))) return;
  Modified = false;
  ActionClearAll.Enabled = true;
  ActionClearAllExecute();
  SketchFileName.clear();
  OpenDialog.FileName.clear();
  SaveDialog.FileName.clear();
  Repaint();
}

void TFormaSketch::POpenClick() {
  if (Modified && !sketch::AskYes(sketch::Message(&sketch::MessageInfoT::ChangeQuestion))) return;
  if (!ui::platform().openFileDialog(OpenDialog)) return;
  OpenSketchFile(OpenDialog.FileName);
}

void TFormaSketch::PSaveClick() {
  if (!textfile::FileExists(SketchFileName)) {
    PSaveAsClick();
    return;
  }
  SaveSketchFile(SketchFileName);
  Repaint();
}

void TFormaSketch::PSaveAsClick() {
  if (!ui::platform().saveFileDialog(SaveDialog)) return;
  const std::string path = SaveDialog.FileName;
  if (path.empty()) return;
  if (textfile::FileExists(path) &&
      !sketch::AskYes(path + "\r\n" + sketch::Message(&sketch::MessageInfoT::ReplaceFileQuestion)))
    return;
  if (!SaveSketchFile(path)) return;
  SketchFileName = path;
  Modified = false;
  Repaint();
}

void TFormaSketch::FilesFolderClick() {
  OpenDialog.FileName.clear();
  SaveDialog.FileName.clear();
  TFormaSettings& settings = *FormaSettings;
  settings.PathSketch = FormaDaten->ChooseFolder(settings.PathSketch);
  const std::string& folder = settings.PathSketch.empty() ? settings.PathProject : settings.PathSketch;
  OpenDialog.StartIn(folder);
  SaveDialog.StartIn(folder);
}
