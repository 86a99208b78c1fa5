#pragma once
#include <QMainWindow>

#include "ui/qt/form_window.h"

class TFormaEditor;

class TFormaEditorWindow : public ui::qt::FormWindow<QMainWindow> {
public:
  explicit TFormaEditorWindow(TFormaEditor& form, QWidget* parent = nullptr);

private:
  TFormaEditor& Form;
};
