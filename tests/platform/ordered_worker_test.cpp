// The video's encoding thread: a job that runs out of memory there is reported on the capture's own
// thread instead of ending the program, and the jobs queued after it are dropped.
#include <gtest/gtest.h>

#include <future>
#include <new>
#include <vector>

#include "platform/offline/ordered_worker.h"

namespace demo3 {
namespace {

TEST(OrderedWorker, AJobThatThrowsIsRethrownOnTheCallersThreadAndDropsTheJobsAfterIt) {
  std::vector<int> ran;
  std::promise<void> all_queued;
  OrderedWorker worker(4);
  // The first job holds the thread until the rest are queued, so that none is submitted after the failure.
  worker.submit([&, queued = all_queued.get_future().share()] {
    queued.wait();
    ran.push_back(1);
  });
  worker.submit([] { throw std::bad_alloc(); });
  worker.submit([&] { ran.push_back(3); });
  all_queued.set_value();
  EXPECT_THROW(worker.wait_idle(), std::bad_alloc);
  EXPECT_EQ(ran, std::vector<int>{1});

  // Reported once; the thread goes on with new jobs.
  worker.submit([&] { ran.push_back(4); });
  worker.wait_idle();
  EXPECT_EQ(ran, (std::vector<int>{1, 4}));
}

TEST(OrderedWorker, AFailureNotYetReportedComesOutOfTheNextSubmitButNotOutOfDrain) {
  OrderedWorker worker(4);
  worker.submit([] { throw std::bad_alloc(); });
  worker.drain();
  EXPECT_THROW(worker.submit([] {}), std::bad_alloc);
  worker.submit([] { throw std::bad_alloc(); });
  worker.drain();
  // Destroyed with the failure pending: no exception out of the destructor.
}

}  // namespace
}  // namespace demo3
