#include "ui/form.h"

#include <algorithm>

namespace ui {

Form::~Form() {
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
  if (!Caption.empty()) return Caption;
  const auto name = Texts.find(className_);
  return name == Texts.end() ? std::string() : name->second.Caption;
}

void Form::SetFocus() {
  if (View) View->setFocus();
}

void FormList::add(Form& form) {
  if (std::find(forms_.begin(), forms_.end(), &form) != forms_.end()) return;
  forms_.push_back(&form);
  form.List = this;
}

void FormList::remove(Form& form) {
  std::erase(forms_, &form);
  if (form.List == this) form.List = nullptr;
}

void FormList::activated(Form& form) {
  auto it = std::find(forms_.begin(), forms_.end(), &form);
  if (it == forms_.end()) return;
  std::rotate(forms_.begin(), it, it + 1);
}

void FormList::clear() {
  for (Form* f : forms_) f->List = nullptr;
  forms_.clear();
}

}  // namespace ui
