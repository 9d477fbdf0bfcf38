// The record between the capture's two runs of the show: appended by the mixing run, read in the same
// order by the drawing run, which waits only when it has caught up.
#include "platform/offline/sound_show_record.h"

#include <algorithm>

namespace demo3 {
namespace {

// Keeps a growing log of loads, position changes and key polls under one mutex. The recording
// calls do not wait for the reader; a reading call waits until the log covers its question or
// finish() is called, then answers from what is there.
bool same(const PlayerPosition& a, const PlayerPosition& b) {
  return a.order == b.order && a.pattern == b.pattern && a.row == b.row;
}

}  // namespace

void SoundShowRecord::wake(std::unique_lock<std::mutex>& lock) {
  bool wake = waiting_;
  lock.unlock();
  if (wake) changed_.notify_all();
}

// Waits once without a predicate, so callers loop on their own condition. The flag is a bool,
// which serves a single reader.
void SoundShowRecord::wait(std::unique_lock<std::mutex>& lock) {
  waiting_ = true;
  changed_.wait(lock);
  waiting_ = false;
}

int SoundShowRecord::loaded(Load load) {
  std::unique_lock lock(mutex_);
  loads_.push_back(std::move(load));
  // A failed load gets a song too, which keeps load and song numbers equal.
  songs_.emplace_back();
  int song = static_cast<int>(songs_.size()) - 1;
  wake(lock);
  return song;
}

void SoundShowRecord::position(int song, std::int64_t frame, PlayerPosition where) {
  std::unique_lock lock(mutex_);
  Song& record = songs_[static_cast<std::size_t>(song)];
  if (record.changes.empty() || !same(record.changes.back().where, where))
    record.changes.push_back({frame, where});
  // Moves on even when the position is unchanged, or position_at() would keep waiting.
  record.through = frame;
  wake(lock);
}

void SoundShowRecord::key_polled(bool signalled) {
  std::unique_lock lock(mutex_);
  // If the third poll is the first signalled, this holds 2: signalled_at(1) is false,
  // signalled_at(2) and later are true.
  if (signalled && signalled_from_ < 0) signalled_from_ = key_polls_;
  ++key_polls_;
  wake(lock);
}

void SoundShowRecord::finish() {
  std::unique_lock lock(mutex_);
  finished_ = true;
  wake(lock);
}

std::optional<SoundShowRecord::Load> SoundShowRecord::load(int index) {
  std::unique_lock lock(mutex_);
  while (loads_.size() <= static_cast<std::size_t>(index) && !finished_) wait(lock);
  if (loads_.size() <= static_cast<std::size_t>(index)) return std::nullopt;
  return loads_[static_cast<std::size_t>(index)];
}

PlayerPosition SoundShowRecord::position_at(int song, std::int64_t frame) {
  std::unique_lock lock(mutex_);
  auto index = static_cast<std::size_t>(song);
  while (!finished_ && songs_[index].through < frame) wait(lock);
  const std::vector<Change>& changes = songs_[index].changes;
  // Finds the last change at or before `frame`: with changes at 0 and 960, 959 gives the first and
  // 960 the second.
  auto after = std::upper_bound(changes.begin(), changes.end(), frame,
                                [](std::int64_t at, const Change& change) { return at < change.frame; });
  return after == changes.begin() ? PlayerPosition{} : std::prev(after)->where;
}

bool SoundShowRecord::signalled_at(long long poll) {
  std::unique_lock lock(mutex_);
  while (!finished_ && key_polls_ <= poll) wait(lock);
  return signalled_from_ >= 0 && poll >= signalled_from_;
}

}  // namespace demo3
