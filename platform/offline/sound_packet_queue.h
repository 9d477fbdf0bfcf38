// The video's sound, encoded on the thread of the show's mixing run, on its way to the file's thread,
// frame by frame in order. The mixing run may be far ahead of the pictures; the bytes held bound how far.
// The packets wait as their bytes and times alone, which takes half the memory of libav's packets.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/offline/encoded_stream.h"

namespace demo3 {

class SoundPacketQueue {
 public:
  // Once the packets held come to `byte_limit`, put() waits until half of that is taken.
  explicit SoundPacketQueue(std::size_t byte_limit) : byte_limit_(byte_limit) {}

  // The mixing run's side: one encoded frame, or why it could not be encoded. Dropped once abandoned.
  void put(Packets packets, std::string error);
  // No more frames come.
  void finish();
  // The file's side takes no more: put() no longer waits, and the mixing run may end.
  void abandon();

  // The file's side: the next frame, waiting for it; false when none came before the end.
  bool take(Packets& packets, std::string& error);
  // Returns once finish() or abandon() was called.
  void wait_finished();

 private:
  // A packet as it waits: one that carries side data waits whole.
  struct Held {
    std::vector<std::uint8_t> data;
    std::int64_t pts, dts, duration;
    int flags;
    std::unique_ptr<AVPacket, PacketDeleter> whole;
  };
  struct Frame {
    std::vector<Held> packets;
    std::string error;
    std::size_t bytes;
  };
  static Held held(std::unique_ptr<AVPacket, PacketDeleter> packet);
  // Null when there is no memory for it.
  static std::unique_ptr<AVPacket, PacketDeleter> packet_of(Held& held);
  // Unlocks, then wakes the waiting side if `wake`.
  void wake(std::unique_lock<std::mutex>& lock, bool wake);

  std::size_t byte_limit_;
  std::mutex mutex_;
  std::condition_variable changed_;
  bool putter_waits_ = false;
  int takers_waiting_ = 0;  // the file's thread, or the one that waits for the end
  std::deque<Frame> frames_;
  std::size_t bytes_ = 0;
  bool finished_ = false;
  bool abandoned_ = false;
};

}  // namespace demo3
