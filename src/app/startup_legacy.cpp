// The older version of the program kept its settings in the Windows
// registry; a store like that does not exist here, so the start-up has
// nothing to carry over into the settings file.
#include "app/startup_steps.h"

void ImportRegistrySettings() {}
