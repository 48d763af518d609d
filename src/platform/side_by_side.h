// Work split over the machine's cores for a caller that waits for all of
// it: the first start's fit sweeps dozens of styles and keys thousands of
// summary lines, each piece independent of the others.
#pragma once

#include "platform/fp_env.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace venmora::platform {

// Runs `work(k)` for every k below `count`, on as many threads as the
// machine has cores (the calling one among them; alone where no thread can
// be started), each in the calling thread's floating-point environment so
// that every number comes out as the calling thread computes it; returns
// when all have run, rethrowing the first exception one threw. `work` may
// read what the caller holds, which stays unchanged while it waits.
template <class Work>
void SideBySide(std::size_t count, const Work &work)
{
    const FpEnvironment env = SaveFpEnvironment();
    std::atomic<std::size_t> next{0};
    std::exception_ptr failure;
    std::mutex failureLock;
    const auto run = [&] {
        RestoreFpEnvironment(env);
        try {
            for (std::size_t k; (k = next++) < count;)
                work(k);
        } catch (...) {
            const std::lock_guard lock(failureLock);
            if (!failure)
                failure = std::current_exception();
            next = count;
        }
    };
    const std::size_t threads = std::min<std::size_t>(std::max(1u, std::thread::hardware_concurrency()), count);
    std::vector<std::thread> helpers;
    try {
        for (std::size_t t = 1; t < threads; ++t)
            helpers.emplace_back(run);
    } catch (const std::system_error &) {
    }
    run();
    for (std::thread &t : helpers)
        t.join();
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace venmora::platform
