/*
 * Declares the Qt dialog that shows a TFormaInput form, held by reference, with a question label,
 * the edit, the button strip and its two buttons. It overrides showing, resizing, key filtering,
 * accept and reject to keep the widgets and the form in step.
 */
#pragma once
#include <QDialog>

#include "ui/qt/form_window.h"

class QLabel;
class QLineEdit;
class QPushButton;
class TFormaInput;

class TFormaInputWindow : public ui::qt::FormWindow<QDialog> {
public:
  explicit TFormaInputWindow(TFormaInput& form, QWidget* parent = nullptr);
  ~TFormaInputWindow() override;
  void refresh() override;
  void setVisible(bool visible) override;

protected:
  bool event(QEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;
  void accept() override;
  void reject() override;

private:
  void placeCaret();
  void reportSelection();
  void layoutButtons();

  TFormaInput& Form;
  QLabel* PanelInfo;
  QLineEdit* Edit;
  QWidget* Panel0;
  QPushButton* ButtonOk;
  QPushButton* ButtonCancel;
};
