// The video's sound between the mixing run's thread and the file's: in order, within its bound, and
// never holding up the mixing run once the file takes no more.
#include <gtest/gtest.h>

extern "C" {
#include <libavcodec/packet.h>
}

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/offline/sound_packet_queue.h"

namespace demo3 {
namespace {

Packets packet_of(int size, std::int64_t pts) {
  Packets packets;
  packets.emplace_back(av_packet_alloc());
  EXPECT_EQ(av_new_packet(packets.back().get(), size), 0);
  packets.back()->pts = pts;
  return packets;
}

TEST(SoundPacketQueue, FramesArriveInOrderAndThePutterWaitsForRoom) {
  SoundPacketQueue queue(1000);
  std::atomic<int> put{0};
  std::thread mixing([&] {
    for (int i = 0; i < 50; ++i) {
      queue.put(packet_of(100, i), {});
      ++put;
    }
    queue.finish();
  });
  // Ten frames of 100 bytes fill it: the putter waits until half of that is taken.
  while (put.load() < 10) std::this_thread::yield();
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(put.load(), 10);
  for (int i = 0; i < 50; ++i) {
    Packets packets;
    std::string error;
    ASSERT_TRUE(queue.take(packets, error)) << i;
    ASSERT_EQ(packets.size(), 1u);
    EXPECT_EQ(packets[0]->pts, i);
  }
  Packets none;
  std::string error;
  EXPECT_FALSE(queue.take(none, error));
  mixing.join();
}

TEST(SoundPacketQueue, AnAbandonedQueueNeverHoldsUpThePutter) {
  SoundPacketQueue queue(100);
  queue.put(packet_of(100, 0), "could not encode");
  queue.abandon();
  for (int i = 1; i < 10; ++i) queue.put(packet_of(100, i), {});  // returns at once
  Packets packets;
  std::string error;
  EXPECT_FALSE(queue.take(packets, error));
  queue.wait_finished();
}

TEST(SoundPacketQueue, AFrameThatCouldNotBeEncodedCarriesItsReason) {
  SoundPacketQueue queue(1000);
  queue.put({}, "out of memory");
  Packets packets;
  std::string error;
  ASSERT_TRUE(queue.take(packets, error));
  EXPECT_TRUE(packets.empty());
  EXPECT_EQ(error, "out of memory");
}

}  // namespace
}  // namespace demo3
