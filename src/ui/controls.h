#pragma once
// State records of controls that the forms' algorithms read or write as data.
// They keep the control's name in the form (`ActionEdit.Tag`,
// `ComboBoxTool.ItemIndex`, `OpenDialog.FileName`); the window shows them.
#include <algorithm>
#include <string>
#include <vector>

namespace ui {

// An action, menu item or speed button.
struct Action {
  int Tag = 0;
  bool Enabled = true;
  bool Checked = false;
  bool Visible = true;
  std::string Caption;  // only for captions that code reads back
};

struct ComboBox {
  std::vector<std::string> Items;
  int ItemIndex = -1;
  std::string Text;
  bool Enabled = true;
  bool Visible = true;
  int Tag = 0;
};

struct CheckBox {
  bool Checked = false;
  bool Enabled = true;
};

struct Edit {
  std::string Text;
  bool Enabled = true;
  int Tag = 0;
};

// An open or save dialog: the start folder and the file name it keeps between
// runs; Filter lists "Description|*.ext|…" pairs, FilterIndex counts from 1.
struct FileDialog {
  std::string FileName;
  std::string InitialDir;
  std::string Filter;
  std::string DefaultExt;
  std::string Title;
  int FilterIndex = 1;

  // Starts afresh in Folder: no file name chosen.
  void StartIn(const std::string& Folder) {
    FileName.clear();
    InitialDir = Folder;
  }
};

// A scroll bar: its range, position and whether it has the input focus.
struct ScrollBar {
  int Min = 0;
  int Max = 100;
  int Position = 0;
  // The steps of an arrow and of a click beside the thumb.
  int SmallChange = 1;
  int LargeChange = 10;
  int Tag = 0;
  bool Enabled = true;
  bool Visible = true;
  bool Focused = false;
};

// A progress bar: its range, position, whether it is shown, and its tag.
struct ProgressBar {
  int Min = 0;
  int Max = 100;
  int Position = 0;
  bool Visible = false;
  int Tag = 0;
};

// A panel or group box: shown or hidden, where it stands, and its tag.
struct Panel {
  bool Visible = true;
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
  int Tag = 0;
  std::string Caption;
  bool Enabled = true;
  // Only for hints that code writes and reads back.
  std::string Hint;
};

// A list box: its items, the selected one (-1 none) and its tag.
struct ListBox {
  std::vector<std::string> Items;
  int ItemIndex = -1;
  int Tag = 0;
  bool Visible = true;
  bool Enabled = true;

  void Clear() {
    Items.clear();
    ItemIndex = -1;
  }
};

// A list box with a tick box per item.
struct CheckListBox {
  std::vector<std::string> Items;
  std::vector<bool> Checked;  // one per item
  int ItemIndex = -1;
  bool Visible = true;
  bool Enabled = true;

  void Add(const std::string& item, bool checked) {
    Items.push_back(item);
    Checked.push_back(checked);
  }
  void Clear() {
    Items.clear();
    Checked.clear();
    ItemIndex = -1;
  }
};

// A string grid: cells addressed Cells[column][row], the current cell (Col,
// Row), the fixed columns and rows at the top left, the column widths and the
// grid's own width in pixels.
struct StringGrid {
  std::vector<std::vector<std::string>> Cells;
  int ColCount = 0;
  int RowCount = 0;
  int FixedCols = 1;
  int FixedRows = 1;
  int Col = 1;
  int Row = 1;
  int Tag = 0;
  int DefaultColWidth = 64;
  int DefaultRowHeight = 24;
  std::vector<int> ColWidths;
  int Width = 0;

  // Sets the counts; cells and widths that still exist keep their values,
  // new cells are empty and new columns take the default width.
  void SetSize(int cols, int rows) {
    ColCount = std::max(cols, 0);
    RowCount = std::max(rows, 0);
    Cells.resize(static_cast<std::size_t>(ColCount));
    for (auto& column : Cells) column.resize(static_cast<std::size_t>(RowCount));
    ColWidths.resize(static_cast<std::size_t>(ColCount), DefaultColWidth);
  }
  bool ValidCell(int c, int r) const { return c >= 0 && c < ColCount && r >= 0 && r < RowCount; }
};

// A font as the font dialog chooses it: the face, the height in pixels
// (negative for the height of the characters alone, positive for the whole
// line, as the toolkit counts) and the style.
struct Font {
  std::string Name;
  int Height = 0;
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
  bool StrikeOut = false;
  friend bool operator==(const Font&, const Font&) = default;
};

// A multi-line text box.
struct Memo {
  std::vector<std::string> Lines;
  bool Enabled = true;
  bool Visible = true;
  bool Modified = false;
};


}  // namespace ui
