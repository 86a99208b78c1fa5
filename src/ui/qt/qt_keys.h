#pragma once
#include <Qt>

#include "ui/keys.h"

namespace ui::qt {

// The virtual-key code of a Qt key, or VK_NONE for keys the forms never test.
int VirtualKey(int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
ShiftState Shift(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons = Qt::NoButton);

}  // namespace ui::qt
