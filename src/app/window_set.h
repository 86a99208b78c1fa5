#pragma once
// The program's fixed set of windows: each form is created with its window in
// the fixed order, and all are destroyed in the reverse order.
#include <functional>
#include <memory>
#include <vector>

#include <QWidget>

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
  // running before the next form is created.
  void create();
  // What happens between creation and the message loop. False when the start
  // was abandoned and the message loop must not run.
  bool startUp();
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
};
