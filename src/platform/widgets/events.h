// Argument types of the window events, shared by the controls and the
// handlers of the main window.
//
// Event signatures used throughout (Sender is the control that raised the
// event, or the window itself for window events):
//   click, change, enter, drop-down, timer:  void(QObject* Sender)
//   key down:   void(QObject* Sender, int& Key, ShiftState Shift)
//               Key is a Qt::Key code (Qt::Key_Up, Qt::Key_PageDown, ...);
//               setting it to 0 consumes the key.
//   key press:  void(QObject* Sender, char16_t& Key)
//               the typed character; Enter is 13, Escape 27, Backspace 8;
//               setting it to 0 discards the character.
//   mouse down: void(QObject* Sender, Qt::MouseButton Button, ShiftState Shift, int X, int Y)
//   mouse move: void(QObject* Sender, ShiftState Shift, int X, int Y)
//   mouse wheel up/down: void(QObject* Sender, ShiftState Shift, QPoint MousePos, bool& Handled)
//               MousePos in screen coordinates; Handled starts false, and
//               true keeps the wheel step from the control under the mouse.
//   can resize (splitter): void(QObject* Sender, int& NewSize, bool& Accept)
//   close:      void(QObject* Sender, CloseAction& Action)
//   DPI change: void(QObject* Sender, int OldDPI, int NewDPI)
#pragma once

#include <Qt>

namespace venmora::widgets {

// Keys held and mouse buttons held while an event happened.
struct ShiftState {
    Qt::KeyboardModifiers Keys;
    Qt::MouseButtons Buttons;
    bool Double = false;  // the second press of a double click

    bool HasLeft() const { return Buttons.testFlag(Qt::LeftButton); }
    bool HasShift() const { return Keys.testFlag(Qt::ShiftModifier); }
    bool HasCtrl() const { return Keys.testFlag(Qt::ControlModifier); }
    bool HasAlt() const { return Keys.testFlag(Qt::AltModifier); }
};

// What a close request does with the window: nothing (the window stays),
// hide it, or close and free it (the main window's default: the program ends).
enum class CloseAction { None, Hide, Free, Minimize };

// Characters handed to key-press events.
inline constexpr char16_t KeyEnter = 13;
inline constexpr char16_t KeyEscape = 27;
inline constexpr char16_t KeyBackspace = 8;
inline constexpr char16_t KeyTab = 9;

} // namespace venmora::widgets
