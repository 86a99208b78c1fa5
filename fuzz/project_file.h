#pragma once
// Any bytes as a project file (the first byte chooses the code page: 1251
// when odd, else 1252): opened, saved, opened and saved again. Invariants:
// every stored value (contour elements, program elements) is finite and
// below 1e15; an opened project can be saved, and the saved file opens with
// the same type, settings, rows and contour texts as far as the writer keeps
// them (no blank settings line, no empty contour line, "..." for no
// settings); and from the second save on, every save opens as the same
// project and is the same bytes (the first keeps a slot of blank lines as a
// header alone, which the next opening leaves empty).
#include <algorithm>

#include "core/forms.h"
#include "core/text.h"
#include "mainwindow/main_form.h"
#include "ncoutput/stringgrid_form.h"
#include "process_list.h"

namespace fuzz {

namespace projectfile {

// What a project holds after opening: its type, settings lines, process
// rows (every cell) and the texts of the user contours.
struct State {
  int type = 0;
  std::vector<std::string> settings;
  std::vector<std::vector<std::string>> rows;
  std::vector<std::vector<std::string>> contours;
  int numberColumn = -1;  // the column "N"
  bool operator==(const State&) const = default;
};

inline State Take(const TForma& main, const TFormaStringGrid& grid, const TFormaGeom& geom) {
  State state{main.ProjectType, main.ProjectSettingsList, {}, {}, -1};
  grid.FindColumn("N", state.numberColumn);
  for (int row = 1; row < grid.StringGrid.RowCount; ++row) {
    std::vector<std::string> cells;
    for (int col = 0; col < grid.StringGrid.ColCount; ++col) cells.push_back(grid.Cell(col, row));
    state.rows.push_back(std::move(cells));
  }
  for (int n = 1; n < TFormaGeom::PreviewSlot; ++n) state.contours.push_back(geom.ContourTexts[static_cast<std::size_t>(n)]);
  return state;
}

// The state as a saved file gives it back: a row with cells but no number
// is numbered with its place, a row without cells has nothing to write (the
// table keeps one empty row when it has no other).
inline State Kept(State state) {
  auto blank = [](const std::string& line) { return text::Trim(line).empty(); };
  std::erase_if(state.settings, blank);
  if (state.settings.empty()) state.settings = {"..."};
  for (auto& contour : state.contours) std::erase_if(contour, blank);
  const std::size_t columns = state.rows.empty() ? 0 : state.rows.front().size();
  for (std::size_t r = 0; r < state.rows.size(); ++r) {
    auto& row = state.rows[r];
    const auto number = static_cast<std::size_t>(state.numberColumn);
    if (state.numberColumn >= 0 && number < row.size() && row[number].empty() && !std::ranges::all_of(row, blank))
      row[number] = std::to_string(r + 1);
  }
  std::erase_if(state.rows, [&](const auto& row) { return std::ranges::all_of(row, blank); });
  if (state.rows.empty() && columns > 0) state.rows.emplace_back(columns);
  return state;
}

}  // namespace projectfile

// One input; -1 when the input is out of the target's range. The main
// window, the data window, the contour table, the process table and the
// settings must exist, and FormaProgram be the main window.
inline int ProjectFile(const std::uint8_t* data, std::size_t size) {
  if (size < 1 || size > 8192) return -1;
  TForma& main = *Forma;
  TFormaStringGrid& grid = *FormaStringGrid;
  TFormaGeom& geom = *FormaGeom;
  textfile::SetCurrentCodePage(data[0] % 2 == 1 ? textfile::CodePage::Windows1251 : textfile::CodePage::Windows1252);
  const std::string in = ScratchFile("fuzz-project.zo"), first = ScratchFile("fuzz-first.zo"),
                    second = ScratchFile("fuzz-second.zo");
  textfile::WriteBytes(in, std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
  auto open = [&](const std::string& file) {
    main.ResetProject();
    const bool opened = main.OpenProjectFile(file);
    CheckStore(geom);
    processlist::CheckProgram(main);
    return opened;
  };
  if (!open(in) || main.ProjectType == 0) return 0;
  const projectfile::State opened = projectfile::Take(main, grid, geom);
  Check(main.WriteProjectFile(first), "an opened project cannot be saved");
  Check(open(first), "a saved project cannot be opened");
  Check(projectfile::Take(main, grid, geom) == projectfile::Kept(opened), "a saved project opens as another");
  const projectfile::State reopened = projectfile::Take(main, grid, geom);
  Check(main.WriteProjectFile(second), "a reopened project cannot be saved");
  Check(open(second), "a second save cannot be opened");
  Check(projectfile::Take(main, grid, geom) == reopened, "a second save opens as another project");
  Check(main.WriteProjectFile(first), "a project opened a third time cannot be saved");
  std::string firstBytes, secondBytes;
  textfile::ReadBytes(first, firstBytes);
  textfile::ReadBytes(second, secondBytes);
  Check(firstBytes == secondBytes, "the third save differs from the second");
  return 0;
}

}  // namespace fuzz
