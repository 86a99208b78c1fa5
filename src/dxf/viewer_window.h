#pragma once
#include <QMainWindow>

#include "ui/qt/form_window.h"

class TFormaViewer;

class TFormaViewerWindow : public ui::qt::FormWindow<QMainWindow> {
public:
  explicit TFormaViewerWindow(TFormaViewer& form, QWidget* parent = nullptr);

private:
  TFormaViewer& Form;
};
