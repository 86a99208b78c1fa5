#pragma once
// The widgets of the floating colour panel of the DXF and capture windows:
// the role list, the sample, the three bars, and below them the buttons the
// window adds to Buttons. The window passes its events and refreshes on.
#include <vector>

class FloatingColorEditor;
class QComboBox;
class QEvent;
class QFrame;
class QHBoxLayout;
class QObject;
class QWidget;
namespace ui::qt {
class Binder;
}

class ColorBoxWidgets {
public:
  // Builds the panel over the drawing area; the window's event filter gets
  // the events of the panel and of its bars.
  void Build(ui::qt::Binder& b, QWidget* area, FloatingColorEditor& form, QObject* filter);
  // A press on the panel drags it; leaving a bar gives the keys back to the
  // role list.
  void Filter(ui::qt::Binder& b, FloatingColorEditor& form, QObject* watched, QEvent* event);
  // The sample's colour, and the requests of the form taken up.
  void Refresh(FloatingColorEditor& form);

  QWidget* Box = nullptr;
  QComboBox* Selector = nullptr;
  QFrame* Preview = nullptr;
  QHBoxLayout* Buttons = nullptr;

private:
  std::vector<QObject*> bars_;
};
