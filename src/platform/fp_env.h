// The floating-point environment of the calculating (GUI) thread.
//
// While the main window exists every floating-point exception is masked and
// rounding is to nearest: a division by zero gives an infinity, an invalid
// operation a NaN, and no calculation traps. The environment found before is
// kept and given back when the window goes.
#pragma once

#include <cfenv>

namespace venmora::platform {

struct FpEnvironment {
    std::fenv_t env{};
    bool saved = false;
};

// The current environment of this thread.
FpEnvironment SaveFpEnvironment();

// Masks every floating-point exception, clears pending exception flags and
// rounds to nearest.
void SetCalculationFpConvention();

// Gives back a saved environment (nothing happens for one never saved).
void RestoreFpEnvironment(const FpEnvironment &saved);

// For tests: whether exceptions of `excepts` (FE_DIVBYZERO, ...) would trap.
bool FpExceptionsTrap(int excepts);

} // namespace venmora::platform
