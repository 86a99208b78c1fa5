#pragma once
#include <QMainWindow>
#include <functional>
#include <memory>
#include <vector>

#include "ui/qt/form_window.h"
#include "ui/qt/window_parts.h"

class TFormaModel;
class ModelGlView;
class QComboBox;
class QFrame;
class QLineEdit;
class QListWidget;
class QMenu;
class QOpenGLWidget;
class QProgressBar;
class QScrollBar;
class QWidget;
namespace ui {
struct CheckListBox;
struct Panel;
}

class TFormaModelWindow : public ui::qt::FormWindow<QMainWindow> {
public:
  explicit TFormaModelWindow(TFormaModel& form, QWidget* parent = nullptr);
  ~TFormaModelWindow() override;

  void refresh() override;
  // The main window's modal run: the look that FormShow asks for is taken
  // before the window shows.
  void runModal() override;
  // The 3D view; nullptr when no OpenGL context could be made (the window
  // then shows why instead).
  QOpenGLWidget* View() const;
  // Why there is no view ("" when there is one).
  const QString& NoViewReason() const { return NoViewReason_; }
  // The view, or what shows instead of it.
  QWidget* ViewArea() const { return ViewArea_; }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  bool event(QEvent* e) override;

private:
  class Area;
  void buildMenus();
  void buildToolBar();
  void buildToolBoxes();
  void buildSides();
  void areaResized();
  void applyWindowFlags();
  void showLists();
  // A tick of the user in a check list goes into its record, then the handler runs.
  void followTicks(QListWidget* list, ui::CheckListBox& record, std::function<void()> handler);
  void mouseOnView(QEvent* event);

  TFormaModel& Form;
  ModelGlView* View_ = nullptr;
  QWidget* ViewArea_ = nullptr;
  QString NoViewReason_;
  Area* Area_ = nullptr;
  QMenu* PopupMenu = nullptr;
  QLineEdit* FocusHolder = nullptr;
  QLineEdit* InfoLine = nullptr;
  QLineEdit* AngleEdit = nullptr;
  QProgressBar* Progress = nullptr;
  QComboBox* ColorSelector = nullptr;
  QFrame* ColorPreview = nullptr;
  QScrollBar* ScaleX = nullptr;
  QWidget* FacePanel = nullptr;
  QListWidget* ShellList = nullptr;
  QListWidget* FaceList = nullptr;
  QListWidget* DrillList = nullptr;
  QLineEdit* DrillEdit = nullptr;
  std::vector<QScrollBar*> ColorBars;
  // The five boxes that float over the view, with their records.
  std::vector<std::pair<QWidget*, ui::Panel*>> Boxes;
  ui::qt::LaterControls Later;
  bool reducedIcons_ = false;
  bool onTop_ = false;
  bool fullScreen_ = false;
};
