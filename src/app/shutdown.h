// The settings the end of the program writes.
#pragma once

class TForm1;

// The settings part of the main window's destroy handler: the window's place
// and size, the chosen styles, stay on top, the style folder, the theme and
// the language, in one change of the settings file; every other key stays
// as the file holds it then. True when they are stored; a failure is told
// by the settings store (settings_notice.h). A run that could not read the
// file at its start writes nothing to it: the window holds the defaults,
// not what the file holds. `final` for the end of the program, which says
// nothing of that (the start did); a restart's write is told that it was
// not stored. Also run when the desktop session ends, while the window
// still lives.
bool WriteShutdownSettings(TForm1 &form, bool final = true);

// The argument the restart for a change of language or font gives the new
// instance: that start raises the properties panels to the new font. It is
// internal, passed only from the ending instance to the one it starts, and
// no option for users (one who passes it by hand only gets the panels
// raised). The settings file cannot carry it: the ending instance rewrites
// the file as it ends, and a mark there would have to be cleared by the new
// instance, so a new instance that never got so far, or a settings file it
// cannot write, would leave every later start raising the panels. The
// argument lives for exactly the one start it is meant for.
inline constexpr const char *kRestartArgument = "--restarted";
