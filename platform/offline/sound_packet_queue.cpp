// The hand-over of the sound's packets between two threads; each side is woken only when it waits.
#include "platform/offline/sound_packet_queue.h"

extern "C" {
#include <libavcodec/packet.h>
}

#include <utility>

namespace demo3 {

void SoundPacketQueue::wake(std::unique_lock<std::mutex>& lock, bool wake) {
  lock.unlock();
  if (wake) changed_.notify_all();
}

void SoundPacketQueue::put(Packets packets, std::string error) {
  std::size_t bytes = 0;
  for (const auto& packet : packets) bytes += static_cast<std::size_t>(packet->size);
  std::unique_lock lock(mutex_);
  if (bytes_ >= byte_limit_ && !abandoned_) {
    putter_waits_ = true;
    changed_.wait(lock, [this] { return bytes_ <= byte_limit_ / 2 || abandoned_; });
    putter_waits_ = false;
  }
  if (abandoned_) return;
  frames_.push_back({std::move(packets), std::move(error), bytes});
  bytes_ += bytes;
  wake(lock, takers_waiting_ > 0);
}

void SoundPacketQueue::finish() {
  std::unique_lock lock(mutex_);
  finished_ = true;
  wake(lock, true);
}

void SoundPacketQueue::abandon() {
  std::unique_lock lock(mutex_);
  abandoned_ = true;
  frames_.clear();
  bytes_ = 0;
  wake(lock, true);
}

bool SoundPacketQueue::take(Packets& packets, std::string& error) {
  std::unique_lock lock(mutex_);
  if (frames_.empty() && !finished_ && !abandoned_) {
    ++takers_waiting_;
    changed_.wait(lock, [this] { return !frames_.empty() || finished_ || abandoned_; });
    --takers_waiting_;
  }
  if (frames_.empty()) return false;
  Frame frame = std::move(frames_.front());
  frames_.pop_front();
  bytes_ -= frame.bytes;
  wake(lock, putter_waits_ && bytes_ <= byte_limit_ / 2);
  packets = std::move(frame.packets);
  error = std::move(frame.error);
  return true;
}

void SoundPacketQueue::wait_finished() {
  std::unique_lock lock(mutex_);
  ++takers_waiting_;
  changed_.wait(lock, [this] { return finished_ || abandoned_; });
  --takers_waiting_;
}

}  // namespace demo3
