#pragma once
#include <QWidget>
#include <string>
#include <vector>

#include "ui/qt/form_window.h"

class QComboBox;
class QListWidget;
class QMenu;
class QProgressBar;
class TFormaManager;

class TFormaManagerWindow : public ui::qt::FormWindow<QWidget> {
public:
  explicit TFormaManagerWindow(TFormaManager& form, QWidget* parent = nullptr);
  void refresh() override;

protected:
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

private:
  TFormaManager& Form;
  QComboBox* ComboBoxDirctory;
  QListWidget* ListBox;
  QWidget* Panel;
  QProgressBar* ProgressBar;
  QMenu* PopupMenu;
  // The names the list widget shows, so that a refresh rebuilds it only when
  // they changed.
  std::vector<std::string> shownItems_;
};
