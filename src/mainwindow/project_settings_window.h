#pragma once
#include <QWidget>

#include "ui/qt/form_window.h"

class QPlainTextEdit;
class QPushButton;
class QToolButton;
class QAction;

class TFormaProjectSettings;

class TFormaProjectSettingsWindow : public ui::qt::FormWindow<QWidget> {
public:
  explicit TFormaProjectSettingsWindow(TFormaProjectSettings& form, QWidget* parent = nullptr);

  void refresh() override;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

private:
  TFormaProjectSettings& Form;
  QPushButton* SpeedButtonParam = nullptr;
  QPlainTextEdit* MemoParam = nullptr;
  QToolButton* SpeedButtonActiv = nullptr;
  QAction* ActionDelete = nullptr;
  // Set while refresh writes the form's text into the memo, which is no
  // change by the user.
  bool Loading = false;
};
