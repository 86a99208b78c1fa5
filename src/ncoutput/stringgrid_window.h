#pragma once
#include <QMainWindow>
#include <map>

#include "ui/qt/form_window.h"
#include "ui/qt/window_parts.h"

class QAction;
class QLabel;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QTableView;
class QWidget;
class TFormaStringGrid;
class ProcessGridModel;

// The process table window: the grid of processes with its toolbar, pop-up
// menu and column help line, and the overlays shown one at a time over it
// (recycle bin, program panel, tool library, tool summary, template line
// replacement).
class TFormaStringGridWindow : public ui::qt::FormWindow<QMainWindow> {
public:
  explicit TFormaStringGridWindow(TFormaStringGrid& form, QWidget* parent = nullptr);
  ~TFormaStringGridWindow() override;
  void refresh() override;
  void setFocus() override;

protected:
  bool event(QEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

private:
  // The window's look of the binder's controls.
  QWidget* button(QWidget* parent, const char* name, ui::Action& state, const QString& glyph, bool checkable,
                  const char* design = "");
  QWidget* comboBox(QWidget* parent, const char* name, ui::ComboBox& state, const char* hint);
  QWidget* edit(QWidget* parent, const char* name, ui::Edit& state, const char* hint);
  QTableView* grid(QWidget* parent, const char* name, ui::StringGrid& state, bool editable, bool titles);
  void buildProgramPanel(QWidget* parent);
  void buildToolAndTemplatePanels(QWidget* parent);
  // The program panel's, the templates' and the tools' events beyond the
  // handler table (program_panel_window.cpp), and what refresh shows of them.
  void connectPanels();
  void refreshOwn();
  void refreshPanels();
  QLabel* PlanMark = nullptr;
  // Watches the program panel's widgets for connectPanels; it goes first
  // when the window goes, as the widgets it watches send their last events
  // after this window's own parts are gone.
  QObject* PanelHook = nullptr;
  void showCurrentCell();
  void applyWidths();
  void measureGrid();
  bool gridKey(QKeyEvent* e, int& key);
  bool binKey(int& key);

  TFormaStringGrid& Form;
  std::map<QTableView*, ProcessGridModel*> Models;
  QWidget* ToolBar = nullptr;
  QTableView* StringGrid = nullptr;
  QTableView* StringGridAbort = nullptr;
  QTableView* StringGridSelect = nullptr;
  QLabel* PanelInfo = nullptr;
  QPlainTextEdit* MemoCnc = nullptr;
  QListWidget* ListBoxToolLoad = nullptr;
  QMenu* PopupMenu = nullptr;
  QMenu* PopupMenuTool = nullptr;
  QAction* EscapeToTable = nullptr;
  ui::qt::GridRowDrag rowDrag_;
};
