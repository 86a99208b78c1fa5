#pragma once
// The Qt-free base of every window's form, and the interface through which a
// form reaches the widget that shows it.
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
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

// The handlers of a form that its controls run, by the control's object name.
template <class FormT>
using HandlerTable = std::vector<std::pair<const char*, void (FormT::*)()>>;

// Appends the handlers of one of a form's concerns (a base of the form) to
// the form's own table.
template <class FormT, class Concern>
void JoinHandlers(HandlerTable<FormT>& all, const HandlerTable<Concern>& table) {
  for (const auto& [name, handler] : table) all.emplace_back(name, handler);
}

enum ModalResult { mrNone = 0, mrOk = 1, mrCancel = 2 };

// The steps in which a change of the interface language reaches the forms.
// The switch runs each step over every form before it starts the next, so
// that every window has its texts before any takes the project type, and so
// on: no window runs ahead of another.
enum class LanguageStep {
  Texts,     // the form's texts of the map are set; the form is repainted next
  Settings,  // controls that show a setting the switch restores
  Views,     // views that exist once per language
  Dialogs,   // file dialogs start afresh in their folders
};

// What a form needs to follow a change of the interface language.
struct LanguageChange {
  LanguageStep Step = LanguageStep::Texts;
  // The language name: "Russian", "German" or "English".
  std::string Language;
  // The text of a translation table id in the new language.
  std::function<std::string(const std::string& Id)> Lookup;
  // The project type the settings hold: "Mill", "Turn" or empty.
  std::string ProjectTypeName;
  // The folders the file dialogs start in. The switch has filled an empty
  // Project, Programs or Processes folder with its default; an empty Dxf,
  // Model or Sketch folder means the Project folder (see OrProject).
  struct {
    std::string Program;    // the program's own folder
    std::string Project;    // projects
    std::string Programs;   // NC programs
    std::string Processes;  // process templates
    std::string Dxf;
    std::string Model;
    std::string Sketch;
  } Folders;

  // Folder, or the project folder when Folder is empty.
  const std::string& OrProject(const std::string& Folder) const {
    return Folder.empty() ? Folders.Project : Folder;
  }
};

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

  // The language switch calls this for every form, once per step of the
  // change. A form takes here what it shows beyond its texts of the map;
  // forms without such things ignore it. The texts step reaches a form right
  // after the switch has set its texts (in the map's order, the forms without
  // texts after them) and is followed by a repaint; the later steps go through
  // the forms in the order of the form list.
  virtual void LanguageChanged(const LanguageChange& change) {}

  // Visibility follows the widget when there is one, else the form's own flag.
  bool Visible() const { return View ? View->visible() : visible_; }
  void Show();
  void Hide();
  void Repaint();
  void SetCaption(const std::string& caption);
  void SetFocus();
  // What the window's title bar shows: the window's name in the interface
  // language (its texts under its class name) in place of an empty caption or
  // of the program's name leading it; any other caption as it is.
  std::string Title() const;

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
  // The shown form activated last, leaving out one form (the window whose
  // command asks, which took the focus with the click); null when none.
  const Form* front(const Form* besides = nullptr) const;
  const std::vector<Form*>& forms() const { return forms_; }
  std::size_t size() const { return forms_.size(); }
  void clear();

private:
  std::vector<Form*> forms_;
};

}  // namespace ui
