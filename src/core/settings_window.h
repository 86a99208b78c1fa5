#pragma once
#include <QMainWindow>

#include "ui/qt/form_window.h"

class QAction;
class QMenu;
class TFormaSettings;

// Never shown: it only carries the hidden language menu under the object
// names that the language switch addresses.
class TFormaSettingsWindow : public ui::qt::FormWindow<QMainWindow> {
public:
  explicit TFormaSettingsWindow(TFormaSettings& form, QWidget* parent = nullptr);
  void refresh() override;

private:
  TFormaSettings& Form;
  QMenu* Language;
  QAction* Language_Russian;
  QAction* Language_German;
  QAction* Language_English;
};
