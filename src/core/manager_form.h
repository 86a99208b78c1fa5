#pragma once
// The file manager: every file of one type below a folder, narrowed by texts
// that a name must and must not contain, opened in the window that reads it;
// and the history of the folders scanned, kept in Path.txt.
#include <string>
#include <vector>

#include "core/folders.h"
#include "ui/controls.h"
#include "ui/form.h"

class TFormaManager : public ui::Form {
public:
  TFormaManager();

  // The folder last scanned, and the full names of every file that scan found.
  std::string CurrentFolder;
  std::vector<std::string> FoundFiles;
  // Program folder + "Path.txt".
  std::string HistoryFile;

  // ---- Controls ----

  // The history folders.
  ui::ComboBox ComboBoxDirctory;
  ui::ListBox ListBox;
  int ListBoxFontSize = 14;
  // Must contain, must not contain, and the count (read-only).
  ui::Edit LabelEditTrue, LabelEditFalse, LabelEditCount;
  // The file type: "", "dxf", "pdf", "zo", "step", "stl", "stp", "txt".
  ui::ComboBox ComboBoxExt;
  ui::Action ButtonDirectory, FileOpen, ClientAdd, ClientClear, DirectFiles;
  // Tag 1 while the history is rebuilt from the list; 0 cancels that run.
  ui::ProgressBar ProgressBar;
  // Holds the filter fields and the type box; disabled while a scan runs,
  // and enabling it cancels the scan.
  ui::Panel Panel;
  // The list shows the hourglass while a scan runs.
  bool Hourglass = false;
  // The window gives the list the focus at its next refresh.
  bool ListFocusRequest = false;

  static constexpr int MinWidth = 600;
  static constexpr int MinHeight = 400;
  // Entries between two pumps of a scan.
  static constexpr int ScanBatch = 500;
  static constexpr int HistoryLimit = 20;

  // ---- Services of other windows ----

  // The recursive file search of the program's folder services.
  static bool FindFilesRecursive(const std::string& Folder, const std::string& Extension,
                                 std::vector<std::string>& List) {
    return FolderServices::FindFilesRecursive(Folder, Extension, List);
  }
  // Selects the type that equals Extension (trimmed, any case) without a
  // scan; nothing when no type matches.
  void PresetExtension(const std::string& Extension);
  // Ends a history run and a scan; true when a scan was running.
  bool CancelScan();

  // ---- Handlers ----

  void FormCreate() override;
  void FormDestroy() override;
  void HandleFormCommand(int code) override;
  void LanguageChanged(const ui::LanguageChange& change) override;

  // Scans a folder chosen in the folder dialog.
  void ButtonDirectoryClick();
  // A history entry was chosen: scans it.
  void ComboBoxDirctorySelect();
  void ComboBoxDirctoryDropDown();
  void ComboBoxDirctoryCloseUp();
  // A type was chosen: rescans the current folder when the list has files.
  void ComboBoxExtChange();
  // The text filter; also the change of both filter fields.
  void ActionSelectExecute();
  void ListBoxDblClick();
  // Opens the selected file ("Открыть файл", "Open file").
  void ActionAutoExecute();
  void DirectFilesClick();
  void ClientAddClick();
  void ClientClearClick();
  // Enables the pop-up menu's items for what there is.
  void PopupMenuPopup();
  void ListBoxMouseDown();
  void FormMouseMove();
  void FormKeyDown(int& Key);
  void FormClose();
  // Ctrl with the wheel over the list: Forward is a turn away from the user.
  void ListBoxMouseWheel(bool Ctrl, bool Forward);

  // Whether Folder is in the history (trimmed, any case).
  bool IsFolderInHistory(const std::string& Folder) const;

  static const ui::HandlerTable<TFormaManager>& Handlers();

private:
  enum class ScanStart { Dialog, History, Rescan };
  void ScanFolder(ScanStart Start);
  // The text of "could not write" in the language last set.
  std::string writeFailed_;
};
