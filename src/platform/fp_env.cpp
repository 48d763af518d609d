/*
 * Switches the calling thread's floating-point environment and back; the save must come before the
 * switch.
 */
#include "platform/fp_env.h"

#include <fenv.h>

namespace venmora::platform {

FpEnvironment SaveFpEnvironment()
{
    FpEnvironment e;
    e.saved = std::fegetenv(&e.env) == 0;
    return e;
}

void SetCalculationFpConvention()
{
    std::feclearexcept(FE_ALL_EXCEPT);
#if defined(__GLIBC__)
    // A glibc extension; with other libraries the trap masks stay as they were.
    fedisableexcept(FE_ALL_EXCEPT);
#endif
    std::fesetround(FE_TONEAREST);
}

void RestoreFpEnvironment(const FpEnvironment &saved)
{
    if (saved.saved)
        std::fesetenv(&saved.env);
}

bool FpExceptionsTrap(int excepts)
{
#if defined(__GLIBC__)
    // One enabled trap among `excepts` is enough for true.
    return (fegetexcept() & excepts) != 0;
#else
    (void)excepts;
    return false;
#endif
}

} // namespace venmora::platform
