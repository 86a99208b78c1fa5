#pragma once
// The Qt-free base of every window's form, and the interface through which a
// form reaches the widget that shows it.
#include <map>
#include <set>
#include <string>
#include <vector>

namespace ui {

// The widget that shows a form. The Qt windows implement it; tests use
// testing::RecordingView. A form never reaches its widget any other way.
class FormView {
public:
  virtual ~FormView() = default;
  virtual void show() = 0;
  virtual void hide() = 0;
  virtual bool visible() const = 0;
  // Refresh the widget from the form and schedule a repaint (coalesced).
  virtual void repaint() = 0;
  virtual void setCaption(const std::string& caption) = 0;
  // Show modally; returns when the form is hidden.
  virtual void runModal() = 0;
  virtual void setFocus() = 0;
  // Moves the mouse cursor to a point of the form's client area.
  virtual void moveCursorTo(int x, int y) = 0;
};

// The texts that the language switch gives one control: caption, hint and the
// items of a combo or list box.
struct ControlText {
  std::string Caption;
  std::string Hint;
  std::vector<std::string> Items;
};

// Texts of a form's controls, keyed by the control's object name. The window
// reads them whenever it refreshes.
using TextTable = std::map<std::string, ControlText>;

enum ModalResult { mrNone = 0, mrOk = 1, mrCancel = 2 };

class FormList;

class Form {
public:
  explicit Form(std::string className) : className_(std::move(className)) {}
  virtual ~Form();
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;

  const std::string& ClassName() const { return className_; }

  // The creation and destruction handlers. CreateForm runs FormCreate after
  // the form's global reference is set; forms are destroyed in the reverse
  // order of creation, each FormDestroy while the forms before it still exist.
  virtual void FormCreate() {}
  virtual void FormDestroy() {}

  // The FormCommand message (number 100). Forms without a handler ignore it.
  virtual void HandleFormCommand(int code) {}

  // Visibility follows the widget when there is one, else the form's own flag.
  bool Visible() const { return View ? View->visible() : visible_; }
  void Show();
  void Hide();
  void Repaint();
  void SetCaption(const std::string& caption);
  void SetFocus();

  FormView* View = nullptr;
  FormList* List = nullptr;  // the list this form is in, told of activation
  std::string Caption;
  int Tag = 0;
  int ModalResult = mrNone;
  TextTable Texts;
  // The object names of the controls that the form's window has built. The
  // window fills it when its layout is complete; it stays empty without a
  // window, and a text for a name missing here reaches no control.
  std::set<std::string> Controls;

private:
  std::string className_;
  bool visible_ = false;
};

// The program's forms, most recently activated first. New forms go to the end,
// so the list starts in creation order.
class FormList {
public:
  void add(Form& form);
  void remove(Form& form);
  // A form took the input focus: it moves to the front.
  void activated(Form& form);
  const std::vector<Form*>& forms() const { return forms_; }
  std::size_t size() const { return forms_.size(); }
  void clear();

private:
  std::vector<Form*> forms_;
};

}  // namespace ui
