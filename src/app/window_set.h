#pragma once
// The program's fixed set of windows: each form is created with its window in
// the fixed order, and all are destroyed in the reverse order.
#include <functional>
#include <memory>
#include <vector>

#include <QWidget>

#include "app/command_line.h"

namespace ui {
class Form;
}

class WindowSet {
public:
  WindowSet() = default;
  ~WindowSet() { destroy(); }
  WindowSet(const WindowSet&) = delete;
  WindowSet& operator=(const WindowSet&) = delete;

  // Creates the twenty forms and their windows, each form's creation handler
  // running before the next form is created. For a start of the DXF or the
  // model window alone, the main window never embeds them.
  void create(const StartRequest& request = {});
  // What happens between creation and the message loop: the main window is
  // shown, or the window asked for alone, which opens the file asked for;
  // closing that window then ends the message loop. False when the start
  // was abandoned and the message loop must not run.
  bool startUp(const StartRequest& request = {});
  // Destroys the windows and forms in the reverse order of their creation.
  void destroy();

  // Called with each form right before its destruction handler runs.
  std::function<void(ui::Form&)> BeforeDestroy;

private:
  template <class F, class W>
  void Add();

  struct Entry {
    ui::Form* form;
    std::unique_ptr<QWidget> window;
    std::function<void()> freeForm;
  };
  std::vector<Entry> entries_;
  // Ends the message loop when the window that runs alone goes.
  std::unique_ptr<QObject> aloneWatch_;
};
