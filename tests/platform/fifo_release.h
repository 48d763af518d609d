#pragma once
// A reader that opens a FIFO the blocking way waits for a writer for ever.
// So that such a reader makes its test fail instead of hanging it, this
// helper plays the writer after a delay: it opens the FIFO for writing and
// closes it again, which lets a waiting open return and its read end. That
// open succeeds only while a reader has the FIFO open, so whether it ever
// did tells for certain whether something waited on the FIFO. The delay is
// long enough for a loaded machine to bring the code under test to its own
// open of the FIFO first, which a passing test ends well before it.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

namespace venmora::test {

class FifoRelease {
 public:
  explicit FifoRelease(std::string path, std::chrono::milliseconds after = std::chrono::seconds(30))
      : path_(std::move(path)), thread_([this, after] { Run(after); }) {}
  ~FifoRelease() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
  }
  FifoRelease(const FifoRelease&) = delete;
  FifoRelease& operator=(const FifoRelease&) = delete;

  // Whether a reader was waiting on the FIFO and had to be let go.
  bool ReleasedAReader() const { return released_; }

 private:
  void Run(std::chrono::milliseconds after) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (wake_.wait_for(lock, after, [this] { return stop_; })) return;
    while (!wake_.wait_for(lock, std::chrono::milliseconds(10), [this] { return stop_; })) {
      const int fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
      if (fd >= 0) {
        released_ = true;
        ::close(fd);
      }
    }
  }

  std::string path_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stop_ = false;
  std::atomic<bool> released_{false};
  std::thread thread_;
};

}  // namespace venmora::test
