#pragma once
#include <QImage>
#include <QMainWindow>
#include <array>
#include <map>
#include <string>
#include <vector>

#include "ui/qt/form_window.h"

class TForma;
class QAction;
class QMenu;
class QWidget;
class QLabel;

namespace ui {
struct Action;
struct Panel;
}  // namespace ui

class TFormaWindow : public ui::qt::FormWindow<QMainWindow> {
public:
  explicit TFormaWindow(TForma& form, QWidget* parent = nullptr);
  ~TFormaWindow() override;

  // The main window appears maximised, never smaller than 800 x 600.
  void show() override;
  void refresh() override;

  // The view picture and the picture of the milling simulation, as large as
  // the client area.
  QImage DrawBitmap;
  QImage SimulationBitmap;

protected:
  void closeEvent(QCloseEvent* e) override;
  void showEvent(QShowEvent* e) override;

private:
  class View;
  friend class View;

  // The view was resized: the form lays out and the pictures follow.
  void viewResized();
  void placePanels();
  void refreshStatusBar();

  QAction* action(const char* name, ui::Action& state, const char* design = "");
  QAction* item(const char* name, ui::Action& state, const char* design = "");
  QMenu* menu(QWidget* parent, const char* name, ui::Action* state, const char* design);
  QWidget* button(QWidget* parent, const char* name, ui::Action& state, const QString& glyph, bool checkable,
                  const char* design = "");
  QWidget* panel(QWidget* parent, const char* name, ui::Panel& state, bool groupBox, const char* design = "");
  void connectHandler(QObject* control, const char* name);

  TForma& Form;
  View* ViewArea = nullptr;
  QWidget* ToolBar = nullptr;
  QWidget* LeftPanel = nullptr;
  QWidget* RightPanel = nullptr;
  QWidget* Status = nullptr;
  std::array<QLabel*, 8> StatusPanels{};

  // Every named control with the form's record it shows.
  struct Bound {
    QObject* control;
    ui::Action* action;
    ui::Panel* panel;
  };
  std::multimap<std::string, Bound> Controls;
  // Labels of the labelled edits, by the edit's name.
  std::map<std::string, QLabel*> EditLabels;
};
