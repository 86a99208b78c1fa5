#pragma once
#include <QWidget>

#include "ui/qt/form_window.h"

class TFormaDaten;

// Never shown; it exists so that the data window receives form commands like
// every other window.
class TFormaDatenWindow : public ui::qt::FormWindow<QWidget> {
public:
  explicit TFormaDatenWindow(TFormaDaten& form, QWidget* parent = nullptr);
};
