#pragma once
#include <QMainWindow>

#include "ui/qt/form_window.h"
#include "ui/qt/window_parts.h"

class QListWidget;
class QMenu;
class QTableView;
class TFormaGeom;
class ContourGridModel;

// The contour table: the grid of contours, its pop-up menu and the recycle
// bin that covers the grid while it is shown.
class TFormaGeomWindow : public ui::qt::FormWindow<QMainWindow> {
public:
  explicit TFormaGeomWindow(TFormaGeom& form, QWidget* parent = nullptr);
  ~TFormaGeomWindow() override;
  void refresh() override;
  void setFocus() override;

protected:
  bool event(QEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void hideEvent(QHideEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

private:
  void resizeColumns();
  void showCurrentCell();

  TFormaGeom& Form;
  ContourGridModel* Model;
  QTableView* StringGrid;
  QListWidget* ListBox;
  QMenu* PopupMenu;
  ui::qt::GridRowDrag rowDrag_;
};
