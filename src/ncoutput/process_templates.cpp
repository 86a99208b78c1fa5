/*
 * Moves process rows between the process table and template text: TemplateLines writes selected
 * rows as "%"-led blocks with height placeholders, and InsertTemplate reads such lines back into
 * new rows, filling the placeholders through ApplyPlaceholders with the heights ReadHeights
 * parsed. ReplacementLines gathers lines across template files for the panel, and
 * ChangeTemplateLines applies the panel's edited rows to one file's lines. TranslateTemplateFolder
 * copies a folder and translates it in a fixed order: file texts, then file names, then folder
 * names deepest first, so that each step still finds the paths it collected. TemplatePanel holds
 * the panel's grid and control state between those calls.
 */
#include "ncoutput/process_templates.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include "core/data_text.h"
#include "core/folders.h"
#include "core/text.h"
#include "core/textfile.h"
#include "ncoutput/process_table.h"

namespace fs = std::filesystem;

namespace templates {

namespace {

// The header is trimmed but keeps its case; InsertTemplate upper-cases it for matching.
std::string Header(const ProcessTable& Table, int Col) {
  return std::string(text::Trim(Table.Cell(Col, 0)));
}

}  // namespace

std::vector<std::string> TemplateLines(const ProcessTable& Table, int Top, int Bottom) {
  std::vector<std::string> lines;
  const ui::StringGrid& grid = Table.StringGrid;
  // Rows are clamped to data rows below RowCount. A row with N "1", Tool "T3" and CZ0 "0" gives
  // "%", "Tool=T3", "CZ0=0 {#1}", "".
  for (int r = std::max(Top, 1); r <= Bottom && r < grid.RowCount; ++r) {
    if (Table.RowEmpty(r)) continue;
    for (int c = 0; c < grid.ColCount; ++c) {
      // "%" is written at the N column's place among the cells; with no N column (-1) no "%" lines
      // appear.
      if (c == Table.ColumnN) {
        lines.push_back("%");
        continue;
      }
      if (c == Table.ColumnLabel) continue;
      const std::string_view cell = text::Trim(Table.Cell(c, r));
      if (cell.empty()) continue;
      std::string line = Header(Table, c) + "=" + std::string(cell);
      if (c == Table.ColumnCZ0) line += " {#1}";
      if (c == Table.ColumnCZ2) line += " {#2}";
      lines.push_back(std::move(line));
    }
    lines.emplace_back();
  }
  while (!lines.empty() && text::Trim(lines.back()).empty()) lines.pop_back();
  std::size_t first = 0;
  while (first < lines.size() && text::Trim(lines[first]).empty()) ++first;
  lines.erase(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(first));
  return lines;
}

bool ReadHeights(std::string_view Input, double& Z1, double& Z2) {
  DataTextServices reader;
  reader.GetKeywordValue(Input, "");
  // Z1 and Z2 are left unchanged unless both values were read.
  if (reader.Values[1] == NoValue || reader.Values[2] == NoValue) return false;
  Z1 = reader.Values[1];
  Z2 = reader.Values[2];
  return true;
}

std::string ApplyPlaceholders(const std::string& Value, double Z1, double Z2) {
  // "{#1}" is checked first, so a value with both placeholders becomes z1.
  if (Value.find("{#1}") != std::string::npos) return DataTextServices::FormatNumber(3, Z1);
  const std::size_t at = Value.find("{#2}");
  if (at == std::string::npos) return Value;
  DataTextServices reader;
  // The text in front of "{#2}" is parsed as a number: "-5 {#2}" with z2 = 10 gives 5 with 3
  // decimals.
  double front = reader.GetKeywordValue(Value.substr(0, at), "");
  if (front == NoValue) front = 0;
  return DataTextServices::FormatNumber(3, front + Z2);
}

void InsertTemplate(ProcessTable& Table, const std::vector<std::string>& Lines, double Z1, double Z2) {
  ui::StringGrid& grid = Table.StringGrid;
  // Ensures a data row exists before anything is written into grid.Row.
  if (grid.RowCount < 2) DataTextServices::GridAppendRow(grid);
  const auto currentRowEmpty = [&] {
    for (int c = 0; c < grid.ColCount; ++c)
      if (!text::Trim(Table.Cell(c, grid.Row)).empty()) return false;
    return true;
  };
  for (const std::string& line : Lines) {
    // A "%" opens a new row only when the current row has text, so the first block can fill an
    // empty current row; lines before any "%" go into the current row.
    if (text::Trim(line).starts_with("%") && !currentRowEmpty()) DataTextServices::GridAppendRow(grid);
    const std::size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    const std::string key = text::UpperAscii(text::Trim(std::string_view(line).substr(0, eq)));
    const std::string value = line.substr(eq + 1);
    // Starts at column 1, so the N column is never written; the value is taken untrimmed after the
    // first "=".
    for (int c = 1; c < grid.ColCount; ++c)
      if (text::UpperAscii(Header(Table, c)) == key) Table.SetCell(c, grid.Row, ApplyPlaceholders(value, Z1, Z2));
  }
  if (grid.RowCount > 2) {
    bool firstEmpty = true;
    // Only columns 1 on are checked, so a row holding only an N number counts as empty.
    for (int c = 1; c < grid.ColCount; ++c) firstEmpty = firstEmpty && text::Trim(Table.Cell(c, 1)).empty();
    if (firstEmpty) {
      for (auto& column : grid.Cells) column.erase(column.begin() + 1);
      --grid.RowCount;
    }
  }
  grid.Row = grid.RowCount - 1;
}

std::vector<std::string> ReplacementLines(const std::vector<std::vector<std::string>>& FilesLines) {
  // Groups form the outer loop, so the result lists all OBJECT= lines of all files first, then
  // NAME= and so on.
  static constexpr const char* kGroups[] = {"OBJECT=", "NAME=", "TOOL=", "CZ1=", "CZ3="};
  std::vector<std::string> rows;
  std::set<std::string> known;
  for (const char* group : kGroups)
    for (const auto& lines : FilesLines)
      for (const std::string& line : lines) {
        const std::string_view t = text::Trim(line);
        // Lines ending with "=" carry no value and are left out; the prefix match is
        // case-insensitive.
        if (t.ends_with('=') || !text::UpperAscii(t).starts_with(group)) continue;
        // Duplicates are detected on the untrimmed text, so one line with different spacing can
        // appear twice.
        if (known.insert(line).second) rows.push_back(line);
      }
  return rows;
}

bool ChangeTemplateLines(std::vector<std::string>& Lines, const std::vector<Replacement>& Rows) {
  bool changed = false;
  for (std::string& line : Lines) {
    const std::string_view t = text::Trim(line);
    for (const Replacement& row : Rows) {
      const std::string_view from = text::Trim(row.Line);
      // Rows whose new text equals their line (both trimmed) are unchanged and never match.
      if (from == text::Trim(row.NewText) || t != from) continue;
      // The line becomes NewText as it stands, so its own indentation is replaced too.
      line = row.NewText;
      changed = true;
      break;
    }
  }
  return changed;
}

namespace {

struct Word {
  const char* German;
  const char* Russian;
  const char* English;
  // Any language other than Russian yields the English text.
  const char* In(Language to) const { return to == Language::Russian ? Russian : English; }
};

// Process words end with a blank so that "Bohrung " never hits "Bohrungen ".
constexpr Word kTextWords[] = {
    {"Bohren ", "Сверлить", "Drilling"},
    {"Bohrung ", "Отверстие", "Hole"},
    {"Bohrungen ", "Отверстия", "Holes"},
    {"Entgraten ", "Фаска", "Chamfering"},
    {"Gewindebohren ", "Резьба метчиком", "Tapping"},
    {"Gewinde ", "Резьба", "Thread"},
    {"Kontur ", "Контур", "Contour"},
    {"Kreistasche ", "Круглый карман", "Circular pocket"},
    {"Passung ", "Точное отверстие", "Precise hole"},
    {"Plan ", "Плоскость", "Plane"},
    {"Reiben ", "Развернуть", "Reaming"},
    {"Schlichten ", "Начисто", "Finishing"},
    {"Schruppen ", "Начерно", "Roughing"},
    {"Zentrieren ", "Центровка", "Centering"},
    {"Anbohrer", "Центр сверло", "Center drill"},
    {"Bohrer", "Сверло", "Drill"},
    {"Entgrater", "Фреза угловая", "Chamfer"},
    {"Messerkopf", "Фреза торцевая", "Face mill"},
    {"Reibahle", "Развертка", "Reamer"},
    {"Schruppfr", "Фреза черновая", "Roughing end mill"},
    {"Schlichtfr", "Фреза чистовая", "Finishing end mill"},
};

// Capitalised and lower-case forms are listed separately because matching is case-sensitive.
constexpr Word kFileWords[] = {
    {"Schruppen", "Начерно", "Roughing"},   {"Schlichten", "Начисто", "Finishing"},
    {"schlichten", "начисто", "finishing"}, {"Entgraten", "Фаска", "Chamfering"},
    {"entgraten", "фаска", "chamfering"},
};

constexpr Word kFolderNames[] = {
    {"00 Plan", "00 Плоскость", "00 Plane"},
    {"01 Zentrieren", "01 Центровать", "01 Centering"},
    {"02 Bohrungen", "02 Отверстия", "02 Holes"},
    {"03 Gewindebohren", "03 Резьба метчиком", "03 Tapping"},
    {"04 Gewindebohren", "04 Резьба метчиком", "04 Tapping"},
    {"05 Gewindebohren", "05 Резьба метчиком", "05 Tapping"},
    {"06 Passungen", "06 Точные отверстия", "06 Precise holes"},
    {"07 Passungen", "07 Точные отверстия", "07 Precise holes"},
    {"08 Passungen", "08 Точные отверстия", "08 Precise holes"},
    {"09 Kreistasche", "09 Круговой карман", "09 Circular pocket"},
    {"10 Kontur", "10 Контур", "10 Contour"},
};

// Words are applied in table order to the running string, so "Anbohrer", listed before "Bohrer",
// becomes "Center drill" before "Bohrer" is searched. Only the first occurrence of each word
// changes.
template <std::size_t N>
std::string ReplaceFirstOfEach(std::string s, const Word (&words)[N], Language to) {
  for (const Word& w : words) {
    const std::string_view german = w.German;
    const std::size_t at = s.find(german);
    if (at == std::string::npos) continue;
    std::string translation = w.In(to);
    // A German word with a trailing blank gets its blank back, so " Bohren T3 " becomes " Drilling
    // T3 ".
    if (german.ends_with(' ')) translation += ' ';
    s.replace(at, german.size(), translation);
  }
  return s;
}

}  // namespace

std::string TranslateTemplateText(const std::string& Line, Language To) {
  // Framing by blanks lets a process word at the end of the line still match with its trailing
  // blank.
  const std::string result = ReplaceFirstOfEach(" " + Line + " ", kTextWords, To);
  const std::string_view trimmed = text::Trim(result);
  return trimmed == Line ? Line : std::string(trimmed);
}

// Matching is plain substring search over the whole string passed in.
std::string TranslateFilePath(const std::string& Path, Language To) { return ReplaceFirstOfEach(Path, kFileWords, To); }

std::string TranslateFolderPath(const std::string& Path, Language To) {
  return ReplaceFirstOfEach(Path, kFolderNames, To);
}

TranslationResult TranslateTemplateFolder(FolderServices& Folders, const std::string& Source,
                                          const std::string& Target, Language To) {
  TranslationResult result;
  std::error_code ec;
  // Done stays false when Source is not a folder or Target already exists.
  if (!fs::is_directory(Source, ec) || fs::exists(Target, ec)) return result;
  std::string target = Target;
  while (target.size() > 1 && target.back() == '/') target.pop_back();
  if (!Folders.CopyFolder(Source, target) || !fs::is_directory(target, ec)) return result;
  result.Done = true;

  std::vector<std::string> files;
  FolderServices::FindFilesRecursive(target + "/", "txt", files);
  std::sort(files.begin(), files.end());
  // Sorting and unique drop duplicate paths, so no file is translated twice.
  files.erase(std::unique(files.begin(), files.end()), files.end());

  for (const std::string& file : files) {
    std::vector<std::string> lines;
    // Each unreadable or unwritable file is added to Failed and the loop goes on with the rest.
    if (!textfile::ReadLines(file, lines)) {
      result.Failed.push_back(file);
      continue;
    }
    bool changed = false;
    for (std::string& line : lines) {
      std::string translated = TranslateTemplateText(line, To);
      if (translated == line) continue;
      line = std::move(translated);
      changed = true;
    }
    if (changed && !textfile::WriteLines(file, lines)) result.Failed.push_back(file);
  }

  // Names are translated below the target only: the program folder's own
  // path is not the templates' to change.
  const fs::path root(target);
  std::set<fs::path> folders;
  for (const std::string& file : files) {
    const fs::path path(file);
    // Only the file's own name is translated, never a part of the root path.
    const fs::path relative = path.lexically_relative(root);
    const std::string renamed = TranslateFilePath(relative.filename().string(), To);
    if (renamed != relative.filename().string()) {
      // The error code form of rename reports failure in ec instead of throwing.
      fs::rename(path, path.parent_path() / renamed, ec);
      if (ec) result.Failed.push_back(file);
    }
    // Every ancestor folder below root is collected; the loop ends at the empty path, so root
    // itself is never renamed.
    for (fs::path folder = relative.parent_path(); !folder.empty(); folder = folder.parent_path())
      folders.insert(root / folder);
  }
  // Deepest folders first, so that a parent's rename does not move them away.
  std::vector<fs::path> order(folders.begin(), folders.end());
  std::sort(order.begin(), order.end(), [](const fs::path& a, const fs::path& b) {
    // Depth is the number of path components; folders of equal depth are siblings, so their order
    // does not matter.
    return std::distance(a.begin(), a.end()) > std::distance(b.begin(), b.end());
  });
  for (const fs::path& folder : order) {
    const std::string name = folder.filename().string();
    const std::string renamed = TranslateFolderPath(name, To);
    if (renamed == name) continue;
    fs::rename(folder, folder.parent_path() / renamed, ec);
    if (ec) result.Failed.push_back(folder.string());
  }
  return result;
}

}  // namespace templates

