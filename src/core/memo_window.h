#pragma once
#include <QWidget>

#include "ui/qt/form_window.h"

class QPlainTextEdit;
class QPushButton;
class TFormaMemo;

class TFormaMemoWindow : public ui::qt::FormWindow<QWidget> {
public:
  explicit TFormaMemoWindow(TFormaMemo& form, QWidget* parent = nullptr);
  void refresh() override;

protected:
  void showEvent(QShowEvent* e) override;
  void hideEvent(QHideEvent* e) override;
  void changeEvent(QEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

private:
  // The buttons take the widths the form gives them, Save at the left and
  // Close at the right of the strip.
  void PlaceButtons();

  TFormaMemo& Form;
  QPlainTextEdit* Memo = nullptr;
  QWidget* Panel = nullptr;
  QPushButton* ButtonSave = nullptr;
  QPushButton* ButtonClose = nullptr;
  // Set while refresh writes the form's text into the memo, which is no
  // typing of the user.
  bool Loading = false;
};
