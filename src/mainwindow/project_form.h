#pragma once
// The main window's project: the project file, New, Open, Save and the
// default folders, the repaint chain that recompiles the project, and
// closing the window.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "contours/compile_state.h"
#include "mainwindow/panels_form.h"
#include "ui/controls.h"
#include "ui/timer.h"

class TFormaGeom;

class MainProjectForm : public MainPanelsForm {
public:
  // The open project's file; the caption shows it and Save writes to it.
  std::string ProjectFileName;
  // Unsaved changes in the process table or the project settings.
  bool ProjectModified = false;
  // Work text of many operations; the repaint chain joins the contour texts in it.
  std::vector<std::string> ScratchText;

  // ---- Controls ----

  // The File menu.
  ui::Action Files, FilesNew, FilesOpen, PManager, FilesSave, FilesSaveAs, FilesFolder, FilesFolderProject,
      FilesFolderProgram, FilesFolderTemplate, FilesExit, ViewProgram;
  // The project type items under File, New; their captions hold the hints
  // "Mill" and "Turn" that Settings.ini stores. The item clicked last has
  // tag 1 and is checked.
  ui::Action ProcessTypMill;
  ui::Action ProcessTypTurn;
  // The pop-up menu's and the toolbar's project commands.
  ui::Action ActionNew, ActionOpen, ActionManager, SpeedButtonSave, SpeedButtonSettings;
  // The toolbar's buttons of the project's other windows.
  ui::Action SpeedButtonProcess, SpeedButtonTable, SpeedButtonDxf, SpeedButtonSketch, SpeedButtonModel;
  // Projects are opened and saved in PathProject, NC programs opened in
  // PathProgram.
  ui::FileDialog OpenDialog;
  ui::FileDialog SaveDialog;
  ui::FileDialog OpenDialogISO;

  ui::Timer TimerRepaint;    // 300 ms, armed at creation: the repaint chain
  ui::Timer TimerDrawModus;  // 100 ms: fit the view after a project was opened
  // The store's generation after the last whole compilation of the contour
  // texts (and the program run on it); 0 for none.
  std::uint64_t CompiledGeneration = 0;

  // ---- Repaint chain ----

  // The one entry to the repaint chain: arms the repaint tick, marks the
  // project modified when asked (1), repaints at once.
  void RefreshView(int modified) override;
  // The repaint tick: recompile all contours, then run the process table.
  void TimerRepaintTimer();
  // Compiles the text of every contour slot, with the project's
  // transformation lines while the project settings ask for them.
  CompileStatus RebuildGeometryFromContourTexts(std::string& error);
  // True while the contour store holds the last whole compilation of the
  // contour texts, nothing freed or replaced since.
  bool ContoursCompiled() const;
  // Appends "%n", the lines and an empty line for every contour slot n that
  // holds text, in slot order.
  static void JoinContourTexts(const TFormaGeom& geom, std::vector<std::string>& lines);
  // The transformation lines among project settings lines, trimmed and in
  // lower case: "//" ends them, a line starting with "/" is skipped.
  static std::vector<std::string> CollectTransformLines(const std::vector<std::string>& settingsLines);
  void TimerDrawModusTimer();

  // ---- Project file ----

