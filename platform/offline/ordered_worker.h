// One thread that runs jobs in the order they were given, so that the video's encoders work beside the
// show instead of after each of its frames, and their packets still reach the file in a fixed order.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

namespace demo3 {

class OrderedWorker {
 public:
  // Once `capacity` jobs are queued, submit() waits until half of them have run: that bounds the
  // memory they hold, and a caller that is ahead wakes once for many jobs instead of once for each.
  explicit OrderedWorker(std::size_t capacity);
  OrderedWorker(const OrderedWorker&) = delete;
  OrderedWorker& operator=(const OrderedWorker&) = delete;
  ~OrderedWorker();  // runs what is queued, then stops

  // A job that threw (out of memory) drops the jobs after it; its exception comes out of the next
  // submit() or wait_idle() on the caller's thread, where it can be reported.
  void submit(std::function<void()> job);
  // Returns once every job given so far has run.
  void wait_idle();
  // The same without the exception, for a destructor.
  void drain() noexcept;

 private:
  void run();
  void rethrow_failure(std::unique_lock<std::mutex>& lock);
  // Wakes the callers waiting for room or for the end, if what they wait for may have come.
  void wake_callers(std::unique_lock<std::mutex>& lock);

  std::size_t capacity_;
  std::mutex mutex_;
  std::condition_variable work_;  // the thread waits here for a job
  std::condition_variable room_;  // callers wait here for room or for the end of the jobs
  std::deque<std::function<void()>> jobs_;
  bool running_job_ = false;
  bool stopping_ = false;
  bool thread_waiting_ = false;
  int callers_waiting_ = 0;
  std::exception_ptr failure_;
  std::thread thread_;  // last, so that it starts once the rest is set up
};

}  // namespace demo3
