#pragma once
// Process templates: text files of ready process rows that the operator
// inserts into the process table. A template keeps its surface and depth
// relative to the workpiece through the placeholders "{#1}" and "{#2}", which
// loading replaces by the heights the operator gives. Also the replacement
// panel that changes lines across all template files, and the one-time
// translation of the shipped German template folder.
#include <string>
#include <string_view>
#include <vector>

#include "ui/controls.h"

class ProcessTable;
class FolderServices;

namespace templates {

// The lines of a template of the table's rows Top..Bottom: per non-empty
// row "%", then "Header=cell" for every other non-empty cell (no LABEL),
// " {#1}" after CZ0 and " {#2}" after CZ2, and an empty line; without empty
// lines at the start or the end.
std::vector<std::string> TemplateLines(const ProcessTable& Table, int Top, int Bottom);

// The two heights z1 and z2 of the height question's input; false unless
// two values were read.
bool ReadHeights(std::string_view Input, double& Z1, double& Z2);
// What the height question offers before the operator has answered it.
inline constexpr const char* kNoHeights = "0 0";

// A template value with its placeholder replaced: "{#1}" makes the whole
// value z1, "{#2}" the number in front of it (0 when none) plus z2, both with
// 3 decimals; any other value stays.
std::string ApplyPlaceholders(const std::string& Value, double Z1, double Z2);

// Appends the rows of a template's lines to the table: "%" starts a row
// (a new one at the end unless the current row is empty), "KEY=value" goes
// into every column from 1 on whose upper-cased header is KEY, unknown keys
// are ignored; an empty first data row is removed afterwards and the last
// row made current.
void InsertTemplate(ProcessTable& Table, const std::vector<std::string>& Lines, double Z1, double Z2);

// The replacement panel's lines from the template files' lines, in five
// groups: OBJECT=, NAME=, TOOL=, CZ1=, CZ3= (compared trimmed and
// upper-cased), files and lines in order, each line once, lines ending with
// "=" left out.
std::vector<std::string> ReplacementLines(const std::vector<std::vector<std::string>>& FilesLines);

// One row of the replacement panel: a template line and its new text.
struct Replacement {
  std::string Line;
  std::string NewText;
};

// "Изменить все" ("Replace") on one file's lines: each line whose trimmed text equals a
// changed row's trimmed line becomes that row's new text (the first such
// row; a line changes at most once). True when a line changed.
bool ChangeTemplateLines(std::vector<std::string>& Lines, const std::vector<Replacement>& Rows);

// The translation of the template folder into Russian or English.
enum class Language { Russian, English };

// One line of a template with the text words of the table replaced in order:
// the line framed by blanks, the first occurrence of each word replaced, a
// process word (which ends with a blank) by its translation and one blank;
// the line changes only when the trimmed result differs from it.
std::string TranslateTemplateText(const std::string& Line, Language To);
// A file path with the first occurrence of each file word replaced.
std::string TranslateFilePath(const std::string& Path, Language To);
// A folder path with the first occurrence of each folder name replaced.
std::string TranslateFolderPath(const std::string& Path, Language To);

struct TranslationResult {
  bool Done = false;
  // The first file or folder that could not be written or renamed; the
  // translation goes on with the others.
  std::vector<std::string> Failed;
};

// Copies Source into Target (which must not exist) and translates the copy:
// the texts of its txt files, then the file names, then the folder names.
// Nothing is changed when the copy fails (Done false).
TranslationResult TranslateTemplateFolder(FolderServices& Folders, const std::string& Source,
                                          const std::string& Target, Language To);

}  // namespace templates

// The replacement panel and the template commands' control state in the
// process table window.
class TemplatePanel {
public:
  TemplatePanel();
  virtual ~TemplatePanel() = default;

  ui::Panel PanelLang;  // the replacement panel, hidden at start
  // Column 0 a template line unchanged, column 1 its new text.
  ui::StringGrid StringGridLang;
  ui::Edit EditLang1;  // text to find
  ui::Edit EditLang2;  // text to put in
  ui::Action SpeedButtonLang;  // "Заменить" ("Replace")
  ui::Action ButtonLangAll;    // "Изменить все" ("Replace"), enabled once something changed
  // The popup items "Сохранить" ("Save", row selection mode only) and
  // "Перевести" ("Translate into English").
  ui::Action ProcessesSave;
  ui::Action ProcessesTransl;
  // The last input of the height question (the hidden item's hint).
  std::string TempMusterInput;
  // The template files the replacement panel was filled from; its own list,
  // so that an interpreter run in between does not empty it.
  std::vector<std::string> TemplateFiles;
  // One file's lines while it is changed.
  std::vector<std::string> FileLines;

  // The panel's rows from StringGridLang, and back.
  std::vector<templates::Replacement> ReplacementRows() const;
  void SetReplacementRows(const std::vector<std::string>& Lines);
  // "Заменить" ("Replace") on the grid; empties both edit fields.
  void SpeedButtonLangClick();
  // Opening the cell editor of the grid.
  void StringGridLangEdited() { ButtonLangAll.Enabled = true; }
};
