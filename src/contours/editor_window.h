#pragma once
#include <QMainWindow>
#include <array>

#include "ui/qt/form_window.h"

class QAction;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QScrollBar;
class QToolButton;
class TFormaEditor;

namespace ui {
struct Action;
struct Panel;
}  // namespace ui

// The contour editor: tool bar, Save strip, text panel with the ISO output,
// the drawing area, the status bar and the floating colour and island
// panels, over the whole client area of which the preview is drawn.
class TFormaEditorWindow : public ui::qt::FormWindow<QMainWindow> {
public:
  explicit TFormaEditorWindow(TFormaEditor& form, QWidget* parent = nullptr);
  ~TFormaEditorWindow() override;
  void refresh() override;
  void runModal() override;
  void setFocus() override;

  // The drawing area, for painting and for tests.
  QWidget* canvas() const { return Canvas; }

protected:
  bool event(QEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

private:
  // A flat tool button of the window's size.
  QToolButton* makeButton(QWidget* parent, const char* name, ui::Action& state, const QString& glyph,
                          ui::qt::Check check = ui::qt::Check::None);
  void refreshOwn();
  void placePanels();
  bool groupBoxMouse(QGroupBox* box, ui::Panel& panel, QEvent* e);

  TFormaEditor& Form;
  QWidget* Client = nullptr;
  QWidget* Canvas = nullptr;
  QWidget* ToolBarWindow = nullptr;
  QWidget* PanelSave = nullptr;
  QWidget* PanelMemo = nullptr;
  QWidget* PanelIso = nullptr;
  QWidget* PanelTool = nullptr;
  QFrame* Splitter = nullptr;
  QPlainTextEdit* Memo = nullptr;
  QPlainTextEdit* MemoIso = nullptr;
  QPlainTextEdit* MemoTemplate = nullptr;
  QLineEdit* EditIndex = nullptr;
  QLineEdit* EditFocus = nullptr;
  QComboBox* ComboBoxTool = nullptr;
  QComboBox* ComboBoxColor = nullptr;
  QComboBox* ComboBoxView = nullptr;
  QComboBox* ComboBoxSelect = nullptr;
  QComboBox* ComboBoxInsel_K = nullptr;
  QComboBox* ComboBoxInsel_D = nullptr;
  QComboBox* ComboBoxInsel_A = nullptr;
  QScrollBar* ScrollBarInsel = nullptr;
  QScrollBar* ScrollBarIndex = nullptr;
  QScrollBar* ScrollBarColorR = nullptr;
  QScrollBar* ScrollBarColorG = nullptr;
  QScrollBar* ScrollBarColorB = nullptr;
  QFrame* PanelColor = nullptr;
  QGroupBox* GroupBoxColor = nullptr;
  QGroupBox* GroupBoxInsel = nullptr;
  QListWidget* CheckListBoxInsel = nullptr;
  QToolButton* SpeedButtonCaption = nullptr;
  QPushButton* SpeedButtonSave = nullptr;
  QMenu* PopupMenuDefault = nullptr;
  QMenu* PopupMenuColor = nullptr;
  std::array<QLabel*, 6> StatusPanels{};
  int splitterGrab_ = -1;
};
