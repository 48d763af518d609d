#pragma once
// Time checks that hold on any machine where the code is right: the same
// work on two inputs, one four times the other, or the same program on a
// plain input and on a hostile one, measured in the same run and compared.
// CPU time, not time on the clock: a loaded machine gives a test only part
// of a core, and waits count for nothing. Never seconds against a fixed
// figure; speed goals belong to the benchmarks.

#include <algorithm>
#include <functional>

#include <malloc.h>
#include <time.h>

namespace venmora::test {

// What work may take against the same work on an input a quarter of its
// size: a linear reader takes about 4 and up to 6 (a large input misses the
// memory caches more often), a quadratic one 16.
inline constexpr double kMaxGrowthByFour = 10;

// The same for an input sixteen times the other, where a step may cross
// from sizes the caches hold to sizes they do not (a file read, parsed,
// hashed and written back by a child process of its own): a linear reader
// takes 16 to 25, a quadratic one 256, and this bound lies as far from
// either.
inline constexpr double kMaxGrowthBySixteen = 64;

// What the same work may take on a hostile input against a plain one of
// the kind (a start with a list of commas against one with none), where the
// hostile part should cost next to nothing: it takes up to twice here, both
// measured warm, also with every core busy, and the faults such checks
// guard against cost tens or hundreds.
inline constexpr double kMaxCostOverPlain = 5;

// A reference taken as no less than this: a few milliseconds of CPU time
// are mostly fixed costs and noise, and tell nothing of growth.
inline constexpr double kLeastReferenceCpuSeconds = 0.01;

// Rounds a comparison may take: a loaded machine slows a single run by
// chance, not three in a row, while work that grows too fast does so every
// time.
inline constexpr int kRounds = 3;

// glibc hands a block of memory above a threshold to fresh pages of the
// kernel, each page a fault on first use, and moves that threshold up to
// the largest block freed so far: the same work then costs page faults in
// one run and none in the next, by what ran before it in the process, and a
// small input whose blocks stay below the threshold is spared the faults
// that a large one pays. A test program that times work fixes the
// threshold where glibc starts it, for every run alike.
inline const bool kSteadyMemoryCosts = ::mallopt(M_MMAP_THRESHOLD, 128 * 1024) == 1;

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

// The most runs of a measure that RunsAboveTheFloor asks for: work of
// microseconds is left to the floor rather than run thousands of times.
inline constexpr int kMostRuns = 200;

// The CPU seconds of `runs` runs of `once`, each giving its own. Runs that
// together pass `enough` seconds end there, the sum taken on to all of them:
// work already past its bound needs no more runs to fail, and a fault that
// costs seconds a run does not take hundreds of them.
inline double CpuSecondsOfRuns(int runs, const std::function<double()>& once, double enough = 1e300) {
  double seconds = 0;
  for (int run = 0; run < runs; ++run) {
    seconds += once();
    if (seconds > enough) return seconds * runs / (run + 1);
  }
  return seconds;
}

// How many runs of work whose one run takes `seconds` take twice the floor
// together, so that a comparison with it measures the work and not the
// floor, on a fast machine as on a slow one.
inline int RunsAboveTheFloor(double seconds) {
  const double runs = 2 * kLeastReferenceCpuSeconds / std::max(seconds, 1e-6);
  return static_cast<int>(std::clamp(runs + 1, 1.0, static_cast<double>(kMostRuns)));
}

// How many times the CPU time of `reference` `work` takes, each the least of
// its runs: rounds of both until the ratio is within `bound`, at most
// kRounds of them. Each gives the CPU seconds of one run, so that what it
// does not count (making a copy to work on) stays out.
//
// Both run once first, uncounted: a first run in a process pays for what
// the process has not done yet (code paged in, fonts and caches loaded), and
// a reference that paid for it would let work many times too slow through,
// while the same test run alone or after others would measure otherwise.
// Each measure is then as many runs as bring the reference's above the
// floor (by the lesser of two more runs of it).
inline double LeastCpuRatio(const std::function<double()>& reference, const std::function<double()>& work,
                            double bound) {
  reference();
  work();
  const int runs = RunsAboveTheFloor(std::min(reference(), reference()));
  double least = 1e300, leastWork = 1e300, ratio = 0;
  for (int round = 0; round < kRounds; ++round) {
    least = std::min(least, CpuSecondsOfRuns(runs, reference));
    const double enough = bound * std::max(least, kLeastReferenceCpuSeconds);
    leastWork = std::min(leastWork, CpuSecondsOfRuns(runs, work, enough));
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
