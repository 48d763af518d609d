#pragma once
// What the start-up leaves for the rest of the window to test.

class TForm1;

namespace venmora::startup {

// True once a duct style's air state has given the air's density and
// viscosity. Until then both are 0: after the start-up applied a saved duct
// style whose humidity the air cannot hold and the settings dialog was left
// without a change, no duct calculation may run with them (message 1150
// again instead).
bool HasDuctAirState(const TForm1 &form);

} // namespace venmora::startup