  // The lines of the project file: "{Zarno}", the settings part (at least
  // the line "..."), the processing part with one "N=" line at the start of
  // every non-empty row, the geometry part; no empty line among them.
  std::vector<std::string> ProjectFileLines();
  // Writes the project file; false, with nothing written, while the project
  // type is 0. A failed write says so and keeps the modified flags and the
  // old file; only a written file clears them.
  bool WriteProjectFile(const std::string& FileName);
  // The settings part into ProjectSettingsList; false when the file is
  // missing, does not begin with "{Zarno}" or its settings part holds no line.
  bool ReadProjectSettings(const std::string& FileName);
  bool ReadProjectSettingsLines(const std::vector<std::string>& Lines);
  // The project type and the process table from the processing part; the
  // table stays as it was when a marker is missing.
  void ReadProjectProcessing(const std::string& FileName);
  void ReadProjectProcessingLines(const std::vector<std::string>& Lines);
  // Reads a project into the reset window. False when the file is missing,
  // unreadable (which is said, with the path) or refused; the window then
  // has no project file.
  bool OpenProjectFile(const std::string& FileName);
  // Whether FileName reads and starts as a project file; tells why not.
  bool ProjectFileReadable(const std::string& FileName);
  // Writes a modified project as a new recovery copy beside its file,
  // "<name>.recovery-YYYYMMDD-HHMMSS.zo" (Project/recovery-… without a name),
  // never over an earlier copy, and notes it for the next start; the
  // project's file stays as it is. A copy that cannot be written is told on
  // standard error with its path. False when nothing needed writing or the
  // write failed.
  bool WriteRecoveryCopy();
  // The recovery copies noted since they were last told that still exist;
  // the note is gone afterwards, so each is told once.
  static std::vector<std::string> TakeRecoveryCopies();

  // ---- Project commands ----

  // Empties the whole project state of the window and fits the view.
  void ResetProject();
  // Adapts menus, buttons, panels and the process table to ProjectType.
  void EnableUiForProcessType();
  // Sets up a project of the type (2 turning, 3 milling; 0 none) as New
  // does after its reset: no settings lines, the process table for the
  // type, the window adapted to it.
  void StartProject(int type);
  // The Save commands' enabling (the process table window's Save button
  // too): Save while something is unsaved, Save As with a project.
  void EnableSaveCommands();
  // True when the project or the contours hold unsaved changes.
  bool ProjectUnsaved() const;
  void SetUpProjectDialogs();
  // A click on a project type item also records the type in the settings, so
  // that a later language switch keeps it and Settings.ini saves it.
  void ProcessTypMillClick();
  void ProcessTypTurnClick();
  // Chaining a drawing before any project: asks whether to start a milling
  // (Yes) or turning (No) project, as File, New would, and keeps the pick to
  // chain from; false when the user cancels.
  bool ProjectForChaining() override;
  void ActionNewExecute();
  // Opens a project: the file dialog, or the hint text while ActionOpen's
  // tag is 1.
  void ActionOpenExecute();
  void FilesSaveClick() override;
  void FilesSaveAsClick();
  // Shows the file manager for projects, in front.
  void ActionManagerExecute();
  void FilesFolderProjectClick();
  void FilesFolderProgramClick();
  void FilesFolderTemplateClick();
  // Shows an NC program file: asks for it in PathProgram, reads it in place
  // of the tool path and fits the view to it. The program read stays shown
  // until the next repaint tick runs the process table again.
  void ViewProgramClick();
  std::vector<std::string>& ScratchTextList() override { return ScratchText; }
  void SpeedButtonSaveClick() { FilesSaveClick(); }
  // Shows the project settings window with the settings lines in its memo.
  void SpeedButtonSettingsClick();
  // Show or hide the process table and the contour table (one that another
  // window lies over comes to the front instead); show the sketch and DXF
  // windows modally.
  void SpeedButtonProcessClick();
  void SpeedButtonTableClick();
  bool ShownInFront(const ui::Form& form) const;
  void SpeedButtonSketchClick();
  void SpeedButtonDxfClick();
  // "Модель" ("Model"): the model window shown modally, on its own contour list.
  void SpeedButtonModelClick();

  // ---- Closing ----

  // True when the window may close: asks before a modified project is dropped.
  bool FormCloseQuery();
  void FormClose();
  // Closes the window as File, Exit does.
  void Close();
  void FilesExitClick();
  // Set by the window: closes it through its close event, which asks
  // FormCloseQuery. Without a window Close() asks directly.
  std::function<void()> CloseWindow;

  static const ui::HandlerTable<MainProjectForm>& ProjectHandlers();

protected:
  MainProjectForm();
};
