/*
 * Form passes showing, hiding, repainting, caption and focus on to its FormView when one is
 * attached, and keeps its own visibility flag and caption so it also works without a widget.
 * FormList holds plain pointers to forms with the most recently activated first. Each form points
 * back to its list, and the destructor takes the form out so the list never keeps a destroyed
 * form.
 */
#include "ui/form.h"

#include <algorithm>
#include <string_view>

namespace ui {

Form::~Form() {
  // Removing here keeps the list free of a pointer to a form being destroyed.
  if (List) List->remove(*this);
}

void Form::Show() {
  visible_ = true;
  if (View) View->show();
}

void Form::Hide() {
  visible_ = false;
  if (View) View->hide();
}

void Form::Repaint() {
  if (View) View->repaint();
}

void Form::SetCaption(const std::string& caption) {
  Caption = caption;
  if (View) View->setCaption(caption);
}

std::string Form::Title() const {
  // The window's name is the Caption of the texts stored under the form's class name; no entry
  // gives an empty name, and the caption stands as it is.
  const auto found = Texts.find(className_);
  const std::string name = found == Texts.end() ? std::string() : found->second.Caption;
  if (name.empty()) return Caption;
  if (Caption.empty()) return name;
  // A caption that names only the program, or the program and a file, does
  // not say which window it is: the window's name stands in its place.
  constexpr std::string_view program = "Zarno";
  if (Caption == program) return name;
  // With the name Editor, the program's name followed by " | part.nc" becomes "Editor | part.nc":
  // only the leading program name is replaced.
  if (Caption.starts_with(std::string(program) + " | ")) return name + Caption.substr(program.size());
  return Caption;
}

void Form::SetFocus() {
  if (View) View->setFocus();
}

void FormList::add(Form& form) {
  // A form already in the list is not added twice.
  if (std::find(forms_.begin(), forms_.end(), &form) != forms_.end()) return;
  forms_.push_back(&form);
  form.List = this;
}

void FormList::remove(Form& form) {
  std::erase(forms_, &form);
  // A form that has since joined another list keeps that link.
  if (form.List == this) form.List = nullptr;
}

void FormList::activated(Form& form) {
  auto it = std::find(forms_.begin(), forms_.end(), &form);
  if (it == forms_.end()) return;
  // Rotating the range up to the form moves it to the front and keeps the others in their order.
  std::rotate(forms_.begin(), it, it + 1);
}

const Form* FormList::front(const Form* besides) const {
  for (const Form* f : forms_)
    if (f != besides && f->Visible()) return f;
  return nullptr;
}

void FormList::clear() {
  for (Form* f : forms_) f->List = nullptr;
  forms_.clear();
}

}  // namespace ui
