// What a piece of work allocates, counted rather than timed: a check that no
// string or list entry is made for each of a million fields sees them
// wherever the code keeps them, in the caller's list or in one of its own,
// on a fast machine as on a loaded one. A test program that uses it is built
// with allocation_count.cpp, which replaces the global operator new.
#pragma once

#include <cstddef>
#include <functional>

namespace venmora::test {

struct Allocations {
  std::size_t blocks = 0;  // calls of operator new
  std::size_t bytes = 0;   // what they asked for, together
};

// What `work` allocates through operator new, on any thread, while it runs.
Allocations AllocationsOf(const std::function<void()>& work);

}  // namespace venmora::test
