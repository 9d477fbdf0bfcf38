// The video's encoding threads: a bounded queue and one consumer each, woken only when they wait.
#include "platform/offline/ordered_worker.h"

#include <utility>

namespace demo3 {

OrderedWorker::OrderedWorker(std::size_t capacity) : capacity_(capacity), thread_([this] { run(); }) {}

OrderedWorker::~OrderedWorker() {
  {
    // Set under the lock, so it cannot slip in between the thread's check and its sleep, where the
    // notification would be lost and join() would hang.
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  work_.notify_one();
  thread_.join();
}

void OrderedWorker::submit(std::function<void()> job) {
  std::unique_lock lock(mutex_);
  if (jobs_.size() >= capacity_) {
    ++callers_waiting_;
    // With a capacity of 8, a caller that finds 8 jobs sleeps until 4 are left.
    room_.wait(lock, [this] { return jobs_.size() <= capacity_ / 2; });
    --callers_waiting_;
  }
  // Checked after the wait, as a job may have failed meanwhile. When this throws, the new job is
  // not queued.
  rethrow_failure(lock);
  jobs_.push_back(std::move(job));
  bool wake = thread_waiting_;
  lock.unlock();
  if (wake) work_.notify_one();
}

void OrderedWorker::wait_idle() {
  drain();
  std::unique_lock lock(mutex_);
  rethrow_failure(lock);
}

void OrderedWorker::drain() noexcept {
  std::unique_lock lock(mutex_);
  ++callers_waiting_;
  room_.wait(lock, [this] { return jobs_.empty() && !running_job_; });
  --callers_waiting_;
}

void OrderedWorker::rethrow_failure(std::unique_lock<std::mutex>& lock) {
  if (!failure_) return;
  // Cleared as it is taken, so a failure is reported once and later jobs can be submitted again.
  std::exception_ptr failure = std::exchange(failure_, nullptr);
  lock.unlock();
  std::rethrow_exception(failure);
}

void OrderedWorker::wake_callers(std::unique_lock<std::mutex>& lock) {
  bool wake = callers_waiting_ > 0 && jobs_.size() <= capacity_ / 2;
  // Returns with the lock released; run() must take it again before touching the queue.
  lock.unlock();
  if (wake) room_.notify_all();
}

void OrderedWorker::run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    thread_waiting_ = true;
    work_.wait(lock, [this] { return !jobs_.empty() || stopping_; });
    thread_waiting_ = false;
    // The wait ended with no job, so a stop was requested; queued jobs are run before this is
    // reached.
    if (jobs_.empty()) return;
    std::function<void()> job = std::move(jobs_.front());
    jobs_.pop_front();
    running_job_ = true;
    wake_callers(lock);
    std::exception_ptr failure;
    try {
      job();
    } catch (...) {
      // Thrown on, it would end the program without a word.
      failure = std::current_exception();
    }
    job = nullptr;  // what it held goes before anyone learns that it ran
    lock.lock();
    if (failure) {
      failure_ = failure;
      jobs_.clear();
    }
    running_job_ = false;
    // Needed besides the wake before the job: drain() also waits for running_job_ to clear.
    wake_callers(lock);
    lock.lock();
  }
}

}  // namespace demo3
