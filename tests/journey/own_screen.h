// A journey that needs a screen of a given size and scale (one too small
// for the settings dialog) gets it however this test program was started:
// under ctest, which starts the program on that screen, it runs at once;
// started by hand on the default screen, it runs once more in a test
// program of its own on an X session of that screen.
//
//   if (!journey::OnScreen("800x600", 144)) {
//       journey::RunOnScreen("800x600", 144);
//       return;
//   }
#pragma once

#include <string>

namespace journey {

// Whether this run's X session has the screen `size` ("800x600"), scaled by
// `xftDpi` / 96 (0: unscaled), as VENMORA_TEST_SCREEN and
// VENMORA_TEST_XFT_DPI gave it (journey_main.cpp).
bool OnScreen(const std::string &size, int xftDpi);

// Runs the test now running in a child test program on a session of that
// screen, under this run's window manager, and gives this test its
// outcome: a failure with the child's output, a skip with its reason.
void RunOnScreen(const std::string &size, int xftDpi);

} // namespace journey
