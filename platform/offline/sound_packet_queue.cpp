// The hand-over of the sound's packets between two threads; each side is woken only when it waits.
#include "platform/offline/sound_packet_queue.h"

extern "C" {
#include <libavcodec/packet.h>
}

#include <algorithm>
#include <utility>

namespace demo3 {

// Passes encoded frames from one putting thread to the taking side through a deque whose payload
// bytes are counted in bytes_. put() strips the packets down before it locks and take() rebuilds
// them after it unlocks, so the copying happens outside the mutex. finish() leaves queued frames
// to be taken, while abandon() discards them. Both sides wait on one condition variable, hence
// notify_all.
void SoundPacketQueue::wake(std::unique_lock<std::mutex>& lock, bool wake) {
  lock.unlock();
  if (wake) changed_.notify_all();
}

SoundPacketQueue::Held SoundPacketQueue::held(std::unique_ptr<AVPacket, PacketDeleter> packet) {
  Held held{{}, packet->pts, packet->dts, packet->duration, packet->flags, nullptr};
  // The fields copied above have no place for side data, so such a packet is kept entire and
  // `data` stays empty.
  if (packet->side_data_elems > 0) {
    held.whole = std::move(packet);
  } else {
    held.data.assign(packet->data, packet->data + packet->size);
  }
  return held;
}

std::unique_ptr<AVPacket, PacketDeleter> SoundPacketQueue::packet_of(Held& held) {
  if (held.whole) return std::move(held.whole);
  std::unique_ptr<AVPacket, PacketDeleter> packet(av_packet_alloc());
  if (packet == nullptr || av_new_packet(packet.get(), static_cast<int>(held.data.size())) < 0)
    return nullptr;
  std::copy(held.data.begin(), held.data.end(), packet->data);
  // Set after av_new_packet, which resets these fields to their defaults.
  packet->pts = held.pts;
  packet->dts = held.dts;
  packet->duration = held.duration;
  packet->flags = held.flags;
  return packet;
}

void SoundPacketQueue::put(Packets packets, std::string error) {
  std::vector<Held> frame;
  frame.reserve(packets.size());
  std::size_t bytes = 0;
  for (auto& packet : packets) {
    bytes += static_cast<std::size_t>(packet->size);
    frame.push_back(held(std::move(packet)));
  }
  packets.clear();
  std::unique_lock lock(mutex_);
  // Tested before this frame is added, so the total can pass the limit by one frame. With a limit
  // of 1000, a put that finds 1000 held waits until 500 or fewer remain.
  if (bytes_ >= byte_limit_ && !abandoned_) {
    putter_waits_ = true;
    changed_.wait(lock, [this] { return bytes_ <= byte_limit_ / 2 || abandoned_; });
    putter_waits_ = false;
  }
  if (abandoned_) return;
  frames_.push_back({std::move(frame), std::move(error), bytes});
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
  packets.clear();
  for (Held& held : frame.packets) {
    packets.push_back(packet_of(held));
    if (packets.back() == nullptr) {
      packets.clear();
      error = "out of memory for the sound's packets";
      // Still true, because a frame was taken; false is kept for the end of the queue.
      return true;
    }
  }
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
