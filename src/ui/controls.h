#pragma once
// State records of controls that the forms' algorithms read or write as data.
// They keep the control's name in the form (`ActionEdit.Tag`,
// `ComboBoxTool.ItemIndex`, `OpenDialog.FileName`); the window shows them.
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
};

struct CheckBox {
  bool Checked = false;
  bool Enabled = true;
};

struct Edit {
  std::string Text;
  bool Enabled = true;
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
};

// A scroll bar: position within Min..Max.
struct ScrollBar {
  int Position = 0;
  int Min = 0;
  int Max = 100;
  int Tag = 0;
  bool Enabled = true;
  bool Visible = true;
};

// A multi-line text box.
struct Memo {
  std::vector<std::string> Lines;
  bool Enabled = true;
  bool Visible = true;
  bool Modified = false;
};

// A panel or group box: placed by the form's own layout code, shown or hidden
// by the algorithms; Caption only where code reads it back.
struct Panel {
  bool Visible = true;
  bool Enabled = true;
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
  int Tag = 0;
  std::string Caption;
};

}  // namespace ui
