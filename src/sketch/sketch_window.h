#pragma once
#include <QMainWindow>
#include <array>

#include "ui/qt/form_window.h"

class QLabel;
class QLineEdit;
class QMenu;
class TFormaSketch;

// The sketch editor's window: the drawing over the whole client area above
// the status bar, the tool and selection bars over its top.
class TFormaSketchWindow : public ui::qt::FormWindow<QMainWindow> {
public:
  explicit TFormaSketchWindow(TFormaSketch& form, QWidget* parent = nullptr);
  void refresh() override;

  // The drawing area, for painting and for tests.
  QWidget* canvas() const { return Canvas; }

protected:
  void resizeEvent(QResizeEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

private:
  void refreshOwn();
  void showStatus();

  TFormaSketch& Form;
  QWidget* Client = nullptr;
  QWidget* Canvas = nullptr;
  QWidget* ToolBar = nullptr;
  QWidget* SelectionBar = nullptr;
  QLineEdit* Edit = nullptr;
  QLineEdit* EditFocus = nullptr;
  QMenu* PopupMenu = nullptr;
  std::array<QLabel*, 5> StatusPanels{};
};
