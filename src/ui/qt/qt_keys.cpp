/*
 * Turns Qt key codes, modifiers and mouse buttons into the virtual-key codes and shift flags that
 * the forms test. VirtualKey maps the digit, letter and function-key ranges by their offset from
 * the start of the range, and other keys one by one, using the keypad modifier to tell numpad keys
 * apart. Shift sets one flag for each modifier and button that is held.
 */
#include "ui/qt/qt_keys.h"

namespace ui::qt {

// Digits map by their offset: Qt::Key_7 with the keypad modifier gives VK_NUMPAD0 + 7, and without
// it gives VK_0 + 7.
int VirtualKey(int key, Qt::KeyboardModifiers modifiers) {
  if (key >= Qt::Key_0 && key <= Qt::Key_9)
    return (modifiers & Qt::KeypadModifier) ? VK_NUMPAD0 + (key - Qt::Key_0) : VK_0 + (key - Qt::Key_0);
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return VK_A + (key - Qt::Key_A);
  // Only F1 to F12 map by range; F13 and higher keys reach the switch and end at its default,
  // VK_NONE.
  if (key >= Qt::Key_F1 && key <= Qt::Key_F12) return VK_F1 + (key - Qt::Key_F1);
  const bool keypad = modifiers & Qt::KeypadModifier;
  switch (key) {
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Tab: return VK_TAB;
    // Return and Enter both give VK_RETURN, so the forms cannot tell them apart.
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Shift: return VK_SHIFT;
    case Qt::Key_Control: return VK_CONTROL;
    case Qt::Key_Alt: return VK_MENU;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_End: return VK_END;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Insert: return VK_INSERT;
    case Qt::Key_Delete: return VK_DELETE;
    // Asterisk and Slash always give the numpad codes, whatever the keypad modifier says; Plus,
    // Minus and Period choose by that modifier.
    case Qt::Key_Asterisk: return VK_MULTIPLY;
    case Qt::Key_Plus: return keypad ? VK_ADD : VK_OEM_PLUS;
    case Qt::Key_Minus: return keypad ? VK_SUBTRACT : VK_OEM_MINUS;
    case Qt::Key_Slash: return VK_DIVIDE;
    case Qt::Key_Period: return keypad ? VK_DECIMAL : VK_OEM_PERIOD;
    case Qt::Key_Comma: return VK_OEM_COMMA;
    default: return VK_NONE;
  }
}

// Modifiers other than Shift, Alt and Control, and buttons other than left, right and middle, add
// no flag.
ShiftState Shift(Qt::KeyboardModifiers m, Qt::MouseButtons b) {
  ShiftState s = 0;
  if (m & Qt::ShiftModifier) s |= ssShift;
  if (m & Qt::AltModifier) s |= ssAlt;
  if (m & Qt::ControlModifier) s |= ssCtrl;
  if (b & Qt::LeftButton) s |= ssLeft;
  if (b & Qt::RightButton) s |= ssRight;
  if (b & Qt::MiddleButton) s |= ssMiddle;
  return s;
}

}  // namespace ui::qt
