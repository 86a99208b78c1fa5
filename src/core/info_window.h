/*
 * Declares the Qt dialog that shows a TFormaInfo form, held by reference, with three labels and an
 * exit button; it overrides refresh, showing, key presses and reject.
 */
#pragma once
#include <QDialog>

#include "ui/qt/form_window.h"

class QLabel;
class QPushButton;
class TFormaInfo;

class TFormaInfoWindow : public ui::qt::FormWindow<QDialog> {
public:
  explicit TFormaInfoWindow(TFormaInfo& form, QWidget* parent = nullptr);
  void refresh() override;

protected:
  void showEvent(QShowEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void reject() override;

private:
  TFormaInfo& Form;
  QLabel* VersionTitle;
  QLabel* ImageProduct;
  QLabel* StaticTextRights;
  QPushButton* SpeedButtonExit;
};
