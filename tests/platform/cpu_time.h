#pragma once
// Time checks that hold on any machine where the code is right: the same
// work on two inputs, one four times the other, or the same program on a
// plain input and on a hostile one, measured in the same run and compared.
// CPU time, not time on the clock: a loaded machine gives a test only part
// of a core, and waits count for nothing. Never seconds against a fixed
// figure; speed goals belong to the benchmarks.

#include <algorithm>
#include <functional>

#include <time.h>

namespace venmora::test {

// What work may take against the same work on an input a quarter of its
// size: a linear reader takes about 4 and up to 6 (a large input misses the
// memory caches more often), a quadratic one 16.
inline constexpr double kMaxGrowthByFour = 10;

// What the same work may take on a hostile input against a plain one of
// the kind (a start with a list of commas against one with a plain list),
// where the hostile part should cost next to nothing: up to two and a half
// times here, in a process whose earlier work has made the plain start
// cheaper; the faults such checks guard against cost tens or hundreds.
inline constexpr double kMaxCostOverPlain = 5;

// A reference taken as no less than this: a few milliseconds of CPU time
// are mostly fixed costs and noise, and tell nothing of growth.
inline constexpr double kLeastReferenceCpuSeconds = 0.01;

// Rounds a comparison may take: a loaded machine slows a single run by
// chance, not three in a row, while work that grows too fast does so every
// time.
inline constexpr int kRounds = 3;

inline double ThreadCpuSeconds() {
  timespec t{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The CPU time of the whole process, for work that the program spreads
// over threads of its own (the first start's fit).
inline double ProcessCpuSeconds() {
  timespec t{};
  ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The CPU time `work` takes on this thread.
inline double CpuSecondsOf(const std::function<void()>& work) {
  const double t0 = ThreadCpuSeconds();
  work();
  return ThreadCpuSeconds() - t0;
}

// How many times the CPU time of `reference` `work` takes, each the least of
// its runs: rounds of both until the ratio is within `bound`, at most
// kRounds of them. Each gives the CPU seconds of one run, so that what it
// does not count (making a copy to work on) stays out.
inline double LeastCpuRatio(const std::function<double()>& reference, const std::function<double()>& work,
                            double bound) {
  double least = 1e300, leastWork = 1e300, ratio = 0;
  for (int round = 0; round < kRounds; ++round) {
    least = std::min(least, reference());
    leastWork = std::min(leastWork, work());
    ratio = leastWork / std::max(least, kLeastReferenceCpuSeconds);
    if (ratio < bound) break;
  }
  return ratio;
}

// The same, for runs timed whole.
inline double CpuRatio(const std::function<void()>& reference, const std::function<void()>& work, double bound) {
  return LeastCpuRatio([&] { return CpuSecondsOf(reference); }, [&] { return CpuSecondsOf(work); }, bound);
}

}  // namespace venmora::test