TemplatePanel::TemplatePanel() {
  PanelLang.Visible = false;
  StringGridLang.FixedCols = 0;
  StringGridLang.FixedRows = 0;
  // Two columns and one row from the start, so ReplacementRows can always read columns 0 and 1.
  StringGridLang.SetSize(2, 1);
  ButtonLangAll.Enabled = false;
  ProcessesSave.Enabled = false;
  ProcessesTransl.Visible = false;
}

std::vector<templates::Replacement> TemplatePanel::ReplacementRows() const {
  std::vector<templates::Replacement> rows;
  for (int r = 0; r < StringGridLang.RowCount; ++r) {
    const auto& line = StringGridLang.Cells[0][static_cast<std::size_t>(r)];
    const auto& next = StringGridLang.Cells[1][static_cast<std::size_t>(r)];
    // Rows with both cells empty are skipped; unchanged rows are kept, and ChangeTemplateLines
    // ignores them.
    if (!line.empty() || !next.empty()) rows.push_back({line, next});
  }
  return rows;
}

void TemplatePanel::SetReplacementRows(const std::vector<std::string>& Lines) {
  StringGridLang.SetSize(2, 0);
  // At least one row remains even for no lines.
  StringGridLang.SetSize(2, std::max<int>(1, static_cast<int>(Lines.size())));
  for (std::size_t r = 0; r < Lines.size(); ++r) {
    StringGridLang.Cells[0][r] = Lines[r];
    // Both columns start equal, so a row counts as changed only once column 1 is edited.
    StringGridLang.Cells[1][r] = Lines[r];
  }
}

void TemplatePanel::SpeedButtonLangClick() {
  // With either field empty nothing happens and the fields keep their text.
  if (EditLang1.Text.empty() || EditLang2.Text.empty()) return;
  for (int r = 0; r < StringGridLang.RowCount; ++r) {
    std::string& next = StringGridLang.Cells[1][static_cast<std::size_t>(r)];
    // Only column 1 is searched, and only its first occurrence is replaced; column 0 keeps the
    // original line for matching.
    const std::size_t at = next.find(EditLang1.Text);
    if (at == std::string::npos) continue;
    next.replace(at, EditLang1.Text.size(), EditLang2.Text);
    // The "replace all" action is enabled only when some row actually changed.
    ButtonLangAll.Enabled = true;
  }
  EditLang1.Text.clear();
  EditLang2.Text.clear();
}
