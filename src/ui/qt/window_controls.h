#pragma once
// What the windows built of menus and tool bars share: finding a control
// they built by its name, filling a menu with named entries, and the mouse
// buttons and modifier keys of an event as the forms' shift flags.
#include <QMenu>
#include <QObject>
#include <QString>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>

#include "ui/keys.h"

namespace ui::qt {

// A control the window has built, by its name; a missing one is a
// programming error.
template <class T>
T* Named(QObject* in, const char* name) {
  T* found = in->findChild<T*>(QString::fromUtf8(name));
  if (!found) throw std::logic_error(std::string("the window has no control ") + name);
  return found;
}

// Fills a menu with the named actions and menus; "-" is a separator.
inline void Fill(QObject* window, QMenu* menu, std::initializer_list<const char*> entries) {
  for (const char* name : entries) {
    if (std::string_view(name) == "-")
      menu->addSeparator();
    else if (auto* sub = window->findChild<QMenu*>(QString::fromUtf8(name)))
      menu->addMenu(sub);
    else
      menu->addAction(Named<QAction>(window, name));
  }
}

// The buttons and modifier keys held, as the forms' shift flags.
inline int ShiftOf(Qt::MouseButtons buttons, Qt::KeyboardModifiers keys) {
  int shift = 0;
  if (keys & Qt::ShiftModifier) shift |= ui::ssShift;
  if (keys & Qt::AltModifier) shift |= ui::ssAlt;
  if (keys & Qt::ControlModifier) shift |= ui::ssCtrl;
  if (buttons & Qt::LeftButton) shift |= ui::ssLeft;
  if (buttons & Qt::RightButton) shift |= ui::ssRight;
  if (buttons & Qt::MiddleButton) shift |= ui::ssMiddle;
  return shift;
}

}  // namespace ui::qt
