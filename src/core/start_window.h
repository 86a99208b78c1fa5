/*
 * The Qt dialog for TFormaStart, holding a reference to that form, which must therefore outlive
 * the window, and its own combo box.
 */
#pragma once
#include <QDialog>

#include "ui/qt/form_window.h"

class QComboBox;
class TFormaStart;

class TFormaStartWindow : public ui::qt::FormWindow<QDialog> {
public:
  explicit TFormaStartWindow(TFormaStart& form, QWidget* parent = nullptr);
  void refresh() override;

protected:
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void reject() override;

private:
  TFormaStart& Form;
  QComboBox* ComboBoxStart;
};
