// Do-nothing bodies of the main window's operations whose own files are not
// written yet, so that everything links. Whoever writes an operation in its
// own file deletes its line here. Grouped by the file that will hold it.
#include "app/Main.h"
