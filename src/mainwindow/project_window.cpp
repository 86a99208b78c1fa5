// The main window's project: the Files menu, the buttons that save the
// project and open its settings, and the buttons that show the other
// windows.
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>
#include <tuple>
#include <utility>

#include "mainwindow/main_form.h"
#include "mainwindow/main_window_parts.h"
#include "ui/qt/binder.h"

void BuildProjectWindow(MainWindowPlaces& at) {
  TForma& form = at.form;
  ui::qt::Binder& b = at.b;
  const auto item = [&](QMenu* menu, const char* name, ui::Action& state, const char* design) {
    menu->addAction(b.action(name, &state, design));
  };
  QAction* open = b.action("ActionOpen", &form.ActionOpen, "Открыть");
  QAction* manager = b.action("ActionManager", &form.ActionManager, "Менеджер файлов");
  b.action("ActionNew", &form.ActionNew, "Создать");

  QMenu* files = b.menu(at.menuBar, "Files", &form.Files, "Файл");
  QMenu* filesNew = b.menu(files, "FilesNew", &form.FilesNew, "Создать");
  item(filesNew, "ProcessTypTurn", form.ProcessTypTurn, "Точить");
  item(filesNew, "ProcessTypMill", form.ProcessTypMill, "Фрезеровать");
  files->addMenu(filesNew);
  files->addAction(b.itemFor("FilesOpen", &form.FilesOpen, open));
  files->addAction(b.itemFor("PManager", &form.PManager, manager));
  item(files, "FilesSave", form.FilesSave, "Сохранить");
  item(files, "FilesSaveAs", form.FilesSaveAs, "Сохранить как...");
  QMenu* folder = b.menu(files, "FilesFolder", &form.FilesFolder, "Установить путь к папке");
  item(folder, "FilesFolderProject", form.FilesFolderProject, "К проектам");
  item(folder, "FilesFolderProgram", form.FilesFolderProgram, "К программам");
  item(folder, "FilesFolderTemplate", form.FilesFolderTemplate, "К процессам");
  files->addMenu(folder);
  item(files, "ViewProgram", form.ViewProgram, "Показать управляющие программы");
  files->addSeparator();
  item(files, "FilesExit", form.FilesExit, "Завершить");

  // The buttons that show the other windows show their hint as their text.
  for (const auto& [name, state, design] : std::initializer_list<std::tuple<const char*, ui::Action*, const char*>>{
           {"SpeedButtonProcess", &form.SpeedButtonProcess, "Процессы"},
           {"SpeedButtonTable", &form.SpeedButtonTable, "Геометрия"},
           {"SpeedButtonDxf", &form.SpeedButtonDxf, "DXF формат"},
           {"SpeedButtonSketch", &form.SpeedButtonSketch, "Эскиз"},
           {"SpeedButtonModel", &form.SpeedButtonModel, "Модель"}})
    b.showHintAsText(MainButton(b, at.toolBar, name, *state, design, false, design));
  MainButton(b, at.toolBar, "SpeedButtonSave", form.SpeedButtonSave, "⇩", false, "Сохранить");
  MainButton(b, at.rightPanel, "SpeedButtonSettings", form.SpeedButtonSettings, "⚙", false, "Настройки");
}
