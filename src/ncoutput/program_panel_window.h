#pragma once
// The program panel's widgets: the option bar, the program text, the bottom
// bar with "Создать", "Сохранить", the name and the extension, the floating
// format options box, and the six post-processor items as one exclusive
// action group (the window puts them into its "Постпроцессор" menu). It
// shows the form's state and forwards every user event to the form.
#include <QWidget>
#include <functional>

class QAction;
class QActionGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QToolButton;
class TFormaStringGrid;

class ProgramPanelWidget : public QWidget {
public:
  explicit ProgramPanelWidget(TFormaStringGrid& form, QWidget* parent = nullptr);

  // Reads the form's state and texts into the widgets.
  void refresh();
  // The post-processor items in menu order.
  const QList<QAction*>& postProcessorActions() const { return postActions_; }
  // Runs after every forwarded event, so that the hosting window can
  // refresh itself too; Esc in the program text calls ReturnToTable.
  std::function<void()> AfterHandler;
  std::function<void()> ReturnToTable;

protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void run(const std::function<void()>& handler);
  void layOutBottomBar();
  void placeOptionBox();
  void showMemo();

  TFormaStringGrid& Form;
  bool syncing_ = false;
  QPoint dragStart_;
  bool dragging_ = false;

  QWidget* TopBar = nullptr;
  QCheckBox* CheckBoxM8 = nullptr;
  QCheckBox* CheckBoxDepart = nullptr;
  QCheckBox* CheckBoxM0 = nullptr;
  QCheckBox* CheckBoxPlan = nullptr;
  QToolButton* SpeedButtonOption = nullptr;
  QLabel* PanelPlan = nullptr;
  QComboBox* ComboBoxLen = nullptr;
  QComboBox* ComboBoxDepart = nullptr;
  QComboBox* ComboBoxRapid = nullptr;
  QPlainTextEdit* MemoCnc = nullptr;
  QWidget* BottomBar = nullptr;
  QPushButton* ButtonProgramCreate = nullptr;
  QPushButton* ButtonProgramSave = nullptr;
  QLineEdit* EditProgramName = nullptr;
  QComboBox* ComboBoxExt = nullptr;

  QGroupBox* GroupBoxOption = nullptr;
  QCheckBox* CheckBoxIndex = nullptr;
  QCheckBox* CheckBoxInfo = nullptr;
  QCheckBox* CheckBoxBlock = nullptr;
  QCheckBox* CheckBoxDate = nullptr;
  QCheckBox* CheckBoxListe = nullptr;
  QCheckBox* CheckBoxGroup = nullptr;
  QCheckBox* CheckBoxTool = nullptr;
  QCheckBox* CheckBoxProcess = nullptr;
  QCheckBox* CheckBoxAll = nullptr;
  QCheckBox* CheckBoxReg = nullptr;
  QToolButton* SpeedButtonG33 = nullptr;
  QTableWidget* StringGridModif = nullptr;
  QPushButton* ButtonModivActiv = nullptr;
  QPushButton* ButtonOptionClose = nullptr;

  QActionGroup* PostGroup = nullptr;
  QList<QAction*> postActions_;
  std::vector<std::string> shownText_;
};
