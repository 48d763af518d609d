// The settings the end of the program writes.
#pragma once

class TForm1;

// The settings part of the main window's destroy handler: the window's place
// and size, the chosen styles, stay on top, the style folder, the theme and
// the language, in one replacement of the settings file. A failure is
// dropped without a word. Also run when the desktop session ends, while the
// window still lives.
void WriteShutdownSettings(TForm1 &form);

// The argument the restart for a change of language or font gives the new
// instance: that start raises the properties panels to the new font.
inline constexpr const char *kRestartArgument = "--restarted";
